// The "Color Setup" window: its palette of 48 buttons, whose background
// colours are the user palette. Start-up reads the palette from the design
// (which loads the window without showing it); detection, start-up and
// shut-down close it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace quintar {

extern int32_t UserColor[48];   // the palette, as the palette buttons show it

class Color : public tk::Form {
public:
    Color();
    ~Color() override;

    tk::ControlArray<tk::CommandButton> CommandColor;
};

// The palette colours of the design (button 2 shows the system's button face).
uint32_t DesignPaletteColor(int i);

} // namespace quintar
