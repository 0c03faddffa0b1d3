// The Parameters window, the main window's parameter panel and the Source
// menu in a started program (demo mode, offscreen), driven through their
// real widgets. Handler runs are counted: every mirror chain ends at the
// first write that changes nothing, and no handler runs twice.
#include "core/settings_fixture.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/capture.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/state.h"
#include "core/trigword.h"
#include "dialogs/extclock.h"
#include "dialogs/extclock_form.h"
#include "dialogs/form2.h"
#include "dialogs/parameters.h"
#include "views/form1.h"
#include "views/layout.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

// Counts the runs of a handler and still runs it.
std::shared_ptr<int> Count(std::function<void()> &handler)
{
    auto runs = std::make_shared<int>(0);
    handler = [runs, inner = handler] {
        ++*runs;
        if (inner)
            inner();
    };
    return runs;
}
std::shared_ptr<int> Count(std::function<void(int)> &handler)
{
    auto runs = std::make_shared<int>(0);
    handler = [runs, inner = handler](int i) {
        ++*runs;
        if (inner)
            inner(i);
    };
    return runs;
}

class ParametersWindow : public quintar::testing::StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        main = &Start();
        params = &DefaultForm<Form2>();
    }
    // Opens the window through "&Parameters window".
    void ShowWindow()
    {
        main->Parameter_window->simulateClick();
        ASSERT_TRUE(params->Visible());
    }
    // Views 0 and 1 shown.
    void ShowTwoViews()
    {
        ASSERT_GE(LastBuffer, 1);
        main->SetTimingShown(0, true);
        main->SetTimingShown(1, true);
        int32_t v = 0;
        ShowTimingViews(v);
        ASSERT_TRUE(TimingViews[1] && TimingViews[1]->Visible());
    }
    std::vector<bool> SourceMarks() const
    {
        return {main->mnuInternal[0].Checked(), main->mnurising[0].Checked(), main->mnurising[1].Checked(),
                main->mnurising[2].Checked()};
    }

    Velmar *main = nullptr;
    Form2 *params = nullptr;
};

// The rate: while the window is hidden its list acts on nothing and the
// panel alone sets the rate; while it is shown each side moves the other,
// and each handler runs once.
TEST_F(ParametersWindow, TheRateChainWithTheWindowHiddenAndShown)
{
    ASSERT_EQ(ModelCode, 13);
    ASSERT_EQ(RateList, 1);
    tk::ComboBox &rates = params->Combo1[1];
    main->VScroll5->setValue(10); // list and bar on the same entry
    ASSERT_EQ(rates.ListIndex(), 10);
    auto bar = Count(main->VScroll5->Change);
    auto list = Count(params->Combo1.Click);

    // Hidden: the bar sets the rate and the list's position; the list's own
    // handler does nothing.
    ASSERT_FALSE(params->Visible());
    const int start = main->VScroll5->Value();
    ReArm = 0;
    main->VScroll5->simulateArrowClick(true);
    EXPECT_EQ(*bar, 1);
    EXPECT_EQ(*list, 1);
    EXPECT_EQ(ReArm, 1);
    EXPECT_EQ(rates.ListIndex(), start + 1);
    EXPECT_EQ(RateCode, rates.ItemData(start + 1));
    const uint8_t code = RateCode;
    rates.setListIndex(20); // by code, hidden: no effect
    EXPECT_EQ(*bar, 1);
    EXPECT_EQ(main->VScroll5->Value(), start + 1);
    EXPECT_EQ(RateCode, code);

    // Shown: a pick moves the bar (whose write back changes nothing).
    ShowWindow();
    *bar = *list = 0;
    ReArm = 0;
    rates.simulatePick(26);
    EXPECT_EQ(*list, 1);
    EXPECT_EQ(*bar, 1);
    EXPECT_EQ(ReArm, 1);
    EXPECT_EQ(main->VScroll5->Value(), 26);
    EXPECT_EQ(RateCode, 33); // "1Sa(1s)"
    EXPECT_EQ(main->Text5->Text(), "1hz");
    main->VScroll5->simulateArrowClick(false);
    EXPECT_EQ(*bar, 2);
    EXPECT_EQ(*list, 2);
    EXPECT_EQ(rates.ListIndex(), 25);
    EXPECT_EQ(rates.List(25), "2Sa(500ms)");
    EXPECT_EQ(RateCode, 32);
}

