#include "dialogs/colorchooser.h"

namespace quintar {

namespace {
ColorChooser *installed = nullptr;
} // namespace

ColorChooser *SetColorChooser(ColorChooser *chooser)
{
    ColorChooser *previous = installed;
    installed = chooser;
    return previous;
}

bool ChooseColor(uint32_t initial, uint32_t &chosen) { return installed && installed->Choose(initial, chosen); }

} // namespace quintar
