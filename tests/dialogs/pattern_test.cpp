// The capture-data editor without a window: the rows it shows and stores,
// the three operations on data set 0, and the reading of its number boxes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/capture.h"
#include "dialogs/pattern.h"

using namespace quintar;

namespace {

// The functions under test work on the global CaptureData and LastRow, so SetUp sets both again
// before each test. The tests mostly fill the planes, take a snapshot, run one function and
// compare, including the bits and samples that must stay.
class PatternData : public ::testing::Test {
protected:
    void SetUp() override
    {
        CaptureData.Create(1);
        LastRow = 167;
    }
    void TearDown() override { CaptureData.Release(); }

    // Data set 0 is the default because the editor works on that one; the other set is named just
    // where a test checks that it is left alone.
    static uint8_t &At(int plane, int32_t s, int set = 0) { return CaptureData.Sample(plane, s, set); }
    static int Bit(int channel, int32_t s) { return (At(channel / 8, s) >> (channel % 8)) & 1; }
    static void SetBit(int channel, int32_t s, int v)
    {
        uint8_t &b = At(channel / 8, s);
        // Changes one bit and puts the other seven back, since they belong to neighbouring
        // channels.
        b = static_cast<uint8_t>(v ? b | (1 << (channel % 8)) : b & ~(1 << (channel % 8)));
    }
    // Every byte of planes 0..2 of both data sets a value of its own.
    static void Fill()
    {
        // The set * 3 term makes equal places in the two sets differ, so a write into the wrong
        // set shows up: plane 1, sample 100 is 219 in set 0 and 222 in set 1.
        for (int set = 0; set < 2; ++set)
            for (int p = 0; p < 3; ++p)
                for (int32_t s = 0; s < kPlaneBytes; ++s)
                    At(p, s, set) = static_cast<uint8_t>(s * 7 + p * 31 + (s >> 9) + set * 3);
    }
    static std::vector<uint8_t> Plane(int p) { return {CaptureData.Plane(p, 0), CaptureData.Plane(p, 0) + kPlaneBytes}; }
};

} // namespace

TEST_F(PatternData, BinaryRowsShowOneChannelSixteenSamplesARow)
{
    Fill();
    const PatternRows rows = PatternRowTexts({5, 0, true});
    for (int r = 0; r < kPatternRows; ++r) {
        std::string expected;
        // Time runs from left to right, so character k of row r is sample 16 * r + k; row 2,
        // character 3 is sample 35.
        for (int k = 0; k < 16; ++k)
            expected += Bit(5, 16 * r + k) ? '1' : '0';
        EXPECT_EQ(rows[static_cast<std::size_t>(r)], expected) << "row " << r;
        EXPECT_EQ(PatternRowLabel(0, r, true), std::to_string(16 * r));
    }
}

TEST_F(PatternData, HexRowsShowAByteGroupEightSamplesARow)
{
    Fill();
    At(1, 100) = 10;
    // Sample 139 is the last one on show, 100 + 8 * 4 + 7, and fills characters 14 and 15 of row
    // 4.
    At(1, 139) = 0xC5;
    const PatternRows rows = PatternRowTexts({8, 100, false});
    EXPECT_EQ(rows[0].substr(0, 2), "0A");
    EXPECT_EQ(rows[0].size(), 16u);
    EXPECT_EQ(rows[4].substr(14), "C5");
    const char *labels[] = {"100", "108", "116", "124", "132"};
    for (int r = 0; r < kPatternRows; ++r)
        EXPECT_EQ(PatternRowLabel(100, r, false), labels[r]);
}

TEST_F(PatternData, TheLastOffsetShowsUpToSample131071AndNoFurther)
{
    Fill();
    // Both limits put the final character on sample 131071: 130992 + 79 in binary and 131032 + 39
    // in hex.
    EXPECT_EQ(PatternOffsetMax(true), 130992);
    EXPECT_EQ(PatternOffsetMax(false), 131032);
    At(0, 131071) = 0xAB;
    EXPECT_EQ(PatternRowTexts({0, 131032, false})[4].substr(14), "AB");
    // A view past the editor's samples shows and stores nothing.
    EXPECT_EQ(PatternRowTexts({0, 131033, false})[0], "");
    const std::vector<uint8_t> before = Plane(0);
    // One sample past the limit rejects the whole view, not just the row that sticks out;
    // otherwise the zeros in rows 0 to 3 would have been stored.
    StorePatternRowTexts({0, 130993, true}, {"0", "0", "0", "0", "0"});
    EXPECT_EQ(Plane(0), before);
}

