// Download and de-interleave: the sample memory of every input lane into the
// sample planes in time order, then the search for the trigger word's edge.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hw/capture.h"
#include "hw/clock.h"
#include "hw/lanes.h"
#include "hw/layout.h"
#include "hw/quintarhw.h"
#include "hw/registers.h"
#include "hw/transport.h"
#include "hw/trigram.h"

namespace {

using namespace quintar::hw;

constexpr int32_t kWorkBytes = 0x80000;        // the work buffer of one call
constexpr int32_t kPerBoardLayoutCode = 0xA6;  // planes-per-board value asking for planes 6b + k
constexpr int32_t kNoEdgeOffset = 62;          // trigger offset when no edge was found
constexpr int32_t kSearchSpan = 128;           // samples after the trigger position searched
constexpr int32_t kTransferFailed = -1;        // result when a block read failed
constexpr int kMaxLanes = kBoards * kLanesPerBoard;

// (group, bank) of lanes 0-4 stored plainly.
constexpr int kPlainBank[kLanesPerBoard][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};

int64_t CeilDiv(int64_t a, int64_t b) {
    return (a + b - 1) / b;
}

// The planes a lane may write: `count` planes from `first` on, never past
// the last plane of the data set.
struct LaneArea {
    uint8_t *const *planes;
    int first;
    int count;
};

// Position start + stride * i of the area := src[i] for i below n. Positions
// outside the area are not written.
void Scatter(const LaneArea &a, const uint8_t *src, int64_t n, int64_t start, int64_t stride) {
    const int last = std::min(a.first + a.count, kPlanes);
    for (int p = std::max(a.first, 0); p < last; ++p) {
        uint8_t *plane = a.planes[p];
        if (plane == nullptr) continue;
        const int64_t lo = static_cast<int64_t>(p - a.first) * kPlaneBytes;
        const int64_t hi = lo + kPlaneBytes;
        if (start >= hi) continue;
        const int64_t i0 = start >= lo ? 0 : CeilDiv(lo - start, stride);
        const int64_t i1 = std::min(n, CeilDiv(hi - start, stride));
        if (i0 >= i1) continue;
        std::size_t off = static_cast<std::size_t>(start + stride * i0 - lo);
        if (stride == 1) {
            std::memcpy(plane + off, src + i0, static_cast<std::size_t>(i1 - i0));
            continue;
        }
        for (int64_t i = i0; i < i1; ++i, off += static_cast<std::size_t>(stride)) plane[off] = src[i];
    }
}

#if defined(__SSE2__)
// 16 bytes to `out`: streamed past the caches when aligned (the planes are
// written once and read much later), else a plain store.
inline void Put16(__m128i *out, __m128i v, bool aligned) {
    if (aligned) {
        _mm_stream_si128(out, v);
    } else {
        _mm_storeu_si128(out, v);
    }
}
#endif

// Whole groups: dst[ways * j + r] := streams[r][i0 + j] for j below count.
void WeaveGroups(uint8_t *dst, const uint8_t *const *streams, int ways, int64_t i0, int64_t count) {
    int64_t j = 0;
#if defined(__SSE2__)
    const bool aligned = reinterpret_cast<std::uintptr_t>(dst) % 16 == 0;
    const auto load = [&](int r) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(streams[r] + i0 + j)); };
    if (ways == 4) {
        for (; j + 16 <= count; j += 16) {
            const __m128i s0 = load(0), s1 = load(1), s2 = load(2), s3 = load(3);
            const __m128i lo01 = _mm_unpacklo_epi8(s0, s1), hi01 = _mm_unpackhi_epi8(s0, s1);
            const __m128i lo23 = _mm_unpacklo_epi8(s2, s3), hi23 = _mm_unpackhi_epi8(s2, s3);
            __m128i *out = reinterpret_cast<__m128i *>(dst + 4 * j);
            Put16(out, _mm_unpacklo_epi16(lo01, lo23), aligned);
            Put16(out + 1, _mm_unpackhi_epi16(lo01, lo23), aligned);
            Put16(out + 2, _mm_unpacklo_epi16(hi01, hi23), aligned);
            Put16(out + 3, _mm_unpackhi_epi16(hi01, hi23), aligned);
        }
    } else if (ways == 2) {
        for (; j + 16 <= count; j += 16) {
            const __m128i s0 = load(0), s1 = load(1);
            __m128i *out = reinterpret_cast<__m128i *>(dst + 2 * j);
            Put16(out, _mm_unpacklo_epi8(s0, s1), aligned);
            Put16(out + 1, _mm_unpackhi_epi8(s0, s1), aligned);
        }
    }
    _mm_sfence();
