#include "views/applysettings.h"

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "core/mirrors.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/threshold.h"
#include "core/trigword.h"
#include "dialogs/form2.h"
#include "dialogs/mode_form.h"
#include "dialogs/parameters.h"
#include "views/captions.h"
#include "views/colours.h"
#include "views/form1.h"
#include "views/layout.h"
#include "views/readouts.h"
#include "views/redraw.h"
#include "views/viewstate.h"
#include "views/zoom.h"

namespace quintar {

namespace {

// Step 2 for shown view v: positions within the scroll bars, rows, anchor
// and zoom.
void ApplyViewPositions(int v, form1 &w)
{
    tk::ScrollBar *bars[4] = {w.HScroll3.get(), w.HScroll5.get(), w.HScroll6.get(), w.HScroll1.get()};
    tk::Label *labels[4] = {w.Label6.get(), w.Label7.get(), w.Label8.get(), w.Label12.get()};
    for (int k = 0; k < 4; ++k)
        if (bars[k]->Max() < ViewPos[v][k])
            ViewPos[v][k] = bars[k]->Max();
    for (int k = 0; k < 4; ++k) {
        bars[k]->setValue(ViewPos[v][k]);
        labels[k]->setCaption(CStr(static_cast<long long>(ViewPos[v][k])));
    }
    for (int k = 0; k < 4; ++k)
        ViewPosPrev[v][k] = ViewPos[v][k];
    for (int k = 4; k <= 5; ++k)
        if (ViewPos[v][k] < 3)
            ViewPos[v][k] = 3;
    w.VScroll1->setValue(ViewPos[v][6]);
    w.VScroll2->setValue(ViewPos[v][8]);
    // Anchor 4 ("Screen" of the top-level window) has no list entry.
    ShowZoomAnchor(w, ZoomAnchor[v]);

    const int32_t saved = CurView;
    CurView = v;
    w.Combo2->setListIndex(ViewZoom[v]);
    const int entry = w.Combo2->ListIndex();
    PixelsPerSample[v] = entry < 0 ? 0.0f : static_cast<float>(w.Combo2->ItemData(entry)) / 1000.0f;
    if (PixelsPerSample[v] == 0)
        PixelsPerSample[v] = 1;
    CurView = saved;
}

} // namespace

void ShowClockSource()
{
    // The list's handler passes over the "User define" written here, so
    // ClockSource keeps its mode and the dialog stays closed; and it moves no
    // Source mark: showing the clock is no choice of one (a "User define"
    // chosen in the Source menu keeps its mark until the dialog's "Update").
    const int entry = ClockSourceListEntry(ClockSource);
    if (entry < 0)
        return;
    ClockSourceShowing = true;
    DefaultForm<Form2>().Combo2->setListIndex(entry);
    ClockSourceShowing = false;
}

void ApplySettingsToViews(OpenPodDialog podDialog)
{
    Velmar &main = DefaultForm<Velmar>();
    Form2 &params = DefaultForm<Form2>();
    const int32_t savedView = CurView;

    main.mnuAutoSaveSetting->setChecked(AutoSaveSetting != 0);

    for (int v = 0; v <= LastBuffer && v < kViews; ++v) {
        if (TimingShown[v] == 0 || !TimingViews[v])
            continue;
        BusyFill = 33;
        ApplyViewPositions(v, *TimingViews[v]);
    }
    ArrangeChannelRows();

    BusyFill = 33;
    tk::ComboBox &rates = params.Combo1[RateList == 1 ? 1 : 0];
    rates.setListIndex(RatePos);
    ApplyViewColours();

    // From here on BusyFill is 0: the lists' and scroll bars' handlers act.
    ShowClockSource();
    for (int i = 0; i < 3; ++i)
        params.VScroll2[i].setValue(ThresholdPos[i]);
    params.Combo6->setListIndex(TrigDelayOn);
    params.Combo4->setListIndex(CaptureMode);
    params.Combo5->setListIndex(TrigSlop[0]);
    // The memory-depth list for the model and rate, with the position of
    // VScroll4 (lowered to the last entry of a two-entry list).
    RebuildMemoryDepthList();
    params.Combo7->setListIndex(TriggerLogic);
    BusyFill = 0;

    UpdateCursorReadouts();
    SetParameterCaptions();
    for (int g = 0; g < 3; ++g)
        ShowThresholdVoltage(g);
    RedrawAllTimingViews();
    if (rates.ListIndex() == -1)
        rates.setListIndex(2);
    if (podDialog == OpenPodDialog::Refill)
        RefreshOpenModeDialog();
    CurView = savedView;
}

} // namespace quintar
