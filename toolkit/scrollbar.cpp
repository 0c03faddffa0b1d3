/*
 * Keeps a scroll value in its own fields and mirrors it onto a Qt scroll bar whose positions run
 * from 0 upwards. Writes from code clamp the value, store it, push it to the bar with syncWidget()
 * and then fire Change. Moves by the user come the other way: the bar's signals reach onQtValue(),
 * onPressed() and onReleased(), which store the value and fire Scroll during a drag or Change
 * otherwise. The syncing_ flag keeps the first path from feeding the second. The test hooks at the
 * end send mouse events to the bar, so they run through the user's path.
 */
#include "toolkit/scrollbar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <climits>

namespace tk {

namespace {

// Exposes the style option so that the test hooks can find the parts of
// the bar.
class ScrollBarWidget : public QScrollBar {
public:
    explicit ScrollBarWidget(Qt::Orientation o) : QScrollBar(o) {}
    // initStyleOption() is protected in QScrollBar, so a subclass has to fill in the option.
    QStyleOptionSlider option() const {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        return opt;
    }
};

}  // namespace

ScrollBar::ScrollBar(Container& parent, Orientation orientation, ScrollRange range)
    : Control(parent, new ScrollBarWidget(orientation == Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical)),
      orientation_(orientation),
      range_(range) {
    if (range_ == ScrollRange::Int32) max_ = 1;  // the forms scroll bar's design default
    QScrollBar* bar = scrollBar();
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    // With tracking on, valueChanged arrives at each thumb move and not just at the release;
    // Scroll depends on it.
    bar->setTracking(true);
    syncWidget();
    // The bar is the context object of these connections, so they end with it.
    QObject::connect(bar, &QAbstractSlider::valueChanged, bar, [this](int p) { onQtValue(p); });
    QObject::connect(bar, &QAbstractSlider::sliderPressed, bar, [this] { onPressed(); });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this] { onReleased(); });
    attachEvents(bar, false);
}

ScrollBar::~ScrollBar() = default;

QScrollBar* ScrollBar::scrollBar() const { return static_cast<QScrollBar*>(widget_.data()); }

int32_t ScrollBar::clampProperty(int64_t v) const {
    if (range_ == ScrollRange::Int16) return static_cast<int32_t>(std::clamp<int64_t>(v, -32768, 32767));
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The bar's position is the distance from Min towards Max. With Min 100 and Max 0, value 70 is
// position 30, and fromQt(30) gives 70 again. The subtraction is done in 64 bits because the
// distance between two 32-bit values can exceed an int; it is then cut at INT_MAX.
int ScrollBar::toQt(int64_t v) const {
    const int64_t p = min_ <= max_ ? v - min_ : static_cast<int64_t>(min_) - v;
    return static_cast<int>(std::clamp<int64_t>(p, 0, INT_MAX));
}

int32_t ScrollBar::fromQt(int p) const {
    const int64_t v = min_ <= max_ ? static_cast<int64_t>(min_) + p : static_cast<int64_t>(min_) - p;
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo(), hi()));
}

void ScrollBar::syncWidget() {
    QScrollBar* bar = scrollBar();
    if (bar == nullptr) return;
    // The old flag is put back at the end instead of false, so a nested call does not end the
    // outer one's protection early.
    const bool was = syncing_;
    syncing_ = true;
    {
        const QSignalBlocker block(bar);
        const int64_t span = std::clamp<int64_t>(hi() - lo(), 0, INT_MAX);
        // The range goes in before the value, because Qt bounds a new value by the range in force
        // at that moment.
        bar->setRange(0, static_cast<int>(span));
        // Only the bar gets a step of at least 1; small_ and large_ keep what was written, zero or
        // negative included.
        bar->setSingleStep(std::max<int32_t>(1, small_));
        bar->setPageStep(std::max<int32_t>(1, large_));
        bar->setValue(toQt(value_));
    }
    syncing_ = was;
    bar->update();
}

void ScrollBar::setValue(int32_t v) {
    // lo() and hi() put Min and Max in order first, since std::clamp needs its lower bound not to
    // be above the upper one.
    const int32_t nv = static_cast<int32_t>(std::clamp<int64_t>(clampProperty(v), lo(), hi()));
    if (nv == value_) return;
    value_ = nv;
    // Value and bar are both up to date before Change fires, so a handler reads the new state.
    syncWidget();
    Fire(Change);
}

// Setting both ends one after the other can move the value twice. With 0 to 10 and value 5,
// setMin(100) leaves the reversed range 100 to 10 and moves the value to 10; setMax(200) then
// moves it to 100, and Change fires each time.
void ScrollBar::rangeChanged() {
    const int32_t nv = static_cast<int32_t>(std::clamp<int64_t>(value_, lo(), hi()));
    const bool moved = nv != value_;
    value_ = nv;
    syncWidget();
    if (moved) Fire(Change);
}

