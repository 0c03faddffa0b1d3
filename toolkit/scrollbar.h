// Horizontal and vertical scroll bars.
//
// Events:
//  - Change: after an arrow click, a page click, the release of a thumb drag
//    (once), a keyboard step, a value set through the accessibility
//    interface, or a code write of Value that changes it, and when a range
//    change moves the value to the nearest end.
//  - Scroll: on each thumb move during a drag; Value then reads the thumb
//    position.
// Min > Max is allowed and reverses the direction (Min stays at the left or
// top end). The intrinsic scroll bar holds 16-bit values: writes beyond
// -32768..32767 are clamped to that range. The forms scroll bar variant
// (ScrollRange::Int32) holds 32-bit values.
#pragma once

#include "toolkit/base.h"

#include <vector>

class QScrollBar;

namespace tk {

enum class Orientation { Horizontal, Vertical };
enum class ScrollRange { Int16, Int32 };

class ScrollBar : public Control {
public:
    ScrollBar(Container& parent, Orientation orientation, ScrollRange range = ScrollRange::Int16);
    ~ScrollBar() override;

    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }
    int32_t Value() const { return value_; }
    int32_t SmallChange() const { return small_; }
    int32_t LargeChange() const { return large_; }
    void setMin(int32_t v);
    void setMax(int32_t v);
    // Out-of-range writes are clamped to the range.
    void setValue(int32_t v);
    void setSmallChange(int32_t v);
    void setLargeChange(int32_t v);

    std::function<void()> Change;
    std::function<void()> Scroll;

    Orientation orientation() const { return orientation_; }
    QScrollBar* scrollBar() const;

    // Test hooks, sent as mouse events to the Qt scroll bar (which needs a
    // size of a few pixels along its axis):
    // an arrow click (towardsMax: the right or bottom arrow, which moves
    // towards Max), a click in the page area beside the thumb, and a thumb
    // drag that presses the thumb, moves it to each of `positions` in turn
    // (each rounded to the nearest position the bar's pixels can show) and
    // releases it there.
    void simulateArrowClick(bool towardsMax);
    void simulatePageClick(bool towardsMax);
    void simulateThumbDrag(const std::vector<int32_t>& positions);
    // The same drag in steps, for tests that look between the moves.
    void beginThumbDrag();
    void moveThumbTo(int32_t position);
    void endThumbDrag();

private:
    int32_t clampProperty(int64_t v) const;
    int64_t lo() const { return std::min(min_, max_); }
    int64_t hi() const { return std::max(min_, max_); }
    int toQt(int64_t v) const;
    int32_t fromQt(int p) const;
    void syncWidget();
    void rangeChanged();
    void onQtValue(int p);
    void onPressed();
    void onReleased();
    void clickSubControl(int subControl);
    QPoint thumbPointFor(int32_t position) const;

    Orientation orientation_;
    ScrollRange range_;
    int32_t min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
    bool syncing_ = false;
    bool dragging_ = false;
    bool dragMoved_ = false;
    int32_t valueAtPress_ = 0;
    QPoint dragOffset_;
    QPoint dragPoint_;
};

}  // namespace tk
