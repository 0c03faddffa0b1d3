// Foundations of the window toolkit: units, colours, containers, controls
// and the event plumbing shared by every control.
//
// Rules every control keeps (forms rely on them):
//  - A value written from code runs the control's Change/Click handler at
//    once, nested inside the writer; writing the value it already has runs
//    nothing. Handlers are never queued.
//  - Positions and sizes are in the unit of the container (twips on a form in
//    twips scale, pixels where the container's ScaleMode is pixels).
//  - Colours are 0x00BBGGRR.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QEvent;
class QMouseEvent;
class QKeyEvent;

namespace tk {

// ---------------------------------------------------------------- units

inline constexpr int TwipsPerPixel = 15;

// Twips to whole pixels (to nearest, halves away from zero).
inline int PixelsFromTwips(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }
inline int TwipsFromPixels(int pixels) { return pixels * TwipsPerPixel; }

// The coordinate unit of a container (form, picture box, frame).
enum class ScaleMode { Twips = 1, Pixels = 3 };

// ---------------------------------------------------------------- colours

// 0x00BBGGRR (as the design writes colours). Values with the top bit set are
// system colours (0x80000000 | index) and map to the application palette.
QColor ToQColor(uint32_t colorref);
uint32_t FromQColor(const QColor& c);
inline constexpr uint32_t RGB(int r, int g, int b) {
    return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           (static_cast<uint32_t>(b & 0xFF) << 16);
}
inline constexpr uint32_t vbBlack = 0x000000, vbWhite = 0xFFFFFF, vbRed = 0x0000FF, vbGreen = 0x00FF00,
                          vbBlue = 0xFF0000, vbYellow = 0x00FFFF;
// System colours used as design defaults.
inline constexpr uint32_t vbButtonFace = 0x8000000F, vbButtonText = 0x80000012, vbWindowBackground = 0x80000005,
                          vbWindowText = 0x80000008, vbApplicationWorkspace = 0x8000000C;

// ---------------------------------------------------------------- mouse and keys

inline constexpr int vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4;
inline constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;

// ---------------------------------------------------------------- application

// Creates the QApplication when there is none yet (tests, tools); returns it.
QApplication& EnsureApplication();
// Gives the application the compact 8-point sans font the form designs are
// measured in (captions keep their design widths), choosing the narrowest
// installed family of a short list.
void UseDesignFont(QApplication& app);
// Lets pending window events run, as the design's DoEvents; returns 0.
int DoEvents();

// Runs a handler through a copy, so that a handler may replace itself.
template <class F, class... A>
inline void Fire(const F& f, A&&... args) {
    if (f) {
        F copy = f;
        copy(std::forward<A>(args)...);
    }
}

class LineShape;
class OptionButton;

// ---------------------------------------------------------------- Container

// Anything that holds controls: forms, picture boxes, frames. Knows its
// coordinate unit; children are parented to surface().
class Container {
public:
    // `follow`: a container without a unit of its own (a frame) uses the
    // unit of the container it sits on.
    explicit Container(tk::ScaleMode mode, const Container* follow = nullptr) : scaleMode_(mode), follow_(follow) {}
    virtual ~Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    virtual QWidget* surface() const = 0;
    // A user can act on the controls it holds: false while the form they
    // sit on was unloaded and not loaded again (an unloaded form keeps its
    // widgets, hidden, and an assistive tool still sees them).
    virtual bool takesInput() const { return true; }

    tk::ScaleMode ScaleMode() const { return follow_ != nullptr ? follow_->ScaleMode() : scaleMode_; }
    // Switching the unit keeps every child's physical place and size.
    void setScaleMode(tk::ScaleMode m) { scaleMode_ = m; }

    // Conversions between this container's unit and pixels.
    int toPixels(double units) const {
        return ScaleMode() == tk::ScaleMode::Twips ? PixelsFromTwips(units) : static_cast<int>(std::lround(units));
    }
    double fromPixels(double px) const { return ScaleMode() == tk::ScaleMode::Twips ? px * TwipsPerPixel : px; }

