// What a press on a view grabs and where a drag puts the screen or a
// cursor, without a window.
#include <gtest/gtest.h>

#include "views/mouse.h"

using namespace quintar;

TEST(PictureGrab, FirstCursorWithinFivePixelsWinsElsePan)
{
    struct Case {
        float x;
        double z;
        int32_t screen;
        int32_t cursors[3];
        bool delayOn;
        uint8_t grab;
    };
    const Case cases[] = {
        {104, 1, 0, {100, 103, 300}, false, 0}, // A and B both near: A is tested first
        {95.5f, 1, 0, {100, 103, 300}, false, 0},
        {95, 1, 0, {100, 103, 300}, false, 3},  // exactly 5 pixels away: a pan
        {105, 1, 0, {100, 103, 300}, false, 1}, // 5 from A, 2 from B
        {302, 1, 0, {100, 103, 300}, false, 2},
        {302, 1, 0, {100, 103, 300}, true, 3},         // T is not grabbed while the delay is on
        {237, 10, 1000, {1024, 5000, 6000}, false, 0}, // "Magnify 10": A drawn at 240
        {20, 0.005, 0, {4000, 8000, 0}, false, 0},     // "Magnify 1/200": A drawn at 20
        {-2, 1, 50, {48, 500, 600}, false, 0},         // A left of the picture at -2
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(PictureGrabAt(c.x, c.z, c.cursors, c.screen, c.delayOn), c.grab);
    }
}

TEST(PictureDrag, CursorUnderThePointerRoundsHalfToEvenAndStaysOnItsBar)
{
    struct Case {
        int32_t screen;
        float x;
        double z;
        int32_t max, want;
    };
    const Case cases[] = {
        {1000, 237, 10, 8159, 1024},    // 1023.7
        {0, 100, 0.005, 100000, 20000}, // "Magnify 1/200"
        {0, 5, 2, 8159, 2},             // 2.5 -> 2
        {0, 7, 2, 8159, 4},             // 3.5 -> 4
        {300, -40, 1, 8159, 300},       // left of the picture: the first shown sample
        {1000, 100000, 1, 8159, 8159},  // far past the window's edge: the bar's maximum
        {8000, 400, 1, 8159, 8159},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(CursorAtPixel(c.screen, c.x, c.z, c.max), c.want);
    }
}

TEST(PictureDrag, PanFollowsThePointerAndStopsAtBothEnds)
{
    struct Case {
        int32_t screen, pressX;
        float x;
        double z;
        float pps;
        int32_t max, want;
    };
    const Case cases[] = {
        {1000, 200, 300, 0.1, 0.1f, 65503, 2000}, // "Magnify 1/10", 100 pixels right
        {1000, 200, 210, 2, 2, 8159, 1005},       // "Magnify 2", 10 pixels right
        {1000, 300, 200, 1, 1, 8159, 900},
        {7000, 0, 900, 1, 1, 8159, 7309},     // stops 850 pixels before the end
        {7000, 0, 20000, 10, 10, 8159, 8074}, // 85 samples at "Magnify 10"
        {1000, 200, 300, 0.1, 0.1f, 8159, 0}, // 850 pixels hold more than the data
        {10, 500, 0, 1, 1, 8159, 0},          // before the start
        {100, 50, -300, 1, 1, 8159, 50},      // a negative x counts as 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(PanScreenPosition(c.screen, c.pressX, c.x, c.z, c.max, c.pps), c.want);
    }
}

TEST(OverviewGrab, BracketBeatsMarkersAndLaterMarkersBeatEarlierOnes)
{
    // Bracket 240..260 at y 97; markers of A, B, T at x 250, 252, 254 from y 70 to 86.
    const OverviewLine lines[4] = {{240, 97, 260, 97}, {250, 70, 250, 86}, {252, 70, 252, 86}, {254, 70, 254, 86}};
    struct Case {
        float x, y;
        bool delayOn;
        uint8_t grab;
    };
    const Case cases[] = {
        {248, 75, false, 0},  {250, 75, false, 1},    {253, 75, false, 2},
        {253, 75, true, 99}, // B and T hit, T wins and is refused
        {256, 75, true, 99},  {250, 70, false, 99},   {250, 86, false, 99},
        {250, 95, false, 3},  {240, 99.5f, false, 3}, {260, 94.5f, false, 3},
        {261, 97, false, 99}, {250, 100, false, 99},  {300, 75, false, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(OverviewGrabAt(c.x, c.y, lines, c.delayOn), c.grab);
    }
    // A marker inside the bracket's reach: the bracket.
    const OverviewLine overlap[4] = {{240, 80, 260, 80}, {250, 70, 250, 86}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(OverviewGrabAt(250, 81, overlap, false), 3);
}

TEST(OverviewDrag, ScalesAndLimits)
{
    EXPECT_DOUBLE_EQ(BracketScale(8159, 305), 8159.0 / 247);
    EXPECT_DOUBLE_EQ(MarkerScale(8159, 305), 8159.0 / 257);
    EXPECT_EQ(BracketScale(8159, 58), 0.0); // no room: nothing moves
    EXPECT_EQ(MarkerScale(8159, 40), 0.0);

    // Bracket: within 0 and the end less the drawing width's samples.
    EXPECT_EQ(BracketScreenPosition(1000, 100, 110, 33, 8159, 800, 1), 1330);
    EXPECT_EQ(BracketScreenPosition(1000, 100, 400, 33, 8159, 800, 1), 7359);
    EXPECT_EQ(BracketScreenPosition(1000, 100, 400, 33, 8159, 800, 0.5f), 6559);
    EXPECT_EQ(BracketScreenPosition(1000, 100, -20, 33, 8159, 800, 1), 0);
    // Marker: never below 0; the caller holds it to the bars' maximum.
    EXPECT_EQ(MarkerCursorPosition(500, 250, 260, 31.5), 815);
    EXPECT_EQ(MarkerCursorPosition(500, 250, -10, 31.5), 0);
    EXPECT_EQ(MarkerCursorPosition(500, 250, 1e6f, 31.5), 31492625);
}