#endif
    for (; j < count; ++j) {
        for (int r = 0; r < ways; ++r) dst[ways * j + r] = streams[r][i0 + j];
    }
}

// Positions [from, to) of the area from `ways` streams: position x :=
// streams[x % ways][x / ways]. The caller points the streams so that this
// is the sample each position gets. Positions outside the area are not
// written.
void Weave(const LaneArea &a, const uint8_t *const *streams, int ways, int64_t from, int64_t to) {
    const int last = std::min(a.first + a.count, kPlanes);
    for (int p = std::max(a.first, 0); p < last; ++p) {
        uint8_t *plane = a.planes[p];
        if (plane == nullptr) continue;
        const int64_t lo = static_cast<int64_t>(p - a.first) * kPlaneBytes;
        const int64_t hi = lo + kPlaneBytes;
        int64_t x = std::max(from, lo);
        const int64_t x1 = std::min(to, hi);
        const auto put = [&](int64_t at) { plane[at - lo] = streams[at % ways][at / ways]; };
        // Up to whole groups, and to an aligned store where the plane allows.
        for (int head = 0; x < x1; ++x, ++head) {
            const bool aligned = reinterpret_cast<std::uintptr_t>(plane + (x - lo)) % 16 == 0;
            if (x % ways == 0 && (aligned || head >= 64)) break;
            put(x);
        }
        if (x >= x1) continue;
        const int64_t groups = (x1 - x) / ways;
        WeaveGroups(plane + (x - lo), streams, ways, x / ways, groups);
        for (x += groups * ways; x < x1; ++x) put(x);
    }
}

class Download {
public:
    Download(const Regs &r, uint8_t model, uint8_t *const *planes, const int32_t *lengths, const uint8_t *podMode)
        : r_(r), model_(model), planes_(planes), lengths_(lengths), podMode_(podMode),
          work_(static_cast<uint8_t *>(std::calloc(kWorkBytes, 1)), std::free) {}

    bool ready() const { return work_ != nullptr; }
    bool failed() const { return failed_; }

    int32_t Length(int plane) const {
        if (lengths_ == nullptr || plane < 0 || plane >= kPlanes) return 0;
        return std::max<int32_t>(lengths_[plane], 0);
    }
    // Only lanes in input mode are read.
    bool Input(int lane) const { return podMode_ != nullptr && lane < kMaxLanes && podMode_[lane] == kLaneInput; }
    bool Output(int lane) const { return podMode_ != nullptr && lane < kMaxLanes && podMode_[lane] == kLaneOutput; }
    LaneArea Area(int plane, int count = 1) const { return LaneArea{planes_, plane, count}; }

    void Prepare(int boards, uint8_t outputMode);
    void BankBoard(int b, bool fast, bool twoBank, int stride, bool perBoard, uint8_t variant, uint8_t rate);
    void LaneBoard(int b, int lanes, bool fast, bool twoBank);
    void Finish();

private:
    // Block read of register 0 of board b into `dest`. A transfer that
    // failed leaves zeros where its bytes should have gone, and the call
    // reports the failure.
    int32_t Read(int b, int32_t count, uint8_t *dest) {
        if (count <= 0) return 0;
        transferFailed = false;
        blockReadFn(r_.port, r_.Entry(0, b), count, dest);
        if (transferFailed) {
            std::memset(dest, 0, static_cast<std::size_t>(count));
            failed_ = true;
        }
        return count;
    }
    int32_t ReadWork(int b, int32_t count) { return Read(b, std::min(count, kWorkBytes), work_.get()); }

    void WriteSlot3(int b, bool bit0) {
        r_.Slot(3, b) = bit0 ? static_cast<uint8_t>(r_.Slot(3, b) | 0x01) : static_cast<uint8_t>(r_.Slot(3, b) & 0xFE);
        WriteSlot(r_, 3, b);
    }
    void SelectBank(int b, int group, int bank) {
        WriteSlot3(b, true);
        WriteReg(r_, 5, b, static_cast<uint8_t>((r_.Slot(5, b) & 0xC3) | group << 2 | bank << 4));
        WriteSlot3(b, false);
    }
    // Latch B bits a lane select clears: two for lanes 1 and 3 of model
    // codes 6 to 10.
    uint8_t LaneMask(int j) const {
        if (model_ >= 6 && model_ <= 10 && (j == 1 || j == 3)) return static_cast<uint8_t>(0xC0 >> (j - 1));
        return static_cast<uint8_t>(0x80 >> j);
    }

