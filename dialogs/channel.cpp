/*
 * Builds the channel dialog's texts and holds its indices within the tables, with no window
 * involved.
 */
#include "dialogs/channel.h"

#include <algorithm>

#include "core/numtext.h"
#include "dialogs/grouptables.h"

namespace quintar {

std::string ChannelLabelText(int n)
{
    // The board stops at the fourth, so channel 165 reads "B4 Ch 45".
    const int board = std::clamp(n / 40, 0, 3);
    return "B" + std::to_string(board + 1) + " Ch" + Str(n - 40 * board);
}

int SourceListCount(int32_t lastRow)
{
    int channels = 40;
    if (lastRow == 87 || lastRow == 167)
        channels = 80;
    if (lastRow == 167)
        channels = 160;
    return kGroups + channels;
}

std::vector<std::string> SourceListEntries(int32_t lastRow)
{
    std::vector<std::string> entries(GroupName, GroupName + kGroups);
    const int channels = SourceListCount(lastRow) - kGroups;
    for (int n = 0; n < channels; ++n)
        entries.push_back(ChannelName[n]);
    return entries;
}

int32_t ClampViewEdit(int32_t view, int32_t lastBuffer) { return std::clamp(view, 0, std::max(lastBuffer, 0)); }

// The inner max keeps the upper limit from falling below 0, which std::clamp does not allow.
int32_t ClampChannelEdit(int32_t channel, int32_t lastRow) { return std::clamp(channel, 0, std::max(lastRow - 8, 0)); }

uint8_t ClampTrackSource(int source, int32_t lastRow)
{
    // With LastRow 47 the list has 70 entries, so source 120 becomes 69. The largest list ends at
    // 189, which fits the byte.
    return static_cast<uint8_t>(std::clamp(source, 0, SourceListCount(lastRow) - 1));
}

std::string HeightEntryText(int code) { return "Height " + std::to_string(16 + 4 * code); }

} // namespace quintar
