/*
 * Checks the formatters that turn a voltage, a sample count or a sample distance into text. Each
 * takes its number by reference and may leave a scaled value in it, so the tests pass a fresh copy
 * and check what remains as well as the text. CalTime and CalFreq also depend on the globals
 * RateCode and SamplePeriod, which have to be set through UseCode before each call.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/rate.h"
#include "views/valuefmt.h"

using namespace quintar;

namespace {

void UseCode(int code, double period)
{
    RateCode = static_cast<uint8_t>(code);
    SamplePeriod = period;
}

} // namespace

TEST(CalStr, VoltageTextsAndTheValueLeftBehind)
{
    struct Case {
        double in;
        const char *text;
        double left;
    };
    // The input is in mV: 1500 is divided by 1000 for V, 2500000 by 1000000 for KV. -999.999 still
    // counts as mV, while 999.9995 is already shown in V. At 1e12 of either sign no range fits, so
    // the text is empty and the value stays undivided.
    const Case cases[] = {
        {0, ".mV", 0},
        {12.3456, "12.346mV", 12.3456},
        {-999.999, "-999.999mV", -999.999},
        {1500, "1.5 V", 1.5},
        {-2500, "-2.5 V", -2.5},
        {999.9995, "1. V", 0.9999995},
        {999999.999, "1000. V", 999.999999},
        {2500000, "2.5KV", 2.5},
        {-999999999.999, "-1000.KV", -999.999999999},
        {1e12, "", 1e12},
        {-1e12, "", -1e12},
    };
    for (const Case &c : cases) {
        double v = c.in;
        EXPECT_EQ(CalStr(v), c.text) << c.in;
        EXPECT_DOUBLE_EQ(v, c.left) << c.in;
    }
}

TEST(CalTime, TimeTextsWithinCodes2To28)
{
    struct Case {
        int code;
        double period;
        double count;
        const char *text;
    };
    // Count times period gives the time in the unit of the code's band: code 4 with 1000 x 10 ns
    // is 10000 ns, or "10.us"; code 28 with 1e7 x 20 ms is 2e8 ms, or "200.Ks". Codes 0, 1, 29 and
    // 33 lie outside the band limits and give no text.
    const Case cases[] = {
        {0, 2, 4, ""},   {1, 2.5, 4, ""},        {29, 50, 1, ""},          {33, 1000, 1, ""},
        {2, 4, 3, "12.ns"}, {4, 10, 1000, "10.us"}, {13, 5, 1, "5.us"},   {19, 50, 30, "1.5ms"},
        // Codes 21 to 24 keep their period in microseconds.
        {22, 200, 1, "200.us"}, {24, 1000, 1, "1.ms"},
        {25, 2, 1, "2.ms"},      {28, 20, 100, "2. s"}, {28, 20, 1e7, "200.Ks"}, {28, 20, 1e8, "2.Ms"},
    };
    for (const Case &c : cases) {
        UseCode(c.code, c.period);
        double v = c.count;
        EXPECT_EQ(CalTime(v), c.text) << "code " << c.code;
        // The argument holds the time in the band's unit, text or not.
        EXPECT_DOUBLE_EQ(v, c.count * c.period) << "code " << c.code;
    }
}

TEST(CalFreq, SameTextAsFormatFrequencyAndTheNumberShown)
{
    const double counts[] = {0.25, 1, 2, 3, 7, 999, 1000, 1001, 12345, 1e6, 1e7, 1e9, 1e12, -5};
    for (int code = 0; code <= 36; ++code) {
        const char *text = nullptr;
        // Preset again for every code, so no period is carried over from the code before.
        double period = 1000;
        RateTableRow(code, &text, &period);
        UseCode(code, period);
        for (double count : counts) {
            double v = count;
            EXPECT_EQ(CalFreq(v), FormatFrequency(count)) << "code " << code << " count " << count;
        }
    }
    struct Case {
        int code;
        double period;
        double count;
        double left;
    };
    // Here x = 1000000 / (count x period). Count 1 at period 2 gives x = 500000, left as 500;
    // count 1000000 gives x = 0.5, also left as 500. A count of 0 must stay 0, since it has no
    // reciprocal.
    const Case cases[] = {
        {0, 2, 1, 500},           // first range: x / 1000
        {0, 2, 1000, 500},        // second: x itself
        {0, 2, 1e6, 500},         // third: x * 1000
        {0, 2, 0.25, 2000000},    // no range: x
        {36, 2, 1, 500000},       // no band: x
        {0, 2, 0, 0},             // no interval: no text, nothing divided
    };
    for (const Case &c : cases) {
        UseCode(c.code, c.period);
        double v = c.count;
        CalFreq(v);
        EXPECT_DOUBLE_EQ(v, c.left) << "code " << c.code << " count " << c.count;
    }
}
