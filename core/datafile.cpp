#include "core/datafile.h"

#include <unistd.h>

#include <algorithm>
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

// Whether data set d's origin names other settings than those in force for
// its layout and length.
bool OriginDiffers(const DataSetOrigin &o)
{
    return o.clockSource != ClockSource || o.rateCode != RateCode || o.depth != Depth || o.length != ABuflen ||
           !std::equal(std::begin(o.podMode), std::end(o.podMode), std::begin(PodMode));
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

// The trigger offset the companion settings file of `path` holds for data
// set d; 0 when there is none (no file, a damaged one, or a data set above 3,
// whose offset the settings file does not keep).
int32_t CompanionTriggerOffset(const std::string &path, int32_t d)
{
    if (d < 0 || d >= kSettingsViews)
        return 0;
    std::string bytes, why;
    if (ReadSettingsBytes(CompanionSettingsPath(path), bytes, why) != SettingsReadResult::Ok)
        return 0;
    auto record = std::make_unique<SettingsRecord>();
    SettingsError error;
    if (ParseSettings(bytes, *record, error) != SettingsParseResult::Ok)
        return 0;
    return record->Views[d].Adjaddr;
}

} // namespace

bool SaveDataFile(const std::string &path, int32_t dataSet)
{
    bool saved = false;
    if (dataSet >= 0 && dataSet <= LastBuffer) {
        const uint8_t *planes = CaptureData.DataSet(dataSet);
        int32_t length = ABuflen;
        std::vector<uint8_t> moved;
        if (const DataSetOrigin *origin = CaptureData.Origin(dataSet)) {
            // Plane for plane as the data set holds it; its companion
            // settings name the layout and the length.
            length = origin->length;
        } else {
            // The layout of the settings saved beside it; a data set held
            // in the other layout is written from a copy moved into that
            // one.
            const bool perBoard = SettingsPerBoardLayout();
            if (CaptureData.PerBoard(dataSet) != perBoard) {
                moved.assign(planes, planes + kDataSetBytes);
                MovePlanesToLayout(moved.data(), !perBoard, perBoard);
                planes = moved.data();
            }
        }
        saved = gx::vc_savedata(planes, length, path.c_str(), ModelCode) == 0;
    }
    if (!saved) {
        const std::string text = "Data file not saved: " + path;
        qsys::MessageBox(text.c_str(), "quintar", qsys::MB_OK | qsys::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool SaveDataFile(const std::string &path) { return SaveDataFile(path, ViewBuffer[CurView]); }

void DescribeDataSet(SettingsRecord &r, int32_t dataSet)
{
    const DataSetOrigin *origin = CaptureData.Origin(dataSet);
    if (!origin || !OriginDiffers(*origin))
        return;
    r.ClockSource = origin->clockSource;
    r.Internal = origin->clockSource == 0;
    r.Rising[0] = origin->clockSource == 1;
    r.Rising[1] = origin->clockSource == 2;
    // The rate through the scroll bar and both lists, so that the entry of
    // the list in use is the last one a shown Parameters window applies.
    r.Rate = origin->ratePos;
    r.Rate0 = static_cast<int16_t>(std::min<int>(origin->ratePos, kRateList0Count - 1));
    r.Rate1 = static_cast<int16_t>(std::min<int>(origin->ratePos, kRateList1Count - 1));
    r.Depth = origin->depth;
    r.DepthPos = static_cast<int16_t>(origin->depth == 3 ? 2 : origin->depth);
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

bool ReadDataFile(const std::string &path)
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
    for (int k = 0; k <= 9; ++k)
        if (LoadDataItem[k] != 0)
            LoadPlane(path, LoadItemPlane(k, perBoard), d);
    if (FourBoardModel() && blocks == kPlaneCount) {
        // Boards 3 and 4, and whatever the items do not cover, from the
        // plane after the last one an item reads.
        const int32_t first = LoadItemPlane(9, perBoard) + 1;
        for (int32_t p = first; p < kPlaneCount; ++p)
            LoadPlane(path, p, d);
    }
    BufferInfo[d][0] = CompanionTriggerOffset(path, d);
    RecordDataSet(d, perBoard, ClockSource, RateCode);
    return true;
}

} // namespace quintar
