// The data file commands as the windows run them (core/datafile.h holds
// the file format and the reading and writing).
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

// ReadDataFile with the trigger offset its companion settings file holds
// (CompanionTriggerOffset), then the views are redrawn; false (nothing
// changed, nothing redrawn) when the file was refused.
bool LoadDataFile(const std::string &path);
// "&Load Data..." of the pair `path`: its companion settings file
// (CompanionSettingsPath) is loaded (LoadSettings; a missing one changes
// nothing), then the data file is read with the trigger offset the
// companion gave (ReadDataFile). The companion is read once, and every
// shown view is drawn once, at the end, after the samples are in: the
// redraws the settings ask for wait (RedrawsHeld). False when the data file
// was refused; the views are then drawn for the settings, if any changed.
bool LoadDataPair(const std::string &path);
// The pair of files of data set `dataSet`: its companion settings file
// (CompanionSettingsPath, written with WriteSettingsFile for that data set)
// and the data file `path` (WriteDataFile), replaced together
// (PairReplacement): when either cannot be written, both files stay as they
// were and one box names the data file and the reason. False when the pair
// was not saved.
bool SaveDataPair(const std::string &path, int32_t dataSet);

} // namespace quintar
