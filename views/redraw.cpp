#include "views/redraw.h"

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/state.h"
#include "dialogs/form2.h"
#include "views/form1.h"
#include "views/viewstate.h"

namespace quintar {

void RedrawAllTimingViews()
{
    BusyFill = 33;
    const int32_t saved = CurView;
    Velmar *main = LoadedForm<Velmar>();
    for (int v = 0; main && v <= LastBuffer && v < kViewSlots; ++v) {
        if (!main->munTiming[v].Checked() || !TimingViews[v])
            continue;
        CurView = v;
        if (Dragging != 0 && DragMoveCount <= 20)
            continue;
        RefreshTimingView();
    }
    CurView = saved;
    BusyFill = 0;
}

void RefreshTimingView()
{
    if (CurView < 0 || CurView >= kViewSlots || !TimingViews[CurView])
        return;
    form1 &w = *TimingViews[CurView];
    DrawWidth = static_cast<int32_t>(w.ScaleWidth()) - w.Picture1->Left() - 2;
    // The rows, the state listing and the cursor lines are drawn here by the
    // drawing driver of the timing views; until then the picture is cleared.
    if (Persistence == 0)
        w.Picture1->Cls();
    DragMoveCount = 0;
}

void ApplyViewColours()
{
    BusyFill = 33;
    Velmar *main = LoadedForm<Velmar>();
    for (int v = 0; main && v <= LastBuffer && v < kViewSlots; ++v) {
        if (!main->munTiming[v].Checked() || !TimingViews[v])
            continue;
        form1 &w = *TimingViews[v];
        const auto background = static_cast<uint32_t>(ColorTable[0]);
        w.setBackColor(background);
        const uint32_t cursor[3] = {static_cast<uint32_t>(ColorTable[1]), static_cast<uint32_t>(ColorTable[2]),
                                    static_cast<uint32_t>(ColorTable[3])};
        tk::Label *captions[3] = {w.Label1.get(), w.Label2.get(), w.Label3.get()};
        tk::Label *positions[3] = {w.Label6.get(), w.Label7.get(), w.Label8.get()};
        tk::LineShape *markers[3] = {w.Line2.get(), w.Line3.get(), w.Line4.get()};
        for (int c = 0; c < 3; ++c) {
            captions[c]->setForeColor(cursor[c]);
            captions[c]->setBackColor(background);
            positions[c]->setForeColor(cursor[c]);
            positions[c]->setBackColor(background);
            markers[c]->setBorderColor(cursor[c]);
        }
        for (int k = 0; k < 48; ++k) {
            w.LabelV1[k].setForeColor(cursor[0]);
            w.LabelV2[k].setForeColor(cursor[1]);
            w.LabelTrig[k].setForeColor(cursor[2]);
            for (tk::Label *l : {&w.LabelV1[k], &w.LabelV2[k], &w.LabelTrig[k]})
                l->setBackColor(background);
            w.Text1[k].setBackColor(static_cast<uint32_t>(ColorTable[542]));
            w.Text1[k].setForeColor(static_cast<uint32_t>(ColorTable[k + 6]));
        }
        for (tk::Label *l : {w.Label11.get(), w.Label12.get(), w.Label13.get(), w.Label14.get(), w.Label15.get(),
                             w.Label17.get(), w.Label18.get(), w.Label19.get()})
            l->setBackColor(background);
        w.Picture1->setBackColor(static_cast<uint32_t>(ColorTable[542]));
    }
    DefaultForm<Form2>().setBackColor(static_cast<uint32_t>(ColorTable[0]));
    BusyFill = 0;
}

void SetParameterCaptions()
{
    Form2 &f = DefaultForm<Form2>();
    f.Label32->setCaption("Voltage");
    f.Label33->setCaption("Logic");
    f.Label34->setCaption("Trig Word");
    f.Label35->setCaption("Mode");
    f.Label6->setCaption("Delay");
    f.Label2->setCaption("Memory");
    Velmar &main = DefaultForm<Velmar>();
    const bool mapped = main.data2timing->Checked() || main.data2timingbyauto->Checked();
    for (LoopIndex = 0; LoopIndex <= LastBuffer && LoopIndex < kViews; ++LoopIndex) {
        const int i = LoopIndex;
        if (mapped) {
            main.munTiming[i].setCaption("Timing" + Str(i + 1) + " <--data" + Str(i + 1));
            ViewBuffer[i] = i;
        } else {
            main.munTiming[i].setCaption("Timing" + Str(i + 1) + " <--data1");
            ViewBuffer[i] = 0;
        }
    }
}

void SetViewZoom()
{
    if (CurView < 0 || CurView >= kViewSlots || !TimingViews[CurView])
        return;
    ViewZoom[CurView] = static_cast<uint8_t>(TimingViews[CurView]->Combo2->ListIndex());
}

} // namespace quintar
