/*
 * Puts each control on a form, lets its handlers record into local variables and compares the
 * record with what should have run. The tests act as the user through the simulate calls and as
 * code through the setters, often in one sequence, so the order of the steps matters. A code write
 * that changes a value runs the handler as a user's action does, while writing the same value
 * again runs nothing. Further tests cover units, colours and control arrays.
 */
#include <QLabel>
#include <QLineEdit>

#include "fixture.h"

namespace {

class ToolkitControls : public tktest::ToolkitFixture {};

TEST_F(ToolkitControls, LabelClickComesFromALeftPressAndRelease) {
    tk::Label l(form(), "Cursor A");
    l.Move(10, 10, 60, 17);
    int clicks = 0, dbl = 0;
    std::vector<int> downs;
    l.Click = [&] { ++clicks; };
    l.DblClick = [&] { ++dbl; };
    l.MouseDown = [&](int b, int, float, float) { downs.push_back(b); };
    l.simulateClick();
    EXPECT_EQ(clicks, 1);
    l.simulateMouseDown(tk::vbRightButton, 0, 5, 5);
    l.simulateMouseUp(tk::vbRightButton, 0, 5, 5);
    EXPECT_EQ(clicks, 1);
    l.simulateDblClick();  // down, up (Click), double click, up
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(dbl, 1);
    // Three presses are recorded, not four: the second press of a double click arrives as DblClick
    // without a MouseDown.
    EXPECT_EQ(downs, (std::vector<int>{tk::vbLeftButton, tk::vbRightButton, tk::vbLeftButton}));
}

TEST_F(ToolkitControls, TextBoxChangeOnlyWhenTheTextChanges) {
    tk::TextBox t(form(), "B1 Ch0");
    t.Move(0, 0, 100, 20);
    std::vector<std::string> seen;
    // `writing` is true only while setText runs, so `nested` proves that Change ran inside the
    // call and not later from the event queue.
    bool writing = false, nested = false;
    t.Change = [&] {
        seen.push_back(t.Text());
        nested = writing;
    };
    writing = true;
    t.setText("clk");
    writing = false;
    EXPECT_TRUE(nested);
    t.setText("clk");
    t.SetFocus();
    t.lineEdit()->setCursorPosition(3);
    t.simulateTyping("2");
    EXPECT_EQ(seen, (std::vector<std::string>{"clk", "clk2"}));
    EXPECT_EQ(t.lineEdit()->text().toStdString(), "clk2");
}

TEST_F(ToolkitControls, TextBoxMaxLengthKeyPressAndLocked) {
    tk::TextBox t(form());
    t.setMaxLength(3);
    int changes = 0;
    t.Change = [&] { ++changes; };
    t.KeyPress = [](int& k) {
        if (k == 'x') k = 0;          // swallowed
        if (k == 'a') k = 'A';        // replaced
    };
    // The handler gets the key by reference. 'a' becomes 'A', 'x' is dropped, 'b' and 'c' fill the
    // three places and 'd' no longer fits: "Abc" after three changes.
    t.simulateTyping("axbcd");
    EXPECT_EQ(t.Text(), "Abc");
    EXPECT_EQ(changes, 3);
    t.setText("longer than three");  // code writes are not limited
    EXPECT_EQ(t.Text(), "longer than three");
    t.setLocked(true);
    t.simulateTyping("z");
    EXPECT_EQ(t.Text(), "longer than three");
}

TEST_F(ToolkitControls, CheckBoxClickRunsOnEveryValueChange) {
    tk::CheckBox c(form(), "Edge");
    c.Move(0, 0, 100, 20);
    std::vector<int> seen;
    c.Click = [&] { seen.push_back(c.Value()); };
    c.simulateClick();
    c.simulateClick();
    c.setValue(2);
    // The second write of 2 is no change, so it adds nothing to the record.
    c.setValue(2);
    c.simulateClick();  // grayed -> checked
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 2, 1}));
}

