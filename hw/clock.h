// Sample clock: the rate table (sample period, synthesiser word and the two
// dividers per rate code), the clock-source field of latch A of board 0, the
// clock-qualifier RAM and the programming of it all at every capture start.
#pragma once

#include <cstdint>

#include "hw/registers.h"

namespace quintar::hw {

inline constexpr int kRateCodes = 34;  // 0 ("500Mhz") to 33 ("1hz")

// Clock modes (the program's clock source).
enum ClockMode : uint8_t {
    kClockInternal = 0,
    kClockRising = 1,
    kClockFalling = 2,
    kClockUser3 = 3,
    kClockUser4 = 4,
    kClockUser5 = 5,
    kClockUser6 = 6,
    kClockHold = 7,
};

// Values of the clock-source field (bits 5-7 of latch A of board 0).
inline constexpr uint8_t kFieldHold = 7;
inline constexpr int kFieldUnchanged = -1;

// The memory variant whose synthesiser and divider columns differ.
inline constexpr uint8_t kVariantDeep = 3;

struct RateColumns {
    uint32_t word;    // 22-bit synthesiser word
    uint16_t div1;    // counter 0
    int32_t div2;     // counter 1 (counter 2 on boards without latch registers); -1 not loaded
};

struct RateEntry {
    double periodNs;
    RateColumns normal;
    RateColumns deep;  // memory variant 3
    int8_t field;      // clock-source field with the internal clock; -1 unchanged
};

QUINTARHW_INTERNAL extern const RateEntry kRateTable[kRateCodes];

// Set by every capture start, cleared when the output prompt was shown.
QUINTARHW_INTERNAL extern uint8_t outputPromptPending;

// The caption of the one box the library shows.
inline constexpr const char *kOutputPromptCaption = "Push button to output data once";

// Slot 8 of board 0 := (slot 8 & 0x1F) | field << 5, then latch A.
QUINTARHW_INTERNAL void SetClockSourceField(const Regs &r, uint8_t field, uint8_t model);
// Parks the clock (field 7) and returns the field it had; on boards with
// latch registers also clears bit 4 of slot 10 of board 0 (shadow only).
QUINTARHW_INTERNAL uint8_t HoldClockSource(const Regs &r, uint8_t model);
// Loads the 256-entry clock-qualifier RAM of board 0 from the 16 terms of
// `terms` (9 bytes each: 8 characters for lines 7 down to 0, a separator).
QUINTARHW_INTERNAL void LoadQualifierRam(const Regs &r, uint8_t polarity, const uint8_t *terms, uint8_t model);

// The synthesiser, dividers and clock source for one capture start.
QUINTARHW_INTERNAL void ProgramClock(const Regs &r, uint8_t outputMode, uint8_t variant, uint8_t rate,
                                     uint8_t model, uint8_t clockMode, uint8_t polarity, const uint8_t *terms);

}  // namespace quintar::hw
