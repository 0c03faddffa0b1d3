/*
 * Wraps Qt widgets as controls that keep their own caption, text or value and report changes
 * through handlers run by Fire. In the text box, check box and option button the member variable
 * is the master: a code write stores it, copies it to the widget and then fires. User input
 * travels the other way, from a Qt signal or an overridden click through a userCanAct() test to
 * the same member. The flag syncing_, together with blocked signals, keeps the copying step from
 * being taken for user input. Constructors set up text and widget first and call attachEvents
 * last.
 */
#include "toolkit/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>

namespace tk {

// ---------------------------------------------------------------- Label

Label::Label(Container& parent, const std::string& caption) : Control(parent, new QLabel) {
    QLabel* l = label();
    l->setTextFormat(Qt::PlainText);
    l->setAutoFillBackground(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setMouseTracking(true);
    setForeColor(vbButtonText);
    setBackColor(vbButtonFace);
    setCaption(caption);
    attachEvents(l, true);
}

QLabel* Label::label() const { return static_cast<QLabel*>(widget_.data()); }

void Label::setCaption(const std::string& c) {
    if (c == caption_) return;  // no repaint for the caption shown
    caption_ = c;
    label()->setText(ToQString(c));
    fit();
}

// A value other than RightJustify or Center falls back to left; the caption stays at the top in
// each case.
void Label::setAlignment(tk::Alignment a) {
    align_ = a;
    Qt::Alignment h = Qt::AlignLeft;
    if (a == tk::Alignment::RightJustify) h = Qt::AlignRight;
    if (a == tk::Alignment::Center) h = Qt::AlignHCenter;
    label()->setAlignment(h | Qt::AlignTop);
}

void Label::setAutoSize(bool a) {
    autoSize_ = a;
    fit();
}

// Takes the size hint of the current text, so it has to run after setText. Switching AutoSize off
// leaves the last size in place.
void Label::fit() {
    if (autoSize_) label()->resize(label()->sizeHint());
}

void Label::setBackStyle(int s) {
    backStyle_ = s;
    label()->setAutoFillBackground(s != 0);
    label()->update();
}

void Label::setBorderStyle(int s) {
    borderStyle_ = s;
    label()->setFrameShape(s != 0 ? QFrame::Box : QFrame::NoFrame);
}

void Label::applyColors() {
    Control::applyColors();
    // Set again after the base has applied the colours, so that BackStyle decides whether the
    // background is filled.
    label()->setAutoFillBackground(backStyle_ != 0);
}

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(Container& parent, const std::string& text) : Control(parent, new QLineEdit) {
    QLineEdit* le = lineEdit();
    le->setFrame(true);
    le->setMouseTracking(true);
    // Every change of the shown text that code did not write is the user's:
    // typing, and text set through the accessibility interface.
    QObject::connect(le, &QLineEdit::textChanged, le, [this](const QString& t) { onUserEdit(t); });
    setForeColor(vbWindowText);
    setBackColor(vbWindowBackground);
    text_ = text;
    // The textChanged connection already exists here, so the flag makes onUserEdit ignore the
    // initial text and Change does not run.
    syncing_ = true;
    le->setText(ToQString(text));
    syncing_ = false;
    attachEvents(le, true);
}

QLineEdit* TextBox::lineEdit() const { return static_cast<QLineEdit*>(widget_.data()); }

// Change runs last, when text_ and the widget agree and syncing_ is down again. A handler may
// therefore write Text itself; the nested call ends as soon as it writes the text already held.
void TextBox::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    syncing_ = true;
    {
        const QSignalBlocker block(lineEdit());
        lineEdit()->setText(ToQString(t));
    }
    syncing_ = false;
    Fire(Change);
}

// The limit is not handed to QLineEdit, whose own maximum would also cut text written by code.
// onUserEdit applies it, and text already held is left alone when the limit shrinks.
void TextBox::setMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }

void TextBox::setLocked(bool l) {
    locked_ = l;
    lineEdit()->setReadOnly(l);
}

int TextBox::SelStart() const { return lineEdit()->cursorPosition(); }
void TextBox::setSelStart(int s) { lineEdit()->setCursorPosition(s); }
int TextBox::SelLength() const { return static_cast<int>(lineEdit()->selectedText().size()); }
void TextBox::setSelLength(int n) { lineEdit()->setSelection(lineEdit()->cursorPosition(), n); }

