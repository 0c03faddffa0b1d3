// The acquisition cycle end to end: the program started offscreen against
// four simulated boards of code 15 behind the bridge, "go" pressed on the
// toolbar, and the event loop left to run the loop through the real board
// and view libraries.
#include <gtest/gtest.h>

#include "support/boards_fixture.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/velmar.h"
#include "core/acquisition.h"
#include "core/autoset.h"
#include "core/memdepth.h"
#include "core/capture.h"
#include "core/datafile.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/rate.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/trigword.h"
#include "platform/device.h"
#include "platform/msgbox_recorder.h"
#include "platform/sysinfo.h"
#include "sim/sim.h"
#include "toolkit/base.h"
#include "views/viewstate.h"
#include "core/mdi_sdi_form.h"
#include "app/acquisition_services.h"
#include "core/datafile_forms.h"

using namespace quintar;

namespace {

class AcquisitionWithBoards : public testing_support::BoardsFixture {
protected:
    // A trigger word the planted signal never matches (channel 1 of board 0
    // stays low): only a forced trigger ends the wait.
    void NoTriggerComes()
    {
        Boards().script.signalMode = true;
        TriggerWords[0] = "XXXXXX1X";
        BuildTriggerWordTable();
    }
    // The capture count shown; 0 before the first.
    int Count() const
    {
        const std::string t = main->Text22->Text();
        return !t.empty() && std::isdigit(static_cast<unsigned char>(t[0])) ? std::stoi(t) : 0;
    }
    // The loop runs on while the test waits: wait for a count that only grows.
    bool CountReaches(int n)
    {
        return PumpUntil([&] { return Count() >= n; });
    }
    // Display row of view 0 that shows channel n.
    int RowOfChannel(int n)
    {
        for (int r = 0; r < kRows; ++r)
            if (TrackSource[0][r] == 30 + n)
                return r;
        return -1;
    }

};

// "Single" on a signal whose trigger word matches: one capture, kept from
// kPretrigger samples before the trigger, drawn in view 0 with the trigger
// offset the download found (cursor T stands on the edge).
TEST_F(AcquisitionWithBoards, SingleCapturesThePlantedSignalAtTheTrigger)
{
    ASSERT_EQ(ModelCode, 15);
    ASSERT_EQ(ABuflen, 8192);
    PlantSignal();
    Boards().script.signalMode = true;
    Boards().script.pretrigger = kPretrigger;
    Boards().script.doneAfter = 2;
    TriggerWords[0] = "XXXXXXX1";   // word 0, board 0, channels 7..0: channel 0 high
    BuildTriggerWordTable();
    Mode(0);

    Press("go");
    EXPECT_TRUE(main->GoButtonPressed());
    ASSERT_TRUE(Idle());

    EXPECT_EQ(main->Text21->Text(), "Completed");
    EXPECT_EQ(main->Text22->Text(), "1");
    EXPECT_FALSE(main->GoButtonPressed());
    EXPECT_TRUE(main->Toolbar1->Buttons("go").Visible());
    EXPECT_EQ(Boards().arms, 1u);
    EXPECT_FALSE(Boards().forced);
    for (int n : {0, 100, kPretrigger - 1, kPretrigger, 4000, 8191}) {
        EXPECT_EQ(CaptureData.Sample(0, n, 0), n >= kPretrigger ? 1 : 0) << n;
        EXPECT_EQ(CaptureData.Sample(1, n, 0), CountByte(kEdge - kPretrigger + n)) << n;
    }
    // Cursor T is at 320; the edge lies 10 samples further.
    ASSERT_EQ(ViewPos[0][2], 320);
    EXPECT_EQ(PlaneTriggerOffset[0], 10);
    EXPECT_EQ(BufferInfo[0][0], 10);
    const int row = RowOfChannel(0);
    ASSERT_GE(row, 0);
    EXPECT_EQ(RowBitsT[row], 1);
    EXPECT_EQ(RowBitsA[row], 0);
}

// "Auto" on boards whose trigger never comes (a trigger word the signal
// never matches): only the auto-trigger timer and the forced trigger can
// complete a capture.
TEST_F(AcquisitionWithBoards, AutoCompletesByForceWhenNoTriggerComes)
{
    PlantSignal();
    NoTriggerComes();
    Boards().script.doneAfter = 1;
    Mode(2);
    Press("go");
    ASSERT_TRUE(CountReaches(1)) << main->Text21->Text();
    EXPECT_FALSE(machine->Events(qsim::Unit::Force).empty());
    EXPECT_GE(machine->Events(qsim::Unit::Arm).size(), 1u);
    Press("stop");
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(main->GoButtonPressed());
}

// "Normal" goes on capturing until "stop"; with "10 times" chosen every
// capture is saved with its settings, and a saved file loads back.
TEST_F(AcquisitionWithBoards, NormalCapturesUntilStopAndSavesEachCapture)
{
    PlantSignal();
    Boards().script.doneAfter = 1;
    Mode(1);
    main->menutime[0].simulateClick();
    Press("go");
    ASSERT_TRUE(CountReaches(3)) << main->Text21->Text();
    EXPECT_TRUE(Acquisition().Running());
    Press("stop");
    ASSERT_TRUE(Idle());
    const std::string count = main->Text22->Text();
    EXPECT_GE(machine->Events(qsim::Unit::Arm).size(), 3u);
    Pump(300);   // nothing more happens after the loop ended
    EXPECT_EQ(main->Text22->Text(), count);

    for (const char *name : {"savedata 0.dso", "savedata 0.cfg", "savedata 2.dso", "savedata 2.cfg"})
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_EQ(std::filesystem::file_size("savedata 0.dso"), 24u * 8192u);
    if (Count() < 10) {
        EXPECT_TRUE(main->menutime[0].Checked());   // fewer than ten saved
    }

    const uint8_t captured = CaptureData.Sample(1, 77, 0);
    CaptureData.Sample(1, 77, 0) = static_cast<uint8_t>(captured + 1);
    LoadDataFile("savedata 0.dso");
    EXPECT_EQ(CaptureData.Sample(1, 77, 0), captured);
}

// The bridge goes dead while the loop waits for a trigger that never comes:
// within about two seconds the loop ends, the status field says why and one
// box tells the user.
TEST_F(AcquisitionWithBoards, ABridgeThatStopsAnsweringEndsTheLoop)
{
    PlantSignal();
    NoTriggerComes();
    Mode(1);
    Press("go");
    ASSERT_TRUE(PumpUntil([this] { return main->Text21->Text() == "Waiting for  Trigger"; }));
    boxes.clear();
    machine->Faults().answerCalls = 0;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Idle());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_EQ(main->Text21->Text(), "Boards do not answer");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.at(0).text.find("do not answer"), std::string::npos);
    EXPECT_FALSE(main->GoButtonPressed());
    EXPECT_EQ(Count(), 0);
}

