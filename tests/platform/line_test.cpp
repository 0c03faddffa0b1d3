/*
 * Checks a line walk that reports pixels through a callback, using fixed lines with handwritten
 * pixel lists and pseudo-random lines compared with a separate calculation. Line and LineIn gather
 * the callbacks into vectors in visiting order, so a comparison covers the order as well as the
 * set of pixels. The full walk is held to the rounding rule and then serves as the reference for
 * the clipped walk. The huge lines at the end are counted in the callback instead, because their
 * full walk is too long to list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "platform/line.h"

namespace {

using Pixels = std::vector<std::pair<int32_t, int32_t>>;

Pixels Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Pixels p;
    qsys::ForEachLinePixel(x0, y0, x1, y1, [&](int32_t x, int32_t y) { p.emplace_back(x, y); });
    return p;
}

// The rectangle is half-open: l and t lie inside, r and b outside. A width of 10 from l = 10
// therefore means columns 10 to 19.
Pixels LineIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t l, int32_t t, int32_t r, int32_t b) {
    Pixels p;
    qsys::ForEachLinePixelIn(x0, y0, x1, y1, l, t, r, b, [&](int32_t x, int32_t y) { p.emplace_back(x, y); });
    return p;
}

TEST(LineRasteriser, HorizontalLineLeavesOutTheEndPoint) {
    EXPECT_EQ(Line(0, 0, 5, 0), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // Swapping the ends changes the set of pixels: the start is drawn and the end is not, so 5
    // appears here and 0 does not.
    EXPECT_EQ(Line(5, 0, 0, 0), (Pixels{{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}));
}

TEST(LineRasteriser, ZeroLengthDrawsNothing) {
    EXPECT_TRUE(Line(3, 4, 3, 4).empty());
    EXPECT_TRUE(LineIn(3, 4, 3, 4, 0, 0, 10, 10).empty());
}

TEST(LineRasteriser, VerticalLines) {
    EXPECT_EQ(Line(2, 1, 2, 4), (Pixels{{2, 1}, {2, 2}, {2, 3}}));
    EXPECT_EQ(Line(2, 4, 2, 1), (Pixels{{2, 4}, {2, 3}, {2, 2}}));
}

TEST(LineRasteriser, DiagonalLines) {
    EXPECT_EQ(Line(0, 0, 3, 3), (Pixels{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(Line(3, 0, 0, 3), (Pixels{{3, 0}, {2, 1}, {1, 2}}));
    EXPECT_EQ(Line(0, 0, -2, -2), (Pixels{{0, 0}, {-1, -1}}));
}

TEST(LineRasteriser, ShallowAndSteepLines) {
    // Exact halves round towards the start point.
    EXPECT_EQ(Line(0, 0, 4, 2), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    // Not the mirror image of the line above. At step 1 the exact y is 1.5 and goes back to 2, at
    // step 3 it is 0.5 and goes back to 1.
    EXPECT_EQ(Line(4, 2, 0, 0), (Pixels{{4, 2}, {3, 2}, {2, 1}, {1, 1}}));
    EXPECT_EQ(Line(0, 0, 1, 3), (Pixels{{0, 0}, {0, 1}, {1, 2}}));
    EXPECT_EQ(Line(0, 0, 6, 1), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}}));
}

// The minor coordinate at step i is round(i * dminor / n), halves towards the start.
TEST(LineRasteriser, FollowsTheRoundingRuleAndStaysConnected) {
    // The fixed seed repeats the same lines on every run with the same library, so a failing case
    // can be reproduced.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int32_t> c(-40, 40);
    for (int k = 0; k < 3000; ++k) {
        const int32_t x0 = c(rng), y0 = c(rng), x1 = c(rng), y1 = c(rng);
        const Pixels p = Line(x0, y0, x1, y1);
        const int64_t dx = x1 - x0, dy = y1 - y0;
        // The longer axis moves one pixel per step, so its length is the pixel count. Equal end
        // points give 0, and the loop that divides by n is then not entered.
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        ASSERT_EQ(static_cast<int64_t>(p.size()), n);
        for (int64_t i = 0; i < n; ++i) {
            // Exact position along the line, doubled: 2 * i * d / n; round half down in magnitude.
            auto expect = [&](int32_t s, int64_t d) {
                const int64_t mag = std::llabs(d);
                // Rounds in integers with halves going down. For mag = 2, n = 4, step 1 is exactly
                // 0.5 and gives (4 + 3) / 8 = 0; step 3 is 1.5 and gives (12 + 3) / 8 = 1. Using
                // the magnitude and adding the sign afterwards keeps halves near the start in both
                // directions.
                const int64_t off = (2 * mag * i + n - 1) / (2 * n);
                return static_cast<int32_t>(s + (d < 0 ? -off : off));
            };
            // A tie may go to either axis: with equal lengths the rounding formula also yields
            // exactly i.
            const bool xMajor = std::llabs(dx) >= std::llabs(dy);
            const int32_t ex = xMajor ? static_cast<int32_t>(x0 + (dx < 0 ? -i : i)) : expect(x0, dx);
            const int32_t ey = xMajor ? expect(y0, dy) : static_cast<int32_t>(y0 + (dy < 0 ? -i : i));
            ASSERT_EQ(p[i], std::make_pair(ex, ey)) << x0 << "," << y0 << " -> " << x1 << "," << y1 << " i=" << i;
            if (i > 0) {
                ASSERT_LE(std::abs(p[i].first - p[i - 1].first), 1);
                ASSERT_LE(std::abs(p[i].second - p[i - 1].second), 1);
            }
        }
        // front() and back() need a non-empty vector. The end point is left out, so the last pixel
        // can only be required to be its neighbour.
        if (n > 0) {
            EXPECT_EQ(p.front(), std::make_pair(x0, y0));
            EXPECT_LE(std::abs(p.back().first - x1), 1);
            EXPECT_LE(std::abs(p.back().second - y1), 1);
        }
    }
}

TEST(LineRasteriser, ClippedWalkVisitsExactlyTheInsidePixels) {
    std::mt19937 rng(777);
    std::uniform_int_distribution<int32_t> c(-60, 60);
    // The edges are drawn independently, so l >= r or t >= b turns up too; the filter below then
    // keeps nothing and the clipped walk must agree.
    std::uniform_int_distribution<int32_t> e(-20, 20);
    for (int k = 0; k < 5000; ++k) {
        const int32_t x0 = c(rng), y0 = c(rng), x1 = c(rng), y1 = c(rng);
        int32_t l = e(rng), t = e(rng), r = e(rng), b = e(rng);
        if (k % 7 == 0) std::swap(l, r);
        Pixels expected;
        for (const auto& px : Line(x0, y0, x1, y1)) {
            if (px.first >= l && px.first < r && px.second >= t && px.second < b) expected.push_back(px);
        }
        ASSERT_EQ(LineIn(x0, y0, x1, y1, l, t, r, b), expected)
            << x0 << "," << y0 << " -> " << x1 << "," << y1 << " in " << l << "," << t << "," << r << "," << b;
    }
}

TEST(LineRasteriser, ClippedWalkOfAHugeLineCostsOnlyItsVisiblePart) {
    int visits = 0;
    // The x distance is 2^32 - 1, too large for 32 bits, and stepping from the far end would take
    // billions of iterations. At x = 0 the exact y is just above 0, and it stays below one half
    // for the next 99 columns.
    qsys::ForEachLinePixelIn(INT32_MIN, -5, INT32_MAX, 5, 0, 0, 100, 100, [&](int32_t x, int32_t y) {
        ++visits;
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 100);
        EXPECT_EQ(y, 0);
    });
    EXPECT_EQ(visits, 100);

    visits = 0;
    // On this diagonal x equals y, so only the left and right edges cut it: 10 to 19 remain, ten
    // pixels.
    qsys::ForEachLinePixelIn(-1000000000, -1000000000, 1000000000, 1000000000, 10, 0, 20, 100,
                             [&](int32_t x, int32_t y) {
                                 ++visits;
                                 EXPECT_EQ(x, y);
                             });
    EXPECT_EQ(visits, 10);
}

}  // namespace
