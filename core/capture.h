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

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quintar {

inline constexpr int32_t kPlaneBytes = 0x40000;        // samples per plane
inline constexpr int32_t kPlaneCount = 24;             // planes per data set
inline constexpr std::size_t kDataSetBytes = static_cast<std::size_t>(kPlaneBytes) * kPlaneCount;
inline constexpr int32_t kChannelSlots = 168;          // ChannelAvailable(0 To 167)
// The data set that holds the pattern output data: the capture-data editor
// writes it, and every capture start hands it to the boards.
inline constexpr int32_t kPatternDataSet = 0;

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

private:
    struct Free {
        void operator()(uint8_t *p) const;
    };
    std::unique_ptr<uint8_t, Free> data_;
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
// ChannelAvailable and HalvingActive from ModelCode and RateCode; true when
// HalvingActive changed, so that the views rebuild their rows
// (SetChannelAvailability, core/mirrors.h).
bool UpdateChannelAvailability();
// Writes the generated start-up pattern into planes 0..9 of data set 0.
void DemoPattern();
// The number of data sets the machine's memory allows: LastBuffer 1, 3 or 9
// for `totalBytes` of physical memory of which `loadPercent` is in use.
int32_t LastBufferForMemory(uint64_t totalBytes, uint32_t loadPercent);

} // namespace quintar
