// The common colour dialog as the colour setup uses it: a start colour
// answered with the chosen colour, or nothing when the user cancelled. The
// program installs a chooser that shows the real dialog; tests install a
// scripted one.
#pragma once

#include <cstdint>

namespace quintar {

class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    // True with `chosen` (0x00BBGGRR) set when a colour was chosen.
    virtual bool Choose(uint32_t initial, uint32_t &chosen) = 0;
};

// The installed chooser (none: every dialog is cancelled). The previous one
// is returned.
ColorChooser *SetColorChooser(ColorChooser *chooser);
bool ChooseColor(uint32_t initial, uint32_t &chosen);

} // namespace quintar
