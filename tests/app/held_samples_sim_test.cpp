// A shorter capture after a longer one, end to end: the program started
// offscreen against four simulated boards of code 15. A first capture of
// 0xAA fills data set 0 at 256k; a second capture of 0x55 at a shorter
// depth writes only its own length, and its trigger offset k moves every
// position k samples on. The samples past what the second download wrote
// still hold 0xAA: no reader may show them as data.
#include <gtest/gtest.h>

#include "support/board_export.h"
#include "support/boards_fixture.h"

#include <algorithm>
#include <array>
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "core/state.h"
#include "tools/filechooser.h"
#include "tools/frmsearch.h"
#include "tools/search.h"
#include "views/form1.h"
#include "views/rows.h"
#include "views/redraw.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

constexpr int kSignal = 300000;

struct Case {
    const char *name;
    int ratePos;     // the panel's rate bar
    int depthPos;    // the panel's depth bar
    int32_t length;  // ABuflen of the second capture
    // Samples the second download wrote: 0 to length - 1, or 1 to length at
    // the four-way rate (a data file carries samples 0 to length - 1 of each
    // plane, so sample `length` is not counted as held).
    int32_t firstHeld;
};

class HeldSamples : public testing_support::BoardsFixtureT<testing::TestWithParam<Case>> {
protected:
    void SetUp() override
    {
        BoardsFixtureT::SetUp();
        AnswerFileDialogs();
        SingleCaptures();
    }
    void Plant(uint8_t value)
    {
        for (int b = 0; b < 4; ++b)
            for (int k = 0; k < 5; ++k)
                Boards().samples[b][k].assign(kSignal, value);
    }
    int32_t Offset() const { return BufferInfo[ViewBuffer[0]][0]; }
    std::vector<std::string> ExportLines(int b) { return testing_support::ExportLines(*main, chooser, folder, b); }

};

// Board 1's D7-D0 column of an export line.
std::string LowByte(const std::string &line) { return line.size() >= 71 ? line.substr(69, 2) : "short: " + line; }

} // namespace

