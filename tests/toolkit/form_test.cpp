/*
 * Runs forms, MDI windows, message boxes and timers through their public calls and checks state,
 * event counts and geometry. Most tests build their windows on the stack, show them and pump
 * tk::DoEvents before reading sizes that the window system settles. Outer sizes are in twips, 15
 * to a pixel, while inner sizes follow the form's scale mode. ViewForm counts its load and unload
 * events, so a test can tell how often each handler ran.
 */
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "fixture.h"
#include "platform/msgbox_recorder.h"

namespace {

// A form class as the program writes them; the same class serves as an MDI
// child and as a top-level window.
class ViewForm : public tk::Form {
public:
    // The form base is complete before HScroll1 is built, so passing *this as its container is
    // valid. The Move below runs while the form still has its default twips scale.
    explicit ViewForm(tk::MdiForm* parent) : tk::Form(parent), HScroll1(*this, tk::Orientation::Horizontal, tk::ScrollRange::Int32) {
        Load = [this] { ++loads; };
        Unload = [this](int& cancel) {
            ++unloads;
            // A nonzero cancel refuses the unload, so setting keep to 1 holds the form open. The
            // count goes up either way.
            cancel = keep;
        };
        HScroll1.Move(0, 0, 4575, 105);
    }
    tk::ScrollBar HScroll1;
    int loads = 0, unloads = 0, keep = 0;
};

// Does not use the shared pixel-scale form, because these tests need their own top-level and MDI
// windows. The constructor makes the application exist before a test body creates a widget.
class ToolkitForm : public ::testing::Test {
protected:
    ToolkitForm() { tk::EnsureApplication(); }
};

TEST_F(ToolkitForm, TheSameFormClassAsMdiChildAndAsTopLevelWindow) {
    tk::MdiForm main;
    main.Move(0, 0, 12000, 9000);
    main.Show();
    // The MDI form is declared first so that it outlives its child.
    ViewForm child(&main);
    ViewForm top(nullptr);
    for (ViewForm* f : {&child, &top}) {
        f->setCaption("Timing view  1");
        f->Move(0, 0, 16200, 10000);
        f->setScaleMode(tk::ScaleMode::Pixels);
        f->Show();
    }
    tk::DoEvents();

    EXPECT_TRUE(child.IsMdiChild());
    ASSERT_NE(qobject_cast<QMdiSubWindow*>(child.window()), nullptr);
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main.ActiveForm(), &child);
    EXPECT_FALSE(child.window()->isWindow());
    EXPECT_FALSE(top.IsMdiChild());
    EXPECT_TRUE(top.window()->isWindow());
    for (ViewForm* f : {&child, &top}) {
        EXPECT_TRUE(f->Visible());
        EXPECT_EQ(f->loads, 1);
        EXPECT_EQ(f->Width(), 16200);
        EXPECT_EQ(f->window()->windowTitle(), QString("Timing view  1"));
        // The inner size is in the form's unit (pixels), inside the frame.
        EXPECT_GT(f->ScaleWidth(), 1000);
        // 16200 twips are 1080 pixels, which is the upper bound because the frame can only take
        // away from it.
        EXPECT_LE(f->ScaleWidth(), 1080);
        // Placed at 4575 twips in the constructor; after the switch to pixels the same bar reads
        // 4575 / 15 = 305.
        EXPECT_EQ(f->HScroll1.Width(), 305);
    }
}

TEST_F(ToolkitForm, ResizeRunsWhenTheInnerSizeChanges) {
    ViewForm f(nullptr);
    int resizes = 0;
    f.Resize = [&] { ++resizes; };
    f.Show();
    tk::DoEvents();
    // Showing the form may already have run Resize, so the count is compared with this baseline
    // and not with zero.
    const int before = resizes;
    f.setWidth(9000);
    tk::DoEvents();
    EXPECT_GT(resizes, before);
    EXPECT_EQ(f.Width(), 9000);
    // The inner width, in twips by default, is the outer one less the frame.
    EXPECT_EQ(f.ScaleWidth(), tk::TwipsFromPixels(f.surface()->width()));
    EXPECT_LE(f.ScaleWidth(), 9000);
}

TEST_F(ToolkitForm, UnloadRunsQueryUnloadAndUnloadAndMayBeCancelled) {
    tk::MdiForm main;
    main.Show();
    ViewForm child(&main);
    ViewForm top(nullptr);
    std::vector<int> modes;
    for (ViewForm* f : {&child, &top}) {
        f->QueryUnload = [&](int&, int mode) { modes.push_back(mode); };
        f->Show();
        f->keep = 1;
        f->window()->close();  // the close box
        EXPECT_TRUE(f->Visible());
        EXPECT_TRUE(f->Loaded());
        f->keep = 0;
        f->window()->close();
        EXPECT_FALSE(f->Visible());
        EXPECT_FALSE(f->Loaded());
        // The refused close counts too: one Unload with keep at 1 and one with keep at 0.
        EXPECT_EQ(f->unloads, 2);
        f->Show();  // loads again
        EXPECT_EQ(f->loads, 2);
        EXPECT_TRUE(tk::Unload(*f));
        EXPECT_FALSE(f->Visible());
    }
    // Three entries for each form: the refused close and the accepted close give mode 0, and
    // tk::Unload from code gives mode 1. QueryUnload runs even when Unload then cancels.
    EXPECT_EQ(modes, (std::vector<int>{0, 0, 1, 0, 0, 1}));
    // The subwindow was only hidden: showing again works.
    child.Show();
    EXPECT_TRUE(child.window()->isVisible());
}

