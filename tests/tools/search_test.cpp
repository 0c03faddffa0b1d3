// The search dialog's state tier: the word normalisation and the pattern it
// packs, the words built from group values and from the levels at a cursor,
// and searches through the real view library on a small data set.
#include "tools/search.h"

#include <gtest/gtest.h>

#include <string>

#include "core/capture.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "dialogs/grouptables.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

const std::string kAllX(40, 'x');
const std::string kAllBigX(40, 'X');

} // namespace

TEST(SearchWords, Text2SearchdataNormalisesAndPacksEveryWord)
{
    const struct {
        const char *text;
        const char *shown;   // nullptr: 40 x 'x'
        int32_t value, valueHigh, mask, maskHigh;
    } kCases[] = {
        {"", nullptr, 0, 0, 0xFFFFFF, 0xFFFF},
        {"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", nullptr, 0, 0, 0xFFFFFF, 0xFFFF},
        // D39..D24, D23..D16 don't care, D15..D8, D7..D0 mixed.
        {"1111000011110000XXXXXXXX010101011x0X1x0X", "1111000011110000xxxxxxxx010101011x0x1x0x", 0x005588, 0xF0F0,
         0xFF0055, 0},
        {"1000000000000000000000000000000000000001", "1000000000000000000000000000000000000001", 1, 0x8000, 0, 0},
        {"0000000000000000000000000000000000000000", "0000000000000000000000000000000000000000", 0, 0, 0, 0},
        // Short: the missing positions are don't care.
        {"11", "11xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 0, 0xC000, 0xFFFFFF, 0x3FFF},
        // Other characters become 'x'; characters past 40 are cut.
        {"2a-1 0", "xxx1x0xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 0, 0x1000, 0xFFFFFF, 0xEBFF},
        {"111111111111111111111111111111111111111100", "1111111111111111111111111111111111111111", 0xFFFFFF, 0xFFFF, 0,
         0},
    };
    for (const auto &c : kCases) {
        // The same text in each word slot lands in that board's four elements.
        for (int i = 0; i < 4; ++i) {
            SearchWordTexts words{"0", "0", "0", "0"};
            words[static_cast<std::size_t>(i)] = c.text;
            for (int32_t &e : SearchPattern)
                e = -7;
            Text2Searchdata(words);
            EXPECT_EQ(words[static_cast<std::size_t>(i)], c.shown ? std::string(c.shown) : kAllX) << c.text;
            EXPECT_EQ(SearchPattern[4 * i], c.value) << c.text << " word " << i;
            EXPECT_EQ(SearchPattern[4 * i + 1], c.valueHigh) << c.text << " word " << i;
            EXPECT_EQ(SearchPattern[4 * i + 2], c.mask) << c.text << " word " << i;
            EXPECT_EQ(SearchPattern[4 * i + 3], c.maskHigh) << c.text << " word " << i;
            for (int j = 0; j < 4; ++j) {
                if (j == i)
                    continue;
                EXPECT_EQ(words[static_cast<std::size_t>(j)], "0" + std::string(39, 'x'));
                EXPECT_EQ(SearchPattern[4 * j + 1], 0) << "D39 of word " << j << " must be 0";
                EXPECT_EQ(SearchPattern[4 * j + 3], 0x7FFF);
            }
        }
    }
}

namespace {

class GroupsToWords : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int g = 0; g < kGroups; ++g) {
            GroupTopBit[g] = -1;
            for (int32_t &c : GroupChannel[g])
                c = 0;
        }
        // Group 5: D7..D0 of board 1; group 6: D47..D40 (board 2's D7..D0);
        // group 7: D39 and D160..D162, which no search word holds.
        Group(5, {0, 1, 2, 3, 4, 5, 6, 7});
        Group(6, {40, 41, 42, 43, 44, 45, 46, 47});
        Group(7, {39, 160, 161, 167});
        for (int k = 0; k < 4; ++k) {
            SearchWord[k] = kAllBigX;
            SearchGroup[k] = 12 + k;
            SearchGroupValue[k] = "XX";
        }
        SearchRadix[0] = 0;
    }
    static void Group(int g, std::initializer_list<int32_t> channels)
    {
        int b = 0;
        for (int32_t c : channels)
            GroupChannel[g][b++] = c;
        GroupTopBit[g] = b - 1;
    }
};

} // namespace