    Regs r_;
    uint8_t model_;
    uint8_t *const *planes_;
    const int32_t *lengths_;
    const uint8_t *podMode_;
    std::unique_ptr<uint8_t, void (*)(void *)> work_;
    bool failed_ = false;
};

void Download::Prepare(int boards, uint8_t outputMode) {
    if (outputMode == kOutputContinuous) {
        r_.Slot(3, 0) = static_cast<uint8_t>((r_.Slot(3, 0) & 0xDF) | 0x40);
        WriteSlot(r_, 3, 0);
        WriteConfigPair(r_, r_.Slot(kSlotPairFirst, 0), static_cast<uint8_t>(r_.Slot(kSlotPairSecond, 0) | 0x02), 0);
    }
    // The clock stays parked until the next arm sequence sets it.
    HoldClockSource(r_, model_);
    r_.Slot(kSlotLatchA, 0) |= 0xE0;
    WriteLatchA(r_, model_, r_.Slot(kSlotLatchA, 0), 0);
    r_.Slot(4, 0) &= 0xEF;
    WriteSlot(r_, 4, 0);
    // The pattern outputs of every board follow board 0's lane modes.
    for (int b = 0; b < boards; ++b) {
        if (Output(0)) {
            r_.Slot(kSlotLatchA, b) |= 0x01;
            WriteLatchA(r_, model_, r_.Slot(kSlotLatchA, b), b);
        }
        if (Output(2)) {
            r_.Slot(2, b) &= 0xBF;
            WriteSlot(r_, 2, b);
            r_.Slot(5, b) &= 0xBF;
            WriteSlot(r_, 5, b);
        }
        if (Output(4)) {
            r_.Slot(kSlotLatchA, b) |= 0x04;
            WriteLatchA(r_, model_, r_.Slot(kSlotLatchA, b), b);
        }
    }
    WriteConfigPair(r_, static_cast<uint8_t>(r_.Slot(kSlotPairFirst, 0) & 0xFD), r_.Slot(kSlotPairSecond, 0), 0);
    Pause(r_);
    for (int b = 0; b < boards; ++b)
        ParkBoard(r_, model_, b);
    r_.Slot(2, 0) &= 0xFB;
    WriteSlot(r_, 2, 0);
    Pause(r_);
}

// Boards whose memory is read bank by bank through register 5.
void Download::BankBoard(int b, bool fast, bool twoBank, int stride, bool perBoard, uint8_t variant, uint8_t rate) {
    WriteLatchB(r_, model_, static_cast<uint8_t>(r_.Slot(kSlotLatchB, b) & 0x07), b);
    WriteSlot3(b, false);
    r_.Slot(5, b) &= 0xC3;
    if (fast) {
        // Lanes 0, 2 and 4 over the four banks of their group: bank q holds
        // samples 4i + 4 - q. Bank q is read into quarter 3 - q of the work
        // buffer, then the four are merged: position 4i takes byte i - 1 of
        // bank 0, positions 4i + 1 to 4i + 3 byte i of banks 3 to 1. In the
        // per-board layout a lane owns two planes.
        constexpr int32_t kQuarter = kWorkBytes / 4;
        uint8_t *const work = work_.get();
        const uint8_t *const streams[4] = {work + 3 * kQuarter - 1, work, work + kQuarter, work + 2 * kQuarter};
        for (int k = 0; k < kLanesPerBoard; k += 2) {
            if (!Input(kLanesPerBoard * b + k)) continue;
            const int plane = stride * b + k;
            const int32_t n = std::min(Length(plane) / 4, kQuarter);
            for (int q = 0; q < 4; ++q) {
                SelectBank(b, k / 2, q);
                Read(b, n, work + (3 - q) * kQuarter);
            }
            Weave(Area(plane, perBoard ? 2 : 1), streams, 4, 1, 4 * static_cast<int64_t>(n) + 1);
        }
        WriteSlot3(b, true);
    } else if (twoBank) {
        // Lane k over banks k % 2 and k % 2 + 2 of its group, the first
        // holding samples 2i + 1 (or 2i + 2 at rate codes 2 to 4), the second
        // the others. The bank of the even samples goes to the second half of
        // the work buffer; position 2i holds its byte i - 1.
        constexpr int32_t kHalf = kWorkBytes / 2;
        int32_t n = Length(kLanesPerBoard * b);
        if (variant == kVariantDeep) n /= 2;
        n = std::min(n, kHalf);
        const bool laterFirst = rate >= 2 && rate <= 4;
        uint8_t *const odd = work_.get(), *const even = work_.get() + kHalf;
        const uint8_t *const streams[2] = {even - 1, odd};
        for (int k = 0; k < kLanesPerBoard; ++k) {
            if (!Input(kLanesPerBoard * b + k)) continue;
            SelectBank(b, k / 2, k % 2);
            Read(b, n, laterFirst ? even : odd);
            SelectBank(b, k / 2, k % 2 + 2);
            Read(b, n, laterFirst ? odd : even);
            Weave(Area(kLanesPerBoard * b + k), streams, 2, 1, 2 * static_cast<int64_t>(n) + 1);
        }
        WriteSlot3(b, true);
    } else {
        for (int k = 0; k < kLanesPerBoard; ++k) {
            const int plane = kLanesPerBoard * b + k;
            if (!Input(plane)) continue;
            SelectBank(b, kPlainBank[k][0], kPlainBank[k][1]);
            Scatter(Area(plane), work_.get(), ReadWork(b, Length(plane)), 0, 1);
        }
    }
    WriteSlot3(b, true);
    WriteLatchB(r_, model_, r_.Slot(kSlotLatchB, b), b);
}