TEST_F(ToolkitControls, OptionButtonsAreExclusiveWithinTheirContainer) {
    tk::OptionButton a(form(), "a"), b(form(), "b");
    tk::Frame frame(form(), "group");
    frame.Move(200, 0, 150, 100);
    tk::OptionButton c(frame, "c");
    a.Move(0, 0, 80, 20);
    b.Move(0, 30, 80, 20);
    c.Move(10, 20, 80, 20);
    std::vector<std::string> clicks;
    a.Click = [&] { clicks.push_back("a"); };
    b.Click = [&] { clicks.push_back("b"); };
    c.Click = [&] { clicks.push_back("c"); };
    a.setValue(true);
    c.setValue(true);
    b.simulateClick();
    b.simulateClick();  // already selected: nothing
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    // c stays selected because it sits in the frame, while a and b share the form. Clearing a
    // button, by code or by selecting another, runs no Click.
    EXPECT_TRUE(c.Value());
    b.setValue(false);
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(ToolkitControls, CommandButtonClick) {
    tk::CommandButton b(form(), "T");
    int clicks = 0;
    b.Click = [&] { ++clicks; };
    b.simulatePress();
    // Writing true acts as a click, which makes the second one; the press on the disabled button
    // adds none.
    b.setValue(true);
    b.setEnabled(false);
    b.simulatePress();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ToolkitControls, PositionsAreInTheContainersUnit) {
    tk::Form f(nullptr, tk::ScaleMode::Twips);
    tk::Label l(f);
    l.Move(150, 300, 1692, 96);
    // Twips are rounded to the nearest pixel: 112.8 becomes 113, and 96 / 15 = 6.4 becomes 6.
    EXPECT_EQ(l.widget()->geometry(), QRect(10, 20, 113, 6));  // 1692 / 15 = 112.8
    EXPECT_EQ(l.Left(), 150);
    // Read back from whole pixels, so the width is 1695 and not the 1692 that was written.
    EXPECT_EQ(l.Width(), 113 * 15);
    int downX = -1;
    l.MouseDown = [&](int, int, float x, float) { downX = static_cast<int>(x); };
    l.simulateMouseDown(tk::vbLeftButton, 0, 4, 1);
    // Mouse positions are reported in the container's unit: 4 pixels are 60 twips.
    EXPECT_EQ(downX, 60);
    f.setScaleMode(tk::ScaleMode::Pixels);  // same place, new unit
    EXPECT_EQ(l.Left(), 10);
    EXPECT_EQ(l.Width(), 113);
    l.setLeft(20);
    EXPECT_EQ(l.widget()->x(), 20);
    EXPECT_EQ(tk::PixelsFromTwips(16200), 1080);
    EXPECT_EQ(tk::TwipsFromPixels(7), 105);
}

TEST_F(ToolkitControls, ColoursAreBgrValues) {
    tk::Label l(form());
    l.setForeColor(tk::RGB(255, 0, 0));
    // Red is the lowest byte and blue the third, so this value is pure blue.
    l.setBackColor(0x00FF0000);
    EXPECT_EQ(l.label()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(l.label()->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(tk::FromQColor(QColor(192, 255, 255)), 0x00FFFFC0u);
}

TEST_F(ToolkitControls, ControlArrayHandlersGetTheIndex) {
    tk::ControlArray<tk::TextBox> Text1;
    tk::ControlArray<tk::Label> LabelV1;
    for (int i = 0; i < 48; ++i) {
        Text1.Load(i, form());
        LabelV1.Load(i, form(), "1");
    }
    std::vector<int> changed, clicked;
    // Assigned once, after loading, and it serves all 48 elements, with the index telling them
    // apart.
    Text1.Change = [&](int i) { changed.push_back(i); };
    LabelV1.Click = [&](int i) { clicked.push_back(i); };
    Text1[47].setText("B1 Ch43");
    Text1(3).setText("x");
    LabelV1[5].simulateClick();
    EXPECT_EQ(changed, (std::vector<int>{47, 3}));
    EXPECT_EQ(clicked, (std::vector<int>{5}));
    EXPECT_EQ(Text1.UBound(), 47);
    EXPECT_THROW(Text1[48], std::out_of_range);
    // Index 0 is already loaded, and loading it again throws instead of replacing the element.
    EXPECT_THROW(Text1.Load(0, form()), std::logic_error);
}

}  // namespace
