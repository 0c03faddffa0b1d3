// The board mode dialog through its widgets, in the program started in demo
// mode with four boards: the pods' ranges and labels, "Update" and what it
// mirrors into the Parameters window and the panel, and the refill.
#include <gtest/gtest.h>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi_form.h"
#include "core/settings_forms.h"
#include "core/settingsfile.h"
#include "core/state.h"
#include "dialogs/form2.h"
#include "dialogs/mode_form.h"
#include "support/program_fixture.h"

#include <memory>
#include <string>

using namespace quintar;

namespace {

class PodDialog : public testing_support::ProgramFixture {
protected:
    void SetUp() override
    {
        testing_support::ProgramFixture::SetUp();
        main = &StartDemo([](MDI_SDI &d) { d.Check1[4].simulateClick(); });   // QM-H, four boards
        boxes.clear();
        params = &DefaultForm<Form2>();
        Open();
    }
    void Open()
    {
        main->pod->simulateClick();
        dialog = LoadedForm<mode>();
        ASSERT_NE(dialog, nullptr);
    }
    // The user drags pod i's bar near `position` and steps onto it with the
    // arrows (a drag lands on the positions the bar's pixels can show).
    void Drag(int i, int position)
    {
        tk::ScrollBar &bar = dialog->VScroll2[i];
        bar.simulateThumbDrag({position});
        for (int n = 0; n < 300 && bar.Value() != position; ++n)
            bar.simulateArrowClick(bar.Value() < position);
        ASSERT_EQ(bar.Value(), position);
    }
    static void ExpectRange(const tk::ScrollBar &bar, int min, int max)
    {
        EXPECT_EQ(bar.Min(), min);
        EXPECT_EQ(bar.Max(), max);
    }

    Velmar *main = nullptr;
    Form2 *params = nullptr;
    mode *dialog = nullptr;
};

} // namespace

TEST_F(PodDialog, OpensFilledFromTheStoredPods)
{
    ASSERT_EQ(ModelCode, 15);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(dialog->Caption(), "Mode");
    EXPECT_FALSE(dialog->IsTopmost());
    for (int i = 0; i < kPodCount; ++i) {
        EXPECT_EQ(dialog->Combo1[i].ListIndex(), 1) << i;
        EXPECT_EQ(dialog->Combo1[i].List(0), "Pattern gen.");
        EXPECT_EQ(dialog->VScroll2[i].Value(), 98) << i;
        ExpectRange(dialog->VScroll2[i], 0, 255);
        EXPECT_EQ(dialog->Label8[i].Caption(), "1.5V") << i;
    }
    EXPECT_TRUE(dialog->Option1[1].Value()) << "start-up gives \"out until trig\"";
}

TEST_F(PodDialog, SwitchingAnInputPodToOutputMovesItsBarIntoTheOutputRange)
{
    Drag(4, 200);
    ASSERT_EQ(dialog->VScroll2[4].Value(), 200);
    EXPECT_EQ(dialog->Label8[4].Caption(), "-3.6V");
    dialog->Combo1[4].simulatePick(0);
    EXPECT_EQ(dialog->VScroll2[4].Value(), 104);
    ExpectRange(dialog->VScroll2[4], 39, 104);
    EXPECT_EQ(dialog->Label8[4].Caption(), "1.5V");
    Drag(4, 39);
    EXPECT_EQ(dialog->Label8[4].Caption(), "4.54V");

    // Board 1's pod 1 as output: nothing leaves the dialog before "Update".
    ReArm = 0;
    dialog->Combo1[1].simulatePick(0);
    Drag(1, 60);
    ExpectRange(params->VScroll2[1], 0, 255);
    ExpectRange(*main->VScroll1, 0, 255);
    EXPECT_EQ(params->VScroll2[1].Value(), 98);
    EXPECT_EQ(ThresholdPos[1], 98);
    EXPECT_EQ(ThresholdPos[4], 98);
    EXPECT_EQ(PodMode[2], 1);
    EXPECT_EQ(PodMode[7], 1);
    EXPECT_EQ(ReArm, 0);
}

