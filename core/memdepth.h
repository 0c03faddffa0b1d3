// Memory depth and capture mode: the capture length from the panel's memory
// scroll bar, the views' scroll ranges that follow it, and the capture-mode
// text of the panel.
//
// What a memory position means depends on the model family and the rate
// code:
//   position 0: "8k"; "32k" at rate code 0; "16k" on models 6/7 at code 3
//   position 1: "32k" on models 6/7, "128k" on the others; "512k" at rate
//               code 0 in the per-board plane layout, "256k" there in the
//               packed one (external clock, or a lane driving a pattern);
//               "64k" on models 6/7 at code 3
//   position 2: "256k" (not offered on models 6/7 nor at rate code 0)
#pragma once

#include <cstdint>

namespace quintar {

extern int32_t LastCursorPos;   // last position a cursor or the screen may take
extern uint8_t Depth;           // memory variant 0, 1 or 3 (saved as "Depth")
extern int32_t DepthIndex;      // the same, handed to the capture calls
extern uint8_t DepthCode;       // highest zoom index at this depth: 8, 11 or 12
extern int32_t DepthStep;       // 2 at position 0, 64 at 1 and 2
extern int32_t DepthUnit;       // 1024, the samples of one "k"

// The entries of the Parameters window's memory list Combo3(0) for ModelCode
// and RateCode; VScroll4's range is 0 to count - 1.
struct MemoryDepthList {
    const char *items[3];
    int32_t count;
};
MemoryDepthList MemoryDepthChoices();
// A memory position as the list keeps it: a position the shorter list
// lacks becomes 1.
int32_t MemoryPositionIn(const MemoryDepthList &list, int32_t position);

// What the views' scroll bars take at a depth.
struct MemoryDepthSteps {
    const char *text = nullptr;   // the panel text (Text4), nullptr: unchanged
    int32_t scroll = 0;           // LargeChange of the screen and cursor bars
    int32_t delay = 0;            // LargeChange of the trigger-delay bar
};
// ABuflen, LastCursorPos and the depth values from a memory position
// (VScroll4's value); the views follow in ApplyMemoryDepth (core/mirrors.h).
MemoryDepthSteps SetMemoryDepth(int32_t position);

// The panel text of CaptureMode: "Single", "Normal" or "Auto"; nullptr for
// any other value.
const char *CaptureModeText();

} // namespace quintar
