// The "Color Setup" window's state (the form is dialogs/color_form.h): the
// user palette of 48 colours, the colour last taken from it, and where the
// row elements of a board page keep their colours.
#pragma once

#include <cstdint>

namespace quintar {

extern int32_t UserColor[48]; // the palette, as the palette buttons show it
// The colour last taken from a palette button outside edit mode (black
// until then); kept for the whole run.
extern uint32_t PaletteColor;
// The timing background shown on the "Timing Background" element, the
// background of the cursor and row elements.
extern uint32_t PreviewBackColor;

// The palette colours of the design (button 2 shows the system's button
// face, the system colour 0x8000000F).
uint32_t DesignPaletteColor(int i);

// A board page shows 48 row elements; element i of page b stands for
// display row 48 b + i, colour-table entry 6 + 48 b + i.
inline constexpr int kRowElements = 48;
inline constexpr int RowColorIndex(int page, int element) { return 6 + kRowElements * page + element; }
// The row elements of a page whose colours are stored: all 48 on page 0
// (the groups and board 1), the 40 channels of board 2 on page 1 (rows 88
// to 95 do not exist), none on another page.
int StoredRowElements(int page);
// Board box k ("Board1".."Board4") is offered: "Board1" always, "Board2" on
// the 80-channel models (last row 87).
bool BoardBoxOffered(int box, int32_t lastRow);

} // namespace quintar