// "YES" puts every shown view on its trigger delay (at its maximum, cursor T
// at 0, "-284"), "NO" brings cursor T's bar back with the stored position.
TEST_F(ParametersWindow, TheDelayListOnTwoViews)
{
    ShowTwoViews();
    ShowWindow();
    EXPECT_FALSE(params->Combo6->Visible()) << "the delay row is not offered here";
    ASSERT_EQ(TrigDelayScale, 512);
    ASSERT_EQ(TrigDelayOffset, 28);

    params->Combo6->simulatePick(1);
    EXPECT_EQ(TrigDelayOn, 1);
    EXPECT_EQ(StateBlock[kDelayModeByte], 1);
    EXPECT_EQ(BusyFill, 0);
    for (int v = 0; v <= 1; ++v) {
        SCOPED_TRACE(v);
        form1 &w = *TimingViews[v];
        EXPECT_TRUE(w.HScroll7->Visible());
        EXPECT_FALSE(w.HScroll6->Visible());
        EXPECT_EQ(w.HScroll7->Value(), w.HScroll7->Max());
        EXPECT_EQ(ViewPos[v][7], w.HScroll7->Max());
        EXPECT_EQ(ViewPos[v][2], 0);
        EXPECT_EQ(w.HScroll6->Value(), 0);
        EXPECT_EQ(w.Label8->Caption(), "-284");
    }

    ViewPos[0][2] = 150;
    ViewPos[1][2] = 420;
    BusyFill = 33; // whatever it was, the handler leaves it at 0
    params->Combo6->setListIndex(0);
    EXPECT_EQ(TrigDelayOn, 0);
    EXPECT_EQ(StateBlock[kDelayModeByte], 0);
    EXPECT_EQ(BusyFill, 0);
    for (int v = 0; v <= 1; ++v) {
        SCOPED_TRACE(v);
        form1 &w = *TimingViews[v];
        EXPECT_FALSE(w.HScroll7->Visible());
        EXPECT_TRUE(w.HScroll6->Visible());
        EXPECT_EQ(w.HScroll6->Value(), ViewPos[v][2]);
        EXPECT_EQ(w.Label8->Caption(), v == 0 ? "150" : "420");
    }
}

// The 8k depth lowers a view's zoom beyond "Magnify 1/10" to it and keeps a
// stronger magnification; CurView keeps its value.
TEST_F(ParametersWindow, TheDepthListLowersTheZoomOfShownViews)
{
    ShowTwoViews();
    ShowWindow();
    tk::ComboBox &depth = params->Combo3[0];
    ASSERT_GE(depth.ListCount(), 2);
    depth.simulatePick(1);
    ASSERT_EQ(main->VScroll4->Value(), 1);
    ASSERT_GT(DepthCode, 8);
    TimingViews[0]->Combo2->setListIndex(12);
    TimingViews[1]->Combo2->setListIndex(4);
    CurView = 1;
    OutputReload[0] = 0;
    ReArm = 0;
    auto list = Count(params->Combo3.Click);
    auto bar = Count(main->VScroll4->Change);

    depth.simulatePick(0);
    EXPECT_EQ(*list, 1);
    EXPECT_EQ(*bar, 1);
    EXPECT_EQ(main->VScroll4->Value(), 0);
    EXPECT_EQ(main->Text4->Text(), "8k");
    EXPECT_EQ(DepthCode, 8);
    EXPECT_EQ(TimingViews[0]->Combo2->ListIndex(), 8);
    EXPECT_EQ(TimingViews[1]->Combo2->ListIndex(), 4);
    EXPECT_EQ(CurView, 1);
    EXPECT_EQ(ReArm, 1);
    EXPECT_EQ(OutputReload[0], 1);
}