TEST_F(PatternData, ChannelBarsFollowTheModel)
{
    struct Case {
        int32_t lastRow;
        int32_t binaryMax, hexMax;
    };
    // Binary is LastRow - 8, and hex rounds that down to a multiple of 8: 87 gives 79 and 72. With
    // LastRow 0 both stay at 0 instead of going negative.
    for (const Case &c : {Case{47, 39, 32}, Case{87, 79, 72}, Case{167, 159, 152}, Case{0, 0, 0}}) {
        LastRow = c.lastRow;
        EXPECT_EQ(PatternChannelMax(true), c.binaryMax);
        EXPECT_EQ(PatternChannelMax(false), c.hexMax);
    }
    EXPECT_EQ(PatternChannelStep(true), 1);
    EXPECT_EQ(PatternChannelStep(false), 8);
}

TEST_F(PatternData, BinaryStoreClearsOnlyOnZeroAndKeepsTheOtherChannels)
{
    Fill();
    const std::vector<uint8_t> before = Plane(0);
    // The five texts start at samples 0, 16, 32, 48 and 64. A '0' clears the bit, and another
    // character, a blank or a missing one sets it.
    StorePatternRowTexts({5, 0, true}, {"0101", "x 00000000000000", "1111111111111111", "0000000000000000", ""});
    const int expected0[16] = {0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(Bit(5, k), expected0[k]) << k;
    EXPECT_EQ(Bit(5, 16), 1) << "x sets";
    EXPECT_EQ(Bit(5, 17), 1) << "a blank sets";
    EXPECT_EQ(Bit(5, 18), 0);
    for (int k = 48; k < 64; ++k)
        EXPECT_EQ(Bit(5, k), 0);
    for (int k = 64; k < 80; ++k)
        EXPECT_EQ(Bit(5, k), 1) << "an empty row sets";
    // Bit 5 is masked out because channel 5 was edited; the other seven channels are compared over
    // the full plane.
    for (int32_t s = 0; s < kPlaneBytes; ++s)
        ASSERT_EQ(At(0, s) & ~0x20, before[static_cast<std::size_t>(s)] & ~0x20) << s;
    // Characters after the 16th are not read; a non-ASCII character is one sample.
    StorePatternRowTexts({5, 0, true}, {"11111111111111110000", "\xC3\xA9" "0", "", "", ""});
    // Had the four extra zeros of row 0 run on into row 1, sample 16 would be 0. The two bytes of
    // the accented letter count as one character, so the '0' after it belongs to sample 17, not
    // 18.
    EXPECT_EQ(Bit(5, 15), 1);
    EXPECT_EQ(Bit(5, 16), 1);
    EXPECT_EQ(Bit(5, 17), 0);
    EXPECT_EQ(Bit(5, 18), 1);
}

TEST_F(PatternData, HexStoreTakesEachPairAsTheWholeByte)
{
    Fill();
    // Row 1 starts at sample 108 and splits into " a" and "0 ", giving 10 and 0. Blanks keep their
    // place when the text is cut into pairs and are ignored just within a pair.
    StorePatternRowTexts({8, 100, false}, {"ffG11GA", " a0 ", "", "", ""});
    const uint8_t expected[] = {255, 0, 1, 10, 0, 0, 0, 0, 10, 0};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(At(1, 100 + k), expected[k]) << k;
    EXPECT_EQ(At(0, 100), static_cast<uint8_t>(100 * 7)) << "plane 0 untouched";

    struct Case {
        const char *piece;
        uint8_t value;
    };
    // Reading ends at the first character that is no hex digit, so "G1" is 0 while "1G" is 1. A
    // lone digit is the low half of the byte: "A" is 10, not 160.
    for (const Case &c : {Case{"ff", 255}, Case{"FF", 255}, Case{"G1", 0}, Case{"1G", 1}, Case{"A", 10},
                          Case{"", 0}, Case{" 7", 7}, Case{"7 ", 7}, Case{"-1", 0}})
        EXPECT_EQ(PatternHexValue(c.piece), c.value) << c.piece;
}

TEST_F(PatternData, RangeCopyRepeatsThePeriodOverTheDestination)
{
    Fill();
    const std::vector<uint8_t> before = Plane(0);
    // The arguments are channel, binary flag, first and last source sample, first destination
    // sample and last destination sample. Source and destination overlap here, and the period of
    // 32 must survive that.
    ASSERT_TRUE(CopyPatternRange(3, true, 0, 31, 0, kPatternLastSample));
    for (int32_t s : {0, 31, 32, 64, 100, 131071})
        EXPECT_EQ(Bit(3, s), (before[static_cast<std::size_t>(s % 32)] >> 3) & 1) << s;
    for (int32_t s = 0; s < kPlaneBytes; ++s)
        ASSERT_EQ(At(0, s) & ~0x08, before[static_cast<std::size_t>(s)] & ~0x08) << s;
    // A plane is longer than the range the editor works on, so the copy has to end at 131071 and
    // leave the rest of the plane as captured.
    EXPECT_EQ(At(0, 131072), before[131072]) << "beyond the editor's samples";
}

TEST_F(PatternData, RangeCopyEdgeCases)
{
    Fill();
    // "Last" below "Start": every destination sample gets the one at "Start".
    std::vector<uint8_t> before = Plane(1);
    // With Last 5 below Start 10 the period shrinks to the one sample at Start, so 1000 to 1003
    // all receive sample 10.
    ASSERT_TRUE(CopyPatternRange(8, false, 10, 5, 1000, 1003));
    for (int32_t s = 1000; s <= 1003; ++s)
        EXPECT_EQ(At(1, s), before[10]);
    EXPECT_EQ(At(1, 1004), before[1004]);
    // Hex: the whole byte.
    ASSERT_TRUE(CopyPatternRange(8, false, 0, 1, 2000, 2003));
    EXPECT_EQ(At(1, 2000), At(1, 0));
    EXPECT_EQ(At(1, 2001), At(1, 1));
    // The period is two samples, so the third destination sample begins again at sample 0.
    EXPECT_EQ(At(1, 2002), At(1, 0));
    // Destination start above "Loop to": nothing.
    before = Plane(1);
    // An empty destination counts as success, unlike a sample number out of range, which returns
    // false.
    EXPECT_TRUE(CopyPatternRange(8, false, 0, 1, 500, 499));
    EXPECT_EQ(Plane(1), before);
    // Sample numbers outside the editor's range write nothing.
    for (auto args : {std::vector<int32_t>{-1, 3, 0, 10}, {0, 131072, 0, 10}, {0, 3, -5, 10}, {0, 3, 0, 200000}}) {
        // Each list breaks the range in one place. The numbers are checked before the copy begins,
        // so a refusal leaves no partial result behind.
        EXPECT_FALSE(CopyPatternRange(8, false, args[0], args[1], args[2], args[3]));
        EXPECT_EQ(Plane(1), before);
    }
}

TEST_F(PatternData, MagnifyDoublesEverySampleOfTheFirstHalf)
{
    Fill();
    const int first[] = {1, 0, 1, 1};
    for (int k = 0; k < 4; ++k)
        SetBit(2, k, first[k]);
    const std::vector<uint8_t> before = Plane(0);
    // Samples 1, 0, 1, 1 become 1, 1, 0, 0, 1, 1, 1, 1. The second half of the range is
    // overwritten, and what it held is gone.
    ASSERT_TRUE(MagnifyPattern(2, true));
    const int expected[] = {1, 1, 0, 0, 1, 1, 1, 1};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Bit(2, k), expected[k]) << k;
    for (int32_t s = 0; s < kPatternSamples; ++s) {
        // Sample 131071 takes 65535. A loop that read samples it had already doubled would fail
        // here.
        ASSERT_EQ((At(0, s) >> 2) & 1, (before[static_cast<std::size_t>(s / 2)] >> 2) & 1) << s;
        ASSERT_EQ(At(0, s) & ~0x04, before[static_cast<std::size_t>(s)] & ~0x04) << s;
    }
    EXPECT_EQ(At(0, 131072), before[131072]);
    // Twice, in hex: sample m holds the former m div 4.
    const std::vector<uint8_t> group = Plane(1);
    // Channel 9 is not the first of its group; in hex it stands for the whole byte of plane 1. Two
    // doublings take sample 7 from 3 and that from 1, which is 7 / 4.
    ASSERT_TRUE(MagnifyPattern(9, false));
    ASSERT_TRUE(MagnifyPattern(9, false));
    for (int32_t m : {0, 3, 4, 7, 1000, 131071})
        EXPECT_EQ(At(1, m), group[static_cast<std::size_t>(m / 4)]) << m;
}