void ScrollBar::setMin(int32_t v) {
    min_ = clampProperty(v);
    rangeChanged();
}

void ScrollBar::setMax(int32_t v) {
    max_ = clampProperty(v);
    rangeChanged();
}

void ScrollBar::setSmallChange(int32_t v) {
    small_ = clampProperty(v);
    syncWidget();
}

void ScrollBar::setLargeChange(int32_t v) {
    large_ = clampProperty(v);
    syncWidget();
}

void ScrollBar::onQtValue(int p) {
    if (syncing_) return;
    if (!userCanAct()) {
        syncWidget();  // the bar shows its value again
        return;
    }
    const int32_t nv = fromQt(p);
    if (scrollBar()->isSliderDown()) {
        // A move with the slider down but no press noted starts the drag here, before value_
        // changes, so that valueAtPress_ holds the old value.
        if (!dragging_) onPressed();
        if (nv == value_) return;
        value_ = nv;
        dragMoved_ = true;
        Fire(Scroll);
        return;
    }
    if (nv == value_) return;
    value_ = nv;
    Fire(Change);
}

void ScrollBar::onPressed() {
    dragging_ = true;
    dragMoved_ = false;
    valueAtPress_ = value_;
}

void ScrollBar::onReleased() {
    if (!dragging_) return;
    dragging_ = false;
    // The release may move the value once more (a bar without tracking).
    const QScrollBar* bar = scrollBar();
    const int32_t nv = fromQt(bar->sliderPosition());
    if (nv != value_) value_ = nv;
    // A drag that ends where it began still fires Change once it has moved: from 10 to 20 and back
    // gives two Scrolls and one Change. A press and release without movement fires nothing.
    if (dragMoved_ || value_ != valueAtPress_) Fire(Change);
}

// ---------------------------------------------------------------- test hooks

void ScrollBar::clickSubControl(int subControl) {
    auto* bar = static_cast<ScrollBarWidget*>(scrollBar());
    const QStyleOptionSlider opt = bar->option();
    const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt,
                                                 static_cast<QStyle::SubControl>(subControl), bar);
    // A part the style does not show has no valid rectangle, and no click is sent.
    if (!r.isValid()) return;
    const QPointF at = r.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
}

void ScrollBar::simulateArrowClick(bool towardsMax) {
    clickSubControl(towardsMax ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
}

void ScrollBar::simulatePageClick(bool towardsMax) {
    clickSubControl(towardsMax ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
}

// Finds where the mouse must be for the thumb to show a position. With a groove from 20 to 119 and
// a thumb 20 pixels long, the thumb's near edge travels from 20 to 100; the middle of the range
// puts it at 60, and dragOffset_ is added because the mouse holds the thumb at its centre.
QPoint ScrollBar::thumbPointFor(int32_t position) const {
    auto* bar = static_cast<ScrollBarWidget*>(scrollBar());
    const QStyleOptionSlider opt = bar->option();
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar);
    const QRect slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    const bool horizontal = orientation_ == Orientation::Horizontal;
    const int len = horizontal ? slider.width() : slider.height();
    const int sliderMin = horizontal ? groove.x() : groove.y();
    const int sliderMax = (horizontal ? groove.right() : groove.bottom()) - len + 1;
    const int clamped = static_cast<int>(std::clamp<int64_t>(position, lo(), hi()));
    const int px = sliderMin + QStyle::sliderPositionFromValue(bar->minimum(), bar->maximum(), toQt(clamped),
                                                               sliderMax - sliderMin, opt.upsideDown);
    return horizontal ? QPoint(px + dragOffset_.x(), dragPoint_.y()) : QPoint(dragPoint_.x(), px + dragOffset_.y());
}

// Has to run before moveThumbTo() and endThumbDrag(), which use the dragPoint_ and dragOffset_ set
// here.
void ScrollBar::beginThumbDrag() {
    auto* bar = static_cast<ScrollBarWidget*>(scrollBar());
    const QStyleOptionSlider opt = bar->option();
    const QRect slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    dragPoint_ = slider.center();
    dragOffset_ = dragPoint_ - slider.topLeft();
    const QPointF at = dragPoint_;
    QMouseEvent press(QEvent::MouseButtonPress, at, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
}

void ScrollBar::moveThumbTo(int32_t position) {
    QScrollBar* bar = scrollBar();
    dragPoint_ = thumbPointFor(position);
    const QPointF at = dragPoint_;
    QMouseEvent move(QEvent::MouseMove, at, at, bar->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
}

void ScrollBar::endThumbDrag() {
    QScrollBar* bar = scrollBar();
    const QPointF at = dragPoint_;
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
}

void ScrollBar::simulateThumbDrag(const std::vector<int32_t>& positions) {
    beginThumbDrag();
    for (int32_t p : positions) moveThumbTo(p);
    endThumbDrag();
}

}  // namespace tk
