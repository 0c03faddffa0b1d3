// Oscilloscope trace display and measurement: traces drawn into the
// in-memory raster, the display buffer, smoothing and TestAd.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/raster.h"
#include "viewlib/quintargx.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kPen = 0x00FF00;

// Two zoom areas' worth of a trace: sample i of channel 0 at i.
std::vector<uint8_t> Trace(int n, uint8_t (*f)(int)) {
    std::vector<uint8_t> t(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) t[static_cast<std::size_t>(i)] = f(i);
    return t;
}

// A square wave between 50 and 200: `high` samples up, `low` down, from `phase` on.
std::vector<uint8_t> Square(int n, int high, int low, int phase = 0) {
    std::vector<uint8_t> t(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) t[static_cast<std::size_t>(i)] = ((i + phase) % (high + low)) < high ? 200 : 50;
    return t;
}

TEST(ScopeTraces, PixelsFollowTheSamplesAndConnectorsJoinOnlyRealSteps) {
    // A ramp one step per column needs no connectors; a jump does.
    std::vector<uint8_t> ramp = Trace(900, [](int i) { return static_cast<uint8_t>(10 + i / 4); });
    qsys::Raster r(900, 256);
    r.setPen(kPen);
    SetPixeltest(r.dc(), ramp.data(), 0, kWhite);
    EXPECT_EQ(r.count(kWhite), 851);
    EXPECT_EQ(r.pixel(400, 110), kWhite);
    linedraw(r.dc(), ramp.data(), 0);
    EXPECT_EQ(r.count(kPen), 0);

    std::vector<uint8_t> jump(900, 100);
    for (std::size_t i = 500; i < jump.size(); ++i) jump[i] = 140;
    jump[700] = 255;   // a clipped sample starts no connector
    jump[701] = 100;
    qsys::Raster s(900, 256);
    s.setPen(kPen);
    linedraw(s.dc(), jump.data(), 0);
    // At x = 500 from 101 up to (not including) 140; at x = 700 from 141 up
    // to 255; none from the clipped 255 at x = 701; at x = 702 from 101 to 140.
    EXPECT_EQ(s.pixel(500, 101), kPen);
    EXPECT_EQ(s.pixel(500, 100), 0u);
    EXPECT_EQ(s.pixel(500, 139), kPen);
    EXPECT_EQ(s.pixel(500, 140), 0u);
    EXPECT_EQ(s.pixel(701, 200), 0u);
    EXPECT_EQ(s.pixel(702, 101), kPen);
    EXPECT_EQ(s.pixel(700, 141), kPen);
    EXPECT_EQ(s.count(kPen), 39 + 114 + 39);
}

TEST(ScopeTraces, ALogicRowIsAStepTrace) {
    std::vector<uint8_t> logic(900, 0);
    for (std::size_t i = 100; i < 300; ++i) logic[i] = 12;
    qsys::Raster r(900, 64);
    r.setPen(kPen);
    linedrawlogic(20, r.dc(), logic.data(), 0);
    EXPECT_EQ(r.pixel(50, 20), kPen);    // low level before the rise
    EXPECT_EQ(r.pixel(100, 26), kPen);   // the rise at x = 100
    EXPECT_EQ(r.pixel(200, 32), kPen);   // high level
    EXPECT_EQ(r.pixel(300, 26), kPen);   // the fall
    EXPECT_EQ(r.pixel(850, 20), kPen);   // runs to the last column
    EXPECT_EQ(r.pixel(200, 20), 0u);
}

TEST(ScopeTraces, TheGridHasElevenDottedRowsAndColumnsEveryFiftyPixels) {
    qsys::Raster r(860, 260);
    Grid(r.dc(), kWhite, 850);
    EXPECT_EQ(r.pixel(10, 3), kWhite);
    EXPECT_EQ(r.pixel(850, 253), kWhite);
    EXPECT_EQ(r.pixel(15, 3), 0u);
    EXPECT_EQ(r.pixel(100, 8 + 5 * 48), kWhite);
    EXPECT_EQ(r.pixel(0, 8), kWhite);
    // 11 rows of 85 dots and 18 columns of 49 dots; rows 1 to 9 meet
    // columns 1 to 17 on a shared dot.
    EXPECT_EQ(r.count(kWhite), 11 * 85 + 18 * 49 - 9 * 17);
}

