// The capture data, the model table and the channel availability.
//
// CaptureData holds every sample of every data set: bytes indexed
// (low 0..1023, high 0..255, plane 0..23, data set 0..LastBuffer), the first
// index varying fastest. Sample n of plane p of data set d lies at
// (n mod 1024, n div 1024, p, d), so each plane of a data set is one run of
// 0x40000 bytes and a data set is 6 MiB. The libraries see one data set as
// the address of its plane 0 (DataSet(d)); the array is re-created, zero
// filled, on every model change, so that address must be asked for again
// after each re-creation and never kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "hw/layout.h"

namespace quintar {

inline constexpr int32_t kPlaneBytes = 0x40000;        // samples per plane
inline constexpr int32_t kPlaneCount = 24;             // planes per data set
inline constexpr std::size_t kDataSetBytes = static_cast<std::size_t>(kPlaneBytes) * kPlaneCount;
inline constexpr int32_t kChannelSlots = 168;          // ChannelAvailable(0 To 167)
inline constexpr int32_t kLaneGroups = 20;             // byte groups of four boards, lane index 5b + k
// The data set that holds the pattern output data: the capture-data editor
// writes it, and every capture start hands it to the boards.
inline constexpr int32_t kPatternDataSet = 0;

// The settings a data set's samples came with, when a download or a data
// file filled it: those that decide in which planes its byte groups lie and
// how many samples each holds. A data file is written as the data set holds
// it, and its companion settings file carries these (DescribeDataSet,
// core/datafile.h), so that the pair reads back the same samples whatever
// settings changed in between.
struct DataSetOrigin {
    uint8_t clockSource = 0;  // ClockSource
    uint8_t rateCode = 0;     // RateCode
    uint8_t ratePos = 0;      // its entry in the rate list in use (RatePos)
    uint8_t depth = 0;        // memory variant 0, 1 or 3 (Depth)
    uint8_t podMode[20] = {}; // PodMode
    int32_t length = 0;       // samples per byte group (ABuflen)
};

class CaptureArray {
public:
    // Re-creates the array for data sets 0..lastBuffer, every byte 0; the
    // old contents are lost. A failed memory request ends the program.
    void Create(int32_t lastBuffer);
    // Drops the array (tests).
    void Release();

    bool Exists() const { return data_ != nullptr; }
    // Upper bound of the data-set index, -1 before the first Create.
    int32_t LastSet() const { return lastSet_; }
    std::size_t Bytes() const { return Exists() ? kDataSetBytes * static_cast<std::size_t>(lastSet_ + 1) : 0; }
    // Counts re-creations, so that tests can see one happened.
    uint32_t Generation() const { return generation_; }

    // Address of element (0, 0, 0, d): plane 0 of data set d. An index
    // outside the bounds is a run-time error.
    uint8_t *DataSet(int32_t d);
    uint8_t *Plane(int32_t plane, int32_t d);
    // Element (low, high, plane, d), bounds checked.
    uint8_t &operator()(int32_t low, int32_t high, int32_t plane, int32_t d);
    // Sample n of plane p of data set d.
    uint8_t &Sample(int32_t plane, int32_t n, int32_t d) { return (*this)(n % 1024, n / 1024, plane, d); }

