// The external clock dialog "External clock": the qualifier terms of the
// user-defined external clock, their polarity and the kind of external
// clocking. Typing changes nothing until "Update"; closing it discards its
// controls, and the next opening fills them again from the settings.
#pragma once

#include "dialogs/extclock.h"
#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/lists.h"

#include <memory>

namespace quintar {

class ext : public tk::Form {
public:
    ext();
    ~ext() override;

    tk::ControlArray<tk::TextBox> Text1;         // terms 0..15, ext7 first
    std::unique_ptr<tk::ComboBox> Combo1;        // polarity: "Positive", "Negative"
    std::unique_ptr<tk::ComboBox> Combo2;        // "Normal", "Latched 100mhz", "Rising and falling"
    std::unique_ptr<tk::CommandButton> Command1; // "Update"
    std::unique_ptr<tk::Label> Label1;           // "Logic  ="
    tk::ControlArray<tk::Label> Label2;          // "+" between the terms (0..14)
    std::unique_ptr<tk::Label> Label3, Label4, Label5, Label6, Label7, Label8;

    // "Update": stores polarity and terms, packs them for the boards, sets
    // ClockSource by the mode (and the Source menu's mark) and ReArm.
    void Command1_Click();
};

// Fills the dialog from the settings (polarity, the 16 terms, the mode list
// on `mode`), places it topmost at (100, 120) and shows it. The two
// commands that choose "User define" open it this way.
void OpenExtClockDialog(int mode);

} // namespace quintar