// An edit of one word box copies all five boxes of its side into the other
// side and into TriggerWords, in both directions (here the words were
// changed elsewhere, the boxes not).
TEST_F(ParametersWindow, EditingAWordBoxCopiesAllFive)
{
    ShowWindow();
    BusyFill = 33;
    const char *const window[5] = {"0000XXXX", "XXXXXXXX", "1X1X1X1X", "XXXXXXXX", "X0X0X0X0"};
    for (int k = 0; k < 5; ++k) {
        params->Text2[k].setText(window[k]);
        main->Text6[k].setText(window[k]);
        TriggerWords[k] = "11111111";
    }
    BusyFill = 0;
    auto windowBoxes = Count(params->Text2.Change);
    auto panelBoxes = Count(main->Text6.Change);
    ReArm = 0;

    params->Text2[3].setSelStart(0);
    params->Text2[3].setSelLength(8);
    params->Text2[3].simulateTyping("1");
    EXPECT_EQ(*windowBoxes, 1);
    EXPECT_EQ(*panelBoxes, 1);
    EXPECT_EQ(ReArm, 1);
    for (int k = 0; k < 5; ++k) {
        const std::string want = k == 3 ? "1" : window[k];
        EXPECT_EQ(main->Text6[k].Text(), want) << k;
        EXPECT_EQ(TriggerWords[k], want) << k;
    }
    EXPECT_FALSE(main->Text6[3].Visible());
    // Channels 31..24 of board 1 in the table: "1" and seven don't-cares.
    EXPECT_EQ(std::string(TriggerPatternText + 9, 8), "1xxxxxxx");

    *windowBoxes = *panelBoxes = 0;
    ReArm = 0;
    main->Text6[1].setSelStart(0);
    main->Text6[1].setSelLength(8);
    main->Text6[1].simulateTyping("0");
    EXPECT_EQ(*panelBoxes, 1);
    EXPECT_EQ(*windowBoxes, 1);
    EXPECT_EQ(ReArm, 1);
    EXPECT_EQ(params->Text2[1].Text(), "0");
    EXPECT_EQ(TriggerWords[1], "0");
    EXPECT_EQ(TriggerWords[3], "1");
    EXPECT_EQ(TriggerWords[4], "X0X0X0X0") << "the hidden boxes are copied too";
}

