// How a captured picture is laid out on the printed page: the orientation
// follows the picture's shape, the title line sits at the top, and the
// picture is scaled, keeping its proportions, to the largest size that fits
// the printable area below the title.
#pragma once

namespace quintar {

inline constexpr double kPrintTitleX = 10;       // twips
inline constexpr double kPrintTitleY = 200;
inline constexpr double kPrintTitleSize = 18;    // points
inline constexpr double kPrintPictureTop = 800;  // twips

// 1 portrait when the picture is at least as tall as wide (compared as
// whole numbers), 2 landscape otherwise.
int PictureOrientation(double width, double height);

struct PictureFit {
    double width = 0;
    double height = 0;
};

// The printed size of a picture of width x height in an area of
// areaWidth x areaHeight: the full width when the picture's ratio is at
// least the area's, else the full height. An empty picture or area gives 0 x 0.
PictureFit FitPicture(double width, double height, double areaWidth, double areaHeight);

} // namespace quintar