TEST_F(GroupsToWords, EachRowWritesItsValueIntoTheChannelsOfItsGroup)
{
    const struct {
        int32_t groups[4];
        const char *values[4];
        int32_t radix;
        std::string word0, word1;
    } kCases[] = {
        {{5, 0, 0, 0}, {"1F", "XX", "XX", "XX"}, 0, std::string(32, 'X') + "00011111", kAllBigX},
        {{5, 0, 0, 0}, {"12", "XX", "XX", "XX"}, 1, std::string(32, 'X') + "00001100", kAllBigX},
        {{5, 0, 0, 0}, {"XX", "", "XX", "XX"}, 0, kAllBigX, kAllBigX},
        {{5, 5, 0, 0}, {"XX", "", "XX", "XX"}, 1, kAllBigX, kAllBigX},
        {{5, 0, 0, 0}, {"0", "XX", "XX", "XX"}, 0, std::string(32, 'X') + "00000000", kAllBigX},
        // A later row wins for the channels it shares with an earlier one.
        {{5, 5, 0, 0}, {"FF", "0", "XX", "XX"}, 0, std::string(32, 'X') + "00000000", kAllBigX},
        {{5, 5, 0, 0}, {"0", "A5", "XX", "XX"}, 0, std::string(32, 'X') + "10100101", kAllBigX},
        // Board 2's channels go to word 2.
        {{6, 5, 0, 0}, {"81", "3", "XX", "XX"}, 0, std::string(32, 'X') + "00000011",
         std::string(32, 'X') + "10000001"},
        // D39 is character 1; members on channels 160 and above are skipped.
        {{7, 0, 0, 0}, {"F", "XX", "XX", "XX"}, 0, "1" + std::string(39, 'X'), kAllBigX},
        // A group outside 0..29 and a radix other than 0 and 1 write nothing.
        {{30, -1, 255, 0}, {"1F", "1F", "1F", "XX"}, 0, kAllBigX, kAllBigX},
        {{5, 0, 0, 0}, {"1F", "XX", "XX", "XX"}, 2, kAllBigX, kAllBigX},
    };
    for (const auto &c : kCases) {
        SetUp();
        for (int k = 0; k < 4; ++k) {
            SearchGroup[k] = c.groups[k];
            SearchGroupValue[k] = c.values[k];
        }
        SearchRadix[0] = c.radix;
        GroupsToSearchWords();
        EXPECT_EQ(SearchWord[0], c.word0) << c.values[0] << " / " << c.values[1] << " radix " << c.radix;
        EXPECT_EQ(SearchWord[1], c.word1) << c.values[0] << " / " << c.values[1] << " radix " << c.radix;
        EXPECT_EQ(SearchWord[2], kAllBigX);
        EXPECT_EQ(SearchWord[3], kAllBigX);
    }
}

TEST_F(GroupsToWords, AShortWordIsPaddedBeforeItIsWritten)
{
    SearchWord[0] = "1";
    SearchGroup[0] = 5;
    SearchGroupValue[0] = "1";
    GroupsToSearchWords();
    EXPECT_EQ(SearchWord[0], "1" + std::string(31, 'X') + "00000001");
}

TEST(SearchWords, ValidSearchGroupIsZeroToTwentyNine)
{
    EXPECT_TRUE(ValidSearchGroup(0));
    EXPECT_TRUE(ValidSearchGroup(29));
    EXPECT_FALSE(ValidSearchGroup(30));
    EXPECT_FALSE(ValidSearchGroup(-1));
}

