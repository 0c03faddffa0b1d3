// The mouse on both view window designs (child form1, top-level sdiform1),
// through the real widgets: cursors grabbed and dragged in the picture, the
// pan, the overview bracket and markers on the window surface, the throttled
// redraw of a cursor drag, and the right button.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/numtext.h"
#include "dialogs/form2.h"
#include "view_window_fixture.h"
#include "views/mouse.h"
#include "views/redraw.h"

using namespace quintar;

namespace {

using viewtest::Quietly;
using viewtest::QuietZoom;

class ViewMouse : public viewtest::ViewWindowFixture, public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { Stage(1, {0}); }

    void Stage(int32_t lastBuffer, std::initializer_list<int> shown)
    {
        Build(GetParam(), lastBuffer);
        ClearOnDraw = 1;
        Persistence = 0;
        Show(shown);
        RedrawAllTimingViews();
    }

    // Zoom entry and first shown sample of view v, without a handler acting.
    void Place(int zoom, int32_t screen, int v = 0)
    {
        form1 &w = View(v);
        QuietZoom(w, zoom);
        PixelsPerSample[v] = static_cast<float>(kZoomItemData[zoom]) / 1000.0f;
        Quietly(*w.HScroll1, screen);
        ViewPos[v][3] = screen;
    }

    void Cursor(int k, int32_t pos, int v = 0)
    {
        form1 &w = View(v);
        Quietly(k == 0 ? *w.HScroll3 : k == 1 ? *w.HScroll5 : *w.HScroll6, pos);
        ViewPos[v][k] = pos;
    }

    // Press at `from`, move through `to`, release at the last place (picture pixels).
    void DragPicture(int from, std::initializer_list<int> to, int v = 0)
    {
        tk::PictureBox &p = *View(v).Picture1;
        p.simulateMouseDown(tk::vbLeftButton, 0, from, 20);
        int last = from;
        for (int x : to) {
            p.simulateMouseMove(tk::vbLeftButton, 0, x, 20);
            last = x;
        }
        p.simulateMouseUp(tk::vbLeftButton, 0, last, 20);
    }

    // Whether column x of view v's picture shows the colour anywhere above the rows' end.
    bool ColumnHas(int x, uint32_t colour, int v = 0)
    {
        for (int y = 0; y < 200; ++y)
            if (View(v).Picture1->Point(x, y) == colour)
                return true;
        return false;
    }
};

TEST_P(ViewMouse, PressNearACursorGrabsItElseThePressPans)
{
    form1 &w = View();
    Place(5, 0); // "Magnify 1"
    Cursor(0, 100);
    Cursor(1, 103);
    Cursor(2, 300);

    // Between A and B, 3 pixels apart: A is taken.
    DragPicture(101, {150});
    EXPECT_EQ(ViewPos[0][0], 150);
    EXPECT_EQ(ViewPos[0][1], 103);
    EXPECT_EQ(w.HScroll3->Value(), 150);
    EXPECT_EQ(w.Label6->Caption(), "150");

    // 4 pixels right of B grabs it; exactly 5 pixels away pans.
    DragPicture(107, {120});
    EXPECT_EQ(ViewPos[0][1], 120);
    Place(5, 1000);
    Cursor(0, 1100);
    DragPicture(95, {45}); // 5 pixels left of A: a pan, 50 pixels left
    EXPECT_EQ(PicGrab, kGrabPan);
    EXPECT_EQ(ViewPos[0][0], 1100);
    EXPECT_EQ(ViewPos[0][3], 950);
    DragPicture(400, {450});
    EXPECT_EQ(ViewPos[0][3], 1000);
    EXPECT_EQ(w.HScroll1->Value(), 1000);
    EXPECT_EQ(w.Label12->Caption(), "1000");

    // On cursor T's line while the trigger delay is on: a pan.
    TrigDelayOn = 1;
    Cursor(2, 1200);
    DragPicture(200, {210});
    EXPECT_EQ(ViewPos[0][2], 1200);
    EXPECT_EQ(ViewPos[0][3], 1010);
    EXPECT_EQ(ScrollGuard, 0);
    EXPECT_EQ(Dragging, 0);
    EXPECT_EQ(DragMoveCount, 0);
}

