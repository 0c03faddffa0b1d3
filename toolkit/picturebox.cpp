/*
 * Draws text, lines, boxes and dots into a QImage that follows the widget's size, and gathers the
 * changed area into one repaint. Drawing takes one of two routes: raw pixels through pixels(), or
 * a QPainter through painter(). The routes share image_, so taking one drops what the other holds,
 * and code that replaces or fills the image must drop both. Each drawing step reports its area to
 * touched(), which queues EndDraw once per batch. The drawing-context callbacks use the same
 * helpers as the public methods.
 */
#include "toolkit/picturebox.h"

#include "toolkit/surface.h"

#include <QFontMetrics>
#include <QMetaObject>
#include <QPainter>

#include <algorithm>
#include <string>
#include <vector>

namespace tk {

namespace {

// The glyphs of the drawing font, rendered once: each Latin-1 character's
// pixels relative to the top-left corner of its cell, and its advance.
// Drawing text from them gives the same pixels as the painter (a fixed-pitch
// font drawn without antialiasing, whole-pixel advances, no kerning); the
// cache checks that against the painter once and is not used otherwise.
struct GlyphCache {
    // Stays false until the constructor's last step, and stays so for good if the comparison with
    // the painter fails; canDraw then refuses all text.
    bool usable = false;
    int advance[256] = {};
    bool drawable[256] = {};  // control characters take the painter's way
    std::vector<QPoint> pixels[256];
    QRect extent;  // every glyph's pixels, relative to its cell

    explicit GlyphCache(const QFont& font) {
        const QFontMetrics m(font);
        const int w = std::max(m.maxWidth(), 1), h = std::max(m.height(), 1);
        // The cell's corner sits at (w, h) inside a larger image, so pixels that stick out to the
        // left or above are caught too, as negative offsets.
        QImage cell(4 * w, 3 * h, QImage::Format_RGB32);
        for (int c = 0; c < 256; ++c) {
            drawable[c] = (c >= 0x20 && c < 0x7F) || c >= 0xA0;
            if (!drawable[c]) continue;
            const QString text(QChar(static_cast<char16_t>(c)));
            advance[c] = m.horizontalAdvance(text);
            cell.fill(Qt::black);
            {
                QPainter p(&cell);
                p.setFont(font);
                p.setPen(Qt::white);
                p.drawText(QPoint(w, h + m.ascent()), text);
            }
            for (int y = 0; y < cell.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
                for (int x = 0; x < cell.width(); ++x) {
                    // Any pixel that is not black counts as fully set. A font that still came out
                    // with grey edges would differ from the painter's result in SameAsPainter and
                    // leave the cache unused.
                    if ((row[x] & 0xFFFFFF) == 0) continue;
                    pixels[c].emplace_back(x - w, y - h);
                    extent |= QRect(x - w, y - h, 1, 1);
                }
            }
        }
        // Must come last, since the comparison draws with the advances and pixel lists filled
        // above.
        usable = SameAsPainter(font);
    }

    // Draws `count` bytes with their cells' top-left corner at (x, y); the
    // width of the text is returned.
    int draw(const detail::PixelTarget& t, int x, int y, const char* bytes, int count, QRgb color) const {
        int at = x;
        for (int i = 0; i < count; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            for (const QPoint& p : pixels[c]) {
                const int px = at + p.x(), py = y + p.y();
                // Clipping is done per pixel, so text may start or end outside the target.
                // Positions are whole pixels, and the stride, not the width, leads to the next
                // row.
                if (px >= 0 && py >= 0 && px < t.width && py < t.height) t.bits[py * t.stride + px] = color;
            }
            at += advance[c];
        }
        return at - x;
    }

