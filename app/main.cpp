/*
 * Starts the program: sets up the Qt application and its message, file and colour dialogs, then
 * loads the main window and runs the event loop.
 */
#include <QApplication>

#include "app/velmar.h"
#include "core/forms.h"
#include "dialogs/qtcolorchooser.h"
#include "toolkit/base.h"
#include "toolkit/msgbox.h"
#include "tools/qtfilechooser.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("quintar");
    // With this off, closing the last window does not by itself end exec().
    app.setQuitOnLastWindowClosed(false);
    tk::UseDesignFont(app);
    tk::InstallQtMessageBoxHook();
    static quintar::QtFileChooser files;
    quintar::SetFileChooser(&files);
    static quintar::QtColorChooser colours;
    quintar::SetColorChooser(&colours);
    quintar::DefaultForm<quintar::Velmar>().MDIForm_Load();
    return app.exec();
}
