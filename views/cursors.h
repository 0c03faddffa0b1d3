// Cursor lines and overview markers of a timing view.
//
// A cursor is drawn as a dash-dot line from the top of the picture down to
// RowY, in the text colour of its caption label (Label1 cursor A, Label2
// cursor B, Label3 cursor T), when it lies on the drawn part of the data;
// drawing it again with the label set to the picture's background erases it.
// Its marker (Line2, Line3, Line4) stands on the overview strip above the
// screen scroll bar HScroll1, whose full length less 25 units at each end
// stands for 0..LastCursorPos; the bracket Line1 marks the shown stretch.
#pragma once

#include <cstdint>

namespace quintar {

// v: the view. A PixelsPerSample of 0 counts, and is stored, as 1. While a
// drag on the picture is in progress (Dragging 1) the marker stays.
void DrawCursorA(int32_t v);
void DrawCursorB(int32_t v);
void DrawCursorT(int32_t v);
// Places the bracket Line1 of view v from its screen position, at least 3
// units long.
void DrawScreenMarker(int32_t v);

} // namespace quintar
