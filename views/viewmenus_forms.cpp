/*
 * Carries the menu clicks over to check marks, captions and view windows. The rules in viewmenus
 * supply the new state; the handlers write it into the menu items and, through ShowTimingItem, set
 * each caption together with its ViewBuffer entry, so that the redraw that follows uses the new
 * data sets. ClickTimingItem runs the longest chain: toggle, prepare the window, map the data
 * sets, draw, tile. ArrangeViewWindows collects the child windows that qualify, has their places
 * worked out in pixels and moves them in twips.
 */
#include "views/viewmenus_forms.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/mirrors.h"
#include "core/numtext.h"
#include "core/state.h"
#include "toolkit/form.h"
#include "views/arrange.h"
#include "views/form1.h"
#include "views/layout.h"
#include "views/readouts.h"
#include "views/redraw.h"
#include "views/viewstate.h"
#include "views/zoom.h"

namespace quintar {

namespace {

int32_t LastView() { return std::min(LastBuffer, kViews - 1); }

// Null for an index out of range as well as for a slot that holds no window, so callers need only
// one test.
form1 *Window(int32_t v) { return v >= 0 && v < kViewSlots ? TimingViews[v] : nullptr; }

// Every view's Timing item and data set by `form`.
void ShowAllTimingItems(Velmar &main, TimingCaptionForm form)
{
    for (int32_t v = 0; v <= LastView(); ++v)
        ShowTimingItem(main, v, form);
}

} // namespace

void ShowTimingItem(Velmar &main, int32_t v, TimingCaptionForm form)
{
    // Leaving here keeps the ViewBuffer entry too, so a data set is not changed without its
    // caption.
    if (v < 0 || v >= kViews || !main.munTiming.Exists(v))
        return;
    main.munTiming[v].setCaption(TimingItemCaption(v, form, LastBuffer));
    ViewBuffer[v] = TimingItemDataSet(v, form);
}

void ClickDisplayItem(Velmar &main, int clicked)
{
    // The order has to match the indexes ClickDisplayChoice works with: time, samples, frequency.
    tk::MenuItem *items[3] = {main.displaytime.get(), main.displaysample.get(), main.displayFrequency.get()};
    const std::array<bool, 3> marks =
        ClickDisplayChoice({items[0]->Checked(), items[1]->Checked(), items[2]->Checked()}, clicked);
    for (int i = 0; i < 3; ++i)
        items[i]->setChecked(marks[i]);
    UpdateCursorReadouts();
}

void ClickStateListing(Velmar &main)
{
    // Toggled first, because the layout is chosen from the new mark.
    main.munsTATEview->setChecked(!main.munsTATEview->Checked());
    const StateListingLayout layout = StateListingLayoutFor(main.munsTATEview->Checked(), LastRow);
    for (int32_t v = 0; v <= LastView(); ++v) {
        form1 *w = Window(v);
        if (!w)
            continue;
        // The window goes back to its normal state before its height is set. Views with an
        // unchecked item get this and the control visibility too, but keep their height and row
        // bars.
        w->setWindowState(tk::vbNormal);
        w->ScrollBar1->setVisible(layout.listingControls);
        w->VScroll2->setVisible(layout.listingControls);
        for (tk::CommandButton *c : {w->Command1.get(), w->Command2.get(), w->Command3.get()})
            c->setVisible(layout.listingControls);
        if (!TimingChecked(v))
            continue;
        w->setHeight(layout.windowHeight);
        // The row bars' handlers keep first row + span within the rows.
        if (layout.firstRow >= 0)
            w->VScroll1->setValue(layout.firstRow);
        w->VScroll2->setValue(layout.span);
    }
    // A second pass, after the windows have their new heights and row bars: the pictures become
    // 1500 high with the listing and 1000 without.
    for (int32_t v = 0; v <= LastView(); ++v)
        if (TimingChecked(v) && Window(v))
            Window(v)->Picture1->setHeight(1000 + layout.pictureExtra);
    RedrawAllTimingViews();
}

void ClickDataByPointItem(Velmar &main)
{
    // The flags change first, since the marks and the caption form are read from them. Both marks
    // are written because switching one mapping on clears the other.
    ClickDataByPoint();
    main.data2timing->setChecked(Data2Timing != 0);
    main.data2timingbyauto->setChecked(Data2TimingByAuto != 0);
    ShowAllTimingItems(main, MappedCaptionForm());
    // Copies nothing when the click has just switched the mapping on, as Data2Timing is then set;
    // after switching it off, the shown views share view CurView's trigger position again.
    SyncTriggerAllViews();
    RedrawAllTimingViews();
}

void ClickDataByAutoItem(Velmar &main)
{
    ClickDataByAuto();
    main.data2timing->setChecked(Data2Timing != 0);
    main.data2timingbyauto->setChecked(Data2TimingByAuto != 0);
    ShowAllTimingItems(main, AutoCaptionForm());
    SyncTriggerAllViews();
    RedrawAllTimingViews();
}

void ClickTimingItem(Velmar &main, int v)
{
    // Window checks the range itself, so looking up the view before the test below is fine for any
    // v; a refused v changes nothing.
    form1 *switched = Window(v);
    if (v < 0 || v > LastView() || !switched)
        return;
    BusyFill = 33;
    // The row column's tips of the shown views go back to the plain ones
    // (the layout below gives the used name boxes their row tips again).
    for (int32_t w = 0; w <= LastView(); ++w) {
        // This runs before the toggle, so it covers the views shown until now: one about to be
        // switched off is included, one about to be switched on is not.
        if (!TimingChecked(w) || !Window(w))
            continue;
        form1 &f = *Window(w);
        for (int k = 0; k < 48; ++k) {
            f.LabelV1[k].setToolTipText("Cursor A D" + Str(k));
            f.LabelV2[k].setToolTipText("Cursor B D" + Str(k));
            f.LabelTrig[k].setToolTipText("Trigger cursor D" + Str(k));
            f.Text1[k].setToolTipText("Edit channel D" + Str(k) + " name");
        }
    }
    // The current mark is read before SetTimingShown, and the rest of the handler goes by this
    // value.
    const bool shown = !TimingChecked(v);
    main.SetTimingShown(v, shown);
    form1 &w = *switched;
    w.setVisible(shown);
    // CurView stays on the clicked view after the handler, also when that view was switched off;
    // the walks called below give it back.
    CurView = v;
    if (shown) {
        w.VScroll1->setMax(LastRow);
        w.VScroll2->setMax(47);
        w.HScroll7->setVisible(false);
        ResetSwitchedOnView(v);
        // The caption counts views from one and the tag from zero: v = 2 gives number 3 and tag 2.
        w.setCaption("Timing view " + Str(v + 1));
        w.Tag = CStr(static_cast<long long>(v));
        // Colour entries 1, 2 and 3 belong to cursors A, B and T, in each of the 48 rows and in
        // the three labels after the loop.
        for (int k = 0; k < 48; ++k) {
            w.LabelV1[k].setForeColor(static_cast<uint32_t>(ColorTable[1]));
            w.LabelV2[k].setForeColor(static_cast<uint32_t>(ColorTable[2]));
            w.LabelTrig[k].setForeColor(static_cast<uint32_t>(ColorTable[3]));
        }
        w.Label1->setForeColor(static_cast<uint32_t>(ColorTable[1]));
        w.Label2->setForeColor(static_cast<uint32_t>(ColorTable[2]));
        w.Label3->setForeColor(static_cast<uint32_t>(ColorTable[3]));
        // Needs the item checked by SetTimingShown above, since it handles the checked views only.
        // CurView itself is passed as the loop counter and holds v again afterwards.
        ShowTimingViews(CurView);
        ApplyMemoryDepth();
        SetViewZoom();
        UpdateCursorReadouts();
    }
    // The shown views get their data sets and item captions before they are
    // drawn, so a view switched on under a mapping is drawn from the data set
    // its item names.
    for (int32_t u = 0; u <= LastView(); ++u)
        ViewShown[u] = TimingChecked(u) ? "True" : "False";
    // Under the by-auto mapping this gives view u its own set u, whereas the by-auto click itself
    // gives the rotated captions and set 0.
    const TimingCaptionForm form = MappedCaptionForm();
    for (int32_t u = 0; u <= LastView(); ++u)
        if (TimingChecked(u))
            ShowTimingItem(main, u, form);
    RedrawAllTimingViews();
    BusyFill = 0;
    // Runs after switching off as well, so the remaining windows share out the whole area again.
    ArrangeViewWindows(main, tk::vbTileHorizontal);
}

void ClickPersistence(Velmar &main)
{
    main.timingpersistence->setChecked(!main.timingpersistence->Checked());
    // Only the value is stored here; no redraw follows.
    Persistence = main.timingpersistence->Checked() ? 255 : 0;
}

void RefreshScreen()
{
    // Clears the current view's picture alone, if it has a window, while the redraw below covers
    // every checked view.
    if (form1 *w = Window(CurView))
        w->Picture1->Cls();
    RedrawAllTimingViews();
}

void ArrangeViewWindows(tk::MdiForm &main, int arrangement)
{
    const bool icons = arrangement == tk::vbArrangeIcons;
    if (arrangement < tk::vbCascade || arrangement > tk::vbArrangeIcons)
        return;
    // Cascades and tiles take the visible windows that are not minimised;
    // the icons the minimised ones.
    std::vector<tk::Form *> windows;
    // The comparison picks minimised windows when arranging icons and the others otherwise; hidden
    // windows are left out either way.
    for (tk::Form *f : main.children())
        if (f->Visible() && (f->WindowState() == tk::vbMinimized) == icons)
            windows.push_back(f);
    if (windows.empty())
        return;
    // Worked out in whole pixels, so that neighbours meet exactly.
    const int px = tk::TwipsPerPixel;
    // The division drops a part pixel, and the moves below multiply back: at 15 twips per pixel,
    // 10000 twips count as 666 pixels, or 9990 twips.
    const int width = main.AreaWidth() / px;
    const int height = main.AreaHeight() / px;
    const int count = static_cast<int>(windows.size());
    // The list is not empty at this point; the first window's size stands for all icons, and its
    // frame for every title bar in a cascade.
    tk::Form &first = *windows[0];
    std::vector<WindowPlace> places;
    if (icons) {
        places = IconPlaces(count, first.Width() / px, first.Height() / px, width, height);
    } else if (arrangement == tk::vbCascade) {
        // One title bar's height: the window's height less its inner height.
        const int title = first.Height() / px - first.toPixels(first.ScaleHeight());
        // At least 16 pixels per step, so windows with little or no frame still do not cover each
        // other completely.
        places = CascadeWindows(count, width, height, std::max(title, 16));
    } else {
        places = TileWindows(count, width, height, arrangement == tk::vbTileHorizontal);
    }
    // Stops at the shorter list, so a window without a place stays where it is.
    for (std::size_t i = 0; i < windows.size() && i < places.size(); ++i) {
        tk::Form &f = *windows[i];
        const WindowPlace &p = places[i];
        if (icons) {
            // Position only: an icon keeps its size and stays minimised.
            f.Move(p.left * px, p.top * px);
            continue;
        }
        // A maximised window is brought back to normal before it gets its new size.
        if (f.WindowState() != tk::vbNormal)
            f.setWindowState(tk::vbNormal);
        f.Move(p.left * px, p.top * px, p.width * px, p.height * px);
        if (arrangement == tk::vbCascade)
            f.Show(); // the later ones above the earlier
    }
}

} // namespace quintar