TEST_F(PatternData, ChannelCopyRotatesByTheOffset)
{
    Fill();
    std::vector<uint8_t> p0 = Plane(0), p1 = Plane(1);
    ASSERT_TRUE(CopyPatternChannel(2, 9, true, 0));
    for (int32_t s = 0; s < kPatternSamples; ++s) {
        ASSERT_EQ(Bit(9, s), (p0[static_cast<std::size_t>(s)] >> 2) & 1) << s;
        // Channel 9 is bit 1 of plane 1, so the mask 0x02 leaves its seven neighbours for the
        // comparison.
        ASSERT_EQ(At(1, s) & ~0x02, p1[static_cast<std::size_t>(s)] & ~0x02) << s;
    }
    EXPECT_EQ(Plane(0), p0);

    p1 = Plane(1);
    ASSERT_TRUE(CopyPatternChannel(0, 8, false, 100));
    EXPECT_EQ(At(1, 100), p0[0]);
    EXPECT_EQ(At(1, 131071), p0[130971]);
    // Source sample 130972 plus 100 is 131072, which wraps to 0. The turn is made at the editor's
    // range and not at the end of the plane, so sample 131072 stays.
    EXPECT_EQ(At(1, 0), p0[130972]);
    EXPECT_EQ(At(1, 99), p0[131071]);
    EXPECT_EQ(At(1, 131072), p1[131072]);

    // Onto itself: offset 0 changes nothing, offset 1 spreads sample 0.
    p0 = Plane(0);
    ASSERT_TRUE(CopyPatternChannel(4, 4, true, 0));
    EXPECT_EQ(Plane(0), p0);
    // The copy runs upwards in place: sample 1 takes 0, sample 2 takes the new 1, and so on, until
    // the last one wraps and writes the same value back to sample 0.
    ASSERT_TRUE(CopyPatternChannel(4, 4, true, 1));
    for (int32_t s = 0; s < kPatternSamples; ++s)
        ASSERT_EQ(Bit(4, s), (p0[0] >> 4) & 1) << s;

    p0 = Plane(0);
    EXPECT_FALSE(CopyPatternChannel(0, 1, true, 131072));
    EXPECT_FALSE(CopyPatternChannel(0, 1, true, -1));
    // This is the first channel number past the last plane; it is refused before a write could
    // leave the data set.
    EXPECT_FALSE(CopyPatternChannel(0, 8 * kPlaneCount, true, 0));
    EXPECT_EQ(Plane(0), p0);
}

