// The timing-view window on both designs (child form1, top-level sdiform1):
// screen and cursor scroll bars, the cursor labels, the guards, the row
// scroll bars and names, the state-listing buttons, resize and close, and
// the handlers in which the two designs differ.
#include <gtest/gtest.h>

#include <string>

#include "core/numtext.h"
#include "view_window_fixture.h"
#include "views/redraw.h"

using namespace quintar;

namespace {

// The tests work the controls of a real view window as a user or filling code would, then check
// that the control, its label and the shared table ViewPos[view][k] agree. In that table k 0, 1
// and 2 are cursors A, B and T, 3 is the first shown sample, 6 the first row, 7 the delay and 8
// the row span. Two shared flags steer the handlers: BusyFill shuts them out while code writes
// controls, and ScrollGuard holds position changes back. Most tests call Show first, because a
// window without a Tag has no view number and just hides itself.
class ViewWindow : public viewtest::BothWindows {};
using viewtest::Quietly;
using viewtest::QuietZoom;

} // namespace

TEST_P(ViewWindow, ScreenScrollStopsWhereTheLastFixedWidthOfSamplesBegins)
{
    Show();
    form1 &w = View();
    ASSERT_EQ(w.HScroll1->Max(), 8159);
    struct Case {
        int zoom;
        int32_t written, screen;
        float scale;
    };
    // The limit is 8159 less the samples that 850 pixels hold. At scale 10 that is 850 / 10 = 85,
    // so 8074; at 0.005 it is 170000, more than the bar's range, so the screen goes to 0. The last
    // case lies below the limit and is taken as written.
    const Case cases[] = {
        {5, 8159, 7309, 1.0f},     // "Magnify 1": 850 samples before the end
        {2, 8159, 8074, 10.0f},    // "Magnify 10": 85 samples
        {12, 8159, 0, 0.005f},     // "Magnify 1/200": 850 pixels hold more than the data
        {5, 3000, 3000, 1.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zoom);
        QuietZoom(w, c.zoom);
        Quietly(*w.HScroll1, 0);
        ViewPos[0][3] = 0;
        w.HScroll1->setValue(c.written);
        EXPECT_EQ(ViewPos[0][3], c.screen);
        EXPECT_EQ(w.HScroll1->Value(), c.screen);
        EXPECT_EQ(w.Label12->Caption(), CStr(static_cast<long long>(c.screen)));
        EXPECT_FLOAT_EQ(PixelsPerSample[0], c.scale);
        // The limit makes the handler correct the very bar that called it. The guard must be back
        // at 0 afterwards, or later cursor moves would not be taken.
        EXPECT_EQ(ScrollGuard, 0);
    }

    // The user drags the thumb to the end: the same limit.
    QuietZoom(w, 5);
    Quietly(*w.HScroll1, 0);
    w.HScroll1->simulateThumbDrag({4000, 8159});
    EXPECT_EQ(ViewPos[0][3], 7309);
    EXPECT_EQ(w.HScroll1->Value(), 7309);

    // Without a zoom entry the list first selects "Magnify 50".
    QuietZoom(w, -1);
    w.HScroll1->setValue(100);
    EXPECT_EQ(w.Combo2->ListIndex(), 0);
    EXPECT_FLOAT_EQ(PixelsPerSample[0], 50.0f);
    EXPECT_EQ(ScrollGuard, 0);
}

TEST_P(ViewWindow, CursorLabelsPutTheirCursorIntoTheWindowWhenItFits)
{
    Show();
    form1 &w = View();
    struct Case {
        int zoom, cursor;     // cursor 0 A ("Cursor A"), 1 B, 2 T
        uint8_t delayOn;
        int32_t expected;     // -1: the cursor stays
    };
    // The new position is the screen position plus pixels / scale. For cursor B at screen 1000
    // that is 1000 + 200 / 10 = 1020 at "Magnify 10" and 1000 + 200 * 10 = 3000 at "Magnify 1/10".
    // A result past the bar leaves the cursor alone instead of cutting it to the maximum.
    const Case cases[] = {
        {2, 0, 0, 1002}, {2, 1, 0, 1020}, {2, 2, 0, 1040},   // "Magnify 10": 20, 200, 400 pixels
        {8, 0, 0, 1200}, {8, 1, 0, 3000}, {8, 2, 0, 5000},   // "Magnify 1/10"
        {6, 1, 0, 1400},                                     // "Magnify 1/2"
        {12, 1, 0, -1},                                      // 1000 + 40000 lies beyond the bar
        {2, 2, 1, -1},                                       // cursor T stays while the delay is on
    };
    tk::ScrollBar *bars[3] = {w.HScroll3.get(), w.HScroll5.get(), w.HScroll6.get()};
    tk::Label *captions[3] = {w.Label1.get(), w.Label2.get(), w.Label3.get()};
    tk::Label *positions[3] = {w.Label6.get(), w.Label7.get(), w.Label8.get()};
    const int32_t start[3] = {80, 560, 320};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " cursor " << c.cursor);
        QuietZoom(w, c.zoom);
        // The previous click may have moved a cursor. The captions are reset too, because they are
        // compared even when the cursor stays.
        for (int k = 0; k < 3; ++k) {
            Quietly(*bars[k], start[k]);
            ViewPos[0][k] = start[k];
            positions[k]->setCaption(CStr(static_cast<long long>(start[k])));
        }
        ViewPos[0][3] = 1000;
        TrigDelayOn = c.delayOn;
        captions[c.cursor]->simulateClick();
        const int32_t want = c.expected < 0 ? start[c.cursor] : c.expected;
        EXPECT_EQ(ViewPos[0][c.cursor], want);
        EXPECT_EQ(bars[c.cursor]->Value(), want);
        EXPECT_EQ(positions[c.cursor]->Caption(), CStr(static_cast<long long>(want)));
        EXPECT_EQ(ScrollGuard, 0);
    }
}

