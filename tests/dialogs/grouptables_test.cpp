// The built-in group, mnemonic and display-row tables, and the editor's
// table procedures, without a window.
#include "dialogs/grouptables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/capture.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

// Lists a group's channels from bit 0 upwards. GroupTopBit is the highest bit and not a count, so
// 23 gives 24 channels.
std::vector<int> Channels(int g)
{
    std::vector<int> c;
    for (int b = 0; b <= GroupTopBit[g]; ++b)
        c.push_back(GroupChannel[g][b]);
    return c;
}

// Both ends are included: 24 to 39 gives 16 channels.
std::vector<int> Range(int from, int to)
{
    std::vector<int> r;
    for (int c = from; c <= to; ++c)
        r.push_back(c);
    return r;
}

// A table takes 2048 bytes, 256 entries of eight, so entry 7 of table 2 starts at 4096 + 56 =
// 4152. The texts have no closing zero, hence the explicit length.
std::string Chars(int t, int e) { return std::string(reinterpret_cast<const char *>(MnemonicChars + 2048 * t + 8 * e), 8); }

} // namespace

TEST(GroupTables, DefaultsOfAFortyChannelModel)
{
    // InitGroupTables picks its defaults by ModelCode, so the model has to be set first.
    ModelCode = 6;
    InitGroupTables();
    for (int v : {0, 9}) {
        EXPECT_EQ(TrackName[v][0], "Hex 23-0");
        EXPECT_EQ(TrackSource[v][0], 0);
        EXPECT_EQ(TrackHeight[v][0], 2);
        EXPECT_EQ(TrackHidden[v][0], 0);
        EXPECT_EQ(TrackName[v][2], "Dec 23-0");
        EXPECT_EQ(TrackSource[v][2], 2);
        EXPECT_EQ(TrackName[v][8], "B1 Ch 0");
        // Sources 0 to 29 are groups and channel c is source 30 + c. Row 8 shows channel 0, source
        // 30, and row 167 shows channel 159, source 189.
        EXPECT_EQ(TrackSource[v][8], 30);
        EXPECT_EQ(TrackHeight[v][8], 0);
        EXPECT_EQ(TrackHidden[v][8], 0);
        // The last row names a channel the model does not have.
        EXPECT_EQ(TrackName[v][167], "B4 Ch 39");
        EXPECT_EQ(TrackSource[v][167], 189);
        // The first ten state columns are shown and the other twenty start hidden.
        for (int c = 0; c < 30; ++c)
            EXPECT_EQ(StateColumnHidden[v][c], c >= 10 ? 1 : 0) << c;
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(StateColumnGroup[v][c], c);
    }
    EXPECT_EQ(ChannelName[39], "B1 Ch 39");
    EXPECT_EQ(ChannelName[40], "B2 Ch 0");
    EXPECT_EQ(ChannelName[159], "B4 Ch 39");
    EXPECT_EQ(CurrentGroup[0], 0);

    EXPECT_EQ(GroupName[8], "Example");
    EXPECT_EQ(GroupBase[8], 4);
    EXPECT_EQ(Channels(8), Range(0, 7));
    EXPECT_EQ(GroupName[17], "Group 17");
    EXPECT_EQ(GroupBase[17], 0);
    EXPECT_EQ(Channels(17), Range(0, 23));
    EXPECT_EQ(GroupName[20], "Group 20");
    EXPECT_EQ(GroupName[1], "Hex39-24");
    EXPECT_EQ(Channels(1), Range(24, 39));
    EXPECT_EQ(GroupName[11], "USER3");
    EXPECT_EQ(GroupBase[11], 7);

    // USER0 entries 0..2 are the examples, entry 3 and the other tables are empty.
    struct Entry {
        int e;
        const char *condition, *text, *chars;
        int bit, code;
    } examples[] = {
        {0, "XXXXXXXXXXXXXXXXXXXXXXX0", "/READ", "/READ   ", 0, 48},
        {1, "XXXXXXXXXXXXXXXXXXXXXX0X", "/WRITE", "/WRITE  ", 1, 48},
        {2, "XXXXXXXXXXXXXXXXXXXXX1XX", "RESET", "RESET   ", 2, 49},
    };
    for (const Entry &x : examples) {
        EXPECT_EQ(MnemonicCondition[0][x.e], x.condition);
        EXPECT_EQ(MnemonicText[0][x.e], x.text);
        EXPECT_EQ(Chars(0, x.e), x.chars);
        // The text runs from bit 23 at the left to bit 0 at the right, so the '0' that ends the
        // first condition is bit 0, code 48. An X in these entries is stored as 0.
        for (int b = 0; b < 24; ++b)
            EXPECT_EQ(MnemonicConditionBits[0][x.e][b], b == x.bit ? x.code : 0) << x.e << " bit " << b;
    }
    for (int t = 0; t < 4; ++t) {
        // Table 0 has its examples in entries 0 to 2, so its first empty entry is 3.
        const int e = t == 0 ? 3 : 0;
        EXPECT_EQ(MnemonicCondition[t][e], std::string(24, 'X'));
        EXPECT_EQ(MnemonicText[t][e], "");
        EXPECT_EQ(Chars(t, e), "        ");
        // An entry that was never set holds 255 in every bit, unlike the 0 of an X in a condition
        // that was set; both read as X in the text.
        for (int b = 0; b < 24; ++b)
            EXPECT_EQ(MnemonicConditionBits[t][e][b], 255);
    }
}

