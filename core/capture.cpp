/*
 * Keeps the samples of all data sets in one zero-filled block, with a record beside it of the
 * layout, origin and sample span of each byte group, and works out from the settings how a capture
 * lies in that block. ArmCapture freezes the settings into a record, RecordDataSet applies it to a
 * data set whose bytes are in place, and DataPositions turns the held spans into positions for
 * readers. Filling or moving a data set ends in ClearUnheld, so that bytes outside the spans read
 * 0. The array must exist before samples are reached; ApplyModelRow creates it and sets the
 * counts.
 */
#include "core/capture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/memdepth.h"
#include "core/rate.h"
#include "core/runtime.h"
#include "core/state.h"
#include "hw/layout.h"
#include "views/viewstate.h"

namespace quintar {

CaptureArray CaptureData;

int32_t LastBuffer = 0;
int32_t ABuflen = 0;
uint8_t ModelCode = 0;
int32_t BoardReturnCode = 0;
int32_t LastRow = 0;
int32_t BoardCount = 0;
int32_t ByteGroupCount = 0;
uint8_t ChannelAvailable[kChannelSlots] = {};
uint8_t HalvingActive = 0;
uint8_t HalvingPrevious = 0;

// ---------------------------------------------------------------- CaptureArray

void CaptureArray::Free::operator()(uint8_t *p) const { std::free(p); }

void CaptureArray::Create(int32_t lastBuffer)
{
    if (lastBuffer < 0)
        RuntimeError(kErrSubscriptRange);
    // The old block goes first, so that the two never need memory together.
    data_.reset();
    // From here until the last line the array counts as absent, so a failure in between leaves no
    // index that passes the bounds checks.
    lastSet_ = -1;
    ++generation_;
    // calloc supplies the zeros that the held spans below rely on, and its block has to go back
    // through std::free, which is why the pointer carries the Free deleter.
    void *p = std::calloc(kDataSetBytes, static_cast<std::size_t>(lastBuffer) + 1);
    if (!p)
        RuntimeError(kErrOutOfMemory);
    data_.reset(static_cast<uint8_t *>(p));
    perBoard_.assign(static_cast<std::size_t>(lastBuffer) + 1, 0);
    origin_.assign(static_cast<std::size_t>(lastBuffer) + 1, std::nullopt);
    // Every byte is the program's own zero: each data set holds its planes.
    std::array<layout::SampleSpan, kLaneGroups> whole;
    whole.fill(layout::SampleSpan{0, kPlaneBytes});
    held_.assign(static_cast<std::size_t>(lastBuffer) + 1, whole);
    lastSet_ = lastBuffer;
}

namespace {

// Samples a group's planes have room for in a layout: none for groups 1 and
// 3 per-board, two planes for the others there, one plane packed.
int64_t GroupRoom(bool perBoard, int32_t g)
{
    if (!perBoard)
        return kPlaneBytes;
    // The remainder by 5 gives the byte group within its board, and the remainder by 2 picks the
    // odd ones: g = 8 is group 3 of board 1 and has no room, g = 9 is group 4 and has two planes,
    // 524288 samples.
    return g % 5 % 2 == 1 ? 0 : 2 * static_cast<int64_t>(kPlaneBytes);
}

layout::SampleSpan Fit(layout::SampleSpan span, int64_t room)
{
    // The end is clamped before the start, which is then held at or below it, so a span can't come
    // out reversed. With room for 262144, {300000, 400000} shrinks to nothing and becomes the
    // default span.
    span.end = std::clamp<int64_t>(span.end, 0, room);
    span.first = std::clamp<int64_t>(span.first, 0, span.end);
    if (span.Empty())
        span = {};
    return span;
}

} // namespace

// Trimming is one-way: a group cut to one plane, or to nothing, doesn't regain its span when the
// layout is switched back. Callers that need the old spans take them with Kept beforehand.
void CaptureArray::SetPerBoard(int32_t d, bool perBoard)
{
    if (!data_ || d < 0 || d > lastSet_)
        RuntimeError(kErrSubscriptRange);
    perBoard_[static_cast<std::size_t>(d)] = perBoard ? 1 : 0;
    origin_[static_cast<std::size_t>(d)].reset();
    for (int32_t g = 0; g < kLaneGroups; ++g) {
        layout::SampleSpan &held = held_[static_cast<std::size_t>(d)][static_cast<std::size_t>(g)];
        held = Fit(held, GroupRoom(perBoard, g));
    }
}

layout::SampleSpan CaptureArray::HeldGroup(int32_t d, int32_t g) const
{
    if (d < 0 || d > lastSet_ || g < 0 || g >= kLaneGroups)
        return {};
    return held_[static_cast<std::size_t>(d)][static_cast<std::size_t>(g)];
}

void CaptureArray::SetHeldGroup(int32_t d, int32_t g, layout::SampleSpan span)
{
    if (!data_ || d < 0 || d > lastSet_ || g < 0 || g >= kLaneGroups)
        RuntimeError(kErrSubscriptRange);
    // The span is cut to the room of the layout recorded at this moment, so the layout has to be
    // set before the spans.
    held_[static_cast<std::size_t>(d)][static_cast<std::size_t>(g)] = Fit(span, GroupRoom(PerBoard(d), g));
}

// The result is one enclosing span, gaps included: groups holding 0 to 100 and 500 to 600 give 0
// to 600. Empty groups are skipped, since their default span would otherwise pull the start down
// to 0.
layout::SampleSpan CaptureArray::Held(int32_t d, int32_t groups) const
{
    layout::SampleSpan all;
    bool any = false;
    for (int32_t g = 0; g < std::min(groups, kLaneGroups); ++g) {
        const layout::SampleSpan s = HeldGroup(d, g);
        if (s.Empty())
            continue;
        all = any ? layout::SampleSpan{std::min(all.first, s.first), std::max(all.end, s.end)} : s;
        any = true;
    }
    return all;
}

void CaptureArray::ClearUnheld(int32_t d)
{
    uint8_t *set = DataSet(d);
    const bool perBoard = PerBoard(d);
    std::array<bool, kPlaneCount> owned{};
    for (int32_t g = 0; g < kLaneGroups; ++g) {
        const int64_t room = GroupRoom(perBoard, g);
        if (room == 0)
            continue;
        const int32_t plane = layout::LanePlane(perBoard, g / 5, g % 5);
        // A per-board group owns two consecutive planes, so group 2 of board 1 marks planes 8 and
        // 9. In the packed layout planes 20 to 23 stay unmarked and are wiped by the last loop.
        for (int64_t p = plane; p < plane + room / kPlaneBytes && p < kPlaneCount; ++p)
            owned[static_cast<std::size_t>(p)] = true;
        uint8_t *area = set + static_cast<std::size_t>(plane) * kPlaneBytes;
        const layout::SampleSpan s = HeldGroup(d, g);
        if (s.Empty()) {
            std::memset(area, 0, static_cast<std::size_t>(room));
            continue;
        }
        // Both lengths are non-negative because each stored span was fitted to this same room.
        // Offsets count from the group's first plane and may run on into its second.
        std::memset(area, 0, static_cast<std::size_t>(s.first));
        std::memset(area + s.end, 0, static_cast<std::size_t>(room - s.end));
    }
    for (int32_t p = 0; p < kPlaneCount; ++p)
        if (!owned[static_cast<std::size_t>(p)])
            std::memset(set + static_cast<std::size_t>(p) * kPlaneBytes, 0, kPlaneBytes);
}

CaptureArray::Record CaptureArray::Kept(int32_t d) const
{
    Record r;
    r.perBoard = PerBoard(d);
    if (const DataSetOrigin *origin = Origin(d))
        r.origin = *origin;
    if (d >= 0 && d <= lastSet_)
        r.held = held_[static_cast<std::size_t>(d)];
    return r;
}

// SetPerBoard comes first because it drops the origin and trims the spans; the saved origin and
// spans are then written over that. The sample bytes are not restored here.
void CaptureArray::PutBack(int32_t d, const Record &record)
{
    SetPerBoard(d, record.perBoard);
    origin_[static_cast<std::size_t>(d)] = record.origin;
    for (int32_t g = 0; g < kLaneGroups; ++g)
        SetHeldGroup(d, g, record.held[static_cast<std::size_t>(g)]);
}

// The pointer refers to storage inside the array's records, so it must not be kept across Create,
// Release or SetPerBoard.
const DataSetOrigin *CaptureArray::Origin(int32_t d) const
{
    if (d < 0 || d > lastSet_ || !origin_[static_cast<std::size_t>(d)])
        return nullptr;
    return &*origin_[static_cast<std::size_t>(d)];
}

void CaptureArray::SetOrigin(int32_t d, const DataSetOrigin &origin)
{
    if (!data_ || d < 0 || d > lastSet_)
        RuntimeError(kErrSubscriptRange);
    origin_[static_cast<std::size_t>(d)] = origin;
}

void CaptureArray::Release()
{
    data_.reset();
    perBoard_.clear();
    origin_.clear();
    held_.clear();
    lastSet_ = -1;
    ++generation_;
}

uint8_t *CaptureArray::DataSet(int32_t d)
{
    if (!data_ || d < 0 || d > lastSet_)
        RuntimeError(kErrSubscriptRange);
    return data_.get() + kDataSetBytes * static_cast<std::size_t>(d);
}

uint8_t *CaptureArray::Plane(int32_t plane, int32_t d)
{
    if (plane < 0 || plane >= kPlaneCount)
        RuntimeError(kErrSubscriptRange);
    return DataSet(d) + static_cast<std::size_t>(plane) * kPlaneBytes;
}

// The separate check on each index matters: low = 1024 would otherwise land silently on the first
// sample of the next high value.
uint8_t &CaptureArray::operator()(int32_t low, int32_t high, int32_t plane, int32_t d)
{
    if (low < 0 || low > 1023 || high < 0 || high > 255)
        RuntimeError(kErrSubscriptRange);
    return Plane(plane, d)[static_cast<std::size_t>(high) * 1024 + static_cast<std::size_t>(low)];
}

// ---------------------------------------------------------------- model table

namespace {

// The columns of a row depend on each other: lastRow is 40 * boardCount + 7, byteGroupCount is 5 *
// boardCount and exportItems is boardCount - 1. A new row has to keep to this, as the channel and
// lane indexes are built on 40 channels and 5 groups per board.
const ModelRow kModels[] = {
    {6, "QM-A", 47, 1, 5, 0, 0},
    {7, "QM-B", 87, 2, 10, 1, 0},
    {8, "QM-C", 47, 1, 5, 0, -1},
    {9, "QM-D", 87, 2, 10, 1, -1},
    {10, "QM-E", 167, 4, 20, 3, -1},
    {13, "QM-F", 47, 1, 5, 0, 1},
    {14, "QM-G", 87, 2, 10, 1, 1},
    {15, "QM-H", 167, 4, 20, 3, 1},
};

} // namespace

const ModelRow *FindModelRow(int code)
{
    for (const ModelRow &row : kModels)
        if (row.code == code)
            return &row;
    return nullptr;
}

const ModelRow *ApplyModelRow()
{
    // The array is re-created before the code is looked up, so an unknown code still loses all
    // samples, while LastRow, BoardCount and ByteGroupCount keep their earlier values.
    CaptureData.Create(LastBuffer);
    const ModelRow *row = FindModelRow(ModelCode);
    if (!row)
        return nullptr;
    LastRow = row->lastRow;
    BoardCount = row->boardCount;
    ByteGroupCount = row->byteGroupCount;
    return row;
}

// Each call moves HalvingActive into HalvingPrevious, so a second call with unchanged settings
// reports no change; the caller has to act on the first true. An unknown model code leaves every
// channel off.
bool UpdateChannelAvailability()
{
    uint8_t before[kChannelSlots];
    std::memcpy(before, ChannelAvailable, sizeof before);
    std::memset(ChannelAvailable, 0, sizeof ChannelAvailable);
    HalvingPrevious = HalvingActive;
    HalvingActive = 0;
    const ModelRow *row = FindModelRow(ModelCode);
    if (row) {
        for (int n = 0; n < 40 * row->boardCount; ++n)
            ChannelAvailable[n] = 1;
        // Channels switched off on each board (counted within the board).
        int offFrom = 0, offTo = -1, off2From = 0, off2To = -1;
        switch (ModelCode) {
        case 6: case 7:
            if (RateCode == 3) { offFrom = 16; offTo = 31; }
            break;
        case 8: case 9: case 10: {
            // These boards keep an interleaved capture in their lanes: four
            // ways, byte group 0 in lanes 0-3 (D15-D8 to D31-D24 are not
            // stored); two ways, groups 0 and 1 in lanes 0-3 (D23-D16 and
            // D31-D24 are not stored). The class is the one the next capture
            // is armed in: rate, depth, clock and lane modes decide it.
            const int lanes = std::clamp<int32_t>(ByteGroupCount, 0, static_cast<int32_t>(sizeof PodMode));
            const layout::StoreClass cls =
                layout::ArmedClass(ClockSource, RateCode, static_cast<uint8_t>(DepthIndex), PodMode, lanes);
            if (cls == layout::StoreClass::TwoWay) { offFrom = 16; offTo = 31; }
            else if (cls == layout::StoreClass::FourWay) { offFrom = 8; offTo = 31; }
            break;
        }
        case 13: case 14: case 15:
            // On a two-board model this switches off channels 8 to 15 and 24 to 31, and 48 to 55
            // and 64 to 71 on the second board.
            if (RateCode == 0) { offFrom = 8; offTo = 15; off2From = 24; off2To = 31; }
            break;
        default:
            break;
        }
        // The initial bounds 0 and -1 form an empty range, so this test fails when no case chose
        // one, and the second inner loop does nothing when only one range was set.
        if (offTo >= offFrom) {
            HalvingActive = 1;
            for (int b = 0; b < row->boardCount; ++b) {
                for (int c = offFrom; c <= offTo; ++c)
                    ChannelAvailable[40 * b + c] = 0;
                for (int c = off2From; c <= off2To; ++c)
                    ChannelAvailable[40 * b + c] = 0;
            }
        }
    }
    // On models 8 to 10 the blocks switched off can change while some stay
    // off (four ways to two ways): the rows follow that too.
    const bool older = ModelCode >= 8 && ModelCode <= 10;
    return HalvingActive != HalvingPrevious || (older && std::memcmp(before, ChannelAvailable, sizeof before) != 0);
}

// ---------------------------------------------------------------- plane layout

bool DownloadPerBoardLayout(uint8_t clockMode, uint8_t rateCode, int32_t boardCode)
{
    // The clamp keeps the lane count within PodMode, whatever ByteGroupCount holds.
    const int lanes = std::clamp<int32_t>(ByteGroupCount, 0, static_cast<int32_t>(sizeof PodMode));
    return layout::PerBoardPlaneLayout(clockMode, rateCode, PodMode, lanes, static_cast<uint8_t>(boardCode), true);
}

bool SettingsPerBoardLayout()
{
    return DownloadPerBoardLayout(ClockSource, RateCode, BoardReturnCode != 0 ? BoardReturnCode : ModelCode);
}

CaptureRecord ArmCapture(uint8_t clockMode, uint8_t rateCode)
{
    CaptureRecord c;
    c.boardCode = static_cast<uint8_t>(BoardReturnCode != 0 ? BoardReturnCode : ModelCode);
    const ModelRow *row = FindModelRow(ModelCode);
    // The count in force wins over the table's row, and without either the record covers no
    // boards, so RecordDataSet then fills nothing unless it is told which groups were filled.
    c.boards = std::clamp<int32_t>(BoardCount > 0 ? BoardCount : row ? row->boardCount : 0, 0, 4);
    c.laneCount = std::clamp<int32_t>(ByteGroupCount, 0, static_cast<int32_t>(sizeof PodMode));
    c.length = ABuflen;
    c.memVariant = static_cast<uint8_t>(DepthIndex);
    c.perBoard = DownloadPerBoardLayout(clockMode, rateCode, c.boardCode);
    c.storeClass = layout::ArmedClass(clockMode, rateCode, c.memVariant, PodMode, c.laneCount);
    DataSetOrigin &origin = c.origin;
    origin.clockSource = clockMode;
    origin.rateCode = rateCode;
    origin.ratePos = static_cast<uint8_t>(RatePositionFor(RateList, rateCode));
    origin.depth = Depth;
    std::copy(std::begin(PodMode), std::end(PodMode), origin.podMode);
    // The origin's length is capped at what one group can hold, 262144 samples packed or 524288
    // per-board, while c.length keeps ABuflen as it is.
    origin.length = static_cast<int32_t>(
        std::clamp<int64_t>(ABuflen, 0, (c.perBoard ? 2 : 1) * static_cast<int64_t>(kPlaneBytes)));
    const bool bank = layout::BankAddressedBoard(c.boardCode, true);
    // Every board's groups, so that a data file of more planes than the
    // model's boards fill reads back whole; a download fills the boards'.
    for (int32_t b = 0; b < 4; ++b) {
        const uint8_t *modes = PodMode + 5 * b;
        for (int k = 0; k < 5; ++k)
            c.stored[static_cast<std::size_t>(5 * b + k)] =
                layout::StoredGroupSamples(c.storeClass, bank, c.perBoard, k, modes, c.memVariant, ABuflen);
    }
    return c;
}

void RecordDataSet(int32_t d, const CaptureRecord &capture, const std::array<bool, kLaneGroups> *filled)
{
    // Taken before SetPerBoard, which may trim the spans; the pattern's earlier extent is needed
    // below.
    const CaptureArray::Record before = CaptureData.Kept(d);
    CaptureData.SetPerBoard(d, capture.perBoard);
    CaptureData.SetOrigin(d, capture.origin);
    for (int32_t g = 0; g < kLaneGroups; ++g) {
        // Without `filled`, the model's boards decide: with two boards, groups 0 to 9 are recorded
        // and 10 to 19 keep their spans.
        const std::size_t i = static_cast<std::size_t>(g);
        // A group not filled keeps what it held, as far as the layout has
        // room for it: a download fills the boards', a data file the
        // planes it was read into.
        if (filled ? !(*filled)[i] : g / 5 >= capture.boards)
            continue;
        layout::SampleSpan span = capture.stored[i];
        // Lane mode 0 marks a group that drives the pattern.
        const bool output = capture.origin.podMode[i] == 0;
        if (output) {
            span = {};
            if (d == kPatternDataSet) {
                // What the boards were given, and what the pattern held beyond.
                const layout::SampleSpan was = before.held[i];
                // A pattern held up to sample 200000 stays that long after a capture of 131072
                // samples, so the clearing below doesn't cut off its tail.
                span = {0, std::max<int64_t>(capture.origin.length, was.Empty() ? 0 : was.end)};
            }
        }
        CaptureData.SetHeldGroup(d, g, span);
    }
    // This comes after the last span is set: run earlier, it would wipe new samples that still lie
    // outside the old spans.
    CaptureData.ClearUnheld(d);
}

// An edit away from the held samples also takes in the gap: [500, 510) added to [0, 100) gives [0,
// 510), and the gap reads 0. A group without room in the layout stays empty.
void HoldEdited(int32_t d, int32_t g, int64_t first, int64_t end)
{
    if (end <= first)
        return;
    const layout::SampleSpan was = CaptureData.HeldGroup(d, g);
    CaptureData.SetHeldGroup(d, g, was.Empty() ? layout::SampleSpan{first, end}
                                               : layout::SampleSpan{std::min(was.first, first), std::max(was.end, end)});
}

uint8_t ViewLayoutCode(int32_t d) { return CaptureData.PerBoard(d) ? 0 : 5; }

// Board 1, group 2 is plane 7 packed and plane 8 per-board. For groups 1 and 3 in the per-board
// layout the result is a plane of groups 0 or 2, so GroupHasPlanes decides whether it may be used.
int32_t BoardBytePlane(int32_t d, int32_t b, int32_t k)
{
    return layout::LanePlane(CaptureData.PerBoard(d), b, k);
}

bool GroupHasPlanes(int32_t d, int32_t k) { return k >= 0 && k <= 4 && !(CaptureData.PerBoard(d) && k % 2 == 1); }

bool BoardByteHeld(int32_t d, int32_t b, int32_t k)
{
    // The range check on k matters because 5b + k would otherwise name another board's group: b =
    // 0, k = 5 is group 0 of board 1.
    return b >= 0 && b < 4 && k >= 0 && k <= 4 && !CaptureData.HeldGroup(d, 5 * b + k).Empty();
}

namespace {

DataPositionRange PositionsOf(int32_t d, layout::SampleSpan held)
{
    const int64_t offset = d >= 0 && d < kViews ? BufferInfo[d][0] : 0;
    DataPositionRange r;
    if (held.Empty())
        return r;
    // Subtracting the offset turns samples into positions: samples 0 to 1000 with offset 100 give
    // positions 0 to 900. When the offset lies past the held samples the end would fall below the
    // start, so it is raised to it and the range is empty.
    r.first = std::max<int64_t>(held.first - offset, 0);
    r.end = std::min<int64_t>(held.end - offset, std::max<int32_t>(ABuflen, 0));
    r.end = std::max(r.end, r.first);
    return r;
}

} // namespace

DataPositionRange DataPositions(int32_t d)
{
    // At least one board is counted, so the range also works while BoardCount is still 0.
    const int32_t boards = std::clamp<int32_t>(BoardCount, 1, 4);
    return PositionsOf(d, CaptureData.Held(d, 5 * boards));
}

DataPositionRange GroupPositions(int32_t d, int32_t b, int32_t k)
{
    if (b < 0 || b > 3 || k < 0 || k > 4)
        return {};
    const DataPositionRange all = DataPositions(d);
    DataPositionRange r = PositionsOf(d, CaptureData.HeldGroup(d, 5 * b + k));
    // The group's range is cut to that of the whole data set, which counts the model's boards
    // alone; a group outside it comes out empty, with end equal to first.
    r.first = std::max(r.first, all.first);
    r.end = std::max(std::min(r.end, all.end), r.first);
    return r;
}

bool PositionIsData(int32_t d, int64_t position) { return DataPositions(d).Contains(position); }

void MovePlanesToLayout(uint8_t *set, bool fromPerBoard, bool toPerBoard)
{
    if (fromPerBoard == toPerBoard)
        return;
    auto plane = [set](int p) { return set + static_cast<std::size_t>(p) * kPlaneBytes; };
    // Packed to per-board moves every group up, so the last goes first;
    // per-board to packed moves them down, so the first goes first. No
    // group is overwritten before it has moved.
    for (int i = 0; i < 20; ++i) {
        // Going to per-board, group 19 moves from plane 19 to 22 first, and group 6 leaves plane 6
        // for 7 before group 5 arrives there from plane 5.
        const int g = toPerBoard ? 19 - i : i;
        const int b = g / 5, k = g % 5;
        if (fromPerBoard && k % 2 == 1) {
            // The per-board layout holds no samples of groups 1 and 3: their
            // planes carry the second half of groups 0 and 2.
            std::memset(plane(layout::LanePlane(false, b, k)), 0, kPlaneBytes);
            continue;
        }
        // Board 0's planes have the same numbers in both layouts, so source and destination can be
        // the same memory, which memmove allows and memcpy does not.
        std::memmove(plane(layout::LanePlane(toPerBoard, b, k)), plane(layout::LanePlane(fromPerBoard, b, k)),
                     kPlaneBytes);
    }
    // The clearing waits until the loop is done because these planes are sources in it: packed
    // plane 5 holds group 0 of board 1, and per-board plane 20 holds group 2 of board 3.
    if (toPerBoard) {
        for (int b = 0; b < 4; ++b)
            std::memset(plane(6 * b + 5), 0, kPlaneBytes);
    } else {
        std::memset(plane(20), 0, 4 * static_cast<std::size_t>(kPlaneBytes));
    }
}

void MoveToLayout(int32_t d, bool perBoard)
{
    if (CaptureData.PerBoard(d) == perBoard)
        return;
    // The origin goes; what each group holds stays as far as the new layout
    // has room for it (none for groups 1 and 3 per-board, one plane packed).
    MovePlanesToLayout(CaptureData.DataSet(d), CaptureData.PerBoard(d), perBoard);
    // The move above needs the old layout, so the new one is recorded after it. ClearUnheld then
    // wipes the bytes of groups 1 and 3 that a move to per-board carried along.
    CaptureData.SetPerBoard(d, perBoard);
    CaptureData.ClearUnheld(d);
}

// Writes a staircase that rises by 1 every 128 samples, with plane p shifted by 50p samples and
// raised by p: plane 0 starts at 40, plane 1 at sample 50 with 41. The highest sample written is
// 4096 + 128 + 450 = 4674, well inside a plane. The held spans are left alone.
void DemoPattern()
{
    uint8_t *set0 = CaptureData.DataSet(0);
    int v = 40;
    for (int block = 0; block <= 4096; block += 128) {
        // The step to k = 128 also writes the first sample of the next block, which that block
        // then overwrites with its own value; after the last block it stays, as sample 4224 of
        // plane 0 with value 72.
        for (int k = 0; k <= 128; ++k) {
            const int s = block + k;
            for (int p = 0; p <= 9; ++p)
                set0[static_cast<std::size_t>(p) * kPlaneBytes + static_cast<std::size_t>(s + 50 * p)] =
                    static_cast<uint8_t>(v + p);
        }
        ++v;
    }
}

int32_t LastBufferForMemory(uint64_t totalBytes, uint32_t loadPercent)
{
    const double total = static_cast<double>(totalBytes) / 1048576.0;
    int32_t last = 1;
    if (total > 200)
        last = 3;
    if (total > 500)
        last = 9;
    // Total memory sets the starting value and free memory can lower it: 1024 MiB at 70 percent
    // load leaves about 307 MiB, under 400, so 9 becomes 3; 300 MiB at 80 percent leaves 60, under
    // 64, so 3 becomes 1.
    const double available = total / 100.0 * (100.0 - static_cast<double>(loadPercent));
    if (available < 64 && last == 3)
        last = 1;
    if (available < 400 && last == 9)
        last = 3;
    return last;
}

} // namespace quintar
