// View layout: the shown view windows' geometry, controls and row column.
#pragma once

#include <cstdint>

namespace quintar {

// Shows, places and loads every view whose Timing menu item is checked.
// `view` serves as the loop counter and gets its value back.
void ShowTimingViews(int32_t &view);
// Fills the row column of every shown view from its first shown row on.
void ArrangeChannelRows();

} // namespace quintar
