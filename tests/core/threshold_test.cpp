/*
 * Checks how a threshold position becomes a voltage text and how the scale behind it is chosen.
 * Moving a level bar stores the position and refreshes its label; group 0 also drives the main
 * window's bar and text. PodMode picks the range: 1 gives the input scale over 0 to 255, 0 the
 * output scale over 39 to 104. The scale, offset and divisor are globals that keep the values of
 * the last call, so the order of calls matters to the checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "acquisition_fixture.h"
#include "core/threshold.h"
#include "core/mirrors.h"

using namespace quintar;
using quintar::testing::AcquisitionSettings;

// The level bars of the Parameters window, moved as a user would: their
// change handler stores the level and shows its voltage.
TEST_F(AcquisitionSettings, InputThresholdTexts)
{
    // On the input scale a step is 50 mV and 128 is zero: (128 - 148) * 50000 / 1000 = -1000 mV,
    // shown as "-1.V". A whole number keeps its point, and zero shows no digit.
    struct Case {
        int position;
        const char *text;
    };
    const Case cases[] = {
        {148, "-1.V"}, {98, "1.5V"}, {127, "50.mV"}, {129, "-50.mV"}, {128, ".mV"},
        {0, "6.4V"},   {255, "-6.35V"}, {109, "950.mV"}, {108, "1.V"},
    };
    for (int g = 0; g < 3; ++g)
        PodMode[2 * g] = 1;
    for (const Case &c : cases) {
        params->VScroll2[0].setValue(c.position);
        EXPECT_EQ(ThresholdPos[0], c.position);
        EXPECT_EQ(params->Label1[0].Caption(), c.text) << c.position;
        EXPECT_EQ(main->Text1->Text(), c.text) << c.position;
        EXPECT_EQ(main->VScroll1->Value(), c.position);
    }
    EXPECT_DOUBLE_EQ(VoltScale, 50000);
    EXPECT_DOUBLE_EQ(ThresholdOffset, 128);
    EXPECT_EQ(VoltDivisor, 1000);

    // Groups 1 and 2 write only their own label.
    const std::string panel = main->Text1->Text();
    params->VScroll2[2].setValue(148);
    EXPECT_EQ(params->Label1[2].Caption(), "-1.V");
    EXPECT_EQ(ThresholdPos[2], 148);
    EXPECT_EQ(main->Text1->Text(), panel);
}

TEST_F(AcquisitionSettings, GroupSwitchedToOutputTakesTheOutputRange)
{
    for (uint8_t &m : PodMode)
        m = 1;
    params->VScroll2[0].setValue(200);
    ASSERT_EQ(main->Text1->Text(), "-3.6V");

    // Position 200 is valid for an input but above the output range, so the refresh pulls the bar
    // and the stored level down to 104. There (136 - 104) * 46.799 mV gives about 1498 mV.
    PodMode[0] = 0;
    PodMode[1] = 0;
    ShowThresholdVoltage(0);
    EXPECT_EQ(params->VScroll2[0].Min(), 39);
    EXPECT_EQ(params->VScroll2[0].Max(), 104);
    EXPECT_EQ(params->VScroll2[0].Value(), 104);
    EXPECT_EQ(ThresholdPos[0], 104);
    EXPECT_EQ(main->VScroll1->Min(), 39);
    EXPECT_EQ(main->VScroll1->Max(), 104);
    EXPECT_EQ(main->VScroll1->Value(), 104);
    // About 1498 mV, without sign.
    EXPECT_EQ(params->Label1[0].Caption(), "1.5V");
    EXPECT_EQ(main->Text1->Text(), "1.5V");
    EXPECT_NEAR(VoltScale, 46799.494, 0.001);
    EXPECT_DOUBLE_EQ(ThresholdOffset, 136);

    // Another group's output range leaves the panel's bar to lane 0.
    PodMode[0] = 1;
    PodMode[2] = 0;
    params->VScroll2[1].setValue(20);
    ShowThresholdVoltage(1);
    EXPECT_EQ(params->VScroll2[1].Value(), 39);
    EXPECT_EQ(params->Label1[1].Caption(), "4.54V");
    EXPECT_EQ(main->VScroll1->Max(), 255);
    EXPECT_EQ(main->VScroll1->Min(), 0);
}

TEST_F(AcquisitionSettings, InitialLevelComesFromThresholdPos)
{
    for (uint8_t &m : PodMode)
        m = 1;
    ThresholdPos[0] = 127;
    InitThresholdScroll();
    EXPECT_EQ(params->VScroll2[0].Value(), 127);
    EXPECT_EQ(main->Text1->Text(), "50.mV");
}

TEST(SetVoltageScale, FactorByCodeAndFixedScaleForChannels36To39)
{
    struct Case {
        int channel;
        uint8_t code;
        double scale;
    };
    const Case cases[] = {
        {0, 6, 40000}, {10, 0, 400}, {5, 16, 80000000}, {37, 16, 50000}, {36, 0, 50000}, {39, 9, 50000},
        {40, 3, 4000},
    };
    for (const Case &c : cases) {
        VoltCode[c.channel] = c.code;
        // A scale no code yields, so a call that leaves it untouched fails the check. Channels 36
        // to 39 give 50000 whatever their code.
        VoltScale = -1;
        SetVoltageScale(c.channel);
        EXPECT_DOUBLE_EQ(VoltScale, c.scale) << c.channel;
    }
    // A code beyond the table leaves the scale as it was.
    VoltCode[12] = 17;
    VoltScale = 123;
    SetVoltageScale(12);
    EXPECT_DOUBLE_EQ(VoltScale, 123);
}
