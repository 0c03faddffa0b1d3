#include "tools/previewpage.h"

#include <algorithm>
#include <cmath>

namespace quintar {

PreviewLayout PreviewFormLayout(int textHeight)
{
    PreviewLayout l{};
    // Portrait first, then the two exchanged for landscape.
    l.pageWidth = kPaperHeightMm * kPreviewTwipsPerMm;
    l.pageHeight = kPaperWidthMm * kPreviewTwipsPerMm;
    l.formHeight = l.pageHeight + 1000 + textHeight;
    l.formWidth = l.pageWidth + 500;
    l.pageLeft = 250;
    l.pageTop = 250;
    l.textLeft = 0;
    l.textTop = l.formHeight - textHeight - 500;
    // Half the window width may end in a half twip: to the nearest, halves to even.
    l.printLeft = static_cast<int>(std::nearbyint(l.formWidth / 2.0 + 250));
    l.exitLeft = static_cast<int>(std::nearbyint(l.formWidth / 2.0 + 1100));
    l.buttonTop = l.formHeight - textHeight - 400;
    return l;
}

PreviewDrawing PreviewPageDrawing(double pageWidth, double pageHeight, double boxWidth, double boxHeight)
{
    constexpr double s = kPreviewTwipsPerMm;
    constexpr double m = kPreviewMarginMm;
    PreviewDrawing d{};
    d.frameLeft = m * s;
    d.frameTop = m * s;
    d.frameRight = pageWidth - m * s;
    d.frameBottom = pageHeight - m * s;
    // No picture (or a box without size): the outline alone, no division by zero.
    if (!(boxWidth > 0) || !(boxHeight > 0))
        return d;
    // Scaled to span the width between the margins, or less where the
    // picture would run past the page's bottom margin: the preview shows all
    // of what is printed.
    const double k = std::min((pageWidth - s * (10 + 10 + m + m)) / boxWidth,
                              (pageHeight - s * (10 + 10 + m + m)) / boxHeight);
    if (!(k > 0))
        return d;
    d.hasPicture = true;
    d.pictureLeft = s * (10 + m);
    d.pictureTop = s * (10 + m);
    d.pictureWidth = boxWidth * k;
    d.pictureHeight = boxHeight * k;
    return d;
}

} // namespace quintar
