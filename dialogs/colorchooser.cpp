/*
 * Passes colour requests to the installed chooser; without one, ChooseColor returns false and
 * leaves chosen untouched.
 */
#include "dialogs/colorchooser.h"

#include "core/installed.h"

namespace quintar {

ColorChooser *SetColorChooser(ColorChooser *chooser) { return Installed<ColorChooser>::Set(chooser); }

bool ChooseColor(uint32_t initial, uint32_t &chosen)
{
    ColorChooser *chooser = Installed<ColorChooser>::Get();
    return chooser && chooser->Choose(initial, chosen);
}

} // namespace quintar
