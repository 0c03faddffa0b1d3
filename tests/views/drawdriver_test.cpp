// The drawing driver: which rows are drawn where and from which plane, the
// width handed to the view library, the trigger offset of the data set, the
// caption, the drag throttle and the state listing.
#include <gtest/gtest.h>

#include <vector>

#include "core/gxcalls.h"
#include "drawing_fixture.h"
#include "platform/raster.h"
#include "views/drawdriver.h"

using namespace quintar;
using drawtest::DrawingFixture;
using drawtest::RowColour;

namespace {

class DrawDriver : public DrawingFixture {
protected:
    void SetUp() override { Stage(); }
    void Draw(int v = 0)
    {
        CurView = v;
        RefreshTimingView();
    }
    // Top of display row 8, the first channel row of the built-in rows
    // (rows 0..7 are bus rows of height code 2).
    static constexpr int kRow8Top = -5 + 8 * 26;
    static constexpr int kHigh = kRow8Top + 6, kLow = kRow8Top + 18;
};

TEST_F(DrawDriver, RowSelectionSpacingAndPlanes)
{
    struct RowSetup {
        int source, height, hidden;
    };
    // 0 bus; 1 channel 41; 2 hidden; 3 channel 5, unavailable; 4 channel 100;
    // 5 channel 165; 6 bus.
    const RowSetup rows[7] = {{3, 0, 0}, {71, 0, 0}, {32, 0, 1}, {35, 0, 0}, {130, 5, 0}, {195, 1, 0}, {7, 0, 0}};
    for (int r = 0; r < 7; ++r) {
        TrackSource[0][r] = static_cast<uint8_t>(rows[r].source);
        TrackHeight[0][r] = static_cast<uint8_t>(rows[r].height);
        TrackHidden[0][r] = static_cast<uint8_t>(rows[r].hidden);
    }
    for (int n : {41, 100, 165})
        ChannelAvailable[n] = 1;
    ChannelAvailable[5] = 0;

    struct Case {
        const char *what;
        bool perBoard;   // the layout view 0's data set was filled in
        int lastRow, first, span;
        std::vector<TimingRow> want;
    };
    const Case cases[] = {
        {"packed planes; pitch 18 for code 0, 38 for code 5",
         false, 167, 0, 6,
         {{0, 0, 0, -5}, {1, 5, 1, 13}, {4, 12, 4, 31}, {5, 20, 5, 69}, {6, 0, 0, 91}}},
        {"six planes per board in the per-board layout, none added from channel 160 on",
         true, 167, 0, 6,
         {{0, 0, 0, -5}, {1, 6, 1, 13}, {4, 14, 4, 31}, {5, 20, 5, 69}, {6, 0, 0, 91}}},
        {"rows above the first shown row take no space", false, 167, 1, 3, {{1, 5, 1, -5}, {4, 12, 4, 13}}},
        {"the span ends at LastRow", false, 4, 0, 40, {{0, 0, 0, -5}, {1, 5, 1, 13}, {4, 12, 4, 31}}},
    };
    for (const Case &c : cases) {
        CaptureData.SetPerBoard(ViewBuffer[0], c.perBoard);
        LastRow = c.lastRow;
        const std::vector<TimingRow> got = TimingRows(0, c.first, c.span);
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].row, c.want[i].row) << c.what << " #" << i;
            EXPECT_EQ(got[i].plane, c.want[i].plane) << c.what << " #" << i;
            EXPECT_EQ(got[i].bit, c.want[i].bit) << c.what << " #" << i;
            EXPECT_EQ(got[i].top, c.want[i].top) << c.what << " #" << i;
        }
    }
}

TEST_F(DrawDriver, ChannelRowsReadTheirPlaneOfTheDataSetsLayout)
{
    // Row 8 shows channel 45: plane 5 in the packed layout, plane 6 in the
    // per-board layout. The layout is the data set's, whatever the rate code
    // is now (rate code 0 with an external clock downloads packed planes).
    TrackSource[0][8] = 30 + 45;
    ChannelAvailable[45] = 1;
    SetChannel(45, 100, 200, 1, 0, 5);
    SetChannel(45, 300, 400, 1, 0, 6);
    const uint32_t colour = RowColour(8);
    struct Case {
        bool perBoard;
        int rate;
        int highX, lowX;
    };
    for (const Case c : {Case{false, 4, 150, 350}, Case{false, 0, 150, 350}, Case{true, 0, 350, 150},
                         Case{true, 4, 350, 150}}) {
        SCOPED_TRACE(testing::Message() << "per-board " << c.perBoard << ", rate " << c.rate);
        CaptureData.SetPerBoard(0, c.perBoard);
        RateCode = static_cast<uint8_t>(c.rate);
        Draw();
        EXPECT_EQ(Pixel(0, c.highX, kHigh), colour);
        EXPECT_EQ(Pixel(0, c.lowX, kLow), colour);
        EXPECT_NE(Pixel(0, c.highX, kLow), colour);
    }
}

