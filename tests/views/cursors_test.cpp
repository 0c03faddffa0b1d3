// Cursor lines on the picture and the markers of the overview strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "drawing_fixture.h"
#include "views/cursors.h"

using namespace quintar;
using drawtest::DrawingFixture;

namespace {

class Cursors : public DrawingFixture {
protected:
    void SetUp() override
    {
        Stage(1);
        View(0).Picture1->Cls();
        DrawWidth = 200;
        RowY = 60;
        ViewPos[0][3] = 100;   // screen position
        PixelsPerSample[0] = 2;
    }
    uint32_t LabelColour() { return View(0).Label1->ForeColor(); }
    // Pixels of cursor A's colour in column x above RowY.
    int Inked(int x)
    {
        int n = 0;
        for (int y = 0; y < RowY; ++y)
            n += Pixel(0, x, y) == LabelColour();
        return n;
    }
    double MarkerAt(double c)
    {
        const tk::ScrollBar &bar = *View(0).HScroll1;
        return bar.Left() + 25 + c * (bar.Width() - 50) / LastCursorPos;
    }
};

TEST_F(Cursors, LineIsDrawnUpToTheRightEdgeOfTheDrawnPart)
{
    // 200 pixels at 2 pixels per sample: samples 100..200 are on screen.
    struct Case {
        int32_t cursor;
        int x;        // where the line would stand
        bool drawn;
    };
    for (const Case c : {Case{200, 200, true}, Case{201, 202, false}, Case{100, 0, true}, Case{99, -2, false},
                         Case{150, 100, true}}) {
        View(0).Picture1->Cls();
        ViewPos[0][0] = c.cursor;
        DrawCursorA(0);
        if (c.x >= 0)
            EXPECT_EQ(Inked(c.x) > RowY / 3, c.drawn) << c.cursor;
        else
            EXPECT_EQ(Inked(0), 0) << c.cursor;
        // The marker follows the cursor whether or not its line is drawn.
        EXPECT_DOUBLE_EQ(View(0).Line2->X1(), MarkerAt(c.cursor)) << c.cursor;
        EXPECT_DOUBLE_EQ(View(0).Line2->X2(), MarkerAt(c.cursor)) << c.cursor;
    }
    EXPECT_EQ(View(0).Picture1->DrawStyle(), 3) << "dash-dot until the next row drawing";
}

TEST_F(Cursors, EachCursorUsesItsLabelsColourAndMarker)
{
    form1 &w = View(0);
    w.Label2->setForeColor(tk::RGB(1, 2, 3));
    w.Label3->setForeColor(tk::RGB(4, 5, 6));
    ViewPos[0][1] = 110;
    ViewPos[0][2] = 120;
    DrawCursorB(0);
    DrawCursorT(0);
    EXPECT_EQ(Pixel(0, 20, 0), tk::RGB(1, 2, 3));
    EXPECT_EQ(Pixel(0, 40, 0), tk::RGB(4, 5, 6));
    EXPECT_DOUBLE_EQ(w.Line3->X1(), MarkerAt(110));
    EXPECT_DOUBLE_EQ(w.Line4->X1(), MarkerAt(120));
    // A cursor at the end of the record stands 25 units before the bar's end.
    ViewPos[0][2] = LastCursorPos;
    DrawCursorT(0);
    EXPECT_DOUBLE_EQ(w.Line4->X1(), w.HScroll1->Left() + w.HScroll1->Width() - 25);
}

TEST_F(Cursors, WhileDraggingTheLineMovesAndTheMarkerStays)
{
    ViewPos[0][0] = 150;
    DrawCursorA(0);
    const double marker = View(0).Line2->X1();
    Dragging = 1;
    View(0).Picture1->Cls();
    ViewPos[0][0] = 160;
    DrawCursorA(0);
    EXPECT_GT(Inked(120), RowY / 3);
    EXPECT_DOUBLE_EQ(View(0).Line2->X1(), marker);
}

TEST_F(Cursors, ZeroScaleCountsAndIsStoredAsOne)
{
    PixelsPerSample[0] = 0;
    ViewPos[0][0] = 130;
    DrawCursorA(0);
    EXPECT_EQ(PixelsPerSample[0], 1.0f);
    EXPECT_GT(Inked(30), RowY / 3);
    PixelsPerSample[0] = 0;
    DrawScreenMarker(0);
    EXPECT_EQ(PixelsPerSample[0], 1.0f);
}

TEST_F(Cursors, ScreenBracketShowsTheDrawnStretchAtLeastThreeWide)
{
    form1 &w = View(0);
    const double strip = w.HScroll1->Width() - 45;
    struct Case {
        float pixelsPerSample;
        int32_t drawWidth;
        double width;
    };
    // At one pixel per sample the strip (305 - 45 = 260 units) stands for
    // 8160 samples, so one unit of the bracket is 8160 / 260 = 31.38 pixels of
    // the drawing width: 40 pixels make 1.27 units, 70 make 2.23, 110 make
    // 3.505 and 126 make 4.015.
    const Case cases[] = {
        {1, 950, std::floor(950 / (LastCursorPos / strip))},
        {0.005f, 950, std::floor(950 / (static_cast<double>(0.005f) * LastCursorPos / strip))},
        {50, 950, 3}, // "Magnify 50" on a short record
        {1, 40, 3},   // 1 is widened to 3
        {1, 70, 3},   // so is 2
        {1, 110, 3},  // the whole part, not the nearest
        {1, 126, 4},
    };
    for (const Case &c : cases) {
        PixelsPerSample[0] = c.pixelsPerSample;
        DrawWidth = c.drawWidth;
        DrawScreenMarker(0);
        EXPECT_DOUBLE_EQ(w.Line1->X1(), MarkerAt(ViewPos[0][3])) << c.pixelsPerSample << " " << c.drawWidth;
        EXPECT_DOUBLE_EQ(w.Line1->X2() - w.Line1->X1(), std::max(c.width, 3.0))
            << c.pixelsPerSample << " " << c.drawWidth;
    }
    // Before the memory depth sets the scale, the bar's width stands in.
    LastCursorPos = 0;
    PixelsPerSample[0] = 1;
    DrawScreenMarker(0);
    EXPECT_EQ(LastCursorPos, w.HScroll1->Width());
    EXPECT_DOUBLE_EQ(w.Line1->X2() - w.Line1->X1(), 3);
}

} // namespace
