/*
 * Ends the process and gives the shared settings their first values. SetStartDefaults runs before
 * detection and before the settings file is read, so both may replace what it sets. End marks the
 * program as ended, then hands over to EndHook if one is set, otherwise to EndProgram.
 */
#include "core/startup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/capture.h"
#include "core/mdi_sdi.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/trigword.h"
#include "dialogs/extclock.h"
#include "dialogs/trigedit.h"
#include "tools/search.h"

namespace quintar {

std::function<void()> EndHook;
bool ProgramEnded = false;

void EndProgram()
{
    // _Exit runs no destructors or exit handlers and need not flush streams, so buffered output is
    // written out here first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void End()
{
    ProgramEnded = true;
    if (EndHook) {
        EndHook();
        return;
    }
    EndProgram();
}

void SetStartDefaults()
{
    Edition = 1;
    ColorBoard = 0;
    SaveCounter = 0;
    CurrentViewEdit = 0;
    CurrentChannelEdit = 0;
    GroupEditWord = 0;
    EditedWord = 0;
    PatternOffset = 0;
    PatternRow = 0;
    DemoModelChoice = 2;
    for (int k = 0; k < 4; ++k) {
        SearchWord[k] = std::string(40, 'X');
        SearchGroup[k] = 12 + k;
        SearchGroupValue[k] = "XX";
    }
    SearchRadix[0] = 0;
    for (int w = 0; w < 16; ++w) {
        for (int s = 0; s < 4; ++s) {
            WordGroupSlot[w][s] = 12 + s;
            WordGroupValue[w][s] = "XX";
        }
        WordGroupRadix[w] = 0;
    }
    // With the error code, a failed lookup leaves StartDir empty instead of throwing.
    std::error_code ec;
    StartDir = std::filesystem::current_path(ec).string();
    OutputReload[0] = 0;
    PatternCopyTo = 1;
    PatternBinaryMode = 1;
    TriggerCount = 1;
    TriggerQualifier = 3;
    for (std::string &t : ExtClockTerms)
        t = "XXXXXXXX";
    for (std::string &w : TriggerWords)
        w = "XXXXXXXX";
    // Entry n means word n - 1, so the sequence starts with word 0 alone.
    TriggerSequence[0] = 1;
    for (int i = 1; i < 16; ++i)
        TriggerSequence[i] = 0;
    PatternOutputMode = 1;
    LastBuffer = 0;
}

} // namespace quintar