TEST(ScopeTraces, TheDisplayBufferTakesTheChannelsAndLogicBits) {
    std::vector<uint8_t> base(8000);
    for (std::size_t i = 0; i < base.size(); ++i) base[i] = static_cast<uint8_t>(i * 7);
    const int32_t start = 3;
    for (uint8_t model : {27, 29}) {
        SCOPED_TRACE(int(model));
        std::vector<uint8_t> display(24576, 0xEE);
        buffer2display(base.data(), model, 0, 1000, 2000, 3000, 4000, 5000, display.data(), &start);
        EXPECT_EQ(display[10], base[13]);
        EXPECT_EQ(display[1024 + 850], base[1000 + 853]);
        const uint8_t logic = base[4000 + 3 + 17];
        for (int j = 0; j < 8; ++j) EXPECT_EQ(display[8192 + 1024 * j + 17], ((logic >> j) & 1) ? 0 : 12) << j;
        EXPECT_EQ(display[851], 0xEE);
        const bool four = model == 29;
        EXPECT_EQ(display[2048 + 5], four ? base[2008] : 0xEE);
        EXPECT_EQ(display[3072 + 5], four ? base[3008] : 0xEE);
        EXPECT_EQ(display[16384 + 1024 * 7 + 5], four ? (((base[5008] >> 7) & 1) ? 0 : 12) : 0xEE);
    }
}

class Zoom : public ::testing::Test {
protected:
    std::vector<uint8_t> samples = Square(60000, 30, 30);   // 2,000 columns of 20 samples and more
    std::vector<uint8_t> zoom = std::vector<uint8_t>(10000, 0);
    int32_t offsets[4] = {100, 0, 0, 0};
    qsys::Raster r{2100, 256};
};

TEST_F(Zoom, OneToOneSetsExactlyOnePixelPerColumn) {
    Drawzoom(0, r.dc(), samples.data(), zoom.data(), 5, offsets, 0, kWhite, 0, 800);
    EXPECT_EQ(r.count(kWhite), 800);
    EXPECT_EQ(zoom[0], samples[100]);
    EXPECT_EQ(zoom[800], samples[900]);
    EXPECT_EQ(zoom[801], 0);
}

TEST_F(Zoom, MagnifyingInterpolatesBetweenSamples) {
    std::vector<uint8_t> ramp = Trace(400, [](int i) { return static_cast<uint8_t>(i % 2 == 0 ? 100 : 110); });
    int32_t none[4] = {0, 0, 0, 0};
    Drawzoom(1, r.dc(), ramp.data(), zoom.data(), 3, none, 0, kWhite, 0, 200);   // 5 pixels per sample
    const uint8_t *line = zoom.data() + 2000;
    EXPECT_EQ(line[0], 100);
    EXPECT_EQ(line[1], 102);
    EXPECT_EQ(line[4], 108);
    EXPECT_EQ(line[5], 110);
    EXPECT_EQ(line[6], 108);   // 110 + 1 * (100 - 110) / 5
    EXPECT_EQ(r.count(kWhite), 200 - 0);   // every column one pixel
    EXPECT_EQ(r.pixel(0, line[5]), kWhite);
}

TEST_F(Zoom, CompressingSpansEachColumnsRange) {
    offsets[1] = 5;   // channel 2 from sample 5: column 2 holds samples 25..34, over an edge
    Drawzoom(2, r.dc(), samples.data(), zoom.data(), 8, offsets, 0, kWhite, 0, 100);   // 10 samples per column
    EXPECT_EQ(zoom[4000 + 0], 200);
    EXPECT_EQ(zoom[8000 + 0], 200);
    EXPECT_EQ(zoom[4000 + 2], 50);
    EXPECT_EQ(zoom[8000 + 2], 200);
    EXPECT_EQ(zoom[4000 + 3], 50);
    auto lit = [&](int x) {
        int n = 0;
        for (int y = 0; y < 256; ++y) n += r.pixel(x, y) == kWhite;
        return n;
    };
    EXPECT_EQ(lit(0), 1);
    EXPECT_EQ(lit(2), 151);
    EXPECT_EQ(lit(3), 1);
}

TEST_F(Zoom, TheWidthStaysInsideTheWorkAreas) {
    // Wider than a work area: nothing of channel 0's draw reaches channel 1's area.
    std::fill(zoom.begin() + 2000, zoom.begin() + 4000, 0x5A);
    for (uint8_t index : {5, 2, 9}) {
        SCOPED_TRACE(int(index));
        Drawzoom(0, r.dc(), samples.data(), zoom.data(), index, offsets, 0, kWhite, 1, 2100);
        EXPECT_EQ(zoom[2000], 0x5A);
        EXPECT_EQ(zoom[3999], 0x5A);
    }
}

TEST(ScopeTraces, AnXYFigureJoinsItsPoints) {
    std::vector<uint8_t> zoom(10000, 128);
    for (int j = 0; j < 512; ++j) zoom[static_cast<std::size_t>(j)] = static_cast<uint8_t>(64 + j / 8);   // channel 0: x
    const uint8_t channels[2] = {0, 1};
    const int32_t offsets[4] = {0x10000 | 200, 10, 0, 0};   // only the low 16 bits count
    qsys::Raster r(400, 400);
    r.setPen(kPen);
    DrawXY(r.dc(), channels, zoom.data(), offsets, kWhite);
    // x = 200 - X + 128, y = 128 - 10 + 128; the line from each point
    // covers its pixel, the last point keeps the pixel's colour.
    EXPECT_EQ(r.pixel(200 - 64 + 128, 246), kPen);
    EXPECT_EQ(r.pixel(200 - 127 + 128, 246), kWhite);
    EXPECT_EQ(r.count(kWhite) + r.count(kPen), 64);
}

