// The view window's mouse: cursors A, B and T grabbed near their lines and
// dragged, or the data panned, in the picture; the overview bracket and
// markers dragged on the window surface; the right button opens the
// Parameters window. The decisions are views/mouse.h's; here the controls
// are read and written. None of these handlers tests BusyFill.
#include <algorithm>

#include "app/velmar.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/state.h"
#include "views/cursors.h"
#include "views/form1.h"
#include "views/mouse.h"
#include "views/readouts.h"
#include "views/redraw.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

std::string Number(int32_t n) { return CStr(static_cast<long long>(n)); }

OverviewLine Geometry(const tk::LineShape &l) { return {l.X1(), l.Y1(), l.X2(), l.Y2()}; }

} // namespace

// Returns true when the press was a right one, so that both MouseDown handlers stop before they
// choose anything to grab. The menu entry is checked before the window is asked for.
bool form1::RightButtonOpensParameters(int button)
{
    // A bit test, so the right button counts even if others are held; the left button is compared
    // for equality and must be alone.
    if ((button & tk::vbRightButton) == 0)
        return false;
    Velmar &main = DefaultForm<Velmar>();
    main.Parameter_window->setChecked(true);
    main.Parameter_window1(1);
    return true;
}

// ListIndex is -1 without a selection and is raised to entry 0: item data 50000 gives 50 pixels
// per sample, 5 gives 0.005.
double form1::ZoomScale() const { return Combo2->ItemData(std::max(Combo2->ListIndex(), 0)) / 1000.0; }

// The cursor drawing takes its colour from the label, so the label is lent the background colour
// for one draw and then gets its own back. CurView must already be the view meant.
void form1::EraseCursorLine(int k)
{
    tk::Label &label = k == 0 ? *Label1 : k == 1 ? *Label2 : *Label3;
    const uint32_t colour = label.ForeColor();
    label.setForeColor(static_cast<uint32_t>(ColorTable[542]));
    if (k == 0)
        DrawCursorA(CurView);
    else if (k == 1)
        DrawCursorB(CurView);
    else
        DrawCursorT(CurView);
    label.setForeColor(colour);
}

// ---------------------------------------------------------------- picture

void form1::Picture1_MouseDown(int button, int, float x, float)
{
    if (RightButtonOpensParameters(button) || button != tk::vbLeftButton)
        return;
    if (!EnterWithoutBusyTest())
        return;
    const int32_t v = CurView;
    // ViewPos[v] holds cursors A, B and T at 0 to 2 and the screen position at 3. Only panning
    // needs the press position, because it moves by differences; a cursor goes straight to the
    // pointer.
    PicGrab = PictureGrabAt(x, ZoomScale(), ViewPos[v], ViewPos[v][3], TrigDelayOn == 1);
    if (PicGrab == kGrabPan)
        PicPressX = CLng(x);
}

void form1::Picture1_MouseMove(int button, int, float x, float)
{
    if (button != tk::vbLeftButton || !EnterWithoutBusyTest())
        return;
    ++DragMoveCount;
    Dragging = 1;
    const int32_t v = CurView;
    if (Combo2->ListIndex() <= 0)
        Combo2->setListIndex(0);
    const double z = ZoomScale();
    // Set after the list selection above, whose click handler can leave the guard at 0. While it
    // is 33 the bars written below do not run their own redraw, though the trigger bar can still
    // set ReArm.
    ScrollGuard = 33;
    // A pointer dragged out past the left edge counts as pixel 0.
    if (x < 0)
        x = 0;
    const int k = PicGrab;
    if (k == kGrabPan) {
        ViewPos[v][3] = PanScreenPosition(ViewPos[v][3], PicPressX, x, z, HScroll1->Max(), PixelsPerSample[v]);
        HScroll1->setValue(ViewPos[v][3]);
        Label12->setCaption(Number(ViewPos[v][3]));
        // The next move is measured from here, so each one adds only its own step.
        PicPressX = CLng(x);
        Dragging = 0;
        RedrawAllTimingViews();
    } else if (k <= 2) {
        // Nothing is redrawn here but on every 21st move: the line is
        // painted over at its old place and drawn at the new one.
        RedrawAllTimingViews();
        // Must come before ViewPos changes, or the old line would stay in the picture.
        EraseCursorLine(k);
        tk::ScrollBar &bar = k == 0 ? *HScroll3 : k == 1 ? *HScroll5 : *HScroll6;
        ViewPos[v][k] = CursorAtPixel(ViewPos[v][3], x, z, bar.Max());
        bar.setValue(ViewPos[v][k]);
    }
    switch (k) {
    case 0:
        Label6->setCaption(Number(ViewPos[v][0]));
        DrawCursorA(v);
        break;
    case 1:
        Label7->setCaption(Number(ViewPos[v][1]));
        DrawCursorB(v);
        break;
    case 2:
        Label8->setCaption(Number(ViewPos[v][2]));
        // Like the trigger bar's own handler, which the guard holds back here, this passes the new
        // position on to the views.
        SyncTriggerAllViews();
        DrawCursorT(v);
        break;
    default:
        break;
    }
    UpdateCursorReadouts();
    ScrollGuard = 0;
    Dragging = 0;
    BusyFill = 0;
}

