/*
 * Converts sample positions in ViewPos into a line on the picture and a marker on the overview
 * strip. Each cursor function checks the view, then hands DrawCursor its index (0, 1 or 2) with
 * the label and marker that belong to it; index 3 is the position at the picture's left edge.
 * DrawWidth and RowY are shared state left by the drawing of the rows, which therefore has to run
 * first.
 */
#include "views/cursors.h"

#include <cmath>

#include "core/memdepth.h"
#include "views/form1.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

// Dash-dot, the pen style of the cursor lines.
constexpr int kCursorStyle = 3;

void DrawCursor(int32_t v, int k, const tk::Label &label, tk::LineShape &marker)
{
    form1 &w = *TimingViews[v];
    w.Picture1->setDrawStyle(kCursorStyle);
    if (PixelsPerSample[v] == 0)
        PixelsPerSample[v] = 1;
    const double p = PixelsPerSample[v];
    const double c = ViewPos[v][k];
    const double s = ViewPos[v][3];
    // With 5 pixels per sample, a DrawWidth of 800 and s at 100, positions 100 to 260 are visible,
    // and a cursor at 120 is drawn at x = 100.
    if (s <= c && c <= s + DrawWidth / p) {
        const double x = p * (c - s);
        w.Picture1->Line(x, 0, x, RowY, label.ForeColor());
    }
    if (LastCursorPos == 0)
        LastCursorPos = w.HScroll1->Width();
    // LastCursorPos is still 0 here if the scroll bar has no width, and it is the divisor below.
    if (Dragging == 1 || LastCursorPos == 0)
        return;
    const double x = w.HScroll1->Left() + 25 + c * (w.HScroll1->Width() - 50) / LastCursorPos;
    marker.setX1(x);
    marker.setX2(x);
}

bool ViewExists(int32_t v)
{
    return v >= 0 && v < kViewSlots && TimingViews[v] != nullptr;
}

} // namespace

void DrawCursorA(int32_t v)
{
    if (ViewExists(v))
        DrawCursor(v, 0, *TimingViews[v]->Label1, *TimingViews[v]->Line2);
}

void DrawCursorB(int32_t v)
{
    if (ViewExists(v))
        DrawCursor(v, 1, *TimingViews[v]->Label2, *TimingViews[v]->Line3);
}

void DrawCursorT(int32_t v)
{
    if (ViewExists(v))
        DrawCursor(v, 2, *TimingViews[v]->Label3, *TimingViews[v]->Line4);
}

void DrawScreenMarker(int32_t v)
{
    if (!ViewExists(v))
        return;
    form1 &w = *TimingViews[v];
    if (PixelsPerSample[v] == 0)
        PixelsPerSample[v] = 1;
    const double p = PixelsPerSample[v];
    const double strip = w.HScroll1->Width() - 45;
    // At 2 pixels per sample, 8000 positions and a strip of 4000, u is 4; a DrawWidth of 800 then
    // gives a bracket 200 long.
    double u = strip != 0 ? p * LastCursorPos / strip : 0;
    if (u == 0)
        u = DrawWidth;
    if (LastCursorPos == 0)
        LastCursorPos = w.HScroll1->Width();
    if (LastCursorPos == 0)
        return;
    const double x1 = w.HScroll1->Left() + 25 + ViewPos[v][3] * (w.HScroll1->Width() - 50.0) / LastCursorPos;
    double width = u != 0 ? std::floor(DrawWidth / u) : 0;
    if (width <= 2)
        width = 3;
    w.Line1->setX1(x1);
    w.Line1->setX2(x1 + width);
}

} // namespace quintar
