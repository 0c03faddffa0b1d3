/*
 * Loads the stored state of each shown timing view into its window and lays out the controls.
 * ShowTimingViews does the full pass: colours, window size, fixed controls, bar ranges, then
 * positions, captions and zoom. It ends with ArrangeChannelRows, which stacks the row names beside
 * the picture and also runs alone when a row bar moves. Both hold BusyFill at 33 while they write,
 * because setting a bar, list or text box would otherwise start the form's handlers, and both
 * leave it at 0.
 */
#include "views/layout.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/memdepth.h"
#include "core/numtext.h"
#include "core/state.h"
#include "views/colours.h"
#include "views/form1.h"
#include "views/redraw.h"
#include "views/viewstate.h"
#include "views/zoom.h"

namespace quintar {

namespace {

// The four controls of screen line k of a view's row column.
std::array<tk::Control *, 4> RowLine(form1 &w, int k)
{
    return {&w.Text1[k], &w.LabelV1[k], &w.LabelV2[k], &w.LabelTrig[k]};
}

std::string Number(int32_t n) { return CStr(static_cast<long long>(n)); }

// Ranges first, so that the positions loaded next are not clamped to a
// range the view had before the depth or the model changed.
void SetRanges(form1 &w)
{
    // With no positions known the bars keep their ranges. Otherwise the last position is one less
    // than the count: 8160 gives a maximum of 8159.
    if (LastCursorPos > 0)
        for (tk::ScrollBar *s : {w.HScroll1.get(), w.HScroll3.get(), w.HScroll5.get(), w.HScroll6.get()})
            s->setMax(LastCursorPos - 1);
    w.VScroll1->setMax(LastRow);
    // The span is added to the first row and both ends count, so 47 fills the 48 lines.
    w.VScroll2->setMax(47);
}

// Coordinates are pixels, so the window's scale mode must be set before this runs.
void PlaceControls(form1 &w)
{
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
    // One place, two bars: the delay bar stands in for cursor T's while the
    // trigger delay is on.
    w.HScroll6->setVisible(TrigDelayOn == 0);
    w.HScroll7->setVisible(TrigDelayOn != 0);
    w.Label13->Move(scrollWidth, 0);
    w.Label14->Move(scrollWidth, 30);
    w.Label15->Move(scrollWidth, 60);
    // Placed from the right edge of Label13, which therefore has to be moved first; the next two
    // lines depend on Label14 and Label15 in the same way.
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
    // Only the vertical ends of the overview lines are set here; their horizontal places are left
    // alone.
    w.Line1->setY1(97);
    w.Line1->setY2(97);
    for (tk::LineShape *line : {w.Line2.get(), w.Line3.get(), w.Line4.get()}) {
        line->setY1(70);
        line->setY2(86);
    }
}

} // namespace

// The caller's variable is itself the loop counter, so if CurView is passed, code called in the
// loop sees the view being filled. Its value is put back at the end.
void ShowTimingViews(int32_t &view)
{
    ApplyViewColours();
    BusyFill = 33;
    const int32_t saved = view;
    Velmar &main = DefaultForm<Velmar>();
    const bool stateShown = main.munsTATEview->Checked();
    const int32_t last = std::min(LastBuffer, kViews - 1);
    for (view = 0; view <= last; ++view) {
        const int v = view;
        if (TimingShown[v] == 0 || !TimingViews[v])
            continue;
        form1 &w = *TimingViews[v];
        // Set before the window is shown, since a handler that finds the tag empty hides the
        // window.
        w.Tag = Number(v);
        const int f = std::max(0, w.VScroll1->Value());
        const int l = std::min(f + 47, kRows - 1);
        // A plain fill without the RowShown test: first row 10 puts row 10 in box 0 and row 11 in
        // box 1. ArrangeChannelRows later rewrites the boxes for the rows really shown.
        for (int k = 0; f + k <= l; ++k)
            w.Text1[k].setText(TrackName[v][f + k]);
        w.setCaption("Timing view " + Str(v + 1));
        w.setScaleMode(tk::ScaleMode::Pixels);
        w.Show();
        // A maximized or minimized window keeps its size and place.
        if (w.WindowState() == tk::vbNormal) {
            w.setLeft(0);
            w.setWidth(16200);
            w.Picture1->setLeft(w.HScroll3->Width());
            // The picture takes the width left beside the scroll bars, so the window's width has
            // to be set first.
            w.Picture1->setWidth(static_cast<int>(w.ScaleWidth()) - w.Picture1->Left());
            w.setTop(MdiMode ? 0 : 1100);
            w.setHeight(stateShown ? 12000 : 10000);
        }
        w.Picture1->setHeight(1000 + (stateShown ? 500 : 0));
        w.Picture1->setTop(100);
        PlaceControls(w);

        SetRanges(w);
        // Both arrays follow the ViewPos indexes: cursors A, B and T, then the screen position.
        tk::ScrollBar *bars[4] = {w.HScroll3.get(), w.HScroll5.get(), w.HScroll6.get(), w.HScroll1.get()};
        tk::Label *labels[4] = {w.Label6.get(), w.Label7.get(), w.Label8.get(), w.Label12.get()};
        // Positions kept from a deeper memory are cut to the new range: 8159 becomes 4063 when the
        // bar ends there.
        for (int k = 0; k < 4; ++k)
            if (bars[k]->Max() < ViewPos[v][k])
                ViewPos[v][k] = bars[k]->Max();
        for (int k = 0; k < 4; ++k)
            ViewPosPrev[v][k] = ViewPos[v][k];
        for (int k = 0; k < 4; ++k)
            bars[k]->setValue(ViewPos[v][k]);
        // Written here because the bars' change handlers, which normally set these captions,
        // return at once while BusyFill is 33.
        for (int k = 0; k < 4; ++k)
            labels[k]->setCaption(Number(ViewPos[v][k]));

        if (ViewPos[v][6] > LastRow)
            ViewPos[v][6] = LastRow;
        w.VScroll1->setValue(ViewPos[v][6]);
        w.VScroll2->setValue(ViewPos[v][8]);
        ShowZoomAnchor(w, ZoomAnchor[v]);
        // The list's click handler is held back too, so this selects the entry without applying
        // the zoom.
        w.Combo2->setListIndex(ViewZoom[v]);

        for (int k = 0; k < 48; ++k) {
            w.Text1[k].setLeft(0);
            w.LabelV1[k].setLeft(w.Text1[k].Width());
            w.LabelV2[k].setLeft(w.Text1[k].Width() + 10);
            w.LabelTrig[k].setLeft(w.Text1[k].Width() + 20);
        }

        if (TrigDelayOn == 0) {
            ViewPos[v][2] = w.HScroll6->Value();
            w.Label8->setCaption(Number(ViewPos[v][2]));
        } else {
            ViewPos[v][7] = w.HScroll7->Value();
            // The same sum as in CursorBarChange, to be kept equal to it. A scale of 100, no
            // offset, a maximum of 1000 and a bar value of 300 give 50 + 1000 - 300, shown as
            // -750.
            const double delay = static_cast<double>(TrigDelayScale) / 2 + TrigDelayOffset +
                                 static_cast<double>(w.HScroll7->Max()) - ViewPos[v][7];
            w.Label8->setCaption("-" + CStr(delay));
        }
    }
    view = saved;
    // Reads the first row and span from the bars, so they must be loaded by now. It clears
    // BusyFill on return; a step that needs the handlers held belongs before it.
    ArrangeChannelRows();
    BusyFill = 0;
}

void ArrangeChannelRows()
{
    // Without this, each setText below would run Text1_Change, which would store half-filled boxes
    // as row names.
    BusyFill = 33;
    const int32_t last = std::min(LastBuffer, kViews - 1);
    for (int32_t v = 0; v <= last; ++v) {
        if (!TimingChecked(v) || !TimingViews[v])
            continue;
        form1 &w = *TimingViews[v];
        for (int k = 0; k < 48; ++k)
            for (tk::Control *c : RowLine(w, k))
                c->setVisible(true);
        const int f = std::max(0, w.VScroll1->Value());
        // The last row is included: first row 10 with span 15 covers rows 10 to 25, or ends at
        // LastRow if that comes sooner.
        const int l = std::min({f + w.VScroll2->Value(), LastRow, kRows - 1});
        RowY = 0;
        int k = 0;
        // A hidden row uses no line, so k falls behind r. Text1_Change pairs boxes with rows by
        // the same walk, and the two must stay in step.
        for (int r = f; r <= l && k < 48; ++r) {
            if (!RowShown(v, r))
                continue;
            const int s = TrackSource[v][r];
            const int h = TrackHeight[v][r];
            tk::TextBox &t = w.Text1[k];
            t.setText(TrackName[v][r]);
            // Sources below 30 are groups; from 30 on they are channels, so 33 is channel 3.
            t.setToolTipText(s < 30 ? "Group" + Str(s) + " name" : "Edit channel D" + Str(s - 30) + " name");
            // Every view draws row r in ColorTable(6 + r); its name takes the same colour.
            t.setForeColor(static_cast<uint32_t>(ColorTable[6 + r]));
            const int top = w.Picture1->Top() + RowY;
            for (tk::Control *c : RowLine(w, k)) {
                c->setTop(top);
                c->setHeight(4 * h + 18);
            }
            // RowY adds up the line heights from the picture's top: two rows of height 5 take 38
            // each and stand at offsets 0 and 38.
            RowY += 4 * h + 18;
            ++k;
        }
        // The lines left over after the last shown row were made visible above and are hidden
        // again.
        for (; k < 48; ++k)
            for (tk::Control *c : RowLine(w, k))
                c->setVisible(false);
    }
    BusyFill = 0;
}

} // namespace quintar
