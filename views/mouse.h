// The mouse on a timing view, worked out without the window: what a press
// grabs in the picture or on the overview strip, and where a drag puts the
// screen position or a cursor. The window's handlers (views/form1_mouse.cpp)
// read the controls, call these and write the results.
//
// Picture coordinates are pixels from the left edge of the drawing, where
// the screen position ViewPos(v, 3) is drawn; z is the zoom in pixels per
// sample. Overview coordinates are pixels of the window surface.
#pragma once

#include <cstdint>

namespace quintar {

// Drag state, one set for all view windows (one drag at a time).
// What a left press in the picture took: 0 cursor A, 1 cursor B, 2 cursor T,
// 3 the screen (pan).
extern uint8_t PicGrab;
// Reference x of a pan: set at the press and after every pan move.
extern int32_t PicPressX;
// What a left press on the window surface took: 0, 1, 2 the marker of cursor
// A, B, T; 3 the bracket; 99 nothing.
extern uint8_t BarGrab;
// Reference x of an overview drag: set at the press, then after every move
// to the moved line's own x.
extern int32_t BarPressX;
// (Dragging and DragMoveCount, which the redraw reads, are in viewstate.h.)

inline constexpr uint8_t kGrabPan = 3;
inline constexpr uint8_t kGrabNothing = 99;

// The cursor whose line lies strictly within 5 pixels of x, in the order A,
// B, T (the first match wins, not the nearest); 3 (pan) when none does, or
// when it is cursor T while the trigger delay is on. `cursors` are the
// positions of A, B and T.
uint8_t PictureGrabAt(float x, double z, const int32_t cursors[3], int32_t screen, bool trigDelayOn);

// The screen position after a pan from pressX to x (x below 0 counts as 0):
// moving the pointer right by d pixels shows d / z samples later data. It
// stops where the last 850 pixels of data begin (barMax - 850 / pps, the
// fixed width the screen scroll bar uses) and at 0.
int32_t PanScreenPosition(int32_t screen, int32_t pressX, float x, double z, int32_t barMax, float pps);

// The cursor position under picture pixel x (x below 0 counts as 0),
// rounded half to even, and never beyond the cursor scroll bar's maximum:
// the pointer is captured by the picture while the button is down, so x may
// lie far past the window's edge.
int32_t CursorAtPixel(int32_t screen, float x, double z, int32_t barMax);

// One of the overview lines in window pixels.
struct OverviewLine {
    double x1, y1, x2, y2;
};
// What a press at (x, y) grabs on the overview strip: lines[0] the bracket
// (Line1), lines[1..3] the markers of A, B, T (Line2..Line4). A marker is hit
// within 3 pixels of its x and strictly between its ends; the bracket
// anywhere along its length within 3 pixels above or below. The hits are
// tested A, B, T, bracket and a later hit wins; cursor T's marker is not
// taken while the trigger delay is on. kGrabNothing when nothing is hit.
uint8_t OverviewGrabAt(float x, float y, const OverviewLine lines[4], bool trigDelayOn);

// Samples per strip pixel: for the bracket barMax / (barWidth - 58), for the
// markers barMax / (barWidth - 48); 0 for a bar too narrow to hold them.
double BracketScale(int32_t barMax, int32_t barWidth);
double MarkerScale(int32_t barMax, int32_t barWidth);

// The screen position after the bracket is dragged from pressX to x (x
// below 0 counts as 0): within 0 and barMax less the drawing width's worth
// of samples.
int32_t BracketScreenPosition(int32_t screen, int32_t pressX, float x, double scale, int32_t barMax, int32_t drawWidth,
                              float pps);
// A cursor after its marker is dragged from pressX to x (x below 0 counts
// as 0), at least 0. The caller holds it to the cursor bars' maximum.
int32_t MarkerCursorPosition(int32_t cursor, int32_t pressX, float x, double scale);

} // namespace quintar
