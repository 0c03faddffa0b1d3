/*
 * Copies colour table entries onto the controls of each shown view window. The global CurView
 * serves as the loop variable, so it is saved first and put back at the end. The Parameters window
 * is a single shared form, and each shown view's pass gives it the same colours again. Within a
 * pass the cursor captions are coloured before the level labels, which copy their colours from
 * them.
 */
#include "views/colours.h"

#include <algorithm>

#include "core/capture.h"
#include "core/forms.h"
#include "core/state.h"
#include "dialogs/form2.h"
#include "views/form1.h"
#include "views/redraw.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

uint32_t Entry(int i) { return static_cast<uint32_t>(ColorTable[i]); }

// Sets the colour of one control array element and skips an index that is not loaded, so callers
// can run over a fixed range without knowing which elements exist.
template <class T> void BackIfLoaded(tk::ControlArray<T> &array, int index, uint32_t colour)
{
    if (array.Exists(index))
        array[index].setBackColor(colour);
}

void ColourParameterWindowBackground(Form2 &p, uint32_t background)
{
    p.setBackColor(background);
    p.Label2->setBackColor(background);
    p.Label5->setBackColor(background);
    BackIfLoaded(p.Combo1, 0, background);
    BackIfLoaded(p.Combo1, 1, background);
}

} // namespace

void ApplyViewColours()
{
    BusyFill = 33;
    const int32_t saved = CurView;
    const int32_t last = std::min(LastBuffer, kViews - 1);
    for (CurView = 0; CurView <= last; ++CurView) {
        // This test stands before DefaultForm, so that the Parameters window is not created when
        // no view is shown.
        if (!TimingChecked(CurView) || !TimingViews[CurView])
            continue;
        form1 &w = *TimingViews[CurView];
        Form2 &p = DefaultForm<Form2>();
        const uint32_t background = Entry(0);
        const uint32_t picture = Entry(542);

        w.setBackColor(background);
        ColourParameterWindowBackground(p, background);
        w.Combo2->setBackColor(background);
        BackIfLoaded(p.Combo3, 0, background);
        // "Source" takes the background of its neighbours.
        for (tk::Label *l : {p.Label2.get(), p.Label3.get(), p.Label32.get(), p.Label33.get(), p.Label34.get(),
                             p.Label35.get(), p.Label6.get()})
            l->setBackColor(background);
        for (tk::Label *l : {w.Label1.get(), w.Label2.get(), w.Label3.get(), w.Label6.get(), w.Label7.get(),
                             w.Label8.get(), w.Label11.get(), w.Label12.get(), w.Label13.get(), w.Label14.get(),
                             w.Label15.get(), w.Label17.get(), w.Label18.get(), w.Label19.get()})
            l->setBackColor(background);
        for (int i = 0; i < 3; ++i)
            BackIfLoaded(p.Label1, i, background);
        for (int i = 0; i < 5; ++i)
            BackIfLoaded(p.Text2, i, tk::vbBlack);
        for (int i = 0; i < 48; ++i) {
            w.LabelV1[i].setBackColor(picture);
            w.LabelV2[i].setBackColor(picture);
            w.LabelTrig[i].setBackColor(picture);
        }
        for (tk::ComboBox *c : {p.Combo4.get(), p.Combo6.get(), p.Combo7.get(), p.Combo5.get(), p.Combo2.get()})
            c->setBackColor(background);
        for (int i = 0; i < 48; ++i) {
            w.Text1[i].setBackColor(picture);
            // The 48 name boxes take entries 6 to 53, the same r + 6 offset with which the rows
            // themselves are drawn.
            w.Text1[i].setForeColor(Entry(6 + i));
        }
        w.Label1->setForeColor(Entry(1));
        w.Label6->setForeColor(Entry(1));
        w.Label2->setForeColor(Entry(2));
        w.Label7->setForeColor(Entry(2));
        w.Label3->setForeColor(Entry(3));
        w.Label8->setForeColor(Entry(3));
        w.Line2->setBorderColor(Entry(1));
        w.Line3->setBorderColor(Entry(2));
        w.Line4->setBorderColor(Entry(3));
        for (int i = 0; i < 48; ++i) {
            // Reads the colour back from the cursor captions, so this loop must stay below the
            // lines that set Label1, Label2 and Label3.
            w.LabelV1[i].setForeColor(w.Label1->ForeColor());
            w.LabelV2[i].setForeColor(w.Label2->ForeColor());
            w.LabelTrig[i].setForeColor(w.Label3->ForeColor());
        }
        w.Picture1->setBackColor(picture);
    }
    CurView = saved;
    BusyFill = 0;
}

} // namespace quintar
