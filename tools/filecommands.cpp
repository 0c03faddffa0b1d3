#include "tools/filecommands.h"

#include <sys/stat.h>

#include "core/acquisition.h"
#include "core/datafile.h"
#include "core/datafile_forms.h"
#include "core/settings.h"
#include "core/settings_forms.h"
#include "platform/msgbox.h"
#include "tools/filechooser.h"
#include "tools/textexport.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

constexpr const char *kDataFilter = "Dso Files (*.Dso)|*.Dso";
constexpr const char *kSaveDataFilter = "Dso File (*.Dso)|*.Dso";
constexpr const char *kSettingsFilter = "Cfg File (*.ini)|*.ini";
constexpr const char *kDefaultSettingsFilter = "Cfg File (*.INI)|*.INI";
constexpr const char *kTextFilter = "txt File (*.txt)|*.txt";

bool Exists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The dialog step: the chosen path becomes FilePath; false (nothing
// changed) when the dialog was cancelled.
bool Choose(bool save, const char *title, const char *filter, const std::string &fileName = {})
{
    const std::string chosen = ChooseFile(FileDialogRequest{save, title, filter, StartDir, fileName});
    if (chosen.empty())
        return false;
    FilePath = chosen;
    return true;
}

} // namespace

bool MayReplace(const std::string &path)
{
    if (!Exists(path))
        return true;
    return qsys::MessageBox(kOverwriteQuestion, "quintar", qsys::MB_YESNO | qsys::MB_ICONQUESTION) == qsys::IDYES;
}

void LoadDataCommand()
{
    if (!Choose(false, "Open", kDataFilter))
        return;
    CfgPath = CompanionSettingsPath(FilePath);
    // A save of the pair that was cut short is undone first: its two files
    // may belong to different saves.
    std::string why;
    if (!RecoverDataPair(FilePath, why)) {
        const std::string text = "Data file not loaded: " + FilePath + "\n" + why;
        qsys::MessageBox(text.c_str(), "quintar", qsys::MB_OK | qsys::MB_ICONEXCLAMATION);
        return;
    }
    // The data is loaded whatever the settings load found.
    LoadDataPair(FilePath);
}

void SaveDataAsCommand()
{
    if (!Choose(true, "Save Data As", kSaveDataFilter))
        return;
    CfgPath = CompanionSettingsPath(FilePath);
    // One question for the pair: either file may hold a capture worth keeping.
    if ((Exists(FilePath) || Exists(CfgPath)) &&
        qsys::MessageBox(kOverwriteQuestion, "quintar", qsys::MB_YESNO | qsys::MB_ICONQUESTION) != qsys::IDYES)
        return;
    SaveDataPair(FilePath, ViewBuffer[CurView]);
}

void LoadSettingCommand()
{
    if (Choose(false, "Load Setting", kSettingsFilter))
        LoadSettings(FilePath);
}

void LoadDefaultSettingCommand()
{
    if (Choose(false, "Load Setting", kDefaultSettingsFilter, "Default"))
        LoadSettings(FilePath);
}

void SaveSettingAsCommand()
{
    if (Choose(true, "Save Setting As", kSettingsFilter) && MayReplace(FilePath))
        SaveSettings(FilePath);
}

void SaveTextCommand(int16_t board)
{
    if (Choose(true, "Save Ch Data(text format) As", kTextFilter) && MayReplace(FilePath))
        Savetxt(FilePath, board);
}

} // namespace quintar
