#include "views/layout.h"

#include <algorithm>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/numtext.h"
#include "core/state.h"
#include "views/form1.h"
#include "views/redraw.h"
#include "views/viewstate.h"

namespace quintar {

void ShowTimingViews(int32_t &view)
{
    ApplyViewColours();
    BusyFill = 33;
    const int32_t saved = view;
    Velmar &main = DefaultForm<Velmar>();
    for (view = 0; view <= LastBuffer && view < kViewSlots; ++view) {
        const int v = view;
        if (!main.munTiming[v].Checked() || !TimingViews[v])
            continue;
        form1 &w = *TimingViews[v];
        w.Tag = CStr(static_cast<long long>(v));
        const int f = w.VScroll1->Value();
        const int l = std::min(f + 47, kRows - 1);
        for (int k = 0; f + k <= l; ++k)
            w.Text1[k].setText(TrackName[std::min(v, kViews - 1)][f + k]);
        w.setCaption("Timing view " + Str(v + 1));
        w.setScaleMode(tk::ScaleMode::Pixels);
        w.Show();
        const bool stateShown = main.munsTATEview->Checked();
        if (w.WindowState() == tk::vbNormal) {
            w.setLeft(0);
            w.setWidth(16200);
            w.Picture1->setLeft(w.HScroll3->Width());
            w.Picture1->setWidth(static_cast<int>(w.ScaleWidth()) - w.Picture1->Left());
            w.setTop(MdiMode ? 0 : 1100);
            w.setHeight(stateShown ? 12000 : 10000);
        }
        w.Picture1->setHeight(1000 + (stateShown ? 500 : 0));
        w.Picture1->setTop(100);

        const int scrollWidth = w.HScroll3->Width();
        w.Label1->Move(0, 0);
        w.Label6->Move(70, 0);
        w.Label2->Move(0, 30);
        w.Label7->Move(70, 30);
        w.Label3->Move(0, 60);
        w.Label8->Move(70, 60);
        w.HScroll3->Move(0, 15);
        w.HScroll5->Move(0, 45);
        w.HScroll6->Move(0, 75);
        w.HScroll7->Move(0, 75);
        w.Label13->Move(scrollWidth, 0);
        w.Label14->Move(scrollWidth, 30);
        w.Label15->Move(scrollWidth, 60);
        w.Label17->Move(w.Label13->Left() + w.Label13->Width(), 0);
        w.Label18->Move(w.Label14->Left() + w.Label14->Width(), 30);
        w.Label19->Move(w.Label15->Left() + w.Label15->Width(), 60);
        w.Combo1->Move(230, 10);
        w.Combo2->Move(230, 40);
        w.Label11->Move(scrollWidth, 86);
        w.Label12->Move(w.Label11->Left() + w.Label11->Width(), 86);
        w.HScroll1->Move(230, 83);
        if (w.WindowState() == tk::vbNormal)
            w.Picture1->setLeft(scrollWidth);
        const int rowBars = w.LabelTrig[0].Left() + w.LabelTrig[0].Width() + 2;
        w.VScroll1->Move(rowBars, 100);
        w.VScroll2->Move(rowBars, 300);
        w.Line1->setY1(97);
        w.Line1->setY2(97);
        for (tk::LineShape *line : {w.Line2.get(), w.Line3.get(), w.Line4.get()}) {
            line->setY1(70);
            line->setY2(86);
        }

        tk::ScrollBar *bars[4] = {w.HScroll3.get(), w.HScroll5.get(), w.HScroll6.get(), w.HScroll1.get()};
        for (int k = 0; k < 4; ++k)
            if (bars[k]->Max() < ViewPos[v][k])
                ViewPos[v][k] = bars[k]->Max();
        for (int k = 0; k < 4; ++k)
            ViewPosPrev[v][k] = ViewPos[v][k];
        for (int k = 0; k < 4; ++k)
            bars[k]->setValue(ViewPos[v][k]);
        w.Label6->setCaption(CStr(static_cast<long long>(ViewPos[v][0])));
        w.Label7->setCaption(CStr(static_cast<long long>(ViewPos[v][1])));
        w.Label8->setCaption(CStr(static_cast<long long>(ViewPos[v][2])));
        w.Label12->setCaption(CStr(static_cast<long long>(ViewPos[v][3])));

        if (ViewPos[v][6] > LastRow)
            ViewPos[v][6] = LastRow;
        w.VScroll1->setValue(ViewPos[v][6]);
        w.VScroll2->setValue(ViewPos[v][8]);
        w.Combo1->setListIndex(ZoomAnchor[v]);
        w.Combo2->setListIndex(ViewZoom[v]);

        for (int k = 0; k < 48; ++k) {
            w.Text1[k].setLeft(0);
            w.LabelV1[k].setLeft(w.Text1[k].Width());
            w.LabelV2[k].setLeft(w.Text1[k].Width() + 10);
            w.LabelTrig[k].setLeft(w.Text1[k].Width() + 20);
        }

        if (TrigDelayOn == 0) {
            ViewPos[v][2] = w.HScroll6->Value();
            w.Label8->setCaption(CStr(static_cast<long long>(ViewPos[v][2])));
        } else {
            ViewPos[v][7] = w.HScroll7->Value();
            w.Label8->setCaption(
                "-" + CStr(static_cast<long long>(TrigDelayScale / 2 + TrigDelayOffset + w.HScroll7->Max() -
                                                  ViewPos[v][7])));
        }
    }
    view = saved;
    ArrangeChannelRows();
    BusyFill = 0;
}

void ArrangeChannelRows()
{
    BusyFill = 33;
    Velmar *main = LoadedForm<Velmar>();
    for (int v = 0; main && v <= LastBuffer && v < kViews; ++v) {
        if (!main->munTiming[v].Checked() || !TimingViews[v])
            continue;
        form1 &w = *TimingViews[v];
        for (int k = 0; k < 48; ++k)
            for (tk::Control *c : {static_cast<tk::Control *>(&w.Text1[k]), static_cast<tk::Control *>(&w.LabelV1[k]),
                                   static_cast<tk::Control *>(&w.LabelV2[k]),
                                   static_cast<tk::Control *>(&w.LabelTrig[k])})
                c->setVisible(true);
        const int f = w.VScroll1->Value();
        const int l = std::min(f + w.VScroll2->Value(), LastRow);
        RowY = 0;
        int k = 0;
        for (int r = f; r <= l && k < 48; ++r) {
            if (r < 0 || r >= kRows)
                continue;
            const int s = TrackSource[v][r];
            if (TrackHidden[v][r] != 0)
                continue;
            if (s >= 30 && (s - 30 >= kChannelSlots || ChannelAvailable[s - 30] != 1))
                continue;
            const int h = TrackHeight[v][r];
            tk::TextBox &t = w.Text1[k];
            t.setText(TrackName[v][r]);
            t.setToolTipText(s < 30 ? "Group" + Str(s) + " name" : "Edit channel D" + Str(s - 30) + " name");
            t.setForeColor(static_cast<uint32_t>(ColorTable[40 * v + r + 6]));
            const int top = w.Picture1->Top() + RowY;
            for (tk::Control *c : {static_cast<tk::Control *>(&t), static_cast<tk::Control *>(&w.LabelV1[k]),
                                   static_cast<tk::Control *>(&w.LabelV2[k]),
                                   static_cast<tk::Control *>(&w.LabelTrig[k])}) {
                c->setTop(top);
                c->setHeight(4 * h + 18);
            }
            RowY += 4 * h + 18;
            ++k;
        }
        for (; k < 48; ++k)
            for (tk::Control *c : {static_cast<tk::Control *>(&w.Text1[k]), static_cast<tk::Control *>(&w.LabelV1[k]),
                                   static_cast<tk::Control *>(&w.LabelV2[k]),
                                   static_cast<tk::Control *>(&w.LabelTrig[k])})
                c->setVisible(false);
    }
    BusyFill = 0;
}

} // namespace quintar
