// The "Color Setup" window: the screen background, the cursor colours A, B
// and T, the colour of each display row (one board page of 48 rows at a
// time) and the timing background, chosen from a palette of 48 buttons
// whose colours are the user palette (dialogs/color.h). A palette click
// stores the row colours at once; the cursor and background colours and the
// palette wait for "UPDATE". Start-up reads the palette from the design
// (which loads the window without showing it); detection, start-up and
// shut-down close it.
#pragma once

#include "dialogs/color.h"
#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace quintar {

class Color : public tk::Form {
public:
    Color();
    ~Color() override;

    // (0) "Screen Background", (1)..(3) the cursors, (6)..(53) the row
    // elements of the page shown, (542) "Timing Background".
    tk::ControlArray<tk::OptionButton> ColorSys;
    tk::ControlArray<tk::CheckBox> Check1;         // (0)..(3) "Board1".."Board4"
    tk::ControlArray<tk::CommandButton> CommandColor;   // (0)..(47) the palette
    tk::ControlArray<tk::CheckBox> Check;          // (8) "Edit user color"
    std::unique_ptr<tk::CommandButton> ColorOk;    // "UPDATE"

    // Fills the window from the colour table, the palette and the row names.
    void ColorInitial();
    void Check1_Click(int index);
    void CommandColor_Click(int index);
    void ColorOk_Click();

    // Row element i (0..47).
    tk::OptionButton &RowElement(int i) { return ColorSys[6 + i]; }

private:
    // ColorTable(6 + 48 b + i) from row element i, for the elements page b
    // stores.
    void StoreRowColours(int page);
};

// View > "&Colors ": fills the window, places it at (50, 50) above the
// other windows and shows it.
void ShowColorSetup();

} // namespace quintar