// The panel's own rules: the capture mode sets no ReArm; the depth bar with
// the window hidden leaves its list alone; the threshold bar updates all
// three voltage texts; the AND/OR bar and list mirror each other.
TEST_F(ParametersWindow, PanelHandlers)
{
    auto mode = Count(main->VScroll3->Change);
    auto modeList = Count(params->Combo4->Click);
    ReArm = 0;
    main->VScroll3->simulateArrowClick(false);
    EXPECT_EQ(*mode, 1);
    EXPECT_EQ(*modeList, 1);
    EXPECT_EQ(CaptureMode, 1);
    EXPECT_EQ(params->Combo4->ListIndex(), 1);
    EXPECT_EQ(main->Text3->Text(), "Normal");
    EXPECT_EQ(ReArm, 0);

    ASSERT_FALSE(params->Visible());
    const int listBefore = params->Combo3[0].ListIndex();
    const int32_t lengthBefore = ABuflen;
    OutputReload[0] = 0;
    main->VScroll4->simulateArrowClick(true);
    EXPECT_EQ(params->Combo3[0].ListIndex(), listBefore);
    EXPECT_NE(ABuflen, lengthBefore);
    EXPECT_EQ(ReArm, 1);
    EXPECT_EQ(OutputReload[0], 1);

    auto level = Count(params->VScroll2.Change);
    params->Label1[1].setCaption("");
    params->Label1[2].setCaption("");
    main->VScroll1->simulateArrowClick(false);
    EXPECT_EQ(*level, 1);
    EXPECT_EQ(ThresholdPos[0], main->VScroll1->Value());
    EXPECT_EQ(params->VScroll2[0].Value(), ThresholdPos[0]);
    EXPECT_EQ(main->Text1->Text(), params->Label1[0].Caption());
    EXPECT_NE(params->Label1[1].Caption(), "");
    EXPECT_NE(params->Label1[2].Caption(), "");
    const int panelBar = main->VScroll1->Value();
    params->VScroll2[2].simulateArrowClick(true);
    EXPECT_EQ(main->VScroll1->Value(), panelBar);
    EXPECT_EQ(ThresholdPos[2], params->VScroll2[2].Value());

    auto logic = Count(main->VScroll6->Change);
    auto logicList = Count(params->Combo7->Click);
    ReArm = 0;
    main->VScroll6->simulateArrowClick(true);
    EXPECT_EQ(*logic, 1);
    EXPECT_EQ(*logicList, 1);
    EXPECT_EQ(TriggerLogic, 1);
    EXPECT_EQ(main->Text7->Text(), "OR");
    EXPECT_EQ(params->Combo7->ListIndex(), 1);
    EXPECT_EQ(ReArm, 1);
    ReArm = 0;
    params->Combo7->simulatePick(0);
    EXPECT_EQ(*logic, 2);
    EXPECT_EQ(*logicList, 2);
    EXPECT_EQ(TriggerLogic, 0);
    EXPECT_EQ(main->Text7->Text(), "AND");
    EXPECT_EQ(ReArm, 1) << "set by the panel's bar, which changed";
    ReArm = 0;
    params->Combo7->simulatePick(0);
    EXPECT_EQ(ReArm, 0) << "the same entry again changes no bar";

    auto edge = Count(main->VScroll2->Change);
    params->Combo5->simulatePick(1);
    EXPECT_EQ(TrigSlop[0], 1);
    EXPECT_EQ(main->VScroll2->Value(), 1);
    EXPECT_EQ(main->Text2->Text(), "True");
    params->Combo5->simulatePick(0);
    EXPECT_EQ(*edge, 2);
    EXPECT_EQ(TrigSlop[0], 0);
    EXPECT_EQ(main->VScroll2->Value(), 0);
    EXPECT_EQ(main->Text2->Text(), "False");
}

// A click on a value box opens the window once; the close box hides it,
// unchecks the menu item and keeps the very window with its contents.
TEST_F(ParametersWindow, PanelTextOpensTheWindowAndClosingKeepsIt)
{
    auto opens = Count(params->Combo6->Click); // the refill touches the lists
    main->Text3->simulateClick();
    EXPECT_TRUE(params->Visible());
    EXPECT_TRUE(main->Parameter_window->Checked());
    EXPECT_EQ(params->window()->pos(), QPoint(500, 30));
    EXPECT_TRUE(params->IsTopmost());
    params->Text2[0].setText("1111XXXX");
    const int refills = *opens;
    main->Text3->simulateClick();
    main->Text7->simulateClick();
    EXPECT_EQ(*opens, refills) << "nothing happens while the window is meant to be shown";

    Form2 *before = params;
    params->window()->close();
    EXPECT_FALSE(params->Visible());
    EXPECT_FALSE(main->Parameter_window->Checked());
    EXPECT_EQ(&DefaultForm<Form2>(), before);
    EXPECT_EQ(DefaultForm<Form2>().Text2[0].Text(), "1111XXXX");
    EXPECT_EQ(TriggerWords[0], "1111XXXX");

    main->Text1->simulateClick();
    EXPECT_TRUE(params->Visible());
    EXPECT_EQ(params->Text2[0].Text(), "1111XXXX");
    main->Parameter_window->simulateClick();
    EXPECT_FALSE(params->Visible());
    EXPECT_FALSE(main->Parameter_window->Checked());
}

