/*
 * Checks number formatting, rounding and parsing, each with literal results. Text output drops the
 * zero before the point, and rounding to whole numbers sends halves to the even neighbour.
 */
#include "core/numtext.h"

#include <gtest/gtest.h>

using namespace quintar;

TEST(NumText, FormatPictures)
{
    // The # places print no padding zeros but the point stays, so 500 gives "500." and 0 gives
    // ".". Decimals round at the last place: 0.0005 becomes ".001".
    struct Case {
        double x;
        const char *picture;
        const char *want;
    } cases[] = {
        {500, "###.###", "500."},
        {0, "###.###", "."},
        {0.25, "###.###", ".25"},
        {1234.5678, "###.###", "1234.568"},
        {12.345, "###.##", "12.35"},
        {50, "###.##", "50."},
        {0, "###.##", "."},
        {0.0004, "###.###", "."},
        {0.0005, "###.###", ".001"},
        {9.9996, "###.###", "10."},
        {-2.5, "###.###", "-2.5"},
        {-0.0001, "###.###", "."},
        {1e6, "###.###", "1000000."},
        {8, "###.###", "8."},
        {0.1 + 0.2, "###.###", ".3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Format(c.x, c.picture), c.want) << c.x << " " << c.picture;
}

TEST(NumText, StrPutsABlankForTheSign)
{
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-5), "-5");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(0.5), " .5");
    EXPECT_EQ(Str(-0.25), "-.25");
    EXPECT_EQ(Str(1.5), " 1.5");
    EXPECT_EQ(Str(1e20), " 1E+20");
    EXPECT_EQ(Str(0.1 + 0.2), " .3");
    // Unlike Str, CStr keeps the leading zero and adds no blank for the sign.
    EXPECT_EQ(CStr(0.5), "0.5");
    EXPECT_EQ(CStr(-7.0), "-7");
}

TEST(NumText, WholeNumberStoresRoundHalvesToEven)
{
    struct Case {
        double x;
        long long want;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfEven(c.x), c.want) << c.x;
    // Values outside the target type stop at its limit instead of wrapping: 40000 becomes 32767
    // and -3 becomes 0 for a byte.
    EXPECT_EQ(CLng(1e12), 2147483647);
    EXPECT_EQ(CInt(40000.0), 32767);
    EXPECT_EQ(CByte(-3.0), 0);
    // A half goes to the even neighbour, so 254.5 stays 254.
    EXPECT_EQ(CByte(254.5), 254);
}

TEST(NumText, ValTakesTheLeadingNumber)
{
    EXPECT_EQ(Val("12abc"), 12);
    EXPECT_EQ(Val("  -3.5 V"), -3.5);
    EXPECT_EQ(Val("abc"), 0);
    EXPECT_EQ(Val(""), 0);
    EXPECT_EQ(Val("&H1F"), 31);
    EXPECT_GT(Val("&HFFFFFFFFFFFFFFFFFFFFFFFF"), 1e28);   // no overflow
    EXPECT_EQ(Val("inf"), 0);
    EXPECT_EQ(Val("1e3x"), 1000);
}
