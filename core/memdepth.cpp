#include "core/memdepth.h"

#include "core/capture.h"
#include "core/rate.h"
#include "core/state.h"

namespace quintar {

int32_t LastCursorPos = 0;
uint8_t Depth = 0;
int32_t DepthIndex = 0;
uint8_t DepthCode = 0;
int32_t DepthStep = 0;
int32_t DepthUnit = 0;

namespace {

// Models 6 and 7 have the short memory: 32k at position 1 and no 256k.
bool ShortMemoryModel() { return ModelCode == 6 || ModelCode == 7; }

// 512k samples at rate code 0 exist only where the boards spread each byte
// group over four banks and the download keeps it in two planes (the
// per-board layout). With an external clock or a lane driving a pattern the
// capture lies in the packed layout, whose planes hold 256k samples: the
// depth says so rather than promising samples that would be read from the
// next byte group's plane.
bool FullDepthAtRateCodeZero() { return SettingsPerBoardLayout(); }

} // namespace

MemoryDepthList MemoryDepthChoices()
{
    if (ShortMemoryModel()) {
        if (RateCode == 3)
            return {{"16k", "64k", nullptr}, 2};
        return {{"8k", "32k", nullptr}, 2};
    }
    if (RateCode == 0)
        return {{"32k", FullDepthAtRateCodeZero() ? "512k" : "256k", nullptr}, 2};
    return {{"8k", "128k", "256k"}, 3};
}

int32_t MemoryPositionIn(const MemoryDepthList &list, int32_t position)
{
    return list.count == 2 && position >= 2 ? 1 : position;
}

MemoryDepthSteps SetMemoryDepth(int32_t position)
{
    DepthUnit = 1024;
    DepthStep = 2;
    MemoryDepthSteps steps;
    steps.scroll = 4;
    steps.delay = 10240;
    const char *text = nullptr;
    int32_t k = 0;
    int32_t margin = 32;
    if (position == 0 || position == 2) {
        if (position == 0) {
            text = "8k", k = 8, margin = 32;
            Depth = 0, DepthIndex = 0, DepthCode = 8, DepthStep = 2;
            steps.scroll *= 2;
        } else {
            text = "256k", k = 256, margin = 32;
            Depth = 3, DepthIndex = 3, DepthCode = 12, DepthStep = 64;
            steps.scroll *= 128;
        }
    } else if (position == 1) {
        // The length follows the model family, so that it always agrees
        // with the list MemoryDepthChoices offers (models 8 to 10 have the
        // long memory while they use rate list 0).
        if (ShortMemoryModel()) {
            text = "32k", k = 32, margin = 32;
            steps.scroll *= 32;
        } else {
            text = "128k", k = 128, margin = 32;
            steps.scroll *= 128;
        }
        Depth = 1, DepthIndex = 1, DepthCode = 11, DepthStep = 64;
    }
    if (RateCode == 0 && position == 0)
        text = "32k", k = 32, margin = 128;
    if (RateCode == 0 && position == 1) {
        if (FullDepthAtRateCodeZero())
            text = "512k", k = 512, margin = 32;
        else
            text = "256k", k = 256, margin = 32;
    }
    if (ShortMemoryModel() && RateCode == 3 && position == 0)
        text = "16k", k = 16, margin = 64;
    if (ShortMemoryModel() && RateCode == 3 && position == 1)
        text = "64k", k = 64, margin = 128;
    if (text) {
        ABuflen = DepthUnit * k;
        LastCursorPos = ABuflen - margin;
    }
    steps.text = text;
    return steps;
}

const char *CaptureModeText()
{
    static const char *const kModes[3] = {"Single", "Normal", "Auto"};
    return CaptureMode <= 2 ? kModes[CaptureMode] : nullptr;
}

} // namespace quintar
