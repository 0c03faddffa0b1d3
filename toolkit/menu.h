// Menus: items on a form's menu bar and in their parents' drop-downs.
//
//  - Caption with '&' before the mnemonic letter; "-" makes a separator.
//  - Writing Checked shows or clears the check mark and runs nothing.
//  - A click runs Click once; the check mark stays as it was (the handler
//    sets it itself). An item with sub-items runs Click when its drop-down
//    opens. The accessibility interface's Press is such a click.
//  - An item a user cannot reach (hidden or disabled, itself or a menu it
//    sits in, or on a form that was unloaded) runs nothing.
#pragma once

#include "toolkit/base.h"

#include <QPointer>
#include <QAction>
#include <QMenu>


namespace tk {

class Form;

class MenuItem {
public:
    // A top-level menu on the form's menu bar.
    MenuItem(Form& form, const std::string& caption);
    // An item in the drop-down of `parent`.
    MenuItem(MenuItem& parent, const std::string& caption);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& c);
    bool Checked() const { return checked_; }
    void setChecked(bool c);
    bool Visible() const { return visible_; }
    void setVisible(bool v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    std::string Tag;

    std::function<void()> Click;

    QAction* action() const { return action_; }
    // The drop-down of this item (created with its first sub-item).
    QMenu* menu() const { return menu_; }

    // Test hook: the user chooses the item (through the QAction, so a
    // disabled or hidden item does nothing).
    void simulateClick();
    // A user can reach the item now.
    bool userCanAct() const;

private:
    QMenu* ensureMenu();
    void onTriggered();
    std::string caption_;
    bool checked_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
    QWidget* owner_ = nullptr;  // the menu bar or parent drop-down
    const Form* form_ = nullptr;
    const MenuItem* parent_ = nullptr;
};

}  // namespace tk
