// Channel groups, mnemonic tables USER0..USER3, channel names and
// state-listing columns, with their built-in defaults (InitGroupTables).
// Index orders follow the libraries: the first design index varies fastest,
// so GroupChannel[g][b] is element b + 32g, MnemonicConditionBits[t][e][b]
// element b + 24e + 6144t, MnemonicChars element 2048t + 8e + i.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

inline constexpr int kGroups = 30;

extern std::string ChannelName[168];
extern int32_t StateColumnGroup[10][16];
extern int32_t StateColumnHidden[10][30];
extern std::string GroupName[kGroups];
extern int32_t GroupBase[kGroups];        // 0 HEX, 1 DEC, 2 ASC, 3 BIN, 4..7 USER0..USER3
extern int32_t GroupTopBit[kGroups];      // member bits - 1
extern int32_t GroupChannel[kGroups][32];
extern int32_t CurrentGroup[1];
extern int32_t CurrentMnemonicEntry;     // mnemonic entry the group editor showed last (0..255)
extern std::string MnemonicCondition[4][256];
extern uint8_t MnemonicConditionBits[4][256][24];
extern std::string MnemonicText[4][256];
extern uint8_t MnemonicChars[8193];

// Built-in channel names, display rows of all ten views, state columns,
// groups (with the wide-board groups on model codes 14 and 15) and mnemonic
// tables for the current ModelCode.
void InitGroupTables();

} // namespace quintar
