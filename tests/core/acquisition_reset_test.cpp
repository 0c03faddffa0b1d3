// "&Reset" in the started program, in demo mode (no board answers; the NT
// family, whose transport keeps a capture waiting for its trigger): the
// running acquisition ends without a download, the detection and the
// demo-model choice run again, the capture data is built afresh and data
// set 0 shows the reset pattern.
#include <gtest/gtest.h>

#include "support/program_fixture.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "app/velmar.h"
#include "core/acquisition.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/reset.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/msgbox_recorder.h"
#include "platform/sysinfo.h"
#include "toolkit/base.h"
#include "views/viewstate.h"
#include "core/mdi_sdi_form.h"
#include "app/acquisition_services.h"

using namespace quintar;

namespace {

class ResetCommand : public testing_support::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixtureT::SetUp();
        main = &StartDemo([this](MDI_SDI &d) {
            ++dialogs;
            if (dialogs == 2) {
                // Opened by the reset: only the model boxes and OK.
                offeredOnlyModels = !d.Option1[0].Visible() && !d.Option1[1].Visible() && !d.Check2->Visible() &&
                                    !d.Label1->Visible() && !d.Label4->Visible() && d.Check1[0].Visible() &&
                                    d.Check1[4].Visible() && d.Command1->Visible();
                d.Check1[3].simulateClick();   // QM-G
            }
        });
    }
    static bool PumpUntil(const std::function<bool()> &done) { return ProgramFixtureT::PumpUntil(done, 5000); }

    Velmar *main = nullptr;
    int dialogs = 0;
    bool offeredOnlyModels = false;
};

TEST_F(ResetCommand, ResetDuringTheTriggerWaitEndsTheLoopAndRebuildsTheData)
{
    ASSERT_EQ(ModelCode, 13);
    main->VScroll3->setValue(1);   // "Normal"
    ASSERT_EQ(CaptureMode, 1);
    CaptureData.Sample(3, 100, 1) = 9;
    BufferInfo[0][0] = 62;
    BufferInfo[1][0] = 17;
    const uint32_t generation = CaptureData.Generation();

    main->Toolbar1->Buttons("go").simulateClick();
    ASSERT_TRUE(PumpUntil([this] { return main->Text21->Text() == "Waiting for  Trigger"; }))
        << main->Text21->Text();
    EXPECT_TRUE(main->GoButtonPressed());

    boxes.clear();
    boxes.answer(qsys::IDCANCEL);
    main->menureset->simulateClick();
    ASSERT_TRUE(PumpUntil([] { return !Acquisition().Running(); }));

    // Detection ran again (no board: Retry/Cancel), then the model choice.
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.at(0).caption, "Reset Hardware");
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(offeredOnlyModels);
    EXPECT_EQ(ModelCode, 14);
    EXPECT_EQ(LastRow, 87);
    EXPECT_EQ(main->Caption(), "QM-G");

    EXPECT_EQ(main->Text21->Text(), "Completed");
    EXPECT_FALSE(main->GoButtonPressed());
    EXPECT_GT(CaptureData.Generation(), generation);
    EXPECT_EQ(CaptureData.Sample(3, 100, 1), 0);
    for (int p = 0; p <= 9; ++p) {
        EXPECT_EQ(CaptureData.Sample(p, 0, 0), 0) << p;
        EXPECT_EQ(CaptureData.Sample(p, 129, 0), 1) << p;
        EXPECT_EQ(CaptureData.Sample(p, 4223, 0), 32) << p;
        EXPECT_EQ(CaptureData.Sample(p, 4224, 0), 32) << p;
        EXPECT_EQ(CaptureData.Sample(p, 4225, 0), 0) << p;
    }
    EXPECT_EQ(CaptureData.Sample(10, 4223, 0), 0);
    EXPECT_EQ(BufferInfo[0][0], 0);   // no data set keeps the offset of a capture it lost
    EXPECT_EQ(BufferInfo[1][0], 0);
    EXPECT_EQ(StopRequest, 1);   // until the next "go"
}

} // namespace
