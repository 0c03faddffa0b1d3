// The widget behind form surfaces and picture boxes: paints the back colour
// (or the picture's image) and the line shapes of its container, only
// inside the area that needs painting.
#pragma once

#include "toolkit/base.h"

#include <QImage>
#include <QWidget>

namespace tk::detail {

class SurfaceWidget : public QWidget {
public:
    // Every pixel of the area to paint is painted here, so nothing below
    // (the form's surface under a picture, the window's background) is
    // painted first.
    SurfaceWidget() { setAttribute(Qt::WA_OpaquePaintEvent); }

    const Container* owner = nullptr;
    const QImage* image = nullptr;  // drawn instead of the back colour
    uint32_t back = vbButtonFace;
    std::function<void()> onResize;
    // Set where the surface sits in a layout (a main window's strip on its
    // tool bar): it asks for the room its shown controls take.
    bool sizeFromChildren = false;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void paintRect(QPainter& painter, const QRect& r);
};

// 32-bit pixels of an image held for drawing: row y starts at
// bits + y * stride (stride in pixels).
struct PixelTarget {
    QRgb* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
};

// Plots one pixel-exact line (end point left out) with a brush of `width`
// pixels, clipped to the target. style: 0 solid, 1 dash, 2 dot, 3 dash-dot,
// 4 dash-dot-dot, 5 transparent, 6 inside solid; styles other than solid
// apply to lines one pixel wide.
void PlotLine(const PixelTarget& t, int x0, int y0, int x1, int y1, QRgb color, int style, int width);
// The same into a 32-bit image (detached first).
void PlotLine(QImage& img, int x0, int y0, int x1, int y1, QRgb color, int style, int width);
// The pixels a line with a brush of `width` can touch: its end points'
// bounding box widened by the brush.
QRect LineArea(int x0, int y0, int x1, int y1, int width);

}  // namespace tk::detail
