// The plane layout end to end: the program started offscreen against four
// simulated boards of code 15, a signal planted on one board, a capture at
// rate code 0 ("500MSa") with an external clock, with an output lane, or
// with neither. The download writes byte group k of board b into plane
// 5b + k in the first two cases and into 6b + k in the third; the view, the
// cursor levels, the search, the text export and a data file saved and
// loaded again must all show the planted signal on that board.
#include <gtest/gtest.h>

#include "support/board_export.h"
#include "support/boards_fixture.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/capture.h"
#include "core/forms.h"
#include "core/rate.h"
#include "core/state.h"
#include "dialogs/mode_form.h"
#include "tools/filechooser.h"
#include "tools/frmsearch.h"
#include "tools/search.h"
#include "views/drawdriver.h"
#include "views/form1.h"
#include "views/rows.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

enum class Setup { ExternalClock, OutputLane, InternalClock };

struct Case {
    Setup setup;
    int board;   // 1 to 3: the second to the fourth board
};

void PrintTo(const Case &c, std::ostream *os)
{
    static const char *const kSetup[] = {"external clock", "output lane", "internal clock"};
    *os << kSetup[static_cast<int>(c.setup)] << ", board " << c.board + 1;
}

std::string Name(const testing::TestParamInfo<Case> &info)
{
    static const char *const kSetup[] = {"ExternalClock", "OutputLane", "InternalClock"};
    return std::string(kSetup[static_cast<int>(info.param.setup)]) + "Board" + std::to_string(info.param.board + 1);
}

// Byte group k (0, 2 and 4: the groups rate code 0 keeps) of the planted
// board: the group's own value in every other run of 64 samples, from
// sample 64 on; 0 in between. Every other board stays 0.
constexpr int kRun = 64;
constexpr uint8_t kValue[5] = {0x5A, 0, 0xC3, 0, 0x96};
uint8_t Planted(int k, int n) { return (n / kRun) % 2 == 1 ? kValue[k] : 0; }

class PlaneLayoutWithBoards : public testing_support::BoardsFixtureT<testing::TestWithParam<Case>> {
protected:
    void SetUp() override
    {
        BoardsFixtureT::SetUp();
        AnswerFileDialogs();
        const int b = GetParam().board;
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 5; ++k)
                Boards().samples[c][k].assign(kSignalLength, 0);
        for (int n = 0; n < kSignalLength; ++n)
            for (int k : {0, 2, 4})
                Boards().samples[b][k][n] = Planted(k, n);
        SingleCaptures();

        // The panel's rate bar at its first entry, "500MSa(2ns)": rate code 0
        // (from the next entry, should an earlier test have left it there).
        main->VScroll5->setValue(1);
        main->VScroll5->setValue(0);
        ASSERT_EQ(RateCode, 0);
        switch (GetParam().setup) {
        case Setup::ExternalClock:
            main->mnurising[0].simulateClick();   // Source, External, Rising
            ASSERT_EQ(ClockSource, 1);
            break;
        case Setup::OutputLane: {
            // Board 1's channels 0-15 to pattern output.
            main->pod->simulateClick();
            mode &dialog = *LoadedForm<mode>();
            dialog.Combo1[0].simulatePick(0);
            dialog.Command2->simulatePress();
            ASSERT_EQ(PodMode[0], 0);
            break;
        }
        case Setup::InternalClock:
            break;
        }
    }

    bool PerBoard() const { return GetParam().setup == Setup::InternalClock; }
    // What view position i of the board shows: sample i plus the data set's
    // trigger offset.
    int32_t Offset() const { return BufferInfo[ViewBuffer[0]][0]; }
    uint8_t Shown(int k, int32_t i) const { return i + Offset() < kSignalLength ? Planted(k, i + Offset()) : 0; }

    std::vector<std::string> ExportLines(int b) { return testing_support::ExportLines(*main, chooser, folder, b); }
    // The position and the columns of byte groups 4, 2 and 0 (D39-32,
    // D23-16, D7-0) of an export line; groups 1 and 3 are not captured at
    // rate code 0.
    static std::string Kept(const std::string &line)
    {
        if (line.size() < 71)
            return "short line: " + line;
        return line.substr(0, 6) + " " + line.substr(17, 2) + " " + line.substr(43, 2) + " " + line.substr(69, 2);
    }
    std::string Expected(int32_t i) const
    {
        char text[32];
        std::snprintf(text, sizeof text, "%06d %02X %02X %02X", i, Shown(4, i), Shown(2, i), Shown(0, i));
        return text;
    }

    // The y of the row colour in column x of view 0's picture within the
    // band of a row: from its top to the next row's top, where its low
    // level lies; -1 when the column has none.
    int LevelY(int x, int top, int r)
    {
        const QImage image = TimingViews[0]->Picture1->image();
        const uint32_t colour = static_cast<uint32_t>(ColorTable[r + 6]);
        for (int y = std::max(top, 0); y <= top + 4 * TrackHeight[0][r] + 18 && y < image.height(); ++y)
            if (tk::FromQColor(image.pixelColor(x, y)) == colour)
                return y;
        return -1;
    }

};

} // namespace

