// What an assistive tool does through Qt's accessibility interface (the
// interface the desktop's screen readers and automation tools reach) must
// run the same handlers, in the same order, as the user's click or typing;
// on a form that was unloaded it runs nothing.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include "fixture.h"

namespace {

// Qt keeps and owns the interface it returns, so nothing here deletes it. The result is null for
// an object Qt has no interface for; Act and Child both take a null.
QAccessibleInterface* Acc(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// Runs the named action of an accessible object, as an assistive tool does.
void Act(QAccessibleInterface* a, const QString& action) {
    // A failed ASSERT leaves only Act, not the test that called it, so the caller goes on and its
    // later comparisons still run and report.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->actionInterface(), nullptr);
    // The name is checked first because an action a control does not offer could be ignored
    // without a sign. In a test that expects an empty log, that would look like success.
    ASSERT_TRUE(a->actionInterface()->actionNames().contains(action)) << action.toStdString();
    a->actionInterface()->doAction(action);
}

// The child of `parent` whose name is `name`.
QAccessibleInterface* Child(QAccessibleInterface* parent, const QString& name) {
    // A null parent gives a null child, so a lookup that breaks off halfway ends as a failed
    // ASSERT in Act instead of a crash.
    if (parent == nullptr) return nullptr;
    // Looks at direct children only and takes the first exact match. Menu names come without their
    // mnemonic mark: the item made as "&Open" is found as "Open".
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* c = parent->child(i);
        if (c != nullptr && c->text(QAccessible::Name) == name) return c;
    }
    return nullptr;
}

// An entry of a combo box's drop-down list, reached as a screen reader
// reaches it: the combo box's list child, then the entry.
QAccessibleInterface* ComboEntry(tk::ComboBox& c, const QString& name) {
    // Gives null when the combo box has no interface, no list child or no such entry, which Act
    // then reports.
    QAccessibleInterface* combo = Acc(c.comboBox());
    return combo != nullptr && combo->childCount() > 0 ? Child(combo->child(0), name) : nullptr;
}

// A press through the accessibility interface clicks the button after a
// short animation.
void PumpUntil(const std::function<bool()>& done) {
    // The two-second limit keeps a press that never arrives from hanging the run; the loop then
    // ends quietly and the caller's log comparison shows what is missing. A condition that already
    // holds costs no wait.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000) tk::DoEvents();
}

// Waits the whole time whatever happens. This is for checks that nothing runs, where there is no
// condition to wait for, so a late handler gets its chance to show up.
void PumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) tk::DoEvents();
}

// One control kind on a shown form of its own, its handlers logging what
// they see; `click` is the user's way, `accessible` the assistive tool's,
// and `state` what the controls hold and show afterwards.
struct Subject {
    // Members are destroyed in reverse order, so the controls in `keep` go before the form and the
    // main window they were made on. Keep the two windows declared above it.
    std::unique_ptr<tk::MdiForm> main;
    std::unique_ptr<tk::Form> form;
    // A shared_ptr<void> remembers how to delete the type it was made from, so one vector can own
    // every kind of control.
    std::vector<std::shared_ptr<void>> keep;
    std::vector<std::string> log;
    // These lambdas, like the handlers, hold references to the Subject and its controls, so a
    // Subject must stay where it was built.
    std::function<void()> click, accessible;
    std::function<std::string()> state;

    // Only the form is shown here. The main window stays hidden until a tool bar case shows it.
    Subject() {
        main = std::make_unique<tk::MdiForm>(tk::ScaleMode::Pixels);
        form = std::make_unique<tk::Form>(nullptr, tk::ScaleMode::Pixels);
        // The form's own place is given in twips although its controls count in pixels: at 15
        // twips a pixel, 600 pixels are 9000 twips.
        form->Move(0, 0, 600 * tk::TwipsPerPixel, 400 * tk::TwipsPerPixel);
        form->Show();
        tk::DoEvents();
    }
    template <class T, class... A>
    T& make(A&&... args) {
        // Each control has its own heap allocation, so the reference returned stays valid when
        // `keep` grows.
        auto p = std::make_shared<T>(std::forward<A>(args)...);
        keep.push_back(p);
        return *p;
    }
};

