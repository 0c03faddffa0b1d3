// The main window's View and Timing menu choices, worked out without the
// window: what a click makes of the check marks and their state variables,
// the Timing menu captions with the data set each announces, the view
// heights of the state listing. The click handlers (views/viewmenus_forms.h)
// write the results into the marks and the windows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quintar {

// The three "S&amples or time" items: [0] "Display &Time", [1] "Display
// &Samples", [2] "Display &Frequency". The clicked item is toggled and each
// other item takes the opposite of its new mark: checking one unchecks the
// others, unchecking the checked one checks both others.
std::array<bool, 3> ClickDisplayChoice(std::array<bool, 3> marks, int clicked);

// "Data1-10 to timing by &point": toggles Data2Timing; checking it unchecks
// Data2TimingByAuto.
void ClickDataByPoint();
// "Data1-10 to timing by &auto": AutoDataSet := 0 when it was checked (it
// is being switched off), then toggles Data2TimingByAuto; checking it
// unchecks Data2Timing. Switching it on keeps the counter.
void ClickDataByAuto();

// The three captions of a Timing menu view item (n = v + 1, numbers with
// their sign blank):
//  OwnSet  "Timing n <--data n", view v shows data set v;
//  Rotated "Timing n <--data m^" with m = LastBuffer + 2 - n (the last view
//          ends in "<----" instead of "^"), view v shows data set 0 until
//          the next capture rotates the sets;
//  FirstSet "Timing n <--data1", every view shows data set 0.
enum class TimingCaptionForm { OwnSet, Rotated, FirstSet };
std::string TimingItemCaption(int32_t v, TimingCaptionForm form, int32_t lastBuffer);
int32_t TimingItemDataSet(int32_t v, TimingCaptionForm form);
// The form the "by &point" handler and a view item's click give the shown
// views: OwnSet while either mapping is checked, else FirstSet.
TimingCaptionForm MappedCaptionForm();
// The form the "by &auto" handler gives every view: Rotated while "by &auto"
// is checked, else as MappedCaptionForm.
TimingCaptionForm AutoCaptionForm();

// A view switched on through its Timing item starts afresh: trigger delay
// 80000, data set 0, no time of last data.
void ResetSwitchedOnView(int32_t v);

// What "State of logic analyzer" makes of the views: the shown views' window
// height (twips), first shown row (-1: kept) and row span, the picture's
// extra height, and whether the listing's controls (its scroll bar and
// buttons, the row-span bar) are shown.
struct StateListingLayout {
    int windowHeight;
    int32_t firstRow;
    int32_t span;
    int pictureExtra;
    bool listingControls;
};
StateListingLayout StateListingLayoutFor(bool listingShown, int32_t lastRow);

} // namespace quintar
