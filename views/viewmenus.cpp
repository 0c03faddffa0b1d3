/*
 * Holds the rules behind the View and Timing menus. The mapping clicks change shared flags, from
 * which MappedCaptionForm and AutoCaptionForm choose the caption form, so a click has to be
 * applied before the form is asked for. The caption, data set and listing rules work from their
 * arguments alone.
 */
#include "views/viewmenus.h"

#include "core/numtext.h"
#include "core/state.h"
#include "views/viewstate.h"

namespace quintar {

std::array<bool, 3> ClickDisplayChoice(std::array<bool, 3> marks, int clicked)
{
    if (clicked < 0 || clicked > 2)
        return marks;
    const bool now = !marks[clicked];
    for (int i = 0; i < 3; ++i)
        marks[i] = i == clicked ? now : !now;
    return marks;
}

void ClickDataByPoint()
{
    Data2Timing = Data2Timing != 0 ? 0 : 1;
    // Together with the same step in ClickDataByAuto this means a click never leaves both mappings
    // on.
    if (Data2Timing != 0)
        Data2TimingByAuto = 0;
}

void ClickDataByAuto()
{
    // Must come before the toggle, as it tests the old mark.
    if (Data2TimingByAuto != 0)
        AutoDataSet = 0;
    Data2TimingByAuto = Data2TimingByAuto != 0 ? 0 : 1;
    if (Data2TimingByAuto != 0)
        Data2Timing = 0;
}

std::string TimingItemCaption(int32_t v, TimingCaptionForm form, int32_t lastBuffer)
{
    const int32_t n = v + 1;
    switch (form) {
    case TimingCaptionForm::OwnSet:
        return "Timing" + Str(n) + " <--data" + Str(n);
    case TimingCaptionForm::Rotated:
        // With lastBuffer 3, view 1 is number 2 and announces set 3 + 2 - 2 = 3; the last view,
        // number 4, announces set 1.
        return "Timing" + Str(n) + " <--data" + Str(lastBuffer + 2 - n) + (v == lastBuffer ? "<----" : "^");
    case TimingCaptionForm::FirstSet:
        break;
    }
    return "Timing" + Str(n) + " <--data1";
}

int32_t TimingItemDataSet(int32_t v, TimingCaptionForm form) { return form == TimingCaptionForm::OwnSet ? v : 0; }

TimingCaptionForm MappedCaptionForm()
{
    return Data2Timing != 0 || Data2TimingByAuto != 0 ? TimingCaptionForm::OwnSet : TimingCaptionForm::FirstSet;
}

TimingCaptionForm AutoCaptionForm()
{
    return Data2TimingByAuto != 0 ? TimingCaptionForm::Rotated : MappedCaptionForm();
}

void ResetSwitchedOnView(int32_t v)
{
    if (v < 0 || v >= kViews)
        return;
    ViewPos[v][7] = 80000;
    ViewBuffer[v] = 0;
    LastDataTime[v] = 0;
}

StateListingLayout StateListingLayoutFor(bool listingShown, int32_t lastRow)
{
    // The listing leaves room for the last nine rows: lastRow 63 gives first row 55 and span 8.
    if (listingShown)
        return {15000, lastRow - 8, 8, 500, true};
    return {10000, -1, 47, 0, false};
}

} // namespace quintar
