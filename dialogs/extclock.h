// The external clock dialog's settings: the qualifier function of the
// external inputs ext7..ext0 as up to 16 product terms, its polarity, and
// the packed form the acquisition hands to the board library.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

// Term i as typed: ext7 first, '1' input high, '0' input low, anything else
// (normally 'X') input not used. "XXXXXXXX" each at start-up.
extern std::string ExtClockTerms[16];
// 16 records of 9 bytes: the eight term characters coded 49 ('1'), 48 ('0')
// or 120 ('x'), then 120 as a separator. Byte 144 is never written.
inline constexpr int kExtClockTermBytes = 145;
extern uint8_t ExtClockTermBytes[kExtClockTermBytes];
extern uint8_t ExtClockPolarity; // 0 "Positive", 1 "Negative"

// Packs the terms into `bytes` (0 to 143). A term is taken as exactly eight
// characters: a shorter one is padded with 'X', a longer one cut after
// eight, so every term keeps its record.
void PackExtClockTerms(const std::string (&terms)[16], uint8_t (&bytes)[kExtClockTermBytes]);

// The dialog's mode list: entry 0 "Normal" (ClockSource 3), 1 "Latched
// 100mhz" (5), 2 "Rising and falling" (6).
// The ClockSource of an entry; any other entry keeps `current`.
uint8_t ClockSourceOfMode(int entry, uint8_t current);
// The entry that shows a clock source: 1 for 5, 2 for 6, else 0.
int ExtClockModeOf(uint8_t clockSource);

} // namespace quintar
