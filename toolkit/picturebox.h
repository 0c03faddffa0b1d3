// Picture box: a drawing surface backed by a QImage, with the design's
// drawing methods and a C drawing context (hDC) for the view library.
//
// Coordinates of the methods and of CurrentX/CurrentY are in the picture's
// own ScaleMode, chosen at construction. Lines (Line, hDC line_to) leave
// out their end point and use the shared rasteriser. Text uses a fixed-pitch
// font with a cell of at most 7 x 13 pixels, drawn from its top-left corner.
//
// Drawing writes straight into the image, so Point and image() read what
// was drawn at once. The widget is not asked to repaint per call: the
// drawing calls of one batch (everything drawn until control returns to the
// event loop, or until EndDraw) collect the area they touched, and the
// batch ends with one repaint request for that area.
#pragma once

#include "platform/dc.h"
#include "toolkit/base.h"
#include "toolkit/surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <memory>

class QPainter;

namespace tk {

class PictureBox : public Control, public Container {
public:
    PictureBox(Container& parent, tk::ScaleMode mode);
    ~PictureBox() override;

    QWidget* surface() const override;
    bool takesInput() const override { return parent_.takesInput(); }

    // Writing BackColor clears the picture to the new colour.
    void setBackColor(uint32_t c);
    uint32_t BackColor() const { return Control::BackColor(); }

    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 transparent,
    // 6 inside solid. Patterns apply to lines one pixel wide.
    int DrawStyle() const { return drawStyle_; }
    void setDrawStyle(int s) { drawStyle_ = s; }
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    double CurrentX() const { return curX_; }
    double CurrentY() const { return curY_; }
    void setCurrentX(double x) { curX_ = x; }
    void setCurrentY(double y) { curY_ = y; }
    // Print fills the text's cell with BackColor first when false.
    bool FontTransparent() const { return fontTransparent_; }
    void setFontTransparent(bool t) { fontTransparent_ = t; }

    // Inner size in the picture's unit.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Fills the picture with BackColor; CurrentX = CurrentY = 0.
    void Cls();
    // Draws `text` at CurrentX/CurrentY. endLine: CurrentX := 0 and CurrentY
    // moves down one text line (the design's Print "text"); otherwise
    // CurrentX moves past the text (Print "text";).
    void Print(const std::string& text, bool endLine = true);
    // Moves CurrentX to text column `column` (1 is the left edge), first
    // ending the line when CurrentX is already past it (the design's Tab(n)).
    void Tab(int column);
    // A line from (x1, y1) towards (x2, y2) in `color` (ForeColor when
    // omitted), with DrawStyle and DrawWidth; CurrentX/Y := (x2, y2).
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, uint32_t color);
    // A rectangle outline, or filled (the design's Line ... , B / BF).
    void Box(double x1, double y1, double x2, double y2, uint32_t color, bool filled);
    void PSet(double x, double y);
    void PSet(double x, double y, uint32_t color);
    // The colour at (x, y); 0xFFFFFFFF outside the picture.
    uint32_t Point(double x, double y) const;
    double TextWidth(const std::string& text) const;
    double TextHeight(const std::string& text = "X") const;

    // The drawing context: ForeColor is the pen and text colour, DrawStyle
    // and DrawWidth the pen; text is transparent.
    QxDc* hDC() { return &dc_; }

    const QImage& image() const { return image_; }
    // Ends the drawing batch at once: one repaint request for the area
    // drawn since it began. Returning to the event loop does the same.
    void EndDraw();
    // The font of Print and text_out.
    static QFont DrawFont();

protected:
    // Mouse positions are in the picture's own unit.
    const Container& coordSpace() const override { return *this; }

private:
    static void DcSetPixel(void* self, int32_t x, int32_t y, uint32_t c);
    static void DcMoveTo(void* self, int32_t x, int32_t y);
    static void DcLineTo(void* self, int32_t x, int32_t y);
    static void DcTextOut(void* self, int32_t x, int32_t y, const char* bytes, int32_t count);

    detail::SurfaceWidget* surfaceWidget() const;
    void applyColors() override;
    void fitImage();
    // The image's pixels for drawing, held for the batch (taken again when
    // the image was copied, replaced or resized meanwhile).
    const detail::PixelTarget& pixels();
    // Adds an area (inclusive corners) to the batch's repaint request.
    void touched(int64_t left, int64_t top, int64_t right, int64_t bottom);
    void touched(const QRect& r);
    // A painter on the image, held for the batch like the pixels.
    QPainter& painter();
    void endPainter();
    void drawText(int x, int y, const char* bytes, int count, bool transparent);
    void linePx(int x0, int y0, int x1, int y1, uint32_t color);
    static QRgb Rgb(uint32_t colorref);
    // Rgb of a colour, kept for the next call with the same colour.
    static QRgb Cached(uint32_t colorref, uint32_t& ref, QRgb& rgb);

    QImage image_;
    detail::PixelTarget target_{};
    const uchar* targetBase_ = nullptr;
    int dirtyLeft_ = 0, dirtyTop_ = 0, dirtyRight_ = -1, dirtyBottom_ = -1;  // none while right < left
    bool endPosted_ = false;
    uint32_t penRef_ = 0x80000000u;  // the last pen colour and its pixel value
    QRgb penRgb_ = 0;
    uint32_t dotRef_ = 0x80000000u;  // the same for set_pixel
    QRgb dotRgb_ = 0;
    int imageWidth_ = 0, imageHeight_ = 0;
    uint32_t paletteBack_ = 0;
    bool paletteSet_ = false;
    QFont font_;
    QFontMetrics metrics_;
    std::unique_ptr<QPainter> painter_;
    int drawStyle_ = 0;
    int drawWidth_ = 1;
    double curX_ = 0, curY_ = 0;
    bool fontTransparent_ = true;
    int32_t dcX_ = 0, dcY_ = 0;
    QxDc dc_{};
};

}  // namespace tk
