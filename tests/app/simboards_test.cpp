// Start-up against the simulated boards chosen by QUINTAR_SIM: the "Reset
// Hardware" box reports the bridge and the main window takes the found model.
#include <gtest/gtest.h>

#include "support/program_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/startup.h"
#include "platform/device.h"
#include "platform/msgbox_recorder.h"
#include "platform/sysinfo.h"
#include "toolkit/base.h"

using namespace quintar;

namespace {

class SimulatedBoards : public testing_support::ProgramFixture {
protected:
    // The variable belongs to the whole process, so it is removed here; otherwise a later test in
    // the same run would still find it set.
    void TearDown() override
    {
        ::unsetenv("QUINTAR_SIM");
        ProgramFixtureT::TearDown();
        qsys::ResetDeviceBackendChoice();
    }
    // Call this before the program is started, since the start-up search is what meets the boards.
    // A null sim removes the variable rather than setting it to an empty text, and a value
    // inherited from the shell is overwritten.
    void Choose(const char *sim)
    {
        if (sim)
            ::setenv("QUINTAR_SIM", sim, 1);
        else
            ::unsetenv("QUINTAR_SIM");
        qsys::ClearDeviceBackend();
        qsys::ResetDeviceBackendChoice();
    }
};

} // namespace

TEST_F(SimulatedBoards, FourBoardsBehindTheBridgeAreReportedAndTakenAsTheModel)
{
    Choose("15");
    Velmar &main = StartProgram();

    ASSERT_GE(boxes.count(), 1u);
    const auto &box = boxes.at(0);
    EXPECT_EQ(box.caption, "Reset Hardware");
    // The mask keeps only the button set, so an icon or default-button flag in the type does not
    // matter.
    EXPECT_EQ(box.type & qsys::MB_TYPEMASK, qsys::MB_OK);
    EXPECT_NE(box.text.find("Usb2.0 Port be connected"), std::string::npos) << box.text;
    EXPECT_EQ(ModelCode, 15);
    EXPECT_EQ(BoardReturnCode, 15);
    EXPECT_EQ(main.Caption(), "QM-H");
}

TEST_F(SimulatedBoards, WithoutTheSimulatorNoBoardAnswers)
{
    Choose(nullptr);
    StartDemo();

    // An assertion, because reading box 0 below needs at least one recorded box.
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.at(0).caption, "Reset Hardware");
    EXPECT_EQ(boxes.at(0).type & qsys::MB_TYPEMASK, qsys::MB_RETRYCANCEL);
    EXPECT_EQ(BoardReturnCode, 0);
}