    bool canDraw(const char* bytes, int count) const {
        if (!usable) return false;
        for (int i = 0; i < count; ++i) {
            if (!drawable[static_cast<unsigned char>(bytes[i])]) return false;
        }
        return true;
    }

private:
    // Every drawable character in one run, and pairs that kern in other
    // fonts, drawn both ways.
    bool SameAsPainter(const QFont& font) const {
        std::string text;
        for (int c = 0; c < 256; ++c) {
            if (drawable[c]) text += static_cast<char>(c);
        }
        text += "AVAWATToVAYaLTP.y,ffiflWA7/1.0";
        const QFontMetrics m(font);
        int width = 0;
        for (char c : text) width += advance[static_cast<unsigned char>(c)];
        QImage a(width + 4 * m.maxWidth(), 3 * m.height(), QImage::Format_RGB32);
        QImage b = a;
        a.fill(Qt::black);
        b.fill(Qt::black);
        {
            QPainter p(&a);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QPoint(m.maxWidth(), m.height() + m.ascent()),
                       QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        }
        const detail::PixelTarget t{reinterpret_cast<QRgb*>(b.bits()), b.bytesPerLine() / 4, b.width(), b.height()};
        const int drawn = draw(t, m.maxWidth(), m.height(), text.data(), static_cast<int>(text.size()), 0xFFFFFFFFu);
        // Both the summed advances and every pixel must agree. Kerning or a fractional advance
        // anywhere in the run shifts the later characters and so makes the check fail.
        return drawn == m.horizontalAdvance(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))) &&
               a == b;
    }
};

const GlyphCache& Glyphs() {
    // Built when text is first drawn and then shared by all picture boxes, which works because
    // they all use the one DrawFont.
    static const GlyphCache cache(PictureBox::DrawFont());
    return cache;
}

}  // namespace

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
            // Sizes are tried from large to small, so the first fit is the largest. If none fits,
            // the loop runs out and the font keeps size 6.
            if (m.horizontalAdvance(QLatin1Char('0')) <= 7 && m.height() <= 13) break;
        }
        return f;
    }();
    return font;
}

PictureBox::PictureBox(Container& parent, tk::ScaleMode mode)
    : Control(parent, new detail::SurfaceWidget), Container(mode), font_(DrawFont()), metrics_(font_) {
    detail::SurfaceWidget* w = surfaceWidget();
    w->owner = this;
    w->image = &image_;
    w->setMouseTracking(true);
    w->onResize = [this] { fitImage(); };
    Control::setForeColor(vbButtonText);
    // Calls the base version, because the class's own setBackColor would also fill the image and
    // report a repaint. The fitImage call below makes the first image in this colour.
    Control::setBackColor(vbButtonFace);
    // The callbacks get this pointer back as their first argument, so the context from hDC() is
    // valid only as long as the picture box is.
    dc_.self = this;
    dc_.set_pixel = &DcSetPixel;
    dc_.move_to = &DcMoveTo;
    dc_.line_to = &DcLineTo;
    dc_.text_out = &DcTextOut;
    fitImage();
    attachEvents(w, true);
}

PictureBox::~PictureBox() {
    endPainter();
    if (auto* w = surfaceWidget()) {
        // The widget can still exist here while image_ is about to go, as members are destroyed
        // before the Control base. Clearing the links keeps the widget from reaching the image or
        // calling fitImage afterwards.
        w->image = nullptr;
        w->owner = nullptr;
        w->onResize = nullptr;
    }
}

detail::SurfaceWidget* PictureBox::surfaceWidget() const { return static_cast<detail::SurfaceWidget*>(widget_.data()); }

QWidget* PictureBox::surface() const { return widget_; }

void PictureBox::fitImage() {
    // At least 1 x 1, because an image of zero size is null and has no pixels to draw on.
    const QSize want = widget_->size().expandedTo(QSize(1, 1));
    if (image_.size() == want) return;
    QImage next(want, QImage::Format_RGB32);
    next.fill(ToQColor(Control::BackColor()));
    if (!image_.isNull()) {
        QPainter p(&next);
        // The old picture stays at the top left. Growing from 100 to 120 pixels wide adds 20
        // columns of BackColor on the right; shrinking cuts off what no longer fits.
        p.drawImage(0, 0, image_);
    }
    // The painter must end before the image it draws on is replaced. The held pixel pointer goes
    // stale at the same moment, so targetBase_ is cleared below.
    endPainter();
    image_ = std::move(next);
    imageWidth_ = image_.width();
    imageHeight_ = image_.height();
    targetBase_ = nullptr;
}

inline const detail::PixelTarget& PictureBox::pixels() {
    // Anyone may hold a copy of image(): write only into a buffer of our own.
    // Every path that replaces or may detach the image drops the hold.
    if (targetBase_ != nullptr && image_.isDetached()) return target_;
    fitImage();
    endPainter();  // taking the pixels may detach them from under a painter
    // bits() makes a private copy first if the image is shared, so copies handed out earlier keep
    // their content. The stride is counted in pixels: RGB32 takes four bytes each.
    target_ = {reinterpret_cast<QRgb*>(image_.bits()), image_.bytesPerLine() / 4, image_.width(), image_.height()};
    targetBase_ = image_.constBits();
    return target_;
}

