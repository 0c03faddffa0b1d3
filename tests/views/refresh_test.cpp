// The refresh services: redrawing all shown views, the data sets of the
// views, the common trigger position, the Timing menu captions and the
// placing of tool windows.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/form2.h"
#include "drawing_fixture.h"
#include "views/captions.h"
#include "views/redraw.h"
#include "views/windows.h"

using namespace quintar;
using drawtest::DrawingFixture;

namespace {

class Refresh : public DrawingFixture {};

TEST_F(Refresh, RedrawAllDrawsTheCheckedViewsAndRestoresCurViewAndBusyFill)
{
    Stage(2);
    // Hiding view 0 leaves no timing view checked, the case in which the redraw has nothing to
    // draw.
    main->SetTimingShown(0, false);
    // A redraw writes a caption with the time of the last data, so a caption that is still
    // "untouched" proves that the view was skipped.
    for (int v = 0; v < 2; ++v)
        View(v).setCaption("untouched");
    CurView = 1;
    // A nonzero start value shows that the call itself ends with BusyFill at 0, even when no view
    // is drawn; the 33 is not put back.
    BusyFill = 33;
    RedrawAllTimingViews();
    EXPECT_EQ(BusyFill, 0);
    EXPECT_EQ(CurView, 1);
    EXPECT_EQ(View(0).Caption(), "untouched");
    EXPECT_EQ(View(1).Caption(), "untouched");

    main->SetTimingShown(1, true);
    // The current view is now the hidden one, so the redraw has to choose views by their menu
    // check and not by CurView.
    CurView = 0;
    BusyFill = 33;
    RedrawAllTimingViews();
    EXPECT_EQ(BusyFill, 0);
    EXPECT_EQ(CurView, 0);
    EXPECT_EQ(View(0).Caption(), "untouched");
    EXPECT_NE(View(1).Caption().find("time of last data="), std::string::npos);
}

TEST_F(Refresh, AssignDataSetsAutoRotatesTheDataSets)
{
    Stage(0, 3);
    struct Case {
        bool byAuto;
        int32_t counter;
        int32_t want[4];
    };
    // With four data sets, view v gets set (counter + 1 + v) mod 4. Counter 2 gives view 0 set 3
    // and view 1 set 0; counter 7 gives 8 mod 4 = 0 for view 0, the same map as counter 3. The
    // last row has the automatic assignment off, so the map must stay as it was.
    const Case cases[] = {
        {true, 2, {3, 0, 1, 2}},
        {true, 3, {0, 1, 2, 3}},
        {true, 0, {1, 2, 3, 0}},
        {true, 7, {0, 1, 2, 3}},
        {false, 2, {9, 9, 9, 9}},
    };
    for (const Case &c : cases) {
        Data2TimingByAuto = c.byAuto ? 1 : 0;
        // 9 is not one of the sets 0 to 3, so an entry that was not written stands out.
        for (int32_t &b : ViewBuffer)
            b = 9;
        AutoDataSet = c.counter;
        AssignDataSetsAuto();
        // The assignment only reads the counter; advancing it is not part of this call.
        EXPECT_EQ(AutoDataSet, c.counter);
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(ViewBuffer[v], c.want[v]) << "counter " << c.counter << " view " << v;
    }
}

// View 0 is the source of each synchronisation, view 1 a shown target and view 2 a hidden one.
// Position, previous position, bar and label start with different values in each view, so a stray
// write can be traced to its source.
class Sync : public DrawingFixture {
protected:
    void SetUp() override
    {
        Stage(3, 3);
        main->SetTimingShown(1, true);   // views 0 and 1 shown, 2 hidden
        Filling([&] {
            for (int v = 0; v < 3; ++v) {
                ViewPos[v][2] = 100 + v;
                ViewPos[v][7] = 1000 + v;
                ViewPosPrev[v][2] = 200 + v;
                ViewPosPrev[v][7] = 2000 + v;
                View(v).HScroll6->setValue(100 + v);
                View(v).HScroll7->setValue(600000 + v);
                View(v).Label8->setCaption("label" + std::to_string(v));
            }
        });
        // The source view gets its new trigger position and delay only after the common start
        // values, which would otherwise overwrite them. Its bars and label are set to match, as
        // after a user's move.
        CurView = 0;
        ViewPos[0][2] = 500;
        ViewPos[0][7] = 700000;
        Filling([&] {
            View(0).HScroll6->setValue(500);
            View(0).HScroll7->setValue(700000);
        });
        View(0).Label8->setCaption("500");
    }
    // Kind 2 is the trigger cursor with HScroll6, kind 7 the delay with HScroll7. For kind 7 the
    // stored position (1000 + v) and the bar (600000 + v) differ on purpose, so a write to either
    // one alone is noticed.
    void ExpectUnchanged(int v, int kind)
    {
        const int32_t pos = kind == 2 ? 100 + v : 1000 + v;
        const int32_t bar = kind == 2 ? View(v).HScroll6->Value() : View(v).HScroll7->Value();
        EXPECT_EQ(ViewPos[v][kind], pos) << v << " kind " << kind;
        EXPECT_EQ(ViewPosPrev[v][kind], (kind == 2 ? 200 : 2000) + v) << v << " kind " << kind;
        EXPECT_EQ(bar, kind == 2 ? 100 + v : 600000 + v) << v << " kind " << kind;
    }
};

TEST_F(Sync, TriggerCursorGoesToEveryShownView)
{
    BusyFill = 33;
    SyncTriggerAllViews();
    EXPECT_EQ(BusyFill, 0);
    EXPECT_EQ(ViewPos[1][2], 500);
    // The previous position keeps its old value in the target view and, below, in the source view
    // too: the call moves the trigger without recording it there.
    EXPECT_EQ(ViewPosPrev[1][2], 200);
    EXPECT_EQ(View(1).HScroll6->Value(), 500);
    EXPECT_EQ(View(1).Label8->Caption(), "500");
    EXPECT_EQ(ViewPosPrev[0][2], 200);
    ExpectUnchanged(1, 7);
    ExpectUnchanged(2, 2);   // hidden
    EXPECT_EQ(View(2).Label8->Caption(), "label2");
}

TEST_F(Sync, WithTheDelayOnOnlyTheDelayIsCopied)
{
    TrigDelayOn = 1;
    // This text is neither the position 500 nor the delay 700000, so finding it in view 1 shows
    // that the label follows the label of view 0.
    View(0).Label8->setCaption("-77500");
    SyncTriggerAllViews();
    EXPECT_EQ(ViewPos[1][7], 700000);
    EXPECT_EQ(ViewPosPrev[1][7], 2000);
    EXPECT_EQ(View(1).HScroll7->Value(), 700000);
    EXPECT_EQ(View(1).Label8->Caption(), "-77500");
    ExpectUnchanged(1, 2);
    ExpectUnchanged(2, 7);
}

TEST_F(Sync, ByPointEveryViewKeepsItsOwn)
{
    // With Data2Timing set, even the shown view 1 must not take over the 500 or 700000 of view 0,
    // but BusyFill still has to end at 0.
    Data2Timing = 1;
    BusyFill = 33;
    SyncTriggerAllViews();
    EXPECT_EQ(BusyFill, 0);
    for (int v = 1; v < 3; ++v) {
        ExpectUnchanged(v, 2);
        ExpectUnchanged(v, 7);
        EXPECT_EQ(View(v).Label8->Caption(), "label" + std::to_string(v));
    }
}

TEST_F(Refresh, TimingMenuCaptionsAndTheDataSetMap)
{
    Stage(0, 1);
    const std::string entry2 = main->munTiming[2].Caption();
    // The second call must give the same captions as the first; text appended to the existing
    // caption would show up as a doubled arrow.
    SetParameterCaptions();
    SetParameterCaptions();
    EXPECT_EQ(main->munTiming[0].Caption(), "Timing 1 <--data1");
    EXPECT_EQ(main->munTiming[1].Caption(), "Timing 2 <--data1");
    // Only two data sets exist here, so the third menu entry lies beyond the last one and keeps
    // its caption.
    EXPECT_EQ(main->munTiming[2].Caption(), entry2);
    EXPECT_EQ(ViewBuffer[0], 0);
    EXPECT_EQ(ViewBuffer[1], 0);
    Form2 &params = DefaultForm<Form2>();
    EXPECT_EQ(params.Label32->Caption(), "Voltage");
    EXPECT_EQ(params.Label33->Caption(), "Logic");
    EXPECT_EQ(params.Label34->Caption(), "Trig Word");
    EXPECT_EQ(params.Label35->Caption(), "Mode");
    EXPECT_EQ(params.Label6->Caption(), "Delay");
    EXPECT_EQ(params.Label2->Caption(), "Memory");
    EXPECT_EQ(params.Label3->Caption(), "Source");

    // Ten data sets reach the last index used, 9. Exactly one of the two flags is on in each
    // round, and either one alone must give view v its own set v, with a space before the number
    // in the caption.
    LastBuffer = 9;
    for (bool byPoint : {true, false}) {
        Data2Timing = byPoint ? 1 : 0;
        Data2TimingByAuto = byPoint ? 0 : 1;
        SetParameterCaptions();
        EXPECT_EQ(main->munTiming[9].Caption(), "Timing 10 <--data 10");
        EXPECT_EQ(main->munTiming[0].Caption(), "Timing 1 <--data 1");
        for (int v = 0; v < 10; ++v)
            EXPECT_EQ(ViewBuffer[v], v);
    }
}

TEST_F(Refresh, PlacingToolWindows)
{
    Stage(0);
    tk::Form dialog;
    dialog.Show();
    Form2 &params = DefaultForm<Form2>();
    params.Show();
    struct Case {
        int16_t flag;
        bool topmost;
    };
    // Only -1 makes the window topmost. The 0 comes after it, so the last round also proves that
    // the state is taken away again.
    for (const Case c : {Case{5, false}, Case{-1, true}, Case{0, false}}) {
        // Minimised anew in each round, because SetFormTopmost brings the parameters window back
        // to normal whatever the flag is.
        params.setWindowState(tk::vbMinimized);
        SetFormTopmost(dialog, 100, 120, c.flag);
        EXPECT_EQ(dialog.IsTopmost(), c.topmost) << c.flag;
        EXPECT_EQ(dialog.window()->pos(), QPoint(100, 120)) << c.flag;
        EXPECT_EQ(params.WindowState(), tk::vbNormal) << c.flag;
    }
    params.setWindowState(tk::vbMinimized);
    // Unlike SetFormTopmost, this call leaves the parameters window minimised.
    SetWindowTopmost(dialog, 50, 50, -1);
    EXPECT_TRUE(dialog.IsTopmost());
    EXPECT_EQ(dialog.window()->pos(), QPoint(50, 50));
    EXPECT_EQ(params.WindowState(), tk::vbMinimized);
}

} // namespace