// Every Source command leaves exactly one mark; "&Internal" recomputes the
// rate, the edges do not; "User define" waits for the dialog's "Update".
TEST_F(ParametersWindow, TheSourceMenuLeavesExactlyOneItemChecked)
{
    EXPECT_EQ(SourceMarks(), (std::vector<bool>{true, false, false, false}));
    struct Step {
        tk::MenuItem *item;
        std::vector<bool> marks;
        uint8_t source;
        bool rateApplied;
    };
    const Step steps[] = {
        {&main->mnurising[0], {false, true, false, false}, 1, false},
        {&main->mnurising[1], {false, false, true, false}, 2, false},
        {&main->mnuInternal[1], {false, false, true, false}, 2, false},
        {&main->mnurising[2], {false, false, false, true}, 2, false},
        {&main->mnuInternal[0], {true, false, false, false}, 0, true},
        {&main->mnurising[2], {false, false, false, true}, 0, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.item->Caption());
        RateCode = 1; // a code no list offers: shows whether the rate was applied
        ReArm = 0;
        s.item->simulateClick();
        EXPECT_EQ(SourceMarks(), s.marks);
        EXPECT_EQ(SourceChoice, std::find(s.marks.begin(), s.marks.end(), true) - s.marks.begin());
        EXPECT_EQ(ClockSource, s.source);
        EXPECT_EQ(RateCode != 1, s.rateApplied);
        const bool userDefine = s.item == &main->mnurising[2];
        const bool nothing = s.item == &main->mnuInternal[1];
        EXPECT_EQ(ReArm, userDefine || nothing ? 0 : 1);
    }
}

// After Source > External > "User define" that item alone carries the mark
// until the external clock dialog's "Update", whatever the clock was and
// whatever the window's list showed: showing the Parameters window (its
// refill writes the clock in force into the list, whose handler then runs)
// chooses no source, so it moves no mark.
TEST_F(ParametersWindow, UserDefineKeepsItsMarkWhenTheWindowIsShownBeforeUpdate)
{
    struct Case {
        const char *what;
        std::function<void()> before;   // with the window hidden
        uint8_t source;                 // ClockSource until "Update"
    };
    const Case cases[] = {
        {"internal clock, the list on it", [] {}, 0},
        {"internal clock, the list on \"External falling\"",
         [this] {
             ShowWindow();
             params->Combo2->simulatePick(2);
             main->Parameter_window->simulateClick();
             main->mnuInternal[0].simulateClick();
         },
         0},
        {"rising edge", [this] { main->mnurising[0].simulateClick(); }, 1},
        {"falling edge, the list on \"Internal\"",
         [this] {
             ShowWindow();
             params->Combo2->simulatePick(0);
             main->Parameter_window->simulateClick();
             main->mnurising[1].simulateClick();
         },
         2},
    };
    const std::vector<bool> userDefine{false, false, false, true};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        ASSERT_FALSE(params->Visible());
        main->mnurising[2].simulateClick();
        ASSERT_EQ(SourceMarks(), userDefine);
        ext *dialog = LoadedForm<ext>();
        ASSERT_NE(dialog, nullptr);
        for (int shown = 0; shown < 2; ++shown) {
            ShowWindow();
            EXPECT_EQ(SourceMarks(), userDefine);
            EXPECT_EQ(SourceChoice, 3);
            EXPECT_EQ(ClockSource, c.source);
            EXPECT_EQ(params->Combo2->ListIndex(), c.source);
            EXPECT_TRUE(dialog->Visible()) << "the dialog still waits";
            main->Parameter_window->simulateClick();
            EXPECT_EQ(SourceMarks(), userDefine);
        }
        EXPECT_EQ(Collected()->Internal, false) << "a save keeps no other mark";
        dialog->Combo2->simulatePick(1);
        dialog->Command1->simulatePress();
        EXPECT_EQ(ClockSource, 5);
        EXPECT_EQ(SourceMarks(), userDefine);
        dialog->window()->close();
        main->mnuInternal[0].simulateClick();
    }
}

