/*
 * Puts a title and a fitted picture on the printer's page, leaving it to the caller to end the
 * document.
 */
#include "tools/printing.h"

#include "tools/printfit.h"

namespace quintar {

void PrintPictureToFitPage(tk::Printer &printer, const QImage &picture, const std::string &title)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    // Set before the page is measured, because turning the page exchanges the width and height
    // that FitPicture is given.
    printer.setOrientation(PictureOrientation(picture.width(), picture.height()));
    const PictureFit fit = FitPicture(picture.width(), picture.height(), printer.ScaleWidth(),
                                      printer.ScaleHeight() - kPrintPictureTop);
    printer.setFontSize(kPrintTitleSize);
    printer.setCurrentX(kPrintTitleX);
    printer.setCurrentY(kPrintTitleY);
    printer.Print(title);
    printer.PaintPicture(picture, 0, kPrintPictureTop, fit.width, fit.height);
}

} // namespace quintar