TEST_P(PlaneLayoutWithBoards, TheBoardsSignalIsReadWhereTheDownloadPutIt)
{
    const int b = GetParam().board;
    CaptureOnce();
    const int32_t d = ViewBuffer[0];
    ASSERT_EQ(CurView, 0);
    EXPECT_EQ(CaptureData.PerBoard(d), PerBoard());
    for (int k : {0, 2, 4})
        EXPECT_EQ(CaptureData.Sample((PerBoard() ? 6 : 5) * b + k, 100, d), Planted(k, 100)) << "group " << k;

    // The view: the row of the board's channel D3 (set in 0x5A only),
    // scrolled to the top, is high over a run of the signal and low over the
    // run before it.
    form1 &view = *TimingViews[0];
    const int channel = 40 * b + 3;
    int row = -1;
    for (int r = 0; r <= LastRow && row < 0; ++r)
        if (TrackSource[0][r] == 30 + channel)
            row = r;
    ASSERT_GE(row, 0);
    view.VScroll1->setValue(row);
    RefreshTimingView();
    const std::vector<TimingRow> rows = TimingRows(0, view.VScroll1->Value(), view.VScroll2->Value());
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows[0].row, row);
    const double pixels = PixelsPerSample[0];
    const int32_t screen = ViewPos[0][3];
    auto x = [&](int32_t i) { return static_cast<int>((i - screen) * pixels); };
    // Positions in the middle of the second high run (samples 192 to 255)
    // and of the low run before it.
    const int32_t high = 3 * kRun + kRun / 2 - Offset();
    const int32_t low = high - kRun;
    ASSERT_EQ(Shown(0, high), 0x5A);
    ASSERT_EQ(Shown(0, low), 0);
    ASSERT_GT(x(low), 0);
    ASSERT_LT(x(high), view.Picture1->image().width());
    const int yHigh = LevelY(x(high), rows[0].top, row), yLow = LevelY(x(low), rows[0].top, row);
    ASSERT_GE(yHigh, 0);
    ASSERT_GE(yLow, 0);
    EXPECT_LT(yHigh, yLow) << "the row is drawn high over the planted run";

    // The cursor levels at cursor A: every channel of the board.
    ViewPos[0][0] = high;
    uint8_t levels[168];
    ReadCursorLevels(0, 0, levels);
    for (int n = 0; n < 40; ++n) {
        int r = -1;
        for (int s = 0; s <= LastRow && r < 0; ++s)
            if (TrackSource[0][s] == 30 + 40 * b + n)
                r = s;
        if (r < 0 || ChannelAvailable[40 * b + n] == 0)
            continue;
        EXPECT_EQ(levels[r], (Shown(n / 8, high) >> (n % 8)) & 1) << "channel D" << n;
    }

    // The search: the board's three bytes, every other board don't care,
    // from cursor A at 0 forwards: the first position showing them.
    ViewPos[0][0] = 0;
    view.HScroll3->setValue(0);
    main->mnuSearch->simulateClick();
    frmSearch &search = *LoadedForm<frmSearch>();
    auto bits = [](uint8_t v) {
        std::string s;
        for (int i = 7; i >= 0; --i)
            s += (v >> i) & 1 ? '1' : '0';
        return s;
    };
    for (int w = 0; w < 4; ++w)
        search.TextSearch[w].setText(std::string(40, 'X'));
    search.TextSearch[b].setText(bits(kValue[4]) + "XXXXXXXX" + bits(kValue[2]) + "XXXXXXXX" + bits(kValue[0]));
    search.cmdSearch[0].simulatePress();
    const int32_t found = ViewPos[0][0];
    EXPECT_EQ(found, kRun - Offset()) << "sample 64, the start of the first planted run";

    // The text export of the board, and of board 1, which holds nothing. It
    // ends with the last position whose sample the capture holds: the
    // download wrote samples up to ABuflen - 1 (ABuflen itself at the
    // four-way rate, which a data file cannot carry).
    // With a lane driving a pattern, data set 0 holds that lane's pattern
    // on to the capture length: the export runs to ABuflen, and past the
    // capture's last sample the captured groups read 00.
    const std::vector<std::string> lines = ExportLines(b);
    const bool pattern = GetParam().setup == Setup::OutputLane && d == 0;
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(pattern ? ABuflen : ABuflen - Offset()) + 1);
    if (pattern)
        EXPECT_EQ(Kept(lines[static_cast<std::size_t>(ABuflen - Offset()) + 1]).substr(7), "00 00 00");
    for (int32_t i : {0, low, high, found, found - 1, 1000, ABuflen - Offset() - 1})
        EXPECT_EQ(Kept(lines[static_cast<std::size_t>(i) + 1]), Expected(i)) << "position " << i;

    // Saved and loaded again through the File menu: the data set comes
    // back in the same layout, with the same export.
    chooser.path = (folder / "run.dso").string();
    main->mnuFileSaveAs->simulateClick();
    std::fill(CaptureData.DataSet(d), CaptureData.DataSet(d) + kDataSetBytes, uint8_t{0});
    CaptureData.SetPerBoard(d, !PerBoard());
    main->mnuFileOpen->simulateClick();
    EXPECT_EQ(CaptureData.PerBoard(d), PerBoard());
    EXPECT_EQ(ExportLines(b), lines);
}

INSTANTIATE_TEST_SUITE_P(RateCodeZero, PlaneLayoutWithBoards,
                         testing::Values(Case{Setup::ExternalClock, 1}, Case{Setup::ExternalClock, 2},
                                         Case{Setup::ExternalClock, 3}, Case{Setup::OutputLane, 1},
                                         Case{Setup::OutputLane, 2}, Case{Setup::OutputLane, 3},
                                         Case{Setup::InternalClock, 1}, Case{Setup::InternalClock, 2},
                                         Case{Setup::InternalClock, 3}),
                         Name);
