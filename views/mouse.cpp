/*
 * Turns pointer pixels into grab codes and sample positions, as plain arithmetic on the arguments.
 * The two grab functions choose what a press takes; the others turn the pointer's travel or place
 * into samples through the zoom or a strip scale, round with CLng and then clamp. No function here
 * reads or writes the four drag globals: the reference x comes in as pressX, so it must be current
 * before each move.
 */
#include "views/mouse.h"

#include <algorithm>

#include "core/numtext.h"

namespace quintar {

uint8_t PicGrab = 0;
int32_t PicPressX = 0;
uint8_t BarGrab = kGrabNothing;
int32_t BarPressX = 0;

namespace {

double NotNegative(float x) { return x < 0 ? 0.0 : static_cast<double>(x); }

} // namespace

uint8_t PictureGrabAt(float x, double z, const int32_t cursors[3], int32_t screen, bool trigDelayOn)
{
    // The distance is measured in pixels, so the catch zone stays the same at every zoom: with z
    // 0.5, screen 100 and a cursor at 300, d is 100 and x from just above 95 to just below 105
    // hits.
    for (uint8_t k = 0; k < 3; ++k) {
        const double d = z * (static_cast<double>(cursors[k]) - screen);
        if (d - 5 < x && x < d + 5)
            return k == 2 && trigDelayOn ? kGrabPan : k;
    }
    return kGrabPan;
}

int32_t PanScreenPosition(int32_t screen, int32_t pressX, float x, double z, int32_t barMax, float pps)
{
    if (z <= 0)
        return screen;
    // With screen 1000, pressX 300, x 200 and z 0.5 the pointer went left by 100 pixels, so s is
    // 1000 - 200 = 800.
    int32_t s = CLng(screen - (pressX - NotNegative(x)) / z);
    if (pps <= 0)
        pps = 1;
    // When the data is shorter than 850 pixels the limit is negative (barMax 500, pps 1 gives
    // -350); the final max then turns it into 0.
    const float limit = static_cast<float>(barMax) - 850.0f / pps;
    if (static_cast<float>(s) > limit)
        s = CLng(limit);
    return std::max(s, 0);
}

int32_t CursorAtPixel(int32_t screen, float x, double z, int32_t barMax)
{
    if (z <= 0)
        return std::min(screen, barMax);
    return std::min(CLng(screen + NotNegative(x) / z), barMax);
}

uint8_t OverviewGrabAt(float x, float y, const OverviewLine lines[4], bool trigDelayOn)
{
    uint8_t grab = kGrabNothing;
    for (uint8_t k = 0; k < 3; ++k) {
        const OverviewLine &m = lines[k + 1];
        if (m.x1 - 3 < x && x < m.x1 + 3 && m.y1 < y && y < m.y2)
            grab = k;
    }
    const OverviewLine &b = lines[0];
    if (b.x1 <= x && x <= b.x2 && b.y1 - 3 < y && y < b.y2 + 3)
        grab = 3;
    // Tested after all hits: a T hit that replaced A or B gives nothing, while a bracket hit over
    // T stays 3.
    if (grab == 2 && trigDelayOn)
        grab = kGrabNothing;
    return grab;
}

double BracketScale(int32_t barMax, int32_t barWidth)
{
    // A bar 858 pixels wide with barMax 8000 gives 8000 / 800 = 10 samples per pixel. The width
    // test also keeps the divisor above zero.
    return barWidth > 58 ? static_cast<double>(barMax) / (barWidth - 58) : 0.0;
}

double MarkerScale(int32_t barMax, int32_t barWidth)
{
    return barWidth > 48 ? static_cast<double>(barMax) / (barWidth - 48) : 0.0;
}

int32_t BracketScreenPosition(int32_t screen, int32_t pressX, float x, double scale, int32_t barMax, int32_t drawWidth,
                              float pps)
{
    // A scale of 0 leaves the position where it was, apart from the clamping below.
    int32_t s = CLng(screen - scale * (pressX - NotNegative(x)));
    if (pps <= 0)
        pps = 1;
    const float limit = static_cast<float>(barMax) - static_cast<float>(drawWidth) / pps;
    if (static_cast<float>(s) > limit)
        s = CLng(limit);
    return std::max(s, 0);
}

int32_t MarkerCursorPosition(int32_t cursor, int32_t pressX, float x, double scale)
{
    return std::max(CLng(cursor - scale * (pressX - NotNegative(x))), 0);
}

} // namespace quintar
