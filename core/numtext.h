// Number texts as the program shows them everywhere.
//
//  Str(n)            one blank before a non-negative number, "-" before a
//                    negative one: Str(5) = " 5", Str(-5) = "-5", Str(0.5) = " .5".
//  Format(x, "###.###")
//                    digits only where significant: no leading zeros, no
//                    trailing decimal zeros, the decimal point always there,
//                    the last place rounded in decimal (12.345 -> "12.35"
//                    with "###.##"), 0 -> ".".
//  RoundHalfEven(x)  a fractional value stored into a whole number: nearest
//                    integer, halves to the even one (2.5 -> 2, 3.5 -> 4).
//  Val(text)         the leading number of a text, 0 when there is none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quintar {

std::string Str(long long n);
std::string Str(double x);
inline std::string Str(int n) { return Str(static_cast<long long>(n)); }
inline std::string Str(long n) { return Str(static_cast<long long>(n)); }
inline std::string Str(unsigned n) { return Str(static_cast<long long>(n)); }
inline std::string Str(unsigned char n) { return Str(static_cast<long long>(n)); }
inline std::string Str(short n) { return Str(static_cast<long long>(n)); }
inline std::string Str(float x) { return Str(static_cast<double>(x)); }

// A number in a "#"-and-"." picture such as "###.###" or "###.##".
std::string Format(double x, std::string_view picture);

// Number as text without the sign blank (the original's CStr): "5", "-5", ".5" is "0.5".
std::string CStr(double x);
std::string CStr(long long n);

int64_t RoundHalfEven(double x);
// Stores into 32-bit and 16-bit whole numbers, halves to even, saturating
// rather than overflowing.
int32_t CLng(double x);
int16_t CInt(double x);
uint8_t CByte(double x);

double Val(std::string_view text);

} // namespace quintar