struct Dialog : tk::Form {
    Dialog() : tk::Form(nullptr), Text1(*this) {}
    tk::TextBox Text1;
};

TEST_F(ToolkitForm, AutoFormIsCreatedAfreshAfterItUnloads) {
    tk::AutoForm<Dialog> dlg;
    EXPECT_FALSE(dlg.exists());
    dlg->Show();
    dlg->Text1.setText("edited");
    // Two accesses in a row must yield the same instance while it stays loaded.
    Dialog* first = &dlg.get();
    EXPECT_EQ(&dlg.get(), first);
    // Closing empties the holder at once, though the object itself lives until the event loop
    // deletes it. The pointer in first must not be used after that.
    first->window()->close();
    EXPECT_FALSE(dlg.exists());
    // This access creates a new Dialog, so the edit made in the first one is gone.
    EXPECT_EQ(dlg->Text1.Text(), "");
    tk::DoEvents();  // the old one is deleted from the event loop
}

TEST_F(ToolkitForm, PlaceWindowMovesAndSetsTheTopmostState) {
    ViewForm dlg(nullptr);
    dlg.Show();
    const QSize size = dlg.window()->size();
    // The position is in screen pixels, unlike Move, and the size must stay as it was.
    tk::PlaceWindow(dlg, tk::HWND_TOPMOST, 500, 30);
    EXPECT_TRUE(dlg.IsTopmost());
    EXPECT_TRUE(dlg.Visible());
    EXPECT_EQ(dlg.window()->pos(), QPoint(500, 30));
    EXPECT_EQ(dlg.window()->size(), size);
    tk::PlaceWindow(dlg, 5, 100, 120);  // top without the topmost style change
    EXPECT_TRUE(dlg.IsTopmost());
    tk::PlaceWindow(dlg, tk::HWND_NOTOPMOST, 100, 120);
    EXPECT_FALSE(dlg.IsTopmost());
    EXPECT_TRUE(dlg.Visible());
    // Left and Top report twips: 100 * 15 = 1500 and 120 * 15 = 1800.
    EXPECT_EQ(dlg.Left(), 1500);
    EXPECT_EQ(dlg.Top(), 1800);
}

TEST_F(ToolkitForm, MdiFormStripHoldsControls) {
    tk::MdiForm main;
    main.setStripHeight(420);
    tk::TextBox text(main);
    text.Move(4300, 10, 750, 375);
    main.Show();
    tk::DoEvents();
    EXPECT_EQ(main.surface()->height(), 28);
    // 4300 / 15 is 286.67, which rounds to 287 and is not cut to 286. The strip height of 420
    // twips is exactly 28 pixels.
    EXPECT_EQ(text.widget()->x(), 287);
    EXPECT_GE(main.mdiArea()->y(), 28);
}

TEST_F(ToolkitForm, MsgBoxGoesThroughThePlatformHook) {
    qsys::MessageBoxRecorder boxes;
    // The prepared answer serves the first box; the second, with none prepared, returns vbOK.
    boxes.answer(tk::vbNo);
    EXPECT_EQ(tk::MsgBox("This file already exists. Overwrite File?", tk::vbYesNo, "Save"), tk::vbNo);
    EXPECT_EQ(tk::MsgBox("Model or Version not match!!"), tk::vbOK);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.at(0).caption, "Save");
    EXPECT_EQ(boxes.at(0).type, 4u);
    EXPECT_EQ(boxes.at(1).text, "Model or Version not match!!");
}

TEST_F(ToolkitForm, TimerRunsWhileEnabledWithAnInterval) {
    tk::Timer t;
    int ticks = 0;
    t.TimerEvent = [&] {
        ++ticks;
        t.setEnabled(false);  // one-shot, as the redraw timers do
    };
    EXPECT_FALSE(t.running());  // Interval 0: off
    t.setInterval(1);
    EXPECT_TRUE(t.running());
    // The clock bounds the wait at five seconds, so a timer that never fires fails the test and
    // does not hang it.
    QElapsedTimer clock;
    clock.start();
    while (ticks == 0 && clock.elapsed() < 5000) tk::DoEvents();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(t.running());
    t.setEnabled(true);
    // Enabled alone is not enough: an interval of 0 stops the timer again.
    t.setInterval(0);
    EXPECT_FALSE(t.running());
}

}  // namespace
