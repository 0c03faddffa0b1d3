// The user palette of the "Color Setup" window (the form is
// dialogs/color_form.h): its 48 colours, as the palette buttons show them.
#pragma once

#include <cstdint>

namespace quintar {

extern int32_t UserColor[48]; // the palette, as the palette buttons show it

// The palette colours of the design (button 2 shows the system's button
// face, the system colour 0x8000000F).
uint32_t DesignPaletteColor(int i);

} // namespace quintar