// What a control holds and what its widget shows, in one text.
std::string Shows(tk::TextBox& t) { return t.Text() + "|" + t.lineEdit()->text().toStdString(); }
// Puts the control's index beside the widget's current row and selected texts, so the two falling
// out of step shows. With the third entry picked it reads "2|2Data3"; a second selected row would
// add its text.
std::string Shows(tk::ListBox& l) {
    std::string sel;
    for (QListWidgetItem* i : l.listWidget()->selectedItems()) sel += i->text().toStdString();
    return std::to_string(l.ListIndex()) + "|" + std::to_string(l.listWidget()->currentRow()) + sel;
}
// The last digit tells whether the drop-down list is open, so a tool's pick that left it open
// would differ from the user's. "2|XOR0" means entry 2 is held and shown and the list is closed.
std::string Shows(tk::ComboBox& c) {
    return std::to_string(c.ListIndex()) + "|" + c.comboBox()->currentText().toStdString() +
           std::to_string(c.comboBox()->view()->isVisible());
}

// The two numbers count differently. Value has 1 for checked and 2 for grayed, while Qt's check
// state has 2 for checked and 1 for partly checked, so a ticked box reads "1/2" and a grayed one
// "2/1".
std::string Checks(tk::CheckBox& c) {
    return std::to_string(c.Value()) + "/" + std::to_string(static_cast<int>(c.checkBox()->checkState()));
}

// A text box whose Change handler logs the text it holds.
tk::TextBox& LoggedTextBox(Subject& s, const char* text) {
    // The text is given before Change is assigned, so the log starts empty. The lambdas may hold
    // `t` by reference because the Subject owns it.
    auto& t = s.make<tk::TextBox>(*s.form, text);
    t.Move(10, 10, 100, 20);
    t.Change = [&s, &t] { s.log.push_back("Change " + t.Text()); };
    s.state = [&t] { return Shows(t); };
    return t;
}

// A check box at `value` whose Click logs its value, clicked by the mouse
// or toggled through the accessibility interface.
tk::CheckBox& CheckBoxClickedOrToggled(Subject& s, const char* caption, int value) {
    auto& c = s.make<tk::CheckBox>(*s.form, caption);
    c.Move(10, 10, 160, 20);
    // Must come before Click is assigned: a code write that changes the value runs Click too, and
    // would put an entry in the log before the action under test.
    c.setValue(value);
    c.Click = [&s, &c] { s.log.push_back("Click " + std::to_string(c.Value())); };
    s.click = [&c] { c.simulateClick(); };
    s.accessible = [&c] { Act(Acc(c.checkBox()), QAccessibleActionInterface::toggleAction()); };
    s.state = [&c] { return Checks(c); };
    return c;
}

