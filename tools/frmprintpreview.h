// The print preview "Preview": the captured picture on a drawn A4 page in
// landscape, the title line printed above it (Text1, first the main
// window's caption), "Print" and "Exit(&X)". Drawn once when it loads, from
// its own copy of the capture; a capture made while it stays open is
// printed by "Print" but not drawn.
#pragma once

#include <memory>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/imagebox.h"

namespace quintar {

class frmPrintPreview : public tk::Form {
public:
    frmPrintPreview();
    ~frmPrintPreview() override;

    std::unique_ptr<tk::ImageBox> picPreview;     // the page box, twips
    std::unique_ptr<tk::TextBox> Text1;           // the title line
    std::unique_ptr<tk::CommandButton> Command1;  // "Print"
    std::unique_ptr<tk::CommandButton> cmdExit;   // "Exit(&X)"

    void Form_Load();
    // Draws the page: the margin outline and the picture held when it runs.
    void Preview();
    void Command1_Click();
    void cmdExit_Click();

    // The picture the page shows.
    const QImage &PreviewPicture() const { return picture_; }

private:
    QImage picture_;
};

} // namespace quintar
