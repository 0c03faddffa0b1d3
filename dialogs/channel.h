// The channel / state / timing edit dialog (the form is
// dialogs/channel_form.h): the texts of its lists and labels and the
// index limits it keeps, without a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quintar {

// "B1 Ch" & Str(n) for channels 0..39, "B2 Ch" & Str(n - 40) for 40..79,
// "B3 Ch" for 80..119 and "B4 Ch" from 120 ("B2 Ch 5" for channel 45).
std::string ChannelLabelText(int n);

// Entries of the track source list for a model's last row (47, 87 or 167):
// the 30 groups, then one per channel (40, 80 or 160); a last row of none
// of these gives the groups and the 40 channels of board 1.
int SourceListCount(int32_t lastRow);
// The source list itself: GroupName(0..29), then ChannelName(n).
std::vector<std::string> SourceListEntries(int32_t lastRow);

// The view the dialog edits, held to 0..lastBuffer (a settings file of a
// machine with more data sets may name a view this one does not have).
int32_t ClampViewEdit(int32_t view, int32_t lastBuffer);
// The channel the dialog edits, held to 0..lastRow - 8.
int32_t ClampChannelEdit(int32_t channel, int32_t lastRow);
// A track source held to the source list of the model (a settings file of
// a larger model may name channels this one does not have).
uint8_t ClampTrackSource(int source, int32_t lastRow);

// The height list: "Height 16" .. "Height 36" for codes 0..5.
inline constexpr int kHeightEntries = 6;
std::string HeightEntryText(int code);

} // namespace quintar