// `build` runs twice for each case, on two separate Subjects, so it must keep everything it makes
// in the Subject it is given. It has to set `click`, `accessible` and `state`, all of which the
// test calls.
struct Case {
    const char* name;
    std::function<void(Subject&)> build;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"check box ticked",
         [](Subject& s) {
             // Goes from 0 to 1, so the log gets "Click 1" and the state ends as "1/2".
             CheckBoxClickedOrToggled(s, "Open 10 timings", 0);
         }},
        {"check box cleared",
         [](Subject& s) {
             CheckBoxClickedOrToggled(s, "Edge", 1);
         }},
        {"grayed check box",
         [](Subject& s) {
             // A click takes a grayed box from 2 to 1. The handler logs "Click 1" and writes 0,
             // which runs Click again inside the first call; there Value is 0, so the chain stops
             // after "Click 0". The tool must give the same nested order.
             auto& c = CheckBoxClickedOrToggled(s, "Edge", 2);
             c.Click = [&s, &c] {
                 s.log.push_back("Click " + std::to_string(c.Value()));
                 if (c.Value() == 1) c.setValue(0);  // a handler that writes the value back
             };
         }},
        {"option button",
         [](Subject& s) {
             auto& a = s.make<tk::OptionButton>(*s.form, "MDI");
             auto& b = s.make<tk::OptionButton>(*s.form, "SDI");
             a.Move(10, 10, 100, 20);
             b.Move(10, 40, 100, 20);
             // Selected before its handler is assigned, so that only the move from a to b can log.
             a.setValue(true);
             a.Click = [&s] { s.log.push_back("a Click"); };
             // Logs both values, so the order in which a is cleared and b's handler runs is
             // compared as well. The log would also show an "a Click" if losing the selection ran
             // a's handler.
             b.Click = [&s, &a, &b] { s.log.push_back("b Click " + std::to_string(a.Value()) + std::to_string(b.Value())); };
             s.click = [&b] { b.simulateClick(); };
             s.accessible = [&b] { Act(Acc(b.radioButton()), QAccessibleActionInterface::toggleAction()); };
             s.state = [&a, &b] {
                 return std::to_string(a.Value()) + std::to_string(b.Value()) +
                        std::to_string(a.radioButton()->isChecked()) + std::to_string(b.radioButton()->isChecked());
             };
         }},
        {"selected option button",
         [](Subject& s) {
             auto& a = s.make<tk::OptionButton>(*s.form, "MDI");
             a.Move(10, 10, 100, 20);
             // The button is already selected, so neither way may run Click. A plain toggle would
             // clear it, which the state comparison would show.
             a.setValue(true);
             a.Click = [&s] { s.log.push_back("Click"); };
             s.click = [&a] { a.simulateClick(); };
             s.accessible = [&a] { Act(Acc(a.radioButton()), QAccessibleActionInterface::toggleAction()); };
             s.state = [&a] { return std::to_string(a.Value()) + std::to_string(a.radioButton()->isChecked()); };
         }},
        {"command button",
         [](Subject& s) {
             auto& b = s.make<tk::CommandButton>(*s.form, "OK");
             b.Move(10, 10, 80, 25);
             b.Click = [&s] { s.log.push_back("Click"); };
             s.click = [&b] { b.simulatePress(); };
             // The press clicks only when its animation ends, so the log is pumped for; compared
             // at once, it would still be empty.
             s.accessible = [&s, &b] {
                 Act(Acc(b.button()), QAccessibleActionInterface::pressAction());
                 PumpUntil([&s] { return !s.log.empty(); });
             };
             // There is no value to compare here, so the log alone decides this case.
             s.state = [] { return std::string(); };
         }},
        {"text box, a character added",
         [](Subject& s) {
             // "to 1" has four characters, so position 4 is its end and both ways give "to 10"
             // with one "Change to 10".
             auto& t = LoggedTextBox(s, "to 1");
             s.click = [&t] {
                 // The focus comes first because taking it can change the cursor or the selection;
                 // the cursor is then placed for the typing.
                 t.SetFocus();
                 t.lineEdit()->setCursorPosition(4);
                 t.simulateTyping("0");
             };
             s.accessible = [&t] { Acc(t.lineEdit())->editableTextInterface()->insertText(4, QStringLiteral("0")); };
         }},
        {"text box, the whole text replaced",
         [](Subject& s) {
             // Typing over the selection is one change, from "to 100" to "5". A tool's write that
             // first emptied the text and then filled it would log one Change too many.
             auto& t = LoggedTextBox(s, "to 100");
             s.click = [&t] {
                 t.SetFocus();
                 t.lineEdit()->selectAll();
                 t.simulateTyping("5");
             };
             s.accessible = [&t] { Acc(t.lineEdit())->setText(QAccessible::Value, QStringLiteral("5")); };
         }},
        {"text box beyond its MaxLength",
         [](Subject& s) {
             auto& t = LoggedTextBox(s, "abc");
             // The text already fills the limit of three, so the fourth character is dropped, no
             // Change runs and "abc" stays.
             t.setMaxLength(3);
             s.click = [&t] {
                 t.SetFocus();
                 t.lineEdit()->setCursorPosition(3);
                 t.simulateTyping("d");
             };
             s.accessible = [&t] { Acc(t.lineEdit())->editableTextInterface()->insertText(3, QStringLiteral("d")); };
         }},
        {"locked text box",
         [](Subject& s) {
             auto& t = LoggedTextBox(s, "B1 Ch0");
             // Locked stops the user's typing, and the tool's write of the whole text must be
             // refused the same way, leaving "B1 Ch0".
             t.setLocked(true);
             s.click = [&t] {
                 t.SetFocus();
                 t.simulateTyping("x");
             };
             s.accessible = [&t] { Acc(t.lineEdit())->setText(QAccessible::Value, QStringLiteral("x")); };
         }},
        {"drop-down list, another entry",
         [](Subject& s) {
             auto& c = s.make<tk::ComboBox>(*s.form, tk::ComboStyle::DropDownList);
             c.Move(10, 10, 120, 22);
             for (const char* e : {"AND", "OR", "XOR"}) c.AddItem(e);
             c.setListIndex(0);
             // Logs the text as well as the index, so a Click that ran before the control took
             // over the new entry would show. The expected entry is "Click 2 XOR".
             c.Click = [&s, &c] { s.log.push_back("Click " + std::to_string(c.ListIndex()) + " " + c.Text()); };
             s.click = [&c] { c.simulatePick(2); };
             s.accessible = [&c] { Act(ComboEntry(c, "XOR"), QAccessibleActionInterface::toggleAction()); };
             s.state = [&c] { return Shows(c); };
         }},
        {"drop-down list opened first",
         [](Subject& s) {
             auto& c = s.make<tk::ComboBox>(*s.form, tk::ComboStyle::DropDownList);
             c.Move(10, 10, 120, 22);
             for (const char* e : {"AND", "OR"}) c.AddItem(e);
             // Starts on the second entry so that picking "AND" is a real change.
             c.setListIndex(1);
             c.Click = [&s, &c] { s.log.push_back("Click " + std::to_string(c.ListIndex())); };
             s.click = [&c] { c.simulatePick(0); };
             s.accessible = [&c] {
                 Act(Acc(c.comboBox()), QAccessibleActionInterface::pressAction());  // opens the list
                 // Makes sure the list really opened; otherwise this case would only repeat the
                 // one before it.
                 EXPECT_TRUE(c.comboBox()->view()->isVisible());
                 Act(ComboEntry(c, "AND"), QAccessibleActionInterface::toggleAction());
             };
             s.state = [&c] { return Shows(c); };
         }},
        {"editable combo box, its text",
         [](Subject& s) {
             auto& c = s.make<tk::ComboBox>(*s.form, tk::ComboStyle::DropDownCombo);
             c.Move(10, 10, 120, 22);
             for (const char* e : {"10", "20"}) c.AddItem(e);
             c.setListIndex(0);
             // Change and Click both log, so a tool's write that also counted as picking an entry
             // would differ from typing. The text "7" matches neither entry.
             c.Change = [&s, &c] { s.log.push_back("Change " + c.Text()); };
             c.Click = [&s, &c] { s.log.push_back("Click " + std::to_string(c.ListIndex())); };
             s.click = [&c] {
                 c.comboBox()->lineEdit()->selectAll();
                 c.simulateTyping("7");
             };
             s.accessible = [&c] { Acc(c.comboBox()->lineEdit())->setText(QAccessible::Value, QStringLiteral("7")); };
             // Shows the index beside the text, because typed text and a chosen entry can disagree
             // in an editable combo box.
             s.state = [&c] { return std::to_string(c.ListIndex()) + "|" + c.Text(); };
         }},
        {"list box entry toggled",
         [](Subject& s) {
             auto& l = s.make<tk::ListBox>(*s.form);
             l.Move(10, 10, 120, 100);
             for (const char* e : {"Data1", "Data2", "Data3"}) l.AddItem(e);
             // The first entry is selected before Click is assigned, so the toggle has to move the
             // selection, not just add to it: "Data1" must be gone from the state.
             l.setListIndex(0);
             l.Click = [&s, &l] { s.log.push_back("Click " + std::to_string(l.ListIndex())); };
             s.click = [&l] { l.simulatePick(2); };
             s.accessible = [&l] { Act(Child(Acc(l.listWidget()), "Data3"), QAccessibleActionInterface::toggleAction()); };
             s.state = [&l] { return Shows(l); };
         }},
        {"list box row selected",
         [](Subject& s) {
             auto& l = s.make<tk::ListBox>(*s.form);
             l.Move(10, 10, 120, 100);
             for (const char* e : {"Data1", "Data2", "Data3"}) l.AddItem(e);
             l.Click = [&s, &l] { s.log.push_back("Click " + std::to_string(l.ListIndex())); };
             s.click = [&l] { l.simulatePick(1); };
             // Selects through the table interface, a second road to the same row that does not
             // pass through an entry's toggle action. Here the list starts with nothing selected.
             s.accessible = [&l] { Acc(l.listWidget())->tableInterface()->selectRow(1); };
             s.state = [&l] { return Shows(l); };
         }},
        {"scroll bar",
         [](Subject& s) {
             auto& b = s.make<tk::ScrollBar>(*s.form, tk::Orientation::Vertical);
             b.Move(10, 10, 17, 200);
             b.setMax(40);
             // Written before Change is assigned, as a code write runs Change. From 10, the tool's
             // 11 matches one click on the arrow.
             b.setValue(10);
             b.Change = [&s, &b] { s.log.push_back("Change " + std::to_string(b.Value())); };
             // Logged so that a tool's step taken for a drag of the thumb would stand out from the
             // arrow click.
             b.Scroll = [&s] { s.log.push_back("Scroll"); };
             s.click = [&b] { b.simulateArrowClick(true); };
             s.accessible = [&b] { Acc(b.scrollBar())->valueInterface()->setCurrentValue(11); };
             s.state = [&b] { return std::to_string(b.Value()) + "|" + std::to_string(b.scrollBar()->value()); };
         }},
        {"menu item",
         [](Subject& s) {
             auto& file = s.make<tk::MenuItem>(*s.form, "&File");
             auto& open = s.make<tk::MenuItem>(file, "&Open");
             open.Click = [&s] { s.log.push_back("Click"); };
             s.click = [&open] { open.simulateClick(); };
             // The entry is reached through its parent's menu, as the tool would find it, and not
             // through the item itself.
             s.accessible = [&file] { Act(Child(Acc(file.menu()), "Open"), QAccessibleActionInterface::pressAction()); };
             s.state = [] { return std::string(); };
         }},
        {"checked menu item",
         [](Subject& s) {
             auto& view = s.make<tk::MenuItem>(*s.form, "&View");
             auto& item = s.make<tk::MenuItem>(view, "State of logic analyzer");
             item.setChecked(true);
             item.Click = [&s, &item] { s.log.push_back("Click " + std::to_string(item.Checked())); };
             s.click = [&item] { item.simulateClick(); };
             s.accessible = [&view] {
                 Act(Child(Acc(view.menu()), "State of logic analyzer"), QAccessibleActionInterface::pressAction());
             };
             // Reads both the item's own value and its QAction, because Qt flips a checkable
             // action by itself when it is triggered and the two could drift apart.
             s.state = [&item] { return std::to_string(item.Checked()) + std::to_string(item.action()->isChecked()); };
         }},
        {"tool bar check button",
         [](Subject& s) {
             auto& bar = s.make<tk::Toolbar>(*s.main);
             auto& go = bar.AddButton("go", "go", tk::tbrCheck);
             // Logs the button's value at the time of the click, so the order of toggling and
             // notifying is compared along with the key.
             bar.ButtonClick = [&s, &go](const std::string& key) {
                 s.log.push_back("ButtonClick " + key + " " + std::to_string(go.Value()));
             };
             // The Subject shows only its form, so the main window that carries the bar has to be
             // shown before the button can be used.
             s.main->Show();
             tk::DoEvents();
             s.click = [&go] { go.simulateClick(); };
             s.accessible = [&go] { Act(Acc(go.button()), QAccessibleActionInterface::toggleAction()); };
             s.state = [&go] { return std::to_string(go.Value()) + std::to_string(go.button()->isChecked()); };
         }},
        {"tool bar push button",
         [](Subject& s) {
             auto& bar = s.make<tk::Toolbar>(*s.main);
             auto& stop = bar.AddButton("stop", "stop");
             bar.ButtonClick = [&s](const std::string& key) { s.log.push_back("ButtonClick " + key); };
             s.main->Show();
             tk::DoEvents();
             s.click = [&stop] { stop.simulateClick(); };
             // Like the command button, a push button is clicked at the end of an animation and
             // needs the wait; the check button's toggle does not.
             s.accessible = [&s, &stop] {
                 Act(Acc(stop.button()), QAccessibleActionInterface::pressAction());
                 PumpUntil([&s] { return !s.log.empty(); });
             };
             s.state = [&stop] { return std::to_string(stop.Value()); };
         }},
    };
    return cases;
}