TEST_P(ViewWindow, GuardsDecideWhatACursorOrDelayChangeDoes)
{
    Show();
    form1 &w = View();
    struct Case {
        int k;                  // 0 HScroll3, 1 HScroll5, 2 HScroll6, 7 HScroll7
        uint8_t busy, guard;
        bool taken;             // the position follows the bar
        uint8_t reArm, guardAfter;
    };
    // A change is taken only with both flags at 0. A guard of 33 or 99 holds the position back and
    // stays set, while 55 is used up by the one change it holds back. Cursor T and the delay set
    // ReArm even under a guard; BusyFill stops that as well.
    const Case cases[] = {
        {0, 0, 0, true, 0, 0},      {1, 0, 0, true, 0, 0},     {2, 0, 0, true, 1, 0},
        {7, 0, 0, true, 1, 0},
        {0, 0, 33, false, 0, 33},   {2, 0, 33, false, 1, 33},  {7, 0, 33, false, 1, 33},   // a mouse drag
        {1, 0, 99, false, 0, 99},   {2, 0, 99, false, 1, 99},                              // the screen is written
        {1, 0, 55, false, 0, 0},    {2, 0, 55, false, 1, 0},                               // tail only
        {0, 33, 0, false, 0, 0},    {2, 33, 0, false, 0, 0},                               // code fills controls
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.k << " busy " << int(c.busy) << " guard " << int(c.guard));
        tk::ScrollBar &bar = c.k == 0 ? *w.HScroll3 : c.k == 1 ? *w.HScroll5 : c.k == 2 ? *w.HScroll6 : *w.HScroll7;
        const int32_t before = ViewPos[0][c.k];
        // The bar keeps its new value even when the position is not taken, so each case counts on
        // from the bar to make a real change.
        const int32_t value = bar.Value() + 2 * bar.SmallChange() + 5;
        ReArm = 0;
        ScrollGuard = c.guard;
        BusyFill = c.busy;
        bar.setValue(value);
        EXPECT_EQ(ViewPos[0][c.k], c.taken ? value : before);
        EXPECT_EQ(ReArm, c.reArm);
        EXPECT_EQ(ScrollGuard, c.guardAfter);
        ScrollGuard = 0;
        BusyFill = 0;
        // Bring the position back in line with the bar for the next case.
        ViewPos[0][c.k] = bar.Value();
    }
}

TEST_P(ViewWindow, DelayLabelShowsMinusTheDelayInSamples)
{
    TrigDelayOn = 1;
    Show();
    form1 &w = View();
    struct Case {
        int32_t max, value;
        const char *caption;
    };
    // The caption is minus (maximum - value + 284): 16777216 - 16700000 = 77216 gives -77500, and
    // 1000 - 900 = 100 gives -384.
    const Case cases[] = {{16777216, 16700000, "-77500"}, {1000, 900, "-384"}};
    for (const Case &c : cases) {
        w.HScroll7->setMax(c.max);
        // Cleared after the range is set, so that the 1 checked below can only come from the new
        // value.
        ReArm = 0;
        w.HScroll7->setValue(c.value);
        EXPECT_EQ(w.Label8->Caption(), c.caption);
        EXPECT_EQ(ViewPos[0][7], c.value);
        EXPECT_EQ(ReArm, 1);
    }
}

TEST_P(ViewWindow, TriggerCursorMovesInEveryShownView)
{
    Show({0, 1});
    // The move is made in view 0 alone. Its handler has to write view 1's table entry, bar and
    // label, or the views would show different trigger positions.
    View(0).HScroll6->simulateArrowClick(true);
    const int32_t t = View(0).HScroll6->Value();
    EXPECT_EQ(t, 321);
    EXPECT_EQ(ViewPos[0][2], t);
    EXPECT_EQ(ViewPos[1][2], t);
    EXPECT_EQ(View(1).HScroll6->Value(), t);
    EXPECT_EQ(View(1).Label8->Caption(), "321");
    EXPECT_EQ(ReArm, 1);
}

