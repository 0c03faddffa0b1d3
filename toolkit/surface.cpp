#include "toolkit/surface.h"

#include "platform/line.h"
#include "toolkit/lineshape.h"

#include <QPainter>

#include <algorithm>

namespace tk::detail {

namespace {

// On/off run lengths of the cosmetic pen styles, in pixels.
struct Pattern {
    int runs[6];
    int count;
};
constexpr Pattern kPatterns[] = {
    {{1}, 0},                    // solid
    {{18, 6}, 2},                // dash
    {{3, 3}, 2},                 // dot
    {{9, 6, 3, 6}, 4},           // dash-dot
    {{9, 3, 3, 3, 3, 3}, 6},     // dash-dot-dot
};

bool PatternOn(int style, int64_t step) {
    if (style < 1 || style > 4) return true;
    const Pattern& p = kPatterns[style];
    int period = 0;
    for (int i = 0; i < p.count; ++i) period += p.runs[i];
    int64_t at = step % period;
    for (int i = 0; i < p.count; ++i) {
        if (at < p.runs[i]) return (i % 2) == 0;
        at -= p.runs[i];
    }
    return true;
}

}  // namespace

void PlotLine(QImage& img, int x0, int y0, int x1, int y1, QRgb color, int style, int width) {
    if (style == 5 || img.isNull()) return;
    const int w = img.width();
    const int h = img.height();
    if (width <= 1) {
        const bool xMajor = std::abs(int64_t{x1} - x0) >= std::abs(int64_t{y1} - y0);
        qsys::ForEachLinePixelIn(x0, y0, x1, y1, 0, 0, w, h, [&](int32_t x, int32_t y) {
            const int64_t step = xMajor ? std::abs(int64_t{x} - x0) : std::abs(int64_t{y} - y0);
            if (!PatternOn(style, step)) return;
            reinterpret_cast<QRgb*>(img.scanLine(y))[x] = color;
        });
        return;
    }
    // A round brush of `width` pixels centred on each pixel of the line.
    const int lo = -(width - 1) / 2;
    const int hi = width / 2;
    const double r2 = (width / 2.0) * (width / 2.0) + 0.25;
    qsys::ForEachLinePixelIn(x0, y0, x1, y1, -hi, -hi, w - lo, h - lo, [&](int32_t x, int32_t y) {
        for (int dy = lo; dy <= hi; ++dy) {
            const int yy = y + dy;
            if (yy < 0 || yy >= h) continue;
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(yy));
            for (int dx = lo; dx <= hi; ++dx) {
                const int xx = x + dx;
                if (xx < 0 || xx >= w) continue;
                const double cx = dx - (width % 2 == 0 ? 0.5 : 0.0);
                const double cy = dy - (width % 2 == 0 ? 0.5 : 0.0);
                if (cx * cx + cy * cy <= r2) row[xx] = color;
            }
        }
    });
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image != nullptr) {
        painter.drawImage(0, 0, *image);
    } else {
        painter.fillRect(rect(), ToQColor(back));
    }
    if (owner == nullptr || owner->lineShapes().empty()) return;
    // Line shapes are drawn pixel by pixel with the shared rasteriser.
    QImage layer(size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    bool any = false;
    for (const LineShape* l : owner->lineShapes()) {
        if (!l->Visible() || l->BorderStyle() == 0) continue;
        const int x0 = owner->toPixels(l->X1()), y0 = owner->toPixels(l->Y1());
        const int x1 = owner->toPixels(l->X2()), y1 = owner->toPixels(l->Y2());
        // Border styles count from 1 = solid; the pen styles from 0.
        const int style = l->BorderStyle() == 6 ? 0 : l->BorderStyle() - 1;
        const QRgb c = ToQColor(l->BorderColor()).rgb() | 0xFF000000u;
        PlotLine(layer, x0, y0, x1, y1, c, style, l->BorderWidth());
        // The end point too: a shape shows both of its ends.
        if (x0 != x1 || y0 != y1) PlotLine(layer, x1, y1, x1 + 1, y1, c, 0, l->BorderWidth());
        any = true;
    }
    if (any) painter.drawImage(0, 0, layer);
}

void SurfaceWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (onResize) onResize();
}

}  // namespace tk::detail
