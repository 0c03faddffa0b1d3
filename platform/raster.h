// An in-memory drawing surface behind a QxDc, for tests of drawing code.
//
//   qsys::Raster r(100, 40);            // black background
//   r.setPen(0x0000FF);                 // red lines (0x00BBGGRR)
//   DrawSomething(r.dc());
//   EXPECT_EQ(r.pixel(3, 7), 0x0000FFu);
//   EXPECT_EQ(r.texts().at(0).bytes, "1A");
//
// Pixels are COLORREF values (0x00BBGGRR) stored exactly as drawn. Lines use
// the shared rasteriser of line.h. Text is not rendered: every text_out is
// recorded as a TextRun (top-left corner, the bytes, the text colour) and the
// pixels stay unchanged. Drawing outside the raster is clipped silently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/export.h"

namespace qsys {

class QSYS_API Raster {
public:
    struct TextRun {
        int32_t x = 0, y = 0;  // top-left corner
        std::string bytes;     // exactly the bytes passed
        uint32_t color = 0;    // text colour at the time of the call
    };

    Raster(int width, int height, uint32_t background = 0);
    // dc()->self points at this raster: neither copyable nor movable.
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    // The drawing context to hand to drawing code; valid while the raster lives.
    QxDc* dc() { return &dc_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel's colour; 0xFFFFFFFF (CLR_INVALID) outside the raster.
    uint32_t pixel(int x, int y) const;
    // All pixels, row after row (y * width() + x).
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    // How many pixels have this colour.
    int count(uint32_t colorref) const;

    // Colour of line_to (a solid pen one pixel wide).
    void setPen(uint32_t colorref) { pen_ = colorref; }
    uint32_t pen() const { return pen_; }
    // Colour recorded with text_out.
    void setTextColor(uint32_t colorref) { textColor_ = colorref; }
    uint32_t textColor() const { return textColor_; }
    // Fills every pixel; the texts, pen and position are kept.
    void clear(uint32_t colorref);

    // Current position of move_to / line_to (starts at 0, 0).
    int32_t currentX() const { return curX_; }
    int32_t currentY() const { return curY_; }

    // The drawing calls themselves, as the QxDc callbacks make them.
    void setPixel(int32_t x, int32_t y, uint32_t colorref);
    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    void textOut(int32_t x, int32_t y, const char* bytes, int32_t count);

    // Every text_out so far (one run per call, also with count 0; a negative
    // count or null bytes records nothing, as the call fails).
    const std::vector<TextRun>& texts() const { return texts_; }
    void clearTexts() { texts_.clear(); }

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
    uint32_t pen_ = 0;
    uint32_t textColor_ = 0;
    int32_t curX_ = 0;
    int32_t curY_ = 0;
    std::vector<TextRun> texts_;
    QxDc dc_;
};

// Colour value GetPixel gives for a point outside the surface.
inline constexpr uint32_t CLR_INVALID = 0xFFFFFFFF;

}  // namespace qsys
