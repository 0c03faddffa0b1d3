// Saving and loading the settings file (core/settingsfile.h holds the
// format, core/settings.h the paths).
//
// SaveSettings collects the record from the shared variables, controls and
// menu check marks and writes it through a temporary file, so a failed save
// keeps the previous file. LoadSettings reads and checks the whole file
// before it changes anything; a damaged file is refused with a message
// naming the file and its first bad line.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

struct SettingsRecord;

// Writes every setting to `path`, replacing the file. A failure (no room,
// no permission, a missing folder) shows a message; the previous file is
// left as it was.
void SaveSettings(const std::string &path);
// The same without the message: false, with the reason in `error`, when the
// file was not written. With a data set named (0 or above) the file is the
// companion of that data set's data file (DescribeDataSet).
bool WriteSettingsFile(const std::string &path, int32_t describedDataSet, std::string &error);
// Reads the settings at `path`; a missing file changes nothing. A file of
// another product shows "Model or Version not match!!"; the bare name
// "Quintar.ini" written with "&Auto Save Setting" off gives only its first
// three lines. Otherwise the whole file is applied, then the views
// (ApplySettingsToViews), and ReArm is set. With `firstViewOffset` given it
// receives the first view's trigger offset ("Adjaddr") of a file applied
// whole, 0 otherwise: in the companion of a data file, the offset of its
// samples (CompanionTriggerOffset reads the same from the file alone).
void LoadSettings(const std::string &path, int32_t *firstViewOffset = nullptr);

// The record SaveSettings writes, taken from the program as it stands.
void CollectSettings(SettingsRecord &record);
// Applies a complete record in the file's order, running the handlers of the
// controls it writes, then ApplySettingsToViews; sets ReArm.
void ApplySettings(const SettingsRecord &record);

} // namespace quintar