// Each control kind: the assistive tool's action runs what the user's click
// or typing runs, and leaves the control and its widget in the same state.
TEST(ToolkitAccessibility, EveryControlKindActsAsTheUsersClickOrTyping) {
    // Qt needs its application object before the first widget, and each Subject makes widgets in
    // its constructor.
    tk::EnsureApplication();
    // Cases that run nothing for a click run nothing for the tool either.
    const std::vector<std::string> quiet = {"selected option button", "text box beyond its MaxLength",
                                            "locked text box"};
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Two fresh Subjects for each case keep the user's run and the tool's run from seeing each
        // other's changes.
        Subject byUser, byTool;
        c.build(byUser);
        c.build(byTool);
        const std::string before = byTool.state();
        byUser.click();
        byTool.accessible();
        // Lets events still in the queue, such as a list closing, land before the logs and states
        // are read.
        tk::DoEvents();
        EXPECT_EQ(byTool.log, byUser.log);
        EXPECT_EQ(byTool.state(), byUser.state());
        const bool runsNothing = std::find(quiet.begin(), quiet.end(), c.name) != quiet.end();
        // Two empty logs would also be equal, so this makes sure that a case outside `quiet`
        // really ran a handler, and that a quiet one did not.
        EXPECT_EQ(byUser.log.empty(), runsNothing) << "the case shows a click's handler";
        if (runsNothing) {
            // Together with the comparison of states above, this shows that a quiet case changed
            // nothing for the tool or the user.
            EXPECT_EQ(byTool.state(), before);
        }
    }
}