    // The plane layout data set d's samples lie in (hw/layout.h): true for
    // the per-board planes 6b + k, false for the packed planes 5b + k.
    // Whatever fills a data set records the layout it wrote; a re-created
    // array holds every data set packed, and a data set outside the array
    // reads as packed.
    bool PerBoard(int32_t d) const { return d >= 0 && d <= lastSet_ && perBoard_[d] != 0; }
    // Records the layout alone: the data set no longer has an origin. The
    // samples it holds stay as they are, less what the layout has no room
    // for (more than one plane in the packed layout).
    void SetPerBoard(int32_t d, bool perBoard);
    // The samples each byte group of data set d holds (CaptureRecord below):
    // group g is lane index 5b + k, board b, byte group k. What a download,
    // a data file, the start-up pattern or an edit wrote; a data set the
    // program created holds every group's whole plane. Every byte of a
    // group's planes outside its samples is 0 (ClearUnheld), so that a
    // reader that looks there reads 0, never an earlier capture's bytes.
    layout::SampleSpan HeldGroup(int32_t d, int32_t g) const;
    void SetHeldGroup(int32_t d, int32_t g, layout::SampleSpan span);
    // The samples at least one group of the first `groups` holds, from the
    // first to the last: the span every reader of the data set covers.
    layout::SampleSpan Held(int32_t d, int32_t groups = kLaneGroups) const;
    // Sets every byte of data set d that no group holds to 0: outside each
    // group's samples in its planes, and the planes no group owns.
    void ClearUnheld(int32_t d);
    // The origin of data set d (RecordDataSet), nullptr when nothing but
    // start-up, a reset or an edit filled it.
    const DataSetOrigin *Origin(int32_t d) const;
    void SetOrigin(int32_t d, const DataSetOrigin &origin);
    // Everything recorded of data set d besides its bytes (layout, origin,
    // samples held), to put back when what was to fill it failed.
    struct Record {
        bool perBoard = false;
        std::optional<DataSetOrigin> origin;
        std::array<layout::SampleSpan, kLaneGroups> held{};
    };
    Record Kept(int32_t d) const;
    void PutBack(int32_t d, const Record &record);

private:
    struct Free {
        void operator()(uint8_t *p) const;
    };
    std::unique_ptr<uint8_t, Free> data_;
    std::vector<uint8_t> perBoard_;
    std::vector<std::optional<DataSetOrigin>> origin_;
    std::vector<std::array<layout::SampleSpan, kLaneGroups>> held_;
    int32_t lastSet_ = -1;
    uint32_t generation_ = 0;
};

extern CaptureArray CaptureData;

// Counts and model variables.
extern int32_t LastBuffer;          // last data set and last view: 1, 3 or 9
extern int32_t ABuflen;             // capture length in samples per plane
extern uint8_t ModelCode;           // model code; 0 until a board answers or a demo model is chosen
extern int32_t BoardReturnCode;     // detection result before 11/12 are folded; handed to the capture calls
extern int32_t LastRow;             // last display row of a view: 47, 87 or 167
extern int32_t BoardCount;          // 1, 2 or 4
extern int32_t ByteGroupCount;      // 5 per board
extern uint8_t ChannelAvailable[kChannelSlots];
extern uint8_t HalvingActive;       // channel blocks switched off at the current rate
extern uint8_t HalvingPrevious;

// One row of the model table.
struct ModelRow {
    uint8_t code;
    const char *name;       // display name and main-window caption
    int32_t lastRow;
    int32_t boardCount;
    int32_t byteGroupCount;
    int exportItems;        // board text-export items 1..exportItems made visible
    int rateList;           // 0 or 1; -1: left unchanged
};
// The row of a model code, nullptr for a code the table does not know.
const ModelRow *FindModelRow(int code);

// Re-creates CaptureData for 0..LastBuffer and applies ModelCode's row
// (nullptr, and nothing applied, for a code the table does not know). The
// main window follows in ApplyModelTable (core/mirrors.h).
const ModelRow *ApplyModelRow();
// ChannelAvailable and HalvingActive from ModelCode and RateCode (on models
// 8 to 10 from the class the next capture is armed in, which the clock,
// the memory variant and the lane modes decide as well: a byte group those
// boards do not store is no channel); true when either changed, so that the
// views rebuild their rows (SetChannelAvailability, core/mirrors.h).
bool UpdateChannelAvailability();
// The plane layout (CaptureArray::PerBoard) of a download: PerBoardPlaneLayout
// of hw/layout.h over the clock mode and rate code of the pass, the lane
// modes PodMode of ByteGroupCount lanes and the board code handed to the
// library. Whether codes 6 and 7 have direct configuration registers only
// the library knows; they are taken to have them (those models are never
// offered rate codes 0 and 1).
bool DownloadPerBoardLayout(uint8_t clockMode, uint8_t rateCode, int32_t boardCode);
// What one capture stores, made when the boards are armed from the settings
// the arm hands them: the class they store in (layout::ArmedClass, which the
// board library's arm and download share), the plane layout the download
// writes, and the samples each byte group holds
// (layout::StoredGroupSamples, the rule the download writes by). The
// download is given the same settings, every data set it fills records this
// (RecordDataSet), and a data file read back with the companion settings of
// the save records the same by the same rule.
struct CaptureRecord {
    DataSetOrigin origin;       // clock, rate, depth, lane modes, samples per byte group
    uint8_t boardCode = 0;      // the board code handed to the library
    int32_t boards = 0;         // boards of the model
    int32_t laneCount = 0;      // lane modes handed over (ByteGroupCount)
    int32_t length = 0;         // the plane length handed over (ABuflen)
    uint8_t memVariant = 0;     // the memory variant handed over (DepthIndex)
    bool perBoard = false;      // the plane layout the download writes
    layout::StoreClass storeClass = layout::StoreClass::Plain;
    std::array<layout::SampleSpan, kLaneGroups> stored{};  // per lane index 5b + k
};
// The record of a capture armed now with the clock mode and rate code
// given and the other settings in force (DepthIndex, PodMode, ABuflen,
// BoardReturnCode, BoardCount, ByteGroupCount).
CaptureRecord ArmCapture(uint8_t clockMode, uint8_t rateCode);
// Records what now fills data set d, by the capture record `capture`: its
// layout, its origin and the samples of each byte group. Only the groups
// `filled` names are filled (a data file read with some "Load data option"
// items unchecked fills the others not); the others keep what they held.
// A group whose lane drives a pattern is not read: in data set 0 its planes
// are the pattern the boards were given, which it then holds for the
// capture's length as well; in any other data set it holds nothing. Every
// byte no group holds is then 0 (CaptureArray::ClearUnheld).
void RecordDataSet(int32_t d, const CaptureRecord &capture, const std::array<bool, kLaneGroups> *filled = nullptr);
// Extends what group g of data set d holds to take in samples [first, end),
// for an edit that wrote them: what is edited is shown.
void HoldEdited(int32_t d, int32_t g, int64_t first, int64_t end);
// The layout a download with the current settings writes: ClockSource,
// RateCode, and BoardReturnCode (ModelCode while it is 0: no board answered,
// a demo model is chosen). A data file is read and written in this layout,
// the one its companion settings file gives.
bool SettingsPerBoardLayout();
// The layout code the view library's functions take for data set d: 0 for
// the per-board layout, 5 (planes per board) for the packed one.
uint8_t ViewLayoutCode(int32_t d);
// Plane of byte group k (0 to 4) of board b (0 to 3) in data set d.
int32_t BoardBytePlane(int32_t d, int32_t b, int32_t k);
// Whether byte group k (0 to 4) has planes of its own in data set d's
// layout: in the per-board layout groups 1 and 3 have none, and the planes
// their channels would name hold the second half of groups 0 and 2.
bool GroupHasPlanes(int32_t d, int32_t k);
// Whether byte group k of board b holds any sample in data set d.
bool BoardByteHeld(int32_t d, int32_t b, int32_t k);
// Which positions of data set d are data: every reader of a data set (the
// views' rows, state listing and cursor levels, the search, the text export,
// the spreadsheet transfer) asks this and nothing else. Position p shows
// sample p + BufferInfo(0, d), the data set's trigger offset; it is data
// when a byte group of the model's boards holds that sample
// (CaptureArray::Held) and p is below the capture length ABuflen. A group
// that does not hold a sample inside that range reads 0 there.
struct DataPositionRange {
    int64_t first = 0;  // the first position that is data
    int64_t end = 0;    // one past the last; first == end when none is
    int64_t Count() const { return end - first; }
    bool Contains(int64_t p) const { return p >= first && p < end; }
};
DataPositionRange DataPositions(int32_t d);
bool PositionIsData(int32_t d, int64_t position);
// The positions of data set d at which byte group k of board b holds its
// sample (inside DataPositions).
DataPositionRange GroupPositions(int32_t d, int32_t b, int32_t k);
// Moves data set d into the other layout and records it: plane 5b + k
// becomes plane 6b + k, or the other way round, for every board b and byte
// group k; the planes then left without a byte group (5, 11, 17 and 23 in
// the per-board layout, 20 to 23 in the packed one) are cleared. From the
// per-board layout groups 1 and 3 come out cleared, since that layout holds
// none of their samples, and what runs on past a group's first plane (the
// 512k depth) is lost: the packed layout has no room for it, and the data
// set then holds one plane at most (CaptureArray::Held). Into the per-board
// layout groups 1 and 3 are lost the same way. Nothing changes when the
// data set is in that layout already.
void MoveToLayout(int32_t d, bool perBoard);
// The same on a bare copy of a data set (kDataSetBytes bytes).
void MovePlanesToLayout(uint8_t *set, bool fromPerBoard, bool toPerBoard);
// Writes the generated start-up pattern into planes 0..9 of data set 0.
void DemoPattern();
// The number of data sets the machine's memory allows: LastBuffer 1, 3 or 9
// for `totalBytes` of physical memory of which `loadPercent` is in use.
int32_t LastBufferForMemory(uint64_t totalBytes, uint32_t loadPercent);

} // namespace quintar