// Older boards: one memory lane at a time through latch B. At the fast rates
// lanes 0-3 hold byte group 0 in four phases and lane 4 byte group 4 at a
// quarter of the rate; at the two-bank rates lanes j and j + 2 hold byte
// group j in two phases and lane 4 byte group 4 at half the rate.
void Download::LaneBoard(int b, int lanes, bool fast, bool twoBank) {
    const int base = kLanesPerBoard * b;
    for (int j = 0; j < lanes; ++j) {
        if (!Input(base + j)) continue;
        WriteLatchB(r_, model_, static_cast<uint8_t>(r_.Slot(kSlotLatchB, b) & ~LaneMask(j)), b);
        WriteSlot3(b, false);
        if (fast) {
            const int32_t n = ReadWork(b, Length(base) / 4);
            if (j < 4) {
                Scatter(Area(base), work_.get(), n, 4 - j, 4);
            } else {
                // Never more than the read delivered.
                const int32_t m = std::min(n, Length(base + 4) / 4 - 4);
                for (int r = 0; r < 4; ++r) Scatter(Area(base + 4), work_.get(), m, r, 4);
            }
        } else if (twoBank) {
            if (j < 4) {
                const int plane = base + j % 2;
                Scatter(Area(plane), work_.get(), ReadWork(b, Length(plane) / 2), 1 - j / 2, 2);
            } else {
                const int32_t n = ReadWork(b, Length(base) / 2);
                const int32_t m = std::min(n, Length(base + 4) / 2 - 2);
                for (int r = 0; r < 2; ++r) Scatter(Area(base + 4), work_.get(), m, r, 2);
            }
        } else {
            // Straight into the plane, as much as the plane holds.
            uint8_t *plane = planes_[base + j];
            const int32_t count = std::min(Length(base + j), kPlaneBytes);
            if (plane != nullptr) {
                Read(b, count, plane);
            } else {
                ReadWork(b, count);
            }
        }
        WriteSlot3(b, true);
    }
    WriteLatchB(r_, model_, r_.Slot(kSlotLatchB, b), b);
}

void Download::Finish() {
    r_.Slot(6, 0) &= 0xEF;
    WriteSlot(r_, 6, 0);
    ShiftByte(r_, r_.Slot(kSlotPairFirst, 0), 0);
    for (const bool high : {false, true, false}) {
        r_.Slot(5, 0) = high ? static_cast<uint8_t>(r_.Slot(5, 0) | 0x80) : static_cast<uint8_t>(r_.Slot(5, 0) & 0x7F);
        WriteSlot(r_, 5, 0);
    }
    ShiftByte(r_, r_.Slot(kSlotPairSecond, 0), 0);
    r_.Slot(6, 0) |= 0x05;
    WriteSlot(r_, 6, 0);
}

// Sample x of a lane whose samples start at plane p (a lane may run on into
// the next plane); 0 outside the data set.
uint8_t SampleAt(uint8_t *const *planes, int p, int64_t x) {
    if (x < 0) return 0;
    const int64_t plane = p + x / kPlaneBytes;
    if (plane >= kPlanes || planes[plane] == nullptr) return 0;
    return planes[plane][x % kPlaneBytes];
}

