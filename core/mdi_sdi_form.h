// The start-up dialog "MDI_SDI selection": window layout (one monitor with
// child-window views, or several monitors with top-level views), the
// machine's memory with the choice of more data sets, and in demo mode the
// board model to simulate. OK applies the choices and signals the waiting
// code; closing the dialog acts as OK. Its state is core/mdi_sdi.h.
#pragma once

#include <functional>
#include <memory>

#include "core/mdi_sdi.h"
#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace quintar {

class MDI_SDI : public tk::Form {
public:
    MDI_SDI();
    ~MDI_SDI() override;

    tk::ControlArray<tk::CheckBox> Check1;       // QM-A, QM-B, QM-F, QM-G, QM-H
    std::unique_ptr<tk::CommandButton> Command1; // "OK"
    tk::ControlArray<tk::OptionButton> Option1;
    std::unique_ptr<tk::Label> Label1, Label2, Label3, Label4;
    std::unique_ptr<tk::CheckBox> Check2;

    void Check1_Click(int index);
    void Command1_Click();
    void Form_Unload(int &cancel);
};

// Runs while start-up waits for the dialog, once, after its texts are
// written (tests answer the dialog here).
extern std::function<void(MDI_SDI &)> StartDialogShownHook;

} // namespace quintar
