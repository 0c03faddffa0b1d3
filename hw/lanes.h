// Lanes: the 8-channel byte groups of the boards (lane k of board b is lane
// index 5b + k) and their modes in the program's PodMode table.
#pragma once

#include <cstdint>

namespace quintar::hw {

inline constexpr int kLanesPerBoard = 5;
inline constexpr int kPlanes = 24;                   // sample planes of one data set
inline constexpr int32_t kPlaneBytes = 0x40000;      // bytes per plane

enum LaneMode : uint8_t {
    kLaneOutput = 0,  // pattern-generator output
    kLaneInput = 1,   // logic-analyser input
};

// Whether any of the first `count` lane modes is an output, or an input
// (every value other than 0).
inline bool AnyOutputLane(const uint8_t *podMode, int count) {
    for (int i = 0; i < count && podMode != nullptr; ++i) {
        if (podMode[i] == kLaneOutput) return true;
    }
    return false;
}

inline bool AnyInputLane(const uint8_t *podMode, int count) {
    for (int i = 0; i < count && podMode != nullptr; ++i) {
        if (podMode[i] != kLaneOutput) return true;
    }
    return false;
}

}  // namespace quintar::hw
