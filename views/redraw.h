// Refresh services shared by every window: the one redraw entry of the
// program, the data sets of the views and the trigger position common to
// the shown views. The other view services that the windows call after a
// change (captions, drawing, colours, zoom) come with this header.
#pragma once

#include <cstdint>

#include "views/captions.h"
#include "views/colours.h"
#include "views/drawdriver.h"
#include "views/viewstate.h"
#include "views/zoom.h"

namespace quintar {

// Redraws every view whose Timing menu item is checked, in view order, each
// with CurView set to it; CurView gets its value back and BusyFill ends at 0,
// whatever it was before. Views whose item is unchecked are skipped. While
// redraws are held (RedrawsHeld) nothing is drawn: BusyFill still ends at 0.
void RedrawAllTimingViews();
// Redraws put off while one command changes the settings and then the
// samples the views show (Load Data): as long as a hold lives,
// RedrawAllTimingViews draws nothing and only notes that it was asked for.
// The command redraws once at its end. Holds nest.
class RedrawsHeld {
public:
    RedrawsHeld();
    ~RedrawsHeld();
    RedrawsHeld(const RedrawsHeld &) = delete;
    RedrawsHeld &operator=(const RedrawsHeld &) = delete;
    // True when a redraw was asked for while this hold lived.
    bool Asked() const;

private:
    uint64_t askedBefore_;
};
// Unless "Data1-10 to timing by &point" is checked, copies view CurView's
// trigger cursor (HScroll6, Label8, kind 2), or with the trigger delay on its
// trigger delay (HScroll7, Label8, kind 7), to every shown view. The scroll
// bars are written with BusyFill at 33, which ends at 0; nothing is redrawn.
void SyncTriggerAllViews();

} // namespace quintar
