/*
 * Turns a window count and an area into a list of rectangles by integer arithmetic, touching no
 * window and keeping no state between calls. The three functions are independent of one another.
 * Each returns an empty list for a count of zero or less.
 */
#include "views/arrange.h"

#include <algorithm>
#include <cmath>

namespace quintar {

std::vector<WindowPlace> TileWindows(int count, int width, int height, bool horizontal)
{
    std::vector<WindowPlace> places;
    if (count <= 0)
        return places;
    width = std::max(width, 1);
    height = std::max(height, 1);
    int bands = static_cast<int>(std::floor(std::sqrt(static_cast<double>(count))));
    bands = std::max(bands, 1);
    // A band is a column of a horizontal tiling, a row of a vertical one.
    const int across = horizontal ? width : height; // the bands share this
    const int along = horizontal ? height : width;  // each band's windows share this
    const int per = count / bands;
    const int extra = count % bands;
    for (int b = 0; b < bands; ++b) {
        // Five windows give 2 bands, per 2 and extra 1, so band 0 holds 2 windows and band 1 holds
        // 3.
        const int n = per + (b >= bands - extra ? 1 : 0);
        // Both edges come from the full width, so rounding never leaves a gap: 100 over 3 bands
        // has edges 0, 33, 66 and 100.
        const int start = across * b / bands;
        const int end = across * (b + 1) / bands;
        for (int i = 0; i < n; ++i) {
            const int from = along * i / n;
            const int to = along * (i + 1) / n;
            if (horizontal)
                places.push_back({start, from, end - start, to - from});
            else
                places.push_back({from, start, to - from, end - start});
        }
    }
    return places;
}

std::vector<WindowPlace> CascadeWindows(int count, int width, int height, int step)
{
    std::vector<WindowPlace> places;
    if (count <= 0)
        return places;
    width = std::max(width, 1);
    height = std::max(height, 1);
    step = std::max(step, 0);
    // A single window has no steps, and the test keeps the divisor above zero. Four windows in 800
    // x 600 cap the step at 600 / 2 / 3 = 100, which leaves each 500 x 300.
    if (count > 1)
        step = std::min(step, std::min(width, height) / 2 / (count - 1));
    const int w = width - (count - 1) * step;
    const int h = height - (count - 1) * step;
    for (int i = 0; i < count; ++i)
        places.push_back({i * step, i * step, w, h});
    return places;
}

std::vector<WindowPlace> IconPlaces(int count, int iconWidth, int iconHeight, int width, int height)
{
    std::vector<WindowPlace> places;
    if (count <= 0 || iconWidth <= 0 || iconHeight <= 0)
        return places;
    const int perRow = std::max(1, width / iconWidth);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int column = i % perRow;
        places.push_back({column * iconWidth, height - (row + 1) * iconHeight, iconWidth, iconHeight});
    }
    return places;
}

} // namespace quintar
