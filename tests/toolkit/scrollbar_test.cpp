/*
 * Checks the order and number of Change and Scroll events of a scroll bar, and how its value
 * follows the range. Writes by code, arrow clicks and page clicks run Change when the value really
 * moves, and a thumb drag runs Scroll for each move and Change at release. The fixture logs the
 * values each handler sees, so tests clear the log after setting a start value. Min may be greater
 * than Max, which reverses the direction but not the limits.
 */
#include <QScrollBar>

#include "fixture.h"

namespace {

class ToolkitScrollBar : public tktest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        bar_ = std::make_unique<tk::ScrollBar>(form(), tk::Orientation::Horizontal, tk::ScrollRange::Int32);
        bar_->Move(10, 10, 300, 17);
        bar_->setMin(0);
        bar_->setMax(100);
        bar_->setSmallChange(1);
        bar_->setLargeChange(10);
        // The handlers are attached after the range is set, so the setup itself leaves the logs
        // empty.
        bar_->Change = [this] { changes_.push_back(bar_->Value()); };
        bar_->Scroll = [this] {
            scrolls_.push_back(bar_->Value());
            // Kept beside Value so that a test can compare the two as they stood while Scroll ran.
            thumbs_.push_back(bar_->scrollBar()->sliderPosition());
        };
        tk::DoEvents();
    }
    std::unique_ptr<tk::ScrollBar> bar_;
    std::vector<int32_t> changes_, scrolls_;
    std::vector<int> thumbs_;
};

TEST_F(ToolkitScrollBar, CodeWriteRunsChangeNestedOnceAndEqualWriteRunsNothing) {
    bool writing = false;
    bool ranInsideWrite = false;
    bar_->Change = [&] {
        changes_.push_back(bar_->Value());
        ranInsideWrite = writing;
        // The nested write ends by itself: 70 is logged and replaced by 50, then 50 is logged and
        // is no longer above the limit.
        if (bar_->Value() > 50) bar_->setValue(50);  // a handler that clamps by writing again
    };
    writing = true;
    bar_->setValue(30);
    writing = false;
    EXPECT_TRUE(ranInsideWrite);
    EXPECT_EQ(changes_, (std::vector<int32_t>{30}));

    bar_->setValue(30);
    EXPECT_EQ(changes_.size(), 1u);

    bar_->setValue(70);  // the nested write runs the handler once more
    EXPECT_EQ(changes_, (std::vector<int32_t>{30, 70, 50}));
    EXPECT_EQ(bar_->Value(), 50);
    EXPECT_EQ(bar_->scrollBar()->value(), 50);
}

TEST_F(ToolkitScrollBar, RangeChangesMoveTheValueToTheNearestEndWithOneChange) {
    bar_->setValue(80);
    changes_.clear();
    // The value 80 no longer fits and moves to 50. The range write itself runs Change, once.
    bar_->setMax(50);
    EXPECT_EQ(bar_->Value(), 50);
    EXPECT_EQ(changes_, (std::vector<int32_t>{50}));
    bar_->setMin(-10);
    bar_->setMin(100);  // a reversed range 100..50 still holds 50: nothing runs
    EXPECT_EQ(changes_.size(), 1u);
    bar_->setMax(70);  // 100..70: 50 moves to the near end 70
    EXPECT_EQ(bar_->Value(), 70);
    EXPECT_EQ(changes_, (std::vector<int32_t>{50, 70}));
}

TEST_F(ToolkitScrollBar, OutOfRangeWritesAreClamped) {
    struct Case {
        int32_t min, max, write, expect;
    };
    // Each row is min, max, written value and expected value. In the reversed rows 100..0 the
    // limits are still 0 and 100, so 150 gives 100 and -1 gives 0.
    const Case cases[] = {
        {0, 100, 500, 100}, {0, 100, -5, 0}, {100, 0, 150, 100}, {100, 0, -1, 0}, {-10, 10, -20, -10},
    };
    for (const Case& c : cases) {
        bar_->setMin(c.min);
        bar_->setMax(c.max);
        bar_->setValue(c.write);
        EXPECT_EQ(bar_->Value(), c.expect) << c.min << ".." << c.max << " write " << c.write;
    }
}