// "User define" opens the external clock dialog with the mode that fits:
// from the window always "Normal", from the Source menu the mode in use.
TEST_F(ParametersWindow, UserDefineOpensTheExternalClockDialog)
{
    ShowWindow();
    ExtClockTerms[2] = "1XXX0XX1";
    ExtClockPolarity = 1;
    ClockSource = 6; // shown as "User define" once the window is refilled
    main->Parameter_window->simulateClick();
    main->Parameter_window->simulateClick();
    ASSERT_EQ(params->Combo2->ListIndex(), 3);
    EXPECT_EQ(ClockSource, 6);
    EXPECT_EQ(LoadedForm<ext>(), nullptr) << "showing a user-defined mode opens no dialog";

    // The Source menu opens it on the mode in use.
    for (uint8_t source : {6, 5, 3}) {
        ClockSource = source;
        main->mnurising[2].simulateClick();
        ext &dialog = DefaultForm<ext>();
        EXPECT_TRUE(dialog.Visible());
        EXPECT_EQ(dialog.Combo2->ListIndex(), ExtClockModeOf(source)) << int(source);
        EXPECT_EQ(dialog.Combo1->ListIndex(), 1);
        EXPECT_EQ(dialog.Text1[2].Text(), "1XXX0XX1");
        EXPECT_EQ(dialog.window()->pos(), QPoint(100, 120));
        EXPECT_TRUE(dialog.IsTopmost());
        EXPECT_EQ(ClockSource, source);
        dialog.window()->close();
    }

    // The user's "User define" in the window opens the dialog on "Normal"
    // whatever user-defined mode the list already shows; the window's own
    // refill showing that mode opens nothing.
    for (uint8_t source : {6, 5, 3}) {
        SCOPED_TRACE(int(source));
        ClockSource = source;
        main->Parameter_window->simulateClick();
        main->Parameter_window->simulateClick();
        ASSERT_EQ(params->Combo2->ListIndex(), 3);
        EXPECT_EQ(LoadedForm<ext>(), nullptr);
        EXPECT_EQ(ClockSource, source);
        ReArm = 0;
        params->Combo2->simulatePick(3);
        ext *opened = LoadedForm<ext>();
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->Visible());
        EXPECT_EQ(opened->Combo2->ListIndex(), 0);
        EXPECT_EQ(ClockSource, 3);
        EXPECT_EQ(ReArm, 1);
        EXPECT_EQ(SourceMarks(), (std::vector<bool>{false, false, false, true}));
        opened->window()->close();
    }
    // After "External rising" it opens on "Normal" too.
    params->Combo2->simulatePick(1);
    EXPECT_EQ(ClockSource, 1);
    EXPECT_EQ(SourceMarks(), (std::vector<bool>{false, true, false, false})) << "the marks follow";
    ClockSource = 1;
    main->mnurising[0].simulateClick();
    ReArm = 0;
    params->Combo2->simulatePick(3);
    EXPECT_EQ(ClockSource, 3);
    EXPECT_EQ(ReArm, 1);
    EXPECT_EQ(SourceMarks(), (std::vector<bool>{false, false, false, true}));
    ext *dialog = LoadedForm<ext>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(dialog->Combo2->ListIndex(), 0);

    // "Update" stores, packs and chooses the mode.
    dialog->Text1[0].setSelStart(0);
    dialog->Text1[0].setSelLength(8);
    dialog->Text1[0].simulateTyping("1XXX0XX1");
    dialog->Text1[1].setText("XXXX101"); // short: padded
    dialog->Combo1->simulatePick(0);
    dialog->Combo2->simulatePick(2);
    EXPECT_EQ(ExtClockTerms[0], "XXXXXXXX") << "typing alone stores nothing";
    ReArm = 0;
    dialog->Command1->simulatePress();
    EXPECT_EQ(ReArm, 1);
    EXPECT_EQ(ClockSource, 6);
    EXPECT_EQ(ExtClockPolarity, 0);
    EXPECT_EQ(ExtClockTerms[0], "1XXX0XX1");
    const uint8_t want[18] = {49, 120, 120, 120, 48, 120, 120, 49, 120, 120, 120, 120, 120, 49, 48, 49, 120, 120};
    EXPECT_TRUE(std::equal(want, want + 18, ExtClockTermBytes));
    EXPECT_TRUE(dialog->Visible()) << "the dialog stays open";
    dialog->window()->close();
    main->mnurising[2].simulateClick();
    EXPECT_EQ(DefaultForm<ext>().Combo2->ListIndex(), 2) << "reopened on \"Rising and falling\"";
    EXPECT_EQ(DefaultForm<ext>().Text1[1].Text(), "XXXX101");
}

