/*
 * Formats a number with its unit and hands the scaled number back through the argument. CalStr
 * does its own scaling, while the time and frequency forms lean on the rate helpers.
 */
#include "views/valuefmt.h"

#include "core/numtext.h"
#include "core/rate.h"

namespace quintar {

std::string CalStr(double &value)
{
    const double n = value;
    if (n >= -999.999 && n <= 999.999)
        return Format(n, "###.###") + "mV";
    if (n >= -999999.999 && n <= 999999.999) {
        value = n / 1000;
        return Format(value, "###.###") + " V";
    }
    if (n >= -999999999.999 && n <= 999999999.999) {
        value = n / 1000000;
        return Format(value, "###.###") + "KV";
    }
    return "";
}

std::string CalTime(double &value)
{
    const double count = value;
    // Written before the rate check, so the argument changes even when the text is empty;
    // FormatTime gets the unscaled count.
    value = count * SamplePeriod;
    if (RateCode < 2 || RateCode > 28)
        return "";
    // The unit follows the band the period is kept in, as for FormatTime.
    return FormatTime(count);
}

std::string CalFreq(double &value) { return FormatFrequency(value, &value); }

} // namespace quintar
