// The main window's View, Timing and Window menu commands that act on the
// view windows (the click handlers of Velmar call them). Each sets its own
// check marks and the state variables they mirror (views/viewmenus.h
// works out the new marks); none tests BusyFill.
#pragma once

#include "views/viewmenus.h"

namespace tk {
class MdiForm;
}

namespace quintar {

class Velmar;

// "Display &Time" (0), "Display &Samples" (1), "Display &Frequency" (2).
void ClickDisplayItem(Velmar &main, int clicked);
// "State of logic analyzer": the listing and its controls on or off in
// every view window, the shown views' heights and rows, then a redraw.
void ClickStateListing(Velmar &main);
// "Data1-10 to timing by &point" and "... by &auto": the marks, the Timing
// menu captions and the data sets of the views, the trigger shared, a
// redraw.
void ClickDataByPointItem(Velmar &main);
void ClickDataByAutoItem(Velmar &main);
// "Timing&1" .. "Timing1&0": view v shown or hidden; a view switched on is
// set up afresh. The remaining child windows are tiled.
void ClickTimingItem(Velmar &main, int v);
// "&Persistence": the mark and Persistence.
void ClickPersistence(Velmar &main);
// "&Refresh Screen": clears the current view's picture and redraws.
void RefreshScreen();
// Writes the Timing menu caption and data set of view v by `form`.
void ShowTimingItem(Velmar &main, int32_t v, TimingCaptionForm form);
// The Window menu's arrangements of the visible child windows of `main`:
// tk::vbCascade, vbTileHorizontal, vbTileVertical, vbArrangeIcons.
void ArrangeViewWindows(tk::MdiForm &main, int arrangement);

} // namespace quintar