TEST_F(PodDialog, UpdateWithOnceGivesSingleInBothPlaces)
{
    main->VScroll3->setValue(1);
    ASSERT_EQ(main->Text3->Text(), "Normal");
    ReArm = 0;
    OutputReload[0] = 0;
    dialog->Option1[0].simulateClick();
    dialog->Command2->simulatePress();
    EXPECT_EQ(PatternOutputMode, 0);
    EXPECT_EQ(CaptureMode, 0);
    EXPECT_EQ(main->VScroll3->Value(), 0);
    EXPECT_EQ(main->Text3->Text(), "Single");
    EXPECT_EQ(params->Combo4->ListIndex(), 0);
    EXPECT_EQ(params->Combo4->Text(), "Single");
    EXPECT_EQ(ReArm, 1);
    EXPECT_EQ(OutputReload[0], 1);

    // "continuous" leaves the capture mode alone.
    main->VScroll3->setValue(2);
    dialog->Option1[2].simulateClick();
    dialog->Command2->simulatePress();
    EXPECT_EQ(PatternOutputMode, 2);
    EXPECT_EQ(CaptureMode, 2);
}

TEST_F(PodDialog, Board2Pod0AsOutputLeavesBoard1sMirrorsAlone)
{
    dialog->Combo1[3].simulatePick(0);
    dialog->Command2->simulatePress();
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(PodMode[k], k == 5 || k == 6 ? 0 : 1) << "byte " << k;
    EXPECT_EQ(ThresholdPos[3], 98);
    for (int g = 0; g < 3; ++g) {
        ExpectRange(params->VScroll2[g], 0, 255);
        EXPECT_EQ(params->VScroll2[g].Value(), 98);
        EXPECT_EQ(params->Label1[g].Caption(), "1.5V");
    }
    ExpectRange(*main->VScroll1, 0, 255);
    EXPECT_EQ(main->Text1->Text(), "1.5V");
}

TEST_F(PodDialog, UpdateMirrorsBoard1sModesAndLevels)
{
    // Pods 0 and 1 to output at 60 and 50, pod 2 to 20 as input.
    dialog->Combo1[0].simulatePick(0);
    Drag(0, 60);
    dialog->Combo1[1].simulatePick(0);
    Drag(1, 50);
    Drag(2, 20);
    dialog->Command2->simulatePress();
    EXPECT_EQ(ThresholdPos[0], 60);
    EXPECT_EQ(ThresholdPos[1], 50);
    ExpectRange(params->VScroll2[1], 39, 104);
    EXPECT_EQ(ThresholdPos[2], 20);
    ExpectRange(params->VScroll2[0], 39, 104);
    EXPECT_EQ(params->VScroll2[0].Value(), 60);
    EXPECT_EQ(params->VScroll2[2].Value(), 20);
    ExpectRange(*main->VScroll1, 39, 104);
    EXPECT_EQ(main->VScroll1->Value(), 60);
    EXPECT_EQ(params->Label1[0].Caption(), dialog->Label8[0].Caption());
    EXPECT_EQ(params->Label1[2].Caption(), dialog->Label8[2].Caption());
    EXPECT_EQ(main->Text1->Text(), dialog->Label8[0].Caption());

    // Back to input at 200: the mirrors take the wider range before the
    // level, so 200 is not cut to the output range's end.
    dialog->Combo1[1].simulatePick(1);
    Drag(1, 220);
    dialog->Command2->simulatePress();
    EXPECT_EQ(ThresholdPos[1], 220);
    ExpectRange(params->VScroll2[1], 0, 255);
    EXPECT_EQ(params->VScroll2[1].Value(), 220);
    dialog->Combo1[0].simulatePick(1);
    Drag(0, 200);
    dialog->Command2->simulatePress();
    EXPECT_EQ(ThresholdPos[0], 200);
    ExpectRange(params->VScroll2[0], 0, 255);
    EXPECT_EQ(params->VScroll2[0].Value(), 200);
    EXPECT_EQ(main->VScroll1->Value(), 200);
    EXPECT_EQ(main->Text1->Text(), "-3.6V");
}

TEST_F(PodDialog, RefillSetsEachListBeforeItsBar)
{
    // An unsaved switch to output narrows the dialog's bar; the stored
    // level of the stored mode (input) lies outside that range.
    dialog->Combo1[0].simulatePick(0);
    params->VScroll2[0].setValue(200);
    ASSERT_EQ(ThresholdPos[0], 200);
    Open();
    EXPECT_EQ(dialog->Combo1[0].ListIndex(), 1);
    EXPECT_EQ(dialog->VScroll2[0].Value(), 200);
    EXPECT_EQ(dialog->Label8[0].Caption(), "-3.6V");

    // A stored output pod comes back with its range and level.
    PodMode[7] = PodMode[8] = 0;
    ThresholdPos[4] = 50;
    Open();
    ExpectRange(dialog->VScroll2[4], 39, 104);
    EXPECT_EQ(dialog->VScroll2[4].Value(), 50);
    EXPECT_EQ(dialog->Label8[4].Caption(), "4.02V");
}

