// DrawLa on the in-memory raster: channel traces at every zoom step, bus
// group lines and their value texts, and reads at the edges of the data set.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "viewlib/viewlib_test_support.h"

namespace {

using namespace viewlib_test;

constexpr uint32_t kPen = 0x0000FF;
constexpr uint32_t kDot = 0x00FF00;  // colour argument: single pixels

// A raster on black whose lines are drawn in kPen.
struct Surface : qsys::Raster {
    Surface(int w, int h) : qsys::Raster(w, h) { setPen(kPen); }
};

// --- channel rows -----------------------------------------------------------

// Pixels per sample: a channel toggling every sample shows a full stroke at
// the first pixel of every sample, none at pixel 0 (the change from the
// sample before the first) and nothing at x = width.
TEST(GxDrawLaChannel, TogglingChannelStrokesAtEverySampleStart) {
    const int factor[6] = {50, 20, 10, 5, 2, 1};
    Capture cap;
    for (int64_t s = 0; s < 1000; ++s) cap.at(2, s) = (s & 1) ? 0x08 : 0x00;  // bit 3
    for (uint8_t zoom = 0; zoom <= 5; ++zoom) {
        SCOPED_TRACE(testing::Message() << "zoom " << int(zoom));
        const int g = factor[zoom];
        Surface r(130, 40);
        Row row;
        row.plane = cap.plane(2);
        row.bit = 3;
        row.firstSample = 20;  // level 0 at pixel 0
        row.zoom = zoom;
        row.heightCode = 2;  // S = 8
        row.top = 4;         // levels at y 12 (1) and 28 (0)
        row.width = 120;
        Draw(r, cap, Tables{}, row);
        EXPECT_EQ(Column(r, 0), std::vector<int>{28});
        for (int x = 1; x < 120; ++x) {
            const bool sampleStart = x % g == 0;
            const int level = ((20 + x / g) & 1) ? 12 : 28;
            ASSERT_EQ(Column(r, x), sampleStart ? Span(12, 28) : std::vector<int>{level}) << x;
        }
        for (int x = 120; x < 130; ++x) EXPECT_TRUE(Column(r, x).empty()) << x;
    }
}

TEST(GxDrawLaChannel, PixelShiftMovesTheTrace) {
    Capture cap;
    cap.setChannel(0, 0, 110, 1000);  // change between samples 109 and 110
    for (auto [shift, strokeAt] : {std::pair{0, 10}, {3, 13}, {-2, 8}}) {
        Surface r(30, 30);
        Row row;
        row.firstSample = 100;
        row.shift = shift;
        row.width = 25;
        Draw(r, cap, Tables{}, row);
        for (int x = 0; x < 25; ++x) {
            EXPECT_EQ(Column(r, x).size() > 1, x == strokeAt) << "shift " << shift << " x " << x;
        }
    }
}

// Samples per pixel: pixel x examines samples first - 1 + x*g .. first - 1 + x*g + g.
TEST(GxDrawLaChannel, Zoom12ShowsAOneSamplePulse) {
    struct Case {
        int64_t pulse;  // relative to first - 1
        std::vector<int> strokes;
    };
    for (const Case &c : {Case{657, {3}}, Case{800, {3, 4}}, Case{0, {0}}}) {
        Capture cap;
        const int32_t first = 1000;
        cap.setChannel(0, 0, first - 1 + c.pulse, first + c.pulse);
        Surface r(10, 30);
        Row row;
        row.firstSample = first;
        row.zoom = 12;
        row.width = 6;
        Draw(r, cap, Tables{}, row);
        for (int x = 0; x < 6; ++x) {
            const bool stroke = std::find(c.strokes.begin(), c.strokes.end(), x) != c.strokes.end();
            EXPECT_EQ(Column(r, x), stroke ? Span(6, 18) : std::vector<int>{18})
                << "pulse " << c.pulse << " x " << x;
            if (!stroke) {
                EXPECT_EQ(r.pixel(x, 18), kDot);
            }
        }
        EXPECT_TRUE(Column(r, 6).empty());
    }
}

// Every samples-per-pixel step finds a one-sample pulse (high in a low
// channel or low in a high one) wherever it lies in a pixel's g + 1 samples.
TEST(GxDrawLaChannel, EveryCompressedZoomFindsAPulseAnywhereInThePixel) {
    const int factor[13] = {0, 0, 0, 0, 0, 0, 2, 5, 10, 20, 50, 100, 200};
    for (uint8_t zoom = 6; zoom <= 12; ++zoom) {
        const int g = factor[zoom];
        for (int offset : {0, 1, g / 2, g - 1, g}) {
            for (bool high : {true, false}) {
                SCOPED_TRACE(testing::Message() << "zoom " << int(zoom) << " offset " << offset
                                                << (high ? " high" : " low"));
                Capture cap;
                const int32_t first = 500;
                cap.setChannel(4, 6, 0, 5000, !high);
                const int64_t pulse = first - 1 + 2 * g + offset;  // inside pixel 2's samples
                cap.setChannel(4, 6, pulse, pulse + 1, high);
                Surface r(8, 30);
                Row row;
                row.plane = cap.plane(4);
                row.bit = 6;
                row.firstSample = first;
                row.zoom = zoom;
                row.width = 5;
                Draw(r, cap, Tables{}, row);
                const int steady = high ? 18 : 6;
                for (int x = 0; x < 5; ++x) {
                    const bool stroke = x == 2 || (offset == 0 && x == 1) || (offset == g && x == 3);
                    ASSERT_EQ(Column(r, x), stroke ? Span(6, 18) : std::vector<int>{steady}) << x;
                }
            }
        }
    }
}

// The sample before the first, and samples past the 24th plane, read as 0.
TEST(GxDrawLaChannel, ReadsOutsideTheDataSetAsZero) {
    {
        Capture cap;
        cap.setChannel(0, 0, 0, 2000);
        Surface r(10, 30);
        Row row;
        row.firstSample = 0;
        row.zoom = 12;
        row.width = 4;
        Draw(r, cap, Tables{}, row);
        EXPECT_EQ(Column(r, 0), Span(6, 18));  // sample -1 is 0, samples 0.. are 1
        for (int x = 1; x < 4; ++x) EXPECT_EQ(Column(r, x), std::vector<int>{6}) << x;
    }
    {
        Capture cap;
        cap.setChannel(23, 5, 0, kPlane);
        Surface r(12, 30);
        Row row;
        row.plane = cap.plane(23);
        row.bit = 5;
        row.firstSample = kPlane - 1000 + 1;  // pixel 4 reaches the data set's last byte and one past it
        row.zoom = 12;
        row.width = 10;
        Draw(r, cap, Tables{}, row);
        for (int x = 0; x < 10; ++x) {
            const std::vector<int> want = x < 4 ? std::vector<int>{6} : x == 4 ? Span(6, 18) : std::vector<int>{18};
            EXPECT_EQ(Column(r, x), want) << x;
        }
    }
}

TEST(GxDrawLa, WidthIsClampedTo2800) {
    Capture cap;
    for (int64_t s = 0; s < 4000; ++s) cap.at(0, s) = s & 1;
    Tables t;
    t.group(0, 0, 0);  // one bit: channel 0
    for (uint8_t code : {uint8_t{30}, uint8_t{0}}) {
        Surface r(3100, 30);
        Row row;
        row.rowCode = code;
        row.firstSample = 1;
        row.width = 3000;
        Draw(r, cap, t, row);
        const int end = code == 0 ? 2950 : 2800;  // group rows run 150 pixels further
        EXPECT_EQ(Column(r, end - 1), Span(6, 18)) << int(code);
        EXPECT_TRUE(Column(r, end).empty()) << int(code);
    }
}

// --- group rows -------------------------------------------------------------

TEST(GxDrawLaGroup, Zoom12ReadsOneSamplePerPixel) {
    // Pixel x shows the sample first - 1 + (x + 1) * 200 only.
    for (auto [pulse, strokes] : {std::pair{657, std::vector<int>{}}, {800, std::vector<int>{3, 4}}}) {
        Capture cap;
        const int32_t first = 1000;
        cap.setChannel(0, 0, first - 1 + pulse, first + pulse);
        Tables t;
        t.group(0, 0, 0);
        Surface r(170, 30);
        Row row;
        row.rowCode = 0;
        row.firstSample = first;
        row.zoom = 12;
        row.width = 6;
        Draw(r, cap, t, row);
        for (int x = 0; x < 156; ++x) {
            const bool stroke = std::find(strokes.begin(), strokes.end(), x) != strokes.end();
            ASSERT_EQ(Column(r, x), stroke ? Span(6, 18) : (std::vector<int>{6, 18}))
                << "pulse " << pulse << " x " << x;
        }
        EXPECT_TRUE(Column(r, 156).empty());
        EXPECT_TRUE(r.texts().empty());
    }
}

TEST(GxDrawLaGroup, Channel40ReadsPlane6AtRateCode0AndPlane5Otherwise) {
    Capture cap;
    const int32_t first = 50;
    cap.setChannel(6, 0, first + 3, first + 5);  // changes at pixels 3 and 5
    cap.setChannel(5, 0, first + 7, first + 8);  // changes at pixels 7 and 8
    Tables t;
    t.group(0, 0, 0, 40);
    for (auto [layout, strokes] : {std::pair{uint8_t{0}, std::vector<int>{3, 5}}, {uint8_t{3}, std::vector<int>{7, 8}}}) {
        Surface r(200, 30);
        Row row;
        row.rowCode = 0;
        row.firstSample = first;
        row.layout = layout;
        row.width = 20;
        Draw(r, cap, t, row);
        std::vector<int> seen;
        for (int x = 0; x < 170; ++x) {
            if (Column(r, x).size() > 2) seen.push_back(x);
        }
        EXPECT_EQ(seen, strokes) << "layout " << int(layout);
    }
}

// The value V holds from the sample before the first up to sample 100 + X,
// then W: one change at pixel X (zoom 5, first sample 100), so one segment
// [0, X) that may get V's text at (2, 2S - 6), and W's segment runs to the end.
struct TextCase {
    const char *name;
    int32_t base, top;
    uint32_t v, w;
    int x;
    std::optional<std::string> text;
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

class GxDrawLaGroupText : public testing::TestWithParam<TextCase> {};

TEST_P(GxDrawLaGroupText, WritesTheSegmentValue) {
    const TextCase &c = GetParam();
    Capture cap;
    cap.setLow24(90, 100 + c.x, c.v);
    cap.setLow24(100 + c.x, 600, c.w);
    Tables t;
    t.group(7, c.base, c.top);
    // Mnemonic table 1: entry 0 all "don't care", entry 1 all 255, entry 2
    // 255 beside a "1", then "XXX1" (odd values), "XX01" (also matches 5, but
    // comes later), "X1X0".
    t.mnemonic(1, 1, "\xFF\xFF\xFF\xFF", "BAD1    ");
    t.mnemonic(1, 2, "\xFF\xFF\xFF" "1", "BAD2    ");
    t.mnemonic(1, 3, "XXX1", std::string("ODD\0\xE9  !", 8));
    t.mnemonic(1, 4, "XX01", "LATER   ");
    t.mnemonic(1, 5, "X1X0", "FOUR    ");
    Surface r(400, 40);
    Row row;
    row.rowCode = 7;
    row.firstSample = 100;
    row.width = 200;
    row.top = 10;  // text y = 10 + 2 * 6 - 6
    Draw(r, cap, t, row);
    ASSERT_EQ(r.texts().size(), c.text ? 1u : 0u);
    if (c.text) {
        EXPECT_EQ(r.texts()[0].x, 2);
        EXPECT_EQ(r.texts()[0].y, 16);
        EXPECT_EQ(r.texts()[0].bytes, *c.text);
    }
    EXPECT_EQ(Column(r, c.x), Span(16, 28));  // both lines cross at the change
}

INSTANTIATE_TEST_SUITE_P(
    Bases, GxDrawLaGroupText,
    testing::Values(
        TextCase{"HexT7", 0, 7, 10, 11, 40, "0A"},
        TextCase{"HexT23Zero", 0, 23, 0, 1, 60, "000000"},
        TextCase{"Decimal", 1, 11, 1234, 0, 40, "1234"},
        TextCase{"DecimalZero", 1, 3, 0, 9, 40, "0"},
        TextCase{"BinaryT3", 3, 3, 5, 4, 40, "0101"},
        TextCase{"AsciiT15", 2, 15, 16706, 0, 40, "AB"},
        TextCase{"AsciiRawBytes", 2, 15, 0x00E9, 0x4141, 40, std::string("\0\xE9", 2)},
        TextCase{"HexAtMinimumWidth", 0, 7, 10, 11, 14, std::nullopt},
        TextCase{"HexOneWider", 0, 7, 10, 11, 15, "0A"},
        TextCase{"BinaryAtMinimumWidth", 3, 3, 5, 4, 28, std::nullopt},
        TextCase{"BinaryOneWider", 3, 3, 5, 4, 29, "0101"},
        TextCase{"NoTextBase", 8, 7, 1, 2, 40, std::nullopt},
        TextCase{"MnemonicFirstQualifyingEntry", 5, 3, 5, 4, 60, std::string("ODD\0\xE9  !", 8)},
        TextCase{"MnemonicLaterEntry", 5, 3, 4, 5, 60, "FOUR    "},
        TextCase{"MnemonicNoneQualifies", 5, 3, 2, 5, 60, std::nullopt},
        TextCase{"MnemonicAtMinimumWidth", 5, 3, 5, 4, 56, std::nullopt},
        TextCase{"MnemonicOneWider", 5, 3, 5, 4, 57, std::string("ODD\0\xE9  !", 8)}),
    [](const testing::TestParamInfo<TextCase> &i) { return std::string(i.param.name); });

// The lines are read up to pixel width + 149; what they show there comes from
// the row's own samples, and the segment still running at the row's end gets
// no text, whatever row was drawn before.
TEST(GxDrawLaGroup, EndOfRowComesFromTheRowsOwnData) {
    Tables t;
    t.group(3, 0, 7);
    Capture busy;
    for (int64_t s = 0; s < 1000; ++s) busy.setLow24(s, s + 1, uint32_t(s * 7));
    const int16_t width = 50;  // last pixel read: 199, showing sample first + 199
    struct Case {
        int64_t changeAt;  // first sample of W, relative to the first sample
        size_t texts;
    };
    for (const Case &c : {Case{199, 1}, Case{200, 0}, Case{100000, 0}}) {
        Surface r(260, 40);
        Row row;
        row.rowCode = 3;
        row.firstSample = 300;
        row.width = width;
        Draw(r, busy, t, row);  // an earlier row full of changes
        r.clearTexts();
        r.clear(0);
        Capture cap;
        cap.setLow24(0, 300 + c.changeAt, 0x0A);
        cap.setLow24(300 + c.changeAt, 300 + 1000, 0x0B);
        Draw(r, cap, t, row);
        ASSERT_EQ(r.texts().size(), c.texts) << c.changeAt;
        if (c.texts) {
            EXPECT_EQ(r.texts()[0].bytes, "0A");
        }
        for (int x = 0; x < 199; ++x) ASSERT_EQ(Column(r, x), (std::vector<int>{6, 18})) << x;
        EXPECT_EQ(Column(r, 199).size() > 2, c.changeAt == 199);
        EXPECT_TRUE(Column(r, 200).empty());
    }
}

TEST(GxDrawLaGroup, GroupAtTheEndOfTheLastDataSetReadsZero) {
    // Layout 0: channel 159 is bit 7 of plane 22, whose samples run on into
    // plane 23; pixel x shows sample first - 1 + (x + 1) * 200 at zoom 12.
    Capture cap;
    cap.setChannel(22, 7, 0, 2 * kPlane);
    Tables t;
    t.group(0, 0, 0, 159);
    Surface r(200, 30);
    Row row;
    row.rowCode = 0;
    row.layout = 0;
    row.zoom = 12;
    row.firstSample = 2 * kPlane - 1000 + 1;  // pixel 4 shows sample 2 * kPlane: outside
    row.width = 40;
    Draw(r, cap, t, row);
    for (int x = 0; x < 190; ++x) {
        ASSERT_EQ(Column(r, x), x == 4 ? Span(6, 18) : (std::vector<int>{6, 18})) << x;
    }
}

}  // namespace
