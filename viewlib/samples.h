// Bounded access to one data set of sample planes, shared by the drawing,
// listing and search functions of the view library.
#ifndef QUINTAR_VIEWLIB_SAMPLES_H
#define QUINTAR_VIEWLIB_SAMPLES_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace qgx {

inline constexpr int64_t kPlaneBytes = 0x40000;
inline constexpr int kPlaneCount = 24;
inline constexpr int64_t kDataSetBytes = kPlaneBytes * kPlaneCount;

// Highest channel any model has, and the group table shape.
inline constexpr int kGroupCount = 30;
inline constexpr int kGroupStride = 32;       // GroupChannel row length
inline constexpr int kMnemonicBits = 24;      // condition bytes per entry
inline constexpr int kMnemonicEntries = 256;

// Floor division for a positive divisor.
inline int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Plane of channel n in the given layout (rate code 0: six planes per board).
inline int64_t ChannelPlane(int64_t n, uint8_t layout) {
    return n / 8 + (layout == 0 ? n / 40 : 0);
}

// One data set: plane 0 at `base`, 24 planes of 0x40000 bytes. A byte outside
// it reads as 0.
//
// The layout says how far a byte group's samples run from its first plane:
// one plane in the packed layout (five planes per board); in the per-board
// layout (layout 0, six planes per board) groups 0, 2 and 4 run on into the
// next plane (524,288 samples), while the planes of groups 1 and 3 hold no
// samples of their own (they carry the second half of groups 0 and 2). A
// sample beyond its group's run reads as 0, never as the next group's.
struct DataSet {
    const uint8_t *base = nullptr;
    uint8_t layout = 5;

    // Byte at `offset` bytes from plane 0.
    uint8_t ByteAt(int64_t offset) const {
        return (base != nullptr && offset >= 0 && offset < kDataSetBytes) ? base[offset] : 0;
    }
    // Samples the byte group starting `start` bytes after plane 0 holds; a
    // start that is no plane start is bounded by the data set alone.
    int64_t RunOf(int64_t start) const
    {
        if (start < 0 || start % kPlaneBytes != 0)
            return kDataSetBytes;
        if (layout != 0)
            return kPlaneBytes;
        return (start / kPlaneBytes) % 6 % 2 == 1 ? 0 : 2 * kPlaneBytes;
    }
    // Sample s of a run of bytes starting `start` bytes after plane 0 (a plane
    // start, or any address the caller names inside the data set). A sample
    // before the first, or past the run of its byte group, reads as 0.
    uint8_t Sample(int64_t start, int64_t s) const { return (s < 0 || s >= RunOf(start)) ? 0 : ByteAt(start + s); }

    // Offset of an address from plane 0 (may lie outside the data set).
    int64_t OffsetOf(const uint8_t *p) const {
        if (base == nullptr || p == nullptr) return -kDataSetBytes;  // reads nothing
        return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p) -
                                    reinterpret_cast<uintptr_t>(base));
    }
    // Samples s of the run at `start` that can be read directly: those with
    // first <= s < end. Empty (end <= first) when the run is outside the set.
    void DirectRange(int64_t start, int64_t &first, int64_t &end) const {
        first = start < 0 ? -start : 0;
        end = base == nullptr ? 0 : std::min(kDataSetBytes - start, RunOf(start));
    }
};

// The member bits of one channel group, resolved to plane offsets and masks.
struct GroupMembers {
    int top = -1;             // highest member bit, -1 for an empty group
    int64_t start[32] = {};   // plane start of member bit i (offset from plane 0)
    uint8_t mask[32] = {};    // bit of member i in its plane byte, 0 = names no channel
};

// Reads a group's value at a sample with one byte read per distinct plane:
// the members a plane holds are mapped to value bits by a 256-entry table.
class GroupReader {
public:
    GroupReader(const DataSet &set, const GroupMembers &members);

    uint32_t ValueAt(int64_t s) const {
        uint32_t v = 0;
        if (s >= directFirst_ && s < directEnd_) {
            for (int p = 0; p < planes_; ++p) v |= table_[p][set_->base[start_[p] + s]];
        } else {
            for (int p = 0; p < planes_; ++p) v |= table_[p][set_->Sample(start_[p], s)];
        }
        return v;
    }

    // The values at samples s, s + stride, ..., count of them, into out (stride > 0).
    void ValuesAt(int64_t s, int64_t stride, int count, uint32_t *out) const;

private:
    template <int kPlanes>
    void DirectValues(int64_t s, int64_t stride, int count, uint32_t *out) const;

    const DataSet *set_;
    int planes_ = 0;
    int64_t start_[32];
    uint32_t table_[32][256];
    int64_t directFirst_ = 0, directEnd_ = 0;  // samples every plane reads from memory
};

// Resolves group g's member bits; the top bit is kept within the 32 entries a
// group row of GroupChannel holds.
GroupMembers ResolveGroup(const int32_t *groupTopBit, const int32_t *groupChannel, int g,
                          uint8_t layout);

// The mnemonic entry that names `value` of a group with top bit `top` in
// table `table` (0..3): the first entry, in entry order, whose condition bytes
// of bits 0..top are each 0 (any level), 48 (bit 0) or 49 (bit 1) and match,
// with at least one of them not 0. -1 when no entry qualifies. Conditions are
// 24 bits wide, so bits above 23 take no part.
int MatchMnemonic(const uint8_t *conditionBits, int table, int top, uint32_t value);

}  // namespace qgx

#endif
