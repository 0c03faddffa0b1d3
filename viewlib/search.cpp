// SearchVdata: finds the next sample, forwards or backwards with wrap-around,
// whose 40 bits on every compared board match a value under a don't-care
// mask.
#include <algorithm>
#include <cstring>

#include "viewlib/quintargx.h"
#include "viewlib/samples.h"

namespace {

using namespace qgx;

constexpr uint64_t kBits40 = (uint64_t{1} << 40) - 1;
constexpr int kBlock = 2048;  // positions compared in one go

// One byte group of one board that takes part: a sample matches it when
// (byte | dontCare) == target.
struct ByteTest {
    int64_t start;  // plane offset from plane 0
    uint8_t dontCare;
    uint8_t target;
};

struct Matcher {
    const DataSet *set;
    int64_t offset;  // added to every position read
    ByteTest tests[20];
    int count = 0;
    int64_t directEnd = 0;  // reads r = pos + offset with 0 <= r < directEnd go straight to memory

    bool MatchesChecked(int64_t pos) const {
        const int64_t r = pos + offset;
        for (int c = 0; c < count; ++c) {
            const ByteTest &t = tests[c];
            if ((set->Sample(t.start, r) | t.dontCare) != t.target) return false;
        }
        return true;
    }

    bool Direct(int64_t lo, int64_t hi) const {
        return lo + offset >= 0 && hi + offset < directEnd;
    }

    // Mismatch flag of position pos + i (read directly): 0 when it matches.
    uint8_t MissAt(const uint8_t *const *p, int i) const {
        uint8_t acc = 0;
        for (int c = 0; c < count; ++c) acc |= (p[c][i] | tests[c].dontCare) ^ tests[c].target;
        return acc;
    }

    // Mismatch flags of the n positions from pos on, all read directly, in
    // 16-position chunks taken in the search direction so that every plane
    // is read as one ascending or descending stream.
    void MissDirect(int64_t pos, int n, bool forward, uint8_t *miss) const {
        typedef uint8_t Bytes __attribute__((vector_size(16)));
        const uint8_t *p[20];
        for (int c = 0; c < count; ++c) p[c] = set->base + tests[c].start + pos + offset;
        const int whole = n / 16 * 16;
        auto chunk = [&](int i) {
            Bytes acc = {};
            for (int c = 0; c < count; ++c) {
                Bytes v;
                std::memcpy(&v, p[c] + i, 16);
                acc |= (v | tests[c].dontCare) ^ tests[c].target;
            }
            std::memcpy(miss + i, &acc, 16);
        };
        if (forward) {
            for (int i = 0; i < whole; i += 16) chunk(i);
            for (int i = whole; i < n; ++i) miss[i] = MissAt(p, i);
        } else {
            for (int i = n - 1; i >= whole; --i) miss[i] = MissAt(p, i);
            for (int i = whole - 16; i >= 0; i -= 16) chunk(i);
        }
    }

    // First matching position of lo..hi in the direction given, or -1.
    int64_t FindIn(int64_t lo, int64_t hi, bool forward) const {
        if (count == 0) return forward ? lo : hi;
        uint8_t miss[kBlock];
        while (lo <= hi) {
            const int n = static_cast<int>(std::min<int64_t>(kBlock, hi - lo + 1));
            const int64_t a = forward ? lo : hi - n + 1;
            if (Direct(a, a + n - 1)) {
                MissDirect(a, n, forward, miss);
                const void *hit = forward ? std::memchr(miss, 0, n) : memrchr(miss, 0, n);
                if (hit != nullptr) return a + (static_cast<const uint8_t *>(hit) - miss);
            } else if (forward) {
                for (int64_t q = a; q < a + n; ++q) if (MatchesChecked(q)) return q;
            } else {
                for (int64_t q = a + n - 1; q >= a; --q) if (MatchesChecked(q)) return q;
            }
            if (forward) lo += n; else hi -= n;
        }
        return -1;
    }
};

int BoardsSearched(uint8_t model) {
    switch (model) {
        case 10: case 15: return 4;
        case 7: case 9: case 14: return 2;
        default: return 1;
    }
}

// A pattern word pair as one 40-bit quantity: low + high * 2^24.
uint64_t Join40(int32_t low, int32_t high) {
    return static_cast<uint64_t>(static_cast<int64_t>(low) + static_cast<int64_t>(high) * (int64_t{1} << 24)) &
           kBits40;
}

}  // namespace

