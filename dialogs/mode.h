// The board mode dialog's state half: the twelve pods of the four boards,
// their modes and levels, and the voltage texts of the levels.
//
// Pod p of board b (0 channels 0-15, 1 channels 16-31, 2 channels 32-39) is
// pod i = 3b + p. Its mode lives in its byte groups of PodMode (pod 0 in
// 5b and 5b + 1, pod 1 in 5b + 2 and 5b + 3, pod 2 in 5b + 4; 0 pattern
// output, 1 analyser input), its level in ThresholdPos(i).
#pragma once

#include <cstdint>
#include <string>

#include "core/threshold.h"

namespace quintar {

inline constexpr int kPodCount = 12;
// The entries of a pod's list; the list position is the PodMode value.
inline constexpr const char *kPodModeEntries[2] = {"Pattern gen.", "Logic analyzer"};
// The pattern output modes, PatternOutputMode 0..2.
inline constexpr const char *kPatternModeCaptions[3] = {"Once", "out until trig", "continuous"};

// The first PodMode byte of pod i: 5b, 5b + 2 or 5b + 4.
int PodFirstLane(int pod);

// The scale of a pod by its list position: 0 pattern output (39..104, 0 V
// at 136), anything else (1, or no entry chosen) analyser input (0..255,
// 0 V at 128).
LevelScale PodScale(int listIndex);

// The working scale of a pod (ThresholdOffset, VoltScale, VoltDivisor) by
// its list position, and the voltage text of `position` on it ("1.5V",
// "-50.mV").
std::string PodLevelText(int listIndex, int position);

// "Update": ThresholdPos(i) from the twelve bar positions and the PodMode
// bytes of each pod from its list position (a list without a chosen entry
// stores 1, analyser input, as its bar and label treat it).
void StorePods(const int32_t positions[kPodCount], const int listIndex[kPodCount]);

} // namespace quintar
