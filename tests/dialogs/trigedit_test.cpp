// The trigger dialog's pure procedures: trigger words from group values,
// the count list and the duration label.
#include "dialogs/trigedit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/rate.h"
#include "core/trigword.h"
#include "dialogs/grouptables.h"

using namespace quintar;

namespace {

// Checks how group values become trigger word strings, and how a list index becomes a count or a
// duration, without opening a dialog. SetGroup lays a group on consecutive channels, the slots of
// a word name groups and give their values, and ComputeWordFromGroups writes the bits into
// TriggerWords. All of this passes through globals, so the target word, slots and radix must be
// set before the call.
void SetGroup(int g, int bits, int firstChannel)
{
    GroupTopBit[g] = bits - 1;
    for (int b = 0; b < bits; ++b)
        GroupChannel[g][b] = firstChannel + b;
}

// Slots start on group 20 with an empty value, which writes nothing, so each test sees only the
// slots it fills. Word 3 is the target because it has neighbours on both sides that a wrong index
// would hit.
class WordFromGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (std::string &w : TriggerWords)
            w = "XXXXXXXX";
        SetGroup(20, 8, 0);    // channels 0..7
        SetGroup(21, 16, 0);   // channels 0..15
        SetGroup(22, 4, 4);    // channels 4..7
        SetGroup(23, 8, 40);   // board 2, channels 0..7
        for (int s = 0; s < 4; ++s) {
            WordGroupSlot[kWord][s] = 20;
            WordGroupValue[kWord][s] = "";
        }
        WordGroupRadix[kWord] = 0;
        GroupTargetWord = kWord;
    }
    static constexpr int kWord = 3;
    // String i covers channels 8 * i to 8 * i + 7, highest first.
    std::string String(int i) const { return TriggerWords[20 * kWord + i]; }
};

} // namespace

TEST_F(WordFromGroups, ValuesByRadix)
{
    struct Case {
        const char *text;
        int radix;
        const char *string0;   // channels 7..0
    } cases[] = {
        {"A5", 0, "10100101"},   {"a5", 0, "10100101"},    {"165", 1, "10100101"}, {"A5", 1, "XXXXXXXX"},
        {"", 0, "XXXXXXXX"},     {"", 1, "XXXXXXXX"},      {"XX", 0, "XXXXXXXX"},  {"XX", 1, "XXXXXXXX"},
        {"0", 0, "00000000"},    {"0", 1, "00000000"},     {"-91", 1, "10100101"}, {"1FF", 0, "11111111"},
        {"2.5", 1, "00000010"},  {"A5", 2, "XXXXXXXX"},
    };
    // "-91" gives 256 - 91 = 165, the bits of A5, and "1FF" keeps only its low eight bits.
    for (const Case &c : cases) {
        SetUp();
        WordGroupValue[kWord][0] = c.text;
        WordGroupRadix[kWord] = c.radix;
        ComputeWordFromGroups();
        EXPECT_EQ(String(0), c.string0) << '"' << c.text << "\" radix " << c.radix;
        for (int i = 1; i < 20; ++i)
            ASSERT_EQ(String(i), "XXXXXXXX") << i;
    }
}

TEST_F(WordFromGroups, NegativeDecimalGivesTwosComplementBits)
{
    WordGroupSlot[kWord][0] = 21;
    WordGroupValue[kWord][0] = "-2";
    WordGroupRadix[kWord] = 1;
    ComputeWordFromGroups();
    // -2 in 16 bits is FFFE: the low byte goes to string 0, the high byte to string 1.
    EXPECT_EQ(String(0), "11111110");
    EXPECT_EQ(String(1), "11111111");
    EXPECT_EQ(String(2), "XXXXXXXX");
}

TEST_F(WordFromGroups, LaterSlotWinsAndOtherChannelsStay)
{
    TriggerWords[20 * kWord + 0] = "1X0X1X0X";
    WordGroupSlot[kWord][0] = 20;
    WordGroupValue[kWord][0] = "FF";
    WordGroupSlot[kWord][1] = 22;
    WordGroupValue[kWord][1] = "0";
    WordGroupSlot[kWord][2] = 23;
    WordGroupValue[kWord][2] = "81";
    WordGroupSlot[kWord][3] = 20;
    WordGroupValue[kWord][3] = "XX";   // skipped: does not undo the slots before
    ComputeWordFromGroups();
    // FF sets channels 0 to 7, then slot 1 clears channels 4 to 7, leaving 00001111.
    EXPECT_EQ(String(0), "00001111");
    EXPECT_EQ(String(5), "10000001");
    EXPECT_EQ(String(1), "XXXXXXXX");
    // Other words are not touched.
    EXPECT_EQ(TriggerWords[20 * (kWord - 1)], "XXXXXXXX");
}

TEST_F(WordFromGroups, ChannelsBeyondTheWordAndShortStrings)
{
    // A channel past the last board would be the next word's first string.
    SetGroup(24, 2, 159);
    // Value 3 sets both bits, but channel 160 would be string 20 * 3 + 20 = 80, which belongs to
    // word 4.
    WordGroupSlot[kWord][0] = 24;
    WordGroupValue[kWord][0] = "3";
    TriggerWords[20 * kWord + 19] = "1";
    ComputeWordFromGroups();
    EXPECT_EQ(String(19), "1XXXXXXX") << "channel 159 is the first character";
    EXPECT_EQ(TriggerWords[20 * (kWord + 1)], "XXXXXXXX");
    // A slot naming no group is skipped.
    WordGroupSlot[kWord][0] = 30;
    ComputeWordFromGroups();
}

TEST(TriggerCountList, EntriesAndDurationByRate)
{
    struct Case {
        uint8_t rate;
        const char *first, *last;
    } cases[] = {{0, "4", "1020"}, {2, "2", "510"}, {4, "1", "255"}, {33, "1", "255"}};
    for (const Case &c : cases) {
        RateCode = c.rate;
        SetSamplePeriod();
        // Index i stands for i + 1 steps: at rate 0 a step is 4, so index 254 gives 255 * 4 =
        // 1020.
        EXPECT_EQ(CountEntryText(0, true), c.first) << int(c.rate);
        EXPECT_EQ(CountEntryText(254, true), c.last) << int(c.rate);
        EXPECT_EQ(CountEntryText(0, false), "1");
        EXPECT_EQ(CountEntryText(254, false), "255");
    }
    RateCode = 2;
    SetSamplePeriod();
    EXPECT_EQ(DurationText(2), FormatTime(6));
    EXPECT_EQ(DurationText(2), "24.ns");
    RateCode = 0;
    SetSamplePeriod();
    EXPECT_EQ(DurationText(2), "");
    RateCode = 1;
    EXPECT_EQ(DurationText(0), "");
}
