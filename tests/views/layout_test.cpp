// View layout on both designs: showing and loading the view windows from
// the view tables, and the row column beside the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numtext.h"
#include "view_window_fixture.h"
#include "views/redraw.h"
#include "views/form1.h"

using namespace quintar;

namespace {

// The tests write the view tables, call Show or ArrangeChannelRows, and read the result off the
// window's controls. Show loads tag, caption, positions and lists and lays out the rows;
// ArrangeChannelRows brings the row column in line after a table change. Data also flows back: a
// position beyond its bar is cut and stored in ViewPos again, so table and control agree after
// loading. Loading must end with BusyFill at 0, or the window's handlers would stay shut out.
class Layout : public viewtest::BothWindows {};

// Counts the lines in use by their name boxes and checks on the way that the three labels of a
// line are shown and hidden with its box. The checks are non-fatal, so the count is returned even
// after a mismatch.
int VisibleLines(form1 &w)
{
    int n = 0;
    for (int k = 0; k < 48; ++k) {
        const bool shown = w.Text1[k].Visible();
        EXPECT_EQ(w.LabelV1[k].Visible(), shown);
        EXPECT_EQ(w.LabelV2[k].Visible(), shown);
        EXPECT_EQ(w.LabelTrig[k].Visible(), shown);
        n += shown ? 1 : 0;
    }
    return n;
}

} // namespace

TEST_P(Layout, LinesStackByTheRowHeights)
{
    TrackHeight[0][0] = 0;
    TrackHeight[0][1] = 5;
    TrackHeight[0][2] = 2;
    Show();
    form1 &w = View();
    ASSERT_EQ(w.Picture1->Top(), 100);
    // A row is 18 + 4 * TrackHeight pixels high: 0 gives 18, 5 gives 38 and 2 gives 26. Each top
    // is the previous top plus its height, starting at the picture's top: 100, 118, 156, then 182.
    const int tops[3] = {100, 118, 156};
    const int heights[3] = {18, 38, 26};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        for (tk::Control *c : {static_cast<tk::Control *>(&w.Text1[k]), static_cast<tk::Control *>(&w.LabelV1[k]),
                               static_cast<tk::Control *>(&w.LabelV2[k]),
                               static_cast<tk::Control *>(&w.LabelTrig[k])}) {
            EXPECT_EQ(c->Top(), tops[k]);
            EXPECT_EQ(c->Height(), heights[k]);
        }
    }
    EXPECT_EQ(w.Text1[3].Top(), 182);

    // Three rows of the smallest height: 100, 118, 136.
    TrackHeight[0][1] = 0;
    TrackHeight[0][2] = 0;
    ArrangeChannelRows();
    EXPECT_EQ(w.Text1[1].Top(), 118);
    EXPECT_EQ(w.Text1[2].Top(), 136);
    EXPECT_EQ(BusyFill, 0);
}

TEST_P(Layout, OnlyDrawnRowsTakeLinesAndAtMost48)
{
    Show();
    form1 &w = View();
    struct Case {
        const char *what;
        int span;
        std::vector<int> hidden, unavailable;   // rows hidden, channels unavailable
        int lines;
        int box, row;                           // box `box` shows row `row`
    };
    const std::vector<int> allRows = [] {
        std::vector<int> r;
        for (int i = 0; i < kRows; ++i)
            r.push_back(i);
        return r;
    }();
    // A span of 47 covers 48 rows, and one of 60 is cut to the 48 lines that exist. No row beyond
    // the span fills in for a skipped one: 47 lines remain and the later rows move up a box.
    // Channel 0 is row 8, so without it box 8 shows row 9.
    const Case cases[] = {
        {"span 47", 47, {}, {}, 48, 47, 47},
        {"span 60", 60, {}, {}, 48, 47, 47},
        {"row 2 hidden", 47, {2}, {}, 47, 2, 3},
        {"channel 0 unavailable", 47, {}, {0}, 47, 8, 9},
        {"all rows hidden", 47, allRows, {}, 0, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int r = 0; r < kRows; ++r)
            TrackHidden[0][r] = 0;
        for (uint8_t &a : ChannelAvailable)
            a = 1;
        for (int r : c.hidden)
            TrackHidden[0][r] = 1;
        for (int n : c.unavailable)
            ChannelAvailable[n] = 0;
        BusyFill = 33;
        // The maximum is raised first so that a span of 60 fits the bar.
        w.VScroll2->setMax(60);
        w.VScroll2->setValue(c.span);
        BusyFill = 0;
        ArrangeChannelRows();
        EXPECT_EQ(VisibleLines(w), c.lines);
        if (c.box >= 0) {
            EXPECT_EQ(w.Text1[c.box].Text(), TrackName[0][c.row]);
            EXPECT_EQ(w.Text1[c.box].ForeColor(), static_cast<uint32_t>(ColorTable[6 + c.row]));
        }
    }
    // Tool tips name the group or the channel.
    for (int r = 0; r < kRows; ++r)
        TrackHidden[0][r] = 0;
    ArrangeChannelRows();
    EXPECT_EQ(w.Text1[0].ToolTipText(), "Group" + Str(TrackSource[0][0]) + " name");
    EXPECT_EQ(w.Text1[9].ToolTipText(), "Edit channel D 1 name");
}

