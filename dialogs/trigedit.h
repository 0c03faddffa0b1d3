// State of the trigger dialog (dialogs/trig_form.h): the word its grid shows
// and the group edit of a trigger word, with the dialog's pure procedures.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

extern int32_t EditedWord;              // the word the grid and the word list show (0..15)
extern int32_t GroupEditWord;           // the word of the group-edit frame (0..15)
extern int32_t GroupTargetWord;         // the word ComputeWordFromGroups writes
extern int32_t WordGroupSlot[16][4];    // [word][slot]: group of the slot
extern int32_t WordGroupRadix[16];      // 0 hexadecimal, 1 decimal
extern std::string WordGroupValue[16][4];

// Word GroupTargetWord from its four slots, in slot order (a later slot
// wins for a channel both cover): for each bit j of the slot's group,
// channel GroupChannel(j, g) of the word becomes '1' or '0' from bit j of
// the slot's value (ReadGroupValue). Skipped slots, channels no slot
// covers, and every slot of a word whose radix is neither 0 nor 1 leave the
// characters as they are. A channel outside 0..159 is not written.
void ComputeWordFromGroups();
// The 20 strings of word w := "XXXXXXXX".
void ClearTriggerWord(int w);

// The duration list scale m: 4 at RateCode 0, 2 at RateCode 2, else 1.
int32_t DurationMultiplier();
// Entry i (0..254) of the count list: i + 1, or m x (i + 1) for the two
// duration qualifiers.
std::string CountEntryText(int i, bool duration);
// The duration label for list position p: the time of m x (p + 1) samples
// (FormatTime); no text at rate codes 0 and 1.
std::string DurationText(int32_t position);

} // namespace quintar
