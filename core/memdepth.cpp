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

void RebuildMemoryDepthList()
{
    Velmar &main = DefaultForm<Velmar>();
    tk::ComboBox &list = DefaultForm<Form2>().Combo3[0];
    int p = main.VScroll4->Value();
    list.Clear();
    if (ModelCode == 6 || ModelCode == 7) {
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
    const char *text = "8k";
    int32_t k = 8;
    int32_t margin = 32;
    const int position = main.VScroll4->Value();
    if (position == 1) {
        if (RateList == 1) {
            text = "128k", k = 128, margin = 32;
            scrollStep *= 128;
        } else {
            text = "32k", k = 32, margin = 32;
            scrollStep *= 32;
        }
        Depth = 1, DepthIndex = 1, DepthCode = 11, DepthStep = 64;
        if (RateCode == 0)
            text = "512k", k = 512, margin = 32;
        if ((ModelCode == 6 || ModelCode == 7) && RateCode == 3)
            text = "64k", k = 64, margin = 128;
    } else if (position == 2) {
        text = "256k", k = 256, margin = 32;
        Depth = 3, DepthIndex = 3, DepthCode = 12, DepthStep = 64;
        scrollStep *= 128;
    } else {
        Depth = 0, DepthIndex = 0, DepthCode = 8, DepthStep = 2;
        scrollStep *= 2;
        if (RateCode == 0)
            text = "32k", k = 32, margin = 128;
        if ((ModelCode == 6 || ModelCode == 7) && RateCode == 3)
            text = "16k", k = 16, margin = 64;
    }
    main.Text4->setText(text);
    ABuflen = DepthUnit * k;
    LastCursorPos = ABuflen - margin;

    const int32_t saved = CurView;
    for (int v = 0; v <= LastBuffer && v < kViewSlots; ++v) {
        if (!main.munTiming[v].Checked() || !TimingViews[v])
            continue;
        CurView = v;
        form1 &w = *TimingViews[v];
        if (ViewPos[v][0] > LastCursorPos)
            ViewPos[v][0] = 30;
        if (ViewPos[v][1] > LastCursorPos)
            ViewPos[v][1] = 90;
        if (ViewPos[v][2] > LastCursorPos)
            ViewPos[v][2] = 60;
        if (ViewPos[v][3] > LastCursorPos)
            ViewPos[v][3] = 0;
        for (tk::ScrollBar *s : {w.HScroll1.get(), w.HScroll3.get(), w.HScroll5.get(), w.HScroll6.get()}) {
            s->setMax(LastCursorPos - 1);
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
