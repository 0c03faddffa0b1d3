/*
 * Holds the trigger dialog's state and works out, without touching any control, the characters and
 * texts that follow from it. ComputeWordFromGroups takes no arguments: GroupTargetWord and that
 * word's slots, radix and values must be set first, and the result lands in the shared
 * TriggerWords. The count and duration texts use RateCode as it is at the call, so a rate change
 * makes earlier ones stale.
 */
#include "dialogs/trigedit.h"

#include <algorithm>

#include "core/numread.h"
#include "core/rate.h"
#include "core/trigword.h"
#include "dialogs/grouptables.h"

namespace quintar {

int32_t EditedWord = 0;
int32_t GroupEditWord = 0;
int32_t GroupTargetWord = 0;
int32_t WordGroupSlot[16][4] = {};
int32_t WordGroupRadix[16] = {};
std::string WordGroupValue[16][4];

void ComputeWordFromGroups()
{
    const int32_t w = GroupTargetWord;
    if (w < 0 || w > 15)
        return;
    const int32_t radix = WordGroupRadix[w];
    if (radix != 0 && radix != 1)
        return;
    for (int s = 0; s < 4; ++s) {
        const int32_t g = WordGroupSlot[w][s];
        if (g < 0 || g >= kGroups)
            continue;
        const std::optional<uint32_t> value = ReadGroupValue(WordGroupValue[w][s], radix);
        if (!value)
            continue;
        // The value has 32 bits, so a wider group stops at bit 31; shifting further would be
        // undefined.
        const int32_t top = std::min(GroupTopBit[g], 31);
        for (int32_t j = 0; j <= top; ++j) {
            const int32_t c = GroupChannel[g][j];
            if (c < 0 || c >= 160)
                continue;
            // One string per eight channels, highest channel first: channel 10 of word 2 is string
            // 41, character 5.
            std::string &bits = TriggerWords[20 * w + c / 8];
            if (bits.size() < 8)
                bits.resize(8, 'X');
            bits[static_cast<std::size_t>(7 - c % 8)] = (*value >> j) & 1u ? '1' : '0';
        }
    }
}

void ClearTriggerWord(int w)
{
    if (w < 0 || w > 15)
        return;
    for (int i = 0; i < 20; ++i)
        TriggerWords[20 * w + i] = "XXXXXXXX";
}

int32_t DurationMultiplier() { return RateCode == 0 ? 4 : RateCode == 2 ? 2 : 1; }

std::string CountEntryText(int i, bool duration)
{
    return std::to_string((duration ? DurationMultiplier() : 1) * (i + 1));
}

std::string DurationText(int32_t position)
{
    if (RateCode < 2)
        return "";
    return FormatTime(static_cast<double>(DurationMultiplier()) * (position + 1));
}

} // namespace quintar