// The trigger word's edge in the 129 samples from trigPos on: the offset
// from trigPos (with the count added for the duration qualifiers), 0 when
// no edge was found or no trigger level is used.
int32_t SearchEdge(uint8_t *const *planes, const int32_t *lengths, int lanes, bool perBoard,
                   const uint8_t *sequence, const uint8_t *text, int32_t trigPos, uint8_t count, uint8_t qualifier,
                   uint8_t polarity) {
    if (sequence == nullptr || text == nullptr) return 0;
    int level = kTriggerLevels - 1;
    while (level >= 0 && sequence[level] == 0) --level;
    // No used level: no word to compare with. A level naming a word beyond
    // the table has none either.
    if (level < 0 || sequence[level] > kTriggerLevels) return 0;
    const int word = sequence[level] - 1;

    uint8_t mask[kMaxLanes], value[kMaxLanes];
    std::fill(std::begin(mask), std::end(mask), uint8_t{0xFF});
    std::fill(std::begin(value), std::end(value), uint8_t{0});
    for (int b = 0; b < kBoards && kLanesPerBoard * b < lanes; ++b) {
        for (int g = 0; g < kGroups; ++g) {
            const uint8_t *c = text + word * kWordChars + b * kBoardChars + 36 - 9 * g;
            const int y = kLanesPerBoard * b + g;
            for (int i = 0; i < 8; ++i) {
                const uint8_t bit = static_cast<uint8_t>(0x80 >> i);
                if (c[i] == '1') {
                    value[y] |= bit;
                } else if (c[i] != '0') {
                    mask[y] &= static_cast<uint8_t>(~bit);
                }
            }
        }
    }
    int64_t maxLen = 0;
    for (int y = 0; y < lanes; ++y) maxLen = std::max<int64_t>(maxLen, lengths != nullptr ? lengths[y] : 0);

    const auto matches = [&](int64_t x) {
        for (int y = 0; y < lanes; ++y) {
            if (lengths == nullptr || x >= lengths[y]) continue;
            const int b = y / kLanesPerBoard, k = y % kLanesPerBoard;
            const int plane = quintar::layout::LanePlane(perBoard, b, k);
            if ((SampleAt(planes, plane, x) & mask[y]) != value[y]) return false;
        }
        return true;
    };

    bool armed = false;
    for (int64_t x = trigPos; x <= static_cast<int64_t>(trigPos) + kSearchSpan; ++x) {
        if (x >= maxLen) break;
        const bool match = matches(x);
        const bool edge = polarity == 1 ? match : !match;
        if (armed && edge) {
            int32_t offset = static_cast<int32_t>(x - trigPos);
            if (polarity == 1 && (qualifier == kQualDurationAtLeast || qualifier == kQualDurationAtMost)) {
                offset += count;
            }
            return offset;
        }
        if (!edge) armed = true;
    }
    return 0;
}