TEST_F(ToolkitScrollBar, PropertyWidthFollowsTheVariant) {
    // Without a range argument the bar has 16-bit properties, so 40000 is held at 32767 and -40000
    // at -32768. The fixture's Int32 bar takes far larger values unchanged.
    tk::ScrollBar intrinsic(form(), tk::Orientation::Vertical);
    intrinsic.setMax(40000);
    EXPECT_EQ(intrinsic.Max(), 32767);
    intrinsic.setMin(-40000);
    EXPECT_EQ(intrinsic.Min(), -32768);
    bar_->setMax(16777216);
    bar_->setValue(4000000);
    EXPECT_EQ(bar_->Max(), 16777216);
    EXPECT_EQ(bar_->Value(), 4000000);
}

TEST_F(ToolkitScrollBar, ThumbDragScrollsPerMoveAndChangesOnceAtRelease) {
    bar_->setValue(5);
    changes_.clear();
    bar_->beginThumbDrag();
    // Each move runs Scroll, and Change waits for the release.
    for (int32_t p : {20, 40, 70}) bar_->moveThumbTo(p);
    EXPECT_TRUE(changes_.empty());
    ASSERT_EQ(scrolls_.size(), 3u);
    for (std::size_t i = 0; i < scrolls_.size(); ++i) {
        EXPECT_EQ(scrolls_[i], thumbs_[i]) << "Value reads the thumb during Scroll";
    }
    // The thumb may land one unit off the requested value, so the checks below compare with the
    // last logged value and not with 70.
    EXPECT_NEAR(scrolls_.back(), 70, 1);
    bar_->endThumbDrag();
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_[0], scrolls_.back());
    EXPECT_EQ(bar_->Value(), scrolls_.back());
}

TEST_F(ToolkitScrollBar, PressAndReleaseOfTheThumbWithoutMovingRunsNothing) {
    bar_->setValue(50);
    changes_.clear();
    // An empty list of moves is a press followed by a release.
    bar_->simulateThumbDrag({});
    EXPECT_TRUE(changes_.empty());
    EXPECT_TRUE(scrolls_.empty());
}

TEST_F(ToolkitScrollBar, ArrowAndPageClicksRunChange) {
    bar_->setValue(50);
    changes_.clear();
    bar_->simulateArrowClick(true);
    bar_->simulateArrowClick(false);
    bar_->simulateArrowClick(false);
    bar_->simulatePageClick(true);
    bar_->simulatePageClick(false);
    // From 50 the arrows step by SmallChange to 51, 50 and 49, then the pages step by LargeChange
    // to 59 and back to 49.
    EXPECT_EQ(changes_, (std::vector<int32_t>{51, 50, 49, 59, 49}));
    EXPECT_TRUE(scrolls_.empty());

    bar_->setValue(100);
    changes_.clear();
    bar_->simulateArrowClick(true);  // already at the end
    EXPECT_TRUE(changes_.empty());
}

TEST_F(ToolkitScrollBar, ReversedRangeKeepsMinAtTheLeftEnd) {
    bar_->setMin(100);
    bar_->setMax(0);
    bar_->setValue(60);
    changes_.clear();
    // The argument true means towards Max, not towards larger numbers, so 60 becomes 59. The page
    // click towards Min then adds 10 and gives 69.
    bar_->simulateArrowClick(true);  // the right arrow goes towards Max = 0
    EXPECT_EQ(changes_, (std::vector<int32_t>{59}));
    bar_->simulatePageClick(false);
    EXPECT_EQ(bar_->Value(), 69);
}

TEST_F(ToolkitScrollBar, VerticalIntrinsicBarArrowsMoveTowardsMax) {
    tk::ScrollBar v(form(), tk::Orientation::Vertical);
    v.Move(400, 10, 17, 200);
    v.setMax(167);
    int runs = 0;
    v.Change = [&] { ++runs; };
    // The value starts at 0 and neither it nor SmallChange was set here, so one arrow click shows
    // the default step of 1.
    v.simulateArrowClick(true);
    EXPECT_EQ(v.Value(), 1);
    EXPECT_EQ(runs, 1);
}

}  // namespace
