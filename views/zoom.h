// Zoom of the timing views: the thirteen entries of a view window's zoom
// list Combo2 ("Magnify 50" to "Magnify 1/200"), the index kept per view in
// ViewZoom, the scale PixelsPerSample derived from the entry's item data,
// and the repositioning of a view around its zoom anchor.
#pragma once

#include <cstdint>

#include "views/viewstate.h"

namespace quintar {

// The zoom table (kZoomSamplesPerPixel, ZoomSamplesPerPixel) is view state:
// views/viewstate.h.

class form1;

// Shows a zoom anchor in view window w's anchor list Combo1 (its click
// handler runs unless BusyFill is 33). Anchor 4, "cursors into the window",
// has no entry: the list shows no selection and ZoomAnchor keeps the 4.
void ShowZoomAnchor(form1 &w, uint8_t anchor);

// ViewZoom(CurView) := the current view's zoom list index. A list without a
// selection leaves ViewZoom as it was.
void SetViewZoom();

// Applies the zoom chosen in view CurView's zoom list (entry 0 when none is
// chosen): ViewZoom and PixelsPerSample follow it, the screen position is
// kept inside the data, and the view is placed by its ZoomAnchor: cursor A,
// B or T 300 pixels into the picture (0, 1, 2), the screen kept (3), or
// cursors A, B and T moved 20, 200 and 400 pixels into the picture through
// their scroll bars (4; T only while the trigger delay is off, each only
// when it stays within its bar). Redraws every view; ScrollGuard ends at 0.
void ApplyViewZoom();

} // namespace quintar
