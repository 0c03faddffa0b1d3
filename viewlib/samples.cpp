// Group resolution and the mnemonic match shared by the bus texts of DrawLa
// and the state listing of statedraw, so that both name a value alike.
#include "viewlib/samples.h"

#include <algorithm>

namespace qgx {

GroupMembers ResolveGroup(const int32_t *groupTopBit, const int32_t *groupChannel, int g,
                          uint8_t layout) {
    GroupMembers m;
    if (groupTopBit == nullptr || groupChannel == nullptr) return m;
    m.top = std::min<int32_t>(groupTopBit[g], kGroupStride - 1);
    if (m.top < 0) m.top = -1;
    for (int i = 0; i <= m.top; ++i) {
        const int64_t n = groupChannel[kGroupStride * g + i];
        if (n < 0) continue;  // names no channel: reads as 0
        m.start[i] = ChannelPlane(n, layout) * kPlaneBytes;
        m.mask[i] = static_cast<uint8_t>(1u << (n % 8));
    }
    return m;
}

GroupReader::GroupReader(const DataSet &set, const GroupMembers &members) : set_(&set) {
    uint32_t bitValue[32][8] = {};  // value bits taken from bit j of distinct plane p
    for (int i = 0; i <= members.top; ++i) {
        if (members.mask[i] == 0) continue;
        int p = 0;
        while (p < planes_ && start_[p] != members.start[i]) ++p;
        if (p == planes_) start_[planes_++] = members.start[i];
        bitValue[p][__builtin_ctz(members.mask[i])] |= 1u << i;
    }
    directEnd_ = set.base != nullptr ? kDataSetBytes : 0;
    for (int p = 0; p < planes_; ++p) {
        // Entries 2^j .. 2^(j+1) - 1 are entries 0 .. 2^j - 1 with bit j added.
        table_[p][0] = 0;
        for (int j = 0; j < 8; ++j) {
            for (int b = 0; b < (1 << j); ++b) {
                table_[p][(1 << j) + b] = table_[p][b] | bitValue[p][j];
            }
        }
        int64_t first, end;
        set.DirectRange(start_[p], first, end);
        directFirst_ = std::max(directFirst_, first);
        directEnd_ = std::min(directEnd_, end);
    }
}

// kPlanes distinct planes (0: as many as the group has), every sample read
// straight from memory.
template <int kPlanes>
void GroupReader::DirectValues(int64_t s, int64_t stride, int count, uint32_t *out) const {
    const int planes = kPlanes > 0 ? kPlanes : planes_;
    const uint8_t *base = set_->base;
    for (int i = 0; i < count; ++i, s += stride) {
        uint32_t v = 0;
        for (int p = 0; p < planes; ++p) v |= table_[p][base[start_[p] + s]];
        out[i] = v;
    }
}

void GroupReader::ValuesAt(int64_t s, int64_t stride, int count, uint32_t *out) const {
    // Values [first, end) read every plane straight from memory.
    const int64_t first = std::clamp<int64_t>(-FloorDiv(s - directFirst_, stride), 0, count);
    const int64_t end = std::clamp<int64_t>(FloorDiv(directEnd_ - 1 - s, stride) + 1, first, count);
    for (int64_t i = 0; i < first; ++i) out[i] = ValueAt(s + i * stride);
    const int64_t from = s + first * stride;
    const auto n = static_cast<int>(end - first);
    switch (planes_) {
        case 0: std::fill(out + first, out + end, 0u); break;
        case 1: DirectValues<1>(from, stride, n, out + first); break;
        case 2: DirectValues<2>(from, stride, n, out + first); break;
        case 3: DirectValues<3>(from, stride, n, out + first); break;
        default: DirectValues<0>(from, stride, n, out + first); break;
    }
    for (int64_t i = end; i < count; ++i) out[i] = ValueAt(s + i * stride);
}

int MatchMnemonic(const uint8_t *conditionBits, int table, int top, uint32_t value) {
    top = std::min(top, kMnemonicBits - 1);
    if (conditionBits == nullptr || top < 0 || table < 0 || table > 3) return -1;
    const uint8_t *entry = conditionBits + 6144 * table;
    for (int e = 0; e < kMnemonicEntries; ++e, entry += kMnemonicBits) {
        bool constrained = false;
        bool fails = false;
        for (int i = 0; i <= top; ++i) {
            const uint8_t c = entry[i];
            if (c == 0) continue;
            constrained = true;
            if (c != (((value >> i) & 1u) ? 49 : 48)) {
                fails = true;
                break;
            }
        }
        if (constrained && !fails) return e;
    }
    return -1;
}

}  // namespace qgx
