// Where a capture's byte groups lie in the sample planes of a data set.
//
// Two layouts exist. The packed layout puts byte group k of board b into
// plane 5b + k. The per-board layout, written by the four-bank download of
// the fastest rates, puts byte group k of board b into plane 6b + k; only
// groups 0, 2 and 4 carry samples then, and each of them owns the two
// planes 6b + k and 6b + k + 1 (524,288 samples).
//
// PerBoardPlaneLayout is the one test for it: the download writes by it,
// and every reader of a data set (trigger search, views, exports, data
// file) must ask the same question with the acquisition's settings: the
// clock mode, rate code, lane modes and lane count of the capture, and the
// board code handed to the library (BoardReturnCode). The program asks it
// once per download and keeps the answer with the data set, so that later
// changes of those settings do not move what its readers read. directConfig
// says whether detection found direct configuration registers; it matters
// only for codes 6 and 7, which detection reports only in raw-port mode, so
// a caller that cannot know passes true.
//
// Note that the layout depends on more than the rate code: at rate code 1
// it is per-board too, while at rate code 0 an external clock, a lane
// driving a pattern, or an older board gives the packed layout.
//
// Plain inline C++ without dependencies, so that the program can include it.
#pragma once

#include <cstdint>

namespace quintar::layout {

// Boards whose lanes are read bank by bank through register 5: model codes
// 11 to 15, and 6 and 7 when their configuration pair is written directly
// (the loopback test of detection passed).
inline bool BankAddressedBoard(uint8_t modelCode, bool directConfig) {
    if (modelCode >= 11 && modelCode <= 15) return true;
    return (modelCode == 6 || modelCode == 7) && directConfig;
}

// The sample-rate class the boards are armed in, which decides how they
// store a capture: plainly (one memory unit per lane), over two banks or
// lanes, or over four. The arm writes it into register 1 of every board and
// loads the capture counter by it, and the download reads the memory by it:
// both ask this one function, so that the download always reads the boards
// in the class they were armed with. Only the internal clock with no lane
// driving a pattern interleaves: rate codes 0 and 1 four ways, rate codes 2
// and 3 or the deep memory variant 3 two ways.
enum class StoreClass : uint8_t { Plain = 0, TwoWay = 1, FourWay = 2 };

inline bool OutputLaneAmong(const uint8_t *podMode, int laneCount) {
    for (int i = 0; i < laneCount && podMode != nullptr; ++i) {
        if (podMode[i] == 0) return true;
    }
    return false;
}

inline StoreClass ArmedClass(uint8_t clockMode, uint8_t rateCode, uint8_t memVariant, const uint8_t *podMode,
                             int laneCount) {
    if (clockMode != 0 || OutputLaneAmong(podMode, laneCount)) return StoreClass::Plain;
    if (rateCode <= 1) return StoreClass::FourWay;
    if (rateCode <= 3 || memVariant == 3) return StoreClass::TwoWay;
    return StoreClass::Plain;
}

// The boards spread one lane over four banks (or, on older boards, over
// four lanes): internal clock at rate code 0 or 1 with no lane driving a
// pattern among the first laneCount lane modes (mode 0 is an output).
inline bool FourWayInterleave(uint8_t clockMode, uint8_t rateCode, const uint8_t *podMode, int laneCount) {
    return ArmedClass(clockMode, rateCode, 0, podMode, laneCount) == StoreClass::FourWay;
}

// The per-board layout (plane 6b + k) holds the capture.
inline bool PerBoardPlaneLayout(uint8_t clockMode, uint8_t rateCode, const uint8_t *podMode, int laneCount,
                                uint8_t modelCode, bool directConfig) {
    return FourWayInterleave(clockMode, rateCode, podMode, laneCount) &&
           BankAddressedBoard(modelCode, directConfig);
}

// Plane of byte group k of board b in the chosen layout.
inline int LanePlane(bool perBoard, int board, int group) {
    return (perBoard ? 6 : 5) * board + group;
}

// Samples [first, end) of one byte group; first == end when it holds none.
struct SampleSpan {
    int64_t first = 0;
    int64_t end = 0;
    bool Empty() const { return end <= first; }
    bool Contains(int64_t n) const { return n >= first && n < end; }
};

// The samples that a download writes into byte group `group` (0 to 4) of a
// board, for a plane length `length` (PlaneLengths, the capture length),
// the class the boards were armed in and the modes of the board's five
// lanes (only a lane in input mode, 1, is read):
// - bank memory, four ways: groups 0, 2 and 4 samples 1 to 4(length / 4)
//   (sample 0 is never stored), within the lane's planes; groups 1 and 3
//   are not stored;
// - bank memory, two ways: samples 1 to 2N, N the length (halved for
//   memory variant 3);
// - lane memory (older boards), four ways: lanes 0 to 3 hold group 0 in
//   four phases, samples 1 to length; lane 4 holds group 4 at a quarter of
//   the rate, samples 0 to length - 17; groups 1 to 3 are not stored;
// - lane memory, two ways: lanes j and j + 2 hold group j (0 or 1), samples
//   0 to length - 1; lane 4 group 4 at half the rate, samples 0 to
//   length - 5; groups 2 and 3 are not stored;
// - plain: samples 0 to length - 1 of every lane read.
// Nothing at or past `length` counts: a data file holds samples 0 to
// length - 1 of each plane, so that a saved capture reads back as what was
// shown.
inline SampleSpan StoredGroupSamples(StoreClass cls, bool bankMemory, bool perBoard, int group,
                                     const uint8_t *boardModes, uint8_t memVariant, int32_t length) {
    constexpr int64_t kPlane = 0x40000;
    const int64_t len = length > 0 ? length : 0;
    const auto read = [boardModes](int lane) { return boardModes != nullptr && boardModes[lane] == 1; };
    if (group < 0 || group > 4) return {};
    SampleSpan s;
    int64_t room = kPlane;
    if (bankMemory) {
        if (!read(group)) return {};
        if (cls == StoreClass::FourWay) {
            if (group % 2 == 1) return {};
            const int64_t n = len / 4 < kPlane / 2 ? len / 4 : kPlane / 2;
            s = {1, 4 * n + 1};
            if (perBoard) room = 2 * kPlane;
        } else if (cls == StoreClass::TwoWay) {
            int64_t n = memVariant == 3 ? len / 2 : len;
            if (n > kPlane) n = kPlane;
            s = {1, 2 * n + 1};
        } else {
            s = {0, len};
        }
    } else if (cls == StoreClass::FourWay) {
        if (group == 0) {
            if (!(read(0) && read(1) && read(2) && read(3))) return {};
            s = {1, len + 1};
        } else if (group == 4) {
            if (!read(4)) return {};
            s = {0, len - 16};
        } else {
            return {};
        }
    } else if (cls == StoreClass::TwoWay) {
        if (group <= 1) {
            if (!(read(group) && read(group + 2))) return {};
            s = {0, len};
        } else if (group == 4) {
            if (!read(4)) return {};
            s = {0, len - 4};
        } else {
            return {};
        }
    } else {
        if (!read(group)) return {};
        s = {0, len};
    }
    if (s.end > len) s.end = len;
    if (s.end > room) s.end = room;
    if (s.end < s.first) s.end = s.first;
    return s;
}

}  // namespace quintar::layout
