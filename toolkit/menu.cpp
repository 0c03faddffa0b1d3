/*
 * Ties each menu item to a QAction, and to a QMenu once it has sub-items, and turns Qt's signals
 * into the item's Click. A leaf's click arrives through triggered and onTriggered; an item with
 * sub-items gets it from its drop-down's aboutToShow. Both paths ask userCanAct, which walks up
 * the parents, before they run the handler.
 */
#include "toolkit/menu.h"

#include "toolkit/form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

namespace tk {

MenuItem::MenuItem(Form& form, const std::string& caption) : form_(&form) {
    QMenuBar* bar = form.menuBar();
    owner_ = bar;
    action_ = new QAction(bar);
    bar->addAction(action_);
    setCaption(caption);
    QObject::connect(action_, &QAction::triggered, action_, [this](bool) { onTriggered(); });
}

MenuItem::MenuItem(MenuItem& parent, const std::string& caption) : form_(parent.form_), parent_(&parent) {
    QMenu* m = parent.ensureMenu();
    owner_ = m;
    action_ = new QAction(m);
    m->addAction(action_);
    setCaption(caption);
    QObject::connect(action_, &QAction::triggered, action_, [this](bool) { onTriggered(); });
}

MenuItem::~MenuItem() {
    // Deleting the drop-down also deletes the actions it owns, so sub-items that outlive this one
    // find their QPointers null and delete nothing twice.
    delete menu_.data();
    delete action_.data();
}

QMenu* MenuItem::ensureMenu() {
    if (menu_ == nullptr) {
        menu_ = new QMenu(owner_);
        menu_->setTitle(action_->text());
        QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] {
            if (userCanAct()) Fire(Click);
        });
        action_->setMenu(menu_);
    }
    return menu_;
}

void MenuItem::setCaption(const std::string& c) {
    caption_ = c;
    action_->setSeparator(c == "-");
    // Some styles print a separator's text as a section title.
    action_->setText(c == "-" ? QString() : ToQString(c));
    if (menu_ != nullptr) menu_->setTitle(ToQString(c));
}

void MenuItem::setChecked(bool c) {
    checked_ = c;
    const QSignalBlocker block(action_);
    // The action is checkable only while checked, so an unchecked item shows no empty box.
    action_->setCheckable(c);
    action_->setChecked(c);
}

void MenuItem::setVisible(bool v) {
    visible_ = v;
    action_->setVisible(v);
}

void MenuItem::setEnabled(bool e) {
    enabled_ = e;
    action_->setEnabled(e);
}

bool MenuItem::userCanAct() const {
    for (const MenuItem* m = this; m != nullptr; m = m->parent_)
        if (!m->visible_ || !m->enabled_) return false;
    return form_ == nullptr || !form_->WasUnloaded();
}

void MenuItem::onTriggered() {
    // Qt toggled a checkable action; the mark is the handler's business.
    setChecked(checked_);
    if (userCanAct()) Fire(Click);
}

void MenuItem::simulateClick() {
    if (!action_->isVisible() || !action_->isEnabled()) return;
    if (menu_ != nullptr) {
        // Emitting the signal by hand runs Click through ensureMenu's connection without opening
        // the drop-down.
        emit menu_->aboutToShow();
        return;
    }
    action_->trigger();
}

}  // namespace tk
