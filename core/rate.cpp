/*
 * Holds the current sample rate and turns sample counts into time and frequency texts.
 * SelectSampleRate maps a position in the list chosen by RateList to RateCode, and SetSamplePeriod
 * then looks that code up to set the period. FormatTime and FormatFrequency combine RateCode,
 * which fixes the unit, with SamplePeriod, so SetSamplePeriod has to follow a change of the code
 * before either is called. The lists offer a subset of the codes in the rate table.
 */
#include "core/rate.h"

#include <algorithm>

#include "core/capture.h"
#include "core/numtext.h"

namespace quintar {

uint8_t RateCode = 0;
uint8_t RatePos = 0;
uint8_t RateList = 0;
// In the unit of the code's band: ns up to code 10, us for 11 to 24, ms from 25. The number means
// nothing without RateCode.
double SamplePeriod = 0;
double SamplePeriodPs = 0;

// The tail both lists share. Codes must keep rising, because RatePositionFor stops at the first
// one that is high enough.
#define QUINTAR_RATES_FROM_20NS                                                                                   \
    {"50MSa(20ns)", 5}, {"20MSa(50ns)", 6}, {"10MSa(100ns)", 7}, {"5MSa(200ns)", 8}, {"2MSa(500ns)", 9},          \
        {"1MSa(1us)", 10}, {"500KSa(2us)", 11}, {"200KSa(5us)", 13}, {"100KSa(10us)", 15}, {"50KSa(20us)", 17},   \
        {"20KSa(50us)", 19}, {"10KSa(100us)", 21}, {"5KSa(200us)", 22}, {"2KSa(500us)", 23}, {"1KSa(1ms)", 24},   \
        {"500Sa(2ms)", 25}, {"200Sa(5ms)", 26}, {"100Sa(10ms)", 27}, {"50Sa(20ms)", 28}, {"20Sa(50ms)", 29},      \
        {"10Sa(100ms)", 30}, {"5Sa(200ms)", 31}, {"2Sa(500ms)", 32}, {"1Sa(1s)", 33}

const RateEntry kRateList0[kRateList0Count] = {{"200MSa(5ns)", 3}, {"100MSa(10ns)", 4}, QUINTAR_RATES_FROM_20NS};
const RateEntry kRateList1[kRateList1Count] = {{"500MSa(2ns)", 0}, {"250MSa(4ns)", 2}, {"100MSa(10ns)", 4},
                                               QUINTAR_RATES_FROM_20NS};
#undef QUINTAR_RATES_FROM_20NS

namespace {

// The period restarts with each unit: 2 stands for 2 ns at code 0, 2 us at code 11 and 2 ms at
// code 25.
struct RateRow {
    int code;
    const char *text;
    double period;
};
const RateRow kRates[] = {
    {0, "500Mhz", 2},   {1, "400Mhz", 2.5}, {2, "250Mhz", 4},   {3, "200Mhz", 5},   {4, "100Mhz", 10},
    {5, "50Mhz", 20},   {6, "20Mhz", 50},   {7, "10Mhz", 100},  {8, "5Mhz", 200},   {9, "2Mhz", 500},
    {10, "1Mhz", 1000}, {11, "500khz", 2},  {13, "200khz", 5},  {15, "100khz", 10}, {17, "50khz", 20},
    {19, "20khz", 50},  {21, "10khz", 100}, {22, "5khz", 200},  {23, "2khz", 500},  {24, "1khz", 1000},
    {25, "500hz", 2},   {26, "200hz", 5},   {27, "100hz", 10},  {28, "50hz", 20},   {29, "20hz", 50},
    {30, "10hz", 100},  {31, "5hz", 200},   {32, "2hz", 500},   {33, "1hz", 1000},
};

} // namespace

// Leaves both outputs untouched when the code has no row, such as 12.
bool RateTableRow(int code, const char **panelText, double *period)
{
    for (const RateRow &r : kRates)
        if (r.code == code) {
            *panelText = r.text;
            *period = r.period;
            return true;
        }
    return false;
}

std::array<bool, 20> TriggerWordBoxesShown()
{
    // Box k stands for channels 8k to 8k + 7 and follows the first of them; boxes past LastRow
    // stay false.
    std::array<bool, 20> shown{};
    // Channel 160 (box 20) would be past the dialog's last box; it is never
    // available, but LastRow of the four-board models reaches it.
    for (int c = 0; c <= LastRow && c / 8 < static_cast<int>(shown.size()) && c < kChannelSlots; c += 8)
        shown[c / 8] = ChannelAvailable[c] == 1;
    return shown;
}

bool SelectSampleRate(int32_t position)
{
    // A position beyond the last entry of the list in use (the scroll range
    // of another list) takes the last entry.
    const RateEntry *list = RateList == 1 ? kRateList1 : kRateList0;
    const int32_t count = RateList == 1 ? kRateList1Count : kRateList0Count;
    int32_t p = position;
    if (p < 0)
        p = 0;
    if (p > count - 1)
        p = std::max(0, count - 1);
    RatePos = static_cast<uint8_t>(p);
    const uint8_t code = list[RatePos].code;
    // RatePos is already stored here, since the same code can sit elsewhere in the other list:
    // code 4 is position 1 in list 0 but 2 in list 1.
    if (code == RateCode)
        return false;
    RateCode = code;
    return true;
}

// Finds the nearest entry that is not faster than the code. Code 3 is missing from list 1 and
// gives position 2 (code 4); a code above 33 gives the last position.
int32_t RatePositionFor(uint8_t list, uint8_t code)
{
    const RateEntry *entries = list == 1 ? kRateList1 : kRateList0;
    const int32_t count = list == 1 ? kRateList1Count : kRateList0Count;
    // The entries go from the fastest rate (lowest code) to the slowest.
    for (int32_t i = 0; i < count; ++i)
        if (entries[i].code >= code)
            return i;
    return count - 1;
}

const char *SetSamplePeriod()
{
    const char *text = nullptr;
    double period = 0;
    // For an unknown code both periods keep their former values.
    if (!RateTableRow(RateCode, &text, &period))
        return nullptr;
    SamplePeriod = period;
    // The factor brings ns, us or ms to picoseconds, so its limits must match those in TimeBand.
    // Code 11 gives 2 * 1e6.
    SamplePeriodPs = period * (RateCode <= 10 ? 1e3 : RateCode <= 24 ? 1e6 : 1e9);
    return text;
}

// ---------------------------------------------------------------- texts

namespace {

// Units rise by a factor of 1000, each padded to two characters.
struct Band {
    const char *units[4];
};

// Time units by the band of the rate code: the period is in ns, us or ms.
const Band *TimeBand(int code)
{
    static const Band kNs = {{"ns", "us", "ms", " s"}};
    static const Band kUs = {{"us", "ms", " s", "Ks"}};
    static const Band kMs = {{"ms", " s", "Ks", "Ms"}};
    if (code >= 0 && code <= 10)
        return &kNs;
    if (code >= 11 && code <= 24)
        return &kUs;
    if (code >= 25 && code <= 33)
        return &kMs;
    return nullptr;
}

} // namespace

std::string FormatTime(double count)
{
    const Band *band = TimeBand(RateCode);
    if (!band)
        return "";
    const double t = count * SamplePeriod;
    // The limits end at .999 because the text has three decimals: 999.9995 moves on to the next
    // unit and shows as "1." instead of "1000.". At code 11 a count of 1500 is 3000 us, shown as
    // "3.ms".
    static const double kLimits[4] = {999.999, 999999.999, 999999999.999, 999999999999.999};
    static const double kDivisors[4] = {1, 1e3, 1e6, 1e9};
    for (int i = 0; i < 4; ++i)
        if (t >= -kLimits[i] && t <= kLimits[i])
            return Format(t / kDivisors[i], "###.###") + band->units[i];
    return "";
}

std::string FormatFrequency(double count, double *shown)
{
    // This early return also leaves *shown unwritten.
    if (count == 0 || SamplePeriod == 0)
        return "";
    // With the period in the band's unit, x is in kHz (codes 0-10), Hz
    // (11-24) or mHz (25-35).
    double x = 1000000.0 / count / SamplePeriod;
    static const char *const kBand0[3] = {"MHz", "KHz", " Hz"};
    static const char *const kBand1[3] = {"KHz", " Hz", "mHz"};
    static const char *const kBand2[3] = {" Hz", "mHz", "uHz"};
    const char *const *units = nullptr;
    if (RateCode <= 10)
        units = kBand0;
    else if (RateCode <= 24)
        units = kBand1;
    else if (RateCode <= 35)
        units = kBand2;
    std::string text;
    if (units) {
        // Scales x into the unit it is shown in. At code 4 (10 ns) a count of 10 gives x = 10000
        // kHz, shown as "10.MHz".
        if (x >= 1000 && x <= 999999.999) {
            x /= 1000;
            text = Format(x, "###.###") + units[0];
        } else if (x >= 1 && x <= 999.999) {
            text = Format(x, "###.###") + units[1];
        } else if (x >= 0.001 && x <= 0.999999) {
            x *= 1000;
            text = Format(x, "###.###") + units[2];
        }
    }
    // The number as scaled for the text, so it has to be read together with the unit there.
    if (shown)
        *shown = x;
    return text;
}

} // namespace quintar
