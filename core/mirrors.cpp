#include "core/mirrors.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/detect.h"
#include "core/forms.h"
#include "core/mdi_sdi_form.h"
#include "core/memdepth.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/state.h"
#include "core/threshold.h"
#include "core/trigword.h"
#include "dialogs/channel_form.h"
#include "dialogs/color_form.h"
#include "dialogs/form2.h"
#include "dialogs/state_form.h"
#include "dialogs/trig_form.h"
#include "platform/msgbox.h"
#include "tools/frmsearch.h"
#include "views/form1.h"
#include "views/layout.h"
#include "views/readouts.h"
#include "views/viewstate.h"

namespace quintar {

// ---------------------------------------------------------------- model

void ShowModel()
{
    const ModelRow *row = FindModelRow(ModelCode);
    if (!row)
        return;
    Velmar &main = DefaultForm<Velmar>();
    main.setCaption(row->name);
    for (int i = 1; i <= row->exportItems; ++i)
        main.mnuSaveTxtCh[i].setVisible(true);
}

void ApplyModelTable()
{
    ApplyModelRow();
    ShowModel();
}

void SetChannelAvailability()
{
    if (UpdateChannelAvailability())
        ArrangeChannelRows();
}

// ---------------------------------------------------------------- rate

void ApplySampleRate()
{
    Velmar &main = DefaultForm<Velmar>();
    Form2 &params = DefaultForm<Form2>();

    if (SelectSampleRate(main.VScroll5->Value()))
        SetChannelAvailability();

    RebuildMemoryDepthList();

    if (const char *text = SetSamplePeriod())
        main.Text5->setText(text);

    ShowTriggerWordBoxes();

    ApplyMemoryDepth();
    BuildTriggerWordTable();
}

void ShowTriggerWordBoxes()
{
    Velmar &main = DefaultForm<Velmar>();
    Form2 &params = DefaultForm<Form2>();
    // Trigger-word boxes of board 1: the panel never shows more than three.
    const std::array<bool, 20> shown = TriggerWordBoxesShown();
    for (int k = 0; k < 5; ++k) {
        main.Text6[k].setVisible(false);
        params.Text2[k].setVisible(false);
    }
    for (int k = 0; k < 5; ++k)
        if (shown[k]) {
            main.Text6[k].setVisible(true);
            params.Text2[k].setVisible(true);
        }
    main.Text6[3].setVisible(false);
    main.Text6[4].setVisible(false);
    // The trigger dialog, while it is shown, shows its twenty boxes by the
    // same rule (TriggerWordBoxesShown); a hidden one is closed.
    TriggerDialogFollowRate();
}

void FollowStoredChannels()
{
    // Only models 8 to 10 lose channels by more than the rate.
    if (ModelCode < 8 || ModelCode > 10 || !UpdateChannelAvailability())
        return;
    ArrangeChannelRows();
    ShowTriggerWordBoxes();
    BuildTriggerWordTable();
}

// ---------------------------------------------------------------- memory depth and capture mode

void RebuildMemoryDepthList()
{
    Velmar &main = DefaultForm<Velmar>();
    tk::ComboBox &list = DefaultForm<Form2>().Combo3[0];
    const int32_t p = main.VScroll4->Value();
    const MemoryDepthList choices = MemoryDepthChoices();
    list.Clear();
    for (int32_t i = 0; i < choices.count; ++i)
        list.AddItem(choices.items[i]);
    main.VScroll4->setMax(choices.count - 1);
    const int32_t kept = MemoryPositionIn(choices, p);
    list.setListIndex(kept);
    main.VScroll4->setValue(kept);
}

void FollowPlaneLayout()
{
    FollowStoredChannels();
    Velmar &main = DefaultForm<Velmar>();
    const tk::ComboBox &list = DefaultForm<Form2>().Combo3[0];
    const MemoryDepthList choices = MemoryDepthChoices();
    bool same = list.ListCount() == choices.count;
    for (int32_t i = 0; same && i < choices.count; ++i)
        same = list.List(i) == choices.items[i];
    const int32_t p = main.VScroll4->Value();
    same = same && p >= 0 && p < choices.count && main.Text4->Text() == choices.items[p];
    if (same)
        return;
    RebuildMemoryDepthList();
    ApplyMemoryDepth();
}

void ApplyMemoryDepth()
{
    Velmar &main = DefaultForm<Velmar>();
    const MemoryDepthSteps steps = SetMemoryDepth(main.VScroll4->Value());
    if (steps.text)
        main.Text4->setText(steps.text);

    // The shown views: positions beyond the new length go back to the
    // start; the scroll bars take the new range.
    const int32_t saved = CurView;
    const int32_t barMax = LastCursorPos - 1;
    for (int v = 0; v <= LastBuffer && v < kViews; ++v) {
        if (TimingShown[v] == 0 || !TimingViews[v])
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
            s->setLargeChange(steps.scroll);
        }
        w.HScroll7->setLargeChange(steps.delay);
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
    // The depth decides the class older boards store a capture in.
    FollowStoredChannels();
    UpdateCursorReadouts();
}

void ShowCaptureMode()
{
    if (const char *text = CaptureModeText())
        DefaultForm<Velmar>().Text3->setText(text);
}

// ---------------------------------------------------------------- thresholds

void InitThresholdScroll() { DefaultForm<Form2>().VScroll2[0].setValue(ThresholdPos[0]); }

void ShowThresholdVoltage(int g)
{
    if (g < 0 || g > 2)
        return;
    Form2 &params = DefaultForm<Form2>();
    Velmar &main = DefaultForm<Velmar>();
    // A range change that moves a bar runs its change handler, which may
    // come back here; the working values are therefore set afresh below.
    const LevelScale group = LevelScaleFor(PodMode[2 * g]);
    tk::ScrollBar &bar = params.VScroll2[g];
    bar.setMax(group.max);
    bar.setMin(group.min);
    // The board mode dialog gives its level bar g the same range
    // (LevelScaleFor) when it shows the levels.
    const LevelScale lane0 = LevelScaleFor(PodMode[0]);
    main.VScroll1->setMax(lane0.max);
    main.VScroll1->setMin(lane0.min);

    SetThresholdScale(g);
    const std::string text = ThresholdVoltageText(params.VScroll2[g].Value(), ThresholdOffset, VoltScale);
    params.Label1[g].setCaption(text);
    if (g == 0)
        main.Text1->setText(text);
}

// ---------------------------------------------------------------- trigger edge

void ShowTriggerEdge()
{
    SetTriggerEdgeText();
    DefaultForm<Velmar>().Text2->setText(TriggerEdgeText);
}

// ---------------------------------------------------------------- detection

void DetectHardware()
{
    const uint32_t platformId = ReadWindowsVersion();
    for (;;) {
        const uint8_t r = FindBoards();
        const std::string message = DetectionMessage(platformId, StateBlock[1007], StateBlock[1008]);

        Velmar &main = DefaultForm<Velmar>();
        for (int i = 1; i <= 3; ++i)
            main.mnuSaveTxtCh[i].setVisible(false);
        // The windows that show board-dependent state are built afresh when
        // next opened.
        UnloadForm<Color>();
        UnloadForm<state>();
        UnloadForm<trig>();
        UnloadForm<channel>();
        UnloadForm<frmSearch>();

        // The start-up dialog's model boxes: all offered in demo mode, the
        // found model's box ticked (and hidden) otherwise.
        MDI_SDI &dialog = DefaultForm<MDI_SDI>();
        for (int i = 0; i < 5; ++i) {
            dialog.Check1[i].setVisible(false);
            dialog.Check1[i].setValue(0);
        }
        if (ModelCode == 0)
            for (int i = 0; i < 5; ++i)
                dialog.Check1[i].setVisible(true);
        const int32_t box = DemoModelBox(ModelCode);
        if (box >= 0)
            dialog.Check1[box].setValue(1);

        if (r != 0) {
            qsys::MessageBox(message.c_str(), "Reset Hardware", qsys::MB_OK);
            return;
        }
        if (qsys::MessageBox(message.c_str(), "Reset Hardware", qsys::MB_RETRYCANCEL) != qsys::IDRETRY)
            return;
    }
}

} // namespace quintar
