#include "toolkit/lists.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStringListModel>

#include <algorithm>

namespace tk {

namespace {

int InsertPos(int index, std::size_t count) {
    return index < 0 ? static_cast<int>(count) : std::min(index, static_cast<int>(count));
}

bool ValidIndex(int index, std::size_t count) { return index >= 0 && index < static_cast<int>(count); }

// The rows selected in a selection model, in order.
std::vector<int> SelectedRows(const QItemSelectionModel* sm) {
    std::vector<int> rows;
    if (sm == nullptr) return rows;
    for (const QModelIndex& i : sm->selectedIndexes()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The combo box's widget, knowing its control.
class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(ComboBox* owner) : owner_(owner) {}
    ComboBox* owner() const { return owner_; }
    void showPopup() override {
        owner_->watchPopup();
        QComboBox::showPopup();
    }

private:
    ComboBox* owner_;
};

// The drop-down's list is made when first needed, by the combo box or by
// the accessibility interface (whose entries can then be selected without
// a mouse or key event). It is watched from the moment its accessible
// interface is made, before an assistive tool can reach its entries.
QAccessibleInterface* WatchComboPopup(const QString&, QObject* o) {
    if (qobject_cast<QAbstractItemView*>(o) == nullptr) return nullptr;
    for (QObject* p = o->parent(); p != nullptr; p = p->parent()) {
        if (auto* cw = dynamic_cast<ComboWidget*>(p)) {
            cw->owner()->watchPopup();
            break;
        }
    }
    return nullptr;  // the standard interface
}

}  // namespace

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(Container& parent, ComboStyle style) : Control(parent, new ComboWidget(this)), style_(style) {
    static const bool hooked = [] {
        QAccessible::installFactory(WatchComboPopup);
        return true;
    }();
    (void)hooked;
    QComboBox* cb = comboBox();
    // A plain list of strings: no item object per entry, so a long list
    // fills in one pass.
    cb->setModel(new QStringListModel(cb));
    cb->setEditable(style_ != ComboStyle::DropDownList);
    cb->setInsertPolicy(QComboBox::NoInsert);
    cb->setMaxVisibleItems(16);
    syncWidget();
    QObject::connect(cb, &QComboBox::activated, cb, [this](int i) { onUserPick(i); });
    if (QLineEdit* le = cb->lineEdit()) {
        QObject::connect(le, &QLineEdit::textEdited, cb, [this](const QString& t) { onUserEdit(t); });
        // Text set through the accessibility interface. The combo box writes
        // the chosen entry's text itself when the user picks one; that pick
        // is reported by activated.
        QObject::connect(le, &QLineEdit::textChanged, cb, [this](const QString& t) {
            const QComboBox* c = qt();
            if (c != nullptr && t == c->itemText(c->currentIndex())) return;
            onUserEdit(t);
        });
    }
    setForeColor(vbWindowText);
    setBackColor(vbWindowBackground);
    attachEvents(cb, false);
}

ComboBox::~ComboBox() = default;

QComboBox* ComboBox::qt() const { return static_cast<QComboBox*>(widget_.data()); }

QComboBox* ComboBox::comboBox() const {
    if (pendingSync_) const_cast<ComboBox*>(this)->syncWidget();
    return qt();
}

void ComboBox::deferSync() {
    if (pendingSync_ || qt() == nullptr) return;
    pendingSync_ = true;
    // Queued behind what the filling code has posted so far (a dialog's
    // show and paint come after its lists are filled).
    QMetaObject::invokeMethod(
        qt(), [this] {
            if (pendingSync_) syncWidget();
        },
        Qt::QueuedConnection);
}

void ComboBox::syncWidget(int changed) {
    QComboBox* cb = qt();
    if (cb == nullptr) return;
    pendingSync_ = false;
    syncing_ = true;
    {
        const QSignalBlocker block(cb);
        if (cb->count() != ListCount()) {
            // The whole list in one insertion.
            QStringList texts;
            texts.reserve(ListCount());
            for (const std::string& s : items_) texts << ToQString(s);
            static_cast<QStringListModel*>(cb->model())->setStringList(texts);
        } else if (changed >= 0) {
            // One entry changed (or was inserted already): only it is written,
            // so filling a long list stays linear.
            if (changed < ListCount()) cb->setItemText(changed, ToQString(items_[static_cast<std::size_t>(changed)]));
        } else {
            for (int i = 0; i < ListCount(); ++i) cb->setItemText(i, ToQString(items_[static_cast<std::size_t>(i)]));
        }
        cb->setCurrentIndex(listIndex_);
        if (cb->isEditable()) cb->setEditText(ToQString(editText_));
    }
    syncing_ = false;
}

void ComboBox::AddItem(const std::string& text, int index) {
    const int pos = InsertPos(index, items_.size());
    items_.insert(items_.begin() + pos, text);
    data_.insert(data_.begin() + pos, 0);
    if (listIndex_ >= pos) ++listIndex_;
    deferSync();
}

void ComboBox::RemoveItem(int index) {
    if (!ValidIndex(index, items_.size())) return;
    items_.erase(items_.begin() + index);
    data_.erase(data_.begin() + index);
    if (listIndex_ == index) {
        listIndex_ = -1;
        if (style_ == ComboStyle::DropDownList) editText_.clear();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    syncWidget();
}

void ComboBox::Clear() {
    items_.clear();
    data_.clear();
    listIndex_ = -1;
    editText_.clear();
    // An emptied list is shown at once; what is added next comes in one batch.
    syncWidget();
}

std::string ComboBox::List(int index) const {
    return ValidIndex(index, items_.size()) ? items_[static_cast<std::size_t>(index)] : std::string();
}

void ComboBox::setList(int index, const std::string& text) {
    if (!ValidIndex(index, items_.size())) return;
    items_[static_cast<std::size_t>(index)] = text;
    if (index == listIndex_) editText_ = text;
    syncWidget(index);
}

int32_t ComboBox::ItemData(int index) const {
    return ValidIndex(index, data_.size()) ? data_[static_cast<std::size_t>(index)] : 0;
}

void ComboBox::setItemData(int index, int32_t d) {
    if (ValidIndex(index, data_.size())) data_[static_cast<std::size_t>(index)] = d;
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= ListCount()) return;
    if (index == listIndex_) return;
    listIndex_ = index;
    editText_ = List(index);
    syncWidget();
    Fire(Click);
}

std::string ComboBox::Text() const {
    if (style_ == ComboStyle::DropDownList) return List(listIndex_);
    return editText_;
}

void ComboBox::setText(const std::string& text) {
    if (style_ == ComboStyle::DropDownList) {
        for (int i = 0; i < ListCount(); ++i) {
            if (QString::compare(ToQString(items_[static_cast<std::size_t>(i)]), ToQString(text), Qt::CaseInsensitive) ==
                0) {
                setListIndex(i);
                return;
            }
        }
        return;
    }
    if (text == editText_) return;
    editText_ = text;
    syncWidget();
    Fire(Change);
}

void ComboBox::watchPopup() {
    QComboBox* cb = qt();
    if (cb == nullptr) return;
    QItemSelectionModel* sm = cb->view()->selectionModel();
    if (sm == nullptr || sm == watched_) return;
    watched_ = sm;
    popupCurrent_ = sm->currentIndex();
    QObject::connect(sm, &QItemSelectionModel::currentChanged, cb,
                     [this](const QModelIndex& now, const QModelIndex&) { popupCurrent_ = now; });
    QObject::connect(sm, &QItemSelectionModel::selectionChanged, cb, [this] { onPopupSelection(); });
}

void ComboBox::onPopupSelection() {
    QComboBox* cb = qt();
    if (syncing_ || cb == nullptr) return;
    QAbstractItemView* view = cb->view();
    QItemSelectionModel* sm = view->selectionModel();
    // The mouse and the keys move the list's current entry, which the
    // selection follows, and the combo box closes its drop-down (signals
    // of the list blocked) before it reports the pick itself.
    if (view->signalsBlocked() || sm->currentIndex() != popupCurrent_) return;
    const std::vector<int> rows = SelectedRows(sm);
    if (rows.empty()) return;
    const int row = rows.front();
    // The combo box moving to an entry: its activated follows.
    if (row == cb->currentIndex() && row != listIndex_) return;
    // An entry selected through the accessibility interface: a pick.
    if (!userCanAct()) {
        // The list shows the control's entry again.
        syncing_ = true;
        sm->clearSelection();
        if (listIndex_ >= 0) sm->select(cb->model()->index(listIndex_, 0), QItemSelectionModel::Select);
        syncing_ = false;
        syncWidget();
        return;
    }
    if (view->isVisible()) cb->hidePopup();
    onUserPick(row);
}

void ComboBox::onUserPick(int index) {
    if (syncing_ || !ValidIndex(index, items_.size())) return;
    if (!userCanAct()) {
        syncWidget();
        return;
    }
    listIndex_ = index;
    editText_ = List(index);
    syncWidget();
    Fire(Click);
}

void ComboBox::onUserEdit(const QString& t) {
    if (syncing_) return;
    if (!userCanAct()) {
        syncWidget();
        return;
    }
    const std::string s = FromQString(t);
    if (s == editText_) return;
    editText_ = s;
    Fire(Change);
}

void ComboBox::simulatePick(int index) {
    QComboBox* cb = comboBox();
    if (!ValidIndex(index, items_.size())) return;
    // As the drop-down does: the current index moves, then activated.
    cb->setCurrentIndex(index);
    emit cb->activated(index);
}

void ComboBox::simulateTyping(const std::string& text) {
    QComboBox* cb = comboBox();
    if (QLineEdit* le = cb->lineEdit()) {
        for (char c : text) {
            const QString s(QChar(static_cast<char16_t>(static_cast<unsigned char>(c))));
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, s);
            QCoreApplication::sendEvent(le, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, s);
            QCoreApplication::sendEvent(le, &release);
        }
    }
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(Container& parent) : Control(parent, new QListWidget) {
    QListWidget* lw = listWidget();
    lw->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(lw, &QListWidget::currentRowChanged, lw, [this](int row) { onUserRow(row); });
    // The accessibility interface selects an entry without moving the
    // current row.
    QObject::connect(lw, &QListWidget::itemSelectionChanged, lw, [this] { onUserSelection(); });
    setForeColor(vbWindowText);
    setBackColor(vbWindowBackground);
    attachEvents(lw, false);
    attachExtra(lw->viewport());
}

ListBox::~ListBox() = default;

QListWidget* ListBox::listWidget() const { return static_cast<QListWidget*>(widget_.data()); }

void ListBox::syncWidget() {
    QListWidget* lw = listWidget();
    if (lw == nullptr) return;
    syncing_ = true;
    {
        const QSignalBlocker block(lw);
        if (lw->count() != ListCount()) {
            lw->clear();
            for (const std::string& s : items_) lw->addItem(ToQString(s));
        } else {
            for (int i = 0; i < ListCount(); ++i) lw->item(i)->setText(ToQString(items_[static_cast<std::size_t>(i)]));
        }
        lw->setCurrentRow(listIndex_);
        if (listIndex_ < 0) lw->clearSelection();
    }
    syncing_ = false;
    lw->viewport()->update();
}

void ListBox::AddItem(const std::string& text, int index) {
    const int pos = InsertPos(index, items_.size());
    items_.insert(items_.begin() + pos, text);
    data_.insert(data_.begin() + pos, 0);
    if (listIndex_ >= pos) ++listIndex_;
    listWidget()->blockSignals(true);
    listWidget()->insertItem(pos, ToQString(text));
    listWidget()->blockSignals(false);
    syncWidget();
}

void ListBox::RemoveItem(int index) {
    if (!ValidIndex(index, items_.size())) return;
    items_.erase(items_.begin() + index);
    data_.erase(data_.begin() + index);
    if (listIndex_ == index) listIndex_ = -1;
    else if (listIndex_ > index) --listIndex_;
    listWidget()->blockSignals(true);
    delete listWidget()->takeItem(index);
    listWidget()->blockSignals(false);
    syncWidget();
}

void ListBox::Clear() {
    items_.clear();
    data_.clear();
    listIndex_ = -1;
    syncWidget();
}

std::string ListBox::List(int index) const {
    return ValidIndex(index, items_.size()) ? items_[static_cast<std::size_t>(index)] : std::string();
}

void ListBox::setList(int index, const std::string& text) {
    if (!ValidIndex(index, items_.size())) return;
    items_[static_cast<std::size_t>(index)] = text;
    syncWidget();
}

int32_t ListBox::ItemData(int index) const {
    return ValidIndex(index, data_.size()) ? data_[static_cast<std::size_t>(index)] : 0;
}

void ListBox::setItemData(int index, int32_t d) {
    if (ValidIndex(index, data_.size())) data_[static_cast<std::size_t>(index)] = d;
}

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= ListCount()) return;
    if (index == listIndex_) return;
    listIndex_ = index;
    syncWidget();
    Fire(Click);
}

