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

// The boards spread one lane over four banks (or, on older boards, over
// four lanes): internal clock at rate code 0 or 1 with no lane driving a
// pattern among the first laneCount lane modes (mode 0 is an output).
inline bool FourWayInterleave(uint8_t clockMode, uint8_t rateCode, const uint8_t *podMode, int laneCount) {
    if (clockMode != 0 || rateCode > 1) return false;
    for (int i = 0; i < laneCount && podMode != nullptr; ++i) {
        if (podMode[i] == 0) return false;
    }
    return true;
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

// The samples [first, end) that a download writes into every byte group it
// reads, for a plane length `length` (PlaneLengths, the capture length):
// - four-way interleave on bank-addressed boards: samples 1 to 4(length / 4)
//   (sample 0 is never written), up to what the lane's planes hold;
// - two banks (memory variant 3, or rate codes 2 and 3) on bank-addressed
//   boards: samples 1 to 2N, N the length (halved for variant 3); only the
//   first `length` of them are the capture's, the rest lies past it;
// - four-way interleave on older boards: group 0 samples 1 to length, group
//   4 samples 0 to length - 17;
// - two banks on older boards: samples 0 to length - 1, group 4 to length - 5;
// - otherwise samples 0 to length - 1.
// Where groups differ, the span all of them hold. Nothing past `length`
// counts: a data file holds samples 0 to length - 1 of each plane, so that
// a saved capture reads back as what was shown.
struct SampleSpan {
    int64_t first = 0;
    int64_t end = 0;
};
inline SampleSpan DownloadedSamples(uint8_t clockMode, uint8_t rateCode, uint8_t memVariant, const uint8_t *podMode,
                                    int laneCount, uint8_t modelCode, bool directConfig, int32_t length) {
    constexpr int64_t kPlane = 0x40000;
    const int64_t len = length > 0 ? length : 0;
    const bool fast = FourWayInterleave(clockMode, rateCode, podMode, laneCount);
    const bool twoBank = memVariant == 3 || rateCode == 2 || rateCode == 3;
    const bool bank = BankAddressedBoard(modelCode, directConfig);
    SampleSpan s;
    if (bank && fast) {
        const bool perBoard = PerBoardPlaneLayout(clockMode, rateCode, podMode, laneCount, modelCode, directConfig);
        const int64_t n = len / 4 < kPlane / 2 ? len / 4 : kPlane / 2;
        s = {1, 4 * n + 1};
        if (s.end > (perBoard ? 2 : 1) * kPlane) s.end = (perBoard ? 2 : 1) * kPlane;
    } else if (bank && twoBank) {
        int64_t n = memVariant == 3 ? len / 2 : len;
        if (n > kPlane) n = kPlane;
        s = {1, 2 * n + 1};
    } else if (fast) {
        s = {1, len - 16};
    } else if (twoBank) {
        s = {0, len - 4};
    } else {
        s = {0, len};
    }
    if (s.end > len) s.end = len;
    if (s.end > kPlane && !PerBoardPlaneLayout(clockMode, rateCode, podMode, laneCount, modelCode, directConfig))
        s.end = kPlane;
    if (s.end < s.first) s.end = s.first;
    return s;
}

}  // namespace quintar::layout
