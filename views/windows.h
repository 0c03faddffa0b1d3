// Placing tool windows: a fixed screen position in pixels and a place in
// the z-order, the window's size unchanged.
#pragma once

#include <cstdint>

namespace tk {
class Form;
}

namespace quintar {

// flag -1: always on top; 0: no longer always on top; any other value: on
// top of the normal windows without the always-on-top style.
// SetFormTopmost first brings the Parameters window (created when needed)
// back to its normal state, whichever window it places; SetWindowTopmost
// leaves the Parameters window alone.
void SetFormTopmost(tk::Form &window, int16_t x, int16_t y, int16_t flag);
void SetWindowTopmost(tk::Form &window, int16_t x, int16_t y, int16_t flag);

} // namespace quintar
