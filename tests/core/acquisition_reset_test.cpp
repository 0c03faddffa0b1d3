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
#include <ostream>
#include <string>

#include "app/acquisition_services.h"
#include "app/velmar.h"
#include "core/acquisition.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/mdi_sdi_form.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/reset.h"
#include "core/startup.h"
#include "core/state.h"
#include "dialogs/form2.h"
#include "platform/msgbox_recorder.h"
#include "platform/sysinfo.h"
#include "toolkit/base.h"
#include "views/viewstate.h"

#include <vector>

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

// "&Reset" into another model family: the rate and the memory depth are
// applied again within the new model's lists. The rate keeps its code
// where the new list offers it, else takes the next slower entry; the memory
// position drops to the last entry of a shorter list. The panel, the
// Parameters window's lists and what the next "go" uses agree.
struct FamilyCase {
    const char *name;
    int startBox, resetBox; // Check1 index: 0 QM-A, 1 QM-B, 2 QM-F, 3 QM-G, 4 QM-H
    int ratePos, memoryPos; // chosen on the panel before the reset
    uint8_t model, rateList, rateCode;
    int ratePosAfter;
    const char *rateText;
    std::vector<std::string> depths;
    int memoryPosAfter;
    const char *memoryText;
    int32_t length;
};
void PrintTo(const FamilyCase &c, std::ostream *os) { *os << c.name; }

class ResetIntoAnotherFamily : public testing_support::ProgramFixtureT<::testing::TestWithParam<FamilyCase>> {
protected:
    void SetUp() override
    {
        ProgramFixtureT::SetUp();
        main = &StartDemo([this](MDI_SDI &d) {
            ++dialogs;
            d.Check1[dialogs == 1 ? GetParam().startBox : GetParam().resetBox].simulateClick();
        });
    }
    Velmar *main = nullptr;
    int dialogs = 0;
};

TEST_P(ResetIntoAnotherFamily, RateAndMemoryLieInTheNewModelsLists)
{
    const FamilyCase &c = GetParam();
    Form2 &params = DefaultForm<Form2>();
    main->Parameter_window->simulateClick(); // shown, so its lists follow the panel
    main->VScroll5->setValue(c.ratePos);
    main->VScroll4->setValue(c.memoryPos);
    ASSERT_EQ(main->VScroll4->Value(), c.memoryPos);

    boxes.answer(qsys::IDCANCEL);
    ReArm = 0;
    main->menureset->simulateClick();
    ASSERT_EQ(dialogs, 2);
    ASSERT_EQ(ModelCode, c.model);

    EXPECT_EQ(RateList, c.rateList);
    EXPECT_EQ(main->VScroll5->Value(), c.ratePosAfter);
    EXPECT_EQ(RatePos, c.ratePosAfter);
    EXPECT_EQ(RateCode, c.rateCode);
    EXPECT_EQ(main->Text5->Text(), c.rateText);
    EXPECT_EQ(params.Combo1[c.rateList].ListIndex(), c.ratePosAfter);
    EXPECT_EQ(params.Combo1[c.rateList].ItemData(c.ratePosAfter), c.rateCode);

    std::vector<std::string> depths;
    for (int i = 0; i < params.Combo3[0].ListCount(); ++i)
        depths.push_back(params.Combo3[0].List(i));
    EXPECT_EQ(depths, c.depths);
    EXPECT_EQ(main->VScroll4->Max(), static_cast<int>(c.depths.size()) - 1);
    EXPECT_EQ(main->VScroll4->Value(), c.memoryPosAfter);
    EXPECT_EQ(params.Combo3[0].ListIndex(), c.memoryPosAfter);
    EXPECT_EQ(main->Text4->Text(), c.memoryText);
    EXPECT_EQ(ABuflen, c.length);
    EXPECT_EQ(LastCursorPos, c.length - (c.length == 65536 ? 128 : 32));
    EXPECT_EQ(ReArm, 1) << "the next \"go\" sets the boards up afresh";
}

INSTANTIATE_TEST_SUITE_P(
    Families, ResetIntoAnotherFamily,
    ::testing::Values(
        FamilyCase{"QmFToQmA", 2, 0, 2, 2, 6, 0, 4, 1, "100Mhz", {"8k", "32k"}, 1, "32k", 32768},
        FamilyCase{"QmFAt500MhzToQmB", 2, 1, 0, 1, 7, 0, 3, 0, "200Mhz", {"16k", "64k"}, 1, "64k", 65536},
        FamilyCase{"QmAToQmH", 0, 4, 2, 1, 15, 1, 5, 3, "50Mhz", {"8k", "128k", "256k"}, 1, "128k", 131072},
        FamilyCase{"QmFToQmG", 2, 3, 1, 2, 14, 1, 2, 1, "250Mhz", {"8k", "128k", "256k"}, 2, "256k", 262144}),
    [](const ::testing::TestParamInfo<FamilyCase> &i) { return std::string(i.param.name); });

} // namespace
