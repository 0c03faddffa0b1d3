// Sample rate: the rate code from the panel's rate scroll bar and the rate
// list in use, the sample period, and the time and frequency texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quintar {

extern uint8_t RateCode;        // 0 ("500Mhz") .. 33 ("1hz")
extern uint8_t RatePos;         // position of VScroll5 = entry of the rate list in use
extern uint8_t RateList;        // 0: Form2.Combo1(0), 1: Form2.Combo1(1)
extern double SamplePeriod;     // in ns (codes 0-10), us (11-24) or ms (25-33)
extern double SamplePeriodPs;   // the same period in picoseconds

// Entries of the two rate lists; the item data of an entry is its rate code.
// List 0 serves models 6 to 10, list 1 models 13 to 15.
struct RateEntry {
    const char *text;
    uint8_t code;
};
inline constexpr int kRateList0Count = 26;
inline constexpr int kRateList1Count = 27;
extern const RateEntry kRateList0[kRateList0Count];
extern const RateEntry kRateList1[kRateList1Count];

// Panel text ("500Mhz" .. "1hz") and period (in the band's unit) of a rate
// code; false for a code without a row (12, 14, 16, 18, 20, above 33).
bool RateTableRow(int code, const char **panelText, double *period);

// The rate at a position of the rate scroll bar (VScroll5): RatePos, the
// entry of the list in use (a position beyond its last entry takes the last
// entry), and RateCode from it. True when RateCode changed; the channel
// availability then follows (ApplySampleRate, core/mirrors.h).
bool SelectSampleRate(int32_t position);
// The position in rate list `list` (0 or 1) of the entry with rate code
// `code`, or of the next slower entry when the list does not offer it (the
// last entry beyond the list's slowest). A model of another family keeps its
// rate this way.
int32_t RatePositionFor(uint8_t list, uint8_t code);
// SamplePeriod and SamplePeriodPs from RateCode; the panel text of the rate,
// or nullptr (nothing changed) for a code without a row.
const char *SetSamplePeriod();

// Trigger-word boxes shown at the current channel availability: box k
// stands for channels 8k+7..8k and is shown when channel 8k (up to LastRow)
// is available. The panel shows boxes 0 to 2 of board 1, the Parameters
// window boxes 0 to 4, the trigger dialog all twenty.
std::array<bool, 20> TriggerWordBoxesShown();

// `count` sample periods as a time text ("8.ns", "2.us", "3.6Ks"), by the
// band of RateCode; "" outside every range.
std::string FormatTime(double count);
// The frequency whose period is `count` sample periods ("500.MHz",
// "500.mHz"); "" outside every range, for a count or period of 0 and for a
// code above 35. When `shown` is given it receives the number before it was
// put into the text (the view window's CalFreq leaves it in its argument).
std::string FormatFrequency(double count, double *shown = nullptr);

} // namespace quintar
