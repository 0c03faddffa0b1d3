// The settings file's paths and header flags (core/settingsfile.h holds the
// format, core/settings_forms.h the commands that save and load it).
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

extern uint8_t AutoSaveSetting;     // 1 while "&Auto Save Setting" is checked
extern uint8_t AutoLoadSetting;     // only saved and loaded
extern std::string StartDir;        // the current folder when the program started
extern std::string FilePath;        // last path chosen in a file dialog
extern std::string CfgPath;         // companion settings file of the last data file
extern std::string ProductName;     // "Quintar": base name of the default settings file

// The default settings file written at exit: StartDir joined with
// ProductName + ".ini".
std::string DefaultSettingsPath();

} // namespace quintar
