// Memory depth and capture mode: the capture length from the panel's memory
// scroll bar, the views' scroll ranges that follow it, and the capture-mode
// text of the panel.
#pragma once

#include <cstdint>

namespace quintar {

extern int32_t LastCursorPos;   // last position a cursor or the screen may take
extern uint8_t Depth;           // memory variant 0, 1 or 3 (saved as "Depth")
extern int32_t DepthIndex;      // the same, handed to the capture calls
extern uint8_t DepthCode;       // highest zoom index at this depth: 8, 11 or 12
extern int32_t DepthStep;       // 2 at position 0, 64 at 1 and 2
extern int32_t DepthUnit;       // 1024

// Rebuilds the Parameters window's memory list for the model and rate code
// and puts the memory position back into it and into VScroll4.
void RebuildMemoryDepthList();
void ApplyMemoryDepth();
void ShowCaptureMode();

} // namespace quintar
