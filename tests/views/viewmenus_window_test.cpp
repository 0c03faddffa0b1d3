// The main window's View, Timing and Window menus on both view window
// designs, clicked through their menu actions: display unit, data-set
// mappings, views switched off and on, the state listing, persistence,
// refresh, toolbar and status bar, and the window arrangements.
#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
#include <functional>
#include <vector>

#include "core/numtext.h"
#include "view_window_fixture.h"
#include "views/redraw.h"

using namespace quintar;

namespace {

class ViewMenus : public viewtest::BothWindows {
protected:
    std::vector<bool> DisplayMarks()
    {
        return {Main().displaytime->Checked(), Main().displaysample->Checked(), Main().displayFrequency->Checked()};
    }
};

TEST_P(ViewMenus, DisplayItemsCheckOneOrTheOtherTwo)
{
    Show();
    ViewPos[0][0] = 80;
    ViewPos[0][1] = 560;
    Main().displaytime->simulateClick(); // the checked item unchecked
    EXPECT_EQ(DisplayMarks(), (std::vector<bool>{false, true, true}));
    Main().displaysample->simulateClick();
    EXPECT_EQ(DisplayMarks(), (std::vector<bool>{true, false, true}));
    Main().displaysample->simulateClick();
    EXPECT_EQ(DisplayMarks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(View().Label17->Caption(), "-480"); // A - B in samples
    Main().displayFrequency->simulateClick();
    EXPECT_EQ(DisplayMarks(), (std::vector<bool>{false, false, true}));
}

TEST_P(ViewMenus, MappingsExcludeEachOtherAndCaptionTheViews)
{
    Show({0, 1});
    Main().data2timingbyauto->simulateClick();
    EXPECT_TRUE(Main().data2timingbyauto->Checked());
    EXPECT_EQ(Data2TimingByAuto, 1);
    EXPECT_EQ(Main().munTiming[0].Caption(), "Timing 1 <--data 2^");
    EXPECT_EQ(Main().munTiming[1].Caption(), "Timing 2 <--data 1<----");
    EXPECT_EQ(ViewBuffer[0], 0);
    EXPECT_EQ(ViewBuffer[1], 0);

    AutoDataSet = 1;
    Main().data2timing->simulateClick(); // by point: auto goes off, its counter stays
    EXPECT_TRUE(Main().data2timing->Checked());
    EXPECT_FALSE(Main().data2timingbyauto->Checked());
    EXPECT_EQ(Data2TimingByAuto, 0);
    EXPECT_EQ(AutoDataSet, 1);
    EXPECT_EQ(Main().munTiming[1].Caption(), "Timing 2 <--data 2");
    EXPECT_EQ(ViewBuffer[1], 1);

    Main().data2timingbyauto->simulateClick(); // on again: the counter is kept
    EXPECT_FALSE(Main().data2timing->Checked());
    EXPECT_EQ(Data2Timing, 0);
    EXPECT_EQ(AutoDataSet, 1);
    Main().data2timingbyauto->simulateClick(); // off: the counter starts again
    EXPECT_EQ(AutoDataSet, 0);
    EXPECT_EQ(Main().munTiming[0].Caption(), "Timing 1 <--data1");
    EXPECT_EQ(ViewBuffer[1], 0);
}

TEST_P(ViewMenus, ViewSwitchedOffAndOnIsSetUpAfresh)
{
    Show({0, 1});
    form1 &w = View(1);
    ViewPos[1][7] = 5;
    LastDataTime[1] = 9;
    ViewPos[1][0] = 700;
    w.HScroll7->setVisible(true);

    Main().munTiming[1].simulateClick();
    EXPECT_FALSE(Main().munTiming[1].Checked());
    EXPECT_EQ(TimingShown[1], 0);
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(ViewShown[1], "False");
    EXPECT_EQ(ViewShown[0], "True");
    EXPECT_EQ(ViewPos[1][7], 5); // the tables keep their values
    EXPECT_EQ(LastDataTime[1], 9);

    Main().data2timing->simulateClick();
    Main().munTiming[1].simulateClick();
    EXPECT_TRUE(Main().munTiming[1].Checked());
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(ViewShown[1], "True");
    EXPECT_EQ(ViewPos[1][7], 80000);
    EXPECT_EQ(LastDataTime[1], 0);
    EXPECT_FALSE(w.HScroll7->Visible());
    EXPECT_EQ(w.Tag, "1");
    EXPECT_EQ(w.Caption().rfind("Timing view " + Str(2), 0), 0u) << w.Caption();
    EXPECT_EQ(ViewBuffer[1], 1); // its own data set under "by &point"
    EXPECT_EQ(Main().munTiming[1].Caption(), "Timing 2 <--data 2");
    EXPECT_EQ(w.HScroll3->Value(), 700);
    EXPECT_EQ(w.LabelV1[0].ForeColor(), static_cast<uint32_t>(ColorTable[1]));
    EXPECT_EQ(w.Label3->ForeColor(), static_cast<uint32_t>(ColorTable[3]));
    EXPECT_EQ(BusyFill, 0);
}

TEST_P(ViewMenus, StateListingOnAFortyChannelModel)
{
    LastRow = 47;
    Show({0, 1});
    Main().munsTATEview->simulateClick();
    ASSERT_TRUE(Main().munsTATEview->Checked());
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(v);
        form1 &w = View(v);
        EXPECT_EQ(w.VScroll1->Value(), 39);
        EXPECT_EQ(w.VScroll2->Value(), 8);
        EXPECT_EQ(ViewPos[v][6], 39);
        EXPECT_EQ(ViewPos[v][8], 8);
        EXPECT_TRUE(w.ScrollBar1->Visible());
        EXPECT_TRUE(w.Command1->Visible());
        EXPECT_TRUE(w.VScroll2->Visible());
        EXPECT_EQ(w.Picture1->Height(), 1500);
    }
    Main().munsTATEview->simulateClick();
    ASSERT_FALSE(Main().munsTATEview->Checked());
    for (int v = 0; v < 2; ++v) {
        form1 &w = View(v);
        EXPECT_EQ(w.VScroll2->Value(), 47);
        EXPECT_EQ(w.VScroll1->Value(), 0);
        EXPECT_FALSE(w.ScrollBar1->Visible());
        EXPECT_FALSE(w.Command3->Visible());
        EXPECT_EQ(w.Picture1->Height(), 1000);
    }
}

TEST_P(ViewMenus, PersistenceAndRefreshScreen)
{
    Show();
    Main().timingpersistence->simulateClick();
    EXPECT_TRUE(Main().timingpersistence->Checked());
    EXPECT_EQ(Persistence, 255);

    // With persistence on a redraw keeps what was drawn; the refresh clears.
    ClearOnDraw = 1;
    const uint32_t mark = tk::RGB(1, 2, 3);
    View().Picture1->PSet(3, 990, mark);
    RedrawAllTimingViews();
    EXPECT_EQ(View().Picture1->Point(3, 990), mark);
    CurView = 0;
    Main().refreshscreen->simulateClick();
    EXPECT_NE(View().Picture1->Point(3, 990), mark);
    EXPECT_FALSE(Main().refreshscreen->Checked());

    Main().timingpersistence->simulateClick();
    EXPECT_EQ(Persistence, 0);
}

TEST_P(ViewMenus, ToolbarAndStatusBarHideAndShow)
{
    Show();
    tk::DoEvents();
    QToolBar *bar = Main().Toolbar1->toolBar();
    QStatusBar *status = Main().sbStatusBar->statusBar();
    ASSERT_TRUE(Main().viewtoolbar->Checked());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(status->isVisible());
    const int areaWithBar = Main().AreaHeight();

    Main().viewtoolbar->simulateClick();
    EXPECT_FALSE(Main().viewtoolbar->Checked());
    EXPECT_FALSE(Main().Toolbar1->Visible());
    EXPECT_FALSE(bar->isVisible());
    tk::DoEvents();
    EXPECT_GT(Main().AreaHeight(), areaWithBar); // the views take its room
    Main().viewtoolbar->simulateClick();
    EXPECT_TRUE(bar->isVisible());

    Main().mnuViewStatusBar->simulateClick();
    EXPECT_TRUE(Main().mnuViewStatusBar->Checked());
    EXPECT_TRUE(Main().sbStatusBar->Visible());
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(Main().mainWindow()->statusBar(), status);
    Main().mnuViewStatusBar->simulateClick();
    EXPECT_FALSE(status->isVisible());
}

// The child windows are arranged inside the main window; the top-level
// windows of the several-monitor layout are not the main window's to move.
TEST_P(ViewMenus, ArrangementsPlaceTheVisibleViews)
{
    Show({0, 1});
    tk::DoEvents();
    std::vector<std::pair<int, int>> before;
    for (int v = 0; v < 2; ++v)
        before.emplace_back(View(v).Left(), View(v).Top());

    const int width = Main().AreaWidth(), height = Main().AreaHeight();
    auto inside = [&](form1 &w) {
        return w.Left() >= 0 && w.Top() >= 0 && w.Left() + w.Width() <= width && w.Top() + w.Height() <= height;
    };
    for (tk::MenuItem *item : {Main().windowTileHorizontal.get(), Main().windowTileVertical.get()}) {
        SCOPED_TRACE(item->Caption());
        item->simulateClick();
        tk::DoEvents();
        if (TopLevel()) {
            for (int v = 0; v < 2; ++v)
                EXPECT_EQ(std::make_pair(View(v).Left(), View(v).Top()), before[v]);
            continue;
        }
        form1 &a = View(0), &b = View(1);
        EXPECT_TRUE(inside(a) && inside(b));
        const bool apart = a.Left() + a.Width() <= b.Left() || a.Top() + a.Height() <= b.Top();
        EXPECT_TRUE(apart);
        EXPECT_EQ(a.Width() * a.Height() + b.Width() * b.Height(), width * height);
        if (item == Main().windowTileHorizontal.get())
            EXPECT_EQ(b.Top(), a.Height()); // above each other
        else
            EXPECT_EQ(b.Left(), a.Width()); // side by side
    }

    Main().windowCascade->simulateClick();
    tk::DoEvents();
    if (!TopLevel()) {
        form1 &a = View(0), &b = View(1);
        EXPECT_GT(b.Left(), a.Left()); // stepped, one size, to the far corner
        EXPECT_EQ(b.Top() - a.Top(), b.Left() - a.Left());
        EXPECT_EQ(a.Width(), b.Width());
        EXPECT_EQ(a.Height(), b.Height());
        EXPECT_EQ(b.Left() + b.Width(), width);
        EXPECT_EQ(b.Top() + b.Height(), height);
        EXPECT_TRUE(inside(a) && inside(b));

        View(0).setWindowState(tk::vbMinimized);
        View(1).setWindowState(tk::vbMinimized);
        Main().windowArrangeIcons->simulateClick();
        for (int v = 0; v < 2; ++v)
            EXPECT_EQ(View(v).Top() + View(v).Height(), height) << v;
        EXPECT_EQ(View(1).Left(), View(0).Left() + View(0).Width());
    }
}

TEST_P(ViewMenus, SwitchingAViewOffTilesTheRest)
{
    Build(TopLevel(), 2);
    Show({0, 1, 2});
    Main().munTiming[1].simulateClick();
    tk::DoEvents();
    if (TopLevel())
        return;
    EXPECT_EQ(View(0).Width(), Main().AreaWidth());
    EXPECT_EQ(View(2).Top(), View(0).Height());
    EXPECT_EQ(View(0).Height() + View(2).Height(), Main().AreaHeight());
}

// Under "by &point" a view switched on is drawn from the data set its item
// names, at once: its picture is the one a later redraw gives (compared on
// its left part, which the tiling after the switch leaves as it is).
TEST_P(ViewMenus, ViewSwitchedOnByPointIsDrawnFromItsOwnDataSet)
{
    Build(TopLevel(), 4);
    Show({0});
    ClearOnDraw = 1;
    uint8_t *set4 = CaptureData.DataSet(4);
    for (std::size_t i = 0; i < kDataSetBytes; i += 3)
        set4[i] = 0xFF; // data set 0 stays all zero
    Main().data2timing->simulateClick();

    Main().munTiming[4].simulateClick();
    ASSERT_EQ(Main().munTiming[4].Caption(), "Timing 5 <--data 5");
    ASSERT_EQ(ViewBuffer[4], 4);
    const QRect part(0, 0, 400, 600);
    const QImage shown = View(4).Picture1->image().copy(part);

    RedrawAllTimingViews();
    EXPECT_TRUE(shown == View(4).Picture1->image().copy(part)) << "drawn from another data set at first";
    ViewBuffer[4] = 0;
    RedrawAllTimingViews();
    ASSERT_FALSE(shown == View(4).Picture1->image().copy(part)) << "the two data sets draw alike";
}

// A view whose picture changes size is drawn again at its new size once the
// layout has settled: after every arrangement, a view switched on (which
// tiles the views) and a window made wider, each picture is what a fresh
// redraw gives, out to its right edge.
TEST_P(ViewMenus, PicturesAreDrawnAgainAtTheirNewSize)
{
    Build(TopLevel(), 2);
    Show({0, 1});
    ClearOnDraw = 1;
    ViewPos[0][1] = ViewPos[1][1] = 900; // cursor B beyond the first width
    struct Action {
        const char *name;
        std::function<void()> run;
    };
    const Action actions[] = {
        {"tile horizontally", [this] { Main().windowTileHorizontal->simulateClick(); }},
        {"cascade", [this] { Main().windowCascade->simulateClick(); }},
        {"tile vertically", [this] { Main().windowTileVertical->simulateClick(); }},
        {"view 3 switched on", [this] { Main().munTiming[2].simulateClick(); }},
        {"view 1 widened", [this] { View(0).setWidth(View(0).Width() + 6000); }},
    };
    for (const Action &a : actions) {
        SCOPED_TRACE(a.name);
        tk::DoEvents();
        RedrawAllTimingViews();
        std::vector<int> before;
        for (int v = 0; v <= 2; ++v)
            before.push_back(View(v).Picture1->image().width());
        a.run();
        for (int i = 0; i < 5; ++i)
            tk::DoEvents();
        std::vector<QImage> shown;
        bool resized = false;
        for (int v = 0; v <= 2; ++v) {
            shown.push_back(View(v).Picture1->image().copy());
            resized = resized || (TimingChecked(v) && shown.back().width() != before[v]);
        }
        if (!resized)
            continue; // the top-level views are not the main window's to arrange
        RedrawAllTimingViews();
        for (int v = 0; v <= 2; ++v)
            if (TimingChecked(v)) {
                EXPECT_EQ(shown[v].width(), View(v).Picture1->Width()) << v;
                EXPECT_TRUE(shown[v] == View(v).Picture1->image()) << "view " << v << " drawn at an old size";
            }
    }
    EXPECT_TRUE(TimingChecked(2));
}

INSTANTIATE_TEST_SUITE_P(Designs, ViewMenus, ::testing::Bool(), viewtest::WindowKindName);

} // namespace
