// The main window's toolbar and status bar, and mouse events that stay with
// the control they happen on.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <string>
#include <vector>

#include "fixture.h"

namespace {

class Bars : public ::testing::Test {
protected:
    Bars() : app_(tk::EnsureApplication()) {}
    void SetUp() override {
        main_ = std::make_unique<tk::MdiForm>(tk::ScaleMode::Twips);
        // Set before the window is shown; 600 twips are 40 pixels, the strip height a later test
        // expects.
        main_->setStripHeight(600);
        main_->Show();
        tk::DoEvents();
    }
    QApplication& app_;
    // Made anew for each test. The bars are locals of the test bodies, so they are destroyed
    // before this window.
    std::unique_ptr<tk::MdiForm> main_;
};

TEST_F(Bars, ToolbarButtonsByKeyCheckStyleTogglesBeforeTheClick) {
    tk::Toolbar bar(*main_);
    bar.AddButton("go", "go", tk::tbrCheck);
    bar.AddButton("stop", "stop").setToolTipText("Press to stop capture data.");
    std::vector<std::pair<std::string, int>> clicks;
    // The second number is always the value of "go", whichever button was clicked. It is read
    // inside the handler, which shows that the toggle comes before the notice.
    bar.ButtonClick = [&](const std::string& key) { clicks.emplace_back(key, bar.Buttons("go").Value()); };

    ASSERT_EQ(bar.ButtonCount(), 2);
    // Positions count from 1, and a position and a key lead to the same button object.
    EXPECT_EQ(&bar.Buttons(1), &bar.Buttons("go"));
    EXPECT_EQ(bar.Buttons(2).Key(), "stop");
    EXPECT_FALSE(bar.Exists(3));
    EXPECT_FALSE(bar.Exists("Autoset"));
    EXPECT_EQ(bar.Buttons("stop").button()->toolTip().toStdString(), "Press to stop capture data.");

    bar.Buttons("go").simulateClick();
    bar.Buttons("stop").simulateClick();
    bar.Buttons("stop").simulateClick();
    EXPECT_EQ(bar.Buttons("stop").Value(), tk::tbrUnpressed);   // a push button does not stay down
    bar.Buttons("go").simulateClick();
    // Both "stop" entries carry tbrPressed because "go" is still down from the first click; only
    // the last click lets it up again.
    const std::vector<std::pair<std::string, int>> want = {
        {"go", tk::tbrPressed}, {"stop", tk::tbrPressed}, {"stop", tk::tbrPressed}, {"go", tk::tbrUnpressed}};
    EXPECT_EQ(clicks, want);

    // Code writes run nothing.
    clicks.clear();
    // The clicks above left "go" up, so this is a real change and still runs no ButtonClick.
    bar.Buttons("go").setValue(tk::tbrPressed);
    EXPECT_TRUE(bar.Buttons("go").button()->isChecked());
    bar.Buttons("go").setVisible(false);
    bar.Buttons("go").simulateClick();   // a hidden button cannot be clicked
    bar.Buttons("go").setVisible(true);
    EXPECT_TRUE(clicks.empty());
    // The click on the hidden button must not have toggled it either, so it still holds the value
    // written before.
    EXPECT_EQ(bar.Buttons("go").Value(), tk::tbrPressed);
}

TEST_F(Bars, HidingTheBarsGivesTheirRoomToTheWindows) {
    tk::Toolbar bar(*main_);
    bar.AddButton("go", "go");
    tk::StatusBar status(*main_);
    status.setSimpleText("ready");
    // The layout settles only when events run, so the area is measured after pumping, here and
    // after each change below.
    tk::DoEvents();
    ASSERT_TRUE(bar.toolBar()->isVisible());
    ASSERT_TRUE(status.statusBar()->isVisible());
    EXPECT_EQ(main_->mainWindow()->statusBar(), status.statusBar());
    const int both = main_->AreaHeight();

    bar.setVisible(false);
    tk::DoEvents();
    EXPECT_FALSE(bar.Visible());
    EXPECT_FALSE(bar.toolBar()->isVisible());
    const int withoutBar = main_->AreaHeight();
    EXPECT_GT(withoutBar, both);
    int clicks = 0;
    bar.ButtonClick = [&](const std::string&) { ++clicks; };
    bar.Buttons("go").simulateClick();
    EXPECT_EQ(clicks, 0);

    status.setVisible(false);
    tk::DoEvents();
    // Compared with the height without the tool bar, so the status bar has to give up room of its
    // own.
    EXPECT_GT(main_->AreaHeight(), withoutBar);
    bar.setVisible(true);
    status.setVisible(true);
    tk::DoEvents();
    // An exact match: showing both bars again must restore the first layout and not just come near
    // it.
    EXPECT_EQ(main_->AreaHeight(), both);
    EXPECT_EQ(status.SimpleText(), "ready");
}

TEST_F(Bars, TheStripOnTheToolbarHidesWithIt) {
    tk::Label panel(*main_, "panel");
    panel.Move(60, 30, 900, 300);
    tk::Toolbar bar(*main_);
    bar.AddButton("go", "go");
    bar.HoldStrip();
    tk::DoEvents();
    QWidget* strip = main_->surface();
    // HoldStrip moves the strip into the tool bar, which is why hiding the bar takes the label
    // along.
    EXPECT_EQ(strip->parentWidget(), bar.toolBar());
    EXPECT_TRUE(panel.widget()->isVisible());
    EXPECT_EQ(strip->height(), tk::PixelsFromTwips(600));
    // The label starts at 60 and is 900 wide, so the strip must reach 960 twips, or 64 pixels.
    EXPECT_GE(strip->width(), tk::PixelsFromTwips(960));   // the room its controls take
    const int withStrip = main_->AreaHeight();

    bar.setVisible(false);
    tk::DoEvents();
    EXPECT_FALSE(panel.widget()->isVisible());
    EXPECT_GT(main_->AreaHeight(), withStrip);
    bar.setVisible(true);
    tk::DoEvents();
    EXPECT_TRUE(panel.widget()->isVisible());
    // The child windows start right below the bar: no strip in the client area.
    EXPECT_EQ(main_->mdiArea()->geometry().top(), 0);
}

using Propagation = tktest::ToolkitFixture;

TEST_F(Propagation, MouseOnAControlStaysWithTheControlAndPicturesUseTheirOwnUnit) {
    form().setScaleMode(tk::ScaleMode::Twips);
    tk::PictureBox picture(form(), tk::ScaleMode::Pixels);
    // The picture's place is in the form's twips, although the picture itself counts in pixels.
    picture.Move(10 * tk::TwipsPerPixel, 10 * tk::TwipsPerPixel, 200 * tk::TwipsPerPixel, 100 * tk::TwipsPerPixel);
    tk::Label label(form(), "label");
    label.Move(300 * tk::TwipsPerPixel, 10 * tk::TwipsPerPixel, 60 * tk::TwipsPerPixel, 20 * tk::TwipsPerPixel);
    int formDowns = 0, formMoves = 0, pictureMoves = 0;
    // Starts at a value no press here gives, so a handler that never ran would show.
    float pictureX = -1;
    form().MouseDown = [&](int, int, float, float) { ++formDowns; };
    form().MouseMove = [&](int, int, float, float) { ++formMoves; };
    picture.MouseDown = [&](int, int, float x, float) { pictureX = x; };
    picture.MouseMove = [&](int, int, float, float) { ++pictureMoves; };

    picture.simulateMouseDown(tk::vbRightButton, 0, 7, 5);
    // 500 is beyond the picture's 200 pixels. With the button held the move still belongs to the
    // picture and not to the form.
    picture.simulateMouseMove(tk::vbLeftButton, 0, 500, 5);
    // The label has no handler of its own, and even then the press is not passed on to the form.
    label.simulateMouseDown(tk::vbLeftButton, 0, 3, 3);
    EXPECT_EQ(formDowns, 0);
    EXPECT_EQ(formMoves, 0);
    EXPECT_EQ(pictureMoves, 1);
    EXPECT_EQ(pictureX, 7.0f);   // pixels, while the form counts in twips
}

}  // namespace