TEST_F(PatternData, TheEditorNeverTouchesOtherDataSets)
{
    Fill();
    // The calls below work on plane 0 of set 0, so plane 0 of set 1 is where a mixed-up set number
    // would show.
    const std::vector<uint8_t> other(CaptureData.Plane(0, 1), CaptureData.Plane(0, 1) + kPlaneBytes);
    StorePatternRowTexts({0, 0, false}, {"FFFFFFFFFFFFFFFF", "", "", "", ""});
    CopyPatternRange(0, false, 0, 7, 0, kPatternLastSample);
    MagnifyPattern(0, false);
    CopyPatternChannel(0, 0, false, 5);
    EXPECT_EQ(std::vector<uint8_t>(CaptureData.Plane(0, 1), CaptureData.Plane(0, 1) + kPlaneBytes), other);
}

namespace {

// Data set 0 in the per-board layout (a capture at the two fastest rates
// with the internal clock): byte group k of board b starts in plane
// 6b + k; groups 0, 2 and 4 own two planes each, groups 1 and 3 hold no
// samples. Channel c is board c div 40, group (c mod 40) div 8, bit c mod 8.
class PerBoardPattern : public PatternData {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, as it creates the capture data that is filled next.
        PatternData::SetUp();
        for (int p = 0; p < kPlaneCount; ++p)
            for (int32_t s = 0; s < kPlaneBytes; ++s)
                At(p, s) = static_cast<uint8_t>(s * 5 + p * 37 + (s >> 10) + 1);
        CaptureData.SetPerBoard(0, true);
        // Taken after the layout switch, so that differences found later come from the editor's
        // functions alone.
        before = Set0();
    }
    // Copies the whole data set and not one plane, since in this layout a wrongly computed plane
    // could lie on another board.
    static std::vector<uint8_t> Set0() { return {CaptureData.DataSet(0), CaptureData.DataSet(0) + kDataSetBytes}; }
    // Where the channel's byte group starts, or -1 when it holds no samples.
    struct Channel {
        int32_t channel;
        int plane;
    };
    // Channel 159 is board 3, group 39 / 8 = 4, hence plane 6 * 3 + 4 = 22. Channel 48 is board 1,
    // group 1, which holds nothing.
    static constexpr Channel kChannels[] = {{5, 0},  {8, -1},  {20, 2},  {30, -1}, {33, 4},
                                            {40, 6}, {48, -1}, {63, 8},  {159, 22}};
    std::vector<uint8_t> before;
};

} // namespace

