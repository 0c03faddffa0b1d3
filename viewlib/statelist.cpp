// statedraw: the 20 lines of a view's state listing; GetVbarData: the level
// of every display row at one cursor.
#include "viewlib/quintargx.h"
#include "viewlib/samples.h"

namespace {

using namespace qgx;

// Both functions decode captured samples through a DataSet laid over the caller's planes and write
// plain arrays for display. statedraw resolves each group's member channels once, then reads its
// value for 20 consecutive samples and stores it as bit characters, bytes and, for some groups, a
// symbol number. GetVbarData skips the groups and looks up a single channel bit for each row at
// one sample.
constexpr int kListingLines = 20;
constexpr int kRows = 168;
constexpr int kFirstChannelCode = 30;
constexpr int kChannels = 160;
constexpr int32_t kNoSymbol = 1000;

}  // namespace

extern "C" QUINTARGX_API int32_t statedraw(
    uint8_t layout, const uint8_t * /*modelCode*/, int32_t firstSample,
    const int32_t * /*hardwareRecord*/, const uint8_t * /*stateBlock*/,
    const uint8_t *conditionBits, int32_t *stateSymbol, const int32_t * /*stateColumnHidden*/,
    const int32_t *groupBase, const int32_t *groupTopBit, const int32_t *groupChannel,
    uint8_t *stateValue, uint8_t *stateBits, const uint8_t *planes, const uint8_t * /*plane1*/,
    const uint8_t * /*plane2*/) {
    const DataSet set{planes, layout};
    for (int g = 0; g < kGroupCount; ++g) {
        const GroupMembers members = ResolveGroup(groupTopBit, groupChannel, g, layout);
        const GroupReader reader(set, members);
        const int base = groupBase != nullptr ? groupBase[g] : -1;
        // Bases 4 to 7 select mnemonic tables 0 to 3. Without groupBase the base is -1, so no
        // symbols are looked up.
        const bool mnemonic = base >= 4 && base <= 7;
        for (int m = 0; m < kListingLines; ++m) {
            // Widened before adding, so a first sample near the 32-bit limit does not overflow.
            const uint32_t v = reader.ValueAt(static_cast<int64_t>(firstSample) + m);
            if (stateBits != nullptr) {
                // Each line has room for 30 groups of 32 characters, hence 960. Bit 0 comes first,
                // and characters above the group's top bit are left unchanged.
                uint8_t *bits = stateBits + 32 * g + 960 * m;
                for (int i = 0; i <= members.top; ++i) bits[i] = ((v >> i) & 1u) ? 49 : 48;
            }
            if (stateValue != nullptr) {
                uint8_t *bytes = stateValue + 4 * g + 120 * m;
                // Lowest byte first: 0x12345678 is stored as 78, 56, 34, 12.
                for (int k = 0; k < 4; ++k) bytes[k] = static_cast<uint8_t>(v >> (8 * k));
            }
            if (mnemonic && stateSymbol != nullptr) {
                const int e = MatchMnemonic(conditionBits, base - 4, members.top, v);
                // Groups without a mnemonic base never reach this, so their entries keep the old
                // contents. A value that matches no mnemonic gets 1000.
                stateSymbol[g + 30 * m] = e < 0 ? kNoSymbol : e;
            }
        }
    }
    return 0;
}

extern "C" QUINTARGX_API int32_t GetVbarData(const uint8_t *rowCodes, uint8_t layout,
                                             uint8_t /*modelCode*/, const uint8_t *planes,
                                             const uint8_t * /*plane1*/,
                                             const uint8_t * /*plane2*/,
                                             const uint8_t * /*plane3*/,
                                             const uint8_t * /*plane4*/, int32_t sample,
                                             uint8_t *levels, const uint8_t * /*unusedTable*/) {
    if (rowCodes == nullptr || levels == nullptr) return 0;
    const DataSet set{planes, layout};
    for (int r = 0; r < kRows; ++r) {
        const int code = rowCodes[r];
        const int n = code - kFirstChannelCode;
        // Codes 30 to 189 name channels 0 to 159.
        if (n < 0 || n >= kChannels) {  // a group row, or a code naming no channel
            levels[r] = 0;
            continue;
        }
        const uint8_t byte = set.Sample(ChannelPlane(n, layout) * kPlaneBytes, sample);
        // Eight channels share a byte: code 43 is channel 13, read from bit 5.
        levels[r] = (byte >> (n % 8)) & 1u;
    }
    return 0;
}
