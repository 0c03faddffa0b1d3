/*
 * Gives Qt widgets the event model and properties of vb-style controls. An EventSource hangs a
 * filter on its widget; handleEvent sees each event before the widget does, translates buttons,
 * modifiers, keys and positions, and fires the handlers. The simulate calls send real Qt events to
 * the same widget, so they take that path too. Control adds place, colours, font and visibility,
 * converting between its container's units and pixels. EnsureApplication has to run before widgets
 * are created, and filters must be detached before their EventSource goes away.
 */
#include "toolkit/base.h"

#include <QFont>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

namespace tk {

namespace {

// Forwards the events of one widget to a callback.
class Bridge : public QObject {
public:
    // The parent is the watched widget, so the filter is deleted along with it.
    Bridge(QObject* parent, std::function<bool(QObject*, QEvent*)> f) : QObject(parent), f_(std::move(f)) {}
    // A true result from the callback stops the event here, and the widget does not get it.
    bool eventFilter(QObject* o, QEvent* e) override { return f_(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> f_;
};

int VbButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

// Combines all held buttons into one mask, as moves report them; VbButton gives the single button
// that caused a press or release.
int VbButtons(Qt::MouseButtons bs) {
    int r = 0;
    if (bs & Qt::LeftButton) r |= vbLeftButton;
    if (bs & Qt::RightButton) r |= vbRightButton;
    if (bs & Qt::MiddleButton) r |= vbMiddleButton;
    return r;
}

int VbShift(Qt::KeyboardModifiers m) {
    int r = 0;
    if (m & Qt::ShiftModifier) r |= vbShiftMask;
    if (m & Qt::ControlModifier) r |= vbCtrlMask;
    if (m & Qt::AltModifier) r |= vbAltMask;
    return r;
}

// A Qt event names one causing button, so with several bits set the first match wins, left before
// right before middle.
Qt::MouseButton QtButton(int vb) {
    if (vb & vbLeftButton) return Qt::LeftButton;
    if (vb & vbRightButton) return Qt::RightButton;
    if (vb & vbMiddleButton) return Qt::MiddleButton;
    return Qt::NoButton;
}

Qt::MouseButtons QtButtons(int vb) {
    Qt::MouseButtons r;
    if (vb & vbLeftButton) r |= Qt::LeftButton;
    if (vb & vbRightButton) r |= Qt::RightButton;
    if (vb & vbMiddleButton) r |= Qt::MiddleButton;
    return r;
}

Qt::KeyboardModifiers QtShift(int vb) {
    Qt::KeyboardModifiers r;
    if (vb & vbShiftMask) r |= Qt::ShiftModifier;
    if (vb & vbCtrlMask) r |= Qt::ControlModifier;
    if (vb & vbAltMask) r |= Qt::AltModifier;
    return r;
}

// Key codes of the design (vbKey*) for the keys that differ from Qt's.
int VbKeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // same codes
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    // The function keys are consecutive in both code sets, so F5 becomes 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 0x70 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return qtKey & 0xFFFF;
    }
}

}  // namespace

// ---------------------------------------------------------------- colours

QColor ToQColor(uint32_t c) {
    // A set top bit marks a system colour, whose index is the low byte: 0x8000000F gives the
    // palette's button colour. The palette is read at the time of the call, so a result already
    // taken does not follow a later palette change.
    if (c & 0x80000000u) {
        const QPalette pal = QGuiApplication::palette();
        switch (c & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);             // window background
        case 0x08: return pal.color(QPalette::Text);             // window text
        case 0x0C: return pal.color(QPalette::Dark);             // application workspace
        case 0x0F: return pal.color(QPalette::Button);           // button face
        case 0x12: return pal.color(QPalette::ButtonText);       // button text
        case 0x0D: return pal.color(QPalette::Highlight);        // highlight
        case 0x0E: return pal.color(QPalette::HighlightedText);  // highlight text
        case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
        case 0x10: return pal.color(QPalette::Mid);              // button shadow
        case 0x14: return pal.color(QPalette::Light);            // button highlight
        case 0x18: return pal.color(QPalette::ToolTipBase);
        case 0x17: return pal.color(QPalette::ToolTipText);
        default: return pal.color(QPalette::Window);
        }
    }
    // Plain colours hold red in the lowest byte, so 0x00FF0000 is blue, not red.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Alpha is dropped, and a colour that came from a system index comes back as plain RGB.
uint32_t FromQColor(const QColor& q) { return RGB(q.red(), q.green(), q.blue()); }

// The length is passed along, so text with embedded zero characters is converted whole.
QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQString(const QString& s) { return s.toUtf8().toStdString(); }

// ---------------------------------------------------------------- application

QApplication& EnsureApplication() {
    // An application made elsewhere, for example by a test runner, is used as it is.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    // QApplication keeps references to argc and argv for its whole life, so these must be static
    // and not locals.
    static int argc = 1;
    static char name[] = "quintar";
    static char* argv[] = {name, nullptr};
    // Held by a pointer and not deleted, so no destructor runs for it during static destruction at
    // exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void UseDesignFont(QApplication& app) {
    QFont f = app.font();
    f.setFamilies({"Liberation Sans", "Arimo", "Nimbus Sans", "Arial", "DejaVu Sans Condensed", "DejaVu Sans"});
    // A size in pixels keeps text the same height whatever the screen's resolution in dots per
    // inch.
    f.setPixelSize(11);
    app.setFont(f);
}

// Handles what is pending and returns without waiting for more. Handlers run inside this call, so
// the caller's state may have changed when it returns.
int DoEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return 0;
}

