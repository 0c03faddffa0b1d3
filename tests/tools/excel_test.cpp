// The spreadsheet transfer's parts without a window: the "to" clamp, the
// address texts, the range check, the column layout and the cell values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/spreadsheet.h"
#include "tools/excel.h"

using namespace quintar;

namespace {

// The clamp takes the smallest of three limits: "to" itself, from + 65533, and lastCursorPos - 1.
// For 100..200000 with 262112 the limits are 200000, 65633 and 262111, so 65633 is expected.
TEST(ExcelState, ToIsClampedToTheSpanAndTheCapture)
{
    struct Case {
        // lastCursorPos is an exclusive bound: 8192 - 32 = 8160 gives 8159 as the highest "to".
        // The clamp ignores whether the result falls below "from", as 2147483000 with an expected
        // 262111 shows.
        int32_t from, to, lastCursorPos, expected;
    } cases[] = {
        {0, 100000, 262144 - 32, 65533},           // at most 65,534 rows
        {0, 9000, 8192 - 32, 8159},                // not beyond the capture
        {50, 10, 8192 - 32, 10},                   // From > To stays: headers only
        {0, 100, 8192 - 32, 100},
        {100, 200000, 262144 - 32, 65633},
        {8100, 9000, 8192 - 32, 8159},
        {-2147483647 - 1, 2147483647, 262112, -2147483647 - 1 + 65533},   // the difference leaves 32 bits
        {2147483000, 2147483647, 262112, 262111},
    };
    for (const Case &c : cases) {
        // The cases have no names, so the trace labels a failure with its range.
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        EXPECT_EQ(ClampExcelTo(c.from, c.to, c.lastCursorPos), c.expected);
    }
}

// Accepted texts are decimal numbers, with an optional sign, fraction or exponent and blanks
// around them. Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and .5 gives 0. The
// range is checked after rounding, so 2147483647.5 fails because it would become 2147483648.
TEST(ExcelState, AddressTexts)
{
    struct Case {
        const char *text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0", true, 0},           {" 12 ", true, 12},       {"2.5", true, 2},          {"3.5", true, 4},
        {"-1", true, -1},         {"+7", true, 7},          {"1e3", true, 1000},       {".5", true, 0},
        {"2147483647", true, 2147483647},                   {"-2147483648", true, -2147483647 - 1},
        {"2147483647.5", false, 0},                         {"2147483648", false, 0},  {"1e300", false, 0},
        {"", false, 0},           {"  ", false, 0},         {"abc", false, 0},         {"12abc", false, 0},
        {"&H10", false, 0},       {"0x10", false, 0},       {"inf", false, 0},         {"nan", false, 0},
        {".", false, 0},          {"1e", false, 0},         {"1 2", false, 0},         {"--1", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // No case expects -99, so a parse that reports success without storing a value is noticed.
        int32_t value = -99;
        EXPECT_EQ(ParseExcelAddress(c.text, &value), c.ok);
        // For a refused text only the return value is checked; what is left in value is not part
        // of the expectation.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// Every sample a row reads (address + trigger offset) must lie in a plane.
TEST(ExcelState, RangeInsideThePlanes)
{
    // The first and last sums must lie in 0..262143. 65533 + 196610 = 262143 just fits, while
    // 65533 + 200000 = 265533 does not. With From > To no row is read, so 50..10 with offset -100
    // counts as inside although both sums are negative. The last two cases include sums that are
    // below zero or too large for 32 bits.
    struct Case {
        int32_t from, to, offset;
        bool inside;
    } cases[] = {
        {0, 100, 0, true},          {0, 100, 62, true},          {-1, 10, 0, false},
        {0, 10, -5, false},         {-3, 5, 3, true},            {262000, 262143, 0, true},
        {262000, 262144, 0, false}, {0, 65533, 200000, false},   {0, 65533, 196610, true},
        {50, 10, -100, true},       {-2147483647 - 1, -2147483647, 2147483647, false},
        {2147483000, 2147483647, 2147483647, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to) + " + " + std::to_string(c.offset));
        EXPECT_EQ(ExcelRangeInside(c.from, c.to, c.offset), c.inside);
    }
    // The range named: from the first address in the plane to the last one
    // that is in the plane and below the last usable position.
    EXPECT_EQ(ExcelRangeMessage(0, 65533, 200000, 262144 - 32),
              "Nothing transferred: \"From\" 0 and \"to\" 65533 reach outside the captured data.\n"
              "With this data set's trigger offset (200000) \"From\" and \"to\" can be -200000 to 62143.");
    // Here the last usable position is the tighter limit: 8160 - 1 = 8159, although the plane
    // itself reaches to 262143.
    EXPECT_EQ(ExcelRangeMessage(-5, 10, 0, 8192 - 32),
              "Nothing transferred: \"From\" -5 and \"to\" 10 reach outside the captured data.\n"
              "With this data set's trigger offset (0) \"From\" and \"to\" can be 0 to 8159.");
    // Offset -9000 makes 9000 the first address inside the plane, but 8159 is the last usable one.
    // The range is empty, so the message names no limits.
    EXPECT_EQ(ExcelRangeMessage(0, 10, -9000, 8192 - 32),
              "Nothing transferred: \"From\" 0 and \"to\" 10 reach outside the captured data.\n"
              "With this data set's trigger offset (-9000) nothing can be transferred.");
}

// Addresses agree with the spreadsheet's own reading of them.
TEST(ExcelState, CellAddresses)
{
    // Row and column count from 0, while the text counts rows from 1.
    EXPECT_EQ(ExcelAddress(0, 0), "A1");
    EXPECT_EQ(ExcelAddress(1, 0), "A2");
    EXPECT_EQ(ExcelAddress(65535, 15), "P65536");
    EXPECT_EQ(ExcelAddress(0, 25), "Z1");
    EXPECT_EQ(ExcelAddress(0, 26), "AA1");
    // Two letters end at column 26 + 26 * 26 - 1 = 701, so 702 is the first with three.
    EXPECT_EQ(ExcelAddress(9, 701), "ZZ10");
    EXPECT_EQ(ExcelAddress(0, 702), "AAA1");
    // Steps of 7 reach column 16380, and 16380 * 63 = 1031940 stays below the 1048576 rows that
    // ParseA1 accepts.
    for (int column = 0; column < 16384; column += 7) {
        int r = -1, c = -1;
        ASSERT_TRUE(tk::ParseA1(ExcelAddress(column * 63, column), &r, &c)) << column;
        EXPECT_EQ(r, column * 63);
        EXPECT_EQ(c, column);
    }
}

TEST(ExcelState, ColumnLayout)
{
    // Column 0 holds the addresses, so values start at firstColumn 1. Each chosen form takes one
    // column, and the next group starts after them: with everything chosen, group 4 starts at 1 +
    // 4 * 3 = 13.
    struct Pass {
        int group, firstColumn;
        std::vector<int> forms;
        bool writesAddress;
    };
    // Forms are set whether or not their group is chosen, which lets a case describe a form left
    // ticked under an unticked group.
    auto choose = [](std::vector<int> groups, std::vector<std::pair<int, int>> forms) {
        ExcelChoice c;
        for (int k : groups)
            c.group[static_cast<std::size_t>(k)] = true;
        for (auto [k, f] : forms)
            c.form[static_cast<std::size_t>(k)][static_cast<std::size_t>(f)] = true;
        return c;
    };
    struct Case {
        const char *name;
        ExcelChoice choice;
        std::vector<Pass> passes;
    } cases[] = {
        // The dialog as it opens: the three groups without forms share D1.
        {"defaults",
         choose({0, 1, 2, 3, 4}, {{0, 0}, {1, 1}}),
         {{0, 1, {0}, true}, {1, 2, {1}, false}, {2, 3, {}, false}, {3, 3, {}, false}, {4, 3, {}, false}}},
        // Without D7-D0 every pass writes column A.
        {"no D7-D0",
         choose({3, 4}, {{0, 0}, {1, 1}, {3, 2}, {4, 0}}),
         {{3, 1, {2}, true}, {4, 2, {0}, true}}},
        // Forms of a group that is not chosen do not count.
        {"forms without their group", choose({1}, {{0, 0}, {0, 1}, {1, 2}, {1, 0}}), {{1, 1, {0, 2}, true}}},
        {"everything",
         choose({0, 1, 2, 3, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2},
                                  {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}}),
         {{0, 1, {0, 1, 2}, true},
          {1, 4, {0, 1, 2}, false},
          {2, 7, {0, 1, 2}, false},
          {3, 10, {0, 1, 2}, false},
          {4, 13, {0, 1, 2}, false}}},
        {"nothing", choose({}, {{0, 0}}), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ExcelGroupPass> got = ExcelLayout(c.choice);
        // This has to stop the test on a mismatch, because the loop indexes both lists with the
        // same i.
        ASSERT_EQ(got.size(), c.passes.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].group, c.passes[i].group) << i;
            EXPECT_EQ(got[i].firstColumn, c.passes[i].firstColumn) << i;
            // Forms are expected in ascending order, even where the case sets them as 2, then 0.
            EXPECT_EQ(got[i].forms, c.passes[i].forms) << i;
            EXPECT_EQ(got[i].writesAddress, c.passes[i].writesAddress) << i;
        }
    }
}

TEST(ExcelState, CellValues)
{
    // Form 0 gives a number with an empty text; forms 1 and 2 give a text and leave value at 0.
    // Form 1 is upper-case hexadecimal without padding, so 10 is "A" and 171 is "AB". Form 2 is
    // the byte's Windows-1252 character in UTF-8: 0x80 becomes the three bytes E2 82 AC.
    struct Case {
        int form;
        int byte;
        bool number;
        double value;
        const char *text;
    } cases[] = {
        {0, 0, true, 0, ""},       {0, 10, true, 10, ""},      {0, 255, true, 255, ""},
        {1, 0, false, 0, "0"},     {1, 10, false, 0, "A"},     {1, 16, false, 0, "10"},
        {1, 171, false, 0, "AB"},  {1, 255, false, 0, "FF"},
        {2, 0, false, 0, ""},                                  // byte 0: an empty text
        {2, 1, false, 0, "\x01"},  {2, 'A', false, 0, "A"},    {2, '<', false, 0, "<"},
        {2, 0x80, false, 0, "\xE2\x82\xAC"},                   // the euro sign
        {2, 0x81, false, 0, "\xC2\x81"},                       // no character: the code itself
        {2, 0x9F, false, 0, "\xC5\xB8"},                       // Y with diaeresis
        {2, 0xA0, false, 0, "\xC2\xA0"},   {2, 0xE9, false, 0, "\xC3\xA9"},   {2, 0xFF, false, 0, "\xC3\xBF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(kExcelFormNames[c.form]) + " " + std::to_string(c.byte));
        const ExcelCell &cell = ExcelCellValue(c.form, static_cast<uint8_t>(c.byte));
        EXPECT_EQ(cell.number, c.number);
        // Exact comparison is fine here, since whole numbers up to 255 have exact double values.
        EXPECT_EQ(cell.value, c.value);
        EXPECT_EQ(cell.text, c.text);
    }
}

} // namespace
