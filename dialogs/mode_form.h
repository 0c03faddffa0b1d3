// The board mode dialog "Mode": for the twelve pods of the four boards the
// mode (analyser input or pattern output) and the threshold or output
// level, and the pattern output mode. Moving a bar or changing a mode
// changes only the dialog; "Update" stores everything, mirrors board 1's
// levels into the Parameters window and the panel, marks the pattern data
// for reload and sets ReArm. "Edit" opens the capture-data editor.
#pragma once

#include <memory>

#include "dialogs/mode.h"
#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/lists.h"
#include "toolkit/scrollbar.h"

namespace quintar {

class mode : public tk::Form {
public:
    mode();
    ~mode() override;

    tk::ControlArray<tk::ComboBox> Combo1;     // pod i: "Pattern gen." (0), "Logic analyzer" (1)
    tk::ControlArray<tk::ScrollBar> VScroll2;  // pod i's level; a higher position is a lower voltage
    tk::ControlArray<tk::Label> Label8;        // pod i's voltage
    std::unique_ptr<tk::Label> Label4, Label5, Label6, Label7;   // "Board1".."Board4"
    std::unique_ptr<tk::Label> Label3, Label2, Label1;           // "Channel 0-15", "16-31", "32-39"
    std::unique_ptr<tk::Label> Label9;                           // "Pattern mode"
    tk::ControlArray<tk::OptionButton> Option1;                  // "Once", "out until trig", "continuous"
    std::unique_ptr<tk::CommandButton> Command1;                 // "Edit"
    std::unique_ptr<tk::CommandButton> Command2;                 // "Update"

    void Combo1_Change(int index);
    void Combo1_Click(int index);
    void VScroll2_Change(int index);
    // Range and voltage label of pod i, by its list.
    void set_threshold1(int &index);
    void Command1_Click();
    void Command2_Click();
};

// The menu command "&Pod": fills the dialog from PodMode, ThresholdPos and
// PatternOutputMode (each pod's list before its bar, so a stored level is
// clamped by its own mode's range) and shows it at its place, not topmost.
void ShowPodDialog();
// After a settings file was read: an open dialog is filled again as "&Pod"
// fills it, dropping its unapplied changes, so it shows the loaded pods and
// its "Update" applies those. A closed dialog stays closed.
void RefreshOpenModeDialog();

} // namespace quintar