// ---------------------------------------------------------------- Container

void Container::unregisterLine(LineShape* l) { lines_.erase(std::remove(lines_.begin(), lines_.end(), l), lines_.end()); }
// Only takes the pointer out of the list; the option button itself is not deleted.
void Container::unregisterOption(OptionButton* o) {
    options_.erase(std::remove(options_.begin(), options_.end(), o), options_.end());
}

// ---------------------------------------------------------------- EventSource

EventSource::~EventSource() { detachEvents(); }

// The target is the origin for reported mouse positions and the receiver of simulated events. With
// mouseClick set, a left press and release is turned into Click. A second call adds another filter
// and leaves the first in place until detachEvents.
void EventSource::attachEvents(QWidget* target, bool mouseClick) {
    target_ = target;
    mouseClick_ = mouseClick;
    attachExtra(target);
}

// Also serves for further widgets inside the target, whose events then count as the target's. The
// callback holds this object's pointer, hence the need to detach before destruction.
void EventSource::attachExtra(QWidget* w) {
    auto* b = new Bridge(w, [this](QObject* o, QEvent* e) { return handleEvent(o, e); });
    w->installEventFilter(b);
    bridges_.emplace_back(b);
}

// A filter that already went with its widget has left a null pointer here, and deleting null does
// nothing.
void EventSource::detachEvents() {
    for (auto& b : bridges_) delete b.data();
    bridges_.clear();
}

// Returning false lets the widget handle the event as usual after the handlers have run; true
// swallows it.
bool EventSource::handleEvent(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr || target_ == nullptr) return false;
    const Container& space = coordSpace();
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        // Positions are taken relative to the target even when another watched widget got the
        // event. With that widget at (10, 20) inside the target, a press at (3, 4) is reported as
        // (13, 24) pixels, converted to container units.
        const QPoint p = w->mapTo(target_->window(), me->position().toPoint()) -
                         target_->mapTo(target_->window(), QPoint(0, 0));
        pressed_ = me->button() == Qt::LeftButton;
        afterDbl_ = false;
        Fire(MouseDown, VbButton(me->button()), VbShift(me->modifiers()), static_cast<float>(space.fromPixels(p.x())),
             static_cast<float>(space.fromPixels(p.y())));
        return false;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = w->mapTo(target_->window(), me->position().toPoint()) -
                         target_->mapTo(target_->window(), QPoint(0, 0));
        Fire(MouseMove, VbButtons(me->buttons()), VbShift(me->modifiers()), static_cast<float>(space.fromPixels(p.x())),
             static_cast<float>(space.fromPixels(p.y())));
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = w->mapTo(target_->window(), me->position().toPoint()) -
                         target_->mapTo(target_->window(), QPoint(0, 0));
        // Decided before the flags are cleared below. The release must fall inside the widget, so
        // dragging off before letting go gives MouseUp but no Click. MouseUp fires ahead of Click.
        const bool click = mouseClick_ && pressed_ && !afterDbl_ && me->button() == Qt::LeftButton &&
                           w->rect().contains(me->position().toPoint());
        pressed_ = false;
        afterDbl_ = false;
        Fire(MouseUp, VbButton(me->button()), VbShift(me->modifiers()), static_cast<float>(space.fromPixels(p.x())),
             static_cast<float>(space.fromPixels(p.y())));
        if (click) Fire(Click);
        return false;
    }
    // Qt sends this event in place of the second press, so no second MouseDown fires. Setting
    // afterDbl_ keeps the release that follows from counting as another Click.
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            afterDbl_ = true;
            pressed_ = false;
            Fire(DblClick);
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        // The replacement character sent below passes this filter again and must reach the widget
        // without firing the handlers twice.
        if (retyping_) return false;
        int code = VbKeyCode(ke->key());
        Fire(KeyDown, code, VbShift(ke->modifiers()));
        // A KeyDown handler cancels the key by setting the code to 0; any other change to the code
        // has no effect.
        if (code == 0) return true;
        const QString text = ke->text();
        int ascii = 0;
        // KeyPress is for keys that yield one character below 256, so arrows and function keys
        // stop after KeyDown. Enter counts as 13 even if its event carries no text.
        if (text.size() == 1 && text.at(0).unicode() < 256) ascii = text.at(0).unicode();
        if (ascii == 0 && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) ascii = 13;
        if (ascii == 0 || !KeyPress) return false;
        int changed = ascii;
        Fire(KeyPress, changed);
        // The handler may cancel the character with 0 or replace it, for example 97 ("a") by 65
        // ("A").
        if (changed == 0) return true;
        if (changed != ascii) {
            // Type the replacement character instead.
            QKeyEvent again(QEvent::KeyPress, 0, ke->modifiers(), QString(QChar(static_cast<char16_t>(changed & 0xFF))));
            // sendEvent returns only after the widget has dealt with the event, so the flag covers
            // just that one key.
            retyping_ = true;
            QCoreApplication::sendEvent(o, &again);
            retyping_ = false;
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (retyping_) return false;
        int code = VbKeyCode(ke->key());
        Fire(KeyUp, code, VbShift(ke->modifiers()));
        return false;
    }
    default: return false;
    }
}

