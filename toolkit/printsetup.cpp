#include "toolkit/printsetup.h"

#include "toolkit/base.h"
#include "toolkit/printer.h"

#include <QPrintDialog>
#include <QPrinter>

namespace tk {

bool ShowPrinterDialog(QWidget *parent) {
    EnsureApplication();
    QPrintDialog dialog(&ProgramPrinter(), parent);
    // A setup, not a print job: no page range, selection or collation choices.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace tk