extern "C" QUINTARGX_API int32_t SearchVdata(uint8_t layout, uint8_t modelCode,
                                             const uint8_t *planes, const uint8_t * /*plane1*/,
                                             const uint8_t * /*plane2*/,
                                             const uint8_t * /*plane3*/,
                                             const uint8_t * /*plane4*/, const int32_t *pattern,
                                             uint8_t cursor, uint8_t direction,
                                             const int32_t *triggerOffset, int32_t *record,
                                             int32_t length) {
    if (record == nullptr) return modelCode;
    const DataSet set{planes, layout};
    const int planesPerBoard = layout == 0 ? 6 : 5;
    const int64_t offset = triggerOffset != nullptr ? *triggerOffset : 0;
    const int32_t start = record[std::min<uint8_t>(cursor, 2)];
    const bool forward = direction == 0;

    Matcher matcher{&set, offset, {}, 0, planes != nullptr ? kDataSetBytes : 0};
    const int boards = pattern != nullptr ? BoardsSearched(modelCode) : 0;
    for (int b = 0; b < boards; ++b) {
        const uint64_t mask = Join40(pattern[4 * b + 2], pattern[4 * b + 3]);
        const uint64_t target = Join40(pattern[4 * b], pattern[4 * b + 1]) | mask;
        for (int k = 0; k < 5; ++k) {
            const auto dontCare = static_cast<uint8_t>(mask >> (8 * k));
            if (dontCare == 0xFF) continue;  // takes no part
            const int64_t planeStart = (int64_t{planesPerBoard} * b + k) * kPlaneBytes;
            matcher.tests[matcher.count++] = {planeStart, dontCare,
                                              static_cast<uint8_t>(target >> (8 * k))};
            // Reads inside every tested group's run go straight to memory.
            int64_t first, end;
            set.DirectRange(planeStart, first, end);
            matcher.directEnd = std::min(matcher.directEnd, end);
        }
    }

    // Positions examined: start +- 1 on, stepping; a position at or above
    // last continues at 0, a negative one at last; at most `last` of them.
    // Walk them as contiguous runs.
    const int64_t last = static_cast<int64_t>(length) - 1;
    int64_t result = start;
    if (last > 0) {
        int64_t remaining = last;
        int64_t pos = static_cast<int64_t>(start) + (forward ? 1 : -1);
        while (remaining > 0) {
            if (pos >= last) pos = 0;
            else if (pos < 0) pos = last;
            int64_t lo, hi;
            if (forward) {
                lo = pos;
                hi = pos == last ? last : std::min(last - 1, pos + remaining - 1);
                pos = hi + 1;
            } else {
                hi = pos;
                lo = std::max<int64_t>(0, pos - remaining + 1);
                pos = lo - 1;
            }
            remaining -= hi - lo + 1;
            const int64_t hit = matcher.FindIn(lo, hi, forward);
            if (hit >= 0) {
                result = hit;
                break;
            }
        }
    }

    // Board 1's bits at the result, in the pattern's word layout.
    uint64_t sample = 0;
    for (int k = 0; k < 5; ++k) {
        sample |= uint64_t{set.Sample(k * kPlaneBytes, result + offset)} << (8 * k);
    }
    record[3] = static_cast<int32_t>(result);
    record[4] = static_cast<int32_t>(sample & 0xFFFFFF);
    record[5] = static_cast<int32_t>(sample >> 24);
    record[6] = modelCode;
    return modelCode;
}
