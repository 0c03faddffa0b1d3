// Combo boxes and list boxes.
//
//  - Clear, AddItem and RemoveItem run nothing. After Clear the selection is
//    -1; AddItem never selects an entry (an entry that was selected stays
//    selected, its index moving with an insert before it); removing the
//    selected entry leaves -1.
//  - A user's pick of an entry runs Click, even when it picks the entry that
//    is already selected. An entry selected through the accessibility
//    interface (in a list box, or in a combo box's drop-down list) is such
//    a pick; unselecting the selected entry that way changes nothing.
//  - Writing ListIndex from code runs Click when the index changes (-1
//    included); an index outside -1..ListCount-1 is ignored.
//  - ComboBox Change: the user typed into, or code wrote Text of, an
//    editable combo box and its text changed.
#pragma once

#include "toolkit/base.h"

#include <QItemSelectionModel>
#include <QPersistentModelIndex>

class QComboBox;
class QListWidget;

namespace tk {

enum class ComboStyle { DropDownCombo = 0, SimpleCombo = 1, DropDownList = 2 };

class ComboBox : public Control {
public:
    ComboBox(Container& parent, ComboStyle style = ComboStyle::DropDownCombo);
    ~ComboBox() override;

    // index < 0 appends; otherwise inserts before `index` (clamped).
    void AddItem(const std::string& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    std::string List(int index) const;  // "" outside the list
    void setList(int index, const std::string& text);
    int32_t ItemData(int index) const;  // 0 outside the list
    void setItemData(int index, int32_t data);

    int ListIndex() const { return listIndex_; }
    void setListIndex(int index);
    // The edit text (editable styles) or the selected entry's text.
    std::string Text() const;
    // Editable styles: sets the edit text (Change when it differs). Drop-down
    // list: selects the entry with this text (as a ListIndex write); a text
    // that is no entry is ignored.
    void setText(const std::string& text);

    std::function<void()> Change;

    ComboStyle style() const { return style_; }
    // The Qt widget, brought up to date with the list first.
    QComboBox* comboBox() const;

    // Test hooks: a user's pick of entry `index` from the drop-down, and
    // typing into the edit field (editable styles).
    void simulatePick(int index);
    void simulateTyping(const std::string& text);

    // Internal: reports entries selected in the drop-down's list by the
    // accessibility interface as the user's picks.
    void watchPopup();

private:
    // Brings the Qt list up to date; `changed` >= 0 names the one entry
    // whose text changed (the others are known to be in step).
    void syncWidget(int changed = -1);
    // Entries added by code reach the Qt list in one batch: at the next
    // turn of the event loop, or before anything reads or sets the widget.
    void deferSync();
    QComboBox* qt() const;
    void onUserPick(int index);
    void onUserEdit(const QString& text);
    void onPopupSelection();

    ComboStyle style_;
    std::vector<std::string> items_;
    std::vector<int32_t> data_;
    int listIndex_ = -1;
    std::string editText_;
    bool syncing_ = false;
    bool pendingSync_ = false;
    QPointer<QItemSelectionModel> watched_;
    QPersistentModelIndex popupCurrent_;
};

class ListBox : public Control {
public:
    explicit ListBox(Container& parent);
    ~ListBox() override;

    void AddItem(const std::string& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    std::string List(int index) const;
    void setList(int index, const std::string& text);
    int32_t ItemData(int index) const;
    void setItemData(int index, int32_t data);

    int ListIndex() const { return listIndex_; }
    void setListIndex(int index);
    std::string Text() const { return List(listIndex_); }
    int TopIndex() const;
    void setTopIndex(int index);

    QListWidget* listWidget() const;

    // Test hook: a mouse click on entry `index` (press and release on it).
    void simulatePick(int index);

protected:
    bool handleEvent(QObject* o, QEvent* e) override;

private:
    void syncWidget();
    void onUserRow(int row);
    void onUserSelection();
    void pick(int row);

    std::vector<std::string> items_;
    std::vector<int32_t> data_;
    int listIndex_ = -1;
    bool syncing_ = false;
    int rowAtPress_ = -2;
    bool changedDuringPress_ = false;
};

}  // namespace tk
