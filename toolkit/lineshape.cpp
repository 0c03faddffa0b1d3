/*
 * Registers a line with its container and asks the container's surface to update wherever the line
 * was or now is. The property setters go through set, which measures PixelArea before and after
 * the write; the line itself is not painted here.
 */
#include "toolkit/lineshape.h"

#include "toolkit/surface.h"

namespace tk {

LineShape::LineShape(Container& parent) : parent_(parent) {
    parent_.registerLine(this);
    repaint(PixelArea());
}

LineShape::~LineShape() {
    const QRect area = PixelArea();
    parent_.unregisterLine(this);
    repaint(area);
}

QRect LineShape::PixelArea() const {
    // An empty area for a hidden line makes set repaint just the old place on hiding and just the
    // new one on showing.
    if (!visible_ || style_ == 0) return {};
    const int x0 = parent_.toPixels(x1_), y0 = parent_.toPixels(y1_);
    const int x1 = parent_.toPixels(x2_), y1 = parent_.toPixels(y2_);
    // The end point is shown too.
    return detail::LineArea(x0, y0, x1, y1, width_);
}

void LineShape::repaint(const QRect& area) const {
    if (area.isEmpty()) return;
    if (QWidget* s = parent_.surface()) s->update(area);
}

template <class T>
void LineShape::set(T& field, T value) {
    if (field == value) return;
    const QRect before = PixelArea();
    field = value;
    const QRect after = PixelArea();
    if (before == after && before.isEmpty()) return;
    repaint(before);
    repaint(after);
}

void LineShape::setX1(double v) { set(x1_, v); }
void LineShape::setY1(double v) { set(y1_, v); }
void LineShape::setX2(double v) { set(x2_, v); }
void LineShape::setY2(double v) { set(y2_, v); }
void LineShape::setBorderColor(uint32_t c) { set(color_, c); }
// Clamped before set compares, so writing 0 to a line of width 1 changes nothing.
void LineShape::setBorderWidth(int w) { set(width_, w < 1 ? 1 : w); }
void LineShape::setBorderStyle(int s) { set(style_, s); }
void LineShape::setVisible(bool v) { set(visible_, v); }

}  // namespace tk
