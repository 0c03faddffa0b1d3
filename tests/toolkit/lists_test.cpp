/*
 * Checks combo and list boxes from both sides: the entries and selection the control reports, and
 * what the Qt widget holds. The tests separate writes by code, which run Click when the selection
 * really changes, from user picks, which run it even for the same entry. Adding, removing and
 * clearing entries runs no event. Entries added by code are handed to the combo widget in a batch,
 * and asking for the widget forces that.
 */
#include <QComboBox>
#include <QCoreApplication>

#include <string>

#include "fixture.h"

namespace {

class ToolkitList : public tktest::ToolkitFixture {};

// A template because ComboBox and ListBox are both filled this way; entries are appended in the
// order given.
template <class List>
void Fill(List& l, std::initializer_list<const char*> items) {
    for (const char* s : items) l.AddItem(s);
}

TEST_F(ToolkitList, ComboRebuildRunsNothingAndKeepsNoSelection) {
    for (tk::ComboStyle style : {tk::ComboStyle::DropDownList, tk::ComboStyle::DropDownCombo}) {
        tk::ComboBox c(form(), style);
        int clicks = 0, changes = 0;
        c.Click = [&] { ++clicks; };
        c.Change = [&] { ++changes; };
        Fill(c, {"Magnify 50", "Magnify 20"});
        c.AddItem("first", 0);
        EXPECT_EQ(c.ListIndex(), -1);
        // A QComboBox selects the first entry by itself when an empty list is filled, so the
        // widget is checked as well as the control.
        EXPECT_EQ(c.comboBox()->currentIndex(), -1);
        c.setListIndex(1);
        // Clearing drops a live selection here, and still must not run Click.
        c.Clear();
        EXPECT_EQ(c.ListIndex(), -1);
        EXPECT_EQ(c.ListCount(), 0);
        Fill(c, {"a", "b"});
        EXPECT_EQ(c.ListIndex(), -1);
        EXPECT_EQ(clicks, 1);  // only the ListIndex write
        EXPECT_EQ(changes, 0);
    }
}

// Entries added by code reach the widget in one batch: by the next turn of
// the event loop, or at once when the widget is asked for.
TEST_F(ToolkitList, AddedEntriesReachTheWidgetInOneBatch) {
    tk::ComboBox c(form(), tk::ComboStyle::DropDownList);
    for (int i = 0; i < 160; ++i) c.AddItem("B1 Ch " + std::to_string(i));
    // Asking for the widget delivers the pending entries, so no event needs to run before the
    // count is read.
    QComboBox* cb = c.comboBox();
    EXPECT_EQ(cb->count(), 160);
    EXPECT_EQ(cb->itemText(159).toStdString(), "B1 Ch 159");

    tk::ComboBox d(form(), tk::ComboStyle::DropDownList);
    d.AddItem("x");
    d.AddItem("y", 0);
    // Here the event loop delivers the batch for d. Its order is y, x because y was inserted at 0,
    // so index 1 below is x.
    QCoreApplication::processEvents();
    // The pointer cb was fetched earlier, so this rewrite must reach the widget without another
    // comboBox() call.
    c.setList(0, "renamed");
    EXPECT_EQ(cb->itemText(0).toStdString(), "renamed");
    d.setListIndex(1);
    EXPECT_EQ(d.comboBox()->count(), 2);
    EXPECT_EQ(d.comboBox()->currentText().toStdString(), "x");
}

TEST_F(ToolkitList, ComboListIndexWriteRunsClickNestedOnlyWhenItChanges) {
    tk::ComboBox c(form(), tk::ComboStyle::DropDownList);
    Fill(c, {"A", "B", "C"});
    std::vector<int> seen;
    bool writing = false;
    bool nested = false;
    c.Click = [&] {
        seen.push_back(c.ListIndex());
        // Records whether the handler runs inside the write, before setListIndex returns, and not
        // later from the event loop.
        nested = writing;
        if (c.ListIndex() <= 0) c.setListIndex(0);  // the zoom list's habit: equal write, nothing more
    };
    writing = true;
    // The index moves from -1 to 0 and Click logs 0. The handler's own write of 0 is then equal
    // and ends the recursion.
    c.setListIndex(0);
    writing = false;
    EXPECT_TRUE(nested);
    c.setListIndex(0);
    c.setListIndex(2);
    c.setListIndex(7);   // not an entry: ignored
    c.setListIndex(-2);  // ignored
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(c.Text(), "C");
    c.setListIndex(-1);  // runs Click, whose write of 0 runs it again
    // The write of -1 logs -1, the handler writes 0, and that nested change logs 0.
    EXPECT_EQ(seen, (std::vector<int>{0, 2, -1, 0}));
    EXPECT_EQ(c.Text(), "A");
}

TEST_F(ToolkitList, UserPickRunsClickEvenForTheSameEntry) {
    tk::ComboBox c(form(), tk::ComboStyle::DropDownList);
    Fill(c, {"A", "B"});
    tk::ListBox l(form());
    l.Move(0, 100, 200, 150);
    Fill(l, {"x", "y", "z"});
    std::vector<int> combo, list;
    c.Click = [&] { combo.push_back(c.ListIndex()); };
    l.Click = [&] { list.push_back(l.ListIndex()); };
    tk::DoEvents();

    c.simulatePick(1);
    // A repeated pick runs Click again, where an equal write by code would not.
    c.simulatePick(1);
    c.simulatePick(0);
    EXPECT_EQ(combo, (std::vector<int>{1, 1, 0}));

    l.simulatePick(2);
    l.simulatePick(2);
    l.simulatePick(0);
    EXPECT_EQ(list, (std::vector<int>{2, 2, 0}));
    EXPECT_EQ(l.Text(), "x");
}

TEST_F(ToolkitList, RemovalAndInsertKeepTheSelectedEntryWithoutEvents) {
    tk::ListBox l(form());
    Fill(l, {"a", "b", "c", "d"});
    // The data values 100 to 103 mark the entries, so the test can see that each value travels
    // with its entry.
    for (int i = 0; i < l.ListCount(); ++i) l.setItemData(i, 100 + i);
    l.setListIndex(2);
    int clicks = 0;
    l.Click = [&] { ++clicks; };
    // Inserting at 0 moves the selected c from index 2 to 3, and its data 102 goes with it. The
    // new entry starts with data 0.
    l.AddItem("new", 0);
    EXPECT_EQ(l.ListIndex(), 3);
    EXPECT_EQ(l.Text(), "c");
    EXPECT_EQ(l.ItemData(3), 102);
    EXPECT_EQ(l.ItemData(0), 0);
    // Removes a, which stands before the selection, so c moves back to 2. Removing c itself then
    // leaves no selection.
    l.RemoveItem(1);
    EXPECT_EQ(l.ListIndex(), 2);
    l.RemoveItem(2);
    EXPECT_EQ(l.ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
    // Reads outside the list return a default and do not fail.
    EXPECT_EQ(l.List(9), "");
    EXPECT_EQ(l.ItemData(-1), 0);
}

TEST_F(ToolkitList, EditableComboChangeOnTypedAndWrittenText) {
    tk::ComboBox c(form(), tk::ComboStyle::DropDownCombo);
    Fill(c, {"one", "two"});
    std::vector<std::string> changes;
    int clicks = 0;
    c.Change = [&] { changes.push_back(c.Text()); };
    c.Click = [&] { ++clicks; };
    c.setText("abc");
    // Equal text runs no Change. The typed d is appended to abc and gives the second entry, abcd.
    c.setText("abc");
    c.simulateTyping("d");
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "abcd"}));
    c.simulatePick(1);
    EXPECT_EQ(c.Text(), "two");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ToolkitList, DropDownListTextWriteSelectsTheEntry) {
    tk::ComboBox c(form(), tk::ComboStyle::DropDownList);
    Fill(c, {"Single", "Normal", "Auto"});
    int clicks = 0;
    c.Click = [&] { ++clicks; };
    c.setText("Normal");
    EXPECT_EQ(c.ListIndex(), 1);
    // Text that matches no entry leaves the selection on Normal and runs no Click.
    c.setText("nothing");
    EXPECT_EQ(c.ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

// The Qt list shows what the entries hold after inserts and rewrites of
// single entries, with the selection on its entry.
TEST_F(ToolkitList, ComboWidgetFollowsInsertsAndRewrites) {
    tk::ComboBox c(form(), tk::ComboStyle::DropDownList);
    Fill(c, {"a", "b", "c"});
    c.setListIndex(1);
    c.AddItem("first", 0);
    // The insert at 0 has moved c to index 3 and a to index 1, so these indices refer to the
    // shifted list. The selected b goes from 1 to 2.
    c.setList(3, "C");
    c.setList(1, "A");
    QComboBox* q = c.comboBox();
    ASSERT_EQ(q->count(), 4);
    const char* want[4] = {"first", "A", "b", "C"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q->itemText(i).toStdString(), want[i]) << i;
    EXPECT_EQ(c.ListIndex(), 2);
    EXPECT_EQ(q->currentIndex(), 2);
    EXPECT_EQ(q->currentText().toStdString(), "b");
}

}  // namespace