TEST_P(ViewMouse, DraggedCursorIsStoredRoundedAndDrawnWhereItIs)
{
    form1 &w = View();
    Place(2, 1000);  // "Magnify 10"
    Cursor(0, 1023); // drawn at 230
    RedrawAllTimingViews();
    const uint32_t lineA = w.Label1->ForeColor();
    ASSERT_TRUE(ColumnHas(230, lineA));
    tk::PictureBox &p = *w.Picture1;
    p.simulateMouseDown(tk::vbLeftButton, 0, 231, 20);
    p.simulateMouseMove(tk::vbLeftButton, 0, 237, 20);
    EXPECT_EQ(ViewPos[0][0], 1024); // 1023.7
    EXPECT_EQ(w.HScroll3->Value(), 1024);
    EXPECT_EQ(w.Label6->Caption(), "1024");
    // Drawn at its new place, painted over at the old one, before any redraw.
    EXPECT_TRUE(ColumnHas(240, lineA));
    EXPECT_FALSE(ColumnHas(230, lineA));
    EXPECT_EQ(w.Label1->ForeColor(), lineA);
    p.simulateMouseUp(tk::vbLeftButton, 0, 237, 20);

    // "Magnify 1/200": 100 pixels are 20000 samples, beyond the 8k data: the
    // cursor stops at its bar's maximum, as far right as the pointer goes.
    Place(12, 0);
    Cursor(0, 4000);
    Cursor(1, 0);
    DragPicture(1, {100});
    EXPECT_EQ(ViewPos[0][1], w.HScroll5->Max());
    EXPECT_EQ(w.Label7->Caption(), CStr(static_cast<long long>(w.HScroll5->Max())));

    // Past the window's right edge (the picture keeps the pointer): held too.
    Place(5, 7000);
    Cursor(1, 7010);
    DragPicture(10, {400, 5000, 100000});
    EXPECT_EQ(ViewPos[0][1], 8159);
    EXPECT_EQ(w.HScroll5->Value(), 8159);
    EXPECT_EQ(w.Label7->Caption(), "8159");
    // Left of the picture: the first shown sample.
    DragPicture(w.HScroll5->Max() - 7000, {-300});
    EXPECT_EQ(ViewPos[0][1], 7000);

    // Cursor T moves the trigger of the other shown view too and re-arms.
    ReArm = 0;
    Cursor(2, 7100);
    DragPicture(100, {150});
    EXPECT_EQ(ViewPos[0][2], 7150);
    EXPECT_EQ(w.Label8->Caption(), "7150");
    EXPECT_EQ(ReArm, 1);
}

TEST_P(ViewMouse, PanStopsAtBothEnds)
{
    form1 &w = View();
    Place(5, 7000);
    DragPicture(100, {500, 100000});
    EXPECT_EQ(ViewPos[0][3], 7309); // 850 pixels before the end
    EXPECT_EQ(w.HScroll1->Value(), 7309);
    DragPicture(600, {0, -5000});
    EXPECT_EQ(ViewPos[0][3], 6709); // a negative x counts as 0
    Place(5, 300);
    DragPicture(600, {0});
    EXPECT_EQ(ViewPos[0][3], 0);
    EXPECT_EQ(w.Label12->Caption(), "0");
    Place(4, 1000); // "Magnify 2": 10 pixels are 5 samples
    DragPicture(300, {310});
    EXPECT_EQ(ViewPos[0][3], 1005);
}

TEST_P(ViewMouse, OverviewMarkersAndBracketFollowThePointerWithinTheData)
{
    form1 &w = View();
    Place(5, 0);
    Cursor(0, 1000);
    Cursor(1, 1000);
    Cursor(2, 3000);
    RedrawAllTimingViews();
    // A and B share a marker place: B, tested later, is taken.
    const int ab = static_cast<int>(w.Line2->X1());
    ASSERT_EQ(ab, static_cast<int>(w.Line3->X1()));
    w.simulateMouseDown(tk::vbLeftButton, 0, ab, 75);
    EXPECT_EQ(BarGrab, 1);
    w.simulateMouseMove(tk::vbLeftButton, 0, ab + 10, 75);
    const int32_t moved = CLng(1000 + 10 * MarkerScale(w.HScroll1->Max(), w.HScroll1->Width()));
    EXPECT_EQ(ViewPos[0][1], moved);
    EXPECT_EQ(ViewPos[0][0], 1000);
    EXPECT_EQ(w.HScroll5->Value(), moved);
    EXPECT_EQ(w.Label7->Caption(), CStr(static_cast<long long>(moved)));
    EXPECT_EQ(ViewPosPrev[0][1], moved);
    EXPECT_NE(static_cast<int>(w.Line3->X1()), ab); // the marker moved with it
    // Far past the strip's end: B stops at the cursor bars' maximum.
    w.simulateMouseMove(tk::vbLeftButton, 0, 5000, 75);
    EXPECT_EQ(ViewPos[0][1], w.HScroll3->Max());
    EXPECT_EQ(w.HScroll5->Value(), w.HScroll3->Max());
    w.simulateMouseMove(tk::vbLeftButton, 0, -400, 75);
    EXPECT_EQ(ViewPos[0][1], 0);
    EXPECT_EQ(ScrollGuard, 0);

    // The bracket: its left end follows the pointer.
    const int left = static_cast<int>(w.Line1->X1());
    w.simulateMouseDown(tk::vbLeftButton, 0, left + 2, static_cast<int>(w.Line1->Y1()) + 2);
    EXPECT_EQ(BarGrab, 3);
    w.simulateMouseMove(tk::vbLeftButton, 0, left + 12, 97);
    const int32_t screen = CLng(10 * BracketScale(w.HScroll1->Max(), w.HScroll1->Width()));
    EXPECT_EQ(ViewPos[0][3], screen);
    EXPECT_EQ(w.HScroll1->Value(), screen);
    EXPECT_EQ(w.Label12->Caption(), CStr(static_cast<long long>(screen)));
    w.simulateMouseMove(tk::vbLeftButton, 0, 5000, 97);
    EXPECT_EQ(ViewPos[0][3], CLng(w.HScroll1->Max() - static_cast<float>(DrawWidth) / PixelsPerSample[0]));
    w.simulateMouseMove(tk::vbLeftButton, 0, -50, 97);
    EXPECT_EQ(ViewPos[0][3], 0);
}

