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

// Rows 0..29 of every view that show a group take the group's name (not
// rows 30..167: a group shown further down keeps the name it had there).
void NameGroupRows();

// ---- the group and mnemonic editor (dialogs/state_form.h)

// A condition box cleaned: '0', '1', 'x' and 'X' stay, any other character
// becomes 'X' at its own place; the number of characters stays.
std::string SanitizeConditionText(const std::string &box);
// The condition of an entry from its three boxes, D23 first: box 2, box 1,
// box 0. A box counts as exactly eight characters (a shorter one is padded
// with 'X' at its right, extra characters are cut), so every box keeps its
// own eight bits.
std::string ConditionFromBoxes(const std::string &box0, const std::string &box1, const std::string &box2);
// MnemonicCondition(e, t) := condition, and its per-bit bytes for the view
// library: character 1 is D23, character 24 D0; '0' gives 48, '1' 49,
// anything else (and a missing character) 0, don't care.
void SetMnemonicCondition(int e, int t, const std::string &condition);
// MnemonicText(e, t) := text, and the entry's eight character bytes: the
// first eight characters as ANSI codes ('?' for a character outside
// Latin-1), blanks after a shorter text; the next entry is not touched.
void SetMnemonicText(int e, int t, const std::string &text);
// Entries of the editor's channel lists: the 80 of its design, or one per
// channel (LastRow - 7) on a model with more channels.
int ChannelListCount();

} // namespace quintar
