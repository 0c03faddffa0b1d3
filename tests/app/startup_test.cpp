// Start-up and shut-down, driven offscreen through the real windows: the
// "Reset Hardware" box is answered with Cancel (no boards), the start-up
// dialog through its hook, and the program's ending is recorded instead of
// ending the test.
#include <gtest/gtest.h>

#include "support/captions.h"
#include "support/program_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <vector>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/trigword.h"
#include "dialogs/color.h"
#include "dialogs/form2.h"
#include "platform/msgbox_recorder.h"
#include "platform/sysinfo.h"
#include "toolkit/base.h"
#include "views/form1.h"
#include "views/viewstate.h"
#include "core/mdi_sdi_form.h"
#include "dialogs/color_form.h"

using namespace quintar;

namespace {

constexpr uint64_t MiB = 1048576;

class StartUp : public testing_support::ProgramFixture {
protected:
    // Starts the program in demo mode on a machine of `totalMiB` at `load`
    // percent; `answer` fills the start-up dialog before its OK is pressed.
    Velmar &Start(uint64_t totalMiB, uint32_t load, std::function<void(MDI_SDI &)> answer = nullptr)
    {
        qsys::SetMemoryStatusOverride(totalMiB * MiB, load);
        return StartDemo(std::move(answer));
    }
};

void TickMemoryBox(MDI_SDI &d) { d.Check2->simulateClick(); }

} // namespace

