// Thresholds and voltage scale of board 1's three input groups.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

extern double VoltScale;        // microvolts per step
extern double ThresholdOffset;  // zero position
extern int32_t VoltDivisor;

// The voltage text of a level position: "-" above the zero position, "mV"
// below 999.9 mV, else "V".
std::string ThresholdVoltageText(int position, double zero, double scale);

// Form2.VScroll2(0) := ThresholdPos(0).
void InitThresholdScroll();
// Ranges and voltage text of group g (0..2) of board 1.
void ShowThresholdVoltage(int g);
// VoltScale for a channel of the spreadsheet transfer.
void SetVoltageScale(int channel);

} // namespace quintar
