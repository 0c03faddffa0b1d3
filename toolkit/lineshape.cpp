#include "toolkit/lineshape.h"

namespace tk {

LineShape::LineShape(Container& parent) : parent_(parent) {
    parent_.registerLine(this);
    changed();
}

LineShape::~LineShape() {
    parent_.unregisterLine(this);
    changed();
}

void LineShape::changed() {
    if (QWidget* s = parent_.surface()) s->update();
}

void LineShape::setX1(double v) {
    x1_ = v;
    changed();
}
void LineShape::setY1(double v) {
    y1_ = v;
    changed();
}
void LineShape::setX2(double v) {
    x2_ = v;
    changed();
}
void LineShape::setY2(double v) {
    y2_ = v;
    changed();
}
void LineShape::setBorderColor(uint32_t c) {
    color_ = c;
    changed();
}
void LineShape::setBorderWidth(int w) {
    width_ = w < 1 ? 1 : w;
    changed();
}
void LineShape::setBorderStyle(int s) {
    style_ = s;
    changed();
}
void LineShape::setVisible(bool v) {
    visible_ = v;
    changed();
}

}  // namespace tk
