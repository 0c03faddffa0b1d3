// What a draw of a timing view shows, worked out without the window: the
// display rows with their planes and places, and the columns and texts of
// the state listing (views/drawdriver.h draws them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quintar {

inline constexpr int32_t kStateListLines = 20;   // lines of the state listing
inline constexpr int32_t kStateListColumns = 16; // group columns of the state listing

// Row r of view v takes a place in the picture and the row column: a group
// row, or a channel row whose channel is available, and not hidden.
bool RowShown(int32_t v, int32_t r);
// The plane that holds channel n: n div 8, and in the per-board layout
// (six planes per board) plus n div 40 for channels 0 to 159.
int32_t ChannelPlane(int32_t n, bool perBoard);

// One row of a draw: what DrawLa is given for it.
struct TimingRow {
    int32_t row;   // display row
    int32_t plane; // plane of the channel; 0 for a group row
    int32_t bit;   // bit of the channel in its plane; 0 for a group row
    int32_t top;   // top of the row in the picture
};
// The rows of view v from `first` to first + span (at most LastRow) that a
// draw shows, in order, stacked from -5 down by 4 x height code + 18 pixels;
// channel rows take their planes in the layout of the view's data set.
std::vector<TimingRow> TimingRows(int32_t v, int32_t first, int32_t span);

// Text columns of the state listing of view v: column c starts at
// positions[c] (positions[0] is 17); a hidden column takes no room, a binary
// group of more than 9 bits takes its bits + 6 columns, any other 12.
void StateColumnPositions(int32_t v, int32_t positions[17]);
// The listing text of group g on line m, from the last statedraw.
std::string StateListingText(int32_t g, int32_t m);

} // namespace quintar
