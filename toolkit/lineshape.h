// A line drawn on its container's surface (forms and picture boxes), under
// the container's other controls. Coordinates in the container's unit.
// Writing a property repaints the line's old and new places, and only when
// the value really changes.
#pragma once

#include "toolkit/base.h"

namespace tk {

class LineShape {
public:
    explicit LineShape(Container& parent);
    ~LineShape();
    LineShape(const LineShape&) = delete;
    LineShape& operator=(const LineShape&) = delete;

    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void setX1(double v);
    void setY1(double v);
    void setX2(double v);
    void setY2(double v);
    uint32_t BorderColor() const { return color_; }
    void setBorderColor(uint32_t c);
    int BorderWidth() const { return width_; }
    void setBorderWidth(int w);
    // 0 transparent, 1 solid (the default), 2 dash, 3 dot, 4 dash-dot,
    // 5 dash-dot-dot, 6 inside solid.
    int BorderStyle() const { return style_; }
    void setBorderStyle(int s);
    bool Visible() const { return visible_; }
    void setVisible(bool v);
    std::string Tag;

    Container& container() const { return parent_; }
    // The surface pixels the line covers (empty while it is not shown).
    QRect PixelArea() const;

private:
    template <class T>
    void set(T& field, T value);
    void repaint(const QRect& area) const;
    Container& parent_;
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    uint32_t color_ = vbWindowText;
    int width_ = 1;
    int style_ = 1;
    bool visible_ = true;
};

}  // namespace tk
