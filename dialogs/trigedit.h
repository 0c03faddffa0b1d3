// State of the trigger dialog's group edit of a trigger word.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

extern int32_t EditedWord;              // the word shown in the trigger dialog
extern int32_t GroupEditWord;
extern int32_t WordGroupSlot[16][4];    // [word][slot]: group of the slot
extern int32_t WordGroupRadix[16];
extern std::string WordGroupValue[16][4];
extern uint8_t ExtClockTermBytes[145];   // 16 terms of 9 bytes for the board library, byte 144 unused
extern uint8_t ExtClockPolarity;

} // namespace quintar
