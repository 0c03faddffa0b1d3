/*
 * Checks the two readers for typed numbers: a yes/no test for numeric text, and the conversion of
 * a group value by radix, where 0 is hexadecimal and 1 is decimal. The conversion reports "no
 * value" separately from 0.
 */
#include "core/numread.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quintar;

TEST(NumRead, NumericTexts)
{
    for (const char *yes : {"0", "12", " 12 ", "-3.5", "+7.", ".5", "1e3", "1E+3", "2.5e-2", "\t4"})
        EXPECT_TRUE(IsNumericText(yes)) << '"' << yes << '"';
    // Hexadecimal forms, decimal commas, inner blanks and exponents without digits all fail,
    // although surrounding blanks pass.
    for (const char *no : {"", " ", "A5", "XX", "1e", "e3", ".", "-", "0x10", "1 2", "1,5", "12a", "&H10", "--1"})
        EXPECT_FALSE(IsNumericText(no)) << '"' << no << '"';
}

TEST(NumRead, GroupValuesByRadix)
{
    struct Case {
        const char *text;
        int radix;
        // An empty optional means that the text gives no value. "12G4" stops at the G and gives
        // 0x12, while "-91" becomes 2^32 - 91 = 0xFFFFFFA5.
        std::optional<uint32_t> want;
    } cases[] = {
        // Hexadecimal: leading digits, blanks ignored; 0 from a non-number skips.
        {"A5", 0, 0xA5},
        {"a5", 0, 0xA5},
        {" A 5 ", 0, 0xA5},
        {"0", 0, 0},
        {"00", 0, 0},
        {"1F", 0, 0x1F},
        {"12G4", 0, 0x12},
        {"XX", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"   ", 0, std::nullopt},
        {"FFFFFFFF", 0, 0xFFFFFFFFu},
        {"000000001", 0, 1},
        {"100000000", 0, std::nullopt},   // beyond 32 bits
        // Decimal: numeric texts only, halves to even, negatives as two's complement.
        {"165", 1, 165},
        {" 165 ", 1, 165},
        {"A5", 1, std::nullopt},
        {"XX", 1, std::nullopt},
        {"", 1, std::nullopt},
        {"0", 1, 0},
        {"2.5", 1, 2},
        {"3.5", 1, 4},
        {"-0.5", 1, 0},
        {"1e2", 1, 100},
        {"+7", 1, 7},
        {"-1", 1, 0xFFFFFFFFu},
        {"-91", 1, 0xFFFFFFA5u},
        {"-2147483648", 1, 0x80000000u},
        {"4294967295", 1, 0xFFFFFFFFu},
        {"4294967296", 1, std::nullopt},
        {"-2147483649", 1, std::nullopt},
        {"1e999", 1, std::nullopt},
        {"1e-999", 1, 0},
        // Any other radix reads nothing.
        {"12", 2, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadGroupValue(c.text, c.radix), c.want) << '"' << c.text << "\" radix " << c.radix;
}
