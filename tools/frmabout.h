// The About box and the Help menu's commands.
//
// The About box shows the product (or the connected model) in its caption
// and the maker's lines; its web-address line opens the maker's web page.
// It is made afresh at each opening after "OK" unloaded it. The help page
// and the web page go to the browser through the URL opener
// (tk::ProgramUrlOpener), never through a shell; only an http or https
// address is opened.
#pragma once

#include <memory>
#include <string>

#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/imagebox.h"
#include "toolkit/lineshape.h"

namespace quintar {

class frmAbout : public tk::Form {
public:
    frmAbout();
    ~frmAbout() override;

    std::unique_ptr<tk::ImageBox> picIcon;
    std::unique_ptr<tk::Label> Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8;
    tk::ControlArray<tk::LineShape> Line1;
    std::unique_ptr<tk::CommandButton> cmdOK;

    void cmdOk_Click();
    void Label8_Click();
};

// "&About LA...": caption by ModelCode, then shown (brought forward when open).
void ShowAboutBox();
// "&Help Topics": the help page "manual.htm" of the start folder.
void OpenHelpTopics();
// "&Orlend website": the maker's web page.
void OpenMakerWebsite();
// Opens `address` in the browser when it is an http or https address;
// false when it is not one or could not be handed over.
bool OpenWebAddress(const std::string &address);

} // namespace quintar
