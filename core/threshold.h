// Thresholds and voltage scale of board 1's three input groups.
//
// Every board has three level settings (channels 0-15, 16-31, 32-39), kept
// as positions 0..255 in ThresholdPos(3b + g); a larger position is a lower
// voltage. For an input group the level is the input threshold, for a group
// set to pattern output it is the output level.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

extern double VoltScale;        // microvolts per step
extern double ThresholdOffset;  // zero position
extern int32_t VoltDivisor;

// Zero position, step and scroll range of a level by the mode of its
// group's first lane (PodMode: 0 pattern output, else analyser input).
struct LevelScale {
    double zero;
    double step;        // microvolts per position
    int32_t min, max;   // scroll range
};
LevelScale LevelScaleFor(uint8_t laneMode);

// The voltage text of a level position: "-" above the zero position, "mV"
// below 999.9 mV, else "V", the number in "###.##" ("1.5V", "-50.mV").
std::string ThresholdVoltageText(int position, double zero, double scale);

// The working scale of group g (0..2) of board 1: ThresholdOffset,
// VoltScale and VoltDivisor by the mode of the group's first lane. The
// controls follow in ShowThresholdVoltage (core/mirrors.h).
void SetThresholdScale(int g);
// VoltScale for a channel (0..50) of the spreadsheet transfer.
void SetVoltageScale(int channel);

} // namespace quintar