TEST(SearchWords, CursorLevelWordsPutEachBoardsD39First)
{
    uint8_t levels[168] = {};
    levels[47] = 1;    // D39 of board 1 with the default rows
    levels[8] = 1;     // D0 of board 1
    levels[86] = 1;    // D38 of board 2
    levels[167] = 1;   // D39 of board 4
    levels[128] = 1;   // D0 of board 4
    levels[7] = 1;     // a group row: in no word
    const SearchWordTexts words = CursorLevelWords(levels);
    EXPECT_EQ(words[0], "1" + std::string(38, '0') + "1");
    EXPECT_EQ(words[1], "01" + std::string(38, '0'));
    EXPECT_EQ(words[2], std::string(40, '0'));
    EXPECT_EQ(words[3], "1" + std::string(38, '0') + "1");
}

// ---------------------------------------------------------------- searches

namespace {

constexpr int32_t kLength = 1000;   // LastCursorPos: positions 0..998 forwards

// View 0 shows data set 1 of a capture of two data sets; board b's byte k
// of sample s is at plane 5b + k (or 6b + k in the per-board layout).
class SearchData : public ::testing::Test {
protected:
    void SetUp() override
    {
        CaptureData.Create(1);
        LastBuffer = 1;
        ModelCode = 13;
        RateCode = 4;
        LastCursorPos = kLength;
        ABuflen = kLength;
        ViewBuffer[0] = 1;
        BufferInfo[0][0] = 0;
        BufferInfo[1][0] = 0;
        for (int k = 0; k < 3; ++k)
            ViewPos[0][k] = 0;
        for (int r = 0; r < kRows; ++r)
            TrackSource[0][r] = static_cast<uint8_t>(r < 8 ? r : 30 + r - 8);
        // Board 1, D7..D0 = A5 at 100, 300 and 700 of data set 1; at 50 of
        // data set 0 (never searched).
        for (int32_t s : {100, 300, 700})
            Byte(0, 0, s) = 0xA5;
        CaptureData.Sample(0, 50, 0) = 0xA5;
        Board1Low("10100101");
    }
    void TearDown() override { CaptureData.Release(); }

    static uint8_t &Byte(int board, int k, int32_t sample, int d = 1)
    {
        const int planesPerBoard = CaptureData.PerBoard(d) ? 6 : 5;
        return CaptureData.Sample(planesPerBoard * board + k, sample, d);
    }
    // Word 1: D7..D0 given, the rest don't care; the other words all 'x'.
    static void Board1Low(const std::string &bits)
    {
        words = {std::string(32, 'x') + bits, "", "", ""};
        Text2Searchdata(words);
    }
    static int32_t From(int k, int32_t start, int direction)
    {
        ViewPos[0][k] = start;
        return SearchFromCursor(0, k, direction);
    }

    static inline SearchWordTexts words;
};

} // namespace

TEST_F(SearchData, ForwardAndBackwardFindTheMatchesAndWrap)
{
    const struct {
        int k;
        int32_t start;
        int direction;
        int32_t found;
    } kCases[] = {
        {0, 0, 0, 100},   {0, 100, 0, 300}, {1, 300, 0, 700}, {2, 700, 0, 100},   // wraps to 0
        {0, 998, 0, 100}, {0, 300, 1, 100}, {1, 100, 1, 700},                     // wraps to the end
        {2, 50, 7, 700},  {0, 999, 1, 700}, {0, 701, 1, 700},
    };
    for (const auto &c : kCases) {
        EXPECT_EQ(From(c.k, c.start, c.direction), c.found)
            << "cursor " << c.k << " from " << c.start << " direction " << c.direction;
        EXPECT_EQ(ViewPos[0][c.k], c.start) << "the search itself moves no cursor";
    }
}

TEST_F(SearchData, AllDontCareMovesByOneAndWrapsAtTheRecordEnd)
{
    words = {"", "", "", ""};
    Text2Searchdata(words);
    EXPECT_EQ(From(0, 10, 0), 11);
    EXPECT_EQ(From(0, 10, 1), 9);
    EXPECT_EQ(From(1, kLength - 2, 0), 0) << "position L - 1 is skipped forwards";
    EXPECT_EQ(From(1, 0, 1), kLength - 1);
}

