/*
 * Reads typed group values, as hexadecimal or decimal text, into 32 bits. ReadGroupValue picks the
 * path by radix: hexadecimal goes through LeadingHexValue, which stops at the first foreign
 * character, while decimal must pass IsNumericText as a whole before it is converted. An empty
 * optional means the text is to be skipped, which keeps it apart from a typed zero. Nothing here
 * keeps state between calls.
 */
#include "core/numread.h"

#include <cmath>
#include <charconv>
#include <string>

#include "core/numtext.h"

namespace quintar {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The number part of a numeric text, without the blanks around it.
std::string_view Trimmed(std::string_view t)
{
    while (!t.empty() && IsBlank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back()))
        t.remove_suffix(1);
    return t;
}

} // namespace

bool IsNumericText(std::string_view text)
{
    const std::string_view t = Trimmed(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < t.size() && IsDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++digits;
    }
    // One count covers the digits on both sides of the point, so ".5" and "7." pass while "." and
    // "+" alone fail.
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        std::size_t exponent = 0;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return false;
    }
    return i == t.size();
}

uint64_t LeadingHexValue(std::string_view text, bool *wide)
{
    uint64_t v = 0;
    bool over = false;
    for (char c : text) {
        if (c == ' ')
            continue;
        const int d = HexDigit(c);
        if (d < 0)
            break;
        // Tested before the shift: a value above 0FFFFFFF has no room for another digit. FFFFFFFF
        // passes, a ninth digit sets the flag, and leading zeros never do. The flag sticks because
        // v itself may wrap.
        over = over || v > 0x0FFFFFFFull;
        v = v * 16 + static_cast<uint64_t>(d);
    }
    if (wide != nullptr)
        *wide = over;
    return v;
}

std::optional<uint32_t> ReadGroupValue(std::string_view text, int radix)
{
    if (text.empty())
        return std::nullopt;
    if (radix == 0) {
        bool wide = false;
        const uint64_t v = LeadingHexValue(text, &wide);
        if (wide)
            return std::nullopt;
        if (v == 0 && !IsNumericText(text))
            return std::nullopt;
        return static_cast<uint32_t>(v);
    }
    if (radix == 1) {
        if (!IsNumericText(text))
            return std::nullopt;
        // from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
        std::string_view number = Trimmed(text);
        if (number.front() == '+')
            number.remove_prefix(1);
        // Locale-independent: the decimal point is always '.'.
        double x = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), x);
        if (error == std::errc::result_out_of_range) {
            // Too small to tell from 0 (a large negative exponent), or too
            // large for any group.
            const bool tiny = number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
            if (!tiny)
                return std::nullopt;
            x = 0;
        } else if (error != std::errc() || end != number.data() + number.size()) {
            return std::nullopt;
        }
        // Bounds the value before it is rounded to an integer. The half at the top still gets
        // through: 4294967295.5 rounds to the even 4294967296, which the check after rounding
        // rejects.
        if (!std::isfinite(x) || x < -2147483648.5 || x > 4294967295.5)
            return std::nullopt;
        const int64_t n = RoundHalfEven(x);
        if (n < -2147483648LL || n > 4294967295LL)
            return std::nullopt;
        // The conversion wraps modulo 2^32, so -1 becomes FFFFFFFF.
        return static_cast<uint32_t>(n);
    }
    return std::nullopt;
}

} // namespace quintar