inline void PictureBox::touched(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    // Only what lies on the image counts.
    const int64_t w = imageWidth_, h = imageHeight_;
    // Areas wholly off the image or with crossed corners are dropped before clamping, which could
    // otherwise turn them into a strip along the edge. The 64-bit values let callers add pen
    // widths and overhangs to any int without overflow.
    if (right < 0 || bottom < 0 || left >= w || top >= h || right < left || bottom < top) return;
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min(right, w - 1);
    bottom = std::min(bottom, h - 1);
    if (dirtyRight_ < dirtyLeft_) {
        dirtyLeft_ = int(left), dirtyTop_ = int(top), dirtyRight_ = int(right), dirtyBottom_ = int(bottom);
    } else {
        // The batch keeps one bounding box. After (10, 10)-(20, 20), adding (15, 5)-(30, 12) gives
        // (10, 5)-(30, 20).
        dirtyLeft_ = std::min(dirtyLeft_, int(left));
        dirtyTop_ = std::min(dirtyTop_, int(top));
        dirtyRight_ = std::max(dirtyRight_, int(right));
        dirtyBottom_ = std::max(dirtyBottom_, int(bottom));
    }
    // One queued EndDraw serves the whole batch; later calls only widen the area.
    if (endPosted_ || !widget_) return;
    endPosted_ = true;
    // The batch ends when control returns to the event loop.
    QMetaObject::invokeMethod(
        widget_.data(), [this] { EndDraw(); }, Qt::QueuedConnection);
}

void PictureBox::touched(const QRect& r) {
    if (!r.isEmpty()) touched(r.left(), r.top(), r.right(), r.bottom());
}

QPainter& PictureBox::painter() {
    // The painter is reused only while the image is unshared. If someone took a copy since, it is
    // ended and a new one opened, so that drawing does not show up in the copy.
    if (painter_ && image_.isDetached()) return *painter_;
    endPainter();
    fitImage();
    // Opening a painter can move the image to a new buffer, so pixels() has to fetch its pointer
    // again.
    targetBase_ = nullptr;
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setFont(font_);
    return *painter_;
}

void PictureBox::endPainter() {
    if (!painter_) return;
    painter_->end();
    painter_.reset();
}

void PictureBox::EndDraw() {
    endPainter();
    // After a direct call the queued one still arrives; it then finds no area and returns, or ends
    // the next batch a little early.
    endPosted_ = false;
    if (dirtyRight_ < dirtyLeft_) return;
    const QRect r = QRect(QPoint(dirtyLeft_, dirtyTop_), QPoint(dirtyRight_, dirtyBottom_)) & image_.rect();
    // Marks the area as empty: right is less than left again, as touched() tests.
    dirtyRight_ = dirtyLeft_ - 1;
    if (widget_ && !r.isEmpty()) widget_->update(r);
}

void PictureBox::applyColors() {
    // ForeColor is the pen; only the back colour shows on the widget (and
    // on the controls inside the picture).
    const uint32_t back = Control::BackColor();
    if (paletteSet_ && back == paletteBack_) return;
    paletteSet_ = true;
    paletteBack_ = back;
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, ToQColor(back));
    pal.setColor(QPalette::Button, ToQColor(back));
    pal.setColor(QPalette::Base, ToQColor(back));
    widget_->setPalette(pal);
}

