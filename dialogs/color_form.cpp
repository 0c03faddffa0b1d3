#include "dialogs/color_form.h"

namespace quintar {

Color::Color() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("Color Setup");
    for (int i = 0; i < 48; ++i) {
        tk::CommandButton &b = CommandColor.Load(i, *this);
        // Six buttons a row, as the palette is ordered.
        b.Move(120 + (i % 6) * 420, 120 + (i / 6) * 300, 375, 255);
        b.setBackColor(DesignPaletteColor(i));
    }
}

Color::~Color() = default;

} // namespace quintar
