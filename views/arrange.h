// Arranging the view windows inside the main window: the places of
// cascaded and tiled windows and of the icons of minimised ones. Units are
// whatever the caller measures the area in.
#pragma once

#include <vector>

namespace quintar {

struct WindowPlace {
    int left, top, width, height;
};

// `count` windows tiled over an area of width x height without overlap,
// every pixel used. horizontal: wide windows above each other, in
// floor(sqrt(count)) columns (two or three windows make one column);
// otherwise narrow windows side by side, in floor(sqrt(count)) rows. Where
// the windows do not divide evenly, the last columns (rows) take one more.
// Places are given column by column (row by row), top to bottom (left to
// right).
std::vector<WindowPlace> TileWindows(int count, int width, int height, bool horizontal);

// `count` windows cascaded from the area's top-left corner, each `step`
// right of and below the one before (so that its title bar shows), all of
// one size that reaches the area's bottom-right corner. The step shrinks
// where the windows would otherwise be smaller than half the area.
std::vector<WindowPlace> CascadeWindows(int count, int width, int height, int step);

// `count` icons of iconWidth x iconHeight in rows along the bottom of the
// area, left to right, each further row above the last.
std::vector<WindowPlace> IconPlaces(int count, int iconWidth, int iconHeight, int width, int height);

} // namespace quintar
