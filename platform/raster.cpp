/*
 * Draws into a vector of pixels through a QxDc whose callbacks are plain functions. Each callback
 * casts its self pointer back to the Raster and calls the method of the same purpose, so drawing
 * through dc() and calling the methods directly have the same effect. Lines start at the current
 * position, which moveTo() and lineTo() share.
 */
#include "platform/raster.h"

#include <algorithm>

#include "platform/line.h"

namespace qsys {
namespace {

Raster* Self(void* self) {
    return static_cast<Raster*>(self);
}

void DcSetPixel(void* self, int32_t x, int32_t y, uint32_t colorref) {
    Self(self)->setPixel(x, y, colorref);
}

void DcMoveTo(void* self, int32_t x, int32_t y) {
    Self(self)->moveTo(x, y);
}

void DcLineTo(void* self, int32_t x, int32_t y) {
    Self(self)->lineTo(x, y);
}

void DcTextOut(void* self, int32_t x, int32_t y, const char* bytes, int32_t count) {
    Self(self)->textOut(x, y, bytes, count);
}

}  // namespace

// Negative sizes become 0, which leaves no pixels. The pixel count uses the clamped members, so
// width_ and height_ must stay declared before pixels_.
Raster::Raster(int width, int height, uint32_t background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background),
      dc_{this, &DcSetPixel, &DcMoveTo, &DcLineTo, &DcTextOut} {}

uint32_t Raster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    // Widened before multiplying, so a large raster does not overflow int; at width 100, pixel (3,
    // 7) is index 703.
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

int Raster::count(uint32_t colorref) const {
    return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), colorref));
}

void Raster::clear(uint32_t colorref) {
    std::fill(pixels_.begin(), pixels_.end(), colorref);
}

void Raster::setPixel(int32_t x, int32_t y, uint32_t colorref) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = colorref;
}

void Raster::moveTo(int32_t x, int32_t y) {
    curX_ = x;
    curY_ = y;
}

void Raster::lineTo(int32_t x, int32_t y) {
    const uint32_t color = pen_;
    // The callback writes without a bounds check and relies on the clip rectangle passed here.
    ForEachLinePixelIn(curX_, curY_, x, y, 0, 0, width_, height_, [this, color](int32_t px, int32_t py) {
        pixels_[static_cast<std::size_t>(py) * width_ + px] = color;
    });
    // The position moves to the end point even when the line lies wholly outside.
    curX_ = x;
    curY_ = y;
}

void Raster::textOut(int32_t x, int32_t y, const char* bytes, int32_t count) {
    if (count < 0 || (bytes == nullptr && count > 0)) return;
    TextRun run;
    run.x = x;
    run.y = y;
    if (count > 0) run.bytes.assign(bytes, static_cast<std::size_t>(count));
    run.color = textColor_;
    texts_.push_back(std::move(run));
}

}  // namespace qsys
