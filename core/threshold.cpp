/*
 * Converts level positions and volts/div codes into voltages. The setters leave their result in
 * the shared scale variables, so a reader must call the right setter first.
 */
#include "core/threshold.h"

#include "core/numtext.h"
#include "core/state.h"

namespace quintar {

double VoltScale = 0;
double ThresholdOffset = 0;
int32_t VoltDivisor = 0;

LevelScale LevelScaleFor(uint8_t laneMode)
{
    // The output step works out at about 46799 microvolts per position.
    if (laneMode == 0)
        return {136, 15100000.0 / 255.0 * 2.45 / 3.1, 39, 104};
    return {128, 50000, 0, 255};
}

// Position 98 with zero 128 and step 50000 is 30 * 50000 / 1000 = 1500 mV, shown as "1.5V".
std::string ThresholdVoltageText(int position, double zero, double scale)
{
    const bool negative = position > zero;
    const double m = (negative ? position - zero : zero - position) * scale / 1000.0;
    const std::string magnitude = m < 999.9 ? Format(m, "###.##") + "mV" : Format(m / 1000.0, "###.##") + "V";
    return negative ? "-" + magnitude : magnitude;
}

void SetThresholdScale(int g)
{
    const LevelScale group = LevelScaleFor(PodMode[2 * g]);
    ThresholdOffset = group.zero;
    VoltScale = group.step;
    VoltDivisor = 1000;
}

void SetVoltageScale(int channel)
{
    static const double kFactor[17] = {1,    2,    5,    10,    20,    50,    100,    200,   500,
                                       1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000};
    // Code 6 gives 400 * 100 = 40000; a code above 16 leaves the previous scale.
    if (channel >= 0 && channel <= 50 && VoltCode[channel] <= 16)
        VoltScale = 400 * kFactor[VoltCode[channel]];
    if (channel >= 36 && channel <= 39)
        VoltScale = 50000;
}

} // namespace quintar