// Either accepts the widget's new text into text_ and runs Change, or writes text_ back into the
// widget. Signals are blocked while writing back, as the change would otherwise come in here
// again.
void TextBox::onUserEdit(const QString& t) {
    if (syncing_) return;
    if (locked_ || !userCanAct()) {
        // Not editable now: the text shown stays the control's.
        const QSignalBlocker block(lineEdit());
        lineEdit()->setText(ToQString(text_));
        return;
    }
    // Growth is tested as well as length, so text that code made too long can still be shortened.
    // With MaxLength 5 and 8 characters held, deleting one gives 7, which is over 5 but not over
    // 8, and is accepted. Pasting 3 characters into "hel" gives 6 and is refused whole, not cut to
    // fit.
    if (maxLength_ > 0 && t.size() > maxLength_ && t.size() > ToQString(text_).size()) {
        // Typing beyond MaxLength is refused.
        const int cursor = lineEdit()->cursorPosition() - static_cast<int>(t.size() - ToQString(text_).size());
        const QSignalBlocker block(lineEdit());
        lineEdit()->setText(ToQString(text_));
        lineEdit()->setCursorPosition(std::max(0, cursor));
        return;
    }
    const std::string s = FromQString(t);
    if (s == text_) return;
    text_ = s;
    Fire(Change);
}

void TextBox::simulateTyping(const std::string& text) {
    for (char c : text) simulateKeyPress(c);
}

// ---------------------------------------------------------------- CheckBox

namespace {

// A check box or option button whose state is the control's: a click only
// reports. Qt's accessibility interface toggles the state directly
// (QAbstractButton::toggle); that toggle is reported as the same click.
template <class Button>
class ReportingButton : public Button {
public:
    std::function<void()> onClick;
    // Points at the owning control's syncing_, so the widget sees the flag's current value at each
    // toggle.
    const bool* syncing = nullptr;

    ReportingButton() {
        QObject::connect(this, &QAbstractButton::toggled, this, [this](bool) {
            if ((syncing == nullptr || !*syncing) && onClick) onClick();
        });
    }

protected:
    // Qt calls this on a click to advance the state. The base version is not called, so the widget
    // changes only when the control answers onClick by writing its value back.
    void nextCheckState() override {
        if (onClick) onClick();
    }
};

using CheckWidget = ReportingButton<QCheckBox>;
using OptionWidget = ReportingButton<QRadioButton>;

}  // namespace

CheckBox::CheckBox(Container& parent, const std::string& caption) : Control(parent, new CheckWidget) {
    auto* cb = static_cast<CheckWidget*>(checkBox());
    cb->setTristate(true);
    cb->syncing = &syncing_;
    cb->onClick = [this] { userClick(); };
    setForeColor(vbButtonText);
    setBackColor(vbButtonFace);
    setCaption(caption);
    sync();
    attachEvents(cb, false);
}

namespace {

// The middle of a check box's or option button's indicator.
QPoint IndicatorCentre(const QAbstractButton* b, QStyle::SubElement element) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    // initFrom takes rectangle and state from the widget but not the caption, which the style may
    // need to place the indicator.
    opt.text = b->text();
    return b->style()->subElementRect(element, &opt, b).center();
}

}  // namespace

QPoint CheckBox::clickPoint() const { return IndicatorCentre(checkBox(), QStyle::SE_CheckBoxIndicator); }
QPoint OptionButton::clickPoint() const { return IndicatorCentre(radioButton(), QStyle::SE_RadioButtonIndicator); }

QCheckBox* CheckBox::checkBox() const { return static_cast<QCheckBox*>(widget_.data()); }

void CheckBox::sync() {
    // The former flag is put back instead of false, so a call made while syncing_ is already up
    // does not lower it early.
    const bool was = syncing_;
    syncing_ = true;
    {
        const QSignalBlocker block(checkBox());
        checkBox()->setCheckState(value_ == 0 ? Qt::Unchecked : value_ == 1 ? Qt::Checked : Qt::PartiallyChecked);
    }
    syncing_ = was;
}

void CheckBox::userClick() {
    if (!userCanAct()) {
        // A toggle made through Qt has already changed the widget, so a refused one must be undone
        // on screen.
        sync();
        return;
    }
    setValue(value_ == 1 ? 0 : 1);
}

