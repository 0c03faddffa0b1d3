/*
 * Draws lines pixel by pixel into 32-bit image memory and paints a widget that shows an image with
 * line shapes on top. A paint event is split into rectangles. One that no shape reaches is copied
 * straight from the image, or filled with the back colour; otherwise the background is first built
 * in an off-screen copy, the shapes are plotted over it with PlotLine(), and the result is drawn
 * in one go. LineArea() gives the rectangle a line can touch, using the same brush extents as
 * PlotLine().
 */
#include "toolkit/surface.h"

#include "platform/line.h"
#include "toolkit/lineshape.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace tk::detail {

namespace {

// On/off run lengths of the cosmetic pen styles, in pixels.
struct Pattern {
    // Runs at even indexes are drawn and those at odd indexes are gaps; count tells how many are
    // used.
    int runs[6];
    int count;
};
// Indexed by pen style. PatternOn() returns before it looks up solid, whose period of 0 would
// otherwise be a divisor.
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
    // For dash-dot the period is 24. Step 40 gives 16, which lies past the 9 drawn and 6 empty
    // pixels and 1 into the next run of 3, so it is drawn.
    int64_t at = step % period;
    for (int i = 0; i < p.count; ++i) {
        if (at < p.runs[i]) return (i % 2) == 0;
        at -= p.runs[i];
    }
    return true;
}

}  // namespace

// The start pixel is drawn and the end pixel is left out, so a line of no length draws nothing
// when thin. Style 5 draws nothing; other styles outside 1 to 4 are solid. Patterns apply to thin
// lines only.
void PlotLine(const PixelTarget& t, int x0, int y0, int x1, int y1, QRgb color, int style, int width) {
    if (style == 5 || t.bits == nullptr) return;
    const int w = t.width;
    const int h = t.height;
    if (width <= 1) {
        if (style < 1 || style > 4) {
            // Level and upright lines, the most common, in plain loops: the
            // same pixels as the rasteriser's.
            if (y0 == y1) {
                if (y0 < 0 || y0 >= h || x0 == x1) return;
                // Going left from 5 to 2 covers 3, 4 and 5: the range is turned round but still
                // leaves out the end. The limits then cut it to the target.
                const int from = std::max(x0 < x1 ? x0 : x1 + 1, 0);
                const int to = std::min(x0 < x1 ? x1 - 1 : x0, w - 1);
                QRgb* row = t.bits + y0 * t.stride;
                for (int x = from; x <= to; ++x) row[x] = color;
                return;
            }
            if (x0 == x1) {
                if (x0 < 0 || x0 >= w) return;
                const int from = std::max(y0 < y1 ? y0 : y1 + 1, 0);
                const int to = std::min(y0 < y1 ? y1 - 1 : y0, h - 1);
                QRgb* p = t.bits + x0;
                for (int y = from; y <= to; ++y) p[y * t.stride] = color;
                return;
            }
            qsys::ForEachLinePixelIn(x0, y0, x1, y1, 0, 0, w, h,
                                     [&](int32_t x, int32_t y) { t.bits[y * t.stride + x] = color; });
            return;
        }
        // Pattern steps are counted along the longer axis from the line's true start, so a line
        // that begins outside the target keeps its dashes in place. The differences are taken in
        // 64 bits because two int coordinates can lie further apart than an int holds.
        const bool xMajor = std::abs(int64_t{x1} - x0) >= std::abs(int64_t{y1} - y0);
        qsys::ForEachLinePixelIn(x0, y0, x1, y1, 0, 0, w, h, [&](int32_t x, int32_t y) {
            const int64_t step = xMajor ? std::abs(int64_t{x} - x0) : std::abs(int64_t{y} - y0);
            if (!PatternOn(style, step)) return;
            t.bits[y * t.stride + x] = color;
        });
        return;
    }
    // A round brush of `width` pixels centred on each pixel of the line.
    const int lo = -(width - 1) / 2;
    // An even brush reaches one pixel further right and down: width 4 covers -1 to 2, width 3
    // covers -1 to 1.
    const int hi = width / 2;
    const double r2 = (width / 2.0) * (width / 2.0) + 0.25;
    // A centre outside the target can still reach into it with its brush, so the bounds are
    // widened: for width 4 they start at -2 and end before w + 1. The checks inside then drop the
    // brush pixels that fall outside.
    qsys::ForEachLinePixelIn(x0, y0, x1, y1, -hi, -hi, w - lo, h - lo, [&](int32_t x, int32_t y) {
        for (int dy = lo; dy <= hi; ++dy) {
            const int yy = y + dy;
            if (yy < 0 || yy >= h) continue;
            QRgb* row = t.bits + yy * t.stride;
            for (int dx = lo; dx <= hi; ++dx) {
                const int xx = x + dx;
                if (xx < 0 || xx >= w) continue;
                // The middle of an even brush lies between two pixels. At width 4 a corner is 1.5
                // away on both axes, and 4.5 exceeds r2 of 4.25, so the corners are left out.
                const double cx = dx - (width % 2 == 0 ? 0.5 : 0.0);
                const double cy = dy - (width % 2 == 0 ? 0.5 : 0.0);
                if (cx * cx + cy * cy <= r2) row[xx] = color;
            }
        }
    });
}

