// The program's colour chooser: the Qt colour dialog, modal, over the
// window that is active.
#pragma once

#include "dialogs/colorchooser.h"

namespace quintar {

class QtColorChooser : public ColorChooser {
public:
    bool Choose(uint32_t initial, uint32_t &chosen) override;
};

} // namespace quintar