TEST_F(PodDialog, ClosingDiscardsUnsavedChanges)
{
    dialog->Combo1[6].simulatePick(0);
    dialog->Option1[2].simulateClick();
    ASSERT_TRUE(tk::Unload(*dialog));
    Open();
    EXPECT_EQ(dialog->Combo1[6].ListIndex(), 1);
    ExpectRange(dialog->VScroll2[6], 0, 255);
    EXPECT_TRUE(dialog->Option1[1].Value());
    EXPECT_EQ(PodMode[10], 1);
}

// "Load Setting" (or the companion file of "Load Data") while the dialog is
// open: the dialog shows the loaded pods, its unsaved edits gone, so that
// "Update" keeps the loaded modes instead of putting the old ones back.
TEST_F(PodDialog, ASettingsLoadRefillsTheOpenDialog)
{
    auto record = std::make_unique<SettingsRecord>();
    CollectSettings(*record);
    // Board 1's pod 1 (bytes 2 and 3) and board 3's pod 2 (byte 14) drive
    // patterns at levels 50 and 70; pod 4 is an input at 20; "continuous".
    record->PodMode[2] = record->PodMode[3] = record->PodMode[14] = 0;
    record->ThresholdPos[1] = 50;
    record->ThresholdPos[8] = 70;
    record->ThresholdPos[4] = 20;
    record->PatternOutputMode = 2;
    const std::string path = (folder / "pods.ini").string();
    std::string error;
    ASSERT_TRUE(WriteSettingsBytes(path, FormatSettings(*record), error)) << error;

    // Unsaved edits: board 2's pod 2 as output, "Once". Showing the
    // Parameters window refills that window only: the edits stay.
    dialog->Combo1[5].simulatePick(0);
    dialog->Option1[0].simulateClick();
    main->Parameter_window->simulateClick();
    ASSERT_TRUE(params->Visible());
    EXPECT_EQ(dialog->Combo1[5].ListIndex(), 0);
    EXPECT_TRUE(dialog->Option1[0].Value());

    LoadSettings(path);
    ASSERT_EQ(boxes.count(), 0u);
    ASSERT_EQ(PodMode[2], 0);
    ASSERT_EQ(LoadedForm<mode>(), dialog);
    EXPECT_TRUE(dialog->Visible());

    for (int i = 0; i < kPodCount; ++i) {
        const bool output = i == 1 || i == 8;
        EXPECT_EQ(dialog->Combo1[i].ListIndex(), output ? 0 : 1) << "pod " << i;
        if (output)
            ExpectRange(dialog->VScroll2[i], 39, 104);
        else
            ExpectRange(dialog->VScroll2[i], 0, 255);
    }
    EXPECT_EQ(dialog->VScroll2[1].Value(), 50);
    EXPECT_EQ(dialog->Label8[1].Caption(), "4.02V");    // (136 - 50) x 46.799 mV
    EXPECT_EQ(dialog->VScroll2[8].Value(), 70);
    EXPECT_EQ(dialog->Label8[8].Caption(), "3.09V");    // (136 - 70) x 46.799 mV
    EXPECT_EQ(dialog->VScroll2[4].Value(), 20);
    EXPECT_EQ(dialog->Label8[4].Caption(), "5.4V");     // (128 - 20) x 50 mV
    EXPECT_EQ(dialog->Label8[5].Caption(), "1.5V");
    EXPECT_TRUE(dialog->Option1[2].Value());
    EXPECT_FALSE(dialog->Option1[0].Value());

    // "Update" applies what the dialog now shows: the loaded settings.
    CaptureMode = 1;
    dialog->Command2->simulatePress();
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(PodMode[k], k == 2 || k == 3 || k == 14 ? 0 : 1) << "byte " << k;
    EXPECT_EQ(ThresholdPos[1], 50);
    EXPECT_EQ(ThresholdPos[8], 70);
    EXPECT_EQ(ThresholdPos[4], 20);
    EXPECT_EQ(ThresholdPos[5], 98);
    EXPECT_EQ(PatternOutputMode, 2);
    EXPECT_EQ(CaptureMode, 1) << "not \"Once\": no capture mode \"Single\"";
    ExpectRange(params->VScroll2[1], 39, 104);
    EXPECT_EQ(params->VScroll2[1].Value(), 50);
}
