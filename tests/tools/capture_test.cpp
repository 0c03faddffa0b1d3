// Captures through the File > "&Print..." items of the running program:
// the whole screen (from the platform's grab, and from the program's own
// windows where the platform refuses one), a timing-view window with its
// frame, a view that is closed, and the palette of a 256-colour display.
#include <gtest/gtest.h>

#include "print_fixture.h"

#include <QApplication>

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

} // namespace
