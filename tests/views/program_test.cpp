// The timing views of the real program: started offscreen in demo mode
// (the "Reset Hardware" box answered with Cancel, the start-up dialog with
// its OK, in the one-monitor and the several-monitor layout), view 0 shows
// the demo pattern, the three cursor lines and the time of the last data.
#include <gtest/gtest.h>

#include "support/program_fixture.h"

#include <unistd.h>

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/msgbox_recorder.h"
#include "platform/sysinfo.h"
#include "toolkit/base.h"
#include "views/drawdriver.h"
#include "views/form1.h"
#include "views/viewstate.h"
#include "core/mdi_sdi_form.h"
#include "core/numtext.h"
#include "views/rows.h"

using namespace quintar;

namespace {

class ProgramViews : public testing_support::ProgramFixtureT<::testing::TestWithParam<bool>> {
protected:
    void SetUp() override
    {
        ProgramFixtureT::SetUp();
        StartDemo([this](MDI_SDI &d) {
            if (GetParam())
                d.Option1[1].simulateClick();   // several monitors: top-level views
        });
    }
    uint32_t Pixel(int x, int y) { return tk::FromQColor(TimingViews[0]->Picture1->image().pixelColor(x, y)); }
    // Pixels of `colour` in column x from the top of the picture to RowY.
    int Column(int x, uint32_t colour)
    {
        int n = 0;
        for (int y = 0; y < RowY; ++y)
            n += Pixel(x, y) == colour;
        return n;
    }
};

TEST_P(ProgramViews, ViewZeroShowsTheDemoPatternCursorsAndCaption)
{
    ASSERT_TRUE(TimingViews[0]);
    ASSERT_EQ(TimingViews[0]->IsTopLevelView(), GetParam());
    form1 &view0 = *TimingViews[0];
    EXPECT_EQ(view0.Caption().rfind("Timing view  1   ", 0), 0u) << view0.Caption();
    EXPECT_EQ(view0.Caption().size() - view0.Caption().rfind("   time of last data= 0ms"), 25u) << view0.Caption();

    // Channel 0 of the demo pattern is low for samples 0..127 and high for
    // 128..255; the view shows one sample per pixel from sample 0.
    ASSERT_EQ(CaptureData.Sample(0, 50, 0) & 1, 0);
    ASSERT_EQ(CaptureData.Sample(0, 200, 0) & 1, 1);
    ASSERT_EQ(PixelsPerSample[0], 1.0f);
    ASSERT_EQ(ViewPos[0][3], 0);
    bool found = false;
    CurView = 0;
    for (const TimingRow &row : TimingRows(0, view0.VScroll1->Value(), view0.VScroll2->Value())) {
        if (TrackSource[0][row.row] != 30)
            continue;
        found = true;
        const auto colour = static_cast<uint32_t>(ColorTable[row.row + 6]);
        const int s = TrackHeight[0][row.row] + 6;
        EXPECT_EQ(Pixel(50, row.top + 3 * s), colour);
        EXPECT_EQ(Pixel(200, row.top + s), colour);
        EXPECT_NE(Pixel(50, row.top + s), colour);
        EXPECT_EQ(Pixel(128, row.top + 2 * s), colour) << "the change stroke";
    }
    EXPECT_TRUE(found) << "channel 0 is one of the shown rows";

    // Cursors A, B and T at samples 80, 560 and 320, in their labels' colours.
    ASSERT_GT(RowY, 300);
    EXPECT_GT(Column(80, view0.Label1->ForeColor()), RowY * 2 / 5);
    EXPECT_GT(Column(560, view0.Label2->ForeColor()), RowY * 2 / 5);
    EXPECT_GT(Column(320, view0.Label3->ForeColor()), RowY * 2 / 5);
    EXPECT_EQ(view0.Label1->ForeColor(), static_cast<uint32_t>(ColorTable[1]));

    // The row column shows the levels at the cursors: channel 0 at A (80) is 0.
    EXPECT_EQ(RowBitsA[8], 0);
    EXPECT_EQ(RowBitsB[8], CaptureData.Sample(0, 560, 0) & 1);
}

// "State of logic analyzer" as a user sees it: the view redrawn whole, rows
// and all, and the picture read from what the widget paints. The header
// ("Position" at text column 5) stands at RowY and listing line m (its
// position at column 5) at RowY + 20 x (m + 1); each band of 20 pixel rows
// is compared with the same text printed at a known place on a second
// picture, so the check holds for any font the picture gets.
TEST_P(ProgramViews, StateListingHeaderAndLinesStandTwentyPixelsApart)
{
    Velmar &main = DefaultForm<Velmar>();
    main.munsTATEview->simulateClick();
    ASSERT_TRUE(main.munsTATEview->Checked());
    tk::DoEvents();
    form1 &view0 = *TimingViews[0];
    const int listTop = RowY;
    ASSERT_GT(listTop, 0);
    const QImage shown = view0.Picture1->widget()->grab().toImage();
    ASSERT_GE(shown.height(), listTop + 21 * 20);

    // The reference: a hidden view's picture, in the same font.
    tk::PictureBox &ref = *TimingViews[1]->Picture1;
    ref.Cls();
    ref.Tab(5);
    const int left = static_cast<int>(ref.CurrentX());
    ref.Tab(17);
    const int right = static_cast<int>(ref.CurrentX());
    ASSERT_GT(right, left);
    const QColor white(255, 255, 255);
    const auto expectBand = [&](const std::string &text, int top, const std::string &what) {
        ref.Cls();
        ref.setForeColor(tk::RGB(255, 255, 255));
        ref.setCurrentY(0);
        ref.Tab(5);
        ref.Print(text, false);
        const QImage &want = ref.image();
        int inked = 0, wrong = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = left; x < right; ++x) {
                const bool ink = want.pixelColor(x, y) == white;
                inked += ink;
                wrong += ink != (shown.pixelColor(x, top + y) == white);
            }
        ASSERT_GT(inked, 0) << what;
        EXPECT_EQ(wrong, 0) << what << " at y " << top;
    };
    expectBand("Position", listTop, "header");
    const int first = view0.ScrollBar1->Value();
    for (int m = 0; m < kStateListLines; ++m)
        expectBand(Str(first + m), listTop + 20 * (m + 1), "line " + std::to_string(m));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramViews, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "TopLevel" : "Child"; });

} // namespace
