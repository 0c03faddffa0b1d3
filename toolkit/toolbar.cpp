#include "toolkit/toolbar.h"

#include "toolkit/form.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

namespace tk {

// ---------------------------------------------------------------- ToolbarButton

ToolbarButton::ToolbarButton(QToolBar* bar, const std::string& key, const std::string& caption, int style)
    : bar_(bar), key_(key), caption_(caption), style_(style) {
    action_ = bar->addAction(ToQString(caption));
    action_->setCheckable(style == tbrCheck);
}

ToolbarButton::~ToolbarButton() {
    QObject::disconnect(toggled_);
    QObject::disconnect(actionToggled_);
}

bool ToolbarButton::userCanAct() const {
    return visible_ && enabled_ && bar_ && !bar_->isHidden() && action_ && (form_ == nullptr || !form_->WasUnloaded());
}

// A click triggers the action: its check state changes (the button follows
// it, then the action reports the change) and triggered runs. The
// accessibility interface's Toggle changes the button's state instead,
// which Qt passes on to the action: the action reports the change before
// the button does, and nothing is triggered.
void ToolbarButton::onButtonToggled(bool on) {
    if (!action_ || actionReported_ != on) return;  // the button following its action
    if (!userCanAct()) {
        action_->setChecked(!on);
        return;
    }
    if (click_) click_();
}

void ToolbarButton::onTriggered() {
    if (!userCanAct()) {
        // Pressed where no user can click it: a check button keeps its Value.
        if (action_->isCheckable()) action_->setChecked(!action_->isChecked());
        return;
    }
    if (click_) click_();
}

int ToolbarButton::Value() const { return action_ && action_->isChecked() ? tbrPressed : tbrUnpressed; }

void ToolbarButton::setValue(int v) {
    if (action_) action_->setChecked(v == tbrPressed);  // a push button stays up
}

void ToolbarButton::setVisible(bool v) {
    visible_ = v;
    if (action_) action_->setVisible(v);
}

void ToolbarButton::setEnabled(bool e) {
    enabled_ = e;
    if (action_) action_->setEnabled(e);
}

void ToolbarButton::setToolTipText(const std::string& t) {
    toolTip_ = t;
    if (action_) action_->setToolTip(ToQString(t));
}

QToolButton* ToolbarButton::button() const {
    if (!bar_ || !action_) return nullptr;
    return qobject_cast<QToolButton*>(bar_->widgetForAction(action_));
}

void ToolbarButton::simulateClick() {
    if (!visible_ || !enabled_ || !bar_ || bar_->isHidden()) return;
    if (QToolButton* b = button()) b->click();
}

// ---------------------------------------------------------------- Toolbar

Toolbar::Toolbar(MdiForm& form) : form_(form) {
    bar_ = new QToolBar;
    bar_->setMovable(false);
    bar_->setFloatable(false);
    bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar_->toggleViewAction()->setVisible(false);  // no context menu of its own
    // No frame or padding: the bar is as high as what it holds.
    bar_->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; margin: 0px; }"));
    form.mainWindow()->addToolBar(Qt::TopToolBarArea, bar_);
    bar_->setVisible(visible_);  // also when the window is shown already
}

Toolbar::~Toolbar() {
    // The main window owns the bar and may outlive this object.
    for (auto& b : buttons_)
        if (b->action_ && bar_) QObject::disconnect(b->action_, nullptr, bar_, nullptr);
}

ToolbarButton& Toolbar::AddButton(const std::string& key, const std::string& caption, int style) {
    buttons_.emplace_back(new ToolbarButton(bar_, key, caption, style));
    ToolbarButton* b = buttons_.back().get();
    b->form_ = &form_;
    b->click_ = [this, b] {
        const std::string key = b->Key();
        Fire(ButtonClick, key);
    };
    b->actionReported_ = b->action_->isChecked();
    b->actionToggled_ =
        QObject::connect(b->action_, &QAction::toggled, b->action_, [b](bool on) { b->actionReported_ = on; });
    if (QToolButton* w = b->button()) {
        b->toggled_ = QObject::connect(w, &QAbstractButton::toggled, w, [b](bool on) { b->onButtonToggled(on); });
    }
    QObject::connect(b->action_, &QAction::triggered, bar_, [b](bool) { b->onTriggered(); });
    return *b;
}

bool Toolbar::Exists(const std::string& key) const {
    for (const auto& b : buttons_)
        if (b->Key() == key) return true;
    return false;
}

ToolbarButton& Toolbar::Buttons(int index) {
    if (!Exists(index)) throw std::out_of_range("toolbar button " + std::to_string(index));
    return *buttons_[static_cast<std::size_t>(index - 1)];
}

ToolbarButton& Toolbar::Buttons(const std::string& key) {
    for (auto& b : buttons_)
        if (b->Key() == key) return *b;
    throw std::out_of_range("toolbar button " + key);
}

void Toolbar::HoldStrip() {
    bar_->addSeparator();
    form_.hostStripIn(bar_);
}

void Toolbar::setVisible(bool v) {
    visible_ = v;
    if (bar_) bar_->setVisible(v);
}

}  // namespace tk
