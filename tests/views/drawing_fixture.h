// A small stage for the drawing and refresh services: the main window (not
// shown), capture data for LastBuffer + 1 data sets of a one-board model at
// rate code 4, the built-in display rows, and real view windows in pixel
// scale with a known geometry. Row r is drawn in RowColour(r).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/state.h"
#include "dialogs/grouptables.h"
#include "toolkit/base.h"
#include "views/form1.h"
#include "views/viewstate.h"

namespace drawtest {

using namespace quintar;

inline constexpr uint32_t kBackground = 0x000000;   // ColorTable(542)
inline uint32_t RowColour(int r) { return tk::RGB(10 + r, 200, 100); }

class DrawingFixture : public ::testing::Test {
protected:
    // views: how many view windows to create (views 0..views-1, all tagged;
    // only view 0's Timing item is checked, as at start-up).
    void Stage(int views = 2, int32_t lastBuffer = 1)
    {
        tk::EnsureApplication();
        main = &DefaultForm<Velmar>();
        BusyFill = 33;   // the windows' own handlers stay out of the staging
        LastBuffer = lastBuffer;
        ModelCode = 13;
        LastRow = 47;
        ABuflen = 8192;
        LastCursorPos = ABuflen - 32;
        RateCode = 4;
        SamplePeriodPs = 20000;
        CaptureData.Create(LastBuffer);
        InitGroupTables();
        for (int n = 0; n < 40; ++n)
            ChannelAvailable[n] = 1;
        ClearOnDraw = 1;
        White = static_cast<int32_t>(tk::RGB(255, 255, 255));
        for (int r = 0; r < 168; ++r)
            ColorTable[6 + r] = static_cast<int32_t>(RowColour(r));
        ColorTable[542] = static_cast<int32_t>(kBackground);
        for (int v = 0; v < views; ++v) {
            auto w = std::make_unique<form1>(nullptr);
            w->Move(0, 0, 1100 * tk::TwipsPerPixel, 800 * tk::TwipsPerPixel);
            w->Tag = CStr(static_cast<long long>(v));
            w->setCaption("Timing view" + Str(v + 1));
            w->setScaleMode(tk::ScaleMode::Pixels);
            w->Show();
            w->Picture1->Move(113, 100, 950, 1000);
            w->Picture1->setBackColor(kBackground);
            w->HScroll1->Move(230, 83, 305, 7);
            w->HScroll1->setMax(LastCursorPos - 1);
            w->VScroll1->setMax(LastRow);
            w->VScroll2->setMax(47);
            w->VScroll2->setValue(47);
            ViewPos[v][0] = 80;
            ViewPos[v][1] = 560;
            ViewPos[v][2] = 320;
            ViewZoom[v] = 5;
            PixelsPerSample[v] = 1;
            TimingViews[v] = w.get();
            windows.push_back(std::move(w));
        }
        tk::DoEvents();
        BusyFill = 0;
    }
    void TearDown() override
    {
        for (auto &w : windows)
            for (form1 *&slot : TimingViews)
                if (slot == w.get())
                    slot = nullptr;
        windows.clear();
        CaptureData.Release();
    }

    form1 &View(int v) { return *windows.at(v); }
    // Writes controls as code that fills them does: their handlers stay out.
    template <class F> static void Filling(F write)
    {
        BusyFill = 33;
        write();
        BusyFill = 0;
    }
    // Pixel (x, y) of view v's picture as 0x00BBGGRR.
    uint32_t Pixel(int v, int x, int y) { return tk::FromQColor(View(v).Picture1->image().pixelColor(x, y)); }
    // Sets channel n of data set d to `level` for samples from..to - 1.
    static void SetChannel(int n, int from, int to, int level, int d = 0, int plane = -1)
    {
        const int p = plane < 0 ? n / 8 : plane;
        for (int s = from; s < to; ++s) {
            uint8_t &b = CaptureData.Sample(p, s, d);
            b = static_cast<uint8_t>(level ? b | (1 << (n % 8)) : b & ~(1 << (n % 8)));
        }
    }

    Velmar *main = nullptr;
    std::vector<std::unique_ptr<form1>> windows;
};

} // namespace drawtest
