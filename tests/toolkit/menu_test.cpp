/*
 * Checks menu items through simulated clicks and the Qt actions behind them. Items hang off the
 * form or a parent item, and parents are declared first so that they outlive their children.
 * Clicks run handlers, while property writes run none.
 */
#include "fixture.h"

namespace {

class ToolkitMenu : public tktest::ToolkitFixture {};

TEST_F(ToolkitMenu, CheckWriteRunsNothingAndAClickRunsTheHandlerOnce) {
    tk::MenuItem view(form(), "&View");
    tk::MenuItem state(view, "State of logic analyzer");
    int clicks = 0;
    state.Click = [&] { ++clicks; };
    state.setChecked(true);
    state.setChecked(false);
    EXPECT_EQ(clicks, 0);
    // The click must not toggle the mark by itself, as a checkable QAction would when triggered.
    state.simulateClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(state.Checked());  // the mark is the handler's to set
    EXPECT_FALSE(state.action()->isChecked());
    state.Click = [&] { state.setChecked(!state.Checked()); };
    state.simulateClick();
    EXPECT_TRUE(state.Checked());
    EXPECT_TRUE(state.action()->isChecked());
    state.simulateClick();
    EXPECT_FALSE(state.action()->isChecked());
}

TEST_F(ToolkitMenu, DashCaptionIsABareSeparator) {
    tk::MenuItem timing(form(), "&Timing");
    tk::MenuItem line(timing, "-");
    EXPECT_TRUE(line.action()->isSeparator());
    EXPECT_TRUE(line.action()->text().isEmpty());   // no title printed in the line
    EXPECT_EQ(line.Caption(), "-");
}

TEST_F(ToolkitMenu, DisabledOrHiddenItemsCannotBeClicked) {
    tk::MenuItem file(form(), "&File");
    tk::MenuItem open(file, "&Open");
    int clicks = 0;
    open.Click = [&] { ++clicks; };
    open.setEnabled(false);
    open.simulateClick();
    open.setEnabled(true);
    // The item is enabled again first, so hiding alone has to block the second click.
    open.setVisible(false);
    open.simulateClick();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(open.action()->text(), QString("&Open"));
}

TEST_F(ToolkitMenu, MenuArrayAndOpeningAParentRunItsClick) {
    tk::MenuItem timing(form(), "&Timing");
    tk::ControlArray<tk::MenuItem> munTiming;
    // Indices 0 to 9 get the captions Timing&1 to Timing&10. The handler shared by the array
    // receives the index, not the number in the caption.
    for (int v = 0; v < 10; ++v) munTiming.Load(v, timing, "Timing&" + std::to_string(v + 1));
    std::vector<int> clicked;
    int opened = 0;
    munTiming.Click = [&](int v) { clicked.push_back(v); };
    timing.Click = [&] { ++opened; };
    munTiming[3].simulateClick();
    // Opening the parent runs its own handler and adds nothing to the array's log.
    timing.simulateClick();
    EXPECT_EQ(clicked, (std::vector<int>{3}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(timing.menu()->actions().size(), 10);
}

}  // namespace
