// Tiled windows cover the area exactly once; icons line the bottom.
#include <gtest/gtest.h>

#include <vector>

#include "views/arrange.h"

using namespace quintar;

namespace {

// Checks the window arranging functions through the rectangles they return, with no window on
// screen. The tiling test joins three facts: every place lies inside the area, no two places
// overlap, and their areas add up to the whole. Together these prove that no pixel is left out or
// used twice. The other tests pin exact positions for small counts, where the arithmetic can be
// followed by hand.
bool Overlap(const WindowPlace &a, const WindowPlace &b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

} // namespace

TEST(TileWindows, EveryCountCoversTheAreaWithoutOverlap)
{
    // Neither 803 nor 601 divides evenly by any number from 2 to 10, so equal shares always leave
    // spare pixels that some window must take up.
    const int width = 803, height = 601;
    for (bool horizontal : {true, false}) {
        for (int n = 1; n <= 10; ++n) {
            SCOPED_TRACE(::testing::Message() << (horizontal ? "horizontal " : "vertical ") << n);
            const std::vector<WindowPlace> places = TileWindows(n, width, height, horizontal);
            ASSERT_EQ(static_cast<int>(places.size()), n);
            long long covered = 0;
            for (std::size_t i = 0; i < places.size(); ++i) {
                const WindowPlace &p = places[i];
                EXPECT_GE(p.left, 0);
                EXPECT_GE(p.top, 0);
                EXPECT_GT(p.width, 0);
                EXPECT_GT(p.height, 0);
                EXPECT_LE(p.left + p.width, width);
                EXPECT_LE(p.top + p.height, height);
                covered += static_cast<long long>(p.width) * p.height;
                // Comparing with the earlier places alone tests each pair once and never a place
                // with itself.
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(Overlap(p, places[j])) << i << " " << j;
            }
            EXPECT_EQ(covered, static_cast<long long>(width) * height);
        }
    }
}

TEST(TileWindows, FewWindowsStackOrStandSideBySide)
{
    const std::vector<WindowPlace> stacked = TileWindows(3, 900, 600, true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stacked[i].left, 0);
        EXPECT_EQ(stacked[i].width, 900);
        EXPECT_EQ(stacked[i].top, 200 * i);
        EXPECT_EQ(stacked[i].height, 200);
    }
    const std::vector<WindowPlace> side = TileWindows(2, 900, 600, false);
    EXPECT_EQ(side[0].left, 0);
    EXPECT_EQ(side[1].left, 450);
    EXPECT_EQ(side[1].height, 600);
    // Five windows horizontally: two columns of two and three.
    const std::vector<WindowPlace> five = TileWindows(5, 800, 600, true);
    // Each column is 400 wide. The first holds places 0 and 1 at 600 / 2 = 300 high, and place 2
    // opens the second at 600 / 3 = 200.
    EXPECT_EQ(five[0].height, 300);
    EXPECT_EQ(five[2].left, 400);
    EXPECT_EQ(five[2].height, 200);
    EXPECT_TRUE(TileWindows(0, 800, 600, true).empty());
}

TEST(CascadeWindows, SteppedByATitleBarAndReachingTheFarCorner)
{
    const std::vector<WindowPlace> three = CascadeWindows(3, 800, 600, 20);
    ASSERT_EQ(three.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three[i].left, 20 * i);
        EXPECT_EQ(three[i].top, 20 * i);
        // Two steps of 20 are taken off each side, 800 - 40 and 600 - 40, so the third window, at
        // 40, ends exactly at 800 and 600.
        EXPECT_EQ(three[i].width, 760);
        EXPECT_EQ(three[i].height, 560);
    }
    // Ten windows in a small area: the step shrinks, each keeps half the area.
    const std::vector<WindowPlace> ten = CascadeWindows(10, 300, 200, 20);
    // Full steps would put the tenth window at 9 x 20 = 180, leaving it 20 of the 200 pixels of
    // height.
    EXPECT_EQ(ten[9].left + ten[9].width, 300);
    EXPECT_EQ(ten[9].top + ten[9].height, 200);
    EXPECT_GE(ten[0].height, 100);
    EXPECT_GT(ten[1].top, ten[0].top);
    const std::vector<WindowPlace> one = CascadeWindows(1, 300, 200, 20);
    EXPECT_EQ(one[0].width, 300);
    EXPECT_EQ(one[0].height, 200);
}

TEST(IconPlaces, RowsFromTheBottomLeft)
{
    const std::vector<WindowPlace> icons = IconPlaces(5, 160, 30, 400, 300);
    ASSERT_EQ(icons.size(), 5u);
    EXPECT_EQ(icons[0].left, 0);
    // Two icons of 160 fit in 400, so the five take three rows, with tops at 300 - 30, 300 - 60
    // and 300 - 90.
    EXPECT_EQ(icons[0].top, 270);
    EXPECT_EQ(icons[1].left, 160);
    EXPECT_EQ(icons[2].left, 0);
    EXPECT_EQ(icons[2].top, 240);
    EXPECT_EQ(icons[4].top, 210);
    // An area narrower than an icon still takes one per row.
    EXPECT_EQ(IconPlaces(2, 500, 30, 400, 300)[1].top, 240);
}
