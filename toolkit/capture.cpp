#include "toolkit/capture.h"

#include "toolkit/base.h"

#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace tk {

namespace {

int depthOverride = 0;
bool grabRefused = false;

QScreen *PrimaryScreen() {
    EnsureApplication();
    return QGuiApplication::primaryScreen();
}

// The platform's picture of a rectangle of the screen (screen pixels), or
// null when it gives none.
QImage ScreenRect(QScreen *screen, const QRect &r) {
    if (grabRefused || screen == nullptr || r.isEmpty()) return {};
    const QRect g = screen->geometry();
    const QPixmap p = screen->grabWindow(0, r.x() - g.x(), r.y() - g.y(), r.width(), r.height());
    if (p.isNull()) return {};
    QImage img = p.toImage().convertToFormat(QImage::Format_RGB32);
    if (img.size() != r.size()) img = img.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    img.setDevicePixelRatio(1);
    return img;
}

QImage Render(QWidget *w) {
    QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (img.size() != w->size()) img = img.scaled(w->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    img.setDevicePixelRatio(1);
    return img;
}

// Runs the repaints already asked for, without user input.
void FlushPaints() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The program's windows whose pictures are on the screen.
bool OnScreen(const QWidget *w)
{
    if (!w->isVisible() || w->isMinimized())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

// Brings the screen up to date before it is read. A menu that just closed
// stays on the screen until the windows under it are drawn again, and the
// window system asks for that in its own time, often after the menu
// command has run. So once the pending paints have run, every window of
// the program sends its whole picture to the screen now, as it would for
// the window system; the grab that follows reaches the window system after
// those pictures, so what it reads is what the windows show.
void RepaintScreen()
{
    FlushPaints();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!OnScreen(w))
            continue;
        QWindow *handle = w->windowHandle();
        QBackingStore *store = w->backingStore();
        if (handle != nullptr && handle->isExposed() && store != nullptr)
            store->flush(QRegion(w->rect()), handle);
    }
}

}  // namespace

int ScreenPixelWidth() {
    QScreen *s = PrimaryScreen();
    return s != nullptr ? s->geometry().width() : 0;
}

int ScreenPixelHeight() {
    QScreen *s = PrimaryScreen();
    return s != nullptr ? s->geometry().height() : 0;
}

int ScreenWidth() { return TwipsFromPixels(ScreenPixelWidth()); }
int ScreenHeight() { return TwipsFromPixels(ScreenPixelHeight()); }

int ScreenDepth() {
    if (depthOverride > 0) return depthOverride;
    QScreen *s = PrimaryScreen();
    return s != nullptr ? s->depth() : 32;
}

void SetScreenDepthForTest(int bits) { depthOverride = bits > 0 ? bits : 0; }

bool IsPaletteDisplay(int depthBits) { return depthBits == 8; }

QList<QRgb> SystemPalette() {
    QList<QRgb> table;
    table.reserve(256);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) table.push_back(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; i < 40; ++i) {
        const int v = (i * 255 + 19) / 39;
        table.push_back(qRgb(v, v, v));
    }
    return table;
}

void SetScreenGrabRefusedForTest(bool refused) { grabRefused = refused; }

QImage GrabScreen() {
    QScreen *screen = PrimaryScreen();
    if (screen == nullptr) return {};
    RepaintScreen();
    const QRect g = screen->geometry();
    QImage img = ScreenRect(screen, g);
    if (!img.isNull()) return img;

    // No grab: the program's own windows on a black screen, the ones kept
    // on top drawn last.
    img = QImage(g.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    std::vector<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (OnScreen(w))
            windows.push_back(w);
    std::stable_sort(windows.begin(), windows.end(), [](QWidget *a, QWidget *b) {
        const bool ta = (a->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
        const bool tb = (b->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
        return !ta && tb;
    });
    QPainter p(&img);
    for (QWidget *w : windows) p.drawImage(w->geometry().topLeft() - g.topLeft(), Render(w));
    return img;
}

QImage GrabWindow(QWidget *window, bool withFrame) {
    if (window == nullptr || !window->isVisible()) return {};
    if (!window->isWindow()) {
        // An MDI child: Qt draws its frame and caption itself.
        if (!withFrame) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window); sub != nullptr && sub->widget() != nullptr)
                return Render(sub->widget());
        }
        return Render(window);
    }
    if (!withFrame) return Render(window);
    RepaintScreen();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    QImage img = ScreenRect(window->screen(), frame);
    if (img.isNull()) {
        img = QImage(frame.size(), QImage::Format_RGB32);
        img.fill(window->palette().color(QPalette::Window));
    }
    QPainter p(&img);
    p.drawImage(inner.topLeft() - frame.topLeft(), Render(window));
    return img;
}

}  // namespace tk
