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

} // namespace quintar
