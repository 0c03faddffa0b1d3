// The File menu's data, settings and text-export commands: which dialog,
// which file, which question, in which order. The file formats belong to
// the settings file (core/settings_forms.h), the data file
// (core/datafile_forms.h) and the text export (tools/textexport.h).
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

inline constexpr const char *kOverwriteQuestion = "This file already exists. Overwrite File?";

// "&Load Data...": the companion settings, then the data into the current
// view's data set.
void LoadDataCommand();
// "Save Data &As...": asks before replacing the data file or its companion,
// then writes the settings, then the data of the current view.
void SaveDataAsCommand();
// "Load &Setting" and "Load  &Default Setting" (which offers the name "Default").
void LoadSettingCommand();
void LoadDefaultSettingCommand();
// "Save Set&ting As...": asks before replacing the file.
void SaveSettingAsCommand();
// "Board n Data(D39-0)" of "Save Data(text format)": board 0 to 3.
void SaveTextCommand(int16_t board);

// True when the user lets `path` be replaced (it does not exist, or the
// overwrite question was answered Yes).
bool MayReplace(const std::string &path);

} // namespace quintar
