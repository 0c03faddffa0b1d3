// Labels, text boxes, check boxes, option buttons, command buttons and
// frames.
#pragma once

#include "toolkit/base.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;
class QGroupBox;

namespace tk {

// Alignment of a label's caption.
enum class Alignment { LeftJustify = 0, RightJustify = 1, Center = 2 };

// Label: Caption; Click (left press and release on it) and DblClick from the
// event base. BackStyle 0 is transparent, 1 opaque (the default).
class Label : public Control {
public:
    explicit Label(Container& parent, const std::string& caption = std::string());
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& c);
    tk::Alignment Alignment() const { return align_; }
    void setAlignment(tk::Alignment a);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool a);
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int s);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);
    QLabel* label() const;

protected:
    void applyColors() override;

private:
    void fit();
    std::string caption_;
    tk::Alignment align_ = tk::Alignment::LeftJustify;
    bool autoSize_ = false;
    int backStyle_ = 1;
    int borderStyle_ = 0;
};

// TextBox (one line): Change runs when the text changes, by the user's
// typing (or text set through the accessibility interface) or by a code
// write of Text; writing the same text runs nothing. MaxLength 0 means no
// limit (it limits the user's edits; a longer code write is kept whole).
// Locked: the user cannot edit. Click from the mouse.
class TextBox : public Control {
public:
    explicit TextBox(Container& parent, const std::string& text = std::string());
    const std::string& Text() const { return text_; }
    void setText(const std::string& t);
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n);
    bool Locked() const { return locked_; }
    void setLocked(bool l);
    int SelStart() const;
    void setSelStart(int s);
    int SelLength() const;
    void setSelLength(int n);

    std::function<void()> Change;

    QLineEdit* lineEdit() const;
    // Test hook: the user types `text` at the cursor (key events).
    void simulateTyping(const std::string& text);

private:
    void onUserEdit(const QString& t);
    std::string text_;
    int maxLength_ = 0;
    bool locked_ = false;
    bool syncing_ = false;
};

// CheckBox: Value 0 unchecked, 1 checked, 2 grayed. Click runs when Value
// changes, by the user (a click, or the accessibility interface's Toggle:
// 0 -> 1, 1 -> 0, 2 -> 1) or by code.
class CheckBox : public Control {
public:
    explicit CheckBox(Container& parent, const std::string& caption = std::string());
    int Value() const { return value_; }
    void setValue(int v);
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& c);
    QCheckBox* checkBox() const;

protected:
    QPoint clickPoint() const override;

private:
    void sync();
    void userClick();
    int value_ = 0;
    std::string caption_;
    bool syncing_ = false;
};

// OptionButton: Value true/false. Becoming true (user click or Toggle, or
// code) clears the other option buttons of the same container (their
// handlers do not run) and runs Click; writing false or an unchanged value
// runs nothing; a click or Toggle on the selected button runs nothing.
class OptionButton : public Control {
public:
    explicit OptionButton(Container& parent, const std::string& caption = std::string());
    ~OptionButton() override;
    bool Value() const { return value_; }
    void setValue(bool v);
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& c);
    QRadioButton* radioButton() const;

protected:
    QPoint clickPoint() const override;

private:
    void sync();
    bool value_ = false;
    std::string caption_;
    bool syncing_ = false;
};

// CommandButton: Click on a press (mouse, keyboard, the accessibility
// interface's Press) or on setValue(true).
class CommandButton : public Control {
public:
    explicit CommandButton(Container& parent, const std::string& caption = std::string());
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& c);
    // Writing true runs Click (the design's "Value = True").
    void setValue(bool v);
    QPushButton* button() const;
    // Test hook: a real click of the Qt button.
    void simulatePress();

private:
    std::string caption_;
};

// Frame: a captioned container; option buttons in it form their own group.
class Frame : public Control, public Container {
public:
    explicit Frame(Container& parent, const std::string& caption = std::string());
    QWidget* surface() const override;
    bool takesInput() const override { return parent_.takesInput(); }
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& c);

private:
    std::string caption_;
};

}  // namespace tk