TEST_F(DrawDriver, EachDataSetKeepsItsOwnTriggerOffset)
{
    // Data set 1 was filled by a capture that found its trigger 50 samples
    // in; a draw of view 0 showing it draws from sample 50 on and leaves the
    // offset as it is, while the pixel shift is cleared.
    ViewBuffer[0] = 1;
    BufferInfo[1][0] = 50;
    BufferInfo[1][3] = 9;
    BufferInfo[0][0] = 7;
    SetChannel(0, 150, 250, 1, 1);
    Draw();
    EXPECT_EQ(BufferInfo[1][0], 50);
    EXPECT_EQ(BufferInfo[1][3], 0);
    EXPECT_EQ(BufferInfo[0][0], 7);
    EXPECT_EQ(Pixel(0, 150, kHigh), RowColour(8));
    EXPECT_EQ(Pixel(0, 90, kLow), RowColour(8));
    EXPECT_EQ(Pixel(0, 210, kLow), RowColour(8));
}

// The rows end with the last position whose sample the data set holds:
// position p shows sample p + the trigger offset, and pixel x shows position
// first + x / g magnified (g pixels per sample) and positions first + xg to
// first + (x + 1)g - 1 compressed (g samples per pixel), so the row is
// (held - offset - first) x g pixels wide, or that count / g rounded down.
TEST_F(DrawDriver, RowWidthFollowsTheDataAndNeverExceedsTheLibrarysLimit)
{
    form1 &w = View(0);
    for (int32_t g = 0; g < kLaneGroups; ++g)   // an 8k capture
        CaptureData.SetHeldGroup(0, g, {0, 8192});
    struct Case {
        uint8_t zoom;
        int first, offset;
        int32_t want; // -1: the drawing width
    };
    const Case cases[] = {
        {5, 0, 0, -1},        // 8192 samples at one pixel each fill the screen
        {12, 0, 0, 40},       // 8192 / 200 = 40.96: the 41st pixel would need samples past 8191
        {12, 0, 50, 40},      // 8142 / 200 = 40.71
        {5, 8000, 0, 192},    // 192 samples left
        {5, 8000, 150, 42},   // the offset shortens the row
        {0, 8190, 0, 100},    // two samples at 50 pixels each
        {6, 8000, 0, 96},     // 192 / 2
        {5, 8100, 100, 0},    // no position on screen is data
        {5, 8150, 100, 0},
    };
    for (const Case &c : cases) {
        ViewZoom[0] = c.zoom;
        PixelsPerSample[0] = static_cast<float>(1.0 / kZoomSamplesPerPixel[c.zoom]);
        BufferInfo[0][0] = c.offset;
        ViewPos[0][3] = c.first;
        Draw();
        EXPECT_EQ(DrawWidth, static_cast<int32_t>(w.ScaleWidth()) - w.Picture1->Left() - 2);
        EXPECT_EQ(DataEndX, c.want >= 0 ? c.want : DrawWidth) << int(c.zoom) << " " << c.first << " " << c.offset;
    }

    // A window wider than the library can draw.
    w.Move(0, 0, 3300 * tk::TwipsPerPixel, 800 * tk::TwipsPerPixel);
    w.Picture1->setWidth(3100);
    tk::DoEvents();
    ViewZoom[0] = 5;
    PixelsPerSample[0] = 1;
    BufferInfo[0][0] = 0;
    ViewPos[0][3] = 0;
    Draw();
    ASSERT_GT(DrawWidth, kMaxRowWidth);
    EXPECT_EQ(DataEndX, kMaxRowWidth);
}

