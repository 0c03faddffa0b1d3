// The "Color Setup" window: its palette of 48 buttons, whose background
// colours are the user palette (dialogs/color.h). Start-up reads the
// palette from the design (which loads the window without showing it);
// detection, start-up and shut-down close it.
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

    tk::ControlArray<tk::CommandButton> CommandColor;
};

} // namespace quintar
