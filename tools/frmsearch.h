// The pattern search dialog "Search data": four search words of 40
// characters (one per board, D39 first), typed, copied from a preset or from
// the levels at a cursor, or built from up to four group values; "Forward"
// and "Backward" move cursor A, B or T of the current view to the next
// matching sample and bring the view to it. Modeless, above the other
// windows; closing it discards its controls (the search state stays in
// tools/search.h) and the next opening fills it afresh.
#pragma once

#include <memory>

#include "tools/search.h"
#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/lists.h"

namespace quintar {

class frmSearch : public tk::Form {
public:
    frmSearch();
    ~frmSearch() override;

    std::unique_ptr<tk::Frame> Frame2;               // "Search data"
    tk::ControlArray<tk::TextBox> TextSearch;        // (b): the word of board b + 1
    tk::ControlArray<tk::Label> lbQualify;           // (1) "Search by", (2) "D39--D0"
    tk::ControlArray<tk::OptionButton> optVbar;      // cursor A, B, T
    tk::ControlArray<tk::CommandButton> cmdSearch;   // (0) "Forward", (1) "Backward"
    std::unique_ptr<tk::CheckBox> Check2;            // "Search group"
    std::unique_ptr<tk::CommandButton> Command4;     // "Group Edit"
    std::unique_ptr<tk::Frame> Frame1;               // "D39--D0": the presets
    tk::ControlArray<tk::OptionButton> OptData;      // (0..3) patterns, (4..6) levels at A, B, T
    std::unique_ptr<tk::CommandButton> cmdTrans;     // "=>"
    std::unique_ptr<tk::Frame> Frame3;               // "Search edit by group"
    tk::ControlArray<tk::ComboBox> Combo4;           // (k): group of row k
    tk::ControlArray<tk::TextBox> Text1;             // (k): value of row k
    tk::ControlArray<tk::OptionButton> Option1;      // (0) "Hex", (1) "Decimal"
    std::unique_ptr<tk::CommandButton> Command2;     // "Upate"

    void cmdSearch_Click(int index);
    // Normalises the four word boxes (40 characters, 'x' for don't care)
    // and rebuilds SearchPattern from them.
    void Text2Searchdata();
    void cmdTrans_Click();
    void Check2_Click();
    void Combo4_Change(int index);
    void Combo4_Click(int index);
    void Text1_Change(int index);
    void Option1_Click(int index);
    void Command2_Click();
    void Command4_Click();

    // The cursor the option buttons choose: 0 A, 1 B, 2 T.
    int ChosenCursor() const;
};

// "Search D39-D0 data" (Velmar.mnuSearch_Click): shows the word boxes of the
// boards present, places the dialog at the right edge of the current view
// window, 80 pixels below the top of its waveform picture, above the other
// windows, shows it with the first preset chosen and the words last built
// from the group rows.
void ShowSearchDialog();

} // namespace quintar
