// The Parameters window and the Source menu without their windows: where
// the window's controls go, which rate list a model uses, the view heights
// the layout sets, which entry of the clock-source list a clock source
// shows, whether the delay row is offered, and which Source menu item is
// checked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quintar {

// ---------------------------------------------------------------- layout

// The controls LayoutParameterWindow places, and the two it leaves at their
// design places (Label3, Label6, Combo6).
enum class ParamControl : uint8_t {
    Label34,
    Combo2,
    Label32,
    Label1_2,
    VScroll2_2,
    Label1_1,
    VScroll2_1,
    Label1_0,
    VScroll2_0,
    Label33,
    Combo5,
    Label35,
    Combo4,
    Label2,
    Combo3_0,
    Label5,
    Combo1_0,
    Combo1_1,
    Text2_4,
    Text2_3,
    Text2_2,
    Text2_1,
    Text2_0,
    Combo7,
    Label3,
    Label6,
    Combo6
};

// A control's place and design size in pixels (15 twips each).
struct ParamPlace {
    ParamControl control;
    int32_t left, top, width, height;
    bool moved; // set by the layout (in this order); false: kept at its design place
};
inline constexpr int kParamPlaceCount = 27;
extern const ParamPlace kParamPlaces[kParamPlaceCount];
const ParamPlace &ParamPlaceOf(ParamControl c);

// The inner size that shows every control of the window (the design's 6500
// x 2700 twips cut off the AND/OR list, the channels 7-0 word box and the
// delay row), with a margin of kParamMargin pixels on the right and below.
inline constexpr int32_t kParamMargin = 6;
struct PixelSize {
    int32_t width, height;
};
PixelSize ParameterWindowInnerSize();

// The rate list and the range of the panel's rate scroll bar by model:
// models 6 to 10 list 0 (26 entries, maximum 25), 13 to 15 list 1 (27
// entries, maximum 26); any other model keeps both.
struct RateListChoice {
    bool set;
    uint8_t list;
    int32_t max;
};
RateListChoice RateListForModel(uint8_t model);

// Height of a shown view window in its normal state (twips) and of its
// drawing area (pixels), by "State of logic analyzer".
struct ViewHeights {
    int32_t window, picture;
};
ViewHeights ViewHeightsFor(bool stateListingShown);

// ---------------------------------------------------------------- delay row

// StateBlock bytes that the oscilloscope board search writes; this program
// never runs it, so both stay 0.
inline constexpr std::size_t kOptionBit1Byte = 1003;
inline constexpr std::size_t kOptionBit0Byte = 1010;
// DelayMode: 1 while the trigger delay is on.
inline constexpr std::size_t kDelayModeByte = 1011;
// The "Delay" label and list are offered unless OptionBit1 is 0, or
// OptionBit0 is 1 with OptionBit1 2.
bool DelayRowShown(uint8_t optionBit1, uint8_t optionBit0);

// The trigger-delay caption of a view: "-" and the delay in samples before
// the trigger ("-284" at the bar's maximum with the start-up constants).
int32_t TriggerDelayLabelValue(int32_t barMax, int32_t delay);

// ---------------------------------------------------------------- clock source

// The entry of the Parameters window's four-entry clock-source list that
// ClockSource shows: 0 to 3 themselves, 5 and 6 (the other user-defined
// modes) entry 3; -1 (leave the list) for any other value.
int ClockSourceListEntry(uint8_t source);
// True while the window writes ClockSourceListEntry into that list itself
// (ShowClockSource): the list's handler then tells the refill from a user's
// choice.
extern bool ClockSourceShowing;
// A choice in that list that changes nothing: no entry, or "User define"
// written by the window's own refill (it shows a user-defined mode, 3, 5 or
// 6, which must keep its mode with the dialog closed). A user's "User
// define" always counts, whatever the list showed before.
bool ClockSourcePickIgnored(int entry, bool refill);

// The Source menu item that carries the check mark: 0 "&Internal",
// 1 "&Rising", 2 "&Falling", 3 "User define". The menu mirrors it
// (Velmar::ShowSourceChoice).
extern int32_t SourceChoice;
// The item that shows clock source `source`: 0 internal, 1 rising and 2
// falling edge themselves, every user-defined mode (3, 5, 6) "User define".
// The marks follow the source wherever it is chosen (Source menu, the
// Parameters window's list, the external clock dialog, a settings file).
int32_t SourceChoiceOfClock(uint8_t source);

} // namespace quintar
