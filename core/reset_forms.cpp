#include "core/reset_forms.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

#include <algorithm>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/detect.h"
#include "core/forms.h"
#include "core/mdi_sdi_form.h"
#include "core/mirrors.h"
#include "core/rate.h"
#include "core/reset.h"
#include "core/state.h"
#include "dialogs/form2.h"
#include "dialogs/grouptables.h"
#include "views/form1.h"
#include "views/layout.h"
#include "views/redraw.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

// The start-up dialog for the demo-model choice alone: layout options,
// memory texts and the memory box hidden. It is application-modal, so no
// other window (no "go") acts on the data it is about to replace; the wait
// ends with its OK (or its close box, which acts as OK).
void AskDemoModel()
{
    MDI_SDI &dialog = DefaultForm<MDI_SDI>();
    dialog.Option1[0].setVisible(false);
    dialog.Option1[1].setVisible(false);
    dialog.Label1->setVisible(false);
    dialog.Label2->setVisible(false);
    dialog.Label3->setVisible(false);
    dialog.Label4->setVisible(false);
    dialog.Check2->setVisible(false);
    dialog.window()->setWindowModality(Qt::ApplicationModal);
    dialog.Show();
    StartDialogResult = "p";
    if (StartDialogShownHook)
        StartDialogShownHook(dialog);
    while (StartDialogResult != "OK")
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    UnloadForm<MDI_SDI>();
}

// The layout may have given the model another rate list: the rate keeps its
// code where the list has it (else the next slower entry), and the rate, the
// memory list and the depth are applied again within the model's lists.
void ApplyRateOfTheModel(Velmar &main)
{
    const int32_t position = RatePositionFor(RateList, RateCode);
    BusyFill = 33;
    DefaultForm<Form2>().Combo1[RateList].setListIndex(position);
    BusyFill = 0;
    ReArm = 1;
    if (main.VScroll5->Value() != position)
        main.VScroll5->setValue(position); // its handler applies the rate
    else
        ApplySampleRate();
}

} // namespace

void ResetCommand(Velmar &main)
{
    StopRequest = 1;
    StateBlock[1009] = 1;
    DetectHardware();
    if (ModelCode == 0)
        AskDemoModel();
    InitGroupTables();
    ApplyModelTable();
    // The data sets are empty now: none keeps the trigger offset of a
    // capture it no longer holds.
    const int32_t last = std::min(LastBuffer, kViews - 1);
    for (int32_t d = 0; d <= last; ++d)
        BufferInfo[d][0] = 0;
    for (int32_t i = 0; i <= last; ++i) {
        if (TimingShown[i] == 0 || !TimingViews[i])
            continue;
        TimingViews[i]->VScroll1->setMax(LastRow);
        TimingViews[i]->VScroll2->setMax(47);
    }
    LayoutParameterWindow();
    ApplyRateOfTheModel(main);
    int32_t view = CurView;
    ShowTimingViews(view);
    ResetPattern();
    RedrawAllTimingViews();
}

} // namespace quintar