// Code writes keep their own rules: they run the handlers once, nested, and
// the widget changes they make are never taken for the user's.
TEST(ToolkitAccessibility, CodeWritesStillRunTheirHandlersOnce) {
    Subject s;
    // The controls are locals declared after the Subject, so they are destroyed before the form
    // they sit on.
    tk::CheckBox check(*s.form, "Edge");
    tk::OptionButton option(*s.form, "MDI");
    tk::TextBox text(*s.form, "");
    tk::ComboBox list(*s.form, tk::ComboStyle::DropDownList);
    tk::ListBox box(*s.form);
    tk::ScrollBar bar(*s.form, tk::Orientation::Horizontal);
    for (const char* e : {"a", "b"}) {
        list.AddItem(e);
        box.AddItem(e);
    }
    ComboEntry(list, "a");  // the drop-down list exists and is watched
    check.Click = [&] { s.log.push_back("check"); };
    option.Click = [&] { s.log.push_back("option"); };
    text.Change = [&] { s.log.push_back("text"); };
    list.Click = [&] { s.log.push_back("list"); };
    box.Click = [&] { s.log.push_back("box"); };
    bar.Change = [&] { s.log.push_back("bar"); };
    check.setValue(2);
    option.setValue(true);
    text.setText("5");
    list.setListIndex(1);
    // Clearing the list drops the selected entry but runs no Click, and neither does adding an
    // entry.
    list.Clear();
    list.AddItem("c");
    box.setListIndex(1);
    // Removes the selected row; the selection that goes with it must not count as a Click.
    box.RemoveItem(1);
    bar.setValue(3);
    // The value 3 no longer fits below the new maximum of 2, so it is lowered and Change runs a
    // second time.
    bar.setMax(2);
    // Ten writes give seven entries: Clear, AddItem and RemoveItem are silent, and the bar logs
    // twice, for setValue and for setMax.
    EXPECT_EQ(s.log, (std::vector<std::string>{"check", "option", "text", "list", "box", "bar", "bar"}));
}

