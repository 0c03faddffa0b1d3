#include "core/datafile_forms.h"

#include "core/acquisition.h"
#include "core/datafile.h"
#include "core/settings_forms.h"
#include "toolkit/msgbox.h"
#include "views/redraw.h"

namespace quintar {

bool LoadDataFile(const std::string &path)
{
    if (!ReadDataFile(path))
        return false;
    RedrawAllTimingViews();
    return true;
}

bool SaveDataPair(const std::string &path, int32_t dataSet)
{
    const std::string companion = CompanionSettingsPath(path);
    std::string error;
    if (!WriteSettingsFile(companion, dataSet, error)) {
        tk::MsgBox("Data file not saved: " + path + "\nIts settings file " + companion + " cannot be written: " + error,
                   tk::vbOKOnly | tk::vbExclamation);
        return false;
    }
    return SaveDataFile(path, dataSet);
}

} // namespace quintar
