// The data file commands: a data set's sample planes written to and read
// from a data file through the view library (vc_savedata, vc_loaddata).
//
// A data file has no header: ABuflen bytes of each plane, 24 planes for the
// four-board models (codes 10 and 15), 12 for the others. Its companion
// settings file (the same name with "cfg" for the last three characters,
// written before the data and read before it) holds the capture length and
// the other settings that the planes belong to; the first view's trigger
// offset ("Adjaddr") in it is the offset of the data set saved, which
// ReadDataFile gives to the data set it fills.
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
// file says so (DescribeDataSet). Any other data set (created zero, the
// start-up pattern) holds its whole planes packed: it is written in the
// layout and length of the current settings, from a copy moved into that
// layout when it holds the other one; where the current settings give the
// per-board layout it is written whole and packed instead, 262,144 samples a
// plane. The data set itself stays as it is. False, with the reason in
// `error`, when the file cannot be written.
bool WriteDataFile(const std::string &path, int32_t dataSet, std::string &error);
// WriteDataFile, with a box that names the file and the reason on failure.
bool SaveDataFile(const std::string &path, int32_t dataSet);
// The companion settings of data set `dataSet`, in a record collected from
// the settings in force: the first view's trigger offset is the data set's
// own; where the data set's origin differs from the settings in force in
// its clock source, rate, memory depth or lane modes, the record takes the
// origin's of those, and only those, so that loading the pair reads the
// planes where the data file holds them and as many samples. A data set
// the program filled, saved whole and packed against per-board settings,
// gets the next slower rate and 256k.
void DescribeDataSet(SettingsRecord &record, int32_t dataSet);
// The two files of a data pair, replaced together or not at all, so that
// the pair reads back as one save or the other, whatever ends the save.
//
// Begin settles what an earlier save of the pair left (RecoverDataPair) and
// refuses a data file or companion that exists and is not a regular file.
// The new files are then written whole beside the pair, under names of
// their own (DataTemp, CompanionTemp), each by its own writer through one
// temporary file. Commit first records that the pair is being replaced (a
// record beside the data file holding which of the two files were there),
// keeps the files that were there aside (a second link, or a rename where
// the file system has no links), renames the new files over the pair, the
// companion first, and flushes the folder; removing the record then makes
// the new pair the saved one, and the files kept aside go. Should any step
// fail, the files kept aside are put back as they were (the same files, not
// copies) and the new ones removed. A save ended before the record is gone
// (a kill, a power loss) is undone the same way by the next save or load of
// the pair. Nothing is left beside the pair after either.
class PairReplacement {
public:
    PairReplacement() = default;
    PairReplacement(const PairReplacement &) = delete;
    PairReplacement &operator=(const PairReplacement &) = delete;
    ~PairReplacement();
    // False, with the reason, when the pair cannot be replaced.
    bool Begin(const std::string &path, std::string &error);
    const std::string &DataTemp() const { return dataTemp_; }
    const std::string &CompanionTemp() const { return companionTemp_; }
    bool Commit(std::string &error);

private:
    std::string path_, companion_, dataTemp_, companionTemp_;
    bool committed_ = false;
};
// Settles the pair of data file `path` before it is loaded or saved: a save
// of it that was cut short is undone (its old files put back, its new ones
// removed) and whatever such a save left beside the pair is removed. False,
// with the reason, when that cannot be done; the pair should then not be
// read, since its two files may belong to different saves.
bool RecoverDataPair(const std::string &path, std::string &error);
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
// set then takes `triggerOffset`, the offset of the file's samples, which
// its companion settings file holds (CompanionTriggerOffset); no other
// data set's offset changes. A
// twelve-plane file on model code 10 reads the items' planes only: boards 3
// and 4 keep what they held. A file that CheckDataFile refuses
// changes nothing: a box names it and the reason, and the result is false.
// The data set then records the current settings as its origin; each byte
// group the load filled holds what a capture with those settings stores
// (ArmCapture, core/capture.h: a saved capture reads back as it was shown),
// the others keep what they held. LoadDataFile (core/datafile_forms.h)
// redraws the views after it.
bool ReadDataFile(const std::string &path, int32_t triggerOffset);
// The trigger offset of the samples in the data file `path`: the first
// view's "Adjaddr" of its companion settings file, which holds the offset
// of the data set saved (DescribeDataSet); 0 when there is none (no file, a
// damaged one).
int32_t CompanionTriggerOffset(const std::string &path);

} // namespace quintar
