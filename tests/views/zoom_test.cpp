// Zoom of the timing views: the zoom list, the scale it gives, and the
// placement of the view around its anchor, driven through the window's
// zoom lists and labels on both designs.
#include <gtest/gtest.h>

#include "core/numtext.h"
#include "dialogs/form2.h"
#include "view_window_fixture.h"
#include "views/redraw.h"
#include "views/zoom.h"
#include "core/mirrors.h"

using namespace quintar;

namespace {

class Zoom : public viewtest::BothWindows {};
using viewtest::Quietly;
using viewtest::QuietZoom;

} // namespace

// simulatePick goes through the list's own handler, so the pick must reach both ViewZoom and
// PixelsPerSample. The item data is the scale times 1000: 50000 stands for 50 pixels per sample,
// and 5 for 0.005.
TEST_P(Zoom, ListEntriesGiveIndexItemDataAndScale)
{
    Show();
    form1 &w = View();
    ASSERT_EQ(w.Combo2->ListCount(), 13);
    struct Case {
        int index;
        const char *caption;
        int32_t itemData;
        float scale;
    };
    const Case cases[] = {{5, "Magnify 1", 1000, 1.0f},
                          {12, "Magnify 1/200", 5, 0.005f},
                          {0, "Magnify 50", 50000, 50.0f},
                          {8, "Magnify 1/10", 100, 0.1f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        w.Combo2->simulatePick(c.index);
        EXPECT_EQ(w.Combo2->List(c.index), c.caption);
        EXPECT_EQ(w.Combo2->ItemData(c.index), c.itemData);
        EXPECT_EQ(ViewZoom[0], c.index);
        EXPECT_FLOAT_EQ(PixelsPerSample[0], c.scale);
    }
}

// The expected screen start is the anchor cursor less 300 pixels turned into samples, held at 0.
// At one pixel per sample, cursor A at 1000 gives 1000 - 300 = 700; at 1/200 the 300 pixels are
// 60000 samples, so the start would be negative and becomes 0.
TEST_P(Zoom, AnchorPlacesItsCursorThreeHundredPixelsIntoThePicture)
{
    Show();
    form1 &w = View();
    struct Case {
        int anchor, zoom;       // anchor chosen in Combo1, zoom in Combo2
        int32_t cursorA, cursorT, screenBefore, screenAfter;
    };
    const Case cases[] = {
        {0, 5, 1000, 320, 0, 700},      // "Magnify 1": cursor A at 1000
        {2, 0, 1000, 320, 0, 314},      // "Magnify 50": 300 pixels are 6 samples
        {0, 12, 100, 320, 0, 0},        // "Magnify 1/200": before the data, so 0
        {3, 5, 1000, 320, 2500, 2500},  // the screen stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " zoom " << c.zoom);
        ViewPos[0][0] = c.cursorA;
        ViewPos[0][2] = c.cursorT;
        ViewPos[0][3] = c.screenBefore;
        Quietly(*w.HScroll1, c.screenBefore);
        // Puts the list back to "Magnify 1" without its handler, so the zoom of the case before
        // does not carry over into the anchor pick.
        QuietZoom(w, 5);
        w.Combo1->simulatePick(c.anchor);
        w.Combo2->simulatePick(c.zoom);
        EXPECT_EQ(ZoomAnchor[0], c.anchor);
        EXPECT_EQ(ViewPos[0][3], c.screenAfter);
        EXPECT_EQ(w.HScroll1->Value(), c.screenAfter);
        EXPECT_EQ(w.Label12->Caption(), CStr(static_cast<long long>(c.screenAfter)));
        // The guard has to be down again after each zoom, whichever anchor was used.
        EXPECT_EQ(ScrollGuard, 0);
    }

    // The position labels choose the anchor and apply the zoom.
    QuietZoom(w, 5);
    // Cursor B is the anchor here: 2000 - 300 = 1700 at one pixel per sample.
    ViewPos[0][1] = 2000;
    w.Label7->simulateClick();
    EXPECT_EQ(ZoomAnchor[0], 1);
    EXPECT_EQ(ViewPos[0][3], 1700);
}

// Anchor 3 leaves the screen where it is, so the move from 8000 comes from the end limit alone.
// The limit is LastCursorPos - 1 = 8159 less the drawn width, which is why a redraw comes first
// and DrawWidth must be above 0.
TEST_P(Zoom, ScreenBeyondTheLastDrawnStretchIsPulledBack)
{
    Show();
    form1 &w = View();
    RedrawAllTimingViews();
    ASSERT_GT(DrawWidth, 0);
    ZoomAnchor[0] = 3;
    ViewPos[0][3] = 8000;
    w.Combo2->simulatePick(5);
    EXPECT_EQ(ViewPos[0][3], 8159 - DrawWidth);
    EXPECT_EQ(w.HScroll1->Value(), 8159 - DrawWidth);
}

// At half a pixel per sample and screen start 0, the targets 40, 400 and 800 lie 20, 200 and 400
// pixels into the picture. Cursor T is left at 320 when the delay is on or when 800 exceeds its
// bar's maximum.
TEST_P(Zoom, AnchorFourBringsTheCursorsIntoTheWindow)
{
    ViewZoom[0] = 6;   // "Magnify 1/2"
    Show();
    form1 &w = View();
    struct Case {
        uint8_t delayOn;
        int32_t triggerMax;
        int32_t a, b, t;   // expected cursors; start values 80, 560, 320
    };
    const Case cases[] = {
        {0, 8159, 40, 400, 800},
        {1, 8159, 40, 400, 320},   // T stays while the delay is on
        {0, 700, 40, 400, 320},    // T's target lies beyond its bar
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.triggerMax);
        const int32_t start[3] = {80, 560, 320};
        tk::ScrollBar *bars[3] = {w.HScroll3.get(), w.HScroll5.get(), w.HScroll6.get()};
        // BusyFill keeps the bar handlers still while bars and ViewPos are brought to the same
        // start values. The T bar gets its maximum first, and 320 fits under both maxima used.
        BusyFill = 33;
        w.HScroll6->setMax(c.triggerMax);
        for (int k = 0; k < 3; ++k) {
            bars[k]->setValue(start[k]);
            ViewPos[0][k] = start[k];
        }
        BusyFill = 0;
        TrigDelayOn = c.delayOn;
        w.Label11->simulateClick();
        EXPECT_EQ(ViewPos[0][0], c.a);
        EXPECT_EQ(ViewPos[0][1], c.b);
        EXPECT_EQ(ViewPos[0][2], c.t);
        EXPECT_EQ(w.Label6->Caption(), CStr(static_cast<long long>(c.a)));
        EXPECT_EQ(w.HScroll5->Value(), c.b);
        EXPECT_EQ(w.HScroll6->Value(), c.t);
        EXPECT_EQ(ViewPos[0][3], 0);
        EXPECT_EQ(ScrollGuard, 0);
    }
}

