/*
 * Places the controls of the Parameters window and decides what its lists, heights and captions
 * show. All positions come from one table, which ParamPlaceOf searches by control and
 * ParameterWindowInnerSize measures. The remaining functions turn a model, clock source or option
 * byte into a list entry, range or size and leave applying it to the caller. The two variables
 * defined here are neither read nor written by these functions.
 */
#include "dialogs/parameters.h"

#include <algorithm>

#include "core/state.h"

namespace quintar {

int32_t SourceChoice = 0;

namespace {

// Design sizes: word boxes 1095 x 285 twips; the delay list 1032 wide, the
// AND/OR list 975; level bars 255 x 255; labels 255 high.
constexpr int32_t kListHeight = 21;
// The source, edge, mode, memory and rate lists are wider than designed, so
// that the program's font shows their longest entries ("External falling",
// "100KSa(10us)") whole; nothing lies to their right.
constexpr int32_t kListWidth = 112;
constexpr int32_t kLabelHeight = 17;

} // namespace

// Combo1_0 and Combo1_1 have the same place, so one covers the other when both are visible. A new
// row needs kParamPlaceCount raised with it.
const ParamPlace kParamPlaces[kParamPlaceCount] = {
    {ParamControl::Label34, 0, 0, 49, kLabelHeight, true},
    {ParamControl::Combo2, 65, 24, kListWidth, kListHeight, true},
    {ParamControl::Label32, 0, 46, 49, kLabelHeight, true},
    {ParamControl::Label1_2, 70, 48, 41, kLabelHeight, true},
    {ParamControl::VScroll2_2, 105, 48, 17, 17, true},
    {ParamControl::Label1_1, 150, 48, 41, kLabelHeight, true},
    {ParamControl::VScroll2_1, 185, 48, 17, 17, true},
    {ParamControl::Label1_0, 240, 48, 41, kLabelHeight, true},
    {ParamControl::VScroll2_0, 275, 48, 17, 17, true},
    {ParamControl::Label33, 0, 66, 49, kLabelHeight, true},
    {ParamControl::Combo5, 65, 66, kListWidth, kListHeight, true},
    {ParamControl::Label35, 0, 88, 53, kLabelHeight, true},
    {ParamControl::Combo4, 65, 88, kListWidth, kListHeight, true},
    {ParamControl::Label2, 0, 110, 41, kLabelHeight, true},
    {ParamControl::Combo3_0, 65, 110, kListWidth, kListHeight, true},
    {ParamControl::Label5, 0, 132, 33, kLabelHeight, true},
    {ParamControl::Combo1_0, 65, 132, kListWidth, kListHeight, true},
    {ParamControl::Combo1_1, 65, 132, kListWidth, kListHeight, true},
    {ParamControl::Text2_4, 65, 0, 73, 19, true},
    {ParamControl::Text2_3, 155, 0, 73, 19, true},
    {ParamControl::Text2_2, 245, 0, 73, 19, true},
    {ParamControl::Text2_1, 335, 0, 73, 19, true},
    {ParamControl::Text2_0, 425, 0, 73, 19, true},
    {ParamControl::Combo7, 515, 0, 65, kListHeight, true},
    {ParamControl::Label3, 0, 24, 49, kLabelHeight, false},
    {ParamControl::Label6, 0, 160, 53, kLabelHeight, false},
    {ParamControl::Combo6, 72, 160, 69, kListHeight, false},
};

const ParamPlace &ParamPlaceOf(ParamControl c)
{
    for (const ParamPlace &p : kParamPlaces)
        if (p.control == c)
            return p;
    return kParamPlaces[0]; // every control has a row
}

// Takes the furthest right and bottom edge of the rows, moved or not. Combo7 gives 515 + 65 = 580
// and Combo6 gives 160 + 21 = 181, so with the margin the result is 586 x 187.
PixelSize ParameterWindowInnerSize()
{
    PixelSize s{0, 0};
    for (const ParamPlace &p : kParamPlaces) {
        s.width = std::max(s.width, p.left + p.width);
        s.height = std::max(s.height, p.top + p.height);
    }
    s.width += kParamMargin;
    s.height += kParamMargin;
    return s;
}

RateListChoice RateListForModel(uint8_t model)
{
    switch (model) {
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        return {true, 0, 25};
    case 13:
    case 14:
    case 15:
        return {true, 1, 26};
    // With set false the list and maximum are fillers and must not be applied; models 11 and 12
    // end here too.
    default:
        return {false, 0, 0};
    }
}

ViewHeights ViewHeightsFor(bool stateListingShown)
{
    const int32_t extra = stateListingShown ? 500 : 0;
    return {stateListingShown ? 12000 : 10000, 1000 + extra};
}

bool DelayRowShown(uint8_t optionBit1, uint8_t optionBit0)
{
    // OptionBit1 decides first: 0 hides the row whatever OptionBit0 is. Of the rest, 2 with
    // OptionBit0 1 hides it, while 2 with 0 and 1 with 1 show it.
    if (optionBit1 == 0)
        return false;
    return !(optionBit0 == 1 && optionBit1 == 2);
}

int32_t TriggerDelayLabelValue(int32_t barMax, int32_t delay)
{
    return TrigDelayScale / 2 + TrigDelayOffset + (barMax - delay);
}

int ClockSourceListEntry(uint8_t source)
{
    if (source <= 3)
        return source;
    if (source == 5 || source == 6)
        return 3;
    return -1;
}

bool ClockSourceShowing = false;

bool ClockSourcePickIgnored(int entry, bool refill)
{
    if (entry < 0 || entry > 3)
        return true;
    // Entries 0 to 2 stand for exactly one source, so taking them from a refill changes nothing.
    // Entry 3 stands for three sources: accepting it from a refill would turn source 5 or 6 into
    // 3.
    return entry == 3 && refill;
}

// Unlike ClockSourceListEntry this has no "leave it" result: 4 or 7 also gives item 3.
int32_t SourceChoiceOfClock(uint8_t source) { return source <= 2 ? source : 3; }

} // namespace quintar
