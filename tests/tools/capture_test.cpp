// Captures through the File > "&Print..." items of the running program:
// the whole screen (from the platform's grab, and from the program's own
// windows where the platform refuses one), a timing-view window with its
// frame, a view that is closed, the palette of a 256-colour display, and,
// on a real X server, the screen just after the menus closed.
#include <gtest/gtest.h>

#include "print_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/capture.h"

using namespace printtest;

namespace {

class ViewCapture : public PrintProgramT<::testing::TestWithParam<bool>> {
protected:
    void SetUp() override
    {
        PrintProgramT::SetUp();
        Start(GetParam());
    }
    // Where the view's waveform picture lies in a capture of its window.
    static QPoint WaveformAt(form1 &view)
    {
        QWidget *w = view.window();
        QPoint at = view.Picture1->widget()->mapTo(w, QPoint(0, 0));
        if (w->isWindow())
            at += w->geometry().topLeft() - w->frameGeometry().topLeft();
        return at;
    }
};

// "&Timing View1" captures view 0's window at its outer size; the waveform
// sits in it where it is on the screen, below the caption of a child window.
TEST_P(ViewCapture, TheViewWindowWithItsFrame)
{
    form1 &view = *TimingViews[0];
    ASSERT_TRUE(view.Visible());
    main->mnuPrintOut[2].simulateClick();
    const QImage &picture = Captured();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), tk::PixelsFromTwips(view.Width()));
    EXPECT_EQ(picture.height(), tk::PixelsFromTwips(view.Height()));
    const QPoint at = WaveformAt(view);
    if (!GetParam()) {
        EXPECT_GT(at.y(), 10) << "the child window's caption bar is part of the picture";
    }
    EXPECT_GT(Matching(picture, view.Picture1->image(), at), 0.95);

    frmPrintPreview *preview = LoadedForm<frmPrintPreview>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->Visible());
}

// A view whose window is closed (or that was never shown) cannot be
// captured: the picture stays the previous one and the preview still opens.
TEST_P(ViewCapture, AClosedViewKeepsThePreviousPicture)
{
    main->mnuPrintOut[2].simulateClick();
    const QImage before = Captured();
    ASSERT_FALSE(before.isNull());
    ASSERT_TRUE(UnloadForm<frmPrintPreview>());

    TimingViews[0]->window()->close();
    tk::DoEvents();
    ASSERT_FALSE(TimingViews[0]->window()->isVisible());
    for (int index : {2, 3, 11}) {
        main->mnuPrintOut[index].simulateClick();
        EXPECT_EQ(Captured(), before) << index;
    }
    frmPrintPreview *preview = LoadedForm<frmPrintPreview>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->Visible());
    EXPECT_EQ(preview->PreviewPicture(), before);
}

// On a 256-colour palette display the picture carries a colour table of 256
// entries; on other displays it has none.
TEST_P(ViewCapture, PaletteOnlyOnA256ColourDisplay)
{
    const struct {
        int depth;
        bool palette;
    } cases[] = {{8, true}, {16, false}, {24, false}, {32, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.depth);
        tk::SetScreenDepthForTest(c.depth);
        DefaultForm<frmPrint>().PrintOption(2);
        const QImage &picture = Captured();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.colorCount(), c.palette ? 256 : 0);
        EXPECT_EQ(picture.format() == QImage::Format_Indexed8, c.palette);
        EXPECT_EQ(picture.width(), tk::PixelsFromTwips(TimingViews[0]->Width()));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ViewCapture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "TopLevelViews" : "ChildViews");
                         });

// "Print &Screen" captures the whole screen at its pixel size with the main
// window in it, from the platform's grab and, where the platform refuses
// one, from the program's own windows on a black screen.
TEST_F(PrintProgram, TheWholeScreenWithTheMainWindow)
{
    Start();
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "grab refused" : "platform grab");
        tk::SetScreenGrabRefusedForTest(refused);
        DefaultForm<frmPrint>().PrintOption(0);
        const QImage &picture = Captured();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.width(), tk::ScreenPixelWidth());
        EXPECT_EQ(picture.height(), tk::ScreenPixelHeight());
        QWidget *w = main->window();
        EXPECT_GT(Matching(picture, w->grab().toImage(), w->geometry().topLeft()), 0.95);
        if (refused) {
            // A point of the screen outside every window stays black.
            QRegion covered;
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->isVisible())
                    covered += t->frameGeometry();
            const QPoint corner(picture.width() - 1, picture.height() - 1);
            if (!covered.contains(corner)) {
                EXPECT_EQ(picture.pixel(corner) & 0xFFFFFF, 0u);
            }
        }
    }
    main->mnuPrintOut[0].simulateClick();
    EXPECT_EQ(Captured().size(), QSize(tk::ScreenPixelWidth(), tk::ScreenPixelHeight()));
    ASSERT_NE(LoadedForm<frmPrintPreview>(), nullptr);
}