    // Line shapes drawn over the surface, and option-button groups.
    const std::vector<LineShape*>& lineShapes() const { return lines_; }
    void registerLine(LineShape* l) { lines_.push_back(l); }
    void unregisterLine(LineShape* l);
    const std::vector<OptionButton*>& optionButtons() const { return options_; }
    void registerOption(OptionButton* o) { options_.push_back(o); }
    void unregisterOption(OptionButton* o);

private:
    tk::ScaleMode scaleMode_;
    const Container* follow_;
    std::vector<LineShape*> lines_;
    std::vector<OptionButton*> options_;
};

// ---------------------------------------------------------------- events

// Mouse, click and key events of a widget, translated to the design's
// events: MouseDown/MouseMove/MouseUp(button, shift, x, y) with x, y in the
// unit of coordSpace(); Click on a left press and release on the widget
// (for labels, picture boxes, text boxes, frames and form surfaces);
// DblClick; KeyDown/KeyUp(keyCode, shift) and KeyPress(keyAscii), where a
// KeyPress handler that sets keyAscii to 0 swallows the key and one that
// changes it types the new character instead.
class EventSource {
public:
    virtual ~EventSource();

    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int button, int shift, float x, float y)> MouseDown, MouseMove, MouseUp;
    std::function<void(int& keyCode, int shift)> KeyDown, KeyUp;
    std::function<void(int& keyAscii)> KeyPress;

    // Test hooks: real Qt mouse events sent to the widget; x, y in pixels of
    // the widget. button is a vb*Button value, shift a vb*Mask combination.
    void simulateMouseDown(int button, int shift, int xPx, int yPx);
    void simulateMouseMove(int buttons, int shift, int xPx, int yPx);
    void simulateMouseUp(int button, int shift, int xPx, int yPx);
    // A left press and release at clickPoint() (the middle of the widget;
    // the indicator of check boxes and option buttons).
    void simulateClick();
    void simulateDblClick();
    // A typed character (key press and release events).
    void simulateKeyPress(char c);

protected:
    // Installs the translation on `target` (and on extra widgets that show
    // it, such as a list's viewport). mouseClick: Click comes from the mouse.
    void attachEvents(QWidget* target, bool mouseClick);
    void attachExtra(QWidget* w);
    void detachEvents();
    virtual const Container& coordSpace() const = 0;
    virtual QPoint clickPoint() const;
    QWidget* eventTarget() const { return target_; }
    // Controls whose Click comes from a Qt signal instead.
    virtual bool handleEvent(QObject* o, QEvent* e);

private:
    void sendMouse(int type, int button, int buttons, int shift, int xPx, int yPx);
    QPointer<QWidget> target_;
    std::vector<QPointer<QObject>> bridges_;
    bool mouseClick_ = false;
    bool pressed_ = false;
    bool afterDbl_ = false;
    bool retyping_ = false;
};

// ---------------------------------------------------------------- Control

// A control on a container, owning its Qt widget.
class Control : public EventSource {
public:
    Control(Container& parent, QWidget* widget);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget* widget() const { return widget_; }
    Container& container() const { return parent_; }

    bool Visible() const { return visible_; }
    void setVisible(bool v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);

    // In the container's unit.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    // Width/height < 0 keep the present ones.
    void Move(int left, int top, int width = -1, int height = -1);

    uint32_t ForeColor() const { return fore_; }
    uint32_t BackColor() const { return back_; }
    // Writing the colour a control already shows changes nothing.
    void setForeColor(uint32_t c);
    void setBackColor(uint32_t c);

    const std::string& ToolTipText() const { return toolTip_; }
    void setToolTipText(const std::string& t);
    std::string Tag;

    void setFontName(const std::string& name);
    void setFontSize(double points);
    void setFontBold(bool bold);

    void SetFocus();
    void Refresh();
    // 0: to the front of its container, 1: to the back.
    void ZOrder(int position = 0);

    // A user can act on the control now, with the mouse, the keyboard or an
    // assistive tool: it is enabled, and its form was not unloaded. What a
    // user does to a control that cannot be acted on is undone and runs
    // nothing; code writes are not affected.
    bool userCanAct() const;

protected:
    const Container& coordSpace() const override { return parent_; }
    // Applies ForeColor/BackColor to the widget; controls override for their
    // palette roles.
    virtual void applyColors();

    Container& parent_;
    QPointer<QWidget> widget_;

private:
    bool visible_ = true;
    bool enabled_ = true;
    uint32_t fore_ = vbButtonText;
    uint32_t back_ = vbButtonFace;
    bool colorsApplied_ = false;  // a colour write reached the widget
    std::string toolTip_;
};

QString ToQString(const std::string& utf8);
std::string FromQString(const QString& s);

}  // namespace tk