// Downloads that fail on the bridge: each capture says "Download failed",
// nothing is counted or saved, and the data set keeps what it held.
TEST_F(AcquisitionWithBoards, FailingBulkReadsAreShownAndNeverSaved)
{
    for (auto fault : {&qsim::BridgeFaults::failBulk, &qsim::BridgeFaults::shortBulk}) {
        machine->Faults() = qsim::BridgeFaults{};
        machine->Faults().*fault = -1;
        PlantSignal();
        Boards().script.doneAfter = 1;
        CaptureData.Sample(1, 77, 0) = 0xA5;
        Mode(0);
        main->menutime[0].simulateClick();
        Press("go");
        ASSERT_TRUE(Idle());
        EXPECT_EQ(main->Text21->Text(), "Download failed");
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(CaptureData.Sample(1, 77, 0), 0xA5);
        EXPECT_FALSE(std::filesystem::exists("savedata 0.dso"));
        main->menutime[0].simulateClick();
    }
}

// "&Reset" with the boards attached: no model dialog, the found model's
// tables, and data set 0 with the reset pattern.
TEST_F(AcquisitionWithBoards, ResetWithBoardsFindsThemAgain)
{
    const int before = startDialogs;
    boxes.clear();
    main->menureset->simulateClick();
    EXPECT_EQ(startDialogs, before);
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.at(0).caption, "Reset Hardware");
    EXPECT_EQ(ModelCode, 15);
    EXPECT_EQ(main->Caption(), "QM-H");
    EXPECT_EQ(CaptureData.Sample(0, 4224, 0), 32);
    EXPECT_EQ(CaptureData.Sample(0, 4225, 0), 0);
}

} // namespace

namespace {

// "Autoset" with the path disabled (as it always is): no device traffic, no
// setting changed.
TEST_F(AcquisitionWithBoards, AutosetDoesNothingWhileDisabled)
{
    ASSERT_EQ(AutosetEnabled, 0);
    const auto usb = machine->usbLog.size();
    const uint8_t rate = RateCode, mode = CaptureMode, depth = Depth;
    const int32_t last = LastCursorPos, trigPos = TrigPos[ViewBuffer[CurView]];
    const int32_t offset = ChannelOffset[0];
    main->Toolbar1_ButtonClick("Autoset");
    EXPECT_EQ(machine->usbLog.size(), usb);
    EXPECT_EQ(RateCode, rate);
    EXPECT_EQ(CaptureMode, mode);
    EXPECT_EQ(Depth, depth);
    EXPECT_EQ(LastCursorPos, last);
    EXPECT_EQ(TrigPos[ViewBuffer[CurView]], trigPos);
    EXPECT_EQ(ChannelOffset[0], offset);
    EXPECT_FALSE(Acquisition().Running());
}

} // namespace