TEST_F(StartUp, FirstStartInDemoModeGivesTheDocumentedDefaults)
{
    Velmar &main = Start(8192, 20);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.at(0).caption, "Reset Hardware");
    EXPECT_EQ(boxes.at(0).type & qsys::MB_TYPEMASK, qsys::MB_RETRYCANCEL);

    EXPECT_EQ(ModelCode, 13);
    EXPECT_EQ(BoardReturnCode, 0);
    EXPECT_EQ(main.Caption(), "QM-F");
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(LastBuffer, 1);     // memory box left unticked
    EXPECT_TRUE(MdiMode);
    EXPECT_EQ(LoadedForm<MDI_SDI>(), nullptr);
    EXPECT_EQ(LoadedForm<Color>(), nullptr);

    // Data set 0 holds the demo pattern.
    EXPECT_EQ(CaptureData.LastSet(), 1);
    EXPECT_EQ(CaptureData.Sample(0, 128, 0), 41);
    EXPECT_EQ(CaptureData.Sample(9, 4674, 0), 81);

    // View 0 is shown with its cursors, zoom and anchor.
    ASSERT_TRUE(TimingViews[0]);
    form1 &view0 = *TimingViews[0];
    EXPECT_TRUE(view0.IsMdiChild());
    EXPECT_TRUE(view0.Visible());
    EXPECT_EQ(view0.Tag, "0");
    EXPECT_EQ(view0.Caption().rfind("Timing view  1 ", 0), 0u) << view0.Caption();  // then the time of the last data
    EXPECT_EQ(view0.HScroll3->Value(), 80);
    EXPECT_EQ(view0.HScroll5->Value(), 560);
    EXPECT_EQ(view0.HScroll6->Value(), 320);
    EXPECT_EQ(view0.Label6->Caption(), "80");
    EXPECT_EQ(view0.Label7->Caption(), "560");
    EXPECT_EQ(view0.Label8->Caption(), "320");
    EXPECT_EQ(view0.Combo2->ListIndex(), 5);
    EXPECT_EQ(view0.Combo1->ListIndex(), 2);
    EXPECT_EQ(view0.HScroll1->Max(), 8159);
    EXPECT_EQ(ViewPos[0][0], 80);
    EXPECT_EQ(ViewPos[1][1], 560);
    EXPECT_EQ(ViewPos[1][2], 320);
    EXPECT_EQ(ViewZoom[0], 5);
    EXPECT_EQ(ZoomAnchor[1], 2);
    EXPECT_FLOAT_EQ(PixelsPerSample[1], 1.0f);
    EXPECT_EQ(view0.Text1[0].Text(), "Hex 23-0");
    EXPECT_EQ(view0.Text1[8].Text(), "B1 Ch 0");
    EXPECT_EQ(view0.Text1[8].ToolTipText(), "Edit channel D 0 name");

    // Acquisition settings and the panel.
    EXPECT_EQ(CaptureMode, 2);
    EXPECT_EQ(main.Text3->Text(), "Auto");
    EXPECT_EQ(ClockSource, 0);
    EXPECT_TRUE(main.mnuInternal[0].Checked());
    EXPECT_EQ(TrigSlop[0], 1);
    EXPECT_EQ(main.Text2->Text(), "True");
    EXPECT_EQ(TriggerQualifier, 3);
    EXPECT_EQ(TriggerWords[319], "XXXXXXXX");
    EXPECT_EQ(std::string(TriggerPatternText, 46), std::string(46, 'x'));
    EXPECT_EQ(RateList, 1);
    EXPECT_EQ(RateCode, 4);       // position 2 of the list of models 13 to 15
    EXPECT_EQ(main.Text5->Text(), "100Mhz");
    EXPECT_EQ(ABuflen, 8192);
    EXPECT_EQ(LastCursorPos, 8160);
    EXPECT_EQ(main.Text4->Text(), "8k");
    EXPECT_EQ(main.Text1->Text(), "1.5V");
    EXPECT_EQ(TrigDelayOn, 0);
    EXPECT_EQ(BusyFill, 0);
    EXPECT_TRUE(main.Timer1->Enabled());
    EXPECT_EQ(main.Timer1->Interval(), 3000);
    EXPECT_EQ(main.Timer2->Interval(), 30000);

    // Colours from view 0's design; the table reaches entry 605 on the
    // largest machine, here 6 + 48 + 47.
    EXPECT_EQ(ColorTable[0], static_cast<int32_t>(tk::RGB(128, 128, 128)));
    EXPECT_EQ(ColorTable[3], static_cast<int32_t>(tk::RGB(255, 0, 0)));
    EXPECT_EQ(ColorTable[542], static_cast<int32_t>(tk::RGB(0, 0, 128)));
    EXPECT_EQ(ColorTable[541], 12632256);
    EXPECT_EQ(ColorTable[6 + 44], static_cast<int32_t>(tk::RGB(255, 255, 255)));
    EXPECT_EQ(ColorTable[6 + 48 + 47], ColorTable[6 + 47]);
    EXPECT_EQ(ColorTable[6 + 48 + 48], 0);
    EXPECT_EQ(UserColor[2], static_cast<int32_t>(tk::vbButtonFace));
    EXPECT_EQ(UserColor[47], static_cast<int32_t>(tk::RGB(64, 0, 64)));

    // Two data sets: views 0 and 1 in the Timing menu, four windows.
    EXPECT_TRUE(main.munTiming[1].Visible());
    EXPECT_FALSE(main.munTiming[2].Visible());
    EXPECT_EQ(main.munTiming[0].Caption(), "Timing 1 <--data1");
    EXPECT_EQ(main.munTiming[1].Caption(), "Timing 2 <--data1");
    EXPECT_EQ(main.data2timing->Caption(), "Data1- 2 to timing by &point");
    EXPECT_TRUE(TimingViews[3]);
    EXPECT_FALSE(TimingViews[4]);
    EXPECT_FALSE(TimingViews[1]->Visible());
    EXPECT_TRUE(main.mnuPrintOut[3].Visible());
    EXPECT_FALSE(main.mnuPrintOut[4].Visible());
    EXPECT_FALSE(main.mnuPrintOut[11].Visible());
    EXPECT_EQ(ends, 0);
}