// Coordinates are pixels within the target. Delivery is immediate, so the handlers have finished
// when this returns.
void EventSource::sendMouse(int type, int button, int buttons, int shift, int xPx, int yPx) {
    if (target_ == nullptr) return;
    const QPointF local(xPx, yPx);
    const QPointF global = target_->mapToGlobal(local);
    QMouseEvent ev(static_cast<QEvent::Type>(type), local, local, global, QtButton(button), QtButtons(buttons),
                   QtShift(shift));
    QCoreApplication::sendEvent(target_, &ev);
}

void EventSource::simulateMouseDown(int button, int shift, int x, int y) {
    sendMouse(QEvent::MouseButtonPress, button, button, shift, x, y);
}
void EventSource::simulateMouseMove(int buttons, int shift, int x, int y) {
    sendMouse(QEvent::MouseMove, 0, buttons, shift, x, y);
}
void EventSource::simulateMouseUp(int button, int shift, int x, int y) {
    // The button is named as the cause but is no longer among those held, as in a real release.
    sendMouse(QEvent::MouseButtonRelease, button, 0, shift, x, y);
}
QPoint EventSource::clickPoint() const { return target_ != nullptr ? target_->rect().center() : QPoint(); }

void EventSource::simulateClick() {
    if (target_ == nullptr) return;
    const QPoint c = clickPoint();
    simulateMouseDown(vbLeftButton, 0, c.x(), c.y());
    simulateMouseUp(vbLeftButton, 0, c.x(), c.y());
}
// Follows Qt's own sequence of press, release, double click, release. With mouseClick set,
// handlers see MouseDown, MouseUp, Click, DblClick, MouseUp.
void EventSource::simulateDblClick() {
    if (target_ == nullptr) return;
    const QPoint c = clickPoint();
    simulateMouseDown(vbLeftButton, 0, c.x(), c.y());
    simulateMouseUp(vbLeftButton, 0, c.x(), c.y());
    sendMouse(QEvent::MouseButtonDblClick, vbLeftButton, vbLeftButton, 0, c.x(), c.y());
    simulateMouseUp(vbLeftButton, 0, c.x(), c.y());
}
void EventSource::simulateKeyPress(char c) {
    if (target_ == nullptr) return;
    // A widget with a focus proxy passes its keyboard input on to that proxy, so the keys are sent
    // there.
    QWidget* to = target_->focusProxy() != nullptr ? target_->focusProxy() : target_.data();
    const QString text(QChar(static_cast<char16_t>(static_cast<unsigned char>(c))));
    int key = 0;
    // Qt has one key code for both cases of a letter; the text carries the case.
    if (c >= 'a' && c <= 'z') key = Qt::Key_A + (c - 'a');
    else if (c >= 'A' && c <= 'Z') key = Qt::Key_A + (c - 'A');
    else if (c >= '0' && c <= '9') key = Qt::Key_0 + (c - '0');
    else if (c == '\b') key = Qt::Key_Backspace;
    else if (c == '\r') key = Qt::Key_Return;
    else key = static_cast<unsigned char>(c);
    // Backspace goes out without text, so it fires KeyDown and KeyUp but no KeyPress.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, c == '\b' ? QString() : text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, c == '\b' ? QString() : text);
    QCoreApplication::sendEvent(to, &release);
}

// ---------------------------------------------------------------- Control

