/*
 * Creates the preview window's controls, lays them out when the window loads and draws one page
 * with the picture the print worker holds. Form_Load sizes the page box and only then calls
 * Preview, which measures that box and scales the picture to it. The Print button hands over to
 * the worker, which prints from its own picture box and not from picture_.
 */
#include "tools/frmprintpreview.h"

#include "app/velmar.h"
#include "core/forms.h"
#include "toolkit/capture.h"
#include "tools/frmprint.h"
#include "tools/previewpage.h"

namespace quintar {

namespace {
constexpr int kTitleWidth = 2535;   // twips; the buttons start right of it
constexpr int kTitleHeight = 285;
constexpr int kButtonWidth = 795;
constexpr int kButtonHeight = 285;
} // namespace

frmPrintPreview::frmPrintPreview() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("Preview");
    picPreview = std::make_unique<tk::ImageBox>(*this, tk::ScaleMode::Twips);
    picPreview->setBackColor(tk::vbWhite);
    // Portrait at first; Form_Load exchanges the two sides.
    picPreview->Move(250, 250, 3150, 4455);
    Text1 = std::make_unique<tk::TextBox>(*this, "");
    Text1->Move(0, 3650, kTitleWidth, kTitleHeight);
    Command1 = std::make_unique<tk::CommandButton>(*this, "Print");
    Command1->Move(2728, 3750, kButtonWidth, kButtonHeight);
    cmdExit = std::make_unique<tk::CommandButton>(*this, "Exit(&X)");
    cmdExit->Move(3578, 3750, kButtonWidth, kButtonHeight);

    Load = [this] { Form_Load(); };
    Command1->Click = [this] { Command1_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
}

frmPrintPreview::~frmPrintPreview() = default;

void frmPrintPreview::Form_Load()
{
    Text1->setText(DefaultForm<Velmar>().Caption());
    // For a title box 285 high the window is 4955 x 4435, and the Print button goes to 4955 / 2 +
    // 250 = 2727.5, rounded to 2728.
    const PreviewLayout l = PreviewFormLayout(Text1->Height());
    picPreview->Move(l.pageLeft, l.pageTop, l.pageWidth, l.pageHeight);
    // Shown at the middle of the screen.
    Move(std::max(0, (tk::ScreenWidth() - l.formWidth) / 2), std::max(0, (tk::ScreenHeight() - l.formHeight) / 2),
         l.formWidth, l.formHeight);
    Text1->Move(l.textLeft, l.textTop);
    Command1->Move(l.printLeft, l.buttonTop);
    cmdExit->Move(l.exitLeft, l.buttonTop);
    Preview();
}

void frmPrintPreview::Preview()
{
    picture_ = DefaultForm<frmPrint>().Picture1->Picture();
    picPreview->Cls();
    // The capture's box has the picture's size.
    const double boxWidth = tk::TwipsFromPixels(picture_.width());
    const double boxHeight = tk::TwipsFromPixels(picture_.height());
    // On a 4455 x 3150 box, a picture of 12000 x 9000 twips is limited by its height: 2550 / 9000
    // is less than 3855 / 12000, so it is drawn 3400 x 2550. A null picture has width 0 and gets
    // the outline alone.
    const PreviewDrawing d = PreviewPageDrawing(picPreview->ScaleWidth(), picPreview->ScaleHeight(), boxWidth, boxHeight);
    picPreview->Box(d.frameLeft, d.frameTop, d.frameRight, d.frameBottom, tk::vbBlack);
    if (d.hasPicture)
        picPreview->PaintPicture(picture_, d.pictureLeft, d.pictureTop, d.pictureWidth, d.pictureHeight);
}

void frmPrintPreview::Command1_Click() { DefaultForm<frmPrint>().CmdPrint_Click(); }

void frmPrintPreview::cmdExit_Click() { tk::Unload(*this); }

} // namespace quintar
