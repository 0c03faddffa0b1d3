/*
 * Builds a form out of an outer window, an inner surface that holds the controls and, for an MDI
 * child, a sub-window around both, and takes it through load, show and unload. An event filter on
 * the window sends resizes to layoutFrame and close requests to runUnload. The flags loaded_ and
 * unloaded_ carry the state between runLoad, which sets them before Load runs, and runUnload,
 * which flips them once no handler has cancelled. MdiForm builds on the same base but places the
 * surface itself, so it has to call finishSetup from its own constructor. Its runUnload also takes
 * the child forms through their handlers.
 */
#include "toolkit/form.h"

#include "toolkit/surface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace tk {

namespace {

// Makes a Qt event filter out of a function. Returning true from the function stops the event
// before the watched object sees it; false lets it pass.
class FrameFilter : public QObject {
public:
    FrameFilter(QObject* parent, std::function<bool(QObject*, QEvent*)> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override { return f_(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> f_;
};

}  // namespace

void ScheduleDelete(std::function<void()> f) {
    // A zero timer fires when events are next processed, so the caller's code goes on first. If
    // the event loop does not run again, f is not called.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(f));
}

// ---------------------------------------------------------------- Form

Form::Form(MdiForm* mdiParent, tk::ScaleMode mode) : Container(mode), mdiParent_(mdiParent) {
    // Qt needs its application object before the first widget is created.
    EnsureApplication();
    frame_ = new QWidget(nullptr, mdiParent_ != nullptr ? Qt::Widget : Qt::Window);
    client_ = new detail::SurfaceWidget;
    client_->setParent(frame_);
    if (mdiParent_ != nullptr) {
        sub_ = new QMdiSubWindow;
        // An unloaded form keeps its window and controls for a later Show, so closing must not
        // delete them.
        sub_->setAttribute(Qt::WA_DeleteOnClose, false);
        sub_->setWidget(frame_);
        mdiParent_->mdiArea()->addSubWindow(sub_);
        sub_->hide();
        sub_->resize(400, 300);
        mdiParent_->addChild(this);
    } else {
        // Closing this window does not count towards Qt's quitting after the last window closes.
        frame_->setAttribute(Qt::WA_QuitOnClose, false);
        frame_->resize(400, 300);
    }
    finishSetup();
}

// Leaves the surface without parent, owner and event filter; the derived constructor must place it
// and then call finishSetup. mdiParent_ and sub_ stay null, so window() is the main window.
Form::Form(MdiFrameTag, tk::ScaleMode mode) : Container(mode) {
    EnsureApplication();
    auto* mw = new QMainWindow;
    frame_ = mw;
    client_ = new detail::SurfaceWidget;
    // MdiForm puts the surface into its central widget.
}

void Form::finishSetup() {
    client_->owner = this;
    client_->back = back_;
    client_->setMouseTracking(true);
    client_->onResize = [this] { Fire(Resize); };
    auto* f = new FrameFilter(window(), [this](QObject* o, QEvent* e) { return frameEvent(o, e); });
    window()->installEventFilter(f);
    // For an MDI child the contents widget is watched as well as the sub-window, since a resize of
    // either calls for a new layout.
    if (frame_ != window()) frame_->installEventFilter(f);
    filter_ = f;
    attachEvents(client_, true);
    layoutFrame();
}

// Events and filter go first, because deleting the windows could otherwise call back into a
// half-destroyed form. The pointers to Qt objects may already be null when the MDI area was
// deleted earlier and took its sub-windows along.
Form::~Form() {
    detachEvents();
    delete filter_.data();
    if (mdiParent_ != nullptr) mdiParent_->removeChild(this);
    // A null frame_ means that Qt has deleted the window and the surface in it, so client_, a
    // plain pointer, must not be touched.
    if (frame_ && client_ != nullptr) {  // the surface dies with the window
        client_->owner = nullptr;
        client_->onResize = nullptr;
    }
    if (sub_) {
        delete sub_.data();  // deletes frame_ with it
    } else {
        delete frame_.data();
    }
}

QWidget* Form::surface() const { return client_; }

QWidget* Form::window() const { return sub_ ? static_cast<QWidget*>(sub_.data()) : frame_.data(); }

// The bar is made on the first call, which also moves the surface down to make room for it.
QMenuBar* Form::menuBar() {
    if (!menuBar_) {
        menuBar_ = new QMenuBar(frame_);
        menuBar_->setNativeMenuBar(false);
        // A child widget added to a window that is already visible stays hidden until shown.
        menuBar_->show();
        layoutFrame();
    }
    return menuBar_;
}

// Puts the menu bar on top and gives the surface the rest: a frame 300 high with a bar of 22
// leaves 278. Resizing frame_ here leads back through frameEvent, but setting an unchanged
// geometry sends no further resize event, so this ends.
void Form::layoutFrame() {
    if (sub_) {
        // The MDI child frame keeps the contents at its contents rectangle.
        frame_->setGeometry(sub_->contentsRect());
    }
    if (qobject_cast<QMainWindow*>(frame_) != nullptr) return;  // MdiForm lays out its own
    int top = 0;
    if (menuBar_) {
        const int h = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, frame_->width(), h);
        top = h;
    }
    client_->setGeometry(0, top, frame_->width(), std::max(0, frame_->height() - top));
}

bool Form::frameEvent(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Resize) {
        if (o == window() || o == frame_) layoutFrame();
        return false;
    }
    if (e->type() == QEvent::Close && o == window()) {
        auto* ce = static_cast<QCloseEvent*>(e);
        // runUnload is virtual, so closing an MdiForm runs the children's handlers too. On a
        // cancel the event is both ignored and stopped, and the window stays open.
        if (!runUnload(vbFormControlMenu)) {
            ce->ignore();
            return true;
        }
        if (sub_) {
            // The sub-window is hidden here and the event goes no further; a top-level window is
            // left to Qt, which hides it on an accepted close.
            sub_->hide();
            return true;
        }
        return false;
    }
    return false;
}

void Form::setCaption(const std::string& c) {
    // An empty caption is written even when unchanged: caption_ starts out empty, so a first empty
    // write would otherwise not reach the window.
    if (c == caption_ && !c.empty()) return;
    caption_ = c;
    frame_->setWindowTitle(ToQString(c));
    if (sub_) sub_->setWindowTitle(ToQString(c));
}

int Form::Left() const { return TwipsFromPixels(window()->x()); }
int Form::Top() const { return TwipsFromPixels(window()->y()); }

int Form::Width() const {
    const QWidget* w = window();
    // A top-level window's width() leaves out the borders, which frameGeometry adds. A sub-window
    // draws its own frame, so its width already includes it.
    return TwipsFromPixels(w->isWindow() ? w->frameGeometry().width() : w->width());
}

int Form::Height() const {
    const QWidget* w = window();
    return TwipsFromPixels(w->isWindow() ? w->frameGeometry().height() : w->height());
}

void Form::setLeft(int twips) { window()->move(PixelsFromTwips(twips), window()->y()); }
void Form::setTop(int twips) { window()->move(window()->x(), PixelsFromTwips(twips)); }

void Form::setWidth(int twips) {
    QWidget* w = window();
    // The size asked for is the outer one, while resize takes the inner one. With borders of 16
    // pixels in all, 400 becomes 384. For a window not yet shown the borders may be unknown, hence
    // pendingW_, which Show applies.
    const int chrome = w->isWindow() ? w->frameGeometry().width() - w->width() : 0;
    if (w->isWindow() && !w->isVisible()) pendingW_ = PixelsFromTwips(twips);
    w->resize(std::max(1, PixelsFromTwips(twips) - chrome), w->height());
    layoutFrame();
}

void Form::setHeight(int twips) {
    QWidget* w = window();
    const int chrome = w->isWindow() ? w->frameGeometry().height() - w->height() : 0;
    if (w->isWindow() && !w->isVisible()) pendingH_ = PixelsFromTwips(twips);
    w->resize(w->width(), std::max(1, PixelsFromTwips(twips) - chrome));
    layoutFrame();
}

void Form::Move(int left, int top, int width, int height) {
    setLeft(left);
    setTop(top);
    // A negative width or height, the default, keeps that dimension.
    if (width >= 0) setWidth(width);
    if (height >= 0) setHeight(height);
}

double Form::ScaleWidth() const { return fromPixels(client_->width()); }
double Form::ScaleHeight() const { return fromPixels(client_->height()); }

// Asks whether the window itself was hidden. An MDI child that was shown counts as visible even
// while its main window is not.
bool Form::Visible() const { return !window()->isHidden(); }

void Form::setVisible(bool v) {
    if (v) Show();
    else Hide();
}

void Form::runLoad() {
    if (loaded_) return;
    // Both flags change before Load runs, so a handler that calls Show does not start Load a
    // second time.
    loaded_ = true;
    unloaded_ = false;
    Fire(Load);
}

void Form::Show() {
    runLoad();
    QWidget* w = window();
    w->show();
    w->raise();
    // The frame of a top-level window is known once it is shown: the outer
    // size asked for before is now made exact.
    if (pendingW_ >= 0 && w->isVisible()) {
        w->resize(std::max(1, pendingW_ - (w->frameGeometry().width() - w->width())), w->height());
    }
    if (pendingH_ >= 0 && w->isVisible()) {
        w->resize(w->width(), std::max(1, pendingH_ - (w->frameGeometry().height() - w->height())));
    }
    // Cleared after use, so that a later Show keeps the size the window has by then.
    pendingW_ = pendingH_ = -1;
    if (sub_ && mdiParent_ != nullptr) mdiParent_->mdiArea()->setActiveSubWindow(sub_);
    layoutFrame();
}

void Form::Hide() { window()->hide(); }

void Form::setBackColor(uint32_t c) {
    back_ = c;
    client_->back = c;
    client_->update();
}

int Form::WindowState() const {
    const Qt::WindowStates s = window()->windowState();
    // Qt can report a window as minimised and maximised at once; minimised wins.
    if (s & Qt::WindowMinimized) return vbMinimized;
    if (s & Qt::WindowMaximized) return vbMaximized;
    return vbNormal;
}

void Form::setWindowState(int s) {
    QWidget* w = window();
    const Qt::WindowStates want = s == vbMinimized   ? Qt::WindowMinimized
                                  : s == vbMaximized ? Qt::WindowMaximized
                                                     : Qt::WindowNoState;
    if (w->isVisible()) {
        if (s == vbMinimized) w->showMinimized();
        else if (s == vbMaximized) w->showMaximized();
        else w->showNormal();
    } else {
        // The show functions used above would make a hidden window appear, so here the state is
        // merely stored for the next show.
        w->setWindowState(want);
    }
    layoutFrame();
}

bool Form::IsTopmost() const { return (window()->windowFlags() & Qt::WindowStaysOnTopHint) != 0; }

// Asks QueryUnload, then Unload, and a non-zero cancel from either leaves the form loaded. Does
// not hide the window; that is up to the caller. afterUnload_ runs last, which is how AutoForm
// learns that its instance is to be replaced.
bool Form::runUnload(int mode) {
    int cancel = 0;
    Fire(QueryUnload, cancel, mode);
    if (cancel != 0) return false;
    Fire(Unload, cancel);
    if (cancel != 0) return false;
    loaded_ = false;
    unloaded_ = true;
    Fire(afterUnload_);
    return true;
}

// ---------------------------------------------------------------- MdiForm

MdiForm::MdiForm(tk::ScaleMode mode) : Form(MdiFrameTag{}, mode) {
    QMainWindow* mw = mainWindow();
    central_ = new QWidget;
    area_ = new QMdiArea(central_);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    client_->setParent(central_);
    mw->setCentralWidget(central_);
    mw->menuBar()->setNativeMenuBar(false);
    mw->resize(800, 600);
    // layoutFrame returns early for a QMainWindow, so the strip and the MDI area are laid out from
    // the central widget's resize events instead.
    auto* f = new FrameFilter(central_, [this](QObject*, QEvent* e) {
        if (e->type() == QEvent::Resize) layoutCentral();
        return false;
    });
    central_->installEventFilter(f);
    finishSetup();
    layoutCentral();
}

MdiForm::~MdiForm() {
    // Children that outlive this form would otherwise call removeChild on a destroyed object.
    for (Form* c : children_) c->mdiParent_ = nullptr;
}

QMdiArea* MdiForm::mdiArea() const { return area_; }

QMainWindow* MdiForm::mainWindow() const { return static_cast<QMainWindow*>(frame_.data()); }

QMenuBar* MdiForm::menuBar() { return mainWindow()->menuBar(); }

// With a central height of 600 and a strip of 40, the area starts at 40 and is 560 high. Once a
// tool bar hosts the strip, the area gets everything and the bar places the strip.
void MdiForm::layoutCentral() {
    if (!central_) return;
    const int w = central_->width();
    const int h = central_->height();
    if (stripHosted_) {
        area_->setGeometry(0, 0, w, h);
        return;
    }
    client_->setGeometry(0, 0, w, stripPx_);
    client_->setVisible(stripPx_ > 0);
    area_->setGeometry(0, stripPx_, w, std::max(0, h - stripPx_));
}

int MdiForm::StripHeight() const { return TwipsFromPixels(stripPx_); }

void MdiForm::setStripHeight(int twips) {
    stripPx_ = std::max(0, PixelsFromTwips(twips));
    if (stripHosted_) client_->setFixedHeight(stripPx_);
    layoutCentral();
}

// Works once; a second call or a null bar does nothing. The tool bar becomes the surface's parent
// and deletes it with itself, so the bar must live as long as this form uses the surface.
void MdiForm::hostStripIn(QToolBar* bar) {
    if (stripHosted_ || bar == nullptr) return;
    stripHosted_ = true;
    client_->sizeFromChildren = true;
    client_->setFixedHeight(stripPx_);
    bar->addWidget(client_);
    // layoutCentral hides the surface while the strip height is 0, and no longer touches it after
    // hosting.
    client_->setVisible(true);
    layoutCentral();
}

int MdiForm::AreaWidth() const { return TwipsFromPixels(area_->contentsRect().width()); }
int MdiForm::AreaHeight() const { return TwipsFromPixels(area_->contentsRect().height()); }

Form* MdiForm::ActiveForm() const {
    QMdiSubWindow* active = area_->activeSubWindow();
    // Qt reports no active sub-window while the main window is inactive; the current one is then
    // the last that was active.
    if (active == nullptr) active = area_->currentSubWindow();
    for (Form* c : children_) {
        if (c->sub_ == active && active != nullptr) return c;
    }
    return nullptr;
}

void MdiForm::Arrange(int arrangement) {
    switch (arrangement) {
    case vbCascade: area_->cascadeSubWindows(); break;
    case vbTileHorizontal:
    case vbTileVertical: area_->tileSubWindows(); break;
    default: break;  // minimised children keep their places
    }
}

void MdiForm::removeChild(Form* f) { children_.erase(std::remove(children_.begin(), children_.end(), f), children_.end()); }

// Works in two rounds, so that a cancel from a QueryUnload comes before any Unload has run. First
// this form and then its loaded children are asked; then the children unload, and this form last.
// A cancel during the second round stops there, and children handled before it stay unloaded and
// hidden.
bool MdiForm::runUnload(int mode) {
    int cancel = 0;
    Fire(QueryUnload, cancel, mode);
    if (cancel != 0) return false;
    // A handler may create a child form, which makes addChild grow children_; the copy keeps both
    // loops valid.
    const std::vector<Form*> kids = children_;
    for (Form* c : kids) {
        if (!c->Loaded()) continue;
        Fire(c->QueryUnload, cancel, vbFormMDIForm);
        if (cancel != 0) return false;
    }
    for (Form* c : kids) {
        // Tested again because a QueryUnload handler may have unloaded the child in the meantime.
        if (!c->Loaded()) continue;
        // Runs the handler directly, since the child's runUnload would ask QueryUnload a second
        // time.
        Fire(c->Unload, cancel);
        if (cancel != 0) return false;
        c->loaded_ = false;
        c->unloaded_ = true;
        c->window()->hide();
        Fire(c->afterUnload_);
    }
    Fire(Unload, cancel);
    if (cancel != 0) return false;
    loaded_ = false;
    unloaded_ = true;
    Fire(afterUnload_);
    return true;
}

// ---------------------------------------------------------------- statements

void Load(Form& form) { form.runLoad(); }

bool Unload(Form& form) {
    if (!form.runUnload(vbFormCode)) return false;
    // Hides instead of closing: a close event would pass through frameEvent and run the handlers
    // again.
    form.window()->hide();
    return true;
}

// The topmost flag is changed for top-level windows alone; an MDI child is just moved and raised.
// HWND_TOP leaves the flag as it is.
void PlaceWindow(Form& form, int insertAfter, int xPixels, int yPixels) {
    QWidget* w = form.window();
    if (w->isWindow()) {
        const bool wasVisible = w->isVisible();
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            const bool top = insertAfter == HWND_TOPMOST;
            if (((w->windowFlags() & Qt::WindowStaysOnTopHint) != 0) != top) {
                w->setWindowFlag(Qt::WindowStaysOnTopHint, top);  // hides the window
            }
        }
        w->move(xPixels, yPixels);
        // Shows the Qt window directly, not through Form::Show, so Load does not run. A window
        // that was hidden before stays hidden.
        if (wasVisible && !w->isVisible()) w->show();
    } else {
        w->move(xPixels, yPixels);
    }
    if (w->isVisible()) w->raise();
}

}  // namespace tk
