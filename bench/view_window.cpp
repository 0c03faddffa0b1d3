// What a user waits for in a timing-view window, with its paint, in a real
// window offscreen: a 48-row view (40 channel rows and 8 group rows) 1600
// pixels wide over a 512k capture at rate code 0, at every zoom index. The
// data set is filled and recorded as a download of four code-15 boards at
// the 512k depth leaves it: each byte group in two planes (the per-board
// layout), every position up to the capture length data, so the compressed
// zooms draw all of it.
//
//   BM_Redraw/zoom:z      RefreshTimingView and the paint that follows it
//   BM_ZoomChange/zoom:z  a pick in the zoom list and the paint that follows
//   BM_DragStep/zoom:z    one step of a cursor drag: the cursor line erased
//                         and drawn one pixel on, its overview marker moved,
//                         and the paint
//   BM_MouseDragStep/zoom:z  the same through the picture's own mouse
//                         handler: a left-button move of one pixel with
//                         cursor A grabbed (every 21st move also redraws the
//                         view, so the median is the plain step)
//   BM_PanStep/zoom:z     a left-button move of one pixel while panning: the
//                         view redrawn at the new screen position
//
// "With its paint": the queued work runs (sendPostedEvents) and the window's
// update request is delivered at once, so the window paints exactly the
// area its controls marked dirty, as the event loop would do next.
//
// Reference of the same run, per zoom: the same rows drawn by DrawLa into
// the platform's in-memory raster ("raster_ms") plus one full paint of the
// picture alone ("pic_paint_ms"). Counters: "ms" (median of the measured
// step), "ratio" = ms / (raster_ms + pic_paint_ms); a drag step is set
// against the picture paint alone ("ratio" = ms / pic_paint_ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/gxcalls.h"
#include "core/memdepth.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/state.h"
#include "dialogs/grouptables.h"
#include "platform/raster.h"
#include "toolkit/base.h"
#include "views/drawdriver.h"
#include "views/form1.h"
#include "views/redraw.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

