// The drawing driver of the timing views: one view's picture is drawn row
// by row through the view library's DrawLa, with the state listing from
// statedraw below the rows when "State of logic analyzer" is checked, then
// the cursor lines and the overview markers.
//
// Each data set keeps the trigger offset of the capture or file that filled
// it in BufferInfo(0, d): it is written when data set d is filled and only
// read here, so views of older data sets stay aligned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "views/rows.h"

namespace quintar {

// The widest row DrawLa draws, in pixels.
inline constexpr int32_t kMaxRowWidth = 2800;

// Redraws view CurView: the window caption with the time of the last data,
// the picture (DrawTimingView), the cursor lines and the overview markers.
// While a drag on the picture is in progress (Dragging 1) only every 21st
// move redraws: nothing happens while DragMoveCount is 20 or less. Each
// redraw sets DragMoveCount to 0.
void RefreshTimingView();
// Draws the rows and the state listing of view CurView and then refreshes
// its cursor values (UpdateCursorValues). RowY ends 18 pixels below the last
// row, where the listing starts and the cursor lines end.
void DrawTimingView();

} // namespace quintar
