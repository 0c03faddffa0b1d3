// The windows' half of the fresh process (fresh_process.h), for the test
// programs that link the program's forms.
#include "support/fresh_process.h"

#include <QCoreApplication>
#include <QEvent>

#include "core/forms.h"
#include "core/mdi_sdi_form.h"
#include "toolkit/capture.h"
#include "views/form1.h"

namespace quintar::testing_support {

namespace {

// Deletions the toolkit left for the event loop (unloaded forms) are done.
void FlushDeferredDeletes()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace

void DiscardProgramWindows()
{
    StartDialogShownHook = nullptr;
    tk::SetScreenDepthForTest(0);
    tk::SetScreenGrabRefusedForTest(false);
    if (!QCoreApplication::instance())
        return;   // no window was ever made
    FlushDeferredDeletes();
    // The view windows the start-up made belong to nobody; a fixture that
    // lends its own windows takes them out of the table when it ends.
    for (form1 *&w : TimingViews) {
        delete w;
        w = nullptr;
    }
    DestroyDefaultForms();
    FlushDeferredDeletes();
}

} // namespace quintar::testing_support
