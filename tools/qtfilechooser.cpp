/*
 * Turns a file request into a modal Qt file dialog and returns the chosen path, or an empty string
 * when the user cancels.
 */
#include "tools/qtfilechooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace quintar {

std::string QtFileChooser::Choose(const FileDialogRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QString::fromStdString(request.initDir));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile also accepts a name that does not exist yet, which saving needs; when opening, the
    // caller has to cope with a missing file.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // The list shows the design's filter texts, not the patterns behind them.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    QStringList filters;
    // Qt takes the patterns from the parentheses that end each filter text, as in "Text (*.txt)".
    for (const auto &[description, pattern] : ParseDialogFilter(request.filter))
        filters << QString::fromStdString(description + " (" + CaseInsensitivePattern(pattern) + ")");
    dialog.setNameFilters(filters);
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front().toStdString();
}

} // namespace quintar
