// The board mode dialog's tables: voltage texts of both kinds of pod and
// how "Update" stores the twelve pods into ThresholdPos and PodMode.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "core/threshold.h"
#include "dialogs/mode.h"

using namespace quintar;

TEST(PodLevels, VoltageTextsOfInputAndOutputPods)
{
    struct Case {
        int listIndex;
        int position;
        const char *text;
    };
    const Case cases[] = {
        // Analyser input: 0 V at 128, 50 mV a step, a higher position lower.
        {1, 128, ".mV"}, {1, 127, "50.mV"}, {1, 129, "-50.mV"}, {1, 108, "1.V"}, {1, 0, "6.4V"}, {1, 255, "-6.35V"},
        // No entry chosen reads as analyser input.
        {-1, 127, "50.mV"},
        // Pattern output: 0 V at 136, 46.8 mV a step.
        {0, 39, "4.54V"}, {0, 98, "1.78V"}, {0, 104, "1.5V"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.listIndex) + " at " + std::to_string(c.position));
        EXPECT_EQ(PodLevelText(c.listIndex, c.position), c.text);
    }
    // The working scale is the one of the last pod shown.
    PodLevelText(0, 60);
    EXPECT_EQ(ThresholdOffset, 136);
    EXPECT_DOUBLE_EQ(VoltScale, 15100000.0 / 255.0 * 2.45 / 3.1);
    EXPECT_EQ(VoltDivisor, 1000);
}

TEST(PodLevels, RangesByMode)
{
    EXPECT_EQ(PodScale(0).min, 39);
    EXPECT_EQ(PodScale(0).max, 104);
    for (int listIndex : {1, -1}) {
        EXPECT_EQ(PodScale(listIndex).min, 0);
        EXPECT_EQ(PodScale(listIndex).max, 255);
    }
}

TEST(PodLevels, StoreGivesBothBytesOfA16ChannelPodTheSameMode)
{
    for (uint8_t &m : PodMode)
        m = 7;
    int32_t positions[kPodCount];
    int choices[kPodCount];
    for (int i = 0; i < kPodCount; ++i) {
        positions[i] = 40 + i;
        choices[i] = 1;
    }
    choices[3] = 0;    // board 2, channels 0-15
    choices[5] = 0;    // board 2, channels 32-39
    choices[10] = -1;  // board 4, channels 16-31: no entry
    StorePods(positions, choices);

    for (int i = 0; i < kPodCount; ++i)
        EXPECT_EQ(ThresholdPos[i], 40 + i);
    uint8_t expected[20];
    for (uint8_t &m : expected)
        m = 1;
    expected[5] = expected[6] = 0;
    expected[9] = 0;
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(PodMode[k], expected[k]) << "byte " << k;
    EXPECT_EQ(PodFirstLane(3), 5);
    EXPECT_EQ(PodFirstLane(5), 9);
    EXPECT_EQ(PodFirstLane(10), 17);
}