// ---------------------------------------------------------------- a real X server

// Holds back the X server's expose events while it lives, as a busy or slow
// connection delivers them only after the menu command has run.
class ExposesHeldBack : public QAbstractNativeEventFilter {
public:
    ExposesHeldBack() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~ExposesHeldBack() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        constexpr uint8_t kExpose = 12; // the core protocol's Expose
        return type == "xcb_generic_event_t" && (static_cast<const uint8_t *>(message)[0] & 0x7F) == kExpose;
    }
};

// The share of the pixels of the screen rectangle `r` that the picture and
// the window's own rendering have alike.
double LikeTheWindow(const QImage &picture, QWidget *window, const QRect &r)
{
    const QRect inside = r & window->geometry();
    return Matching(picture.copy(inside), window->grab(inside.translated(-window->geometry().topLeft())).toImage(),
                    QPoint(0, 0));
}

// The program on an X server: the File menu and its "&Print..." drop-down
// are open over the main window, and "Print &Screen" is clicked. The
// picture shows the main window where the menus were, however late the
// server's expose events come. Run by the test below in a process of its
// own, with an X server of its own.
TEST_F(PrintProgram, DISABLED_OnAnXServerTheMenusJustClosedAreNotInThePicture)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    Start();
    QWidget *w = main->window();
    w->move(0, 0);
    QScreen *screen = QGuiApplication::primaryScreen();
    auto onScreen = [screen](QWidget *widget) {
        const QRect g = widget->geometry();
        const QImage shown = screen->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
        return Matching(shown, widget->grab().toImage(), QPoint(0, 0)) > 0.95;
    };
    ASSERT_TRUE(PumpUntil([&] { return w->isVisible() && onScreen(w); })) << "the main window is not drawn";

    QMenu *file = main->mnuFile->menu();
    QMenu *print = main->mnuPrint->menu();
    ASSERT_TRUE(file != nullptr && print != nullptr);
    file->popup(w->mapToGlobal(QPoint(60, 80)));
    file->setActiveAction(main->mnuPrint->action());
    ASSERT_TRUE(PumpUntil([&] { return print->isVisible() && onScreen(file) && onScreen(print); }))
        << "the menus are not drawn";
    const QRect menus[] = {file->geometry(), print->geometry()};
    for (const QRect &r : menus)
        ASSERT_TRUE(w->geometry().contains(r)) << "the menus lie over the main window";

    {
        ExposesHeldBack held;
        const QPoint at = print->actionGeometry(main->mnuPrintOut[0].action()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, print->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(print, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, print->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(print, &release);
    }
    EXPECT_FALSE(file->isVisible());
    const QImage &picture = Captured();
    ASSERT_EQ(picture.size(), screen->geometry().size()) << "Print Screen ran";
    for (const QRect &r : menus)
        EXPECT_GT(LikeTheWindow(picture, w, r), 0.95) << "menu pixels at " << r.x() << "," << r.y();
}

// Starts an X server on a free display; stopped with the object.
class XServer {
public:
    XServer()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                    "tcp", static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(devnull);
        ::close(fds[1]);
        // The server writes its display number and a line end once it listens.
        std::string number;
        char c = 0;
        while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (c == '\n' && !number.empty())
            display_ = ":" + number;
    }
    ~XServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string &display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(ScreenCaptureOnAnXServer, TheMenusJustClosedAreNotInThePicture)
{
    if (::access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    char self[PATH_MAX] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string command = "DISPLAY=" + x.display() + " QT_QPA_PLATFORM=xcb '" + self +
                                "' --gtest_also_run_disabled_tests"
                                " --gtest_filter=PrintProgram.DISABLED_OnAnXServerTheMenusJustClosedAreNotInThePicture"
                                " 2>&1";
    std::FILE *pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        out += line;
    const int status = ::pclose(pipe);
    if (out.find("Could not load the Qt platform plugin \"xcb\"") != std::string::npos)
        GTEST_SKIP() << "Qt's X11 platform plugin is not installed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

} // namespace
