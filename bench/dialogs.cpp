// Opening the group and mnemonic editor, the trigger dialog, the channel /
// state / timing dialog and the search dialog, each with its first paint in
// a real window offscreen, beside the reference of the colour setup built
// and shown the same way in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include <cstdint>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/rate.h"
#include "dialogs/channel_form.h"
#include "dialogs/color_form.h"
#include "dialogs/grouptables.h"
#include "dialogs/state_form.h"
#include "dialogs/trig_form.h"
#include "toolkit/base.h"
#include "toolkit/form.h"
#include "tools/frmsearch.h"

using namespace quintar;

namespace {

void Stage()
{
    static bool staged = false;
    if (staged)
        return;
    staged = true;
    tk::EnsureApplication();
    DefaultForm<Velmar>();
    ModelCode = 15;
    LastRow = 167;
    RateCode = 4;
    SetSamplePeriod();
    for (int c = 0; c < 160; ++c)
        ChannelAvailable[c] = 1;
    InitGroupTables();
}

void Painted(tk::Form &f)
{
    f.window()->repaint();
    QCoreApplication::processEvents();
}

void BM_OpenGroupEditor(benchmark::State &state)
{
    Stage();
    for (auto _ : state) {
        OpenGroupEditor();
        Painted(*LoadedForm<quintar::state>());
    }
    UnloadForm<quintar::state>();
}

void BM_OpenTriggerDialog(benchmark::State &state)
{
    Stage();
    for (auto _ : state) {
        UnloadForm<trig>();
        ShowTriggerDialog();
        Painted(*LoadedForm<trig>());
    }
    UnloadForm<trig>();
}

// The channel dialog built afresh: its source list of 190 entries filled.
void BM_OpenChannelDialog(benchmark::State &state)
{
    Stage();
    for (auto _ : state) {
        UnloadForm<channel>();
        OpenChannelDialog();
        Painted(*LoadedForm<channel>());
    }
    UnloadForm<channel>();
}

void BM_OpenSearchDialog(benchmark::State &state)
{
    Stage();
    for (auto _ : state) {
        UnloadForm<frmSearch>();
        ShowSearchDialog();
        Painted(*LoadedForm<frmSearch>());
    }
    UnloadForm<frmSearch>();
}

// Reference: the colour setup (48 buttons) built afresh and shown the same
// way.
void BM_Reference_OpenColorSetup(benchmark::State &state)
{
    Stage();
    for (auto _ : state) {
        UnloadForm<Color>();
        Color &c = DefaultForm<Color>();
        c.Show();
        Painted(c);
    }
    UnloadForm<Color>();
}

} // namespace

BENCHMARK(BM_Reference_OpenColorSetup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGroupEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTriggerDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChannelDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSearchDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_OpenColorSetup)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
