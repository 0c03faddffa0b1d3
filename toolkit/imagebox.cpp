/*
 * Keeps an RGB32 image the size of the widget, layered as back colour, picture, then drawing, and
 * gives the widget a pointer to it. redraw rebuilds the image from colour and picture alone, which
 * drops the drawing; fitImage resizes it and carries the drawing over. Box and PaintPicture call
 * fitImage first, so they paint on an image that matches the widget, and then request an update
 * through changed.
 */
#include "toolkit/imagebox.h"

#include "toolkit/surface.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tk {

ImageBox::ImageBox(Container &parent, tk::ScaleMode mode)
    : Control(parent, new detail::SurfaceWidget), Container(mode) {
    detail::SurfaceWidget *w = surfaceWidget();
    w->owner = this;
    w->image = &image_;
    w->onResize = [this] { fitImage(); };
    Control::setBackColor(vbButtonFace);
    redraw();
    attachEvents(w, true);
}

ImageBox::~ImageBox() {
    // image_ is destroyed before the Control base, so the widget must let go of it, and of the
    // callback that captures this, here. The widget may already be gone.
    if (auto *w = surfaceWidget()) {
        w->image = nullptr;
        w->owner = nullptr;
        w->onResize = nullptr;
    }
}

detail::SurfaceWidget *ImageBox::surfaceWidget() const { return static_cast<detail::SurfaceWidget *>(widget_.data()); }

QWidget *ImageBox::surface() const { return widget_; }

double ImageBox::ScaleWidth() const { return fromPixels(widget_->width()); }
double ImageBox::ScaleHeight() const { return fromPixels(widget_->height()); }

void ImageBox::changed() {
    if (widget_) widget_->update();
}

void ImageBox::redraw() {
    // At least 1 x 1, because a QImage without pixels is null and cannot be painted on.
    const QSize size = widget_->size().expandedTo(QSize(1, 1));
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(ToQColor(Control::BackColor()));
    if (!picture_.isNull()) {
        QPainter p(&image_);
        p.drawImage(0, 0, picture_);
    }
    changed();
}

void ImageBox::fitImage() {
    const QSize want = widget_->size().expandedTo(QSize(1, 1));
    if (image_.size() == want) return;
    // A larger box shows more of the back colour and picture; the drawing stays.
    QImage next(want, QImage::Format_RGB32);
    next.fill(ToQColor(Control::BackColor()));
    QPainter p(&next);
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
    // The old image is opaque and covers its whole former area; shrinking crops it for good. From
    // 200 to 150 pixels wide and back, the right 50 columns hold only back colour and picture.
    p.drawImage(0, 0, image_);
    p.end();
    image_ = std::move(next);
    changed();
}

void ImageBox::setPicture(const QImage &picture) {
    picture_ = picture;
    if (autoSize_ && !picture_.isNull()) widget_->resize(picture_.size());
    redraw();
}

void ImageBox::setAutoSize(bool a) {
    autoSize_ = a;
    if (autoSize_ && !picture_.isNull()) {
        widget_->resize(picture_.size());
        fitImage();
    }
}

void ImageBox::setBackColor(uint32_t c) {
    Control::setBackColor(c);
    redraw();
}

void ImageBox::Cls() { redraw(); }

void ImageBox::Box(double x1, double y1, double x2, double y2, uint32_t color) {
    fitImage();
    const int ax = toPixels(x1), ay = toPixels(y1), bx = toPixels(x2), by = toPixels(y2);
    const QRect r(QPoint(std::min(ax, bx), std::min(ay, by)), QPoint(std::max(ax, bx), std::max(ay, by)));
    QPainter p(&image_);
    p.setPen(QPen(ToQColor(color), 0));
    p.setRenderHint(QPainter::Antialiasing, false);
    // Cosmetic pen: the four edges on the pixels of the corners given.
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomRight(), r.bottomLeft());
    p.drawLine(r.bottomLeft(), r.topLeft());
    p.end();
    changed();
}

void ImageBox::PaintPicture(const QImage &picture, double x, double y, double width, double height) {
    // Written as !(width > 0) so that NaN is turned away too.
    if (picture.isNull() || !(width > 0) || !(height > 0)) return;
    fitImage();
    // A positive size that converts to 0 pixels still paints one.
    const QRect target(toPixels(x), toPixels(y), std::max(1, toPixels(width)), std::max(1, toPixels(height)));
    QPainter p(&image_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(target, picture);
    p.end();
    changed();
}

}  // namespace tk
