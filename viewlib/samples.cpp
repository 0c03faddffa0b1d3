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
        table_[p][0] = 0;
        for (int b = 1; b < 256; ++b) {
            table_[p][b] = table_[p][b & (b - 1)] | bitValue[p][__builtin_ctz(b)];
        }
        int64_t first, end;
        set.DirectRange(start_[p], first, end);
        directFirst_ = std::max(directFirst_, first);
        directEnd_ = std::min(directEnd_, end);
    }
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
