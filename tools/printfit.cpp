/*
 * Chooses the page orientation and the largest proportional size for a picture, as plain
 * arithmetic without a printer.
 */
#include "tools/printfit.h"

#include <cmath>

namespace quintar {

int PictureOrientation(double width, double height)
{
    return std::lround(height) >= std::lround(width) ? 1 : 2;
}

PictureFit FitPicture(double width, double height, double areaWidth, double areaHeight)
{
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return {};
    const double picture = width / height;
    const double area = areaWidth / areaHeight;
    // A 1600 x 800 picture in a 1000 x 1000 area has ratio 2 against 1 and becomes 1000 x 500.
    if (picture >= area)
        return {areaWidth, areaWidth / picture};
    return {areaHeight * picture, areaHeight};
}

} // namespace quintar
