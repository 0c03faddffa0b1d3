// The settings file: one value a line, in one fixed order.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

extern uint8_t AutoSaveSetting;     // 1 while "&Auto Save Setting" is checked
extern uint8_t AutoLoadSetting;
extern std::string StartDir;        // the current folder when the program started
extern std::string FilePath;        // last path chosen in a file dialog
extern std::string CfgPath;         // companion settings file of the last data file
extern std::string ProductName;     // "Quintar": base name of the default settings file

// Writes every setting to `path`, replacing the file; checks nothing.
void SaveSettings(const std::string &path);
// Reads the settings at `path`; a missing file changes nothing.
void LoadSettings(const std::string &path);

} // namespace quintar
