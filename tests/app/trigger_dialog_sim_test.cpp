// The trigger dialog end to end: the program started offscreen against four
// simulated boards; what "Update" takes over reaches the boards' trigger RAM,
// count and qualifier at the next "go".
#include <gtest/gtest.h>

#include "support/boards_fixture.h"

#include <QLineEdit>

#include <memory>
#include <string>

#include "app/acquisition_services.h"
#include "app/velmar.h"
#include "core/acquisition.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/settings_forms.h"
#include "core/trigword.h"
#include "dialogs/grouptables.h"
#include "dialogs/state_form.h"
#include "dialogs/trig_form.h"
#include "views/viewstate.h"
#include "sim/sim.h"

using namespace quintar;

namespace {

class TriggerDialogWithBoards : public testing_support::BoardsFixture {
protected:
    void SetUp() override
    {
        BoardsFixtureT::SetUp();
        TriggerOnTheSignal();
    }
};

} // namespace

TEST_F(TriggerDialogWithBoards, UpdateReachesTheBoardsAtTheNextGo)
{
    main->mnutrigger->simulateClick();
    trig *f = LoadedForm<trig>();
    ASSERT_NE(f, nullptr);
    // Word 0, board 1, channels 7..0: channel 0 high; ten occurrences.
    f->Text2[0].lineEdit()->selectAll();
    f->Text2[0].simulateTyping("XXXXXXX1");
    f->Option2[1].simulateClick();
    f->Combo3->simulatePick(9);
    f->Command1->simulatePress();
    ASSERT_EQ(TriggerWords[0], "XXXXXXX1");

    Press("go");
    ASSERT_TRUE(PumpUntil([] { return !Acquisition().Running(); }));
    EXPECT_EQ(main->Text21->Text(), "Completed");

    const qsim::BoardState &b0 = machine->BridgeBus().board(0);
    EXPECT_EQ(b0.countLatch, 0xF6) << "the inverted count 10";
    EXPECT_EQ(b0.reg[3] & 0x98, 0x80) << "the occurrence qualifier";
    // The trigger RAM the boards received finds the rising channel 0.
    EXPECT_EQ(machine->BridgeBus().acquisition().triggerSample, kEdge);
    EXPECT_FALSE(machine->BridgeBus().acquisition().forced);
    EXPECT_EQ(CaptureData.Sample(0, kPretrigger - 1, 0), 0);
    EXPECT_EQ(CaptureData.Sample(0, kPretrigger, 0), 1);

    // A word the signal never matches: the next "Single" waits for ever.
    f->Text2[0].lineEdit()->selectAll();
    f->Text2[0].simulateTyping("XXXXXX1X");
    f->Command1->simulatePress();
    Press("go");
    Pump(500);
    EXPECT_TRUE(Acquisition().Running());
    EXPECT_EQ(machine->BridgeBus().acquisition().triggerSample, -1);
    Press("stop");
    EXPECT_TRUE(PumpUntil([] { return !Acquisition().Running(); }));
}

// "&Reset" and a settings load close both dialogs, so that their next
// opening shows the tables as they are then; the reset also brings the
// built-in groups back.
TEST_F(TriggerDialogWithBoards, ResetAndSettingsLoadCloseTheDialogs)
{
    main->munsTATE->simulateClick();
    state *editor = LoadedForm<state>();
    ASSERT_NE(editor, nullptr);
    editor->Text1[0].setText("Mine");
    ASSERT_EQ(TrackName[0][0], "Mine");
    main->mnutrigger->simulateClick();
    ASSERT_NE(LoadedForm<trig>(), nullptr);

    main->menureset->simulateClick();
    EXPECT_EQ(LoadedForm<state>(), nullptr);
    EXPECT_EQ(LoadedForm<trig>(), nullptr);
    EXPECT_EQ(GroupName[0], "Hex 23-0");
    EXPECT_EQ(TrackName[0][0], "Hex 23-0");

    main->munsTATE->simulateClick();
    main->mnutrigger->simulateClick();
    SaveSettings("other.ini");
    GroupName[3] = "Changed";
    LoadSettings("other.ini");
    EXPECT_EQ(LoadedForm<state>(), nullptr);
    EXPECT_EQ(LoadedForm<trig>(), nullptr);
    EXPECT_EQ(GroupName[3], "Dec39-24");
}