TEST_P(ViewWindow, RowBarsKeepFirstRowPlusSpanWithinTheRows)
{
    Show();
    form1 &w = View();
    w.VScroll1->setValue(150);
    EXPECT_EQ(w.VScroll2->Value(), 47);   // without the state listing the span stays
    // Here the first row gives way: 150 + 40 passes the last row, 167, so it goes back to 167 - 40
    // = 127 and the first box must show that row's name.
    w.VScroll2->setValue(40);
    EXPECT_EQ(w.VScroll1->Value(), 127);
    EXPECT_EQ(ViewPos[0][6], 127);
    EXPECT_EQ(ViewPos[0][8], 40);
    EXPECT_EQ(w.Text1[0].Text(), TrackName[0][127]);
    EXPECT_EQ(BusyFill, 0);

    Main().munsTATEview->setChecked(true);
    // With the state listing on, the span gives way instead: 167 - 140 = 27.
    w.VScroll1->setValue(140);
    EXPECT_EQ(w.VScroll2->Value(), 27);
    EXPECT_EQ(ViewPos[0][6], 140);
    EXPECT_EQ(ViewPos[0][8], 27);
}

TEST_P(ViewWindow, StateListingButtonsMoveTheListingToACursor)
{
    Show();
    form1 &w = View();
    w.ScrollBar1->setMax(8159);
    w.Command2->simulatePress();   // "B"
    EXPECT_EQ(w.ScrollBar1->Value(), 560);
    w.Command1->simulatePress();   // "T"
    EXPECT_EQ(w.ScrollBar1->Value(), 320);
    // A cursor dragged past the data: the listing stops at its last sample.
    ViewPos[0][0] = 9000;
    w.Command3->simulatePress();   // "A"
    EXPECT_EQ(w.ScrollBar1->Value(), 8159);
}

TEST_P(ViewWindow, WindowWithoutTagOnlyHidesItself)
{
    form1 &w = View();
    w.Show();
    ASSERT_TRUE(w.Tag.empty());
    // A handler that took the empty tag for view 0 would overwrite this 1, so the checks below can
    // tell.
    CurView = 1;
    w.Label1->simulateClick();
    EXPECT_FALSE(w.Visible());
    w.Show();
    w.HScroll3->setValue(700);
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(ViewPos[0][0], 80);
    EXPECT_EQ(CurView, 1);
    Main().SetTimingShown(0, true);
    tk::Unload(w);
    EXPECT_TRUE(Main().munTiming[0].Checked());
    EXPECT_EQ(CurView, 1);
}

TEST_P(ViewWindow, ClosingAViewUnchecksItsTimingItem)
{
    Show({0, 1});
    CurView = 1;
    ASSERT_TRUE(tk::Unload(View(1)));
    EXPECT_FALSE(Main().munTiming[1].Checked());
    EXPECT_TRUE(Main().munTiming[0].Checked());
    EXPECT_EQ(CurView, 0);
    EXPECT_FALSE(View(1).Visible());
}

TEST_P(ViewWindow, PictureFollowsTheWindowWidthUnlessTooNarrow)
{
    Show();
    form1 &w = View();
    const int left = w.Picture1->Left();
    w.setWidth(12000);
    tk::DoEvents();
    EXPECT_EQ(w.Picture1->Width(), static_cast<int>(w.ScaleWidth()) - left);
    const int width = w.Picture1->Width();
    // This is narrower than the picture's own left edge, so ScaleWidth less left would be
    // negative; the last usable width has to stay.
    w.setWidth((left / 2) * tk::TwipsPerPixel);
    tk::DoEvents();
    EXPECT_EQ(w.Picture1->Width(), width);
}

// ---------------------------------------------------------------- the designs' differences

// Both designs keep a typed row name: it is stored for the row the box
// shows and moves with that row when the rows scroll.
TEST_P(ViewWindow, RowNameEditsAreStoredForTheRowTheBoxShowsAndScrollWithIt)
{
    // Hidden before Show, so the boxes hold rows 0, 1, 2, 4 and box 3 no longer matches row 3. An
    // edit stored by box number would end up in row 3's name.
    TrackHidden[0][3] = 1;
    Show();
    form1 &w = View();
    const std::string row3 = TrackName[0][3], row4 = TrackName[0][4];
    ASSERT_EQ(w.Text1[3].Text(), row4);
    w.Text1[3].simulateTyping("x");
    EXPECT_EQ(TrackName[0][4], row4 + "x");
    EXPECT_EQ(TrackName[0][3], row3);

    w.VScroll1->setValue(1); // rows 1, 2, 4, ...: row 4 in the third box
    EXPECT_EQ(w.Text1[2].Text(), row4 + "x");
    w.VScroll1->setValue(0);
    EXPECT_EQ(w.Text1[3].Text(), row4 + "x");
}

