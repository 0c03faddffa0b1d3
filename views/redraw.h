// Redrawing, colours, captions and zoom of the timing views.
#pragma once

namespace quintar {

// Redraws every view whose Timing menu item is checked.
void RedrawAllTimingViews();
// Redraws view CurView.
void RefreshTimingView();
// Applies ColorTable to the shown views and the Parameters window.
void ApplyViewColours();
// Captions of the Parameters window's row labels and of the Timing menu, and
// the view-to-data-set map ViewBuffer.
void SetParameterCaptions();
// ViewZoom(CurView) := the current view's zoom list index.
void SetViewZoom();

} // namespace quintar
