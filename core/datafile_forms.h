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
// and the data file `path` (WriteDataFile), replaced together
// (PairReplacement): when either cannot be written, both files stay as they
// were and one box names the data file and the reason. False when the pair
// was not saved.
bool SaveDataPair(const std::string &path, int32_t dataSet);

} // namespace quintar