TEST_F(PerBoardPattern, RowsShowEachChannelFromItsOwnByteGroup)
{
    for (const Channel &c : kChannels) {
        SCOPED_TRACE("channel " + std::to_string(c.channel));
        EXPECT_EQ(PatternChannelHeld(c.channel), c.plane >= 0);
        for (int32_t offset : {0, 130992}) {
            const PatternRows binary = PatternRowTexts({c.channel, offset, true});
            for (int r = 0; r < kPatternRows; ++r)
                for (int k = 0; k < 16; ++k) {
                    const int32_t s = offset + 16 * r + k;
                    // A channel without samples is expected to read as zeros, not as the bytes of
                    // the plane its group number would point to.
                    const int bit = c.plane < 0 ? 0 : (At(c.plane, s) >> (c.channel % 8)) & 1;
                    ASSERT_EQ(binary[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)], bit ? '1' : '0') << s;
                }
        }
        // Hex views start at the first channel of a group, so 33 becomes 32.
        const int32_t first = c.channel / 8 * 8;
        const PatternRows hex = PatternRowTexts({first, 1000, false});
        char text[3];
        // The last pair of row 4 is sample 1000 + 39 = 1039.
        std::snprintf(text, sizeof text, "%02X", c.plane < 0 ? 0 : At(c.plane, 1000 + 8 * 4 + 7));
        EXPECT_EQ(hex[4].substr(14), text);
    }
    EXPECT_EQ(Set0(), before);
    // Packed, every channel of the four boards has its group.
    CaptureData.SetPerBoard(0, false);
    for (const Channel &c : kChannels)
        EXPECT_TRUE(PatternChannelHeld(c.channel)) << c.channel;
    // Four boards end at channel 159, so 160 and -1 belong to no group.
    EXPECT_FALSE(PatternChannelHeld(160));
    EXPECT_FALSE(PatternChannelHeld(-1));
}