// Cursor moves skip most redraws, so the release makes one with Dragging already 0. The move count
// restarts for the next drag.
void form1::Picture1_MouseUp(int, int, float, float)
{
    PicPressX = 0;
    RedrawAllTimingViews();
    DragMoveCount = 0;
}

// ---------------------------------------------------------------- overview strip

void form1::Form_MouseDown(int button, int, float x, float y)
{
    if (RightButtonOpensParameters(button) || button != tk::vbLeftButton)
        return;
    if (!EnterWithoutBusyTest())
        return;
    const OverviewLine lines[4] = {Geometry(*Line1), Geometry(*Line2), Geometry(*Line3), Geometry(*Line4)};
    // The array order is bracket, then markers A, B and T, while the grab result counts 0 to 2 for
    // the cursors and 3 for the bracket.
    BarGrab = OverviewGrabAt(x, y, lines, TrigDelayOn == 1);
    BarPressX = CLng(x);
}

void form1::Form_MouseMove(int button, int, float x, float)
{
    if (button != tk::vbLeftButton || !EnterWithoutBusyTest())
        return;
    const int32_t v = CurView;
    ScrollGuard = 33;
    if (ViewPos[v][3] < 0)
        ViewPos[v][3] = 0;
    // The guard is already held at this point and must be released before leaving.
    if (BarGrab == kGrabNothing || BarGrab > 3) {
        ScrollGuard = 0;
        return;
    }
    const int k = BarGrab;
    const int32_t cursorMax = HScroll3->Max();
    bool beyond = false;
    if (k == 3) {
        // Refreshed from the zoom list first, because the bracket calculation below takes it as an
        // argument.
        PixelsPerSample[v] = static_cast<float>(ZoomScale());
        ViewPos[v][3] =
            BracketScreenPosition(ViewPos[v][3], BarPressX, x, BracketScale(HScroll1->Max(), HScroll1->Width()),
                                  HScroll1->Max(), DrawWidth, PixelsPerSample[v]);
        HScroll1->setValue(ViewPos[v][3]);
        Label12->setCaption(Number(ViewPos[v][3]));
    } else {
        // The three lines are painted over while ViewPos still holds their old places.
        for (int c = 0; c < 3; ++c)
            EraseCursorLine(c);
        const int32_t moved =
            MarkerCursorPosition(ViewPos[v][k], BarPressX, x, MarkerScale(HScroll1->Max(), HScroll1->Width()));
        // Held to the cursor bars' range before it is stored: the pointer is
        // captured by the window, so x may lie far beyond the strip.
        beyond = moved > cursorMax;
        ViewPos[v][k] = beyond ? cursorMax : moved;
    }
    RedrawAllTimingViews();
    // Taken after the redraw, so the next step starts from where the bracket's line stands, not
    // from the pointer. A marker drag replaces it below with its marker's place.
    BarPressX = CLng(Line1->X1());
    if (k < 3) {
        tk::ScrollBar &bar = k == 0 ? *HScroll3 : k == 1 ? *HScroll5 : *HScroll6;
        tk::Label &label = k == 0 ? *Label6 : k == 1 ? *Label7 : *Label8;
        tk::LineShape &marker = k == 0 ? *Line2 : k == 1 ? *Line3 : *Line4;
        bar.setValue(ViewPos[v][k]);
        // With a maximum of 8159, a result of 9000 is stored as 8159 and ViewPosPrev keeps its
        // earlier value.
        if (!beyond)
            ViewPosPrev[v][k] = ViewPos[v][k];
        label.setCaption(Number(ViewPos[v][k]));
        if (k == 0)
            DrawCursorA(v);
        else if (k == 1)
            DrawCursorB(v);
        else
            DrawCursorT(v);
        BarPressX = CLng(marker.X1());
        if (k == 2) {
            SyncTriggerAllViews();
            // The redraw above ran before the trigger position was passed on, so a second one is
            // needed.
            RedrawAllTimingViews();
        }
    }
    UpdateCursorReadouts();
    ScrollGuard = 0;
}

} // namespace quintar
