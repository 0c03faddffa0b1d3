// The view window's screen, cursor and delay scroll bars, the labels that
// bring a cursor into the window or the window to a cursor, and the zoom
// lists.
#include "views/form1.h"

#include "core/numtext.h"
#include "core/state.h"
#include "views/cursors.h"
#include "views/readouts.h"
#include "views/redraw.h"
#include "views/viewstate.h"
#include "views/zoom.h"

namespace quintar {

// ---------------------------------------------------------------- screen

void form1::HScroll1_Change()
{
    if (!EnterHandler())
        return;
    if (ScrollGuard != 0)
        return;
    ScrollGuard = 99;
    const int32_t v = CurView;
    ViewPos[v][3] = HScroll1->Value();
    // Selecting the first entry of a list without a selection applies that
    // zoom at once (its click handler runs), which leaves the guard at 0.
    if (Combo2->ListIndex() <= 0)
        Combo2->setListIndex(0);
    float scale = static_cast<float>(Combo2->ItemData(Combo2->ListIndex())) / 1000.0f;
    if (scale == 0.0f)
        scale = 1.0f;
    PixelsPerSample[v] = scale;
    // The picture counts as a fixed 850 pixels here.
    const float limit = static_cast<float>(HScroll1->Max()) - 850.0f / scale;
    if (static_cast<float>(ViewPos[v][3]) > limit)
        ViewPos[v][3] = CLng(limit);
    if (ViewPos[v][3] < 0)
        ViewPos[v][3] = 0;
    HScroll1->setValue(ViewPos[v][3]);
    Label12->setCaption(CStr(static_cast<long long>(ViewPos[v][3])));
    RedrawAllTimingViews();
    DrawScreenMarker(v);
    ScrollGuard = 0;
}

void form1::HScroll1_Scroll()
{
    if (!kind_.screenFollowsThumb)
        return;
    ScrollGuard = 0;
    HScroll1_Change();
}

// ---------------------------------------------------------------- cursors and delay

void form1::CursorBarChange(int k)
{
    if (!EnterHandler())
        return;
    const bool trigger = k == 2 || k == 7;
    // A trigger position re-arms a running acquisition whoever writes it.
    if (trigger)
        ReArm = 1;
    const int32_t v = CurView;
    if (ScrollGuard == 0) {
        ScrollGuard = 55;
        switch (k) {
        case 0:
            ViewPos[v][0] = HScroll3->Value();
            Label6->setCaption(CStr(static_cast<long long>(ViewPos[v][0])));
            break;
        case 1:
            ViewPos[v][1] = HScroll5->Value();
            Label7->setCaption(CStr(static_cast<long long>(ViewPos[v][1])));
            break;
        case 2:
            ViewPos[v][2] = HScroll6->Value();
            Label8->setCaption(CStr(static_cast<long long>(ViewPos[v][2])));
            break;
        default: {
            ViewPos[v][7] = HScroll7->Value();
            const double delay = static_cast<double>(HScroll7->Max()) - ViewPos[v][7] +
                                 static_cast<double>(TrigDelayScale) / 2 + TrigDelayOffset;
            Label8->setCaption(CStr(delay));
            Label8->setCaption("-" + Label8->Caption());
            break;
        }
        }
        if (trigger)
            SyncTriggerAllViews();
    } else if (ScrollGuard != 55) {
        return;
    }
    ScrollGuard = 0;
    RedrawAllTimingViews();
    if (k == 0)
        DrawCursorA(CurView);
    else if (k == 1)
        DrawCursorB(CurView);
    else
        DrawCursorT(CurView);
    UpdateCursorReadouts();
}

void form1::HScroll3_Change() { CursorBarChange(0); }
void form1::HScroll5_Change() { CursorBarChange(1); }
void form1::HScroll6_Change() { CursorBarChange(2); }
void form1::HScroll7_Change() { CursorBarChange(7); }

void form1::HScroll3_Scroll()
{
    if (kind_.cursorAThumbClearsGuard)
        ScrollGuard = 0;
    HScroll3_Change();
}

void form1::HScroll5_Scroll() { HScroll5_Change(); }
void form1::HScroll6_Scroll() { HScroll6_Change(); }

// ---------------------------------------------------------------- cursor labels

void form1::CursorIntoWindow(tk::ScrollBar &bar, double pixels, bool allowed)
{
    if (!EnterHandler())
        return;
    const double f = ZoomSamplesPerPixel(Combo2->ListIndex());
    const double p = ViewPos[CurView][3] + pixels * f;
    // The bar's change handler moves the cursor, its label and the lines.
    if (p <= bar.Max() && allowed)
        bar.setValue(CLng(p));
}

void form1::Label1_Click() { CursorIntoWindow(*HScroll3, 20, true); }
void form1::Label2_Click() { CursorIntoWindow(*HScroll5, 200, true); }
void form1::Label3_Click() { CursorIntoWindow(*HScroll6, 400, TrigDelayOn == 0); }

void form1::WindowToAnchor(uint8_t anchor)
{
    if (!EnterHandler())
        return;
    ZoomAnchor[CurView] = anchor;
    ShowAnchorInForce();
    ApplyViewZoom();
}

void form1::ShowAnchorInForce()
{
    // The list's own handler would apply the zoom a second time.
    BusyFill = 33;
    ShowZoomAnchor(*this, ZoomAnchor[CurView]);
    BusyFill = 0;
}

void form1::Label6_Click() { WindowToAnchor(0); }
void form1::Label7_Click() { WindowToAnchor(1); }
void form1::Label8_Click() { WindowToAnchor(2); }

void form1::Label11_Click()
{
    if (!EnterHandler())
        return;
    const int32_t v = CurView;
    const uint8_t before = ZoomAnchor[v];
    ZoomAnchor[v] = 4;
    ApplyViewZoom();
    if (!kind_.screenLabelKeepsAnchor)
        ZoomAnchor[v] = before;
    ShowAnchorInForce();
}

// ---------------------------------------------------------------- zoom lists

void form1::Combo1_Click()
{
    if (!EnterHandler())
        return;
    // No selection stands for anchor 4, which has no entry: it stays.
    const int index = Combo1->ListIndex();
    if (index >= 0)
        ZoomAnchor[CurView] = static_cast<uint8_t>(index);
    Combo2_Click();
}

void form1::Combo2_Click()
{
    if (!EnterHandler())
        return;
    ApplyViewZoom();
}

} // namespace quintar