// The layout per model: the rate list shown and the panel's rate range, the
// window holding every control, the view heights.
TEST_F(ParametersWindow, LayoutByModelAndTheViewHeights)
{
    ShowTwoViews();
    ShowWindow();
    struct Case {
        uint8_t model;
        int max;
        uint8_t list;
    };
    for (const Case c : {Case{6, 25, 0}, Case{15, 26, 1}, Case{9, 25, 0}, Case{7, 25, 0}, Case{0, 25, 0},
                         Case{14, 26, 1}, Case{13, 26, 1}}) {
        SCOPED_TRACE(int(c.model));
        ModelCode = c.model;
        BusyFill = 33;
        LayoutParameterWindow();
        EXPECT_EQ(BusyFill, 0);
        EXPECT_EQ(main->VScroll5->Max(), c.max);
        EXPECT_EQ(RateList, c.list);
        EXPECT_EQ(params->Combo1[c.list].Visible(), true);
        EXPECT_EQ(params->Combo1[1 - c.list].Visible(), false);
    }
    for (const ParamPlace &p : kParamPlaces) {
        tk::Control &c = params->ControlOf(p.control);
        EXPECT_EQ(c.Left(), p.left) << int(p.control);
        EXPECT_EQ(c.Top(), p.top) << int(p.control);
        EXPECT_LE(c.Left() + c.Width(), params->ScaleWidth()) << int(p.control);
        EXPECT_LE(c.Top() + c.Height(), params->ScaleHeight()) << int(p.control);
    }

    main->munsTATEview->setChecked(true);
    TimingViews[1]->setWindowState(tk::vbMaximized);
    const int maximised = TimingViews[1]->Height();
    LayoutParameterWindow();
    EXPECT_NEAR(TimingViews[0]->Height(), 12000, 15);
    EXPECT_EQ(TimingViews[0]->Picture1->Height(), 1500);
    EXPECT_EQ(TimingViews[1]->Height(), maximised);
    EXPECT_EQ(TimingViews[1]->Picture1->Height(), 1500);
    TimingViews[1]->setWindowState(tk::vbNormal);
    main->munsTATEview->setChecked(false);
    LayoutParameterWindow();
    EXPECT_NEAR(TimingViews[1]->Height(), 10000, 15);
    EXPECT_EQ(TimingViews[1]->Picture1->Height(), 1000);
    for (int i = 36; i <= 39; ++i)
        EXPECT_EQ(Trans[i], 255);
}

} // namespace

