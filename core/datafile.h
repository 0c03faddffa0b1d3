// The data file commands: a data set's sample planes written to and read
// from a data file through the view library (vc_savedata, vc_loaddata).
//
// A data file has no header: ABuflen bytes of each plane, 24 planes for the
// four-board models (codes 10 and 15), 12 for the others. Its companion
// settings file (the same name with "cfg" for the last three characters,
// written before the data and read before it) holds the capture length and
// the other settings that the planes belong to; it also carries the trigger
// offset of data sets 0 to 3 ("Adjaddr"), which LoadDataFile gives to the
// data set it fills.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

// Writes data set `dataSet` to `path`.
void SaveDataFile(const std::string &path, int32_t dataSet);
// Writes the current view's data set, ViewBuffer(CurView).
void SaveDataFile(const std::string &path);

// The plane that "Load data &option" item k (0 to 9) reads at a rate code:
// k for items 0 to 4; for items 5 to 9 (board 2) k, or k + 1 at rate code 0,
// where board b's byte k lies in plane 6b + k.
int32_t LoadItemPlane(int item, int rateCode);
// Reads the planes that the checked mnuLoaddata items choose from `path`
// into the current view's data set, ViewBuffer(CurView), each plane from
// the file block of the same number. On the four-board models every
// further plane up to 23 is read as well, whatever the items say. A short
// file leaves the rest of each plane as it was. The data set then takes the
// trigger offset its companion settings file holds for it, and the views
// are redrawn.
void LoadDataFile(const std::string &path);

} // namespace quintar
