/*
 * Checks the text table built from the 320 trigger word strings, and the trigger edge text. A word
 * fills 184 characters, 46 for each of four boards; a board holds groups 4 down to 0, eight
 * characters and an 'x' each, and one more 'x'. Channel availability must be set before the table
 * is built, because groups that are not available come out as 'x'.
 */
#include <gtest/gtest.h>

#include <string>

#include "acquisition_fixture.h"
#include "core/trigword.h"
#include "core/mirrors.h"

using namespace quintar;
using quintar::testing::AcquisitionSettings;

namespace {

// Takes the length explicitly, so the result does not depend on a terminating zero.
std::string Table() { return std::string(TriggerPatternText, kTriggerPatternBytes); }

void AllWords(const std::string &text)
{
    for (std::string &w : TriggerWords)
        w = text;
}

// All 160 channels available.
void FourBoardsAllChannels()
{
    ModelCode = 15;
    RateCode = 4;
    SetChannelAvailability();
}

} // namespace

TEST(TriggerWordTable, DontCareWordsGiveAllX)
{
    tk::EnsureApplication();
    FourBoardsAllChannels();
    AllWords("XXXXXXXX");
    BuildTriggerWordTable();
    EXPECT_EQ(Table(), std::string(kTriggerPatternBytes, 'x'));
}

TEST(TriggerWordTable, EachStringLandsInItsGroup)
{
    tk::EnsureApplication();
    FourBoardsAllChannels();
    AllWords("XXXXXXXX");
    TriggerWords[0] = "10XXXXXX";              // word 0, board 0, group 0
    TriggerWords[20 + 10 + 4] = "11111111";    // word 1, board 2, group 4
    // Characters other than 0 and 1 become 'x', so this gives "0xx1xx0x". The start is 15 * 184 +
    // 3 * 46 + 27, since group 1 comes after groups 4, 3 and 2 at nine characters each.
    TriggerWords[20 * 15 + 5 * 3 + 1] = "0x 1X20-";   // word 15, board 3, group 1
    BuildTriggerWordTable();
    std::string expected(kTriggerPatternBytes, 'x');
    expected[36] = '1';
    expected[37] = '0';
    expected.replace(276, 8, "11111111");
    expected.replace(15 * 184 + 3 * 46 + 27, 8, "0xx1xx0x");
    EXPECT_EQ(Table(), expected);
}

TEST(TriggerWordTable, StringsOfAnotherLengthDoNotShiftTheWord)
{
    tk::EnsureApplication();
    FourBoardsAllChannels();
    AllWords("00000000");
    // A short string is filled up with 'x' on the right. The second board, checked last, shows
    // that the text after it has not moved.
    TriggerWords[4] = "1";                 // word 0, board 0, group 4: padded
    TriggerWords[3] = "1111111100";        // group 3: cut to eight
    TriggerWords[2] = "";
    BuildTriggerWordTable();
    EXPECT_EQ(std::string(TriggerPatternText, 46), "1xxxxxxxx11111111xxxxxxxxxx00000000x00000000xx");
    EXPECT_EQ(std::string(TriggerPatternText + 46, 46), "00000000x00000000x00000000x00000000x00000000xx");
}

TEST_F(AcquisitionSettings, UnavailableGroupsAreDontCareUntilTheRateChanges)
{
    // QM-F at rate code 0: channels 8-15 and 24-31 are switched off; boards 1
    // to 3 do not exist.
    AllWords("10101010");
    UseModel(13);
    // Selecting a rate rebuilds the table by itself. Channels 8-15 are group 1 and 24-31 group 3,
    // so those two turn to 'x' while the strings in TriggerWords stay for the next rate.
    SelectRate(PositionOf(0));
    ASSERT_EQ(RateCode, 0);
    const std::string halved = "10101010xxxxxxxxxx10101010xxxxxxxxxx10101010xx";
    for (int w = 0; w < 16; ++w) {
        EXPECT_EQ(std::string(TriggerPatternText + 184 * w, 46), halved) << "word " << w;
        EXPECT_EQ(std::string(TriggerPatternText + 184 * w + 46, 138), std::string(138, 'x')) << "word " << w;
    }

    // Another rate gives the groups back.
    SelectRate(PositionOf(4));
    const std::string full = "10101010x10101010x10101010x10101010x10101010xx";
    for (int w = 0; w < 16; ++w) {
        EXPECT_EQ(std::string(TriggerPatternText + 184 * w, 46), full) << "word " << w;
        EXPECT_EQ(std::string(TriggerPatternText + 184 * w + 46, 138), std::string(138, 'x')) << "word " << w;
    }
}

TEST_F(AcquisitionSettings, TriggerEdgeText)
{
    // Slope 2 counts as "False", and the return to 1 shows that the text follows each change.
    const struct {
        uint8_t slope;
        const char *text;
    } cases[] = {{1, "True"}, {0, "False"}, {2, "False"}, {1, "True"}};
    for (const auto &c : cases) {
        TrigSlop[0] = c.slope;
        ShowTriggerEdge();
        EXPECT_EQ(TriggerEdgeText, c.text);
        EXPECT_EQ(main->Text2->Text(), c.text);
    }
}
