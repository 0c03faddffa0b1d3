// The widget behind form surfaces and picture boxes: paints the back colour
// (or the picture's image) and the line shapes of its container.
#pragma once

#include "toolkit/base.h"

#include <QImage>
#include <QWidget>

namespace tk::detail {

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget() = default;

    const Container* owner = nullptr;
    const QImage* image = nullptr;  // drawn instead of the back colour
    uint32_t back = vbButtonFace;
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

// Plots one pixel-exact line (end point left out) with a brush of `width`
// pixels into `img`, clipped to the image. style: 0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot, 5 transparent, 6 inside solid; styles other
// than solid apply to lines one pixel wide.
void PlotLine(QImage& img, int x0, int y0, int x1, int y1, QRgb color, int style, int width);

}  // namespace tk::detail
