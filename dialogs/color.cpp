#include "dialogs/color.h"

namespace quintar {

int32_t UserColor[48] = {};

namespace {

constexpr uint32_t kPalette[48] = {
    tk::RGB(255, 255, 255), tk::RGB(224, 224, 224), tk::vbButtonFace,       tk::RGB(128, 128, 128),
    tk::RGB(64, 64, 64),    tk::RGB(0, 0, 0),       tk::RGB(255, 192, 192), tk::RGB(255, 128, 128),
    tk::RGB(255, 0, 0),     tk::RGB(192, 0, 0),     tk::RGB(128, 0, 0),     tk::RGB(64, 0, 0),
    tk::RGB(255, 224, 192), tk::RGB(255, 192, 128), tk::RGB(255, 128, 0),   tk::RGB(192, 64, 0),
    tk::RGB(192, 64, 0),    tk::RGB(128, 64, 64),   tk::RGB(255, 255, 192), tk::RGB(255, 255, 128),
    tk::RGB(255, 255, 0),   tk::RGB(192, 192, 0),   tk::RGB(128, 128, 0),   tk::RGB(64, 64, 0),
    tk::RGB(192, 255, 192), tk::RGB(128, 255, 128), tk::RGB(0, 255, 0),     tk::RGB(0, 192, 0),
    tk::RGB(0, 128, 0),     tk::RGB(0, 64, 0),      tk::RGB(192, 255, 255), tk::RGB(128, 255, 255),
    tk::RGB(0, 255, 255),   tk::RGB(0, 192, 192),   tk::RGB(0, 128, 128),   tk::RGB(0, 64, 64),
    tk::RGB(192, 192, 255), tk::RGB(128, 128, 255), tk::RGB(0, 0, 255),     tk::RGB(0, 0, 192),
    tk::RGB(0, 0, 128),     tk::RGB(0, 0, 64),      tk::RGB(255, 192, 255), tk::RGB(255, 128, 255),
    tk::RGB(255, 0, 255),   tk::RGB(192, 0, 192),   tk::RGB(128, 0, 128),   tk::RGB(64, 0, 64),
};

} // namespace

uint32_t DesignPaletteColor(int i) { return kPalette[i]; }

Color::Color() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("Color Setup");
    for (int i = 0; i < 48; ++i) {
        tk::CommandButton &b = CommandColor.Load(i, *this);
        // Six buttons a row, as the palette is ordered.
        b.Move(120 + (i % 6) * 420, 120 + (i / 6) * 300, 375, 255);
        b.setBackColor(kPalette[i]);
    }
}

Color::~Color() = default;

} // namespace quintar
