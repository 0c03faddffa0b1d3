#include "toolkit/printsetup.h"

#include "toolkit/base.h"
#include "toolkit/printer.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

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
    // Accepting stores the choice; nothing is printed, so the button does
    // not read "Print".
    for (QDialogButtonBox *buttons : dialog.findChildren<QDialogButtonBox *>(Qt::FindDirectChildrenOnly))
        if (QPushButton *accept = buttons->button(QDialogButtonBox::Ok))
            accept->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace tk