constexpr int32_t kSamples = 524288;
constexpr int kWidth = 1600;       // DrawWidth of the view
constexpr int kPicLeft = 113;
constexpr int kPicHeight = 900;
constexpr int kRepeats = 15;       // runs of each reference

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Stage {
    std::unique_ptr<form1> window;
    PaintCounter counter;

    Stage()
    {
        tk::EnsureApplication();
        Velmar& main = DefaultForm<Velmar>();
        BusyFill = 33;
        LastBuffer = 1;
        ModelCode = 15;
        BoardReturnCode = 15;
        ByteGroupCount = 20;
        for (uint8_t& m : PodMode)
            m = 1;   // every lane captures
        ClockSource = 0;
        LastRow = 167;
        RateCode = 0;
        SamplePeriodPs = 2500;
        SetMemoryDepth(1);   // "512k" at rate code 0: ABuflen, LastCursorPos
        ClearOnDraw = 1;
        Persistence = 0;
        CaptureData.Create(LastBuffer);
        InitGroupTables();
        for (uint8_t& a : ChannelAvailable)
            a = 1;
        White = static_cast<int32_t>(tk::RGB(255, 255, 255));
        for (int r = 0; r < 168; ++r)
            ColorTable[6 + r] = static_cast<int32_t>(tk::RGB(40 + r, 200, 100 + r / 2));
        ColorTable[542] = 0x800000;
        FillRows();
        FillCapture();
        // What the download of that capture records: its layout, origin and
        // the samples it holds.
        RecordDataSet(0, ArmCapture(ClockSource, RateCode));
        if (ABuflen != kSamples || !CaptureData.PerBoard(0) || DataPositions(0).end < kSamples) {
            std::fprintf(stderr, "view_window: the data set does not hold a 512k per-board capture\n");
            std::exit(1);
        }

        window = std::make_unique<form1>(nullptr);
        form1& w = *window;
        w.Tag = "0";
        w.setCaption("Timing view 1");
        w.setScaleMode(tk::ScaleMode::Pixels);
        w.Move(0, 0, (kPicLeft + kWidth + 2) * tk::TwipsPerPixel, (kPicHeight + 120) * tk::TwipsPerPixel);
        w.Show();
        // The inner width that gives a drawing width of exactly kWidth.
        const int chrome = w.Width() / tk::TwipsPerPixel - static_cast<int>(w.ScaleWidth());
        w.Move(0, 0, (kPicLeft + kWidth + 2 + chrome) * tk::TwipsPerPixel, (kPicHeight + 120) * tk::TwipsPerPixel);
        w.Picture1->Move(kPicLeft, 100, kWidth + 2, kPicHeight);
        w.Picture1->setBackColor(static_cast<uint32_t>(ColorTable[542]));
        w.HScroll1->Move(230, 83, 1200, 7);
        for (tk::ScrollBar* s : {w.HScroll1.get(), w.HScroll3.get(), w.HScroll5.get(), w.HScroll6.get()})
            s->setMax(LastCursorPos - 1);
        w.VScroll1->setMax(LastRow);
        w.VScroll2->setMax(47);
        w.VScroll2->setValue(47);
        ViewPos[0][0] = 200000;
        ViewPos[0][1] = 200400;
        ViewPos[0][2] = 200200;
        ViewPos[0][3] = 100000;
        w.HScroll3->setValue(ViewPos[0][0]);
        w.HScroll5->setValue(ViewPos[0][1]);
        w.HScroll6->setValue(ViewPos[0][2]);
        ZoomAnchor[0] = 2;
        w.Combo1->setListIndex(2);
        ViewBuffer[0] = 0;
        TimingViews[0] = &w;
        main.munTiming[0].setChecked(true);
        w.Picture1->widget()->installEventFilter(&counter);
        tk::DoEvents();
        BusyFill = 0;
        CurView = 0;
    }

    ~Stage()
    {
        TimingViews[0] = nullptr;
        window.reset();
    }

    // The rows of the view library's benchmark: channels 0-7, 16-23, 32-39,
    // 40-47 and 56-63 of board 1, then group rows 0 to 7.
    static void FillRows()
    {
        const int ranges[5][2] = {{0, 7}, {16, 23}, {32, 39}, {40, 47}, {56, 63}};
        int r = 0;
        for (auto [from, to] : ranges)
            for (int n = from; n <= to; ++n)
                TrackSource[0][r++] = static_cast<uint8_t>(30 + n);
        for (int g = 0; g < 8; ++g)
            TrackSource[0][r++] = static_cast<uint8_t>(g);
        auto group = [](int g, int32_t base, std::initializer_list<int> channels) {
            GroupBase[g] = base;
            GroupTopBit[g] = static_cast<int32_t>(channels.size()) - 1;
            int i = 0;
            for (int n : channels)
                GroupChannel[g][i++] = n;
        };
        group(0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36, 37, 38, 39});
        group(1, 0, {40, 41, 42, 43, 44, 45, 46, 47});
        group(2, 1, {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23});
        group(3, 2, {16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36, 37, 38, 39});
        group(4, 3, {0, 1, 2, 3, 4, 5, 6, 7});
        group(5, 4, {0, 1, 2, 3});
        group(6, 0, {56, 57, 58, 59, 60, 61, 62, 63, 40, 41, 42, 43, 44, 45, 46, 47});
        group(7, 1, {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36, 37, 38, 39});
        // Mnemonic table 0: one entry per 4-bit value, the last few left blank.
        for (int e = 0; e < 12; ++e) {
            for (int i = 0; i < 4; ++i)
                MnemonicConditionBits[0][e][i] = ((e >> i) & 1) ? 49 : 48;
            for (int i = 0; i < 8; ++i)
                MnemonicChars[8 * e + i] = static_cast<uint8_t>('A' + e);
        }
    }

    // Counters, a clock divider, sparse toggles and an idle byte, in the
    // planes the rows read in the per-board layout: groups 0, 2 and 4 of
    // board 1 in planes 0, 2 and 4, groups 0 and 2 of board 2 in planes 6
    // and 8, each running on into the next plane (two planes per byte group).
    static void FillCapture()
    {
        uint8_t* d = CaptureData.DataSet(0);
        auto plane = [d](int p) { return d + static_cast<std::size_t>(p) * kPlaneBytes; };
        uint32_t x = 2463534242u;
        uint8_t sparse = 0;
        for (int32_t s = 0; s < kSamples; ++s) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            if (x % 2000 < 8)
                sparse ^= static_cast<uint8_t>(1u << (x % 2000));
            plane(0)[s] = static_cast<uint8_t>(s >> 4);
            plane(2)[s] = static_cast<uint8_t>(s >> 12);
            plane(4)[s] = sparse;
            plane(6)[s] = static_cast<uint8_t>(s);
            plane(8)[s] = 0x3C;
        }
    }

    form1& view() { return *window; }

    // Runs the queued work and delivers the window's update request now, so
    // that the window paints what its controls marked dirty.
    void PaintNow()
    {
        QCoreApplication::sendPostedEvents();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window->window(), &request);
    }

    // The zoom of the view, written as code that fills the list does.
    void SetZoom(int z)
    {
        BusyFill = 33;
        view().Combo2->setListIndex(z);
        BusyFill = 0;
        CurView = 0;
        ViewZoom[0] = static_cast<uint8_t>(z);
        PixelsPerSample[0] = static_cast<float>(kZoomItemData[z]) / 1000.0f;
        ViewPos[0][3] = std::max(0, CLng(ViewPos[0][2] - 300 * ZoomSamplesPerPixel(z)));
        RefreshTimingView();
        PaintNow();
    }
};