TEST(ScopeTraces, FilterSmoothsInPlaceAndInOrder) {
    std::vector<uint8_t> a = {0, 100, 0, 100, 0, 100};
    std::vector<uint8_t> b(6, 77);
    std::vector<uint8_t> c = {0, 100, 0, 100, 0, 100};
    Filter(a.data(), b.data(), c.data(), nullptr, 4, 27);
    // b[1] = (0 + 200 + 0) / 4 = 50; b[2] = (50 + 0 + 100) / 4 = 37; ...
    EXPECT_EQ(a, (std::vector<uint8_t>{0, 50, 37, 59, 39, 100}));
    EXPECT_EQ(b, std::vector<uint8_t>(6, 77));
    EXPECT_EQ(c, (std::vector<uint8_t>{0, 100, 0, 100, 0, 100}));   // channel 3 only on four-channel models
    Filter(a.data(), b.data(), c.data(), nullptr, 4, 29);
    EXPECT_EQ(c[1], 50);
}

TEST(ScopeMeasure, ASquareWaveGivesItsLevelsAndPeriod) {
    struct Case {
        int phase;
    } cases[] = {{0}, {20}, {45}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.phase);
        const std::vector<uint8_t> wave = Square(1000, 40, 60, c.phase);
        int16_t rec[13];
        std::fill(std::begin(rec), std::end(rec), int16_t{999});
        TestAd(wave.data(), 0, 125, 128, rec, 1000);
        EXPECT_EQ(rec[0], 255 - 50);
        EXPECT_EQ(rec[1], 255 - 200);
        EXPECT_EQ(rec[3], 150);
        EXPECT_EQ(rec[12], 125);
        EXPECT_EQ(rec[4], 75);
        EXPECT_EQ(rec[8], 60);
        EXPECT_EQ(rec[9], 40);
        EXPECT_EQ(rec[10], 100);
        EXPECT_EQ(rec[5], 75);
        EXPECT_EQ(rec[6], 0);   // instant edges
        EXPECT_EQ(rec[7], 0);
        EXPECT_EQ(rec[11], 999);
    }
}

TEST(ScopeMeasure, FlatTracesShortTracesAndEmptyOnes) {
    std::vector<uint8_t> flat(200, 90);
    int16_t rec[13];
    std::fill(std::begin(rec), std::end(rec), int16_t{999});
    TestAd(flat.data(), 0, 100, 128, rec, 200);
    EXPECT_EQ((std::vector<int16_t>(rec, rec + 13)),
              (std::vector<int16_t>{165, 165, 165, 0, 10, 999, 999, 999, 999, 999, 999, 999, 90}));

    // One edge only: no period, and the end cuts the edge search.
    const std::vector<uint8_t> step = Square(100, 70, 500);
    std::fill(std::begin(rec), std::end(rec), int16_t{999});
    TestAd(step.data(), 0, 0, 128, rec, 100);
    EXPECT_EQ(rec[10], 0);
    EXPECT_EQ(rec[5], -1);
    EXPECT_EQ(rec[6], 0);
    EXPECT_EQ(rec[7], -1);

    std::fill(std::begin(rec), std::end(rec), int16_t{999});
    TestAd(flat.data(), 0, 0, 128, rec, 0);
    EXPECT_EQ((std::vector<int16_t>(rec, rec + 13)), std::vector<int16_t>(13, 999));
}

TEST(ScopeMeasure, SlopedEdgesGiveRiseAndFallTimes) {
    // Up 50 -> 200 over 15 samples, down over 30; the 10 % and 90 % levels are 65 and 185.
    std::vector<uint8_t> wave;
    for (int cycle = 0; cycle < 4; ++cycle) {
        for (int i = 0; i < 20; ++i) wave.push_back(50);
        for (int i = 1; i <= 15; ++i) wave.push_back(static_cast<uint8_t>(50 + 10 * i));
        for (int i = 0; i < 20; ++i) wave.push_back(200);
        for (int i = 1; i <= 30; ++i) wave.push_back(static_cast<uint8_t>(200 - 5 * i));
    }
    int16_t rec[13] = {};
    TestAd(wave.data(), 0, 0, 128, rec, static_cast<int32_t>(wave.size()));
    // Rise: from the first sample above 65 (70) to the first above 185 (190): 70..180 = 12 samples.
    EXPECT_EQ(rec[7], 12);
    // Fall: from the first below 185 (180) to the first below 65 (60): 180..65 = 24 samples.
    EXPECT_EQ(rec[6], 24);
}

}  // namespace