void PlotLine(QImage& img, int x0, int y0, int x1, int y1, QRgb color, int style, int width) {
    if (style == 5 || img.isNull() || img.depth() != 32) return;
    // bits() detaches the image from copies that share its data, so those stay unchanged. The
    // stride is counted in pixels, hence the division by 4.
    const PixelTarget t{reinterpret_cast<QRgb*>(img.bits()), img.bytesPerLine() / 4, img.width(), img.height()};
    PlotLine(t, x0, y0, x1, y1, color, style, width);
}

// Both ends are included. A line from 10,10 to 20,10 of width 4 gives the corners 9,9 and 22,12.
QRect LineArea(int x0, int y0, int x1, int y1, int width) {
    const int64_t lo = width <= 1 ? 0 : -(width - 1) / 2;
    const int64_t hi = width <= 1 ? 0 : width / 2;
    // Kept inside the coordinate range of a widget.
    auto in = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(1 << 24), 1 << 24)); };
    return QRect(QPoint(in(int64_t{std::min(x0, x1)} + lo), in(int64_t{std::min(y0, y1)} + lo)),
                 QPoint(in(int64_t{std::max(x0, x1)} + hi), in(int64_t{std::max(y0, y1)} + hi)));
}

void SurfaceWidget::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    for (const QRect& r : e->region()) paintRect(painter, r & rect());
}

void SurfaceWidget::paintRect(QPainter& painter, const QRect& r) {
    if (r.isEmpty()) return;
    // The line shapes that reach into r, drawn pixel by pixel with the
    // shared rasteriser over a copy of the area.
    bool lines = false;
    if (owner != nullptr) {
        for (const LineShape* l : owner->lineShapes()) {
            if (l->PixelArea().intersects(r)) {
                lines = true;
                break;
            }
        }
    }
    if (!lines) {
        if (image != nullptr) {
            painter.drawImage(r.topLeft(), *image, r);
            // Where the image is smaller than the widget, the rest gets the back colour.
            if (!image->rect().contains(r)) {
                const QRegion outside = QRegion(r).subtracted(image->rect());
                for (const QRect& o : outside) painter.fillRect(o, ToQColor(back));
            }
        } else {
            painter.fillRect(r, ToQColor(back));
        }
        return;
    }
    QImage area(r.size(), QImage::Format_RGB32);
    if (image != nullptr) {
        area.fill(ToQColor(back));
        // This painter ends with the block, before the pixels of area are accessed directly below.
        QPainter copy(&area);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(QPoint(0, 0), *image, r);
    } else {
        area.fill(ToQColor(back));
    }
    const PixelTarget t{reinterpret_cast<QRgb*>(area.bits()), area.bytesPerLine() / 4, area.width(), area.height()};
    const int ox = r.left(), oy = r.top();
    for (const LineShape* l : owner->lineShapes()) {
        if (!l->PixelArea().intersects(r)) continue;
        // The ends are shifted into the area but not cut to it, so dashes line up between
        // rectangles painted separately.
        const int x0 = owner->toPixels(l->X1()) - ox, y0 = owner->toPixels(l->Y1()) - oy;
        const int x1 = owner->toPixels(l->X2()) - ox, y1 = owner->toPixels(l->Y2()) - oy;
        // Border styles count from 1 = solid; the pen styles from 0.
        const int style = l->BorderStyle() == 6 ? 0 : l->BorderStyle() - 1;
        // Format_RGB32 expects the top byte of each pixel to be 0xFF.
        const QRgb c = ToQColor(l->BorderColor()).rgb() | 0xFF000000u;
        PlotLine(t, x0, y0, x1, y1, c, style, l->BorderWidth());
        // The end point too: a shape shows both of its ends.
        if (x0 != x1 || y0 != y1) PlotLine(t, x1, y1, x1 + 1, y1, c, 0, l->BorderWidth());
    }
    painter.drawImage(r.topLeft(), area);
}

QSize SurfaceWidget::sizeHint() const {
    if (!sizeFromChildren) return QWidget::sizeHint();
    const QRect r = childrenRect();
    // Measured from the widget's left edge to the rightmost child, so a gap before the first child
    // counts; without children the width is 1.
    return {std::max(r.right() + 1, 1), std::max(height(), minimumHeight())};
}

bool SurfaceWidget::event(QEvent* e) {
    // sizeHint() depends on the children here, so the parent layout has to be told to ask for it
    // again when they change.
    if (sizeFromChildren && (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved ||
                             e->type() == QEvent::LayoutRequest))
        updateGeometry();
    return QWidget::event(e);
}

void SurfaceWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (onResize) onResize();
}

}  // namespace tk::detail
