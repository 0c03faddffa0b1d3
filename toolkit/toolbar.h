// Toolbar: a row of buttons docked at the top of the main window (over
// QToolBar), told apart by their keys.
//
//  - Buttons are numbered from 1 in the order added, and found by key.
//  - A button's Style is tbrDefault (a push button) or tbrCheck (it stays
//    pressed until clicked again); Value is tbrUnpressed or tbrPressed.
//  - A user's click on a check button first toggles its Value, then runs
//    ButtonClick(key). Writing Value or Visible from code runs nothing. The
//    accessibility interface's Press and Toggle are such clicks; a button
//    that is hidden or disabled, on a hidden bar or a window that was
//    unloaded, cannot be clicked.
//  - Visible hides or shows the whole bar; the main window's other contents
//    take its room.
#pragma once

#include "toolkit/base.h"

#include <QAction>
#include <QPointer>
#include <QToolBar>

#include <memory>
#include <string>
#include <vector>

class QToolButton;

namespace tk {

class Form;
class MdiForm;

inline constexpr int tbrDefault = 0, tbrCheck = 1;
inline constexpr int tbrUnpressed = 0, tbrPressed = 1;

class ToolbarButton {
public:
    ~ToolbarButton();
    ToolbarButton(const ToolbarButton&) = delete;
    ToolbarButton& operator=(const ToolbarButton&) = delete;
    const std::string& Key() const { return key_; }
    const std::string& Caption() const { return caption_; }
    int Style() const { return style_; }
    int Value() const;
    void setValue(int v);
    bool Visible() const { return visible_; }
    void setVisible(bool v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    const std::string& ToolTipText() const { return toolTip_; }
    void setToolTipText(const std::string& t);
    std::string Tag;

    QAction* action() const { return action_; }
    // The button's widget on the bar.
    QToolButton* button() const;
    // Test hook: a real click of the button's widget (nothing happens while
    // the button or the bar is hidden or disabled).
    void simulateClick();
    // A user can click it now.
    bool userCanAct() const;

private:
    friend class Toolbar;
    ToolbarButton(QToolBar* bar, const std::string& key, const std::string& caption, int style);
    void onButtonToggled(bool on);
    void onTriggered();
    const Form* form_ = nullptr;
    std::function<void()> click_;  // runs the bar's ButtonClick
    bool actionReported_ = false;  // the action's check state as its toggled signal last told
    QMetaObject::Connection toggled_, actionToggled_;
    QPointer<QToolBar> bar_;
    QPointer<QAction> action_;
    std::string key_, caption_, toolTip_;
    int style_ = tbrDefault;
    bool visible_ = true;
    bool enabled_ = true;
};

class Toolbar {
public:
    // Docked at the top of `form`, above the form's own strip.
    explicit Toolbar(MdiForm& form);
    ~Toolbar();
    Toolbar(const Toolbar&) = delete;
    Toolbar& operator=(const Toolbar&) = delete;

    ToolbarButton& AddButton(const std::string& key, const std::string& caption, int style = tbrDefault);
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    // 1 .. ButtonCount.
    bool Exists(int index) const { return index >= 1 && index <= ButtonCount(); }
    bool Exists(const std::string& key) const;
    ToolbarButton& Buttons(int index);
    ToolbarButton& Buttons(const std::string& key);

    bool Visible() const { return visible_; }
    void setVisible(bool v);
    // Puts the window's strip (its surface with the controls on it) on the
    // bar after the buttons, so that it hides and shows with the bar.
    void HoldStrip();

    std::function<void(const std::string& key)> ButtonClick;

    QToolBar* toolBar() const { return bar_; }

private:
    MdiForm& form_;
    QPointer<QToolBar> bar_;
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
    bool visible_ = true;
};

}  // namespace tk
