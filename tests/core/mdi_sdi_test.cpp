/*
 * Drives the start-up dialog through its controls and reads the outcome from globals: the model,
 * the number of data sets, the window mode and the result text. The fixture puts those globals
 * into a known state before it shows the dialog, because earlier tests leave their values behind.
 * The last test checks the memory texts without a dialog.
 */
#include <gtest/gtest.h>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "toolkit/base.h"
#include "core/mdi_sdi_form.h"

using namespace quintar;

namespace {

class StartDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        tk::EnsureApplication();
        DemoModelChoice = 2;    // start-up's default
        ModelCode = 0;
        // LastBuffer is the index of the last data set, so 9 stands for ten sets. An unticked
        // memory box lowers it to 1.
        LastBuffer = 9;
        StartDialogResult.clear();
        MdiMode = false;
        dialog = &DefaultForm<MDI_SDI>();
        for (int i = 0; i < 5; ++i)
            dialog->Check1[i].setVisible(true);
        dialog->Show();
    }
    MDI_SDI *dialog = nullptr;
};

} // namespace

TEST_F(StartDialog, DemoModeDefaultsToQmF)
{
    dialog->Command1->simulatePress();
    EXPECT_EQ(ModelCode, 13);
    EXPECT_EQ(StartDialogResult, "OK");
    EXPECT_TRUE(MdiMode);
    EXPECT_EQ(LastBuffer, 1);   // memory box not ticked
    EXPECT_EQ(CaptureData.LastSet(), 1);
    EXPECT_EQ(DefaultForm<Velmar>().Caption(), "QM-F");
}

TEST_F(StartDialog, TheBoxClickedLastWinsAndTheTickedMemoryBoxKeepsTheDataSets)
{
    dialog->Check1[0].simulateClick();
    dialog->Check1[3].simulateClick();
    EXPECT_EQ(dialog->Check1[0].Value(), 1);
    dialog->Check2->simulateClick();
    dialog->Option1[1].simulateClick();
    dialog->Command1->simulatePress();
    // Box 3 was clicked after box 0, so its model 14 wins although box 0 is still ticked.
    EXPECT_EQ(ModelCode, 14);
    EXPECT_EQ(LastBuffer, 9);
    EXPECT_EQ(CaptureData.LastSet(), 9);
    EXPECT_FALSE(MdiMode);
}

TEST_F(StartDialog, UntickingABoxAlsoCounts)
{
    dialog->Check1[4].simulateClick();
    dialog->Check1[1].simulateClick();
    dialog->Check1[4].simulateClick();   // unticked, still the last change
    dialog->Command1->simulatePress();
    EXPECT_EQ(ModelCode, 15);
}

TEST_F(StartDialog, AFoundModelIsKept)
{
    // A model other than 0 counts as detected, so the tick in box 4, which would otherwise give
    // 15, has no effect.
    ModelCode = 7;
    dialog->Check1[4].simulateClick();
    dialog->Command1->simulatePress();
    EXPECT_EQ(ModelCode, 7);
}

TEST_F(StartDialog, ClosingActsAsOk)
{
    dialog->Check1[0].simulateClick();
    ASSERT_TRUE(UnloadForm<MDI_SDI>());
    EXPECT_EQ(StartDialogResult, "OK");
    EXPECT_EQ(ModelCode, 6);
    EXPECT_EQ(LastBuffer, 1);
}

TEST_F(StartDialog, ResetVariantChangesOnlyTheModel)
{
    // The reset hides the layout and memory choices.
    dialog->Option1[0].setVisible(false);
    dialog->Option1[1].setVisible(false);
    dialog->Check2->setVisible(false);
    for (auto *l : {dialog->Label1.get(), dialog->Label2.get(), dialog->Label3.get(), dialog->Label4.get()})
        l->setVisible(false);
    // The option is set although it is hidden; MdiMode must stay as SetUp left it, as must
    // LastBuffer.
    dialog->Option1[1].setValue(true);
    dialog->Check1[1].simulateClick();
    dialog->Command1->simulatePress();
    EXPECT_EQ(ModelCode, 7);
    EXPECT_EQ(LastBuffer, 9);
    EXPECT_FALSE(MdiMode);
    EXPECT_EQ(CaptureData.LastSet(), 9);
}

TEST(StartDialogTexts, MemoryLines)
{
    // 8 x 2^30 bytes divided by 1024 are 8,388,608 KB.
    EXPECT_EQ(TotalMemoryText(8ull << 30), "System memory size is 8,388,608KB");
    // The argument is the share in use: 100 - 37 = 63. At 100 the remaining 0 prints as no digit.
    EXPECT_EQ(FreeMemoryText(37), "Available memory  is 63%");
    EXPECT_EQ(FreeMemoryText(100), "Available memory  is %");
    EXPECT_EQ(MoreDataSetsText(9), " Open  10 timings when it has enough available memory.");
}
