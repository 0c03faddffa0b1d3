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

struct SettingsRecord;

// 1 while item k of "Load data &option" (mnuLoaddata) is checked.
extern uint8_t LoadDataItem[10];

// Writes data set `dataSet` to `path` (through a temporary file, so a failed
// save keeps the file that was there). A data set that a download or a data
// file filled (CaptureArray::Origin) is written as it holds its samples:
// its own layout, its own samples per byte group; its companion settings
// file says so (DescribeDataSet). Any other data set (the start-up pattern,
// a reset) is written in the layout and length of the current settings,
// moved into that layout when it holds the other one (MoveToLayout); the
// data set itself stays as it is. On failure a box names the file and the
// result is false.
bool SaveDataFile(const std::string &path, int32_t dataSet);
// The companion settings of data set `dataSet`, in a record collected from
// the settings in force: when the data set's origin differs from those in
// the settings that decide its layout and length (clock source, rate, lane
// modes, memory depth), the record takes the origin's, so that loading the
// pair reads the planes where the data file holds them and as many samples.
// Nothing changes for a data set without an origin.
void DescribeDataSet(SettingsRecord &record, int32_t dataSet);
// Writes the current view's data set, ViewBuffer(CurView).
bool SaveDataFile(const std::string &path);

// Planes a data file holds for the current model: 24 on the four-board
// models, 12 on the others.
int32_t DataFilePlanes();
// True when `path` is a regular file of exactly DataFilePlanes() x ABuflen
// bytes, or, on model code 10, of 12 x ABuflen bytes (the files written
// before that model kept its third and fourth boards); otherwise `why` says
// what is wrong with it. `planes` receives the planes the file holds.
bool CheckDataFile(const std::string &path, std::string &why, int32_t *planes = nullptr);

// The plane that "Load data &option" item k (0 to 9) reads in a layout: k
// for items 0 to 4; for items 5 to 9 (board 2) k, or k + 1 in the per-board
// layout, where board b's byte k lies in plane 6b + k.
int32_t LoadItemPlane(int item, bool perBoard);
// Reads the planes that the checked mnuLoaddata items (LoadDataItem) choose from `path`
// into the current view's data set, ViewBuffer(CurView), each plane from
// the file block of the same number. The file is taken to hold the layout
// the current settings give (its companion's, when that was loaded first);
// the data set moves into that layout before the planes are read, so the
// planes no item reads keep their samples. On the four-board models every
// further plane up to 23 is read as well, whatever the items say. The data
// set then takes the trigger offset its companion settings file holds for
// it. A twelve-plane file on model code 10 reads the items' planes only:
// boards 3 and 4 keep what they held. A file that CheckDataFile refuses
// changes nothing: a box names it and the reason, and the result is false.
// The data set then records the current settings as its origin. LoadDataFile (core/datafile_forms.h)
// redraws the views after it.
bool ReadDataFile(const std::string &path);

} // namespace quintar
