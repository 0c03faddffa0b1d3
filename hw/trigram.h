// Trigger RAM: one 256-entry table per used trigger level and board, built
// from the trigger pattern text and the trigger sequence, then the trigger
// count and the qualifier mode.
#pragma once

#include <cstdint>

#include "hw/registers.h"

namespace quintar::hw {

// Trigger pattern text: word w, board b at w * 184 + b * 46; byte group g
// (channels 8g + 7 down to 8g) at characters 36 - 9g to 43 - 9g, first
// character bit 7; '1' must be 1, '0' must be 0, anything else don't care.
inline constexpr int kWordChars = 184;
inline constexpr int kBoardChars = 46;
inline constexpr int kTriggerLevels = 16;
inline constexpr int kGroups = 5;

// Trigger qualifier values.
enum TriggerQualifier : uint8_t {
    kQualDurationAtLeast = 0,
    kQualDurationAtMost = 1,
    kQualOccurrences = 2,
    kQualOff = 3,
};

// Results of LoadTriggerRam.
inline constexpr uint8_t kTriggerCondition = 1;
inline constexpr uint8_t kNoTriggerCondition = 2;

// Value (bits that must be 1) and mask (bits compared) of one byte group.
struct GroupMatch {
    uint8_t value = 0;
    uint8_t mask = 0;
};

// The five groups of word `word` (0-15), board `board`, with the groups that
// the sample rate switches off forced to don't care.
QUINTARHW_INTERNAL void TriggerGroups(const uint8_t *text, int word, int board, uint8_t model, uint8_t rate,
                                      GroupMatch out[kGroups]);
// Entry data byte of RAM address `entry`: 0x03 plus bit 3 + g for every
// group g that matches.
QUINTARHW_INTERNAL uint8_t TriggerEntryByte(const GroupMatch groups[kGroups], int entry);

// Loads the tables of every used level into every board, then the count and
// the qualifier mode. Returns kTriggerCondition when a used level compares
// any bit, else kNoTriggerCondition.
QUINTARHW_INTERNAL uint8_t LoadTriggerRam(const Regs &r, uint8_t count, uint8_t qualifier, uint8_t model,
                                          int32_t boards, uint8_t laneCount, const uint8_t *sequence,
                                          uint8_t clockMode, uint8_t rate, const uint8_t *text,
                                          const uint8_t *podMode, uint8_t variant);

}  // namespace quintar::hw
