#include "core/memdepth.h"

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/state.h"
#include "dialogs/form2.h"
#include "views/form1.h"
#include "views/readouts.h"
#include "views/viewstate.h"

namespace quintar {

int32_t LastCursorPos = 0;
uint8_t Depth = 0;
int32_t DepthIndex = 0;
uint8_t DepthCode = 0;
int32_t DepthStep = 0;
int32_t DepthUnit = 0;

namespace {

// Models 6 and 7 have the short memory: 32k at position 1 and no 256k.
bool ShortMemoryModel() { return ModelCode == 6 || ModelCode == 7; }

} // namespace

void RebuildMemoryDepthList()
{
    Velmar &main = DefaultForm<Velmar>();
    tk::ComboBox &list = DefaultForm<Form2>().Combo3[0];
    int p = main.VScroll4->Value();
    list.Clear();
    if (ShortMemoryModel()) {
        if (RateCode == 3) {
            list.AddItem("16k");
            list.AddItem("64k");
        } else {
            list.AddItem("8k");
            list.AddItem("32k");
        }
        main.VScroll4->setMax(1);
    } else if (RateCode == 0) {
        list.AddItem("32k");
        list.AddItem("512k");
        main.VScroll4->setMax(1);
    } else {
        list.AddItem("8k");
        list.AddItem("128k");
        list.AddItem("256k");
        main.VScroll4->setMax(2);
    }
    if (list.ListCount() == 2 && p >= 2)
        p = 1;
    list.setListIndex(p);
    main.VScroll4->setValue(p);
}

void ApplyMemoryDepth()
{
    Velmar &main = DefaultForm<Velmar>();
    DepthUnit = 1024;
    DepthStep = 2;
    int32_t scrollStep = 4;
    const int32_t delayStep = 10240;
    const int position = main.VScroll4->Value();
    const char *text = nullptr;
    int32_t k = 0;
    int32_t margin = 32;
    if (position == 0 || position == 2) {
        if (position == 0) {
            text = "8k", k = 8, margin = 32;
            Depth = 0, DepthIndex = 0, DepthCode = 8, DepthStep = 2;
            scrollStep *= 2;
        } else {
            text = "256k", k = 256, margin = 32;
            Depth = 3, DepthIndex = 3, DepthCode = 12, DepthStep = 64;
            scrollStep *= 128;
        }
    } else if (position == 1) {
        // The length follows the model family, so that it always agrees
        // with the list RebuildMemoryDepthList offers (models 8 to 10 have
        // the long memory while they use rate list 0).
        if (ShortMemoryModel()) {
            text = "32k", k = 32, margin = 32;
            scrollStep *= 32;
        } else {
            text = "128k", k = 128, margin = 32;
            scrollStep *= 128;
        }
        Depth = 1, DepthIndex = 1, DepthCode = 11, DepthStep = 64;
    }
    if (RateCode == 0 && position == 0)
        text = "32k", k = 32, margin = 128;
    if (RateCode == 0 && position == 1)
        text = "512k", k = 512, margin = 32;
    if (ShortMemoryModel() && RateCode == 3 && position == 0)
        text = "16k", k = 16, margin = 64;
    if (ShortMemoryModel() && RateCode == 3 && position == 1)
        text = "64k", k = 64, margin = 128;
    if (text) {
        main.Text4->setText(text);
        ABuflen = DepthUnit * k;
        LastCursorPos = ABuflen - margin;
    }

    // The shown views: positions beyond the new length go back to the
    // start; the scroll bars take the new range.
    const int32_t saved = CurView;
    const int32_t barMax = LastCursorPos - 1;
    for (int v = 0; v <= LastBuffer && v < kViews; ++v) {
        if (!main.munTiming[v].Checked() || !TimingViews[v])
            continue;
        CurView = v;
        form1 &w = *TimingViews[v];
        static const int32_t kReset[4] = {30, 90, 60, 0};
        for (int c = 0; c < 4; ++c) {
            if (ViewPos[v][c] > LastCursorPos)
                ViewPos[v][c] = kReset[c];
            // A position on LastCursorPos itself takes the bar's last value,
            // so that position, label and bar agree.
            if (ViewPos[v][c] > barMax)
                ViewPos[v][c] = barMax;
        }
        tk::ScrollBar *bars[4] = {w.HScroll3.get(), w.HScroll5.get(), w.HScroll6.get(), w.HScroll1.get()};
        for (int c = 0; c < 4; ++c) {
            // A bar beyond the new range gets its position first: a bar
            // pulled to its end would run its change handler, which would
            // take the end for the position.
            if (bars[c]->Value() > barMax)
                bars[c]->setValue(ViewPos[v][c]);
        }
        for (tk::ScrollBar *s : {w.HScroll1.get(), w.HScroll3.get(), w.HScroll5.get(), w.HScroll6.get()}) {
            s->setMax(barMax);
            s->setLargeChange(scrollStep);
        }
        w.HScroll7->setLargeChange(delayStep);
        w.HScroll7->setMin((DepthStep + 100) * TrigDelayScale);
        w.Label6->setCaption(CStr(static_cast<long long>(ViewPos[v][0])));
        w.Label7->setCaption(CStr(static_cast<long long>(ViewPos[v][1])));
        w.Label8->setCaption(CStr(static_cast<long long>(ViewPos[v][2])));
        w.HScroll3->setValue(ViewPos[v][0]);
        w.HScroll5->setValue(ViewPos[v][1]);
        w.HScroll6->setValue(ViewPos[v][2]);
        w.HScroll1->setValue(ViewPos[v][3]);
    }
    CurView = saved;
    UpdateCursorReadouts();
}

void ShowCaptureMode()
{
    static const char *const kModes[3] = {"Single", "Normal", "Auto"};
    if (CaptureMode <= 2)
        DefaultForm<Velmar>().Text3->setText(kModes[CaptureMode]);
}

} // namespace quintar
