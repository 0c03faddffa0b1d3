/*
 * Checks an in-memory drawing surface both through its own methods and through the function table
 * returned by dc(). Calls through the table pass dc->self, the raster itself, so both routes share
 * the same pixels, pen, current position and text list. A line starts at the current position,
 * uses the pen set at that moment and moves the position to its end, so the order of calls
 * matters. Text is listed with its place and colour but not painted.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/dc.h"
#include "platform/raster.h"

namespace {

using qsys::Raster;

TEST(Raster, StartsWithTheBackground) {
    Raster r(8, 4, 0x00112233);
    EXPECT_EQ(r.width(), 8);
    EXPECT_EQ(r.height(), 4);
    EXPECT_EQ(r.pixel(0, 0), 0x00112233u);
    EXPECT_EQ(r.pixel(7, 3), 0x00112233u);
    EXPECT_EQ(r.count(0x00112233), 32);
    // Valid columns are 0 to 7. A read outside gives a marker value, so it can be told from a
    // pixel and does not run on into the next row.
    EXPECT_EQ(r.pixel(8, 0), qsys::CLR_INVALID);
    EXPECT_EQ(r.pixel(-1, 0), qsys::CLR_INVALID);
    Raster black(2, 2);
    EXPECT_EQ(black.pixel(1, 1), 0u);
}

TEST(Raster, LineToSetsPixelsUpToButNotIncludingTheEnd) {
    Raster r(10, 10);
    r.setPen(0x0000FF);
    QxDc* dc = r.dc();
    ASSERT_EQ(dc->self, &r);
    dc->move_to(dc->self, 0, 0);
    dc->line_to(dc->self, 5, 0);
    for (int x = 0; x <= 4; ++x) EXPECT_EQ(r.pixel(x, 0), 0x0000FFu) << x;
    EXPECT_EQ(r.pixel(5, 0), 0u);
    EXPECT_EQ(r.count(0x0000FF), 5);
    // The end pixel is left out, yet the position moves onto it. A following line then starts by
    // drawing that pixel, so joined lines have neither a gap nor a doubled corner.
    EXPECT_EQ(r.currentX(), 5);
    EXPECT_EQ(r.currentY(), 0);
}

TEST(Raster, VerticalAndDiagonalLines) {
    Raster r(10, 10);
    QxDc* dc = r.dc();
    r.setPen(0x00FF00);
    dc->move_to(dc->self, 2, 1);
    dc->line_to(dc->self, 2, 6);  // x = 2, y = 1..5
    // A new pen affects later lines only; the five pixels already drawn keep their colour.
    r.setPen(0xFF0000);
    dc->line_to(dc->self, 5, 9);  // continues from (2, 6): (2,6) (3,7) (4,8)
    for (int y = 1; y <= 5; ++y) EXPECT_EQ(r.pixel(2, y), 0x00FF00u) << y;
    EXPECT_EQ(r.pixel(2, 6), 0xFF0000u);
    EXPECT_EQ(r.pixel(3, 7), 0xFF0000u);
    EXPECT_EQ(r.pixel(4, 8), 0xFF0000u);
    EXPECT_EQ(r.pixel(5, 9), 0u);
    EXPECT_EQ(r.count(0x00FF00), 5);
    EXPECT_EQ(r.count(0xFF0000), 3);
}

TEST(Raster, SetPixelKeepsTheColourAndClipsSilently) {
    Raster r(4, 4);
    QxDc* dc = r.dc();
    dc->set_pixel(dc->self, 1, 2, 0x00804020);
    EXPECT_EQ(r.pixel(1, 2), 0x00804020u);
    dc->set_pixel(dc->self, -1, 0, 0x123456);
    // Column 4 is the first one outside a raster 4 pixels wide.
    dc->set_pixel(dc->self, 4, 0, 0x123456);
    dc->set_pixel(dc->self, 0, 100, 0x123456);
    EXPECT_EQ(r.count(0x123456), 0);
    // A line running out of the raster is cut at its edge.
    r.setPen(0x000001);
    dc->move_to(dc->self, -3, 1);
    dc->line_to(dc->self, 10, 1);
    // Unclipped, x = -3 to 9 would be 13 pixels, of which only columns 0 to 3 exist. The position
    // is not clipped and ends at 10.
    EXPECT_EQ(r.count(0x000001), 4);
    EXPECT_EQ(r.currentX(), 10);
}

TEST(Raster, MoveToOnlyMovesAndTextLeavesThePositionAlone) {
    Raster r(20, 20, 0x00FFFFFF);
    QxDc* dc = r.dc();
    dc->move_to(dc->self, 7, 9);
    EXPECT_EQ(r.currentX(), 7);
    EXPECT_EQ(r.currentY(), 9);
    EXPECT_EQ(r.count(0x00FFFFFF), 400);
    r.setTextColor(0x000080FF);
    dc->text_out(dc->self, 3, 4, "1A\0x", 4);
    EXPECT_EQ(r.currentX(), 7);
    EXPECT_EQ(r.currentY(), 9);
    EXPECT_EQ(r.count(0x00FFFFFF), 400);  // text draws no pixels here
}

TEST(Raster, TextIsRecordedAtItsTopLeftCornerWithItsColour) {
    Raster r(100, 50);
    QxDc* dc = r.dc();
    r.setTextColor(0x00C0FFEE);
    dc->text_out(dc->self, 12, 30, "Completed", 9);
    // The colour is stored with the text at the time of the call, so the first entry keeps its
    // own.
    r.setTextColor(0x000000FF);
    // The length decides how much is taken, so the two trailing blanks are dropped. The negative x
    // is recorded as given.
    dc->text_out(dc->self, -4, 2, "AB  ", 2);
    // Empty text with length 0 is a valid call and gets an entry, which makes three records out of
    // five calls.
    dc->text_out(dc->self, 0, 0, "", 0);
    dc->text_out(dc->self, 0, 0, "x", -1);   // fails: not recorded
    dc->text_out(dc->self, 0, 0, nullptr, 3);  // fails: not recorded

    ASSERT_EQ(r.texts().size(), 3u);
    EXPECT_EQ(r.texts()[0].x, 12);
    EXPECT_EQ(r.texts()[0].y, 30);
    EXPECT_EQ(r.texts()[0].bytes, "Completed");
    EXPECT_EQ(r.texts()[0].color, 0x00C0FFEEu);
    EXPECT_EQ(r.texts()[1].x, -4);
    EXPECT_EQ(r.texts()[1].bytes, "AB");
    EXPECT_EQ(r.texts()[1].color, 0x000000FFu);
    EXPECT_EQ(r.texts()[2].bytes, "");

    // The explicit length is needed: built from the plain literal, the string would stop at the
    // NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    dc->text_out(dc->self, 1, 1, withNul.data(), 3);
    EXPECT_EQ(r.texts().back().bytes, withNul);  // raw bytes, NUL included

    r.clearTexts();
    EXPECT_TRUE(r.texts().empty());
}

TEST(Raster, ClearFillsButKeepsPenPositionAndTexts) {
    Raster r(3, 3);
    r.setPen(0x00ABCDEF);
    r.moveTo(1, 1);
    r.textOut(0, 0, "t", 1);
    r.clear(0x00010203);
    EXPECT_EQ(r.count(0x00010203), 9);
    EXPECT_EQ(r.pen(), 0x00ABCDEFu);
    EXPECT_EQ(r.currentX(), 1);
    EXPECT_EQ(r.texts().size(), 1u);
    // Works without another setPen or moveTo because both survived the clear. The end (1, 3) lies
    // just below the last row, so rows 1 and 2 are drawn.
    r.lineTo(1, 3);
    EXPECT_EQ(r.pixel(1, 1), 0x00ABCDEFu);
    EXPECT_EQ(r.pixel(1, 2), 0x00ABCDEFu);
}

}  // namespace
