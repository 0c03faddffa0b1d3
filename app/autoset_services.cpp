/*
 * Gives the automatic set-up path its hands on the program: it picks positions in the lists of
 * Form2, applies them, restarts the redraw timer and presses "go". AutosetCommand is the way in
 * and builds the engine and services for one run.
 */
#include "app/autoset_services.h"

#include "app/acquisition_services.h"
#include "app/velmar.h"
#include "core/forms.h"
#include "core/mirrors.h"
#include "core/rate.h"
#include "dialogs/form2.h"
#include "platform/tick.h"
#include "toolkit/base.h"
#include "toolkit/timer.h"
#include "views/applysettings.h"
#include "views/redraw.h"

namespace quintar {

uint32_t ProgramAutosetServices::TickCount() { return qsys::GetTickCount(); }

void ProgramAutosetServices::DoEvents() { tk::DoEvents(); }

void ProgramAutosetServices::SetDelayListNo() { DefaultForm<Form2>().Combo6->setListIndex(0); }

int32_t ProgramAutosetServices::MemoryListPosition() { return DefaultForm<Form2>().Combo3[0].ListIndex(); }

void ProgramAutosetServices::SelectMemoryListPosition(int32_t position)
{
    DefaultForm<Form2>().Combo3[0].setListIndex(position);
}

void ProgramAutosetServices::SelectRateListPosition(int32_t position)
{
    DefaultForm<Form2>().Combo1[RateList].setListIndex(position);
}

void ProgramAutosetServices::RestartRedrawTimer(int32_t ms)
{
    // Timer1_Timer zeroes the interval and disables the timer after a tick, so both have to be set
    // again here.
    tk::Timer &timer = *DefaultForm<Velmar>().Timer1;
    timer.setInterval(0);
    timer.setInterval(ms);
    timer.setEnabled(true);
}

void ProgramAutosetServices::RedrawAllTimingViews() { quintar::RedrawAllTimingViews(); }

void ProgramAutosetServices::ApplyDepthAndViews()
{
    ApplyMemoryDepth();
    ApplySettingsToViews(OpenPodDialog::Keep);
}

// Uses the window's own click handler, so the "go" button follows the loop as after a real click.
void ProgramAutosetServices::PressGo() { DefaultForm<Velmar>().Toolbar1_ButtonClick("go"); }

void AutosetCommand()
{
    if (AutosetEnabled == 0)
        return;
    ProgramScopeEngine engine;
    ProgramAutosetServices services;
    Autoset0(engine, services);
}

} // namespace quintar