// Past the data's end the rows show nothing at any zoom: bus rows (rows 0
// to 7), which the library draws on past the width it is given, and
// channel rows alike. An 8k capture whose trigger offset is 150 ends at
// position 8042; every byte group changes at every sample it holds.
TEST_F(DrawDriver, NothingIsDrawnPastTheDataEnd)
{
    form1 &w = View(0);
    for (int32_t g = 0; g < kLaneGroups; ++g)
        CaptureData.SetHeldGroup(0, g, {0, 8192});
    for (int p = 0; p < 5; ++p)
        for (int s = 0; s < 8192; ++s)
            CaptureData.Sample(p, s, 0) = static_cast<uint8_t>(s * 37 + p * 11 + 1);
    CaptureData.ClearUnheld(0);
    BufferInfo[0][0] = 150;
    ViewPos[0][3] = 7900;
    struct Case {
        uint8_t zoom;
        int32_t dataEndX;   // (8042 - 7900) x g magnified, / g compressed
    };
    for (const Case c : {Case{0, 7100}, Case{3, 710}, Case{5, 142}, Case{7, 28}}) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom));
        ViewZoom[0] = c.zoom;
        PixelsPerSample[0] = static_cast<float>(1.0 / kZoomSamplesPerPixel[c.zoom]);
        Draw();
        ASSERT_EQ(DataEndX, std::min(c.dataEndX, DrawWidth));
        const QImage &img = w.Picture1->image();
        int busInk = 0, past = 0;
        for (int y = 0; y < RowY && y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const bool inked = tk::FromQColor(img.pixelColor(x, y)) != drawtest::kBackground;
                if (x >= DataEndX)
                    past += inked;
                else if (y < kRow8Top)
                    busInk += inked;
            }
        EXPECT_GT(busInk, 0) << "the bus rows are drawn up to the data's end";
        EXPECT_EQ(past, 0) << "inked pixels past the data's end";
    }
}

TEST_F(DrawDriver, CaptionShowsTheTimeOfTheShownDataSetsLastData)
{
    form1 &w = View(0);
    w.setCaption("Timing view " + Str(1));
    LastDataTime[0] = 1234;
    LastDataTime[1] = 98765;
    ViewBuffer[0] = 1;
    Draw();
    EXPECT_EQ(w.Caption(), "Timing view  1   time of last data= 1234ms");
    // Rebuilt from its first 15 characters: it does not grow any further.
    Draw();
    const std::string second = w.Caption();
    Draw();
    EXPECT_EQ(w.Caption(), second);
    EXPECT_EQ(second, "Timing view  1    time of last data= 1234ms");

    Data2Timing = 1;
    Draw();
    EXPECT_EQ(w.Caption(), "Timing view  1    time of last data= 98765ms");
}

TEST_F(DrawDriver, DragThrottleDrawsOnlyEveryTwentyFirstMove)
{
    struct Case {
        uint8_t dragging;
        int32_t moves;
        bool drawn;
    };
    for (const Case c : {Case{1, 20, false}, Case{1, 21, true}, Case{0, 5, true}}) {
        View(0).setCaption("before");
        Dragging = c.dragging;
        DragMoveCount = c.moves;
        Draw();
        EXPECT_EQ(View(0).Caption() != "before", c.drawn) << int(c.dragging) << " " << c.moves;
        EXPECT_EQ(DragMoveCount, c.drawn ? 0 : c.moves);
    }
}

TEST_F(DrawDriver, ListingTextsPerGroupBase)
{
    struct Case {
        int base, top;
        uint8_t b0, b1, b2;
        std::string want;
    };
    const Case cases[] = {
        {0, 23, 0x0A, 0xBC, 0x01, "01BC0A"},
        {0, 15, 0x0A, 0xBC, 0x01, "BC0A"},
        {0, 7, 0x0A, 0xBC, 0x01, "0A"},
        {1, 23, 1, 2, 3, " 197121"},
        {1, 7, 1, 2, 3, " 1"},
        {2, 23, 'A', 19, 'B', "BA"},          // codes below 20 print nothing
        {2, 15, 5, 19, 'B', ""},
        {2, 7, 20, 0, 0, std::string(1, '\x14')},
        {3, 3, 0, 0, 0, "0101"},
        {4, 7, 0, 0, 0, "RESET"},             // entry 2 of table USER0
        {5, 7, 0, 0, 0, ""},                  // no entry matched
        {8, 7, 0, 0, 0, ""},
    };
    const int g = 20, m = 3;
    for (const Case &c : cases) {
        GroupBase[g] = c.base;
        GroupTopBit[g] = c.top;
        StateValue[m][g][0] = c.b0;
        StateValue[m][g][1] = c.b1;
        StateValue[m][g][2] = c.b2;
        const char bits[] = {'1', '0', '1', '0'}; // bit 0 first
        for (int i = 0; i < 4; ++i)
            StateBits[m][g][i] = static_cast<uint8_t>(bits[i]);
        StateSymbol[m][g] = c.base == 4 ? 2 : 1000;
        EXPECT_EQ(StateListingText(g, m), c.want) << "base " << c.base << " top " << c.top;
    }
}