namespace {

// The Source menu's marks show the clock source in force wherever it was
// chosen: the Source menu, the Parameters window's list, the external clock
// dialog's "Update" (also after another source was chosen while it stayed
// open). Each step leaves exactly one mark, the one of ClockSource, and a
// save writes that mark.
TEST_F(ParametersWindow, TheSourceMarksFollowEveryChoiceOfTheClock)
{
    ShowWindow();
    const auto pick = [this](int entry) { return [this, entry] { params->Combo2->simulatePick(entry); }; };
    const auto click = [](tk::MenuItem &item) { return [&item] { item.simulateClick(); }; };
    // "Update" of the open external clock dialog with its mode list on `mode`.
    const auto update = [](int mode) {
        return [mode] {
            ext *dialog = LoadedForm<ext>();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->Visible());
            dialog->Combo2->simulatePick(mode);
            dialog->Command1->simulatePress();
        };
    };
    struct Step {
        const char *what;
        std::function<void()> act;
        uint8_t source;
        int item;   // 0 Internal, 1 Rising, 2 Falling, 3 User define
    };
    const Step steps[] = {
        {"window: External rising", pick(1), 1, 1},
        {"window: External falling", pick(2), 2, 2},
        {"window: Internal", pick(0), 0, 0},
        {"window: User define", pick(3), 3, 3},
        {"menu: Rising, the dialog still open", click(main->mnurising[0]), 1, 1},
        {"dialog: Update on \"Latched 100mhz\"", update(1), 5, 3},
        {"window: External falling", pick(2), 2, 2},
        {"menu: Internal, the dialog still open", click(main->mnuInternal[0]), 0, 0},
        {"dialog: Update on \"Rising and falling\"", update(2), 6, 3},
        {"window: External rising", pick(1), 1, 1},
        {"menu: User define", click(main->mnurising[2]), 1, 3},
        {"dialog: Update on \"Normal\"", update(0), 3, 3},
        {"menu: Falling", click(main->mnurising[1]), 2, 2},
        {"window: Internal", pick(0), 0, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(ClockSource, s.source);
        std::vector<bool> marks(4, false);
        marks[s.item] = true;
        EXPECT_EQ(SourceMarks(), marks);
        EXPECT_EQ(SourceChoice, s.item);
        const auto saved = Collected();
        EXPECT_EQ(saved->ClockSource, s.source);
        EXPECT_EQ(saved->Internal, s.item == 0);
        EXPECT_EQ(saved->Rising[0], s.item == 1);
        EXPECT_EQ(saved->Rising[1], s.item == 2);
    }
}

// A loaded settings file gives the marks of its clock source, whatever
// marks it keeps (a file written while the window's list had chosen an edge
// kept the mark of the source before). None of the three kept marks with a
// user-defined source is "User define"; the next save writes the marks
// shown.
TEST_F(ParametersWindow, LoadedSourceMarksFollowTheLoadedClock)
{
    struct Case {
        uint8_t source;
        bool internal, rising, falling;
        int item;
    };
    for (const Case &c : {Case{1, true, false, false, 1}, Case{2, false, false, false, 2},
                          Case{5, false, true, false, 3}, Case{0, false, false, true, 0},
                          Case{6, false, false, false, 3}, Case{3, true, false, false, 3},
                          Case{2, false, false, true, 2}, Case{0, false, false, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << "source " << int(c.source) << ", marks " << int(c.internal)
                                          << int(c.rising) << int(c.falling));
        auto record = Collected();
        record->ClockSource = c.source;
        record->Internal = c.internal;
        record->Rising[0] = c.rising;
        record->Rising[1] = c.falling;
        LoadSettings(Write(*record, "source.ini"));
        ASSERT_EQ(boxes.count(), 0u);
        EXPECT_EQ(ClockSource, c.source);
        std::vector<bool> marks(4, false);
        marks[c.item] = true;
        EXPECT_EQ(SourceMarks(), marks);
        EXPECT_EQ(LoadedForm<ext>(), nullptr) << "a loaded user-defined source opens no dialog";
        auto again = Collected();
        EXPECT_EQ(again->Internal, c.item == 0);
        EXPECT_EQ(again->Rising[0], c.item == 1);
        EXPECT_EQ(again->Rising[1], c.item == 2);
    }
}

} // namespace