// The 24 plane addresses come from the caller; a lane writes only inside its
// own planes (two in the per-board layout, else one) and never past plane 23.
int32_t EndCaptureWorker(int32_t transport, uint8_t memVariant, uint16_t port, uint16_t *regAddrTable,
                         uint8_t *shadowTable, uint8_t outputMode, const uint8_t *podMode, uint8_t laneCount,
                         int32_t boards, uint8_t clockMode, uint8_t rateCode, int32_t planesPerBoard,
                         uint8_t modelCode, const int32_t *planeLengths, uint8_t *const *planes,
                         const uint8_t *triggerSequence, const uint8_t *triggerText, int32_t trigPos,
                         uint8_t triggerCount, uint8_t qualifier, uint8_t trigPolarity, int32_t *planeTriggerOffset,
                         uint8_t abortFlag) {
    int32_t lanesPerBoard = planesPerBoard;
    int stride = kLanesPerBoard;
    if (clockMode == kClockInternal && rateCode <= 1) {
        lanesPerBoard = kLanesPerBoard;
        if (planesPerBoard == kPerBoardLayoutCode) stride = 6;
    }
    if (abortFlag != 0) return 0;
    if (transport == kTransportBridge) port = 1;
    if (planes == nullptr) return 0;

    const Regs r{port, regAddrTable, shadowTable};
    const int nBoards = std::clamp<int32_t>(boards, 0, kBoards);
    const int lanes = std::min<int>(laneCount, kMaxLanes);
    // The memory is read in the class the arm put the boards in: with an
    // external clock or a lane driving a pattern they store plainly at every
    // rate and depth.
    const quintar::layout::StoreClass cls =
        quintar::layout::ArmedClass(clockMode, rateCode, memVariant, podMode, lanes);
    const bool fast = cls == quintar::layout::StoreClass::FourWay;
    const bool twoBank = cls == quintar::layout::StoreClass::TwoWay;
    const bool bankBoard = quintar::layout::BankAddressedBoard(modelCode, directBoard == 1);
    // The layout the planes are written in; the edge search reads the same.
    const bool perBoard = fast && bankBoard && stride == 6;

    Download d(r, modelCode, planes, planeLengths, podMode);
    if (!d.ready()) return kTransferFailed;
    d.Prepare(nBoards, outputMode);
    for (int b = 0; b < nBoards; ++b) {
        if (bankBoard) {
            d.BankBoard(b, fast, twoBank, stride, perBoard, memVariant, rateCode);
        } else {
            d.LaneBoard(b, std::clamp<int32_t>(lanesPerBoard, 0, kLanesPerBoard), fast, twoBank);
        }
    }
    d.Finish();

    const int32_t offset = d.failed() ? 0
                                      : SearchEdge(planes, planeLengths, lanes, perBoard, triggerSequence,
                                                   triggerText, trigPos, triggerCount, qualifier, trigPolarity);
    for (int i = 0; i < lanes && planeTriggerOffset != nullptr; ++i) {
        planeTriggerOffset[i] = offset > 0 ? offset : kNoEdgeOffset;
    }
    return d.failed() ? kTransferFailed : offset;
}

}  // namespace

// The exports call the worker above directly, never each other: another
// library of the process may export the same names.
extern "C" QUINTARHW_API int32_t EndCapture(int32_t transport, uint8_t memVariant, uint16_t port,
                                            uint16_t *regAddrTable, uint8_t *shadowTable, uint8_t outputMode,
                                            const uint8_t *podMode, uint8_t laneCount, int32_t boards,
                                            uint8_t clockMode, uint8_t rateCode, int32_t planesPerBoard,
                                            uint8_t modelCode, const int32_t *planeLengths, uint8_t *const *planes,
                                            const uint8_t *triggerSequence, const uint8_t *triggerText,
                                            int32_t trigPos, uint8_t triggerCount, uint8_t qualifier,
                                            uint8_t trigPolarity, int32_t *planeTriggerOffset, uint8_t abortFlag) {
    return EndCaptureWorker(transport, memVariant, port, regAddrTable, shadowTable, outputMode, podMode, laneCount,
                            boards, clockMode, rateCode, planesPerBoard, modelCode, planeLengths, planes,
                            triggerSequence, triggerText, trigPos, triggerCount, qualifier, trigPolarity,
                            planeTriggerOffset, abortFlag);
}

extern "C" QUINTARHW_API int32_t EndCapture1(uint8_t *planes, uint8_t *, uint8_t *, uint8_t *, uint8_t *, uint8_t *,
                                             int32_t transport, uint8_t memVariant, uint16_t port,
                                             uint16_t *regAddrTable, uint8_t *shadowTable, uint8_t outputMode,
                                             const uint8_t *podMode, uint8_t laneCount, int32_t boards,
                                             uint8_t clockMode, uint8_t rateCode, int32_t planesPerBoard,
                                             uint8_t modelCode, const int32_t *planeLengths,
                                             const uint8_t *triggerSequence, const uint8_t *triggerText,
                                             int32_t trigPos, uint8_t triggerCount, uint8_t qualifier,
                                             uint8_t trigPolarity, int32_t *planeTriggerOffset, uint8_t abortFlag) {
    if (abortFlag != 0) return 0;
    uint8_t *planeList[kPlanes] = {};
    if (planes != nullptr) {
        for (int p = 0; p < kPlanes; ++p) planeList[p] = planes + static_cast<std::ptrdiff_t>(p) * kPlaneBytes;
    }
    if (clockMode == kClockInternal && rateCode <= 1) planesPerBoard = kPerBoardLayoutCode;
    return EndCaptureWorker(transport, memVariant, port, regAddrTable, shadowTable, outputMode, podMode, laneCount,
                            boards, clockMode, rateCode, planesPerBoard, modelCode, planeLengths, planeList,
                            triggerSequence, triggerText, trigPos, triggerCount, qualifier, trigPolarity,
                            planeTriggerOffset, abortFlag);
}
