// What each byte group shows, end to end: the program started offscreen
// against simulated boards (codes 15, 13, 10 and 8, behind the bridge or on
// the EPP port), an earlier capture of one constant byte, then a capture of
// a signal in which every group and sample differs. The expected bytes come
// from the samples planted in the simulated boards and the way those boards
// store a capture (sim/README.md, "Sample memory"):
// - only the internal clock with no lane driving a pattern interleaves: rate
//   codes 0 and 1 four ways, rate codes 2 and 3 or the "256k" depth two ways;
// - bank memory (codes 13, 15) never stores sample 0 when interleaving, and
//   four ways keeps D7-D0, D23-D16 and D39-D32 only;
// - lane memory (codes 8, 10) two ways keeps D15-D0 and D39-D32, the last
//   at half the rate (sample 2i for samples 2i and 2i + 1), ending four
//   samples before the others;
// - a lane driving a pattern is not read: in data set 0 its group shows the
//   pattern the boards were sent, in any other data set nothing;
// - a data set shows samples 0 to length - 1, position p sample p plus the
//   trigger offset; a byte no group holds reads 00 and is no match.
// Every reader (text export, cursor levels, search, rows, state listing,
// spreadsheet) and a data pair saved and loaded back must show exactly that,
// and end where the data ends.
#include <gtest/gtest.h>

#include "support/board_export.h"
#include "support/boards_fixture.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/settingsfile.h"
#include "core/state.h"
#include "dialogs/mode_form.h"
#include "dialogs/pattern_form.h"
#include "toolkit/spreadsheet.h"
#include "tools/frmexcel.h"
#include "tools/frmsearch.h"
#include "tools/search.h"
#include "views/form1.h"
#include "views/redraw.h"
#include "views/rows.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

enum class Store { Plain, TwoWay, FourWay };
// How the pair saved after the capture comes back: as saved; with its
// companion's trigger offset set to 0; or with "Load Board 1
// Data(D8-D15)" unchecked after two more captures, the second of 8k.
enum class Pair { Reload, CompanionOffset0, ItemUnchecked };

struct Case {
    const char *name;
    int code;                 // board code of the simulated boards
    bool epp = false;         // on the EPP port, else behind the bridge
    int earlierDepth = 0;     // depth position of the earlier capture (plain rate, kEarlier on every lane)
    int ratePos = 0;          // the capture's rate and depth positions
    int depthPos = 0;
    bool external = false;    // Source, External, Rising
    bool outputLane = false;  // board 1's D16-D31 pod on "Pattern gen."
    int dataSet = 0;          // 0, or 5 through "by point"
    bool edge = false;        // the trigger word's edge 120 samples past the trigger position; else none (62)
    int depthAfter = -1;      // the depth bar moved after the capture
    Pair pair = Pair::Reload;
    // What those settings are: the rate code, the capture length, how the
    // boards store it, and the capture length shown after depthAfter.
    int rateCode = 0;
    int32_t length = 0;
    Store store = Store::Plain;
    int32_t lengthAfter = 0;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

constexpr uint8_t kEarlier = 0xE7;   // every byte of the earlier capture
constexpr int32_t kEdgeAt = 120;     // the edge, samples past the trigger position
constexpr int32_t kZeroBefore = 5;   // board 1's D7-D1 are 0 at sample length - 5 only

bool BankMemory(int code) { return code >= 11; }
int BoardsOf(int code) { return code == 10 || code == 15 ? 4 : 1; }
int PlainRatePos(int code) { return BankMemory(code) ? 3 : 2; }   // "50MSa(20ns)", rate code 5

// Byte group k of board b at sample n of the capture: bit 7 set, bit 0
// clear, bits 1-6 a count that differs from one sample to the next. Board
// 1's D0 carries the trigger edge; its D7-D1 are 0 at one sample.
uint8_t Signal(int b, int k, int64_t n, int64_t edgeAt, int64_t zeroAt)
{
    uint8_t v = static_cast<uint8_t>(0x80 | ((n * 5 + n / 253 + 0x1D * (k + 5 * b)) & 0x7E));
    if (b == 0 && k == 0) {
        if (n == zeroAt)
            v = 0;
        if (edgeAt >= 0 && n >= edgeAt)
            v |= 1;
    }
    return v;
}

// The samples one byte group holds, [first, end), and its bytes.
struct GroupHeld {
    int64_t first = 0, end = 0;
    std::vector<uint8_t> bytes;   // sample s at s, for s below end
    bool Holds(int64_t s) const { return s >= first && s < end; }
};

// What a data set must show: the capture length, the trigger offset and
// every group of the model's boards.
struct Shown {
    int32_t length = 0;
    int32_t offset = 0;
    int boards = 1;
    std::array<GroupHeld, 20> groups;

