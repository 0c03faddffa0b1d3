// Timing-view windows shown through the program's own layout, for the tests
// of the window, its scroll bars, labels, zoom, layout and colours.
//
// The main window exists (not started), the model is a 160-channel one at the
// 8k depth, the rows are the default tables, and views 0..LastBuffer are
// created either as child windows (form1) or as top-level windows
// (sdiform1). Show() checks the Timing items of the views named and runs
// ShowTimingViews, as the program does.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/state.h"
#include "dialogs/grouptables.h"
#include "toolkit/base.h"
#include "views/form1.h"
#include "views/layout.h"
#include "views/viewstate.h"

namespace viewtest {

using namespace quintar;

class ViewWindowFixture {
protected:
    // topLevel: sdiform1 windows (several-monitor layout), else form1 children.
    void Build(bool topLevel, int32_t lastBuffer = 1)
    {
        tk::EnsureApplication();
        main_ = &DefaultForm<Velmar>();
        main_->Show();
        MdiMode = !topLevel;
        ModelCode = 15;
        LastBuffer = lastBuffer;
        LastRow = 167;
        RateCode = 4;
        ABuflen = 8192;
        LastCursorPos = 8160;
        TrigDelayOn = 0;
        TrigDelayScale = 512;
        TrigDelayOffset = 28;
        CaptureData.Create(LastBuffer);
        InitGroupTables();
        for (uint8_t &a : ChannelAvailable)
            a = 1;
        for (int v = 0; v <= LastBuffer; ++v) {
            SetStartViewPositions(v);
            ViewPos[v][7] = 80000;
            PixelsPerSample[v] = 1;
            delete TimingViews[v];   // a second Build replaces the windows of the first
            if (topLevel)
                TimingViews[v] = new sdiform1();
            else
                TimingViews[v] = new form1(main_);
        }
        for (int i = 0; i < 1001; ++i)
            ColorTable[i] = static_cast<int32_t>(tk::RGB(i % 256, (i / 256) * 40, 7));
        for (int v = 0; v < 10; ++v)
            main_->SetTimingShown(v, false);
    }

    // Checks the Timing items of `views` and lays them out.
    void Show(std::initializer_list<int> views = {0})
    {
        for (int v : views)
            main_->SetTimingShown(v, true);
        int32_t view = CurView;
        ShowTimingViews(view);
    }

    form1 &View(int v = 0) { return *TimingViews[v]; }
    Velmar &Main() { return *main_; }

    Velmar *main_ = nullptr;
};

// Writes a bar or the zoom list without the handler acting, as code that
// fills controls does.
inline void Quietly(tk::ScrollBar &bar, int32_t value)
{
    BusyFill = 33;
    bar.setValue(value);
    BusyFill = 0;
}

inline void QuietZoom(form1 &w, int index)
{
    BusyFill = 33;
    w.Combo2->setListIndex(index);
    BusyFill = 0;
}

// Runs a test on both window designs.
class BothWindows : public ViewWindowFixture, public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { Build(GetParam()); }
    bool TopLevel() const { return GetParam(); }
};

inline std::string WindowKindName(const ::testing::TestParamInfo<bool> &info)
{
    return info.param ? "sdiform1" : "form1";
}

} // namespace viewtest
