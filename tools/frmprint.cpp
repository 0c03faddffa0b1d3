/*
 * Captures the screen or a timing view as an image, keeps it in Picture1 of the default frmPrint,
 * and prints it from there with a title line. PrintMenuCommand takes the capture first and then
 * shows the preview; CmdPrint_Click later sends whatever Picture1 holds to the printer. The
 * failed-print message takes its menu names from the main form, so its directions follow the
 * menu's own wording.
 */
#include "tools/frmprint.h"

#include "app/velmar.h"
#include "core/forms.h"
#include "toolkit/capture.h"
#include "toolkit/msgbox.h"
#include "toolkit/printsetup.h"
#include "tools/frmprintpreview.h"
#include "tools/printing.h"
#include "views/form1.h"
#include "views/viewstate.h"

#include <QPrinter>

namespace quintar {

frmPrint::frmPrint() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("Print");
    Picture1 = std::make_unique<tk::ImageBox>(*this, tk::ScaleMode::Twips);
    Picture1->setAutoSize(true);
    Picture1->Move(0, 0);
}

frmPrint::~frmPrint() = default;

void frmPrint::PrintOption(int16_t index)
{
    QImage picture;
    if (index == 0) {
        picture = CaptureScreen();
    } else if (index >= 2 && index <= 11) {
        // Indices 2 to 11 map to TimingViews 0 to 9, so index 5 takes TimingViews[3]. An empty
        // slot, or an index such as 1, leaves the picture null.
        form1 *view = TimingViews[index - 2];
        if (view)
            picture = CaptureForm(*view);
    }
    // A null picture means that nothing was captured; Picture1 then keeps its earlier picture.
    if (!picture.isNull())
        Picture1->setPicture(picture);
}

QImage frmPrint::CaptureScreen()
{
    // The screen object's size in twips, back in whole pixels.
    const int width = tk::ScreenWidth() / tk::TwipsPerPixel;
    const int height = tk::ScreenHeight() / tk::TwipsPerPixel;
    return CaptureWindow(nullptr, false, 0, 0, width, height);
}

QImage frmPrint::CaptureForm(tk::Form &frmSrc)
{
    return CaptureWindow(frmSrc.window(), false, 0, 0, tk::PixelsFromTwips(frmSrc.Width()),
                         tk::PixelsFromTwips(frmSrc.Height()));
}

QImage frmPrint::CaptureWindow(QWidget *hWndSrc, bool client, int32_t leftSrc, int32_t topSrc, int32_t widthSrc,
                               int32_t heightSrc)
{
    if (widthSrc <= 0 || heightSrc <= 0)
        return {};
    // Without a window the whole screen is the source. The flag is inverted on the way: client
    // false passes true to GrabWindow.
    const QImage source = hWndSrc ? tk::GrabWindow(hWndSrc, !client) : tk::GrabScreen();
    if (source.isNull())
        return {};
    // Whatever of the rectangle lies outside the source stays black.
    const QImage bitmap = source.copy(leftSrc, topSrc, widthSrc, heightSrc);
    // The palette stays empty unless the display is a palette one, and CreateBitmapPicture then
    // returns the bitmap unconverted.
    QList<QRgb> palette;
    if (tk::IsPaletteDisplay(tk::ScreenDepth()))
        palette = tk::SystemPalette();
    return CreateBitmapPicture(bitmap, palette);
}

QImage frmPrint::CreateBitmapPicture(const QImage &bitmap, const QList<QRgb> &palette)
{
    if (palette.isEmpty())
        return bitmap;
    return bitmap.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

void frmPrint::PrintPictureToFitPage(tk::Printer &prn, const QImage &pic)
{
    // The title line is the preview's, as it reads now.
    const frmPrintPreview *preview = LoadedForm<frmPrintPreview>();
    const std::string title = preview ? preview->Text1->Text() : DefaultForm<Velmar>().Caption();
    // The qualification is needed: inside the class the two-argument member of the same name hides
    // the free function.
    quintar::PrintPictureToFitPage(prn, pic, title);
}

namespace {

// A menu caption as the menu shows it: without the mnemonic marks.
std::string ShownCaption(const std::string &caption)
{
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Skipping the mark and adding the next character turns "&File" into "File" and "A&&B"
        // into "A&B". A lone mark at the very end is kept.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// The box after a page that did not go out: why, and the way out through
// the printer dialog, whose list offers the PDF file as "Print to File (PDF)".
std::string NotPrintedText(tk::QtPrinter::Failure failure, const QPrinter &printer)
{
    std::string why;
    if (failure == tk::QtPrinter::Failure::NowhereToPrint)
        why = "there is no printer to print on.";
    else if (printer.outputFormat() == QPrinter::PdfFormat)
        why = "the PDF file \"" + printer.outputFileName().toStdString() + "\" could not be written.";
    else
        why = "the printer \"" + printer.printerName().toStdString() + "\" did not take the page.";
    const Velmar &main = DefaultForm<Velmar>();
    return "Nothing was printed: " + why + "\nChoose a printer, or \"Print to File (PDF)\" and a file name, under " +
           ShownCaption(main.mnuFile->Caption()) + " > \"" + ShownCaption(main.fileprintsetup->Caption()) +
           "\", then press \"Print\" again.";
}

} // namespace

void frmPrint::CmdPrint_Click()
{
    std::unique_ptr<tk::QtPrinter> own;
    // A printer set in printer_ takes precedence and is not owned here. Otherwise a QtPrinter over
    // the program's printer is made for this one click, and own keeps it alive until its failure
    // has been read.
    tk::Printer *prn = printer_;
    if (!prn) {
        own = std::make_unique<tk::QtPrinter>(tk::ProgramPrinter());
        prn = own.get();
    }
    PrintPictureToFitPage(*prn, Picture1->Picture());
    prn->EndDoc();
    // The failure is read after EndDoc, so that errors from finishing the page count too. It is
    // checked only for the printer made here.
    if (own && own->failure() != tk::QtPrinter::Failure::None)
        tk::MsgBox(NotPrintedText(own->failure(), tk::ProgramPrinter()), tk::vbOKOnly | tk::vbExclamation);
}

void PrintMenuCommand(int index)
{
    // The capture comes before Show, so a preview first opened by this command does not appear in
    // its own picture.
    DefaultForm<frmPrint>().PrintOption(static_cast<int16_t>(index));
    DefaultForm<frmPrintPreview>().Show();
}

void PrintSetupCommand()
{
    tk::ShowPrinterDialog(DefaultForm<Velmar>().window());
}

} // namespace quintar
