// Settings edited in the Parameters window, the panel and the external
// clock dialog reach the boards: the program started offscreen against four
// simulated boards of code 15, "go" pressed, and the simulator's decoders
// read what the boards latched.
#include <gtest/gtest.h>

#include "support/boards_fixture.h"

#include <memory>
#include <set>
#include <string>

#include "app/acquisition_services.h"
#include "app/velmar.h"
#include "core/acquisition.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/state.h"
#include "dialogs/extclock.h"
#include "dialogs/extclock_form.h"
#include "dialogs/form2.h"
#include "sim/sim.h"

using namespace quintar;

namespace {

class ParametersReachTheBoards : public testing_support::BoardsFixture {
protected:
    void SetUp() override
    {
        BoardsFixtureT::SetUp();
        params = &DefaultForm<Form2>();
        Boards().script.doneAfter = 1;
    }
    // One "Single" capture.
    void Capture()
    {
        const std::size_t arms = Boards().arms;
        Press("go");
        ASSERT_TRUE(Idle());
        ASSERT_EQ(Boards().arms, arms + 1);
    }

    // The clock-source fields latch A of board 0 took since the last arm (the
    // start programs the clock after its start strobe; the download parks it
    // at 7 afterwards, so the field at the end says nothing).
    std::set<int> FieldsSinceLastArm() const
    {
        std::set<int> fields;
        for (const qsim::Latched &l : machine->latched) {
            if (l.board != 0)
                continue;
            if (l.unit == qsim::Unit::LatchA)
                fields.insert(static_cast<int>(l.value >> 5));
            else if (l.unit == qsim::Unit::Arm)
                fields.clear();
        }
        return fields;
    }

    Form2 *params = nullptr;
};

TEST_F(ParametersReachTheBoards, RateThresholdsAndClockTerms)
{
    ASSERT_EQ(ModelCode, 15);
    main->Parameter_window->simulateClick();
    ASSERT_TRUE(params->Visible());
    params->Combo4->simulatePick(0); // "Single"
    ASSERT_EQ(DepthIndex, 0);

    // Rate "50MSa(20ns)" (code 5): synthesiser word 0x08B408, divider 0.
    tk::ComboBox &rates = params->Combo1[1];
    ASSERT_EQ(rates.List(3), "50MSa(20ns)");
    rates.simulatePick(3);
    ASSERT_EQ(RateCode, 5);
    // Thresholds: board 1's channels 16-31 in the window, 0-15 in the panel.
    params->VScroll2[1].simulateArrowClick(true);
    main->VScroll1->simulateArrowClick(false);
    ASSERT_EQ(ThresholdPos[1], 99);
    ASSERT_EQ(ThresholdPos[0], 97);
    Capture();
    EXPECT_EQ(Board(0).synthRate.word, 0x08B408u);
    EXPECT_EQ(Board(0).counter[0].count, 0);
    EXPECT_EQ(FieldsSinceLastArm().count(1), 1u) << "internal clock";
    EXPECT_EQ(FieldsSinceLastArm().count(6), 0u);
    // The threshold DACs take the inverted positions.
    EXPECT_EQ(Board(0).serial.at(4), static_cast<uint8_t>(~97));
    EXPECT_EQ(Board(0).serial.at(2), static_cast<uint8_t>(~99));
    EXPECT_EQ(Board(0).serial.at(1), static_cast<uint8_t>(~98));
    EXPECT_EQ(Board(1).serial.at(4), static_cast<uint8_t>(~98));

    // A user-defined clock qualified by ext7 high (the other terms unused),
    // through the Source menu and the dialog's "Update".
    main->mnurising[2].simulateClick();
    ext &dialog = DefaultForm<ext>();
    ASSERT_TRUE(dialog.Visible());
    dialog.Text1[0].setSelStart(0);
    dialog.Text1[0].setSelLength(8);
    dialog.Text1[0].simulateTyping("1XXXXXXX");
    dialog.Combo1->simulatePick(0);
    dialog.Command1->simulatePress();
    ASSERT_EQ(ClockSource, 3);
    Capture();
    const qsim::BoardState &b0 = Board(0);
    EXPECT_EQ(FieldsSinceLastArm().count(6), 1u) << "qualified external clock";
    EXPECT_EQ(FieldsSinceLastArm().count(1), 0u);
    EXPECT_GT(b0.qualifierRamWrites, 0u);
    for (int e = 0; e < 256; ++e)
        ASSERT_EQ(b0.qualifierRam[static_cast<std::size_t>(e)], (e & 0x80) != 0 ? 1 : 0) << "entry " << e;
}

} // namespace
