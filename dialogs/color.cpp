/*
 * Holds the palette and preview colours and answers which row elements of a page own a table entry
 * and which board boxes a model gets. The variables start at zero, so the palette is black until
 * UserColor is filled; the design colours here do not reach it by themselves.
 */
#include "dialogs/color.h"

namespace quintar {

int32_t UserColor[48] = {};
uint32_t PaletteColor = 0;
uint32_t PreviewBackColor = 0;

namespace {

// 0x00BBGGRR, as the drawing context takes colours.
constexpr uint32_t Rgb(int r, int g, int b)
{
    // Red lands in the low byte: Rgb(255, 128, 0) gives 0x000080FF.
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}
// The system colour of button faces.
constexpr uint32_t kButtonFace = 0x8000000F;

constexpr uint32_t kPalette[48] = {
    Rgb(255, 255, 255), Rgb(224, 224, 224), kButtonFace,      Rgb(128, 128, 128), Rgb(64, 64, 64),  Rgb(0, 0, 0),
    Rgb(255, 192, 192), Rgb(255, 128, 128), Rgb(255, 0, 0),   Rgb(192, 0, 0),     Rgb(128, 0, 0),   Rgb(64, 0, 0),
    Rgb(255, 224, 192), Rgb(255, 192, 128), Rgb(255, 128, 0), Rgb(192, 64, 0),    Rgb(192, 64, 0),  Rgb(128, 64, 64),
    Rgb(255, 255, 192), Rgb(255, 255, 128), Rgb(255, 255, 0), Rgb(192, 192, 0),   Rgb(128, 128, 0), Rgb(64, 64, 0),
    Rgb(192, 255, 192), Rgb(128, 255, 128), Rgb(0, 255, 0),   Rgb(0, 192, 0),     Rgb(0, 128, 0),   Rgb(0, 64, 0),
    Rgb(192, 255, 255), Rgb(128, 255, 255), Rgb(0, 255, 255), Rgb(0, 192, 192),   Rgb(0, 128, 128), Rgb(0, 64, 64),
    Rgb(192, 192, 255), Rgb(128, 128, 255), Rgb(0, 0, 255),   Rgb(0, 0, 192),     Rgb(0, 0, 128),   Rgb(0, 0, 64),
    Rgb(255, 192, 255), Rgb(255, 128, 255), Rgb(255, 0, 255), Rgb(192, 0, 192),   Rgb(128, 0, 128), Rgb(64, 0, 64),
};

} // namespace

// There is no range check: i must be 0 to 47.
uint32_t DesignPaletteColor(int i) { return kPalette[i]; }

int StoredRowElements(int page)
{
    if (page == 0)
        return kRowElements;
    if (page == 1)
        return 40;
    return 0;
}

// Row 87 is the last of page 1's 40 stored rows, 48 + 39.
bool BoardBoxOffered(int box, int32_t lastRow) { return box == 0 || (box == 1 && lastRow == 87); }

} // namespace quintar
