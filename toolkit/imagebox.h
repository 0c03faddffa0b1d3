// A picture box that holds a picture: the design's Picture property (kept
// whole, at its own size; with AutoSize the box takes that size), shown at
// the box's top-left corner, and a drawing kept over it (outlines and
// pictures painted to a rectangle) until Cls or the next picture. The
// print worker holds its captures in one; the preview draws its page on one.
// Coordinates are in the box's own ScaleMode, chosen at construction.
#pragma once

#include "toolkit/base.h"

#include <QImage>

namespace tk {

namespace detail {
class SurfaceWidget;
}

class ImageBox : public Control, public Container {
public:
    ImageBox(Container &parent, tk::ScaleMode mode);
    ~ImageBox() override;

    QWidget *surface() const override;
    bool takesInput() const override { return parent_.takesInput(); }

    // Null before a picture is assigned.
    const QImage &Picture() const { return picture_; }
    // Replaces the picture and clears the drawing; with AutoSize the box
    // takes the picture's size in pixels (an empty picture keeps the size).
    void setPicture(const QImage &picture);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool a);
    // Writing BackColor clears the drawing.
    void setBackColor(uint32_t c);

    double ScaleWidth() const;
    double ScaleHeight() const;

    // Back colour and picture again, without the drawing.
    void Cls();
    // A rectangle outline with both corners included.
    void Box(double x1, double y1, double x2, double y2, uint32_t color);
    // `picture` scaled into the rectangle (x, y, width, height); nothing for
    // an empty picture or rectangle.
    void PaintPicture(const QImage &picture, double x, double y, double width, double height);

    // What the box shows.
    const QImage &image() const { return image_; }

private:
    detail::SurfaceWidget *surfaceWidget() const;
    void fitImage();
    void redraw();
    void changed();

    QImage picture_;
    QImage image_;
    bool autoSize_ = false;
};

}  // namespace tk
