// The "Parameters" window: a second face of the main window's parameter
// panel. Every control stands for a shared setting; its handlers store the
// setting and mirror it into the panel.
//
// The window is created once and never destroyed: its close box hides it
// and unchecks "&Parameters window" (a window built again from its design
// would bring "XXXXXXXX" back into the trigger word boxes).
#pragma once

#include "dialogs/parameters.h"
#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/lists.h"
#include "toolkit/scrollbar.h"

#include <memory>

namespace quintar {

class Form2 : public tk::Form {
public:
    Form2();
    ~Form2() override;

    tk::ControlArray<tk::TextBox> Text2;          // trigger word 0 of board 1, bytes 0..4
    std::unique_ptr<tk::ComboBox> Combo7;         // AND / OR
    std::unique_ptr<tk::ComboBox> Combo2;         // clock source
    tk::ControlArray<tk::ScrollBar> VScroll2;     // thresholds of board 1
    tk::ControlArray<tk::Label> Label1;           // their voltages
    std::unique_ptr<tk::ComboBox> Combo5;         // trigger edge
    std::unique_ptr<tk::ComboBox> Combo4;         // capture mode
    tk::ControlArray<tk::ComboBox> Combo3;        // memory depth (element 0)
    tk::ControlArray<tk::ComboBox> Combo1;        // the two rate lists
    std::unique_ptr<tk::ComboBox> Combo6;         // trigger delay NO / YES
    std::unique_ptr<tk::Label> Label3, Label5, Label32, Label33, Label34, Label35, Label6, Label2;

    void Combo1_Click(int index);
    void Combo2_Click();
    void Combo3_Click(int index);
    void Combo4_Click();
    void Combo5_Click();
    void Combo6_Click();
    void Combo7_Click();
    void Combo7_Change();
    void Text2_Change(int index);
    void VScroll2_Change(int index);
    // The close box: the window is hidden, not unloaded.
    void Form_QueryUnload(int &cancel, int unloadMode);
    void Form_Unload();

    // The control a row of the layout table stands for.
    tk::Control &ControlOf(ParamControl c);
};

// Lays the Parameters window out (size, control places, the rate list and
// the range of the panel's rate bar by ModelCode), shows every load-data
// item, sets Trans(36..39) to 255, updates the channel availability and
// gives the shown views their heights. BusyFill ends at 0.
void LayoutParameterWindow();

} // namespace quintar