TEST_F(DrawDriver, ListingColumnsTakeRoomByGroup)
{
    for (int c = 0; c < 16; ++c) {
        StateColumnGroup[0][c] = 0; // hexadecimal
        StateColumnHidden[0][c] = c >= 4 ? 1 : 0;
    }
    StateColumnGroup[0][0] = 6;  // binary, 24 bits
    StateColumnHidden[0][1] = 1; // hidden
    GroupBase[21] = 3;
    GroupTopBit[21] = 8;         // binary, 9 bits
    StateColumnGroup[0][2] = 21;
    int32_t pos[17];
    StateColumnPositions(0, pos);
    const int32_t want[6] = {17, 47, 47, 59, 71, 71};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(pos[c], want[c]) << c;
    EXPECT_EQ(pos[16], 71);
}

TEST_F(DrawDriver, StateListingDecodesFromItsScrollBarAndPlacesItsControls)
{
    form1 &w = View(0);
    w.Picture1->setHeight(1400);
    const int barTop = w.ScrollBar1->Top();
    Draw();
    EXPECT_EQ(w.ScrollBar1->Top(), barTop) << "listing off: the controls stay";
    EXPECT_EQ(RowY, -5 + 8 * 26 + 40 * 18 + 18);

    main->munsTATEview->setChecked(true);
    BufferInfo[0][0] = 4;
    Filling([&] {
        w.HScroll1->setLargeChange(333);
        w.ScrollBar1->setMax(1000);
        w.ScrollBar1->setValue(100);
    });
    for (int p = 0; p < 3; ++p)
        CaptureData.Sample(p, 104, 0) = static_cast<uint8_t>(0x11 * (p + 1));
    Draw();
    const int listTop = -5 + 8 * 26 + 40 * 18 + 18;
    EXPECT_EQ(RowY, listTop);
    EXPECT_EQ(w.ScrollBar1->Max(), w.HScroll1->Max());
    EXPECT_EQ(w.ScrollBar1->LargeChange(), 333);
    EXPECT_EQ(w.ScrollBar1->Top(), listTop);
    EXPECT_EQ(w.ScrollBar1->Left(), 0);
    EXPECT_EQ(w.Command3->Top(), w.ScrollBar1->Top() + w.ScrollBar1->Height());
    EXPECT_EQ(w.Command2->Top(), w.Command3->Top() + w.Command3->Height());
    EXPECT_EQ(w.Command1->Top(), w.Command2->Top() + w.Command2->Height());
    // Line 0 is sample 100 of the view plus the data set's offset.
    EXPECT_EQ(w.ScrollBar1->Value(), 100);
    EXPECT_EQ(StateListingText(0, 0), "332211"); // "Hex 23-0"
    EXPECT_EQ(StateListingText(0, 1), "000000");
    // The listing is printed in White below the rows.
    int white = 0;
    const QImage &img = w.Picture1->image();
    for (int y = listTop; y < listTop + 420 && y < img.height(); ++y)
        for (int x = 0; x < 400; ++x)
            white += tk::FromQColor(img.pixelColor(x, y)) == tk::RGB(255, 255, 255);
    EXPECT_GT(white, 100);
}

