// Readers of the numbers typed into the group-value boxes of the trigger and
// search dialogs, as hexadecimal or decimal text.
//
//  IsNumericText(t)   a decimal number with optional blanks around it, sign,
//                     decimal point and exponent: "12", " -3.5 ", "1e3",
//                     ".5", "+7.". Not: "", "A5", "1e", "0x10", "1 2".
//  ReadGroupValue(t, radix)
//                     the bits a group value stands for, or nothing when the
//                     text is to be skipped:
//                     radix 0 (hexadecimal): blanks are ignored and the
//                       leading hexadecimal digits are read as an unsigned
//                       number (0 when there are none); skipped when that
//                       number is 0 and the text is not numeric ("XX"),
//                       so "0" gives zeros;
//                     radix 1 (decimal): skipped when the text is not
//                       numeric; else its value rounded to a whole number,
//                       halves to even, a negative value as its 32-bit
//                       two's complement;
//                     an empty text, any other radix, and a value outside
//                     32 bits (more than FFFFFFFF; decimal below -2^31 or
//                     above 2^32 - 1) are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quintar {

bool IsNumericText(std::string_view text);
std::optional<uint32_t> ReadGroupValue(std::string_view text, int radix);
// The leading hexadecimal digits of `text` (blanks ignored, up to the first
// other character) as a number, modulo 2^64; 0 when there are none. *wide
// is set when the number needs more than 32 bits.
uint64_t LeadingHexValue(std::string_view text, bool *wide = nullptr);

} // namespace quintar
