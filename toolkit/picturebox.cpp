#include "toolkit/picturebox.h"

#include "toolkit/surface.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tk {

QFont PictureBox::DrawFont() {
    static const QFont font = [] {
        QFont f;
        f.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                       QStringLiteral("Courier New"), QStringLiteral("Monospace")});
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        f.setStyleStrategy(QFont::NoAntialias);
        f.setHintingPreference(QFont::PreferFullHinting);
        // The largest size whose cell fits 7 x 13 pixels.
        for (int px = 12; px >= 6; --px) {
            f.setPixelSize(px);
            const QFontMetrics m(f);
            if (m.horizontalAdvance(QLatin1Char('0')) <= 7 && m.height() <= 13) break;
        }
        return f;
    }();
    return font;
}

PictureBox::PictureBox(Container& parent, tk::ScaleMode mode)
    : Control(parent, new detail::SurfaceWidget), Container(mode), font_(DrawFont()) {
    detail::SurfaceWidget* w = surfaceWidget();
    w->owner = this;
    w->image = &image_;
    w->setMouseTracking(true);
    w->onResize = [this] { fitImage(); };
    Control::setForeColor(vbButtonText);
    Control::setBackColor(vbButtonFace);
    dc_.self = this;
    dc_.set_pixel = &DcSetPixel;
    dc_.move_to = &DcMoveTo;
    dc_.line_to = &DcLineTo;
    dc_.text_out = &DcTextOut;
    fitImage();
    attachEvents(w, true);
}

PictureBox::~PictureBox() {
    if (auto* w = surfaceWidget()) {
        w->image = nullptr;
        w->owner = nullptr;
        w->onResize = nullptr;
    }
}

detail::SurfaceWidget* PictureBox::surfaceWidget() const { return static_cast<detail::SurfaceWidget*>(widget_.data()); }

QWidget* PictureBox::surface() const { return widget_; }

void PictureBox::fitImage() {
    const QSize want = widget_->size().expandedTo(QSize(1, 1));
    if (image_.size() == want) return;
    QImage next(want, QImage::Format_RGB32);
    next.fill(ToQColor(Control::BackColor()));
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
}

void PictureBox::changed() {
    if (widget_) widget_->update();
}

void PictureBox::setBackColor(uint32_t c) {
    Control::setBackColor(c);
    image_.fill(ToQColor(c));
    changed();
}

double PictureBox::ScaleWidth() const { return fromPixels(widget_->width()); }
double PictureBox::ScaleHeight() const { return fromPixels(widget_->height()); }

void PictureBox::Cls() {
    fitImage();
    image_.fill(ToQColor(Control::BackColor()));
    curX_ = 0;
    curY_ = 0;
    changed();
}

void PictureBox::drawText(int x, int y, const QString& text, bool transparent) {
    if (text.isEmpty()) return;
    fitImage();
    QPainter p(&image_);
    p.setFont(font_);
    const QFontMetrics m(font_);
    if (!transparent) p.fillRect(QRect(x, y, m.horizontalAdvance(text), m.height()), ToQColor(Control::BackColor()));
    p.setPen(ToQColor(ForeColor()));
    p.drawText(QPoint(x, y + m.ascent()), text);
    changed();
}

void PictureBox::Print(const std::string& text, bool endLine) {
    const QString t = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const int x = toPixels(curX_);
    const int y = toPixels(curY_);
    drawText(x, y, t, fontTransparent_);
    const QFontMetrics m(font_);
    if (endLine) {
        curX_ = 0;
        curY_ += fromPixels(m.height());
    } else {
        curX_ += fromPixels(m.horizontalAdvance(t));
    }
}

void PictureBox::Tab(int column) {
    const QFontMetrics m(font_);
    const double x = fromPixels(static_cast<double>(std::max(column, 1) - 1) * m.horizontalAdvance(QLatin1Char('0')));
    if (curX_ > x) {
        curY_ += fromPixels(m.height());
    }
    curX_ = x;
}

void PictureBox::linePx(int x0, int y0, int x1, int y1, uint32_t color) {
    fitImage();
    detail::PlotLine(image_, x0, y0, x1, y1, ToQColor(color).rgb(), drawStyle_, drawWidth_);
    changed();
}

void PictureBox::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor()); }

void PictureBox::Line(double x1, double y1, double x2, double y2, uint32_t color) {
    linePx(toPixels(x1), toPixels(y1), toPixels(x2), toPixels(y2), color);
    curX_ = x2;
    curY_ = y2;
}

void PictureBox::Box(double x1, double y1, double x2, double y2, uint32_t color, bool filled) {
    fitImage();
    const int ax = toPixels(x1), ay = toPixels(y1), bx = toPixels(x2), by = toPixels(y2);
    const QRect r = QRect(QPoint(std::min(ax, bx), std::min(ay, by)), QPoint(std::max(ax, bx), std::max(ay, by)));
    if (filled) {
        QPainter p(&image_);
        p.fillRect(r, ToQColor(color));
    } else {
        linePx(r.left(), r.top(), r.right(), r.top(), color);
        linePx(r.right(), r.top(), r.right(), r.bottom(), color);
        linePx(r.right(), r.bottom(), r.left(), r.bottom(), color);
        linePx(r.left(), r.bottom(), r.left(), r.top(), color);
    }
    curX_ = x2;
    curY_ = y2;
    changed();
}

void PictureBox::PSet(double x, double y) { PSet(x, y, ForeColor()); }

void PictureBox::PSet(double x, double y, uint32_t color) {
    DcSetPixel(this, toPixels(x), toPixels(y), color);
    curX_ = x;
    curY_ = y;
}

uint32_t PictureBox::Point(double x, double y) const {
    const int px = toPixels(x), py = toPixels(y);
    if (!image_.valid(px, py)) return 0xFFFFFFFFu;
    return FromQColor(image_.pixelColor(px, py));
}

double PictureBox::TextWidth(const std::string& text) const {
    return fromPixels(
        QFontMetrics(font_).horizontalAdvance(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))));
}

double PictureBox::TextHeight(const std::string&) const { return fromPixels(QFontMetrics(font_).height()); }

// ---------------------------------------------------------------- drawing context

void PictureBox::DcSetPixel(void* self, int32_t x, int32_t y, uint32_t c) {
    auto* pb = static_cast<PictureBox*>(self);
    pb->fitImage();
    if (!pb->image_.valid(x, y)) return;
    reinterpret_cast<QRgb*>(pb->image_.scanLine(y))[x] = ToQColor(c).rgb();
    pb->changed();
}

void PictureBox::DcMoveTo(void* self, int32_t x, int32_t y) {
    auto* pb = static_cast<PictureBox*>(self);
    pb->dcX_ = x;
    pb->dcY_ = y;
}

void PictureBox::DcLineTo(void* self, int32_t x, int32_t y) {
    auto* pb = static_cast<PictureBox*>(self);
    pb->linePx(pb->dcX_, pb->dcY_, x, y, pb->ForeColor());
    pb->dcX_ = x;
    pb->dcY_ = y;
}

void PictureBox::DcTextOut(void* self, int32_t x, int32_t y, const char* bytes, int32_t count) {
    if (bytes == nullptr || count <= 0) return;
    auto* pb = static_cast<PictureBox*>(self);
    pb->drawText(x, y, QString::fromLatin1(bytes, count), true);
}

}  // namespace tk