TEST_F(SearchData, NoMatchGivesTheStart)
{
    Board1Low("11111111");
    EXPECT_EQ(From(0, 321, 0), 321);
    EXPECT_EQ(From(2, 321, 1), 321);
}

TEST_F(SearchData, TheModelDecidesWhichBoardsAreCompared)
{
    // Board 2 holds 3C only at 300; board 3 never holds what word 3 asks.
    Byte(1, 0, 300) = 0x3C;
    words = {std::string(32, 'x') + "10100101", std::string(32, 'x') + "00111100",
             std::string(32, 'x') + "11111111", ""};
    Text2Searchdata(words);
    const struct {
        uint8_t model;
        int32_t found;
    } kCases[] = {{13, 100}, {6, 100}, {14, 300}, {7, 300}, {9, 300}, {15, 0}, {10, 0}};
    for (const auto &c : kCases) {
        ModelCode = c.model;
        EXPECT_EQ(From(0, 0, 0), c.found) << "model " << int(c.model);
    }
}

TEST_F(SearchData, TheTriggerOffsetIsAddedToEveryPositionRead)
{
    BufferInfo[1][0] = 50;
    EXPECT_EQ(From(0, 0, 0), 50);
    EXPECT_EQ(From(0, 50, 0), 250);
    EXPECT_EQ(From(0, 50, 1), 650);
    // Each data set has its own offset.
    ViewBuffer[0] = 0;
    EXPECT_EQ(From(0, 0, 0), 50) << "data set 0 holds A5 at 50 and has no offset";
}

// Board 2's bytes lie in plane 6 of a data set filled in the per-board
// layout and in plane 5 of a packed one, whatever the rate code is now: the
// search and the cursor levels read the planes of the data set's layout.
TEST_F(SearchData, TheDataSetsLayoutDecidesTheBoardsPlanes)
{
    ModelCode = 14;
    for (const bool perBoard : {true, false}) {
        for (const int rate : {0, 4}) {
            SCOPED_TRACE(testing::Message() << "per-board " << perBoard << ", rate " << rate);
            CaptureData.Create(1);
            CaptureData.SetPerBoard(1, perBoard);
            RateCode = static_cast<uint8_t>(rate);
            Byte(0, 0, 400) = 0xA5;   // plane 0
            Byte(1, 0, 400) = 0x3C;   // plane 6 or 5
            CaptureData.Sample(perBoard ? 5 : 6, 200, 1) = 0x3C;   // the other layout's plane
            Byte(0, 0, 200) = 0xA5;
            words = {std::string(32, 'x') + "10100101", std::string(32, 'x') + "00111100", "", ""};
            Text2Searchdata(words);
            EXPECT_EQ(From(0, 0, 0), 400);

            ViewPos[0][0] = 400 - BufferInfo[1][0];
            uint8_t levels[168];
            ReadCursorLevels(0, 0, levels);
            for (int j = 0; j < 8; ++j)   // channel 40 + j is row 48 + j
                EXPECT_EQ(levels[48 + j], (0x3C >> j) & 1) << "channel " << 40 + j;
        }
    }
}

TEST_F(SearchData, CursorLevelsAreReadForTheViewAtThatCursor)
{
    // D39 of board 1 (plane 4, bit 7) and D0 high at 300 of data set 1.
    Byte(0, 4, 300) = 0x80;
    BufferInfo[1][0] = 20;
    ViewPos[0][0] = 280;   // + offset = 300
    ViewPos[0][1] = 300;
    uint8_t levels[168];
    ReadCursorLevels(0, 0, levels);
    const SearchWordTexts a = CursorLevelWords(levels);
    EXPECT_EQ(a[0], "1" + std::string(31, '0') + "10100101");
    ReadCursorLevels(0, 1, levels);
    EXPECT_EQ(CursorLevelWords(levels)[0], std::string(40, '0'));
    // A view whose data set does not exist reads zeros.
    ViewBuffer[0] = 5;
    ReadCursorLevels(0, 0, levels);
    EXPECT_EQ(CursorLevelWords(levels)[0], std::string(40, '0'));
    EXPECT_EQ(From(0, 17, 0), 17);
}
