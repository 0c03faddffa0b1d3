/*
 * Runs data file loads and saves as whole commands: a load fills the current view's data set and
 * then redraws, a save replaces data and companion together or shows one box.
 */
#include "core/datafile_forms.h"

#include "core/acquisition.h"
#include "core/datafile.h"
#include "core/settings_forms.h"
#include "toolkit/msgbox.h"
#include "views/redraw.h"

namespace quintar {

bool LoadDataFile(const std::string &path)
{
    // Only the offset is taken from the companion; size and layout are judged by the settings
    // already in force.
    if (!ReadDataFile(path, CompanionTriggerOffset(path)))
        return false;
    RedrawAllTimingViews();
    return true;
}

bool LoadDataPair(const std::string &path)
{
    bool loaded = false, redraw = false;
    {
        RedrawsHeld held;
        int32_t offset = 0;
        // The data is loaded whatever the settings load found.
        LoadSettings(CompanionSettingsPath(path), &offset);
        // Must follow the settings load: ReadDataFile checks the file's size against ABuflen and
        // takes the plane layout from the current settings.
        loaded = ReadDataFile(path, offset);
        redraw = loaded || held.Asked();
    }
    if (redraw)
        RedrawAllTimingViews();
    return loaded;
}

bool SaveDataPair(const std::string &path, int32_t dataSet)
{
    const std::string companion = CompanionSettingsPath(path);
    std::string error;
    bool saved = false;
    {
        // Whatever was written for a pair not saved goes before the box.
        PairReplacement pair;
        saved = pair.Begin(path, error);
        if (saved && !WriteSettingsFile(pair.CompanionTemp(), dataSet, error)) {
            error = "Its settings file " + companion + " cannot be written: " + error;
            saved = false;
        }
        // Commit runs only once both new files are written; error keeps the first failure's
        // reason.
        saved = saved && WriteDataFile(pair.DataTemp(), dataSet, error) && pair.Commit(error);
    }
    if (!saved)
        tk::MsgBox("Data file not saved: " + path + "\n" + error, tk::vbOKOnly | tk::vbExclamation);
    return saved;
}

} // namespace quintar
