// The print worker "Print": a window that is never shown. It holds the last
// capture in its picture box Picture1 (the box takes the picture's size)
// and owns the capture and print routines behind File > "&Print...".
//
// A capture replaces the picture; a capture that fails (a view window that
// does not exist or is not shown) leaves the previous one. "Print" prints
// the picture held at that moment, under the preview's title line.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/form.h"
#include "toolkit/imagebox.h"
#include "toolkit/printer.h"

namespace quintar {

class frmPrint : public tk::Form {
public:
    frmPrint();
    ~frmPrint() override;

    std::unique_ptr<tk::ImageBox> Picture1;

    // 0: the screen; 2 to 11: the window of view Index - 2, frame included;
    // any other index: nothing.
    void PrintOption(int16_t index);
    QImage CaptureScreen();
    // The whole window with frame and caption.
    QImage CaptureForm(tk::Form &frmSrc);
    // A rectangle (pixels) of a window, or of the screen for a null window;
    // client: the client area only. Null when there is nothing to capture.
    QImage CaptureWindow(QWidget *hWndSrc, bool client, int32_t leftSrc, int32_t topSrc, int32_t widthSrc,
                         int32_t heightSrc);
    // The picture of a bitmap; a non-empty palette makes it an 8-bit picture
    // with that colour table.
    QImage CreateBitmapPicture(const QImage &bitmap, const QList<QRgb> &palette);
    // The picture fitted to the page under the preview's title; no page for
    // an empty picture.
    void PrintPictureToFitPage(tk::Printer &prn, const QImage &pic);
    // Prints the held picture on one page and ends the document. On the
    // program's printer, a page that does not go out (nowhere to print, a
    // printer or PDF file that refuses it) gives a box with the way out.
    void CmdPrint_Click();

    // The printer "Print" uses: the program's printer unless one is set
    // here (tests); nullptr puts the program's back.
    void setPrinter(tk::Printer *printer) { printer_ = printer; }

private:
    tk::Printer *printer_ = nullptr;
};

// File > "&Print..." > "Print &Screen" (0) or "&Timing View1".."10" (2..11):
// capture, then show the preview, whether or not the capture succeeded.
void PrintMenuCommand(int index);
// "P&rint Setup...": the printer dialog on the program's printer.
void PrintSetupCommand();

} // namespace quintar