TEST_P(Layout, SecondViewNamesTakeTheColoursItsRowsAreDrawnIn)
{
    Show({0, 1});
    // The colour index has no view offset: view 1 uses entry 6 + row just as view 0 does.
    for (int k : {0, 5, 47})
        EXPECT_EQ(View(1).Text1[k].ForeColor(), static_cast<uint32_t>(ColorTable[6 + k]));
}

TEST_P(Layout, PositionsAreLoadedFromTheTablesWithinTheBars)
{
    LastCursorPos = 131040;   // 128k: the ranges come before the positions
    LastRow = 87;
    ViewPos[0][0] = 100000;
    ViewPos[0][1] = 200000;   // beyond the data
    ViewPos[0][3] = 4000;
    ViewPos[0][6] = 120;
    ViewPos[0][8] = 30;
    Show();
    form1 &w = View();
    EXPECT_EQ(w.Tag, "0");
    EXPECT_EQ(w.Caption(), "Timing view  1");
    EXPECT_EQ(w.HScroll3->Max(), 131039);
    EXPECT_EQ(w.HScroll3->Value(), 100000);
    EXPECT_EQ(w.Label6->Caption(), "100000");
    // 200000 lies past the bar, so the cut value has to reach ViewPos and ViewPosPrev too;
    // otherwise the table would keep a cursor the bar can't show.
    EXPECT_EQ(ViewPos[0][1], 131039);
    EXPECT_EQ(w.HScroll5->Value(), 131039);
    EXPECT_EQ(w.Label7->Caption(), "131039");
    EXPECT_EQ(ViewPosPrev[0][1], 131039);
    EXPECT_EQ(w.HScroll1->Value(), 4000);
    EXPECT_EQ(w.Label12->Caption(), "4000");
    EXPECT_EQ(w.VScroll1->Max(), 87);
    EXPECT_EQ(ViewPos[0][6], 87);
    EXPECT_EQ(w.VScroll1->Value(), 87);
    EXPECT_EQ(w.VScroll2->Value(), 30);
    EXPECT_EQ(w.Combo2->ListIndex(), 5);
    EXPECT_EQ(w.Combo1->ListIndex(), 2);
    EXPECT_EQ(BusyFill, 0);
}

TEST_P(Layout, TenthViewCaptionAndTag)
{
    // View 9 needs a tenth data set. Just views 0 and 9 are asked for, and the empty slot 5 shows
    // that loading does not create those between.
    LastBuffer = 9;
    TimingViews[9] = TopLevel() ? static_cast<form1 *>(new sdiform1()) : new form1(&Main());
    ViewPos[9][8] = 47;
    ViewZoom[9] = 5;
    Show({0, 9});
    EXPECT_EQ(View(9).Caption(), "Timing view  10");
    EXPECT_EQ(View(9).Tag, "9");
    EXPECT_EQ(View(0).Caption(), "Timing view  1");
    EXPECT_TRUE(TimingViews[5] == nullptr);
}

TEST_P(Layout, TriggerLabelShowsTheDelayWhileItIsOn)
{
    Show();
    form1 &w = View();
    TrigDelayOn = 1;
    BusyFill = 33;
    w.HScroll7->setMax(1000);
    w.HScroll7->setValue(900);
    BusyFill = 0;
    Show();
    EXPECT_EQ(w.Label8->Caption(), "-384");
    // The bar was filled with its handler shut out, so Show itself must have copied 900 into the
    // table. Cursor T goes the other way below, from table to bar.
    EXPECT_EQ(ViewPos[0][7], 900);
    EXPECT_TRUE(w.HScroll7->Visible());
    EXPECT_FALSE(w.HScroll6->Visible());

    TrigDelayOn = 0;
    ViewPos[0][2] = 333;
    Show();
    EXPECT_EQ(w.HScroll6->Value(), 333);
    EXPECT_TRUE(w.HScroll6->Visible());
    EXPECT_FALSE(w.HScroll7->Visible());
    EXPECT_EQ(w.Label8->Caption(), "333");
    EXPECT_EQ(ViewPos[0][2], 333);
}

TEST_P(Layout, AnchorFourHasNoEntryAndStays)
{
    ZoomAnchor[0] = 4;
    Show();
    EXPECT_EQ(View().Combo1->ListIndex(), -1);
    EXPECT_EQ(ZoomAnchor[0], 4);
    ZoomAnchor[0] = 1;
    Show();
    EXPECT_EQ(View().Combo1->ListIndex(), 1);
}

TEST_P(Layout, MinimisedViewKeepsItsGeometryButIsLoaded)
{
    Show();
    form1 &w = View();
    w.setLeft(3000);
    w.setWidth(14000);
    tk::DoEvents();
    // Taken while the window is normal. Loading it minimised must leave these alone, so that
    // restoring brings back the old place and size.
    const int left = w.Left(), width = w.Width(), pictureWidth = w.Picture1->Width();
    w.setWindowState(tk::vbMinimized);
    tk::DoEvents();
    ViewPos[0][0] = 1234;
    Show();
    EXPECT_EQ(w.HScroll3->Value(), 1234);
    EXPECT_EQ(w.Label6->Caption(), "1234");
    EXPECT_EQ(w.Picture1->Width(), pictureWidth);
    w.setWindowState(tk::vbNormal);
    tk::DoEvents();
    EXPECT_EQ(w.Left(), left);
    EXPECT_EQ(w.Width(), width);
}

INSTANTIATE_TEST_SUITE_P(Designs, Layout, ::testing::Bool(), viewtest::WindowKindName);
