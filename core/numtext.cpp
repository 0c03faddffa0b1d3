#include "core/numtext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quintar {

namespace {

// Decimal digits of |x| rounded to 15 significant places, the precision the
// original's number texts work with, as (digits, exponent of the first digit).
struct Decimal {
    std::string digits; // no leading zeros; empty for zero
    int exp10 = 0;      // value = 0.d1d2d3... * 10^(exp10 + 1)
};

Decimal ToDecimal(double ax)
{
    Decimal d;
    if (ax == 0 || !std::isfinite(ax))
        return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", ax); // d.dddddddddddddde+XX
    std::string s(buf);
    auto e = s.find('e');
    d.exp10 = std::atoi(s.c_str() + e + 1);
    for (size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9')
            d.digits.push_back(s[i]);
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Plain (non-exponent) text of |x| with at most `maxDecimals` places, rounded
// half away from zero on the decimal digits; leading "0" of a value below 1
// is left out, trailing decimal zeros are dropped. keepPoint keeps a trailing
// decimal point.
std::string PlainText(double ax, int maxDecimals, bool keepPoint)
{
    Decimal d = ToDecimal(ax);
    // Integer digits and fraction digits.
    std::string intPart, frac;
    if (!d.digits.empty()) {
        int intLen = d.exp10 + 1;
        std::string digits = d.digits;
        if (intLen > 0) {
            if (static_cast<int>(digits.size()) < intLen)
                digits.append(intLen - digits.size(), '0');
            intPart = digits.substr(0, intLen);
            frac = digits.substr(intLen);
        } else {
            frac = std::string(-intLen, '0') + digits;
        }
        if (static_cast<int>(frac.size()) > maxDecimals) {
            bool up = frac[maxDecimals] >= '5';
            frac.resize(maxDecimals);
            if (up) {
                // Carry through the fraction and into the integer part.
                std::string all = intPart + frac;
                int i = static_cast<int>(all.size()) - 1;
                while (i >= 0 && all[i] == '9') {
                    all[i] = '0';
                    --i;
                }
                if (i >= 0)
                    ++all[i];
                else
                    all.insert(all.begin(), '1');
                size_t fl = frac.size();
                intPart = all.substr(0, all.size() - fl);
                frac = all.substr(all.size() - fl);
            }
        }
        while (!frac.empty() && frac.back() == '0')
            frac.pop_back();
        size_t nz = intPart.find_first_not_of('0');
        intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
    }
    std::string out = intPart;
    if (!frac.empty() || keepPoint)
        out += '.';
    out += frac;
    return out;
}

std::string GeneralText(double x)
{
    // Fifteen significant digits; exponent form outside 1e-5 .. 1e15.
    double ax = std::fabs(x);
    if (ax == 0)
        return "0";
    Decimal d = ToDecimal(ax);
    std::string body;
    if (d.exp10 >= 15 || d.exp10 < -5) {
        body = d.digits.substr(0, 1);
        if (d.digits.size() > 1)
            body += "." + d.digits.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", d.exp10 < 0 ? '-' : '+', std::abs(d.exp10));
        body += e;
    } else {
        body = PlainText(ax, 15, false);
    }
    return body;
}

} // namespace

std::string Str(long long n)
{
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

std::string Str(double x)
{
    std::string body = GeneralText(x);
    return (x < 0 ? "-" : " ") + body;
}

std::string CStr(long long n) { return std::to_string(n); }

std::string CStr(double x)
{
    std::string body = GeneralText(x);
    if (!body.empty() && body[0] == '.')
        body.insert(body.begin(), '0');
    return (x < 0 ? "-" : "") + body;
}

std::string Format(double x, std::string_view picture)
{
    auto point = picture.find('.');
    int decimals = point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
    bool withPoint = point != std::string_view::npos;
    std::string body = PlainText(std::fabs(x), decimals, withPoint);
    bool zero = body.find_first_of("123456789") == std::string::npos;
    return (x < 0 && !zero ? "-" : "") + body;
}

int64_t RoundHalfEven(double x)
{
    double r = std::nearbyint(x); // the default rounding mode: halves to even
    if (std::fabs(r - x) == 0.5) {
        // Guard against a changed rounding mode.
        r = 2.0 * std::round(x / 2.0);
    }
    return static_cast<int64_t>(r);
}

int32_t CLng(double x)
{
    if (!(x == x))
        return 0;
    double c = std::clamp(x, -2147483648.0, 2147483647.0);
    return static_cast<int32_t>(RoundHalfEven(c));
}

int16_t CInt(double x)
{
    if (!(x == x))
        return 0;
    return static_cast<int16_t>(RoundHalfEven(std::clamp(x, -32768.0, 32767.0)));
}

uint8_t CByte(double x)
{
    if (!(x == x))
        return 0;
    return static_cast<uint8_t>(RoundHalfEven(std::clamp(x, 0.0, 255.0)));
}

double Val(std::string_view text)
{
    // Leading blanks are skipped; the longest numeric prefix counts.
    std::string s;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i + 1 < text.size() && text[i] == '&' && (text[i + 1] == 'H' || text[i + 1] == 'h')) {
        // In floating point: a long run of digits grows large, never overflows.
        double v = 0;
        for (i += 2; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i)
            v = v * 16 + (std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0'
                                                                           : (std::toupper(text[i]) - 'A' + 10));
        return v;
    }
    // Sign, digits, an optional fraction and an optional exponent; nothing else.
    size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
        ++j;
    size_t digitsFrom = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
        ++j;
    if (j < text.size() && text[j] == '.') {
        ++j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
    }
    if (j == digitsFrom || (j == digitsFrom + 1 && text[digitsFrom] == '.'))
        return 0;
    if (j < text.size() && (text[j] == 'E' || text[j] == 'e')) {
        size_t k = j + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        if (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) {
            while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
                ++k;
            j = k;
        }
    }
    s.assign(text.substr(i, j - i));
    double v = std::strtod(s.c_str(), nullptr);
    return v;
}

} // namespace quintar