Stage& TheStage()
{
    static Stage* stage = new Stage;  // lives to the end of the process
    return *stage;
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

template <class F> double MedianMs(F f)
{
    std::vector<double> t;
    for (int i = 0; i < kRepeats; ++i) {
        const auto t0 = Clock::now();
        f();
        t.push_back(Ms(t0, Clock::now()));
    }
    return Median(t);
}

// The rows DrawTimingView draws, with the same arguments, into a raster.
double RasterMs(Stage& s)
{
    const int32_t v = 0;
    const int32_t d = ViewBuffer[v];
    form1& w = s.view();
    static qsys::Raster raster(kWidth + 2, kPicHeight, 0x800000);
    const std::vector<TimingRow> rows = TimingRows(v, w.VScroll1->Value(), w.VScroll2->Value());
    return MedianMs([&] {
        raster.clear(0x800000);
        const uint8_t* planes = CaptureData.DataSet(d);
        const int32_t first = ViewPos[v][3] + BufferInfo[d][0];
        for (const TimingRow& row : rows) {
            const int32_t r = row.row;
            raster.setPen(static_cast<uint32_t>(ColorTable[r + 6]));
            raster.setTextColor(static_cast<uint32_t>(ColorTable[r + 6]));
            gx::DrawLa(raster.dc(), planes + static_cast<std::size_t>(row.plane) * kPlaneBytes, first, row.bit,
                       ViewZoom[v], BufferInfo[d], static_cast<int8_t>(TrackHeight[v][r]),
                       static_cast<uint32_t>(ColorTable[r + 6]), static_cast<int16_t>(DataEndX),
                       static_cast<int16_t>(row.top), ViewLayoutCode(d), &ModelCode, HardwareRecord, StateBlock.data(),
                       &MnemonicConditionBits[0][0][0], &StateSymbol[0][0], &StateColumnHidden[v][0], GroupBase,
                       GroupTopBit, &GroupChannel[0][0], &StateValue[0][0][0], &StateBits[0][0][0],
                       &TrackSource[v][r], MnemonicChars, planes);
        }
        benchmark::DoNotOptimize(raster.pixels().data());
        raster.clearTexts();
    });
}

// One full paint of the picture alone.
double PicturePaintMs(Stage& s)
{
    QWidget* pic = s.view().Picture1->widget();
    s.PaintNow();
    return MedianMs([&] { pic->repaint(); });
}

// Times `step` (followed by its paint) in the state loop; the median is
// the "ms" counter. Checks that each step painted the picture.
template <class F> double TimeSteps(benchmark::State& state, Stage& s, F step)
{
    std::vector<double> t;
    for (auto _ : state) {
        const int before = s.counter.paints;
        const auto t0 = Clock::now();
        step();
        s.PaintNow();
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        t.push_back(Ms(t0, t1));
        if (s.counter.paints == before) {
            state.SkipWithError("the step did not paint the picture");
            break;
        }
    }
    return Median(t);
}

void Report(benchmark::State& state, double ms, double raster, double paint, double against)
{
    state.counters["ms"] = ms;
    state.counters["raster_ms"] = raster;
    state.counters["pic_paint_ms"] = paint;
    state.counters["ratio"] = ms / against;
}

void BM_Redraw(benchmark::State& state)
{
    Stage& s = TheStage();
    s.SetZoom(static_cast<int>(state.range(0)));
    const double ms = TimeSteps(state, s, [] {
        CurView = 0;
        RefreshTimingView();
    });
    const double raster = RasterMs(s);
    const double paint = PicturePaintMs(s);
    Report(state, ms, raster, paint, raster + paint);
}

void BM_ZoomChange(benchmark::State& state)
{
    Stage& s = TheStage();
    const int z = static_cast<int>(state.range(0));
    s.SetZoom(z);
    // A user's pick runs the list's click handler even for the entry shown.
    const double ms = TimeSteps(state, s, [&] { s.view().Combo2->simulatePick(z); });
    const double raster = RasterMs(s);
    const double paint = PicturePaintMs(s);
    Report(state, ms, raster, paint, raster + paint);
}

void BM_DragStep(benchmark::State& state)
{
    Stage& s = TheStage();
    s.SetZoom(static_cast<int>(state.range(0)));
    form1& w = s.view();
    tk::PictureBox& pic = *w.Picture1;
    const uint32_t back = pic.BackColor();
    const uint32_t pen = w.Label1->ForeColor();
    int x = 400;
    const double ms = TimeSteps(state, s, [&] {
        pic.setDrawStyle(3);
        pic.Line(x, 0, x, RowY, back);
        x = x >= 1200 ? 400 : x + 1;
        pic.Line(x, 0, x, RowY, pen);
        w.Line2->setX1(w.HScroll1->Left() + 25 + x / 2.0);
        w.Line2->setX2(w.HScroll1->Left() + 25 + x / 2.0);
    });
    const double raster = RasterMs(s);
    const double paint = PicturePaintMs(s);
    Report(state, ms, raster, paint, paint);
}

// Left-button moves on the picture after a press at pressX, alternating
// between two places one pixel apart.
double MouseMoves(benchmark::State& state, Stage& s, int pressX)
{
    tk::PictureBox& pic = *s.view().Picture1;
    pic.simulateMouseDown(tk::vbLeftButton, 0, pressX, 20);
    int x = pressX;
    const double ms = TimeSteps(state, s, [&] {
        x = x == pressX ? pressX + 1 : pressX;
        pic.simulateMouseMove(tk::vbLeftButton, 0, x, 20);
    });
    pic.simulateMouseUp(tk::vbLeftButton, 0, x, 20);
    return ms;
}

void BM_MouseDragStep(benchmark::State& state)
{
    Stage& s = TheStage();
    s.SetZoom(static_cast<int>(state.range(0)));
    const int a = static_cast<int>(PixelsPerSample[0] * (ViewPos[0][0] - ViewPos[0][3]));
    const double ms = MouseMoves(state, s, a);
    const double raster = RasterMs(s);
    const double paint = PicturePaintMs(s);
    Report(state, ms, raster, paint, paint);
}

void BM_PanStep(benchmark::State& state)
{
    Stage& s = TheStage();
    s.SetZoom(static_cast<int>(state.range(0)));
    const double ms = MouseMoves(state, s, 900);
    const double raster = RasterMs(s);
    const double paint = PicturePaintMs(s);
    Report(state, ms, raster, paint, raster + paint);
}

BENCHMARK(BM_Redraw)->DenseRange(0, 12)->ArgName("zoom")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomChange)->DenseRange(0, 12)->ArgName("zoom")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStep)->Arg(5)->Arg(12)->ArgName("zoom")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MouseDragStep)->Arg(5)->Arg(12)->ArgName("zoom")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStep)->Arg(5)->Arg(12)->ArgName("zoom")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A real window offscreen unless a platform is named.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TheStage();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