TEST_F(StartUp, FourDataSetsGiveFourViewsAndFourTimingItems)
{
    // 256 MiB with 64 MiB free and the memory box ticked.
    Velmar &main = Start(256, 75, TickMemoryBox);
    EXPECT_EQ(LastBuffer, 3);
    EXPECT_EQ(CaptureData.LastSet(), 3);
    for (int v = 0; v < kViewSlots; ++v)
        EXPECT_EQ(static_cast<bool>(TimingViews[v]), v < 4) << v;
    for (int v = 0; v < 10; ++v)
        EXPECT_EQ(main.munTiming[v].Visible(), v <= 3) << v;
    EXPECT_EQ(main.munTiming[3].Caption(), "Timing 4 <--data1");
    EXPECT_TRUE(main.mnuPrintOut[5].Visible());
    EXPECT_FALSE(main.mnuPrintOut[6].Visible());
}

TEST_F(StartUp, TenDataSetsGiveTenViewsAndEveryPrintItem)
{
    Velmar &main = Start(16384, 10, [](MDI_SDI &d) {
        d.Check2->simulateClick();
        d.Check1[4].simulateClick();   // QM-H: 160 channels, LastRow 167
    });
    EXPECT_EQ(LastBuffer, 9);
    EXPECT_EQ(LastRow, 167);
    EXPECT_EQ(CaptureData.LastSet(), 9);
    for (int v = 0; v < kViewSlots; ++v)
        EXPECT_EQ(static_cast<bool>(TimingViews[v]), v < 10) << v;
    for (int v = 0; v < 10; ++v)
        EXPECT_TRUE(main.munTiming[v].Visible()) << v;
    EXPECT_EQ(main.munTiming[9].Caption(), "Timing 10 <--data1");
    for (int i : {0, 2, 5, 11})
        EXPECT_TRUE(main.mnuPrintOut[i].Visible()) << i;
    // The colour table runs to 6 + 48 * 9 + 167 = 605.
    EXPECT_EQ(ColorTable[605], static_cast<int32_t>(TimingViews[0]->Text1[599 % 48].ForeColor()));
    EXPECT_NE(ColorTable[605], 0);
    EXPECT_EQ(ColorTableEdit[6 + 48 * 9 + 47], ColorTable[6 + 47]);
}

// The start-up dialog shows each of its captions whole, the memory box's
// " Open  10 timings when it has enough available memory." too.
TEST_F(StartUp, TheStartDialogShowsItsCaptionsWhole)
{
    bool seen = false;
    Start(16384, 10, [&seen](MDI_SDI &d) {
        seen = true;
        ASSERT_TRUE(d.Check2->Visible());
        testing_support::InEachFaceOfTheProgram([&d] {
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(testing_support::ShownWhole(d.Check1[i]));
            EXPECT_TRUE(testing_support::ShownWhole(*d.Check2));
            for (tk::Label *label : {d.Label1.get(), d.Label4.get()})
                EXPECT_TRUE(testing_support::ShownWhole(*label));
        });
    });
    EXPECT_TRUE(seen);
}

TEST_F(StartUp, SeveralMonitorsMakeAStripAndTopLevelViews)
{
    Velmar &main = Start(8192, 20, [](MDI_SDI &d) { d.Option1[1].simulateClick(); });
    EXPECT_FALSE(MdiMode);
    // Twips are whole pixels on screen (15 twips each).
    EXPECT_NEAR(main.Width(), 14000, 15);
    EXPECT_NEAR(main.Height(), 1100, 15);
    EXPECT_EQ(main.Left(), 0);
    EXPECT_EQ(main.Top(), 0);
    EXPECT_FALSE(main.windowCascade->Enabled());
    EXPECT_FALSE(main.windowArrangeIcons->Enabled());
    ASSERT_TRUE(TimingViews[0]);
    EXPECT_FALSE(TimingViews[0]->IsMdiChild());
    EXPECT_TRUE(TimingViews[0]->Visible());
    EXPECT_NEAR(TimingViews[0]->Top(), 1100, 15);   // placed below the strip when shown
    EXPECT_EQ(TimingViews[0]->Text1[44].ForeColor(), tk::RGB(192, 192, 255));
    EXPECT_EQ(ColorTable[6 + 44], static_cast<int32_t>(tk::RGB(192, 192, 255)));
}

