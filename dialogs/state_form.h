// The group and mnemonic editor "GROUP ": the 30 channel groups (name,
// display base, number of bits, channel of each bit) and the mnemonic tables
// USER0..USER3 (dialogs/grouptables.h). Every edit goes into the tables at
// once; "OK" and "Refresh Screen" redraw the views. Built afresh at every
// opening (OpenGroupEditor), modeless, above the other windows.
#pragma once

#include <memory>

#include "dialogs/grouptables.h"
#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/lists.h"
#include "toolkit/scrollbar.h"

namespace quintar {

class state : public tk::Form {
public:
    state();
    ~state() override;

    std::unique_ptr<tk::ScrollBar> VScroll2;       // group shown, 0..29
    std::unique_ptr<tk::Label> Label9;             // its number
    tk::ControlArray<tk::TextBox> Text1;           // (0): group name
    tk::ControlArray<tk::ComboBox> Combo1;         // (0): base HEX .. USER3
    tk::ControlArray<tk::ComboBox> Combo2;         // (0): number of bits "1".."24"
    tk::ControlArray<tk::ComboBox> Combo4;         // (j): channel of bit j
    tk::ControlArray<tk::Label> Label8;            // (j): "Bit j"
    std::unique_ptr<tk::ComboBox> Combo5;          // mnemonic table USER0..USER3
    std::unique_ptr<tk::ScrollBar> VScroll1;       // mnemonic entry, 0..255
    std::unique_ptr<tk::Label> Label13;            // its number; the handlers read the entry here
    tk::ControlArray<tk::TextBox> Text2;           // condition: (0) D7-D0, (1) D15-D8, (2) D23-D16
    std::unique_ptr<tk::TextBox> Text3;            // mnemonic text
    std::unique_ptr<tk::CommandButton> Command1;   // "OK"
    std::unique_ptr<tk::CommandButton> Command2;   // "Refresh Screen"
    tk::ControlArray<tk::Label> Label1;            // (0) "Group"
    std::unique_ptr<tk::Label> Label2, Label3, Label4, Label5, Label7, Label10, Label11, Label12;

    void VScroll2_Change();
    void Text1_Change(int index);
    void Combo1_Change(int index);
    void Combo2_Change(int index);
    void Combo4_Change(int index);
    void Combo5_Change();
    void VScroll1_Change();
    void Text2_Change(int index);
    void Text3_Change();
    void Command1_Click();
    void Command2_Click();

    // The entry number in Label13.
    int ShownEntry() const;
    // Condition boxes and text box from entry ShownEntry() of the table
    // chosen in Combo5.
    void LoadEntry();

private:
    void SanitizeConditionText(int index);
    // Bit rows 0..top shown with the channels of group g, the rest hidden.
    void ShowBitRows(int g);
};

// "Group edit" (Velmar.munsTATE_Click): closes an open editor, builds it
// afresh on table USER0, entry 0 and group CurrentGroup(0), places it at
// (100, 120) above the other windows and shows it.
void OpenGroupEditor();

} // namespace quintar