// An unloaded form stays, hidden, until it is loaded again; an assistive tool
// still sees its controls, but nothing it does to them runs a handler, and
// each control shows its own value again. Loaded again, they act.
TEST(ToolkitAccessibility, AnUnloadedFormTakesNoActionUntilItIsLoadedAgain) {
    Subject s;
    tk::Form& f = *s.form;
    tk::CommandButton ok(f, "OK");
    tk::CheckBox check(f, "Open 10 timings");
    tk::OptionButton option(f, "SDI");
    tk::TextBox text(f, "to 5");
    tk::ComboBox list(f, tk::ComboStyle::DropDownList);
    tk::Frame frame(f, "Levels");
    // The list and the scroll bar sit in a frame, so the test also covers controls that are not
    // directly on the unloaded form.
    tk::ListBox box(frame);
    tk::ScrollBar bar(frame, tk::Orientation::Vertical);
    tk::MenuItem file(f, "&File");
    tk::MenuItem open(file, "&Open");
    // The tool bar belongs to the main window, which is why that window is unloaded and shown
    // apart from the form.
    auto& tools = s.make<tk::Toolbar>(*s.main);
    tk::ToolbarButton& go = tools.AddButton("go", "go", tk::tbrCheck);
    for (const char* e : {"a", "b"}) {
        list.AddItem(e);
        box.AddItem(e);
    }
    bar.Move(0, 0, 17, 100);
    bar.setMax(10);
    ok.Click = [&] { s.log.push_back("ok"); };
    check.Click = [&] { s.log.push_back("check"); };
    option.Click = [&] { s.log.push_back("option"); };
    text.Change = [&] { s.log.push_back("text"); };
    list.Click = [&] { s.log.push_back("list"); };
    box.Click = [&] { s.log.push_back("box"); };
    bar.Change = [&] { s.log.push_back("bar"); };
    open.Click = [&] { s.log.push_back("open"); };
    tools.ButtonClick = [&](const std::string&) { s.log.push_back("go"); };
    s.main->Show();
    tk::DoEvents();

    // The same actions serve both rounds. Act also requires that each action is still offered
    // while the form is unloaded, so an empty log there means refusal and not a missing action.
    auto actOnAll = [&] {
        Act(Acc(ok.button()), QAccessibleActionInterface::pressAction());
        Act(Acc(check.checkBox()), QAccessibleActionInterface::toggleAction());
        Act(Acc(option.radioButton()), QAccessibleActionInterface::toggleAction());
        Acc(text.lineEdit())->setText(QAccessible::Value, QStringLiteral("to 100"));
        Act(ComboEntry(list, "b"), QAccessibleActionInterface::toggleAction());
        Act(Child(Acc(box.listWidget()), "b"), QAccessibleActionInterface::toggleAction());
        Acc(bar.scrollBar())->valueInterface()->setCurrentValue(7);
        Act(Child(Acc(file.menu()), "Open"), QAccessibleActionInterface::pressAction());
        PumpFor(300);  // the press's animation
    };

    // Fatal on failure, since the checks below mean nothing if the form is still loaded.
    ASSERT_TRUE(tk::Unload(f));
    tk::Unload(*s.main);
    actOnAll();
    Act(Acc(go.button()), QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(s.log, std::vector<std::string>{});
    // An empty log is not enough: Qt may already have changed the widget, so each widget is
    // checked to show its control's value again.
    EXPECT_EQ(check.checkBox()->checkState(), Qt::Unchecked);
    EXPECT_FALSE(option.radioButton()->isChecked());
    EXPECT_EQ(text.lineEdit()->text(), QStringLiteral("to 5"));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.comboBox()->currentIndex(), -1);
    EXPECT_EQ(box.ListIndex(), -1);
    EXPECT_TRUE(box.listWidget()->selectedItems().isEmpty());
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.scrollBar()->value(), 0);
    EXPECT_EQ(go.Value(), tk::tbrUnpressed);
    EXPECT_FALSE(go.button()->isChecked());

    f.Show();
    s.main->Show();
    tk::DoEvents();
    // Every action is a real change only if the first round left no trace. Had the bar kept 7,
    // writing 7 again would log nothing.
    actOnAll();
    Act(Acc(go.button()), QAccessibleActionInterface::toggleAction());
    // The command button is pressed first but logged eighth, because its click waits for the
    // animation. "go" is last, as it is toggled after that wait has ended.
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"check", "option", "text", "list", "box", "bar", "open", "ok", "go"}));
}