// The header stands at RowY and listing line m at RowY + 20 x (m + 1), each
// text at its column. The first column (group 0, "Hex 23-0", text column 17)
// is compared with the same text printed at a known place on a second
// picture, so the check holds for any font the picture gets.
TEST_F(DrawDriver, StateListingLinesStandTwentyPixelsApartBelowTheHeader)
{
    form1 &w = View(0);
    w.Picture1->setHeight(1400);
    main->munsTATEview->setChecked(true);
    BufferInfo[0][0] = 0;
    Filling([&] { w.ScrollBar1->setValue(0); });
    for (int p = 0; p < 3; ++p)
        for (int s = 0; s < 40; ++s)
            CaptureData.Sample(p, s, 0) = 0;
    Draw();
    const int listTop = -5 + 8 * 26 + 40 * 18 + 18;
    ASSERT_EQ(RowY, listTop);

    // Text column 17 up to the next shown column (12 text columns on).
    tk::PictureBox &ref = *View(1).Picture1;
    ref.Cls();
    ref.Tab(17);
    const int left = static_cast<int>(ref.CurrentX());
    ref.Tab(29);
    const int right = static_cast<int>(ref.CurrentX());
    ASSERT_GT(right, left);
    const uint32_t white = tk::RGB(255, 255, 255);
    // Band of 20 pixel rows of `text` printed at the top of the reference.
    const auto expectBand = [&](const std::string &text, int top, const std::string &what) {
        ref.Cls();
        ref.setForeColor(white);
        ref.setCurrentY(0);
        ref.Tab(17);
        ref.Print(text, false);
        int inked = 0, wrong = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = left; x < right; ++x) {
                const bool want = Pixel(1, x, y) == white;
                inked += want;
                wrong += want != (Pixel(0, x, top + y) == white);
            }
        ASSERT_GT(inked, 0) << what;
        EXPECT_EQ(wrong, 0) << what << " at y " << top;
    };
    expectBand("Hex 23-0", listTop, "header");
    for (int m = 0; m < 20; ++m)
        expectBand("000000", listTop + 20 * (m + 1), "line " + std::to_string(m));

    // Past the data's end a line lists its position and no value: an 8k
    // capture whose trigger offset is 50 ends at position 8142, so from
    // 8130 on lines 0 to 11 list values and lines 12 to 19 none.
    for (int32_t g = 0; g < kLaneGroups; ++g)
        CaptureData.SetHeldGroup(0, g, {0, 8192});
    BufferInfo[0][0] = 50;
    Filling([&] { w.ScrollBar1->setValue(8130); });
    Draw();
    ASSERT_EQ(w.ScrollBar1->Value(), 8130);
    for (int m = 0; m < 20; ++m) {
        const int top = listTop + 20 * (m + 1);
        if (m < 12) {
            expectBand("000000", top, "line " + std::to_string(m));
            continue;
        }
        int inked = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = left; x < right; ++x)
                inked += Pixel(0, x, top + y) == white;
        EXPECT_EQ(inked, 0) << "line " << m << ", position " << 8130 + m << ": no value past the data's end";
    }
}

TEST_F(DrawDriver, PictureAndTestRasterGetTheSamePixelsFromTheLibrary)
{
    SetChannel(3, 10, 11, 1);
    SetChannel(3, 40, 90, 1);
    SetChannel(3, 95, 97, 1);
    tk::PictureBox &pic = *View(0).Picture1;
    const uint32_t colour = tk::RGB(0, 128, 255);
    for (uint8_t zoom : {uint8_t(0), uint8_t(5), uint8_t(12)}) {
        pic.Cls();
        pic.setDrawStyle(0);
        pic.setForeColor(colour);
        qsys::Raster raster(400, 40, drawtest::kBackground);
        raster.setPen(colour);
        const uint8_t code = 30 + 3;
        int32_t info[4] = {};
        const uint8_t *planes = CaptureData.DataSet(0);
        for (QxDc *dc : {pic.hDC(), raster.dc()})
            gx::DrawLa(dc, planes, 0, 3, zoom, info, 2, colour, 390, 5, 4, &ModelCode, HardwareRecord,
                       StateBlock.data(), &MnemonicConditionBits[0][0][0], &StateSymbol[0][0], &StateColumnHidden[0][0],
                       GroupBase, GroupTopBit, &GroupChannel[0][0], &StateValue[0][0][0], &StateBits[0][0][0], &code,
                       MnemonicChars, planes);
        int inked = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x) {
                const uint32_t want = raster.pixel(x, y);
                ASSERT_EQ(Pixel(0, x, y), want) << "zoom " << int(zoom) << " at " << x << "," << y;
                inked += want == colour;
            }
        EXPECT_GT(inked, 300) << "zoom " << int(zoom);
    }
}

} // namespace