QRgb PictureBox::Rgb(uint32_t c) {
    if (c & 0x80000000u) return ToQColor(c).rgb();
    // Swaps the byte order: red is the lowest byte in c but the third in a QRgb, and alpha is set
    // to opaque. For example 0x00FF8040 becomes 0xFF4080FF.
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

inline QRgb PictureBox::Cached(uint32_t c, uint32_t& ref, QRgb& rgb) {
    // System colours follow the palette: never kept.
    if (c & 0x80000000u) return Rgb(c);
    // The stored colours start as 0x80000000, which can't get past the test above, so the first
    // ordinary colour is always converted.
    if (c != ref) {
        ref = c;
        rgb = Rgb(c);
    }
    return rgb;
}

void PictureBox::setBackColor(uint32_t c) {
    Control::setBackColor(c);
    fitImage();
    endPainter();
    // Filling may detach the image, so the held pixels are dropped first, as the painter was.
    targetBase_ = nullptr;
    image_.fill(ToQColor(c));
    touched(image_.rect());
}

double PictureBox::ScaleWidth() const { return fromPixels(widget_->width()); }
double PictureBox::ScaleHeight() const { return fromPixels(widget_->height()); }

void PictureBox::Cls() {
    fitImage();
    endPainter();
    targetBase_ = nullptr;
    image_.fill(ToQColor(Control::BackColor()));
    curX_ = 0;
    curY_ = 0;
    touched(image_.rect());
}

void PictureBox::drawText(int x, int y, const char* bytes, int count, bool transparent) {
    if (count <= 0) return;
    const GlyphCache& glyphs = Glyphs();
    if (glyphs.canDraw(bytes, count)) {
        const detail::PixelTarget& t = pixels();
        int width = 0;
        // The width is summed from the same advances that draw() steps by, so the background and
        // the reported area match the glyphs.
        for (int i = 0; i < count; ++i) width += glyphs.advance[static_cast<unsigned char>(bytes[i])];
        if (!transparent) {
            const QRgb back = Rgb(Control::BackColor());
            const int top = std::max(y, 0), bottom = std::min(y + metrics_.height(), t.height);
            const int left = std::max(x, 0), right = std::min(x + width, t.width);
            for (int py = top; py < bottom; ++py) std::fill(t.bits + py * t.stride + left, t.bits + py * t.stride + right, back);
            touched(int64_t{x}, y, int64_t{x} + width - 1, int64_t{y} + metrics_.height() - 1);
        }
        glyphs.draw(t, x, y, bytes, count, Rgb(ForeColor()));
        const QRect& e = glyphs.extent;
        // Covers glyphs that reach outside their cells. The right edge is generous: it allows the
        // overhang of a cell starting at x + width, one past the last.
        touched(int64_t{x} + std::min(e.left(), 0), int64_t{y} + e.top(), int64_t{x} + width + e.right(),
                int64_t{y} + e.bottom());
        return;
    }
    // The painter's way, for text holding control characters or when the cache can't be used.
    const QString text = QString::fromLatin1(bytes, count);
    QPainter& p = painter();
    const QRect cell(x, y, metrics_.horizontalAdvance(text), metrics_.height());
    if (!transparent) p.fillRect(cell, ToQColor(Control::BackColor()));
    p.setPen(ToQColor(ForeColor()));
    p.drawText(QPoint(x, y + metrics_.ascent()), text);
    // Glyphs may reach a few pixels beyond their cell.
    touched(cell.adjusted(-metrics_.maxWidth(), -3, metrics_.maxWidth(), 3));
}

void PictureBox::Print(const std::string& text, bool endLine) {
    const QString t = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const int x = toPixels(curX_);
    const int y = toPixels(curY_);
    drawText(x, y, text.data(), static_cast<int>(text.size()), fontTransparent_);
    const QFontMetrics& m = metrics_;
    if (endLine) {
        // The next line starts at 0, not at the x where this text began, and moves down by one
        // line height whatever the text holds.
        curX_ = 0;
        curY_ += fromPixels(m.height());
    } else {
        curX_ += fromPixels(m.horizontalAdvance(t));
    }
}

void PictureBox::Tab(int column) {
    const QFontMetrics& m = metrics_;
    // With digits 7 pixels wide, column 5 lies at 4 * 7 = 28 pixels. Columns below 1 count as 1.
    const double x = fromPixels(static_cast<double>(std::max(column, 1) - 1) * m.horizontalAdvance(QLatin1Char('0')));
    // Only a position beyond the column ends the line; standing exactly on it does not.
    if (curX_ > x) {
        curY_ += fromPixels(m.height());
    }
    curX_ = x;
}

void PictureBox::linePx(int x0, int y0, int x1, int y1, uint32_t color) {
    // Style 5 leaves no pixels and no area to repaint, but Line still moves the current point.
    if (drawStyle_ == 5) return;
    detail::PlotLine(pixels(), x0, y0, x1, y1, Cached(color, penRef_, penRgb_), drawStyle_, drawWidth_);
    // How far the pen reaches to each side of the line. Width 4 gives -1 and +2, width 3 gives -1
    // and +1, so the reach plus the centre equals the width.
    const int lo = drawWidth_ <= 1 ? 0 : -(drawWidth_ - 1) / 2;
    const int hi = drawWidth_ <= 1 ? 0 : drawWidth_ / 2;
    touched(int64_t{std::min(x0, x1)} + lo, int64_t{std::min(y0, y1)} + lo, int64_t{std::max(x0, x1)} + hi,
            int64_t{std::max(y0, y1)} + hi);
}

void PictureBox::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor()); }