Control::Control(Container& parent, QWidget* widget) : parent_(parent), widget_(widget) {
    // The control takes over the widget and deletes it in its destructor. setParent hides a
    // widget, which makes the show() below necessary.
    widget_->setParent(parent.surface());
    // A control's mouse events are its own: a press the widget does not use
    // (on a label or a picture) never reaches the form under it.
    widget_->setAttribute(Qt::WA_NoMousePropagation);
    widget_->show();  // shown with its container
}

Control::~Control() {
    // Detached first, so that events sent while the widget is being deleted do not reach a
    // half-destroyed control.
    detachEvents();
    delete widget_.data();
}

void Control::setVisible(bool v) {
    // Keeps the control's own setting, since a Qt widget also reports itself as not visible while
    // its parent is hidden.
    visible_ = v;
    if (widget_) widget_->setVisible(v);
}

void Control::setEnabled(bool e) {
    enabled_ = e;
    if (widget_) widget_->setEnabled(e);
}

// The getters compute from whole pixels and cut off fractions, so a value that is not a whole
// number of pixels may read back slightly different from what was set.
int Control::Left() const { return static_cast<int>(parent_.fromPixels(widget_->x())); }
int Control::Top() const { return static_cast<int>(parent_.fromPixels(widget_->y())); }
int Control::Width() const { return static_cast<int>(parent_.fromPixels(widget_->width())); }
int Control::Height() const { return static_cast<int>(parent_.fromPixels(widget_->height())); }
void Control::setLeft(int v) { widget_->move(parent_.toPixels(v), widget_->y()); }
void Control::setTop(int v) { widget_->move(widget_->x(), parent_.toPixels(v)); }
void Control::setWidth(int v) { widget_->resize(std::max(0, parent_.toPixels(v)), widget_->height()); }
void Control::setHeight(int v) { widget_->resize(widget_->width(), std::max(0, parent_.toPixels(v))); }
// A negative width or height keeps the present size. Place and size go in with one call, so the
// widget does not pass through a state with only one of them changed.
void Control::Move(int left, int top, int width, int height) {
    const int w = width < 0 ? widget_->width() : std::max(0, parent_.toPixels(width));
    const int h = height < 0 ? widget_->height() : std::max(0, parent_.toPixels(height));
    widget_->setGeometry(parent_.toPixels(left), parent_.toPixels(top), w, h);
}

void Control::setForeColor(uint32_t c) {
    // The flag makes the first call apply the colour even if it equals the initial field value.
    // One flag serves both setters, because applyColors writes both colours.
    if (c == fore_ && colorsApplied_) return;
    fore_ = c;
    applyColors();
    colorsApplied_ = true;
}
void Control::setBackColor(uint32_t c) {
    if (c == back_ && colorsApplied_) return;
    back_ = c;
    applyColors();
    colorsApplied_ = true;
}

// Widgets paint from different palette roles, so the text and background roles are all set. System
// colours are resolved here and keep that value until a colour is applied again.
void Control::applyColors() {
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::WindowText, ToQColor(fore_));
    pal.setColor(QPalette::ButtonText, ToQColor(fore_));
    pal.setColor(QPalette::Text, ToQColor(fore_));
    pal.setColor(QPalette::Window, ToQColor(back_));
    pal.setColor(QPalette::Button, ToQColor(back_));
    pal.setColor(QPalette::Base, ToQColor(back_));
    widget_->setPalette(pal);
}

void Control::setToolTipText(const std::string& t) {
    toolTip_ = t;
    widget_->setToolTip(ToQString(t));
}

void Control::setFontName(const std::string& name) {
    QFont f = widget_->font();
    f.setFamily(ToQString(name));
    // These fixed-width fonts may not be installed, so other monospaced families are named as
    // fallbacks to keep columns aligned.
    if (name == "Courier New" || name == "Courier" || name == "Fixedsys" || name == "Terminal") {
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        f.setFamilies({ToQString(name), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    }
    widget_->setFont(f);
}

void Control::setFontSize(double points) {
    QFont f = widget_->font();
    f.setPointSizeF(points);
    widget_->setFont(f);
}

void Control::setFontBold(bool bold) {
    QFont f = widget_->font();
    f.setBold(bold);
    widget_->setFont(f);
}

// isEnabled is also false when a widget above this one is disabled; the container can refuse input
// on top of that.
bool Control::userCanAct() const {
    return widget_ != nullptr && widget_->isEnabled() && parent_.takesInput();
}

void Control::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }
// repaint draws at once, before the call returns, where update would wait for the event loop.
void Control::Refresh() { widget_->repaint(); }
void Control::ZOrder(int position) {
    // Position 0 brings the control in front of its siblings; any other value sends it behind
    // them.
    if (position == 0) widget_->raise();
    else widget_->lower();
}

}  // namespace tk