TEST(GroupTables, WideModelsShowTheSecondBoardsGroups)
{
    for (uint8_t model : {uint8_t(14), uint8_t(15)}) {
        ModelCode = model;
        InitGroupTables();
        // Rows 2 to 5 show other sources here than on the narrow models: 16 and 17 move in at rows
        // 2 and 3, groups 6 and 7 move up to rows 4 and 5, and 18 and 19 take the last two.
        const uint8_t rows[8] = {0, 1, 16, 17, 6, 7, 18, 19};
        const char *names[8] = {"Hex 23-0", "Hex39-24", "Hex40-63", "Hex64-79",
                                "Bin 23-0", "Bin39-24", "Bin40-63", "Bin64-79"};
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(TrackSource[5][r], rows[r]);
            EXPECT_EQ(TrackName[5][r], names[r]);
        }
        EXPECT_EQ(TrackName[0][2], "Hex40-63");
        EXPECT_EQ(Channels(16), Range(40, 63));
        EXPECT_EQ(Channels(17), Range(64, 79));
        EXPECT_EQ(GroupBase[18], 3);
        // Only groups 16 to 19 are replaced; from 20 on the plain defaults remain.
        EXPECT_EQ(GroupName[20], "Group 20");
    }
}

// All 30 groups of each model and the sources and names of rows 0..7 of
// every view. The models run in an order in which each one's tables follow
// another kind's, so a group the wide models replace must come back.
TEST(GroupTables, EveryDefaultGroupAndBusRowOfEachModel)
{
    // `bits` is a count and `first` the channel on bit 0, so {16, 24} stands for channels 24 to 39
    // and a top bit of 15.
    struct Group {
        const char *name;
        int base, bits, first;
    };
    const Group common[16] = {
        {"Hex 23-0", 0, 24, 0}, {"Hex39-24", 0, 16, 24}, {"Dec 23-0", 1, 24, 0}, {"Dec39-24", 1, 16, 24},
        {"ASC 23-0", 2, 24, 0}, {"ASC39-24", 2, 16, 24}, {"Bin 23-0", 3, 24, 0}, {"Bin39-24", 3, 16, 24},
        {"Example", 4, 8, 0},   {"USER1", 5, 8, 8},      {"USER2", 6, 8, 16},    {"USER3", 7, 16, 24},
        {"Data0", 0, 24, 0},    {"Data1", 0, 24, 0},     {"Address0", 0, 24, 0}, {"Address1", 0, 24, 0},
    };
    const Group wide[4] = {
        {"Hex40-63", 0, 24, 40}, {"Hex64-79", 0, 16, 64}, {"Bin40-63", 3, 24, 40}, {"Bin64-79", 3, 16, 64}};
    const uint8_t rows[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const uint8_t wideRows[8] = {0, 1, 16, 17, 6, 7, 18, 19};

    for (uint8_t model : {uint8_t(14), uint8_t(6), uint8_t(15), uint8_t(13), uint8_t(7)}) {
        SCOPED_TRACE(testing::Message() << "model " << int(model));
        const bool isWide = model == 14 || model == 15;
        ModelCode = model;
        InitGroupTables();
        for (int g = 0; g < kGroups; ++g) {
            // Groups 16..29: "Group" & Str(g), hexadecimal, channels 0..23.
            Group want = g < 16 ? common[g] : Group{nullptr, 0, 24, 0};
            // Groups 16 to 19 depend on the model; they have to return to the plain defaults when
            // a narrow model follows a wide one.
            if (isWide && g >= 16 && g <= 19)
                want = wide[g - 16];
            // A null name marks a plain group, named after its number: 20 gives "Group 20".
            const std::string name = want.name ? want.name : "Group " + std::to_string(g);
            EXPECT_EQ(GroupName[g], name) << "group " << g;
            EXPECT_EQ(GroupBase[g], want.base) << "group " << g;
            EXPECT_EQ(GroupTopBit[g], want.bits - 1) << "group " << g;
            EXPECT_EQ(Channels(g), Range(want.first, want.first + want.bits - 1)) << "group " << g;
        }
        const uint8_t *sources = isWide ? wideRows : rows;
        for (int v = 0; v < kViews; ++v)
            for (int r = 0; r < 8; ++r) {
                EXPECT_EQ(TrackSource[v][r], sources[r]) << "view " << v << " row " << r;
                // The row is compared with the group table, whose names were checked just above,
                // so this proves that a bus row carries its source's name.
                EXPECT_EQ(TrackName[v][r], GroupName[sources[r]]) << "view " << v << " row " << r;
                EXPECT_EQ(TrackHeight[v][r], 2) << "view " << v << " row " << r;
                EXPECT_EQ(TrackHidden[v][r], 0) << "view " << v << " row " << r;
            }
    }
}

TEST(GroupTables, ResetRestoresARenamedGroup)
{
    ModelCode = 13;
    InitGroupTables();
    GroupName[0] = "Mine";
    NameGroupRows();
    // The rename must have reached the row before the reset; otherwise the checks below would pass
    // without anything being restored.
    ASSERT_EQ(TrackName[3][0], "Mine");
    InitGroupTables();
    EXPECT_EQ(GroupName[0], "Hex 23-0");
    for (int v = 0; v < kViews; ++v)
        EXPECT_EQ(TrackName[v][0], "Hex 23-0");
}

TEST(GroupTables, RenamedGroupReachesRowsZeroTo29Only)
{
    ModelCode = 13;
    InitGroupTables();
    // Rows 20 and 40 both get group 0 as source, so only the row number can make the difference
    // between them.
    TrackSource[1][20] = 0;
    TrackSource[1][40] = 0;
    TrackName[1][40] = "old";
    GroupName[0] = "Mine";
    NameGroupRows();
    EXPECT_EQ(TrackName[1][0], "Mine");
    EXPECT_EQ(TrackName[1][20], "Mine");
    EXPECT_EQ(TrackName[1][40], "old");
    // Row 8 is within the renamed range, but its source 30 is a channel, so its name stays.
    EXPECT_EQ(TrackName[1][8], "B1 Ch 0");
}

TEST(GroupEditorTables, ConditionBoxes)
{
    // Characters other than 0, 1, x and X become X, one for one, and the case of an x is kept. The
    // last case is one accented letter of two bytes and must give one X, not two.
    struct Case {
        const char *box, *clean;
    } cases[] = {
        {"1z0q", "1X0X"}, {"xX01", "xX01"}, {"", ""}, {"12345678", "1XXXXXXX"}, {"\xC3\xA9" "1", "X1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SanitizeConditionText(c.box), c.clean) << c.box;

    // Every box keeps its own eight bits: a short box is padded at its right.
    EXPECT_EQ(ConditionFromBoxes("1X0X", "XXXXXXXX", "00000000"), "00000000XXXXXXXX1X0XXXXX");
    EXPECT_EQ(ConditionFromBoxes("", "", ""), std::string(24, 'X'));
    // The first box holds the lowest eight bits and so ends up at the right. "0123456789" is cut
    // to its first eight characters, "1" is filled up to "1XXXXXXX", and the digits pass unchanged
    // because joining does not clean the boxes.
    EXPECT_EQ(ConditionFromBoxes("0123456789", "1", "x"), "xXXXXXXX1XXXXXXX01234567");
}

TEST(GroupEditorTables, ConditionBitsAndTextBytes)
{
    ModelCode = 13;
    InitGroupTables();
    // The arguments are entry then table, while the arrays are indexed table first. Character i is
    // bit 23 - i: the '1' at 16 is bit 7 and the '0' at 18 is bit 5. Both x and X give 0.
    SetMnemonicCondition(5, 1, "1XXXXXXXxXXXXXXX1X0XXXXX");
    EXPECT_EQ(MnemonicCondition[1][5], "1XXXXXXXxXXXXXXX1X0XXXXX");
    for (int b = 0; b < 24; ++b) {
        const int want = b == 23 ? 49 : b == 7 ? 49 : b == 5 ? 48 : 0;
        EXPECT_EQ(MnemonicConditionBits[1][5][b], want) << b;
    }
    // A short condition leaves the missing low bits don't care.
    SetMnemonicCondition(6, 1, "01");
    // A short text is aligned at the top: "01" fills bits 23 and 22, and the rest become 0.
    EXPECT_EQ(MnemonicConditionBits[1][6][23], 48);
    EXPECT_EQ(MnemonicConditionBits[1][6][22], 49);
    EXPECT_EQ(MnemonicConditionBits[1][6][0], 0);

    // A marker in the first byte of entry 8, directly behind entry 7, shows whether a text runs
    // over its eight bytes.
    MnemonicChars[2048 * 2 + 8 * 8] = 'Q';
    SetMnemonicText(7, 2, "AB");
    const uint8_t *bytes = MnemonicChars + 2048 * 2 + 8 * 7;
    // A short text is filled up with blanks, code 32, so nothing of an earlier, longer text
    // remains.
    EXPECT_EQ(std::vector<int>(bytes, bytes + 8), (std::vector<int>{65, 66, 32, 32, 32, 32, 32, 32}));
    EXPECT_EQ(MnemonicChars[2048 * 2 + 8 * 8], 'Q');
    EXPECT_EQ(MnemonicText[2][7], "AB");
    // A longer text (from code) fills eight bytes and no more; Latin-1
    // characters keep their code, others become '?'.
    SetMnemonicText(7, 2, "\xC3\xA9\xE2\x82\xAC" "CDEFGHIJK");
    // The accented letter becomes the single byte E9 and the euro sign one '?', which leaves room
    // for six of the nine letters.
    EXPECT_EQ(Chars(2, 7), "\xE9?CDEFGH");
    EXPECT_EQ(MnemonicChars[2048 * 2 + 8 * 8], 'Q');
    // Entries outside the tables are ignored.
    SetMnemonicText(256, 0, "X");
    SetMnemonicCondition(0, 4, "1");
    // Four tables of 2048 bytes end at 8191, so this is the first byte behind them.
    EXPECT_EQ(MnemonicChars[8192], 0);
}

TEST(GroupEditorTables, ChannelListsOfEachModel)
{
    // The 40-channel model, last row 47, lists 80 channels just like the 80-channel one; only the
    // 160-channel model lists more. The count depends on LastRow alone here, with no table set up
    // first.
    for (auto [last, count] : {std::pair{47, 80}, std::pair{87, 80}, std::pair{167, 160}}) {
        LastRow = last;
        EXPECT_EQ(ChannelListCount(), count) << last;
    }
}
