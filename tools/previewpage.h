// The print preview's page: an A4 sheet drawn in landscape at 15 twips per
// millimetre, with 10 mm margins, and where the window's controls and the
// captured picture go. Twips throughout.
#pragma once

namespace quintar {

inline constexpr int kPreviewTwipsPerMm = 15;
inline constexpr int kPaperWidthMm = 210;    // A4
inline constexpr int kPaperHeightMm = 297;
inline constexpr int kPreviewMarginMm = 10;  // left, top, right and bottom

// Where the preview window's controls go, for a title box `textHeight`
// twips high. The window size is its outer size.
struct PreviewLayout {
    int pageWidth, pageHeight;   // the page box, landscape
    int pageLeft, pageTop;
    int formWidth, formHeight;
    int textLeft, textTop;       // the title box (its size is its own)
    int printLeft, exitLeft, buttonTop;
};
PreviewLayout PreviewFormLayout(int textHeight);

// What is drawn on a page box of pageWidth x pageHeight for a picture box
// of boxWidth x boxHeight: the margin outline (corners included), and the
// picture 10 mm inside it on the left and top, scaled to span the width
// between 20 mm from either edge, or, when it would then run past the
// bottom, the height between 20 mm from the top and the bottom. An empty
// box (no picture) gives the outline alone.
struct PreviewDrawing {
    double frameLeft, frameTop, frameRight, frameBottom;
    bool hasPicture;
    double pictureLeft, pictureTop, pictureWidth, pictureHeight;
};
PreviewDrawing PreviewPageDrawing(double pageWidth, double pageHeight, double boxWidth, double boxHeight);

} // namespace quintar