// What no user can reach (a hidden menu item, a hidden tool bar button)
// an assistive tool cannot use either; the picture has nothing to act on.
TEST(ToolkitAccessibility, WhatNoUserCanReachRunsNothing) {
    Subject s;
    tk::MenuItem view(*s.form, "&View");
    tk::MenuItem hidden(view, "Hidden");
    tk::MenuItem sub(view, "Sub");
    tk::MenuItem inner(sub, "Inner");
    auto& tools = s.make<tk::Toolbar>(*s.main);
    tk::ToolbarButton& go = tools.AddButton("go", "go", tk::tbrCheck);
    tk::ToolbarButton& stop = tools.AddButton("stop", "stop");
    tk::PictureBox picture(*s.form, tk::ScaleMode::Pixels);
    hidden.Click = [&] { s.log.push_back("hidden"); };
    inner.Click = [&] { s.log.push_back("inner"); };
    tools.ButtonClick = [&](const std::string& key) { s.log.push_back(key); };
    s.main->Show();
    tk::DoEvents();
    hidden.setVisible(false);
    // Only the parent is disabled. Inner stays enabled itself and must still be out of reach.
    sub.setEnabled(false);
    go.setVisible(false);
    stop.setVisible(false);
    // The hidden item can still be found in the menu's accessible tree, so it is the press that
    // must do nothing.
    Act(Child(Acc(view.menu()), "Hidden"), QAccessibleActionInterface::pressAction());
    Act(Child(Acc(sub.menu()), "Inner"), QAccessibleActionInterface::pressAction());
    // Qt offers no action on a hidden tool bar button; were one run, it
    // would click nothing.
    for (QToolButton* b : {go.button(), stop.button()}) {
        QAccessibleActionInterface* actions = Acc(b)->actionInterface();
        for (const QString& a : actions->actionNames())
            if (a != QAccessibleActionInterface::setFocusAction()) actions->doAction(a);
    }
    // Acts on the Qt widgets directly, past the accessibility interface. The toggle changes the
    // widget's check state, which must be put back as well as kept from the handler.
    go.button()->toggle();
    stop.button()->animateClick();
    PumpFor(300);
    EXPECT_EQ(s.log, std::vector<std::string>{});
    EXPECT_EQ(go.Value(), tk::tbrUnpressed);
    EXPECT_FALSE(go.button()->isChecked());
    QAccessibleInterface* pic = Acc(picture.widget());
    ASSERT_NE(pic, nullptr);
    // A picture without an action interface counts as one that offers no actions.
    const QStringList actions = pic->actionInterface() ? pic->actionInterface()->actionNames() : QStringList();
    EXPECT_FALSE(actions.contains(QAccessibleActionInterface::pressAction()));
    EXPECT_FALSE(actions.contains(QAccessibleActionInterface::toggleAction()));
}

}  // namespace