TEST_P(ViewMouse, TriggerMarkerStaysWhileTheDelayIsOnAndAMissedPressChangesNothing)
{
    form1 &w = View();
    Place(5, 0);
    Cursor(2, 2000);
    RedrawAllTimingViews();
    const int t = static_cast<int>(w.Line4->X1());
    TrigDelayOn = 1;
    w.simulateMouseDown(tk::vbLeftButton, 0, t, 75);
    EXPECT_EQ(BarGrab, kGrabNothing);
    w.simulateMouseMove(tk::vbLeftButton, 0, t + 40, 75);
    EXPECT_EQ(ViewPos[0][2], 2000);
    EXPECT_EQ(ViewPos[0][3], 0);
    EXPECT_EQ(ScrollGuard, 0);

    // A press on bare surface, moves, then the scroll bars still act.
    TrigDelayOn = 0;
    w.simulateMouseDown(tk::vbLeftButton, 0, 700, 75);
    EXPECT_EQ(BarGrab, kGrabNothing);
    w.simulateMouseMove(tk::vbLeftButton, 0, 720, 75);
    EXPECT_EQ(ScrollGuard, 0);
    w.HScroll3->simulateArrowClick(true);
    EXPECT_EQ(ViewPos[0][0], 81);
    EXPECT_EQ(w.Label6->Caption(), "81");
    w.HScroll1->setValue(500);
    EXPECT_EQ(ViewPos[0][3], 500);
}

TEST_P(ViewMouse, RightButtonOpensTheParametersWindowAndMovesNothing)
{
    form1 &w = View();
    Place(5, 0);
    Cursor(0, 100);
    Main().Parameter_window->setChecked(false);
    w.Picture1->simulateMouseDown(tk::vbRightButton, 0, 100, 20);
    EXPECT_TRUE(Main().Parameter_window->Checked());
    EXPECT_TRUE(DefaultForm<Form2>().Visible());
    w.Picture1->simulateMouseUp(tk::vbRightButton, 0, 100, 20);
    EXPECT_EQ(ViewPos[0][0], 100);

    DefaultForm<Form2>().setVisible(false);
    Main().Parameter_window->setChecked(false);
    w.simulateMouseDown(tk::vbRightButton, 0, 700, 75);
    EXPECT_TRUE(Main().Parameter_window->Checked());
    EXPECT_TRUE(DefaultForm<Form2>().Visible());
}

INSTANTIATE_TEST_SUITE_P(Designs, ViewMouse, ::testing::Bool(), viewtest::WindowKindName);

// A cursor drag with three views shown: the views are not redrawn while the
// line moves, but on every 21st move (the first shown view) and at the release.
class ThreeViewsMouse : public ViewMouse {
protected:
    void SetUp() override { Stage(2, {0, 1, 2}); }
};

TEST_P(ThreeViewsMouse, CursorDragRedrawsOnlyEveryTwentyFirstMoveAndAtTheRelease)
{
    const uint32_t mark = tk::RGB(1, 2, 3);
    auto markAll = [&] {
        for (int v = 0; v < 3; ++v)
            View(v).Picture1->PSet(3, 990, mark);
    };
    auto marked = [&](int v) { return View(v).Picture1->Point(3, 990) == mark; };
    for (int v = 0; v < 3; ++v)
        Place(5, 0, v);
    Cursor(1, 100, 1);
    markAll();
    form1 &w = View(1);
    w.Picture1->simulateMouseDown(tk::vbLeftButton, 0, 100, 20);
    for (int move = 1; move <= 20; ++move) {
        w.Picture1->simulateMouseMove(tk::vbLeftButton, 0, 100 + move, 20);
        ASSERT_TRUE(marked(0) && marked(1) && marked(2)) << move;
        ASSERT_TRUE(ColumnHas(100 + move, w.Label2->ForeColor(), 1)) << move;
    }
    EXPECT_EQ(ViewPos[1][1], 120);
    w.Picture1->simulateMouseMove(tk::vbLeftButton, 0, 121, 20);
    EXPECT_FALSE(marked(0)); // move 21: the first shown view is redrawn
    EXPECT_TRUE(marked(1));
    EXPECT_TRUE(marked(2));
    EXPECT_EQ(DragMoveCount, 0);
    w.Picture1->simulateMouseUp(tk::vbLeftButton, 0, 121, 20);
    EXPECT_FALSE(marked(1));
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(ViewPos[1][1], 121);
}

INSTANTIATE_TEST_SUITE_P(Designs, ThreeViewsMouse, ::testing::Bool(), viewtest::WindowKindName);

} // namespace
