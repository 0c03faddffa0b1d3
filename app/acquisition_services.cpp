/*
 * Connects the acquisition controller to the running program: the services reach the main window,
 * the platform tick, the views and the data files through DefaultForm or free functions.
 * Acquisition() builds the one controller at its first use, and ToolbarCommand turns button keys
 * into calls on it. The controller's steps come back through PostStep, which runs them from the Qt
 * event loop, so the window can handle input between two steps.
 */
#include "app/acquisition_services.h"

#include <QTimer>

#include "app/autoset_services.h"
#include "app/velmar.h"
#include "core/datafile.h"
#include "core/datafile_forms.h"
#include "core/forms.h"
#include "core/settings_forms.h"
#include "platform/msgbox.h"
#include "platform/tick.h"
#include "views/redraw.h"
#include "views/viewstate.h"

namespace quintar {

ProgramAcquisitionServices::ProgramAcquisitionServices() = default;
ProgramAcquisitionServices::~ProgramAcquisitionServices() = default;

uint32_t ProgramAcquisitionServices::TickCount() { return qsys::GetTickCount(); }

void ProgramAcquisitionServices::SetAutoTriggerInterval(int32_t ms) { DefaultForm<Velmar>().Timer3->setInterval(ms); }

void ProgramAcquisitionServices::PostStep(std::function<void()> step)
{
    // There is one slot, so a step posted before the timer fires replaces the one still waiting.
    step_ = std::move(step);
    if (!stepTimer_) {
        stepTimer_ = std::make_unique<QTimer>();
        stepTimer_->setSingleShot(true);
        stepTimer_->setInterval(0);
        // The timer is also the context object: the connection ends when stepTimer_ is destroyed
        // with this object, so the captured pointer is not used afterwards.
        QObject::connect(stepTimer_.get(), &QTimer::timeout, stepTimer_.get(), [this] {
            // The step may post the next one: take this one out first.
            std::function<void()> run = std::move(step_);
            // A moved-from std::function has an unspecified value, so it is cleared by hand. This
            // must come before run(), or a step posted by run() would be lost.
            step_ = nullptr;
            if (run)
                run();
        });
    }
    // A single-shot QTimer is already inactive while its timeout runs, so a step that posts the
    // next one starts it again here.
    if (!stepTimer_->isActive())
        stepTimer_->start();
}

void ProgramAcquisitionServices::ShowStatus(const std::string &text) { DefaultForm<Velmar>().Text21->setText(text); }

void ProgramAcquisitionServices::ShowCount(const std::string &text) { DefaultForm<Velmar>().Text22->setText(text); }

void ProgramAcquisitionServices::ShowGoPressed(bool pressed)
{
    Velmar &main = DefaultForm<Velmar>();
    if (!main.Toolbar1->Exists("go"))
        return;
    if (pressed) {
        main.SetGoButtonPressed(true);
        return;
    }
    // Hidden and shown again, so the button is drawn up at once.
    main.Toolbar1->Buttons("go").setVisible(false);
    main.SetGoButtonPressed(false);
    main.Toolbar1->Buttons("go").setVisible(true);
}

void ProgramAcquisitionServices::ShowSaveChoice() { DefaultForm<Velmar>().ShowSaveChoice(); }

// The namespace in front picks the free function; without it the method would call itself without
// end. The next two methods need it too.
void ProgramAcquisitionServices::RedrawAllTimingViews() { quintar::RedrawAllTimingViews(); }

void ProgramAcquisitionServices::AssignDataSetsAuto() { quintar::AssignDataSetsAuto(); }

bool ProgramAcquisitionServices::SaveDataPair(const std::string &path, int32_t dataSet)
{
    return quintar::SaveDataPair(path, dataSet);
}

void ProgramAcquisitionServices::ReportNoAnswer()
{
    qsys::MessageBox(kNoAnswerMessage, "quintar", qsys::MB_OK | qsys::MB_ICONEXCLAMATION);
}

AcquisitionController &Acquisition()
{
    // Never destroyed: it lives as long as the main window it works on.
    static ProgramCaptureLibrary *library = new ProgramCaptureLibrary;
    static ProgramAcquisitionServices *services = new ProgramAcquisitionServices;
    // The controller is built from references to the two objects above, so they must be
    // initialised first.
    static AcquisitionController *controller = new AcquisitionController(*library, *services);
    return *controller;
}

// A key not listed does nothing. Velmar::Toolbar1_ButtonClick reads Running() once this returns
// and sets the "go" button from it.
void ToolbarCommand(const std::string &key)
{
    AcquisitionController &loop = Acquisition();
    if (key == "go") {
        loop.Go();
        loop.RunFromEventLoop();
    } else if (key == "stop") {
        loop.Stop();
    } else if (key == "Forcetrig") {
        loop.Force();
    } else if (key == "Autoset") {
        AutosetCommand();
    }
}

} // namespace quintar
