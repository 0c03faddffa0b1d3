/*
 * Walks the shown views to redraw them or to give them one trigger position, and lets redraws be
 * put off. A RedrawsHeld object counts in redrawHolds for its lifetime and remembers redrawsAsked
 * as it stood at its start; a redraw call under a hold only raises that count, which Asked
 * compares with the remembered value.
 */
#include "views/redraw.h"

#include <algorithm>
#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/state.h"
#include "views/form1.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

int redrawHolds = 0;
// Never set back, so a nested hold that ends cannot wipe out a request the outer hold still has to
// report.
uint64_t redrawsAsked = 0;   // while held

} // namespace

RedrawsHeld::RedrawsHeld() : askedBefore_(redrawsAsked) { ++redrawHolds; }

RedrawsHeld::~RedrawsHeld() { --redrawHolds; }

bool RedrawsHeld::Asked() const { return redrawsAsked != askedBefore_; }

void RedrawAllTimingViews()
{
    if (redrawHolds > 0) {
        ++redrawsAsked;
        BusyFill = 0;
        return;
    }
    BusyFill = 33;
    const int32_t saved = CurView;
    const int32_t last = std::min(LastBuffer, kViews - 1);
    for (int32_t v = 0; v <= last; ++v) {
        CurView = v;
        if (TimingChecked(v))
            RefreshTimingView();
    }
    CurView = saved;
    BusyFill = 0;
}

void SyncTriggerAllViews()
{
    BusyFill = 33;
    Velmar *main = LoadedForm<Velmar>();
    form1 *current = CurView >= 0 && CurView < kViewSlots ? TimingViews[CurView] : nullptr;
    if (main && current && Data2Timing == 0) {
        const bool delay = TrigDelayOn != 0;
        const int k = delay ? 7 : 2;
        // Value and caption are read once before the loop, because the loop also writes the source
        // view when its item is checked.
        const int32_t value = (delay ? current->HScroll7 : current->HScroll6)->Value();
        const std::string caption = current->Label8->Caption();
        const int32_t from = CurView;
        const int32_t last = std::min(LastBuffer, kViews - 1);
        for (int32_t v = 0; v <= last; ++v) {
            if (!TimingChecked(v) || !TimingViews[v])
                continue;
            form1 &w = *TimingViews[v];
            ViewPos[v][k] = ViewPos[from][k];
            (delay ? w.HScroll7 : w.HScroll6)->setValue(value);
            w.Label8->setCaption(caption);
            ViewPosPrev[v][k] = ViewPosPrev[from][k];
        }
    }
    BusyFill = 0;
}

} // namespace quintar
