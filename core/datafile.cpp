#include "core/datafile.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/acquisition.h"
#include "core/capture.h"
#include "core/gxcalls.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/settingsfile.h"
#include "core/state.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "views/viewstate.h"

namespace quintar {

uint8_t LoadDataItem[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

bool FourBoardModel() { return ModelCode == 10 || ModelCode == 15; }

// How data set d goes into a data file: its layout and the samples of each
// plane. A data set a download or a data file filled goes as it is held.
// One the program filled (created zero, the start-up pattern) holds its
// whole planes packed: it goes in the layout and length of the settings in
// force, except where those give the per-board layout, which has no room
// for its groups 1 and 3; then it goes whole, packed (DescribeDataSet names
// the settings that read it so).
struct FileShape {
    bool perBoard = false;
    int32_t length = 0;
    bool wholePacked = false;   // the program's own data set, against per-board settings
};
FileShape ShapeOf(int32_t d)
{
    if (const DataSetOrigin *origin = CaptureData.Origin(d))
        return {CaptureData.PerBoard(d), origin->length, false};
    const bool perBoard = SettingsPerBoardLayout();
    if (perBoard && !CaptureData.PerBoard(d))
        return {false, kPlaneBytes, true};
    return {perBoard, ABuflen, false};
}

// Reads file block p into plane p of data set d. A block that would run
// past the end of the data set (the 512k length in the last planes) is read
// through a copy, so that only the bytes inside the data set change.
void LoadPlane(const std::string &path, int32_t p, int32_t d)
{
    uint8_t *plane = CaptureData.Plane(p, d);
    const std::size_t room = static_cast<std::size_t>(kPlaneCount - p) * kPlaneBytes;
    const std::size_t length = ABuflen > 0 ? static_cast<std::size_t>(ABuflen) : 0;
    if (length <= room) {
        gx::vc_loaddata(plane, ABuflen, path.c_str(), p);
        return;
    }
    std::vector<uint8_t> block(length, 0);
    std::memcpy(block.data(), plane, room);
    gx::vc_loaddata(block.data(), ABuflen, path.c_str(), p);
    std::memcpy(plane, block.data(), room);
}

} // namespace

int32_t CompanionTriggerOffset(const std::string &path)
{
    std::string bytes, why;
    if (ReadSettingsBytes(CompanionSettingsPath(path), bytes, why) != SettingsReadResult::Ok)
        return 0;
    auto record = std::make_unique<SettingsRecord>();
    SettingsError error;
    if (ParseSettings(bytes, *record, error) != SettingsParseResult::Ok)
        return 0;
    return record->Views[0].Adjaddr;
}

bool WriteDataFile(const std::string &path, int32_t dataSet, std::string &error)
{
    if (dataSet < 0 || dataSet > LastBuffer || dataSet > CaptureData.LastSet()) {
        error = "there is no such data set";
        return false;
    }
    const uint8_t *planes = CaptureData.DataSet(dataSet);
    const FileShape shape = ShapeOf(dataSet);
    std::vector<uint8_t> moved;
    if (CaptureData.PerBoard(dataSet) != shape.perBoard) {
        // Written from a copy moved into the file's layout; the data set
        // itself stays as it is.
        moved.assign(planes, planes + kDataSetBytes);
        MovePlanesToLayout(moved.data(), !shape.perBoard, shape.perBoard);
        planes = moved.data();
    }
    errno = 0;
    if (gx::vc_savedata(planes, shape.length, path.c_str(), ModelCode) != 0) {
        error = errno != 0 ? std::strerror(errno) : "the file cannot be written";
        return false;
    }
    return true;
}

bool SaveDataFile(const std::string &path, int32_t dataSet)
{
    std::string error;
    if (WriteDataFile(path, dataSet, error))
        return true;
    const std::string text = "Data file not saved: " + path + "\n" + error;
    qsys::MessageBox(text.c_str(), "quintar", qsys::MB_OK | qsys::MB_ICONEXCLAMATION);
    return false;
}

bool SaveDataFile(const std::string &path) { return SaveDataFile(path, ViewBuffer[CurView]); }

void DescribeDataSet(SettingsRecord &r, int32_t dataSet)
{
    // The saved samples' trigger offset goes in the first view's slot, which
    // a pair load reads whichever data set it fills.
    if (dataSet >= 0 && dataSet < kViews)
        r.Views[0].Adjaddr = BufferInfo[dataSet][0];
    // The rate through the scroll bar and both lists, so that the entry of
    // the list in use is the last one a shown Parameters window applies.
    const auto rate = [&r](int position) {
        r.Rate = static_cast<int16_t>(position);
        r.Rate0 = static_cast<int16_t>(std::min(position, kRateList0Count - 1));
        r.Rate1 = static_cast<int16_t>(std::min(position, kRateList1Count - 1));
    };
    const DataSetOrigin *origin = CaptureData.Origin(dataSet);
    if (!origin) {
        if (ShapeOf(dataSet).wholePacked) {
            // The next slower rate, whose layout is the packed one, at 256k:
            // every sample of the data set, in the planes it holds them.
            rate(r.Rate + 1);
            r.Depth = 3;
            r.DepthPos = 2;
        }
        return;
    }
    // Only what the samples' settings change; every other line stays as
    // "Save Setting As" writes it.
    if (origin->clockSource != ClockSource) {
        r.ClockSource = origin->clockSource;
        r.Internal = origin->clockSource == 0;
        r.Rising[0] = origin->clockSource == 1;
        r.Rising[1] = origin->clockSource == 2;
    }
    if (origin->rateCode != RateCode)
        rate(origin->ratePos);
    if (origin->depth != Depth || origin->length != ABuflen) {
        r.Depth = origin->depth;
        r.DepthPos = static_cast<int16_t>(origin->depth == 3 ? 2 : origin->depth);
    }
    std::copy(std::begin(origin->podMode), std::end(origin->podMode), r.PodMode);
}

int32_t DataFilePlanes() { return FourBoardModel() ? kPlaneCount : 12; }

bool CheckDataFile(const std::string &path, std::string &why, int32_t *planes)
{
    int64_t size = 0;
    const int fd = qsys::OpenRegularFileForReading(path, &size, &why);
    if (fd < 0)
        return false;
    ::close(fd);
    if (size == 0) {
        why = "the file is empty";
        return false;
    }
    const int64_t block = std::max<int32_t>(ABuflen, 0);
    const int64_t expected = static_cast<int64_t>(DataFilePlanes()) * block;
    if (planes)
        *planes = DataFilePlanes();
    if (ModelCode == 10 && size == 12 * block) {
        if (planes)
            *planes = 12;
        return true;
    }
    if (size != expected) {
        why = "the file holds " + std::to_string(size) + " bytes; " + std::to_string(DataFilePlanes()) +
              " planes of " + std::to_string(ABuflen) + " samples are " + std::to_string(expected) + " bytes";
        return false;
    }
    return true;
}

int32_t LoadItemPlane(int item, bool perBoard)
{
    if (item >= 5 && perBoard)
        return item + 1;
    return item;
}

bool ReadDataFile(const std::string &path, int32_t triggerOffset)
{
    // Nothing is touched unless the whole file fits the model and the
    // capture length: a wrong file would leave a data set of mixed captures.
    std::string why;
    int32_t blocks = 0;
    if (!CheckDataFile(path, why, &blocks)) {
        const std::string text = "Data file not loaded: " + path + "\n" + why;
        qsys::MessageBox(text.c_str(), "quintar", qsys::MB_OK | qsys::MB_ICONEXCLAMATION);
        return false;
    }
    const int32_t d = ViewBuffer[CurView];
    // The file's layout is the one its companion settings, loaded before
    // it, give. The planes the items leave alone move into that layout
    // first, so the data set holds one layout throughout.
    const bool perBoard = SettingsPerBoardLayout();
    MoveToLayout(d, perBoard);
    std::array<bool, kPlaneCount> loaded{};
    const auto load = [&](int32_t p) {
        LoadPlane(path, p, d);
        loaded[static_cast<std::size_t>(p)] = true;
    };
    for (int k = 0; k <= 9; ++k)
        if (LoadDataItem[k] != 0)
            load(LoadItemPlane(k, perBoard));
    if (FourBoardModel() && blocks == kPlaneCount) {
        // Boards 3 and 4, and whatever the items do not cover, from the
        // plane after the last one an item reads.
        const int32_t first = LoadItemPlane(9, perBoard) + 1;
        for (int32_t p = first; p < kPlaneCount; ++p)
            load(p);
    }
    BufferInfo[d][0] = triggerOffset;
    // The file holds samples 0 to length - 1 of every plane, of which each
    // byte group holds what the capture saved held: what a capture with the
    // companion's settings stores, by the rule the download writes by.
    // Groups whose planes the load left alone keep what they held.
    std::array<bool, kLaneGroups> filled{};
    for (int32_t g = 0; g < kLaneGroups; ++g) {
        const int32_t plane = layout::LanePlane(perBoard, g / 5, g % 5);
        const int32_t planes = !perBoard ? 1 : g % 5 % 2 == 1 ? 0 : 2;
        for (int32_t p = plane; p < plane + planes && p < kPlaneCount; ++p)
            filled[static_cast<std::size_t>(g)] = filled[static_cast<std::size_t>(g)] || loaded[static_cast<std::size_t>(p)];
    }
    RecordDataSet(d, ArmCapture(ClockSource, RateCode), &filled);
    return true;
}

} // namespace quintar