TEST_F(PerBoardPattern, EditsWriteTheHeldGroupInPlaceAndRefuseTheOthers)
{
    // Channel 40 is board 2's D0: plane 6, not plane 5 (board 1's D39-D32
    // from sample 262,144 on).
    StorePatternRowTexts({40, 0, true}, {"0110100111010001", "", "", "", ""});
    const char typed[] = "0110100111010001";
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(At(6, k) & 1, typed[k] - '0') << k;
    const std::vector<uint8_t> now = Set0();
    for (std::size_t i = 0; i < kDataSetBytes; ++i) {
        // The index runs through the planes one after another, so plane 6 starts at 6 *
        // kPlaneBytes. In the 80 edited samples bit 0 is set on both sides before comparing, which
        // leaves the other seven bits under test.
        const bool edited = i >= 6u * kPlaneBytes && i < 6u * kPlaneBytes + 80;   // rows 1-4 empty: set
        ASSERT_EQ(now[i] | (edited ? 1 : 0), before[i] | (edited ? 1 : 0))
            << "plane " << i / kPlaneBytes << " sample " << i % kPlaneBytes;
    }
    EXPECT_TRUE(CaptureData.PerBoard(0)) << "nothing moved";

    // Byte group 2 in hex, and the operations on held groups.
    StorePatternRowTexts({16, 8, false}, {"A55A", "", "", "", ""});
    EXPECT_EQ(At(2, 8), 0xA5);
    EXPECT_EQ(At(2, 9), 0x5A);
    // The two source bytes alternate: 100 and 102 take sample 8, 101 and 103 take sample 9.
    ASSERT_TRUE(CopyPatternRange(16, false, 8, 9, 100, 103));
    EXPECT_EQ(At(2, 102), 0xA5);
    EXPECT_EQ(At(2, 103), 0x5A);
    ASSERT_TRUE(CopyPatternChannel(16, 120, false, 0));   // board 4's D7-D0: plane 18
    EXPECT_EQ(At(18, 8), 0xA5);
    EXPECT_EQ(At(18, 131071), At(2, 131071));
    // Read before the call, because doubling overwrites sample 1 with this value.
    const uint8_t first = At(22, 0);
    ASSERT_TRUE(MagnifyPattern(152, false));                 // board 4's D39-D32
    EXPECT_EQ(At(22, 1), first);
    // A group that holds no samples reads as 0: copied, it clears.
    ASSERT_TRUE(CopyPatternChannel(8, 1, true, 0));
    for (int32_t s : {0, 77, 131071})
        EXPECT_EQ(At(0, s) & 2, 0) << s;

    // Groups 1 and 3 have nowhere to keep a sample: nothing is written.
    before = Set0();
    StorePatternRowTexts({8, 0, true}, {"1111111111111111", "1", "1", "1", "1"});
    StorePatternRowTexts({48, 0, false}, {"FFFFFFFFFFFFFFFF", "", "", "", ""});
    EXPECT_FALSE(CopyPatternRange(30, true, 0, 31, 0, kPatternLastSample));
    EXPECT_FALSE(MagnifyPattern(8, false));
    // Channel 0 is held but channel 49, board 1's group 1, is not: a copy needs a destination that
    // can keep samples, while an empty source is accepted.
    EXPECT_FALSE(CopyPatternChannel(0, 49, true, 0));
    EXPECT_EQ(Set0(), before);
    for (int32_t c : {8, 30, 48})
        EXPECT_EQ(PatternRowTexts({c, 0, true})[0], "0000000000000000") << c;
}

TEST(PatternBoxes, SampleNumbersAreReadRoundedAndChecked)
{
    struct Case {
        const char *text;
        bool ok;
        int32_t value;
    };
    // Halves round to the even number: 2.5 gives 2 and 3.5 gives 4, while 131071.5 becomes 131072
    // and is refused. The range is checked after rounding, so -0.4 passes as 0. Text without a
    // number reads as 0.
    const Case cases[] = {
        {"0", true, 0},          {"31", true, 31},          {"131071", true, 131071}, {" 1 2 ", true, 12},
        {"2.5", true, 2},        {"3.5", true, 4},          {"-0.4", true, 0},        {"abc", true, 0},
        {"", true, 0},           {"12abc", true, 12},       {"&H10", true, 16},       {"1e3", true, 1000},
        {"131071.5", false, 0},  {"131072", false, 0},      {"-1", false, 0},         {"262143", false, 0},
        {"1e300", false, 0},     {"-1e300", false, 0},      {"99999999999999999999", false, 0},
    };
    for (const Case &c : cases) {
        // None of the cases expects -7, so a call that reports success without storing a value is
        // caught.
        int32_t v = -7;
        EXPECT_EQ(ReadPatternSample(c.text, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_TRUE(LoopToBeyondRange("200000"));
    EXPECT_TRUE(LoopToBeyondRange("131072"));
    // Not beyond the range here, although rounding would make it 131072; the limit is met from
    // 131072 on.
    EXPECT_FALSE(LoopToBeyondRange("131071.9"));
    EXPECT_FALSE(LoopToBeyondRange("-5"));
}