void PictureBox::Line(double x1, double y1, double x2, double y2, uint32_t color) {
    linePx(toPixels(x1), toPixels(y1), toPixels(x2), toPixels(y2), color);
    // Keeps the caller's exact values rather than the rounded pixels, so that chained relative
    // moves don't gather rounding errors.
    curX_ = x2;
    curY_ = y2;
}

void PictureBox::Box(double x1, double y1, double x2, double y2, uint32_t color, bool filled) {
    fitImage();
    const int ax = toPixels(x1), ay = toPixels(y1), bx = toPixels(x2), by = toPixels(y2);
    // Corners may come in any order. A QRect made from two points includes both, so pixels (0, 0)
    // and (2, 2) make a 3 x 3 box.
    const QRect r = QRect(QPoint(std::min(ax, bx), std::min(ay, by)), QPoint(std::max(ax, bx), std::max(ay, by)));
    if (filled) {
        // A filled box ignores DrawStyle and DrawWidth; the outline below goes through linePx and
        // follows both.
        painter().fillRect(r, ToQColor(color));
        touched(r);
    } else {
        // The sides run round in a circle: each leaves out its end point, and the next one starts
        // there, which closes the corners.
        linePx(r.left(), r.top(), r.right(), r.top(), color);
        linePx(r.right(), r.top(), r.right(), r.bottom(), color);
        linePx(r.right(), r.bottom(), r.left(), r.bottom(), color);
        linePx(r.left(), r.bottom(), r.left(), r.top(), color);
    }
    curX_ = x2;
    curY_ = y2;
}

void PictureBox::PSet(double x, double y) { PSet(x, y, ForeColor()); }

void PictureBox::PSet(double x, double y, uint32_t color) {
    // Shares the context's set_pixel, including its clipping; a dot outside the picture draws
    // nothing but still moves the current point.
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
    // Measured with the same metrics that Print advances by, so CurrentX after Print with endLine
    // false grows by this width.
    return fromPixels(
        metrics_.horizontalAdvance(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))));
}

double PictureBox::TextHeight(const std::string&) const { return fromPixels(metrics_.height()); }

// ---------------------------------------------------------------- drawing context

void PictureBox::DcSetPixel(void* self, int32_t x, int32_t y, uint32_t c) {
    auto* pb = static_cast<PictureBox*>(self);
    const detail::PixelTarget& t = pb->pixels();
    // Must precede the write, because the index below is not checked again. Points outside also
    // leave the repaint area alone.
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
    t.bits[y * t.stride + x] = Cached(c, pb->dotRef_, pb->dotRgb_);
    pb->touched(x, y, x, y);
}

void PictureBox::DcMoveTo(void* self, int32_t x, int32_t y) {
    auto* pb = static_cast<PictureBox*>(self);
    // The context keeps its own position in pixels, apart from CurrentX and CurrentY, so neither
    // disturbs the other.
    pb->dcX_ = x;
    pb->dcY_ = y;
}

void PictureBox::DcLineTo(void* self, int32_t x, int32_t y) {
    auto* pb = static_cast<PictureBox*>(self);
    pb->linePx(pb->dcX_, pb->dcY_, x, y, pb->ForeColor());
    // The next segment starts here, which draws the point this one left out. The last point of a
    // chain of line_to calls stays undrawn.
    pb->dcX_ = x;
    pb->dcY_ = y;
}

void PictureBox::DcTextOut(void* self, int32_t x, int32_t y, const char* bytes, int32_t count) {
    if (bytes == nullptr || count <= 0) return;
    auto* pb = static_cast<PictureBox*>(self);
    // Always transparent, whatever FontTransparent says, and no position is moved, neither the
    // context's nor CurrentX.
    pb->drawText(x, y, bytes, count, true);
}

}  // namespace tk
