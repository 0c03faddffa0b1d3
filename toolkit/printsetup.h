// The printer dialog of "P&rint Setup...": the system's print dialog on the
// program's printer (tk::ProgramPrinter()), so that what is chosen there
// (the printer, printing to a PDF file, paper, orientation) is what the next
// printout uses. Its accept button reads "OK": it stores the choice and
// prints nothing. Modal; a cancelled dialog changes nothing.
#pragma once

class QWidget;

namespace tk {

// true when the dialog was accepted.
bool ShowPrinterDialog(QWidget *parent = nullptr);

}  // namespace tk
