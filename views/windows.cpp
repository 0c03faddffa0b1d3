/*
 * Places a window at a screen position and in the z-order its flag selects; SetFormTopmost
 * restores Form2 first, then hands over to SetWindowTopmost.
 */
#include "views/windows.h"

#include "core/forms.h"
#include "dialogs/form2.h"
#include "toolkit/form.h"

namespace quintar {

void SetWindowTopmost(tk::Form &window, int16_t x, int16_t y, int16_t flag)
{
    const int z = flag == -1 ? tk::HWND_TOPMOST : flag == 0 ? tk::HWND_NOTOPMOST : tk::HWND_TOP;
    tk::PlaceWindow(window, z, x, y);
}

void SetFormTopmost(tk::Form &window, int16_t x, int16_t y, int16_t flag)
{
    DefaultForm<Form2>().setWindowState(tk::vbNormal);
    SetWindowTopmost(window, x, y, flag);
}

} // namespace quintar