TEST_P(HeldSamples, NoReaderShowsWhatTheLastDownloadDidNotWrite)
{
    const Case &c = GetParam();
    // 256k of 0xAA at rate code 5.
    Panel(3, 2);
    ASSERT_EQ(ABuflen, 262144);
    Plant(0xAA);
    CaptureOnce();
    ASSERT_EQ(CaptureData.Sample(0, 200000, 0), 0xAA);

    Panel(c.ratePos, c.depthPos);
    ASSERT_EQ(ABuflen, c.length);
    Plant(0x55);
    CaptureOnce();
    const int32_t k = Offset();
    ASSERT_GT(k, 0);
    EXPECT_EQ(CaptureData.Sample(BoardBytePlane(0, 0, 0), c.length + 5, 0), 0) << "the earlier capture's bytes read 0";
    // Position p shows sample p + k; the samples held end at `length`.
    const int32_t end = c.length - k;

    // Text export: one line per position up to end - 1, each 55, and a box
    // saying the export is shorter than the capture length.
    boxes.clear();
    const std::vector<std::string> lines = ExportLines(0);
    ASSERT_EQ(static_cast<int32_t>(lines.size()), end + 1);
    for (int32_t i : {0, end / 2, end - 1})
        EXPECT_EQ(LowByte(lines[static_cast<std::size_t>(i) + 1]), "55") << i;
    EXPECT_EQ(std::count_if(lines.begin() + 1, lines.end(), [](const std::string &l) { return LowByte(l) != "55"; }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.at(0).text.find("Text file saved with " + std::to_string(end) + " of " + std::to_string(c.length)),
              std::string::npos);

    // Cursor levels: the last position is data (channel 0 of 0x55 is 1),
    // the next one reads nothing.
    uint8_t levels[168];
    int r0 = -1;
    for (int r = 0; r <= LastRow && r0 < 0; ++r)
        if (TrackSource[0][r] == 30)
            r0 = r;
    ASSERT_GE(r0, 0);
    ViewPos[0][0] = end - 1;
    ReadCursorLevels(0, 0, levels);
    EXPECT_EQ(levels[r0], 1);
    ViewPos[0][0] = end;
    ReadCursorLevels(0, 0, levels);
    EXPECT_EQ(std::count(levels, levels + 168, 1), 0);

    // The view's cursor readouts after a redraw: cursor A past the end shows
    // no value, cursor B on the last position shows D0 = 1.
    form1 &view = *TimingViews[0];
    ViewPos[0][0] = end + 3;
    ViewPos[0][1] = end - 1;
    CurView = 0;
    RedrawAllTimingViews();
    int shownRow = 0;
    for (int r = view.VScroll1->Value(); r < r0; ++r)
        if (RowShown(0, r))
            ++shownRow;
    EXPECT_EQ(view.LabelV1[shownRow].Caption(), "");
    EXPECT_EQ(view.LabelV2[shownRow].Caption(), "1");

    // Search D7-D0 = AA of board 1 forwards and backwards from cursor A at
    // 0: nothing of the data is AA, so the cursor stays.
    ViewPos[0][0] = 0;
    for (int w = 0; w < 4; ++w) {
        SearchPattern[4 * w + 2] = 0xFFFFFF; // D23-D0 don't care
        SearchPattern[4 * w + 3] = 0xFFFF;   // D39-D24 don't care
    }
    SearchPattern[0] = 0xAA;
    SearchPattern[2] = 0xFFFF00;
    EXPECT_EQ(SearchFromCursor(0, 0, 0), 0);
    EXPECT_EQ(SearchFromCursor(0, 0, 1), 0);
    SearchPattern[0] = 0x55;
    EXPECT_EQ(SearchFromCursor(0, 0, 1), std::min(end, LastCursorPos) - 1) << "backwards from 0: the last position read";
    EXPECT_EQ(SearchFromCursor(0, 0, 0), 1) << "forwards from 0";

    // The timing view at the end of the data: the rows end with the last
    // position, at every zoom.
    for (uint8_t zoom : {0, 5, 7, 12}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        ViewZoom[0] = zoom;
        ViewPos[0][3] = std::max(end - 40, 0);
        RedrawAllTimingViews();
        const int g = zoom <= 5 ? std::array{50, 20, 10, 5, 2, 1}[zoom] : std::array{2, 5, 10, 20, 50, 100, 200}[zoom - 6];
        const int64_t shown = end - ViewPos[0][3];
        const int64_t want = zoom <= 5 ? shown * g : shown / g;
        EXPECT_EQ(DataEndX, std::min<int64_t>(want, DrawWidth));
        const QImage image = view.Picture1->image();
        const QRgb back = image.pixel(image.width() - 1, 0);
        int drawn = 0;
        for (int x = DataEndX; x < image.width(); ++x)
            for (int y = 0; y < RowY && y < image.height(); ++y)
                drawn += image.pixel(x, y) != back && x != 0;
        // Only the cursor lines may stand there.
        EXPECT_LE(drawn, 4 * image.height()) << "rows drawn past the data";
    }

    // A saved pair loaded into a data set that held other bytes shows and
    // exports what the capture did.
    chooser.path = (folder / "short.dso").string();
    main->mnuFileSaveAs->simulateClick();
    std::fill(CaptureData.DataSet(0), CaptureData.DataSet(0) + kDataSetBytes, uint8_t{0xEE});
    main->mnuFileOpen->simulateClick();
    EXPECT_EQ(Offset(), k);
    EXPECT_EQ(ExportLines(0), lines);
}

INSTANTIATE_TEST_SUITE_P(ShorterCapture, HeldSamples,
                         testing::Values(Case{"Rate5At8k", 3, 0, 8192, 0}, Case{"Rate5At128k", 3, 1, 131072, 0},
                                         Case{"Rate0At32k", 0, 0, 32768, 1}),
                         [](const testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

namespace {

class HeldSamplesPerView : public testing_support::BoardsFixture {
protected:
    void SetUp() override
    {
        testing_support::BoardsFixture::SetUp();
        AnswerFileDialogs();
        SingleCaptures();
        for (int b = 0; b < 4; ++b)
            for (int k = 0; k < 5; ++k)
                Boards().samples[b][k].assign(kSignal, 0x3C);
    }
    size_t ExportedPositions(int32_t view)
    {
        CurView = view;
        return testing_support::ExportLines(*main, chooser, folder, 0).size() - 1;
    }
};

} // namespace

// Under "by point" each view reads its own data set's samples, whatever the
// depth of the capture last made elsewhere: a view whose data set holds
// 8,192 samples exports 8,192 - k positions after a 128k capture went into
// the other view's data set, and one holding 262,144 exports as many as the
// current depth lets it (never more than it holds).
TEST_F(HeldSamplesPerView, EachViewReadsItsOwnDataSet)
{
    main->data2timing->simulateClick();
    ASSERT_EQ(Data2Timing, 1);
    main->munTiming[1].simulateClick();
    const auto capture = [&](int32_t view, int depthPos) {
        Panel(3, depthPos);
        CurView = view;
        CaptureOnce();
        EXPECT_EQ(ViewBuffer[view], view);
        return BufferInfo[ViewBuffer[view]][0];
    };
    capture(1, 1);                     // 128k into view 2's data set,
    const int32_t k1 = capture(1, 0);  // then 8k
    const int32_t k0 = capture(0, 2);  // 256k into view 1's
    capture(1, 1);                     // 128k into view 2's, last
    const int32_t k1b = BufferInfo[1][0];
    ASSERT_EQ(ABuflen, 131072);
    EXPECT_EQ(ExportedPositions(1), static_cast<size_t>(131072 - k1b));
    EXPECT_EQ(ExportedPositions(0), static_cast<size_t>(131072)) << "the current depth's length of a longer set";
    Panel(3, 0);
    EXPECT_EQ(ExportedPositions(0), static_cast<size_t>(8192));
    capture(1, 0);
    Panel(3, 2);
    EXPECT_EQ(ExportedPositions(1), static_cast<size_t>(8192 - BufferInfo[1][0])) << "8k held at a depth of 256k";
    EXPECT_EQ(ExportedPositions(0), static_cast<size_t>(262144 - k0));
    (void)k1;
}

// A capture of 256k with the external clock, then the internal clock, whose
// depth is 512k: every reader stops where the capture's samples end.
TEST_F(HeldSamplesPerView, ADeeperDepthAfterTheCaptureShowsNothingPastIt)
{
    Panel(0, 1);
    main->mnurising[0].simulateClick(); // Source, External, Rising
    ASSERT_EQ(ABuflen, 262144);
    CaptureOnce();
    const int32_t k = BufferInfo[ViewBuffer[0]][0];
    main->mnuInternal[0].simulateClick();
    ASSERT_EQ(ABuflen, 524288);
    EXPECT_EQ(ExportedPositions(0), static_cast<size_t>(262144 - k));
    // All zeros on board 1's D7-D0: the data holds 0x3C only, and nothing
    // past it is read.
    for (int w = 0; w < 4; ++w) {
        SearchPattern[4 * w] = SearchPattern[4 * w + 1] = 0;
        SearchPattern[4 * w + 2] = 0xFFFFFF;
        SearchPattern[4 * w + 3] = 0xFFFF;
    }
    SearchPattern[2] = 0xFFFF00;
    ViewPos[0][0] = 0;
    EXPECT_EQ(SearchFromCursor(0, 0, 1), 0);
    EXPECT_EQ(SearchFromCursor(0, 0, 0), 0);
    uint8_t levels[168];
    ViewPos[0][0] = 262144 - k;
    ReadCursorLevels(0, 0, levels);
    EXPECT_EQ(std::count(levels, levels + 168, 1), 0);
    ViewPos[0][0] = 262144 - k - 1;
    ReadCursorLevels(0, 0, levels);
    EXPECT_GT(std::count(levels, levels + 168, 1), 0) << "0x3C: channels 2 to 5 of each group are high";
}
