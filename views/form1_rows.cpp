// The view window's common handler start, its row scroll bars and row
// names, the state-listing controls, and the wiring of its handlers.
#include "views/form1.h"

#include <algorithm>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/state.h"
#include "views/layout.h"
#include "views/redraw.h"
#include "views/viewstate.h"

namespace quintar {

bool form1::EnterHandler()
{
    if (BusyFill == 33)
        return false;
    return EnterWithoutBusyTest();
}

bool form1::EnterWithoutBusyTest()
{
    if (Tag.empty()) {
        setVisible(false);
        return false;
    }
    const int32_t v = CLng(Val(Tag));
    if (v < 0 || v >= kViews)
        return false;
    CurView = v;
    return true;
}

// ---------------------------------------------------------------- rows

void form1::RowBarsChanged(bool spanChanged)
{
    if (!EnterHandler())
        return;
    // The bar written below must not be handled a second time.
    BusyFill = 33;
    const int32_t v = CurView;
    if (spanChanged) {
        if (VScroll1->Value() > LastRow - VScroll2->Value())
            VScroll1->setValue(LastRow - VScroll2->Value());
    } else {
        // Without the state listing the span is not limited here.
        Velmar *main = LoadedForm<Velmar>();
        if (main && main->munsTATEview->Checked() && VScroll2->Value() > LastRow - VScroll1->Value())
            VScroll2->setValue(LastRow - VScroll1->Value());
    }
    ViewPos[v][6] = VScroll1->Value();
    ViewPos[v][8] = VScroll2->Value();
    ArrangeChannelRows();
    RedrawAllTimingViews();
    BusyFill = 0;
}

void form1::VScroll1_Change() { RowBarsChanged(false); }
void form1::VScroll2_Change() { RowBarsChanged(true); }

void form1::Text1_Change(int)
{
    if (BusyFill == 33)
        return;
    // Every keystroke stores the boxes of every shown view, each for the row
    // it shows: the rows ArrangeChannelRows put there, in the same order.
    const int32_t last = std::min(LastBuffer, kViews - 1);
    for (int32_t v = 0; v <= last; ++v) {
        if (!TimingChecked(v) || !TimingViews[v])
            continue;
        form1 &w = *TimingViews[v];
        const int first = std::max(0, w.VScroll1->Value());
        const int end = std::min({first + w.VScroll2->Value(), LastRow, kRows - 1});
        int n = 0;
        for (int r = first; r <= end && n < 48; ++r) {
            if (!RowShown(v, r))
                continue;
            TrackName[v][r] = w.Text1[n].Text();
            ++n;
        }
    }
}

// ---------------------------------------------------------------- state listing

void form1::StateListingTo(int k)
{
    // No busy test, CurView unchanged. A cursor dragged beyond the data may
    // lie above the listing's range: the bar takes its maximum.
    const int32_t v = CLng(Val(Tag));
    if (v < 0 || v >= kViews)
        return;
    ScrollBar1->setValue(ViewPos[v][k]);
    RedrawAllTimingViews();
}

void form1::Command1_Click() { StateListingTo(2); }
void form1::Command2_Click() { StateListingTo(1); }
void form1::Command3_Click() { StateListingTo(0); }
void form1::ScrollBar1_Change() { RedrawAllTimingViews(); }

// ---------------------------------------------------------------- wiring

void form1::WireHandlers()
{
    HScroll1->Change = [this] { HScroll1_Change(); };
    HScroll1->Scroll = [this] { HScroll1_Scroll(); };
    HScroll3->Change = [this] { HScroll3_Change(); };
    HScroll3->Scroll = [this] { HScroll3_Scroll(); };
    HScroll5->Change = [this] { HScroll5_Change(); };
    HScroll5->Scroll = [this] { HScroll5_Scroll(); };
    HScroll6->Change = [this] { HScroll6_Change(); };
    HScroll6->Scroll = [this] { HScroll6_Scroll(); };
    HScroll7->Change = [this] { HScroll7_Change(); };
    Label1->Click = [this] { Label1_Click(); };
    Label2->Click = [this] { Label2_Click(); };
    Label3->Click = [this] { Label3_Click(); };
    Label6->Click = [this] { Label6_Click(); };
    Label7->Click = [this] { Label7_Click(); };
    Label8->Click = [this] { Label8_Click(); };
    Label11->Click = [this] { Label11_Click(); };
    Combo1->Click = [this] { Combo1_Click(); };
    Combo2->Click = [this] { Combo2_Click(); };
    VScroll1->Change = [this] { VScroll1_Change(); };
    VScroll2->Change = [this] { VScroll2_Change(); };
    Text1.Change = [this](int index) { Text1_Change(index); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    ScrollBar1->Change = [this] { ScrollBar1_Change(); };
    Picture1->MouseDown = [this](int b, int s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
    Picture1->MouseMove = [this](int b, int s, float x, float y) { Picture1_MouseMove(b, s, x, y); };
    Picture1->MouseUp = [this](int b, int s, float x, float y) { Picture1_MouseUp(b, s, x, y); };
    MouseDown = [this](int b, int s, float x, float y) { Form_MouseDown(b, s, x, y); };
    MouseMove = [this](int b, int s, float x, float y) { Form_MouseMove(b, s, x, y); };
}

} // namespace quintar