// Values outside 0 to 2 are dropped without a report. The new value is stored and shown before
// Click runs, so the handler reads it. There is no userCanAct() test here; that belongs to
// userClick.
void CheckBox::setValue(int v) {
    if (v < 0 || v > 2) return;
    if (v == value_) return;
    value_ = v;
    sync();
    Fire(Click);
}

void CheckBox::setCaption(const std::string& c) {
    caption_ = c;
    checkBox()->setText(ToQString(c));
}

// ---------------------------------------------------------------- OptionButton

OptionButton::OptionButton(Container& parent, const std::string& caption) : Control(parent, new OptionWidget) {
    auto* rb = static_cast<OptionWidget*>(radioButton());
    // Qt's own exclusivity works by parent widget and will not let the checked button be cleared.
    // setValue does the grouping instead, through the container's list of option buttons.
    rb->setAutoExclusive(false);
    rb->setAutoFillBackground(true);  // the BackColor shows, as in the design
    rb->syncing = &syncing_;
    rb->onClick = [this] {
        if (value_ || !userCanAct()) {
            sync();  // a click on the selected button leaves it selected
            return;
        }
        setValue(true);
    };
    parent.registerOption(this);
    setForeColor(vbButtonText);
    setBackColor(vbButtonFace);
    setCaption(caption);
    sync();
    attachEvents(rb, false);
}

// The container's list holds plain pointers, and setValue of the other buttons walks it, so a
// destroyed button must leave it.
OptionButton::~OptionButton() { parent_.unregisterOption(this); }

QRadioButton* OptionButton::radioButton() const { return static_cast<QRadioButton*>(widget_.data()); }

void OptionButton::sync() {
    const bool was = syncing_;
    syncing_ = true;
    {
        const QSignalBlocker block(radioButton());
        radioButton()->setChecked(value_);
    }
    syncing_ = was;
}

// Click runs after the others are cleared, so its handler finds a single button selected. With A
// selected, setting B makes B true, then A false without A's Click, then runs B's Click.
void OptionButton::setValue(bool v) {
    if (v == value_) return;
    value_ = v;
    sync();
    if (!v) return;
    for (OptionButton* o : parent_.optionButtons()) {
        if (o != this && o->value_) {
            o->value_ = false;
            o->sync();
        }
    }
    Fire(Click);
}

void OptionButton::setCaption(const std::string& c) {
    caption_ = c;
    radioButton()->setText(ToQString(c));
}

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(Container& parent, const std::string& caption) : Control(parent, new QPushButton) {
    QPushButton* b = button();
    // In a dialog, Qt would otherwise let Enter press this button when it has the focus or comes
    // first.
    b->setAutoDefault(false);
    // A press by the mouse, the keyboard or the accessibility interface
    // ("Press" clicks the button).
    QObject::connect(b, &QAbstractButton::clicked, b, [this](bool) {
        if (userCanAct()) Fire(Click);
    });
    setCaption(caption);
    attachEvents(b, false);
}

QPushButton* CommandButton::button() const { return static_cast<QPushButton*>(widget_.data()); }

void CommandButton::setCaption(const std::string& c) {
    caption_ = c;
    button()->setText(ToQString(c));
}

// Runs the handler directly, without the widget and without the userCanAct() test that a real
// press passes. No value is stored.
void CommandButton::setValue(bool v) {
    if (v) Fire(Click);
}

// Goes through the clicked signal, so the userCanAct() test applies, and Qt ignores it on a
// disabled button.
void CommandButton::simulatePress() { button()->click(); }

// ---------------------------------------------------------------- Frame

Frame::Frame(Container& parent, const std::string& caption)
    : Control(parent, new QGroupBox), Container(parent.ScaleMode(), &parent) {
    setForeColor(vbButtonText);
    setBackColor(vbButtonFace);
    setCaption(caption);
    attachEvents(widget_, true);
}

// The group box is both the control's own widget and the surface for the controls placed in the
// frame.
QWidget* Frame::surface() const { return widget_; }

void Frame::setCaption(const std::string& c) {
    caption_ = c;
    static_cast<QGroupBox*>(widget_.data())->setTitle(ToQString(c));
}

}  // namespace tk
