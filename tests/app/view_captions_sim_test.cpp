// The views' captions under "Data1-10 to timing by &auto" in the started
// program (ten data sets, four code-15 boards simulated behind the bridge):
// which data set each shown view shows after captures, and which time of
// last data its window caption names.
#include <gtest/gtest.h>

#include "support/program_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/acquisition_services.h"
#include "app/velmar.h"
#include "core/acquisition.h"
#include "core/capture.h"
#include "core/mdi_sdi_form.h"
#include "core/numtext.h"
#include "core/state.h"
#include "platform/tick.h"
#include "sim/sim.h"
#include "views/form1.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

class ViewCaptions : public testing_support::ProgramFixture {
protected:
    void SetUp() override
    {
        testing_support::ProgramFixture::SetUp();
        machine = qsim::InstallMachine(qsim::MachineSetup::Usb(15));
        machine->logBusCycles = false;
        // Ten data sets and views: the memory box ticked.
        main = &StartProgram([](MDI_SDI &d) { d.Check2->simulateClick(); });
        machine->BridgeBus().acquisition().script.doneAfter = 1;
        main->VScroll3->setValue(0); // "Single"
    }
    // One "Single" capture of every lane holding `value`; the tick counts
    // read just before "go" and after the loop ended.
    void Capture(uint8_t value, uint32_t *before, uint32_t *after)
    {
        for (auto &board : machine->BridgeBus().acquisition().samples)
            for (auto &lane : board)
                lane.assign(20000, value);
        *before = qsys::GetTickCount();
        main->Toolbar1->Buttons("go").simulateClick();
        ASSERT_TRUE(PumpUntil([] { return !Acquisition().Running(); }));
        ASSERT_EQ(main->Text21->Text(), "Completed");
        *after = qsys::GetTickCount();
    }
    // The time of last data the window caption of view v names.
    static std::string CaptionTime(int v)
    {
        const std::string c = TimingViews[v]->Caption();
        const std::string mark = "time of last data=";
        const std::size_t at = c.find(mark);
        return at == std::string::npos ? "(none)" : c.substr(at + mark.size());
    }

    std::shared_ptr<qsim::Machine> machine;
    Velmar *main = nullptr;
};

// Four of ten views shown, "by auto" checked, three "Single" captures: the
// captures fill data sets 0, 1 and 2 (the counter starts at 0), and each
// "go" maps view v onto data set (counter + 1 + v) mod 10, so the newest
// capture is in the last view and the four shown views show data sets 3 to
// 6, never captured: their captions name no time (0). Switching a fifth view
// on gives every shown view its own data set ("Timing n <--data n"), each
// drawn at once with the time its capture completed.
TEST_F(ViewCaptions, ByAutoViewsNameTheTimeOfTheDataSetTheyShow)
{
    ASSERT_EQ(LastBuffer, 9);
    for (int v = 1; v < 4; ++v)
        main->munTiming[v].simulateClick();
    main->data2timingbyauto->simulateClick();
    ASSERT_TRUE(main->data2timingbyauto->Checked());
    EXPECT_EQ(main->munTiming[0].Caption(), "Timing 1 <--data 10^");
    EXPECT_EQ(main->munTiming[3].Caption(), "Timing 4 <--data 7^");
    EXPECT_EQ(main->munTiming[9].Caption(), "Timing 10 <--data 1<----");

    uint32_t before[3], after[3];
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Capture(static_cast<uint8_t>(0x11 * (k + 1)), &before[k], &after[k]);
        EXPECT_EQ(CaptureData.Sample(0, 100, k), 0x11 * (k + 1)) << "capture " << k + 1 << " fills data set " << k;
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(ViewBuffer[v], (k + 1 + v) % 10) << "view " << v;
            EXPECT_EQ(CaptionTime(v), " 0ms") << "view " << v;
        }
        EXPECT_EQ(ViewBuffer[9], k) << "the last view shows the newest capture";
    }
    EXPECT_EQ(main->munTiming[0].Caption(), "Timing 1 <--data 10^") << "the captures leave the items";

    main->munTiming[4].simulateClick();
    for (int v = 0; v < 5; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(main->munTiming[v].Caption(), "Timing" + Str(v + 1) + " <--data" + Str(v + 1));
        EXPECT_EQ(ViewBuffer[v], v);
        if (v >= 3) {
            EXPECT_EQ(CaptionTime(v), " 0ms");
            continue;
        }
        const std::string t = CaptionTime(v);
        ASSERT_GE(t.size(), 4u);
        ASSERT_EQ(t.substr(t.size() - 2), "ms");
        const double ms = std::stod(t.substr(0, t.size() - 2));
        EXPECT_GE(ms, before[v]) << "the time capture " << v + 1 << " completed";
        EXPECT_LE(ms, after[v]);
    }
    EXPECT_EQ(main->munTiming[5].Caption(), "Timing 6 <--data 5^") << "hidden views keep theirs";
}

} // namespace
