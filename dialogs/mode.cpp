/*
 * Maps pods to their PodMode bytes and level scales, and writes chosen modes and levels to the
 * shared state.
 */
#include "dialogs/mode.h"

#include "core/numtext.h"
#include "core/state.h"

namespace quintar {

// Pod 7 is pod 1 of board 2, so its first byte is 5 * 2 + 2 * 1 = 12.
int PodFirstLane(int pod) { return 5 * (pod / 3) + 2 * (pod % 3); }

LevelScale PodScale(int listIndex) { return LevelScaleFor(listIndex == 0 ? 0 : 1); }

std::string PodLevelText(int listIndex, int position)
{
    const LevelScale scale = PodScale(listIndex);
    ThresholdOffset = scale.zero;
    VoltScale = scale.step;
    VoltDivisor = 1000;
    return ThresholdVoltageText(position, ThresholdOffset, VoltScale);
}

void StorePods(const int32_t positions[kPodCount], const int listIndex[kPodCount])
{
    for (int i = 0; i < kPodCount; ++i)
        ThresholdPos[i] = CByte(positions[i]);
    for (int i = 0; i < kPodCount; ++i) {
        const uint8_t m = listIndex[i] == 0 ? 0 : 1;
        const int lane = PodFirstLane(i);
        PodMode[lane] = m;
        // A board's third pod has one byte; a second would overwrite the next board's first.
        if (i % 3 != 2)
            PodMode[lane + 1] = m;
    }
}

} // namespace quintar
