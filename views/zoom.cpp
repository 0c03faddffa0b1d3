/*
 * Carries a choice in a view's zoom list into the shared view tables and back onto the window's
 * controls. ApplyViewZoom stores index and scale, keeps the first sample in range, then moves
 * either the screen or the cursors by the anchor before redrawing. CurView selects the window, and
 * without one nothing happens.
 */
#include "views/zoom.h"

#include "core/numtext.h"
#include "core/state.h"
#include "views/form1.h"
#include "views/readouts.h"
#include "views/redraw.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

form1 *CurrentWindow()
{
    return CurView >= 0 && CurView < kViewSlots ? TimingViews[CurView] : nullptr;
}

} // namespace

void ShowZoomAnchor(form1 &w, uint8_t anchor)
{
    w.Combo1->setListIndex(anchor < w.Combo1->ListCount() ? anchor : -1);
}

void SetViewZoom()
{
    form1 *w = CurrentWindow();
    if (!w)
        return;
    const int index = w->Combo2->ListIndex();
    // Without a selection there is no index to keep; 255 would send the row
    // drawing past its step table.
    if (index < 0 || index >= kZoomEntries)
        return;
    ViewZoom[CurView] = static_cast<uint8_t>(index);
}

void ApplyViewZoom()
{
    form1 *window = CurrentWindow();
    if (!window)
        return;
    const int32_t v = CurView;
    form1 &w = *window;

    if (w.Combo2->ListIndex() < 0)
        w.Combo2->setListIndex(0);
    SetViewZoom();
    const int index = w.Combo2->ListIndex();
    // Item data holds thousandths of a pixel per sample, so 2000 gives 2.0. A zero becomes 1
    // because the scale is a divisor below.
    float scale = static_cast<float>(w.Combo2->ItemData(index)) / 1000.0f;
    if (scale == 0.0f)
        scale = 1.0f;
    PixelsPerSample[v] = scale;

    // The last first-sample that still fills the picture: with Max 10000, DrawWidth 600 and scale
    // 2 it is 10000 - 300 = 9700. It goes negative when the data is narrower than the picture,
    // hence the clamp to 0 that follows.
    const float limit = static_cast<float>(w.HScroll1->Max()) - static_cast<float>(DrawWidth) / scale;
    if (static_cast<float>(ViewPos[v][3]) > limit)
        ViewPos[v][3] = CLng(limit);
    if (ViewPos[v][3] <= 0)
        ViewPos[v][3] = 0;
    ScrollGuard = 99;
    w.HScroll1->setValue(ViewPos[v][3]);
    w.Label12->setCaption(CStr(static_cast<long long>(ViewPos[v][3])));
    UpdateCursorReadouts();

    const double f = ZoomSamplesPerPixel(index);
    switch (ZoomAnchor[v]) {
    case 0:
    case 1:
    case 2:
        // With cursor T at 1000 and 2 samples per pixel the screen starts at 1000 - 600 = 400; a
        // cursor near the start gives a negative result, which is raised to 0 after the switch.
        ViewPos[v][3] = CLng(ViewPos[v][ZoomAnchor[v]] - 300 * f);
        break;
    case 4: {
        // Each write runs the cursor bar's change handler in full.
        struct Target {
            tk::ScrollBar *bar;
            double pixels;
            bool allowed;
        };
        const Target targets[3] = {{w.HScroll3.get(), 20, true},
                                   {w.HScroll5.get(), 200, true},
                                   {w.HScroll6.get(), 400, TrigDelayOn == 0}};
        for (const Target &t : targets) {
            // Cleared before each write because 99 is still set from above and a handler may
            // change it. From first sample 1000 at 5 samples per pixel, the targets are 1100, 2000
            // and 3000.
            ScrollGuard = 0;
            const double p = ViewPos[v][3] + t.pixels * f;
            if (p <= t.bar->Max() && t.allowed)
                t.bar->setValue(CLng(p));
        }
        break;
    }
    default:
        break;
    }

    if (ViewPos[v][3] <= 0)
        ViewPos[v][3] = 0;
    w.Label12->setCaption(CStr(static_cast<long long>(ViewPos[v][3])));
    w.HScroll1->setValue(ViewPos[v][3] >= w.HScroll1->Max() ? w.HScroll1->Max() : ViewPos[v][3]);
    RedrawAllTimingViews();
    ScrollGuard = 0;
}

} // namespace quintar
