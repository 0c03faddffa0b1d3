// The channel dialog's and the colour setup's pure parts: labels, the
// source list per model, the index limits, the row elements of a board page.
#include "dialogs/channel.h"

#include <gtest/gtest.h>

#include "dialogs/color.h"
#include "dialogs/grouptables.h"

using namespace quintar;

// A board holds 40 channels, so the board is n / 40 + 1 and the channel n % 40: 119 gives 2 + 1
// and 39, "B3 Ch 39". The cases sit on both sides of every board change.
TEST(ChannelLabel, NamesTheBoardAndTheChannelWithinIt)
{
    const struct {
        int n;
        const char *text;
    } cases[] = {{0, "B1 Ch 0"},   {39, "B1 Ch 39"},  {40, "B2 Ch 0"},   {45, "B2 Ch 5"},
                 {79, "B2 Ch 39"}, {80, "B3 Ch 0"},   {119, "B3 Ch 39"}, {120, "B4 Ch 0"},
                 {159, "B4 Ch 39"}};
    for (const auto &c : cases)
        EXPECT_EQ(ChannelLabelText(c.n), c.text) << c.n;
}

TEST(SourceList, HoldsTheGroupsAndTheChannelsOfTheModel)
{
    // The name tables are shared globals and are not put back afterwards; a test that needs the
    // default names has to call InitGroupTables first.
    for (int n = 0; n < 168; ++n)
        ChannelName[n] = "ch" + std::to_string(n);
    for (int g = 0; g < kGroups; ++g)
        GroupName[g] = "g" + std::to_string(g);
    // The list is 30 groups plus the model's channels, and the channels start at row 8: last row
    // 87 gives 80 channels and 110 entries. A last row of 0 still gives the 40-channel list.
    const struct {
        int32_t lastRow;
        int count;
    } cases[] = {{47, 70}, {87, 110}, {167, 190}, {0, 70}};
    for (const auto &c : cases) {
        EXPECT_EQ(SourceListCount(c.lastRow), c.count) << c.lastRow;
        const std::vector<std::string> list = SourceListEntries(c.lastRow);
        // A wrong size has to stop the test here, as the fixed indexes below would read past a
        // shorter list.
        ASSERT_EQ(static_cast<int>(list.size()), c.count) << c.lastRow;
        EXPECT_EQ(list[0], "g0");
        EXPECT_EQ(list[29], "g29");
        EXPECT_EQ(list[30], "ch0");
        // The last index is count - 1 and 30 groups come first, so 70 entries end with ch39.
        EXPECT_EQ(list.back(), "ch" + std::to_string(c.count - 31));
    }
}

// The upper limits follow from the last row: channels stop at lastRow - 8 (87 gives 79) and
// sources at lastRow + 22 (47 gives 69). For views the second argument is itself the highest index
// allowed.
TEST(ChannelDialogLimits, HoldViewsChannelsAndSourcesToTheModel)
{
    EXPECT_EQ(ClampViewEdit(9, 1), 1);
    EXPECT_EQ(ClampViewEdit(3, 3), 3);
    EXPECT_EQ(ClampViewEdit(-2, 9), 0);
    EXPECT_EQ(ClampChannelEdit(159, 87), 79);
    EXPECT_EQ(ClampChannelEdit(45, 87), 45);
    EXPECT_EQ(ClampChannelEdit(-1, 47), 0);
    // A source of a 160-channel file on the 40- and 80-channel models.
    EXPECT_EQ(ClampTrackSource(189, 47), 69);
    EXPECT_EQ(ClampTrackSource(189, 87), 109);
    EXPECT_EQ(ClampTrackSource(189, 167), 189);
    EXPECT_EQ(ClampTrackSource(255, 167), 189);
    EXPECT_EQ(ClampTrackSource(12, 47), 12);
    EXPECT_EQ(HeightEntryText(0), "Height 16");
    EXPECT_EQ(HeightEntryText(5), "Height 36");
}

TEST(ColourPages, RowElementsStandForTheRowsOfTheirBoard)
{
    // Row colours begin at entry 6 of the colour table, and page 1 begins 48 rows later at 54.
    EXPECT_EQ(RowColorIndex(0, 0), 6);
    EXPECT_EQ(RowColorIndex(0, 47), 53);
    EXPECT_EQ(RowColorIndex(1, 0), 54);
    EXPECT_EQ(RowColorIndex(1, 39), 93);
    EXPECT_EQ(StoredRowElements(0), 48);
    EXPECT_EQ(StoredRowElements(1), 40);
    EXPECT_EQ(StoredRowElements(2), 0);
    const struct {
        int box;
        int32_t lastRow;
        bool offered;
    } cases[] = {{0, 47, true},  {1, 47, false},  {0, 87, true},  {1, 87, true},   {2, 87, false},
                 {3, 87, false}, {0, 167, true},  {1, 167, false}, {2, 167, false}, {3, 167, false}};
    for (const auto &c : cases)
        EXPECT_EQ(BoardBoxOffered(c.box, c.lastRow), c.offered) << c.box << " " << c.lastRow;
}
