// State of the pattern search dialog (tools/frmsearch.h) and its pure
// procedures: the search words, the pattern handed to the view library, the
// words built from group values and from the levels at a cursor, and the
// search itself.
//
// A search word has 40 characters, one per channel of its board, character 1
// for D39 down to character 40 for D0: '1', '0', or a don't care ('x'/'X').
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quintar {

inline constexpr int kSearchWordLength = 40;
inline constexpr int kSearchWords = 4;          // one per board
inline constexpr int kSearchChannels = 160;     // channels a search word can hold

extern std::string SearchWord[kSearchWords];    // built from the group rows ("Upate")
extern int32_t SearchGroup[kSearchWords];       // group of each group row, 0..29
extern int32_t SearchRadix[1];                  // radix of the group values: 0 hexadecimal, 1 decimal
extern std::string SearchGroupValue[kSearchWords];
// The pattern of the last search: per board i, 4i value D23-D0, 4i + 1 value
// D39-D24, 4i + 2 don't-care mask D23-D0, 4i + 3 don't-care mask D39-D24.
extern int32_t SearchPattern[16];

using SearchWordTexts = std::array<std::string, kSearchWords>;

// The design texts of the presets OptData(0) to OptData(3).
inline constexpr const char *kSearchPresets[4] = {
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX11111111", "XXXXXXXXXXXXXXXXXXXXXXXX11111111XXXXXXXX",
    "1111111111111111111111111111111111111111", "0000000000000000000000000000000000000000"};

// True for a group number a group row can hold (0..29).
bool ValidSearchGroup(int32_t g);

// A word box's text as exactly 40 characters: '1' and '0' kept, anything
// else (also 'X' and the positions past the end) 'x'.
std::string NormaliseSearchWord(std::string_view text);

// The four pattern elements of one normalised word: value D23-D0, value
// D39-D24, mask D23-D0, mask D39-D24.
std::array<int32_t, 4> PackSearchWord(std::string_view word);

// Normalises the four word texts in place (they go back into the boxes) and
// rebuilds SearchPattern from them, words of absent boards included.
void Text2Searchdata(SearchWordTexts &words);

// Writes the group rows' values into SearchWord, row 0 to 3 (a later row
// wins for a channel two rows share): bit b of the value read from
// SearchGroupValue(i) in SearchRadix(0) (ReadGroupValue) sets the character
// of channel GroupChannel(b, g) to '1' or '0'. A row whose text is skipped,
// a group outside 0..29 and a radix other than 0 and 1 write nothing;
// members on channels outside 0..159 (there is no fifth word) are skipped.
// A word shorter than 40 characters is first padded with 'X'.
void GroupsToSearchWords();

// The words of the presets "Cursor A data", "Cursor B data" and "Trigger
// bar data" from the 168 row levels at that cursor: for r = 47 down to 8,
// row r goes to word 0, r + 40 to word 1, r + 80 to word 2 and r + 120 to
// word 3, as "1" or "0". With the default rows (row 8 + n shows channel n)
// each word runs from its board's D39 to D0.
SearchWordTexts CursorLevelWords(const uint8_t levels[168]);

// The level of every display row of view v at its cursor k (0 A, 1 B, 2 T)
// in the data set the view shows, read now with one GetVbarData call (not
// the levels of whichever view was drawn last), at the sample the cursor
// readouts read: the cursor's position plus the data set's trigger offset.
// A view or data set that does not exist reads all rows as 0.
void ReadCursorLevels(int32_t v, int k, uint8_t levels[168]);

// Searches the data set of view v from its cursor k (0 A, 1 B, 2 T),
// forwards (direction 0) or backwards (any other), for the next sample
// matching SearchPattern on the boards the model compares, through the view
// library's SearchVdata (the data set's trigger offset added, the record
// length LastCursorPos). Returns the position found, or the cursor's own
// position when nothing matches. Changes no view state.
int32_t SearchFromCursor(int32_t v, int k, int direction);

} // namespace quintar
