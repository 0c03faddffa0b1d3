// The trigger dialog "trigger": the 16 trigger words channel by channel, the
// trigger sequence, the edge, the qualifier with its count, and the group
// edit of a word (values of up to four channel groups turned into the word's
// characters). Nothing reaches the trigger state until a button is pressed:
// "Update" takes everything over and mirrors the edge and word 0 of board 1
// into the Parameters window and the panel; "Update Word n" and
// "Update Word0-15" rewrite words from their group values. Modeless, above
// the other windows, built afresh after it was closed.
#pragma once

#include <memory>

#include "dialogs/trigedit.h"
#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/lists.h"
#include "toolkit/scrollbar.h"

namespace quintar {

class trig : public tk::Form {
public:
    trig();
    ~trig() override;

    std::unique_ptr<tk::ComboBox> Combo1;          // "Word0".."Word15": the word of the grid
    tk::ControlArray<tk::TextBox> Text2;           // (5b + k): the grid
    tk::ControlArray<tk::Label> Label6;            // "Board1".."Board4"
    std::unique_ptr<tk::Label> Label1, Label2, Label3, Label4, Label5;   // "CH39-32" .. "CH7-0"
    tk::ControlArray<tk::ComboBox> Combo2;         // (i): step i of the sequence: "  -", "Word0".."Word15"
    std::unique_ptr<tk::Label> EventLabel[16];     // Label10..Label25: "Event0".."Event15"
    tk::ControlArray<tk::CheckBox> Check1;         // edge: (0) true to false, (1) false to true
    tk::ControlArray<tk::OptionButton> Option2;    // qualifier: Off, occurrences, <=, >=
    std::unique_ptr<tk::ComboBox> Combo3;          // count or duration, 255 entries
    std::unique_ptr<tk::Label> Label8;             // the duration as a time
    std::unique_ptr<tk::CommandButton> Command1;   // "Update"
    std::unique_ptr<tk::CheckBox> Check2;          // "Trigger group"
    std::unique_ptr<tk::Frame> Frame1;             // "Trigger edit by group"
    std::unique_ptr<tk::ScrollBar> VScroll1;       // the group-edit word, 0..15
    std::unique_ptr<tk::Label> Label7;             // "Word n"
    tk::ControlArray<tk::ComboBox> Combo4;         // (s): group of slot s
    tk::ControlArray<tk::TextBox> Text1;           // (s): value of slot s
    tk::ControlArray<tk::OptionButton> Option1;    // radix: (0) Hex, (1) Decimal
    std::unique_ptr<tk::CommandButton> Command2;   // "Update Word n"
    std::unique_ptr<tk::CommandButton> Command3;   // "Update Word0-15"
    std::unique_ptr<tk::CommandButton> Command4;   // "Group edit"

    void Combo1_Change();
    void Check1_Click(int index);
    void Option2_Click(int index);
    void Combo3_Change();
    void Command1_Click();
    void Check2_Click();
    void VScroll1_Change();
    void Combo4_Change(int index);
    void Text1_Change(int index);
    void Option1_Click(int index);
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // Grid boxes of the bytes whose first channel is available (the
    // "Board" headings likewise); the others are hidden.
    void ShowAvailableBoxes();

private:
    // Count list entries for the qualifier shown; the duration label shown
    // for the two duration qualifiers only.
    void FillCountList(bool duration);
    // Label7, the slots, the radix and Command2's caption of GroupEditWord.
    void ShowGroupEditWord();
    // The grid shows word w, and the word list names it: a change of the
    // list first stores the grid's edits into the word shown until now.
    void ShowWord(int w);
};

// "Tr&igger" (Velmar.mnutrigger_Click): fills the dialog from the trigger
// state, places it at (100, 120) above the other windows and shows it.
void ShowTriggerDialog();
// After a change of the sample rate: a shown dialog shows the grid boxes of
// the available bytes; one that exists but is hidden is closed.
void TriggerDialogFollowRate();

} // namespace quintar