// Through the desktop's accessibility interface, as a screen reader uses it:
// ticking the memory box opens ten timings, as a click does.
TEST_F(StartUp, TheMemoryBoxTickedByAnAssistiveToolOpensTenTimings)
{
    Start(16384, 10, [](MDI_SDI &d) {
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(d.Check2->checkBox());
        ASSERT_NE(box, nullptr);
        box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    });
    EXPECT_EQ(LastBuffer, 9);
    EXPECT_EQ(CaptureData.LastSet(), 9);
    EXPECT_TRUE(TimingViews[9]);
}

// The start-up dialog, unloaded once the program runs, stays (hidden) until
// it is next needed, and an assistive tool still finds its OK. Pressed then,
// it changes nothing: no model row is applied again, and data set 0 keeps
// what it holds.
TEST_F(StartUp, TheUnloadedStartDialogsOkPressedByAnAssistiveToolChangesNothing)
{
    QPointer<QPushButton> ok;
    Start(8192, 20, [&ok](MDI_SDI &d) { ok = d.Command1->button(); });
    ASSERT_TRUE(ok) << "the unloaded dialog is still there";
    const uint8_t *set0 = CaptureData.DataSet(0);
    const std::vector<uint8_t> before(set0, set0 + kDataSetBytes);
    ASSERT_NE(std::count(before.begin(), before.end(), 0), static_cast<std::ptrdiff_t>(before.size()))
        << "data set 0 holds a pattern";
    const int32_t lastBuffer = LastBuffer;
    StartDialogResult = "";

    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(ok);
    ASSERT_NE(button, nullptr);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Pump(300);   // the press's animation

    EXPECT_EQ(StartDialogResult, "");
    EXPECT_EQ(LastBuffer, lastBuffer);
    EXPECT_EQ(CaptureData.DataSet(0), set0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), CaptureData.DataSet(0)));
}

TEST_F(StartUp, RetryBeforeCancelRepeatsTheSearch)
{
    qsys::SetMemoryStatusOverride(8192 * MiB, 20);
    boxes.answer({qsys::IDRETRY, qsys::IDCANCEL});
    StartDialogShownHook = [](MDI_SDI &d) { d.Check1[0].simulateClick(); d.Command1->simulatePress(); };
    DefaultForm<Velmar>().MDIForm_Load();
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(ModelCode, 6);
    EXPECT_EQ(RateList, 0);
    EXPECT_EQ(RateCode, 5);
    EXPECT_EQ(DefaultForm<Velmar>().Caption(), "QM-A");
}

TEST_F(StartUp, ClosingTheStartDialogContinuesAsOk)
{
    qsys::SetMemoryStatusOverride(8192 * MiB, 20);
    boxes.answer(qsys::IDCANCEL);
    StartDialogShownHook = [](MDI_SDI &d) {
        d.Check1[3].simulateClick();
        d.window()->close();
    };
    DefaultForm<Velmar>().MDIForm_Load();
    EXPECT_EQ(ModelCode, 14);
    EXPECT_TRUE(TimingViews[0]->Visible());
}

TEST_F(StartUp, ExitWritesTheDefaultSettingsFileAndEnds)
{
    Velmar &main = Start(8192, 20);
    ASSERT_EQ(StartDir, std::filesystem::current_path().string());
    main.fileexit->simulateClick();
    EXPECT_EQ(ends, 1);
    std::ifstream in(folder / "Quintar.ini");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Model=Quintar\r");
}

TEST_F(StartUp, ClosingTheMainWindowWritesTheSettingsAndEnds)
{
    Velmar &main = Start(8192, 20);
    main.window()->close();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "Quintar.ini"));
}

TEST_F(StartUp, AForeignSettingsFileIsRefused)
{
    std::ofstream(folder / "Quintar.ini") << "Model=Other\r\n";
    Start(8192, 20);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.at(1).text, "Model or Version not match!!");
    EXPECT_EQ(TimingViews[0]->HScroll3->Value(), 80);
}
