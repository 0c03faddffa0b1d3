// The data file commands as the windows run them (core/datafile.h holds
// the file format and the reading and writing).
#pragma once

#include <string>

namespace quintar {

// ReadDataFile, then the views are redrawn; false (nothing changed, nothing
// redrawn) when the file was refused.
bool LoadDataFile(const std::string &path);

} // namespace quintar