// If the scroll applied the zoom again, anchor 0 would pull the screen to 1000 - 6 = 994 instead
// of leaving it at 2000.
TEST_P(Zoom, ScreenMovesAtTheFirstEntryDoNotReapplyTheZoom)
{
    ViewZoom[0] = 0;   // "Magnify 50"
    ZoomAnchor[0] = 0;
    Show();
    form1 &w = View();
    ViewPos[0][0] = 1000;
    w.HScroll1->setValue(2000);
    EXPECT_EQ(ViewPos[0][3], 2000);
    EXPECT_EQ(w.HScroll1->Value(), 2000);
}

// With no entry selected, SetViewZoom must leave the stored zoom alone, while ApplyViewZoom falls
// back to entry 0 and its scale of 50.
TEST_P(Zoom, ListWithoutSelection)
{
    Show();
    form1 &w = View();
    QuietZoom(w, -1);
    CurView = 0;
    ViewZoom[0] = 7;
    SetViewZoom();
    EXPECT_EQ(ViewZoom[0], 7);   // nothing to keep

    ZoomAnchor[0] = 3;
    ApplyViewZoom();
    EXPECT_EQ(w.Combo2->ListIndex(), 0);
    EXPECT_EQ(ViewZoom[0], 0);
    EXPECT_FLOAT_EQ(PixelsPerSample[0], 50.0f);
}

// The 8k depth allows entries up to 8, "Magnify 1/10": view 0 drops from 12 to 8, and view 1 at 4
// is within the limit and stays. The longer depth is selected under BusyFill so that only the
// later pick of "8k" runs the handler.
TEST_P(Zoom, ShorterDepthLowersTheZoomOfTheViewsBeyondItsLimit)
{
    ViewZoom[0] = 12;
    ViewZoom[1] = 4;
    Show({0, 1});
    Form2 &params = DefaultForm<Form2>();
    BusyFill = 33;
    RebuildMemoryDepthList();
    params.Combo3[0].setListIndex(2);   // "256k"
    BusyFill = 0;
    params.Combo3[0].simulatePick(0);   // "8k"
    EXPECT_EQ(View(0).Combo2->ListIndex(), 8);
    EXPECT_EQ(ViewZoom[0], 8);
    EXPECT_FLOAT_EQ(PixelsPerSample[0], 0.1f);
    EXPECT_EQ(View(1).Combo2->ListIndex(), 4);
    EXPECT_EQ(ViewZoom[1], 4);
}

// Bool() yields false and true, so each test runs once on form1 children and once on sdiform1
// windows.
INSTANTIATE_TEST_SUITE_P(Designs, Zoom, ::testing::Bool(), viewtest::WindowKindName);
