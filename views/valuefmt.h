// Value texts of the timing-view window: a voltage, a time and a frequency,
// each a number in the "###.###" pattern followed directly by its unit. The
// argument is left holding the number that went into the text, for callers
// that read it after the call.
#pragma once

#include <string>

namespace quintar {

// `value` in millivolts: "mV" up to 999.999, " V" up to 999999.999 (value
// left divided by 1000), "KV" up to 999999999.999 (divided by 1000000);
// beyond that "" with the value unchanged.
std::string CalStr(double &value);
// `value` sample periods as a time; the value is left as the time in the
// band's unit. Only rate codes 2 to 28 give a text.
std::string CalTime(double &value);
// The frequency whose period is `value` sample periods, as FormatFrequency;
// the value is left as the number shown.
std::string CalFreq(double &value);

} // namespace quintar
