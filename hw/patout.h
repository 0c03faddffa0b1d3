// Pattern output data: the sample planes of the lanes set to
// pattern-generator output, copied into the boards' memory.
#pragma once

#include <cstdint>

#include "hw/registers.h"

namespace quintar::hw {

// Copies the planes of the output lanes into the boards and clears
// *outputFlag. Boards with latch registers take two lanes at a time through
// register 14 (over the bridge as bulk writes); the others one byte per
// sample through register 0 and the lane's strobe. No byte outside a lane's
// plane (0x40000 bytes) is read, whatever the plane lengths say.
QUINTARHW_INTERNAL void LoadOutputData(const Regs &r, uint8_t *outputFlag, uint8_t model, int32_t boards,
                                       int32_t planesPerBoard, const uint8_t *podMode, const int32_t *planeLengths,
                                       const uint8_t *const planes[]);

}  // namespace quintar::hw