int ListBox::TopIndex() const {
    QListWidget* lw = listWidget();
    const QModelIndex i = lw->indexAt(QPoint(2, 2));
    return i.isValid() ? i.row() : 0;
}

void ListBox::setTopIndex(int index) {
    if (!ValidIndex(index, items_.size())) return;
    listWidget()->scrollToItem(listWidget()->item(index), QAbstractItemView::PositionAtTop);
}

void ListBox::onUserRow(int row) {
    // The current row follows a pick already reported by the selection.
    if (syncing_ || !ValidIndex(row, items_.size()) || row == listIndex_) return;
    pick(row);
}

void ListBox::onUserSelection() {
    if (syncing_) return;
    const std::vector<int> rows = SelectedRows(listWidget()->selectionModel());
    int row = -1;
    for (int r : rows)
        if (r != listIndex_ && ValidIndex(r, items_.size())) row = r;
    if (row < 0) {
        // Nothing new selected (an entry unselected): the list shows its
        // selection again.
        if (listIndex_ >= 0 && rows.empty()) syncWidget();
        return;
    }
    pick(row);
}

void ListBox::pick(int row) {
    if (!userCanAct()) {
        syncWidget();
        return;
    }
    changedDuringPress_ = true;
    listIndex_ = row;
    if (listWidget()->currentRow() != row) syncWidget();
    Fire(Click);
}

bool ListBox::handleEvent(QObject* o, QEvent* e) {
    QListWidget* lw = listWidget();
    if (lw != nullptr && o == lw->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            rowAtPress_ = listIndex_;
            changedDuringPress_ = false;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            const QModelIndex idx = lw->indexAt(me->position().toPoint());
            // A click on the entry that was already selected: a pick again.
            if (me->button() == Qt::LeftButton && idx.isValid() && !changedDuringPress_ && idx.row() == rowAtPress_ &&
                rowAtPress_ == listIndex_) {
                EventSource::handleEvent(o, e);
                Fire(Click);
                rowAtPress_ = -2;
                return false;
            }
            rowAtPress_ = -2;
        }
    }
    return EventSource::handleEvent(o, e);
}

void ListBox::simulatePick(int index) {
    QListWidget* lw = listWidget();
    if (!ValidIndex(index, items_.size())) return;
    lw->scrollToItem(lw->item(index));
    const QPointF at = lw->visualItemRect(lw->item(index)).center();
    QWidget* vp = lw->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &release);
}

}  // namespace tk
