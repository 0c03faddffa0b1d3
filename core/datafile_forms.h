// The data file commands as the windows run them (core/datafile.h holds
// the file format and the reading and writing).
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

// ReadDataFile, then the views are redrawn; false (nothing changed, nothing
// redrawn) when the file was refused.
bool LoadDataFile(const std::string &path);
// The pair of files of data set `dataSet`: its companion settings file
// (CompanionSettingsPath, written with WriteSettingsFile for that data set)
// first, then the data file `path` (SaveDataFile). A companion that cannot
// be written ends the save before the data file is touched, with one box
// that names both files and the reason. False when either was not written.
bool SaveDataPair(const std::string &path, int32_t dataSet);

} // namespace quintar