    uint8_t Byte(int b, int k, int64_t p) const
    {
        const GroupHeld &g = groups[static_cast<std::size_t>(5 * b + k)];
        const int64_t s = p + offset;
        return g.Holds(s) ? g.bytes[static_cast<std::size_t>(s)] : 0;
    }
    bool Holds(int b, int k, int64_t p) const { return groups[static_cast<std::size_t>(5 * b + k)].Holds(p + offset); }
    // The positions that are data: from the first sample any group holds
    // to the last, below the capture length.
    int64_t First() const { return Range().first; }
    int64_t End() const { return Range().second; }
    std::pair<int64_t, int64_t> Range() const
    {
        int64_t first = INT64_MAX, end = INT64_MIN;
        for (int g = 0; g < 5 * boards; ++g) {
            const GroupHeld &h = groups[static_cast<std::size_t>(g)];
            if (h.end <= h.first)
                continue;
            first = std::min(first, h.first);
            end = std::max(end, h.end);
        }
        if (first > end)
            return {0, 0};
        const int64_t f = std::max<int64_t>(first - offset, 0);
        return {f, std::max(f, std::min<int64_t>(end - offset, length))};
    }
};

std::string Hex2(uint8_t v)
{
    char t[3];
    std::snprintf(t, sizeof t, "%02X", v);
    return t;
}

std::string FileBytes(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The search dialog of view v from cursor A at `from`; a word per board,
// D39 first. Where cursor A stands after it.
int32_t SearchFrom(Velmar &main, int v, int32_t from, bool backward, const std::array<std::string, 4> &words)
{
    ViewPos[v][0] = from;
    TimingViews[v]->HScroll3->setValue(from);
    main.mnuSearch->simulateClick();
    frmSearch &f = *LoadedForm<frmSearch>();
    for (int w = 0; w < 4; ++w)
        f.TextSearch[w].setText(words[static_cast<std::size_t>(w)]);
    f.cmdSearch[backward ? 1 : 0].simulatePress();
    return ViewPos[v][0];
}
// The search dialog's words for group k of board b: value bits where
// `care` has a 1, X elsewhere.
std::array<std::string, 4> Word(int b, int k, uint8_t value, uint8_t care)
{
    std::string bits;
    for (int i = 7; i >= 0; --i)
        bits += (care >> i) & 1 ? ((value >> i) & 1 ? '1' : '0') : 'X';
    std::array<std::string, 4> w;
    w.fill(std::string(40, 'X'));
    w[static_cast<std::size_t>(b)].replace(static_cast<std::size_t>(8 * (4 - k)), 8, bits);
    return w;
}

class StoredGroups : public testing_support::BoardsFixtureT<testing::TestWithParam<Case>> {
protected:
    qsim::MachineSetup MachineToStart() const override
    {
        const Case &c = GetParam();
        return c.epp ? qsim::MachineSetup::Port(0x378, true, c.code) : qsim::MachineSetup::Usb(c.code);
    }
    bool MoreDataSets() const override { return GetParam().dataSet != 0; }

    void SetUp() override
    {
        BoardsFixtureT::SetUp();
        const Case &c = GetParam();
        ASSERT_EQ(ModelCode, c.code);
        AnswerFileDialogs();
        SingleCaptures();
        if (c.dataSet != 0) {
            main->data2timing->simulateClick(); // Timing > "Data1-n to timing by point"
            main->munTiming[c.dataSet].simulateClick();
        }
        v = c.dataSet;
        CurView = v;
        ASSERT_NE(TimingViews[v], nullptr);
        ASSERT_EQ(ViewBuffer[v], c.dataSet);
    }

    int32_t Offset() const { return BufferInfo[ViewBuffer[v]][0]; }

    void Plant(int length, uint8_t value)
    {
        for (int b = 0; b < 4; ++b)
            for (int k = 0; k < 5; ++k)
                Boards().samples[b][k].assign(static_cast<std::size_t>(length), value);
    }
    // The signal, its trigger edge (when the case has one) kEdgeAt samples
    // past the view's trigger position.
    void PlantSignal(int32_t length)
    {
        const int64_t edgeAt = GetParam().edge ? ViewPos[v][2] + kEdgeAt : -1;
        PlantEveryLane(length + 1024,
                       [&](int b, int k, int n) { return Signal(b, k, n, edgeAt, length - kZeroBefore); });
    }
    // The case's settings, from plain rate and inputs everywhere.
    void Settings()
    {
        const Case &c = GetParam();
        Panel(c.ratePos, c.depthPos);
        if (c.external)
            main->mnurising[0].simulateClick();   // Source, External, Rising
        if (c.outputLane) {
            main->pod->simulateClick();
            mode &dialog = *LoadedForm<mode>();
            dialog.Combo1[1].simulatePick(0);      // board 1, D16-D31: "Pattern gen."
            dialog.Command2->simulatePress();
            UnloadForm<mode>();
            ASSERT_EQ(PodMode[2], 0);
            ASSERT_EQ(PodMode[3], 0);
        }
        // Board 1's D7-D0 rises at the edge; without an edge no word is set.
        main->Text6[0].setText(c.edge ? "XXXXXXX1" : "XXXXXXXX");
        ASSERT_EQ(RateCode, c.rateCode);
        ASSERT_EQ(ABuflen, c.length);
    }

    // What the capture just made stores, from what was planted: group k of
    // board b holds samples by the way the boards store the class. With
    // the case's output lane, `before` is what the data set showed before.
    Shown Stored(Store store, int32_t length, const Shown *before = nullptr)
    {
        const Case &c = GetParam();
        Shown s;
        s.length = length;
        s.boards = BoardsOf(c.code);
        s.offset = Offset();
        const bool bank = BankMemory(c.code);
        for (int b = 0; b < s.boards; ++b)
            for (int k = 0; k < 5; ++k) {
                GroupHeld &g = s.groups[static_cast<std::size_t>(5 * b + k)];
                const std::vector<uint8_t> &planted = Boards().samples[b][k];
                const auto at = [&](int64_t n) { return n < static_cast<int64_t>(planted.size()) ? planted[n] : 0; };
                int64_t step = 1;   // group 4 of lane memory: one sample kept per step
                if (b == 0 && before != nullptr && c.outputLane && (k == 2 || k == 3)) {
                    if (c.dataSet != 0)
                        continue;
                    // Data set 0: the pattern the boards were sent, and what
                    // the group held before past it.
                    const GroupHeld &was = before->groups[static_cast<std::size_t>(k)];
                    g.first = 0;
                    g.end = std::max<int64_t>(length, was.end);
                    g.bytes.assign(static_cast<std::size_t>(g.end), 0);
                    const std::vector<uint8_t> &sent = Board(0).outputData[2];
                    for (int64_t n = 0; n < g.end; ++n)
                        g.bytes[n] = n < length ? sent[2 * n + (k - 2)] : was.Holds(n) ? was.bytes[n] : 0;
                    continue;
                }
                switch (store) {
                case Store::Plain:
                    g.first = 0, g.end = length;
                    break;
                case Store::TwoWay:
                    if (bank) {
                        g.first = 1, g.end = length;
                    } else if (k <= 1) {
                        g.first = 0, g.end = length;
                    } else if (k == 4) {
                        g.first = 0, g.end = length - 4, step = 2;
                    }
                    break;
                case Store::FourWay:
                    if (bank ? k % 2 == 0 : k == 0) {
                        g.first = 1, g.end = length;
                    } else if (!bank && k == 4) {
                        g.first = 0, g.end = length - 16, step = 4;
                    }
                    break;
                }
                g.bytes.assign(static_cast<std::size_t>(std::max<int64_t>(g.end, 0)), 0);
                for (int64_t n = g.first; n < g.end; ++n)
                    g.bytes[n] = at(n / step * step);
            }
        return s;
    }

    // ------------------------------------------------------------ readers

    std::vector<std::string> ExportLines(int b) { return testing_support::ExportLines(*main, chooser, folder, b); }

    void ExpectExport(const Shown &s, int b)
    {
        SCOPED_TRACE("export of board " + std::to_string(b + 1));
        const std::vector<std::string> lines = ExportLines(b);
        ASSERT_FALSE(lines.empty());
        const int64_t first = s.First(), end = s.End();
        EXPECT_EQ(static_cast<int64_t>(lines.size()) - 1, end - first) << "positions " << first << " to " << end - 1;
        // "000000", then per column 11 blanks and two digits, D39-32 first.
        static const char kDigits[] = "0123456789ABCDEF";
        char want[72] = {};
        std::fill(want, want + 71, ' ');
        int wrong = 0;
        for (int64_t p = first; p < end && wrong < 5; ++p) {
            const std::size_t i = static_cast<std::size_t>(p - first) + 1;
            if (i >= lines.size())
                break;
            int64_t n = p;
            for (int d = 5; d >= 0; --d, n /= 10)
                want[d] = static_cast<char>('0' + n % 10);
            for (int c = 0; c < 5; ++c) {
                const uint8_t byte = s.Byte(b, 4 - c, p);
                want[17 + 13 * c] = kDigits[byte >> 4];
                want[18 + 13 * c] = kDigits[byte & 15];
            }
            if (lines[i].compare(0, 71, want) != 0) {
                ADD_FAILURE() << "position " << p << ": " << lines[i] << "\n                 wants " << want;
                ++wrong;
            }
        }
    }

    int Row(int n) const
    {
        for (int r = 0; r <= LastRow; ++r)
            if (TrackSource[v][r] == 30 + n)
                return r;
        return -1;
    }

    void ExpectLevels(const Shown &s)
    {
        SCOPED_TRACE("cursor levels");
        const int64_t first = s.First(), end = s.End();
        for (int64_t p : {first, first + 1, (first + end) / 2, end - 1, end}) {
            SCOPED_TRACE("cursor A at " + std::to_string(p));
            ViewPos[v][0] = static_cast<int32_t>(p);
            uint8_t levels[168];
            ReadCursorLevels(v, 0, levels);
            int wrong = 0;
            for (int n = 0; n < 40 * s.boards && wrong < 4; ++n) {
                const int r = Row(n);
                ASSERT_GE(r, 0) << "channel " << n;
                const int want = p < end ? (s.Byte(n / 40, n % 40 / 8, p) >> (n % 8)) & 1 : 0;
                if (levels[r] != want) {
                    ADD_FAILURE() << "board " << n / 40 + 1 << " D" << n % 40 << " reads " << int(levels[r]);
                    ++wrong;
                }
            }
        }
    }

    int32_t Search(int32_t from, bool backward, const std::array<std::string, 4> &words)
    {
        return SearchFrom(*main, v, from, backward, words);
    }
    // Where the search must put cursor A when it looks from `start` for
    // group k of board b matching: the positions in the search's order
    // (each step wraps at last = L - 1, L the data's end below the cursors'
    // last position; a forward search never reaches last), of which only
    // those where the group holds its sample can match.
    static int64_t Found(const Shown &s, int b, int k, uint8_t value, uint8_t care, int64_t start, bool backward)
    {
        const int64_t first = s.First(), end = s.End();
        const int64_t last = std::min<int64_t>(end, LastCursorPos) - 1;
        int64_t pos = start;
        for (int64_t i = 0; i < last; ++i) {
            pos += backward ? -1 : 1;
            if (pos >= last)
                pos = 0;
            else if (pos < 0)
                pos = last;
            if (pos >= first && pos < end && s.Holds(b, k, pos) && (s.Byte(b, k, pos) & care) == value)
                return pos;
        }
        return start;
    }
    void ExpectFound(const Shown &s, int b, int k, uint8_t value, uint8_t care, int64_t start, bool backward)
    {
        EXPECT_EQ(Search(static_cast<int32_t>(start), backward, Word(b, k, value, care)),
                  Found(s, b, k, value, care, start, backward))
            << "board " << b + 1 << " group " << k << " = " << Hex2(value) << " under " << Hex2(care) << " from "
            << start << (backward ? " backwards" : " forwards");
    }

    void ExpectSearch(const Shown &s)
    {
        SCOPED_TRACE("search");
        const int64_t first = s.First(), end = s.End();
        // Board 1's D7-D1 are 0 at one sample only; past the data's end
        // every byte reads 0 as well. Backwards from 0 the search runs on
        // from the last position, over the end of the data.
        ExpectFound(s, 0, 0, 0, 0xFE, 0, true);
        // A byte in the middle of the data, forwards from 0.
        ExpectFound(s, 0, 0, s.Byte(0, 0, (first + end) / 2), 0xFF, 0, false);
        // The zeros of a byte in the middle of the data, backwards from 2:
        // a position before the data, which reads 00, matches them too.
        for (int64_t p = (first + end) / 2; p < end; ++p) {
            const uint8_t care = static_cast<uint8_t>(~s.Byte(0, 0, p));
            if ((s.Byte(0, 0, 1) & care) == 0)
                continue;
            ExpectFound(s, 0, 0, 0, care, 2, true);
            break;
        }
        // A group with no sample of its own at some data position matches
        // nothing there: neither 00 nor the earlier capture's byte.
        for (int b = 0; b < s.boards; b += std::max(s.boards - 1, 1))
            for (int k = 0; k < 5; ++k) {
                if (s.Holds(b, k, first) && s.Holds(b, k, end - 1))
                    continue;
                for (uint8_t value : {uint8_t{0}, kEarlier})
                    ExpectFound(s, b, k, value, 0xFF, 0, false);
            }
    }

    // The rows at 1:1 with the data's end 300 pixels in: drawn up to it,
    // nothing past it, bus and channel rows alike.
    void ExpectRows(const Shown &s)
    {
        SCOPED_TRACE("rows");
        const int64_t end = s.End();
        form1 &view = *TimingViews[v];
        view.VScroll1->setValue(0);
        ViewZoom[v] = 5;
        const int32_t screen = static_cast<int32_t>(std::max<int64_t>(end - 300, 0));
        ViewPos[v][3] = screen;
        for (int k = 0; k < 3; ++k)
            ViewPos[v][k] = screen + 10 * (k + 1);
        CurView = v;
        RedrawAllTimingViews();
        ASSERT_GT(DrawWidth, 320);
        EXPECT_EQ(DataEndX, std::min<int64_t>(end - screen, DrawWidth));
        const std::vector<TimingRow> rows = TimingRows(v, view.VScroll1->Value(), view.VScroll2->Value());
        ASSERT_FALSE(rows.empty());
        ASSERT_LT(rows[0].row, 8) << "a bus row comes first";
        const int bottom = rows.back().top + 4 * TrackHeight[v][rows.back().row] + 18;
        const QImage image = view.Picture1->image();
        const QRgb back = image.pixel(image.width() - 1, image.height() - 1);
        int before = 0, past = 0, pastBus = 0;
        const int busBottom = rows.size() > 1 ? rows[1].top : bottom;
        for (int y = 0; y < bottom && y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool inked = image.pixel(x, y) != back;
                if (x < DataEndX)
                    before += inked;
                else if (x >= DataEndX + 1) {
                    past += inked;
                    pastBus += inked && y < busBottom;
                }
            }
        EXPECT_GT(before, 0);
        EXPECT_EQ(past, 0) << "inked pixels past the data's end, " << pastBus << " of them on the first bus row";
    }

    // The state listing with the data's end on its tenth line: lines of
    // data list the board's bytes, the others no value.
    void ExpectListing(const Shown &s)
    {
        SCOPED_TRACE("state listing");
        const int64_t first = s.First(), end = s.End();
        form1 &view = *TimingViews[v];
        if (!main->munsTATEview->Checked())
            main->munsTATEview->simulateClick();
        ASSERT_TRUE(main->munsTATEview->Checked());
        view.VScroll1->setValue(LastRow);   // one row above the listing
        const int32_t top = static_cast<int32_t>(std::min<int64_t>(end - 10, view.ScrollBar1->Max()));
        view.ScrollBar1->setValue(top);
        ASSERT_EQ(view.ScrollBar1->Value(), top);
        CurView = v;
        RedrawAllTimingViews();
        const QImage image = view.Picture1->image();
        tk::PictureBox &pic = *view.Picture1;
        pic.setCurrentX(0);
        pic.Tab(17);
        const int left = static_cast<int>(pic.CurrentX());
        const uint32_t white = tk::RGB(255, 255, 255);
        const int listTop = RowY;
        for (int m = 0; m < kStateListLines; ++m) {
            const int64_t p = top + m;
            SCOPED_TRACE("listing line " + std::to_string(m) + ", position " + std::to_string(p));
            int inked = 0;
            for (int y = listTop + 20 * (m + 1); y < listTop + 20 * (m + 2) && y < image.height(); ++y)
                for (int x = left; x < image.width(); ++x)
                    inked += tk::FromQColor(image.pixelColor(x, y)) == white;
            ASSERT_LT(listTop + 20 * (m + 2), image.height());
            if (p < first || p >= end) {
                EXPECT_EQ(inked, 0) << "a value listed past the data";
                continue;
            }
            EXPECT_GT(inked, 0);
            EXPECT_EQ(StateListingText(0, m), Hex2(s.Byte(0, 2, p)) + Hex2(s.Byte(0, 1, p)) + Hex2(s.Byte(0, 0, p)));
            EXPECT_EQ(StateListingText(1, m), Hex2(s.Byte(0, 4, p)) + Hex2(s.Byte(0, 3, p)));
        }
        main->munsTATEview->simulateClick();
    }

    // The spreadsheet transfer of board 1's D7-D0 (decimal) and D15-D8
    // (hexadecimal), from..to: the rows whose sample board 1 holds.
    void ExpectSheet(const Shown &s, int64_t from, int64_t to)
    {
        SCOPED_TRACE("spreadsheet from " + std::to_string(from) + " to " + std::to_string(to));
        std::shared_ptr<tk::RecordingSpreadsheet> sheet;
        const auto saved = CreateSpreadsheetApp;
        CreateSpreadsheetApp = [&sheet]() -> std::shared_ptr<tk::SpreadsheetApp> {
            sheet = std::make_shared<tk::RecordingSpreadsheet>();
            return sheet;
        };
        main->mnuExcel->simulateClick();
        frmExcel &f = *LoadedForm<frmExcel>();
        f.TxtAdds[0].setText(std::to_string(from));
        f.TxtAdds[1].setText(std::to_string(to));
        boxes.clear();
        f.cmdOk->simulatePress();
        CreateSpreadsheetApp = saved;
        const std::string shownFrom = f.TxtAdds[0].Text();
        UnloadForm<frmExcel>();
        EXPECT_EQ(boxes.count(), 0u);
        ASSERT_TRUE(sheet);
        // Board 1's samples, below the capture length; "to" stops at the
        // cursors' last position, and the rows start at row 3.
        int64_t held = INT64_MAX, heldEnd = 0;
        for (int k = 0; k < 5; ++k) {
            const GroupHeld &g = s.groups[static_cast<std::size_t>(k)];
            if (g.end > g.first)
                held = std::min(held, g.first), heldEnd = std::max(heldEnd, g.end);
        }
        const int64_t lo = std::max<int64_t>(from, held - s.offset);
        const int64_t hi = std::min<int64_t>({to, heldEnd - s.offset - 1, s.length - 1, LastCursorPos - 1});
        ASSERT_LE(lo, hi);
        EXPECT_EQ(shownFrom, std::to_string(lo)) << "\"From\" shows the first row transferred";
        const auto cell = [&](char column, int64_t a) { return sheet->at(column + std::to_string(a - lo + 3)); };
        EXPECT_EQ(cell('A', hi + 1), nullptr) << "rows past the data";
        int wrong = 0;
        for (int64_t a = lo; a <= hi && wrong < 4; ++a) {
            const tk::SheetCell *address = cell('A', a), *d = cell('B', a), *h = cell('C', a);
            ASSERT_TRUE(address && d && h) << "address " << a;
            const uint8_t low = s.Byte(0, 0, a), next = s.Byte(0, 1, a);
            char hex[4];
            std::snprintf(hex, sizeof hex, "%X", next);
            if (address->value != static_cast<double>(a) || d->value != low || h->text != hex) {
                ADD_FAILURE() << "address " << a << ": " << address->value << " " << d->value << " " << h->text
                              << " wants " << int(low) << " " << hex;
                ++wrong;
            }
        }
    }

    // Channels of groups the class does not store are no rows.
    void ExpectChannels(Store store)
    {
        SCOPED_TRACE("channels offered");
        const Case &c = GetParam();
        for (int b = 0; b < BoardsOf(c.code); ++b)
            for (int k = 0; k < 5; ++k) {
                bool stored = true;
                if (store == Store::FourWay)
                    stored = BankMemory(c.code) ? k % 2 == 0 : k == 0 || k == 4;
                else if (store == Store::TwoWay && !BankMemory(c.code))
                    stored = k <= 1 || k == 4;
                const int n = 40 * b + 8 * k;
                EXPECT_EQ(RowShown(v, Row(n)), stored) << "board " << b + 1 << " D" << 8 * k;
            }
    }

    void ExpectEveryReader(const Shown &s)
    {
        ASSERT_EQ(Offset(), s.offset);
        ASSERT_EQ(ABuflen, s.length);
        ExpectExport(s, 0);
        if (s.boards > 1)
            ExpectExport(s, s.boards - 1);
        ExpectLevels(s);
        ExpectSearch(s);
        ExpectRows(s);
        ExpectListing(s);
        // From sample 0 on, and over the end of what the rows can show.
        const int64_t end = std::min<int64_t>(s.End(), LastCursorPos);
        ExpectSheet(s, -s.offset, 99 - s.offset);
        ExpectSheet(s, end - 60, end + 1000);
    }

    // ------------------------------------------------------------ pairs

    std::string Path(const std::string &name) const { return (folder / name).string(); }
    void SaveAs(const std::string &name)
    {
        chooser.path = Path(name);
        main->mnuFileSaveAs->simulateClick();
    }
    // Load Data of the pair, the data set overwritten with other bytes first
    // unless what it holds is to be kept.
    void Load(const std::string &name, bool overwrite = true)
    {
        const int32_t d = ViewBuffer[v];
        if (overwrite)
            std::fill(CaptureData.DataSet(d), CaptureData.DataSet(d) + kDataSetBytes, uint8_t{0xEE});
        chooser.path = Path(name);
        boxes.clear();
        main->mnuFileOpen->simulateClick();
        EXPECT_EQ(boxes.count(), 0u);
    }
    void SetCompanionOffset(const std::string &name, int32_t offset)
    {
        SettingsRecord r;
        SettingsError error;
        ASSERT_EQ(ParseSettings(FileBytes(folder / name), r, error), SettingsParseResult::Ok) << error.reason;
        r.Views[0].Adjaddr = offset;
        std::ofstream(folder / name, std::ios::binary) << FormatSettings(r);
    }

    int v = 0;   // the view, whose data set the capture fills
};

} // namespace

TEST_P(StoredGroups, EveryReaderShowsWhatTheBoardsStored)
{
    const Case &c = GetParam();

    // The earlier capture: kEarlier on every lane, stored plainly.
    Panel(PlainRatePos(c.code), c.earlierDepth);
    Plant(300000, kEarlier);
    CaptureOnce();
    const Shown earlier = Stored(Store::Plain, ABuflen);

    Settings();
    ExpectChannels(c.store);
    PlantSignal(c.length);
    CaptureOnce();
    ASSERT_EQ(Offset(), c.edge ? kEdgeAt : 62);
    if (c.outputLane && c.dataSet == 0) {
        ASSERT_EQ(Board(0).outputData[2].size(), 2u * c.length) << "board 1's lanes 2 and 3 sent the pattern";
    }
    Shown shown = Stored(c.store, c.length, &earlier);
    if (c.depthAfter >= 0) {
        Panel(c.ratePos, c.depthAfter);
        shown.length = c.lengthAfter;
    }
    {
        SCOPED_TRACE("after the capture");
        ExpectEveryReader(shown);
    }
    const std::vector<std::string> board1 = ExportLines(0);

    SaveAs("pair.dso");
    shown.length = c.length;
    switch (c.pair) {
    case Pair::Reload:
        Load("pair.dso");
        if (c.depthAfter < 0) {
            EXPECT_TRUE(ExportLines(0) == board1) << "the export differs after the load";
        }
        break;
    case Pair::CompanionOffset0:
        SetCompanionOffset("pair.cfg", 0);
        Load("pair.dso");
        shown.offset = 0;
        break;
    case Pair::ItemUnchecked: {
        // Two more captures: the same settings, then 8k; the load leaves
        // board 1's D15-D8 as the 8k capture left it.
        Plant(300000, 0xAA);
        CaptureOnce();
        Panel(c.ratePos, 0);
        const int32_t shortLength = ABuflen;
        Plant(300000, 0x55);
        CaptureOnce();
        const Shown last = Stored(c.store, shortLength);
        main->mnuLoaddata[1].simulateClick();
        ASSERT_FALSE(main->mnuLoaddata[1].Checked());
        Load("pair.dso", false);
        shown.groups[1] = last.groups[1];
        break;
    }
    }
    SCOPED_TRACE("after the pair's load");
    ExpectEveryReader(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Captures, StoredGroups,
    testing::Values(
        // Bank memory, four ways: D15-D8 and D31-D24 not stored, sample 0
        // never; the pair comes back with its offset set to 0.
        Case{.name = "Code15FourWay32kCompanionOffset0", .code = 15, .earlierDepth = 1, .ratePos = 0, .depthPos = 0,
             .pair = Pair::CompanionOffset0, .rateCode = 0, .length = 32768, .store = Store::FourWay},
        Case{.name = "Code13EppFourWay32kEdge", .code = 13, .epp = true, .ratePos = 0, .depthPos = 0, .edge = true,
             .rateCode = 0, .length = 32768, .store = Store::FourWay},
        // Bank memory, two banks: rate code 2, and the "256k" depth.
        Case{.name = "Code15TwoBank8kCompanionOffset0", .code = 15, .earlierDepth = 1, .ratePos = 1, .depthPos = 0,
             .pair = Pair::CompanionOffset0, .rateCode = 2, .length = 8192, .store = Store::TwoWay},
        Case{.name = "Code13TwoBank256kEdgeDataSet5", .code = 13, .earlierDepth = 1, .ratePos = 3, .depthPos = 2,
             .dataSet = 5, .edge = true, .rateCode = 5, .length = 262144, .store = Store::TwoWay},
        // An external clock, or a lane driving a pattern, stores plainly at
        // every rate and depth.
        Case{.name = "Code15External256k", .code = 15, .earlierDepth = 0, .ratePos = 3, .depthPos = 2,
             .external = true, .rateCode = 5, .length = 262144, .store = Store::Plain},
        Case{.name = "Code13EppExternalRate2", .code = 13, .epp = true, .ratePos = 1, .depthPos = 0, .external = true,
             .rateCode = 2, .length = 8192, .store = Store::Plain},
        Case{.name = "Code13OutputLaneRate2", .code = 13, .earlierDepth = 0, .ratePos = 1, .depthPos = 0,
             .outputLane = true, .edge = true, .rateCode = 2, .length = 8192, .store = Store::Plain},
        Case{.name = "Code15OutputLaneRate2DataSet5", .code = 15, .earlierDepth = 0, .ratePos = 1, .depthPos = 0,
             .outputLane = true, .dataSet = 5, .rateCode = 2, .length = 8192, .store = Store::Plain},
        // Lane memory, two ways: "200MSa(5ns)" after a plain 128k capture,
        // and the "256k" depth at 50MSa.
        Case{.name = "Code8TwoWay128kAfterPlain", .code = 8, .earlierDepth = 1, .ratePos = 0, .depthPos = 1,
             .edge = true, .rateCode = 3, .length = 131072, .store = Store::TwoWay},
        Case{.name = "Code8EppTwoWay8k", .code = 8, .epp = true, .earlierDepth = 1, .ratePos = 0, .depthPos = 0,
             .rateCode = 3, .length = 8192, .store = Store::TwoWay},
        Case{.name = "Code10TwoWay256kDataSet5", .code = 10, .earlierDepth = 1, .ratePos = 2, .depthPos = 2,
             .dataSet = 5, .rateCode = 5, .length = 262144, .store = Store::TwoWay},
        Case{.name = "Code8ExternalRate3", .code = 8, .earlierDepth = 1, .ratePos = 0, .depthPos = 0, .external = true,
             .edge = true, .rateCode = 3, .length = 8192, .store = Store::Plain},
        Case{.name = "Code10OutputLane8k", .code = 10, .earlierDepth = 0, .ratePos = 0, .depthPos = 0,
             .outputLane = true, .rateCode = 3, .length = 8192, .store = Store::Plain},
        // Plain: a change of depth after the capture; a pair loaded with one
        // item unchecked.
        Case{.name = "Code15Plain128kThen8k", .code = 15, .earlierDepth = 2, .ratePos = 3, .depthPos = 1, .edge = true,
             .depthAfter = 0, .rateCode = 5, .length = 131072, .store = Store::Plain, .lengthAfter = 8192},
        Case{.name = "Code15Plain128kItemUnchecked", .code = 15, .earlierDepth = 1, .ratePos = 3, .depthPos = 1,
             .pair = Pair::ItemUnchecked, .rateCode = 5, .length = 131072, .store = Store::Plain}),
    [](const testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

namespace {

// The capture-data editor on data set 0 after an 8k capture and a change
// to 128k, four boards of code 15. An earlier 128k capture left its bytes
// in the planes past 8k.
class EditedPastTheCapture : public testing_support::BoardsFixture {
protected:
    void SetUp() override
    {
        testing_support::BoardsFixture::SetUp();
        AnswerFileDialogs();
        SingleCaptures();
        Panel(PlainRatePos(15), 1);
        PlantEveryLane(300000, [](int, int, int) { return kEarlier; });
        CaptureOnce();
        Panel(PlainRatePos(15), 0);
        PlantEveryLane(9000, [](int b, int k, int n) { return Signal(b, k, n, -1, -1); });
        CaptureOnce();
        Panel(PlainRatePos(15), 1);
        ASSERT_EQ(ABuflen, 131072);
        main->pod->simulateClick();
        LoadedForm<mode>()->Command1->simulatePress();   // "Edit"
        editor = LoadedForm<pattern>();
        ASSERT_NE(editor, nullptr);
    }
    pattern *editor = nullptr;
};

} // namespace

// Past the capture the editor shows what the views and the boards get
// there, nothing of the earlier capture; what is typed there is shown by
// the views and sent to the boards.
TEST_F(EditedPastTheCapture, TheEditorTheViewsAndTheBoardsAgree)
{
    constexpr int32_t at = 50000;
    editor->VScroll1->setValue(0);   // board 1's D0
    editor->ScrollBar1->setValue(at);
    for (int r = 0; r < kPatternRows; ++r)
        EXPECT_EQ(editor->Text1[r].Text(), std::string(16, '0')) << "row " << r;
    const std::string typed = "0110100111010001";
    editor->Text1[0].setSelStart(0);
    editor->Text1[0].setSelLength(16);
    editor->Text1[0].simulateTyping(typed);
    editor->window()->close();

    // The views: board 1's D7-D0 is the typed bit there; between the
    // capture's end and the edit every group reads 00.
    const int32_t k = BufferInfo[0][0];
    const std::vector<std::string> lines = testing_support::ExportLines(*main, chooser, folder, 0);
    ASSERT_GE(static_cast<int64_t>(lines.size()), at + 16 - k + 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(at + i - k) + 1].substr(6, 65),
                  std::string("           00           00           00           00           0") + typed[i])
            << "position " << at + i - k;
    EXPECT_EQ(lines[static_cast<std::size_t>(20000 - k) + 1].substr(6, 65),
              "           00           00           00           00           00");
    uint8_t levels[168];
    ViewPos[0][0] = at + 2 - k;
    ReadCursorLevels(0, 0, levels);
    int row = 0;
    while (row < LastRow && TrackSource[0][row] != 30)
        ++row;
    EXPECT_EQ(levels[row], 1) << "board 1's D0";

    // The boards: board 1's D0-D15 to "Pattern gen.", a capture sends
    // data set 0's D7-D0 and D15-D8 sample by sample.
    main->pod->simulateClick();
    mode &dialog = *LoadedForm<mode>();
    dialog.Combo1[0].simulatePick(0);
    dialog.Command2->simulatePress();
    UnloadForm<mode>();
    CaptureOnce();
    const std::vector<uint8_t> &sent = Board(0).outputData[0];
    ASSERT_EQ(sent.size(), 2u * 131072);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(sent[2 * static_cast<std::size_t>(at + i)], typed[i] - '0') << "sample " << at + i;
    EXPECT_EQ(sent[2 * 20000], 0) << "nothing of the earlier capture";
    EXPECT_EQ(sent[2 * 100], Signal(0, 0, 100, -1, -1));
}

namespace {

// A board of code 8 at "200MSa(5ns)": its lanes store D15-D0 and D39-D32
// only; the editor writes board 1's D23-D16 at samples 3000 to 3079.
class EditedOnOlderBoards : public testing_support::BoardsFixture {
protected:
    qsim::MachineSetup MachineToStart() const override { return qsim::MachineSetup::Usb(8); }
};

} // namespace

// The search compares D23-D16 where the edit put it and nowhere else: the
// group holds no sample before sample 3000, where it reads 00 too.
TEST_F(EditedOnOlderBoards, TheSearchMatchesAGroupOnlyWhereItHoldsItsSamples)
{
    AnswerFileDialogs();
    SingleCaptures();
    Panel(0, 0);
    ASSERT_EQ(RateCode, 3);
    PlantEveryLane(9000, [](int b, int k, int n) { return Signal(b, k, n, -1, -1); });
    CaptureOnce();
    const int32_t k = BufferInfo[0][0];
    main->pod->simulateClick();
    LoadedForm<mode>()->Command1->simulatePress();   // "Edit"
    pattern &editor = *LoadedForm<pattern>();
    editor.VScroll1->setValue(16);   // board 1's D16
    editor.ScrollBar1->setValue(3000);
    editor.Text1[0].setSelStart(0);
    editor.Text1[0].setSelLength(16);
    editor.Text1[0].simulateTyping(std::string(16, '1'));   // the other rows stay 0
    editor.window()->close();
    UnloadForm<mode>();

    EXPECT_EQ(SearchFrom(*main, 0, 0, false, Word(0, 2, 0x00, 0xFF)), 3016 - k);
    EXPECT_EQ(SearchFrom(*main, 0, 0, true, Word(0, 2, 0x01, 0xFF)), 3015 - k);
    EXPECT_EQ(SearchFrom(*main, 0, 3050 - k, true, Word(0, 2, 0x00, 0xFF)), 3049 - k);
    EXPECT_EQ(SearchFrom(*main, 0, 3020 - k, true, Word(0, 2, 0x00, 0xFE)), 3019 - k);
}