TEST_P(ViewWindow, ScreenFollowsTheThumbOnlyInTheChildWindow)
{
    struct Expect {
        bool topLevel, followsWhileDragged;
    };
    const Expect table[] = {{false, true}, {true, false}};
    Show();
    form1 &w = View();
    w.HScroll1->beginThumbDrag();
    w.HScroll1->moveThumbTo(4000);
    // The value reached is read back rather than taken to be 4000. It must lie far from 0, or
    // following and not following would look alike.
    const int32_t thumb = w.HScroll1->Value();
    ASSERT_GT(thumb, 3000);
    for (const Expect &e : table)
        if (e.topLevel == TopLevel()) {
            EXPECT_EQ(ViewPos[0][3], e.followsWhileDragged ? thumb : 0);
        }
    w.HScroll1->endThumbDrag();
    EXPECT_EQ(ViewPos[0][3], w.HScroll1->Value());
    EXPECT_EQ(ScrollGuard, 0);
}

TEST_P(ViewWindow, CursorAThumbOvercomesAHeldGuardOnlyInTheChildWindow)
{
    struct Expect {
        bool topLevel, follows;
    };
    const Expect table[] = {{false, true}, {true, false}};
    Show();
    form1 &w = View();
    // 33 is the guard a mouse drag holds. The child window's thumb handling clears it and takes
    // the position; the top-level window respects it, so cursor A stays at 80 and the guard stays
    // set.
    ScrollGuard = 33;
    w.HScroll3->beginThumbDrag();
    w.HScroll3->moveThumbTo(2000);
    const int32_t thumb = w.HScroll3->Value();
    ASSERT_GT(thumb, 1000);
    for (const Expect &e : table)
        if (e.topLevel == TopLevel()) {
            EXPECT_EQ(ViewPos[0][0], e.follows ? thumb : 80);
            EXPECT_EQ(ScrollGuard, e.follows ? 0 : 33);
        }
    w.HScroll3->endThumbDrag();
    ScrollGuard = 0;
}

TEST_P(ViewWindow, ScreenLabelKeepsAnchorFourOnlyInTheTopLevelWindow)
{
    struct Expect {
        bool topLevel;
        uint8_t anchorAfter;
    };
    const Expect table[] = {{false, 1}, {true, 4}};
    // Anchor and zoom are set before Show, which loads the lists from them. With the screen at 0
    // and 0.5 pixels per sample, the label puts A, B and T at 20 / 0.5 = 40, 200 / 0.5 = 400 and
    // 400 / 0.5 = 800.
    ZoomAnchor[0] = 1;
    ViewZoom[0] = 6;   // "Magnify 1/2"
    Show();
    form1 &w = View();
    ASSERT_EQ(w.Combo1->ListIndex(), 1);
    w.Label11->simulateClick();
    EXPECT_EQ(ViewPos[0][0], 40);
    EXPECT_EQ(ViewPos[0][1], 400);
    EXPECT_EQ(ViewPos[0][2], 800);
    for (const Expect &e : table)
        if (e.topLevel == TopLevel()) {
            EXPECT_EQ(ZoomAnchor[0], e.anchorAfter);
        }
    EXPECT_EQ(ScrollGuard, 0);
}

// The anchor list shows the anchor in force after a position label or the
// "Screen" label; anchor 4 has no entry (no selection).
TEST_P(ViewWindow, AnchorListShowsTheAnchorInForceAfterALabel)
{
    Show();
    form1 &w = View();
    struct Case {
        tk::Label *label;
        uint8_t anchor;
        int entry;
    };
    const Case cases[] = {
        {w.Label6.get(), 0, 0},
        {w.Label7.get(), 1, 1},
        {w.Label8.get(), 2, 2},
        {w.Label11.get(), TopLevel() ? uint8_t{4} : uint8_t{3}, TopLevel() ? -1 : 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label->Caption());
        // The child window leaves the anchor alone on the "Screen" label, so starting from 3 it
        // ends at 3. The list is set under BusyFill to keep its own handler from changing the
        // anchor.
        ZoomAnchor[0] = 3; // "Screen zoom"
        BusyFill = 33;
        w.Combo1->setListIndex(3);
        BusyFill = 0;
        c.label->simulateClick();
        EXPECT_EQ(ZoomAnchor[0], c.anchor);
        EXPECT_EQ(w.Combo1->ListIndex(), c.entry);
        EXPECT_EQ(BusyFill, 0);
        EXPECT_EQ(ScrollGuard, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, ViewWindow, ::testing::Bool(), viewtest::WindowKindName);
