// Capture set-up and arm: the sequence with which every acquisition starts,
// its sub-procedures, and the trigger-status deadline it leaves behind.
#pragma once

#include <cstdint>

#include "hw/registers.h"

namespace quintar::hw {

// Tick before which the trigger-status poll reports "pre-trigger filling"
// without asking the boards; set by every capture start.
QUINTARHW_INTERNAL extern uint32_t triggerDeadline;
// Since when every trigger-status read has failed (valid while
// statusFailing); cleared by every capture start and every good read.
QUINTARHW_INTERNAL extern bool statusFailing;
QUINTARHW_INTERNAL extern uint32_t statusFailingSince;

// Pattern output modes.
enum OutputMode : uint8_t {
    kOutputOnce = 0,
    kOutputUntilTrigger = 1,
    kOutputContinuous = 2,
};

// The transport code with which the caller asks for the bridge's port
// handling (port argument 1 and a closing write).
inline constexpr int32_t kTransportBridge = 9;

// Memory configuration of every board (bits 2 and 5 of the first pair byte).
QUINTARHW_INTERNAL void SetupMemConfig(const Regs &r, int32_t boards, uint8_t variant, uint8_t model);
// Input thresholds: three DAC values (or latches C, D, E) per board, the low
// bytes of thresholds 3b to 3b + 2, inverted.
QUINTARHW_INTERNAL void WriteBoardLatches(const Regs &r, uint8_t model, int32_t boards, const int16_t *thresholds);
// Trigger polarity: register 1 bit 3 of board 0 clear for flag 1, else set.
QUINTARHW_INTERNAL void SetReg1Bit3(const Regs &r, uint8_t flag);
// The 18-bit capture counter X of board 0, from the trigger position
// (`countBase`); returns X as shifted.
QUINTARHW_INTERNAL int32_t LoadCaptureCounter(const Regs &r, int32_t countBase, uint8_t variant, uint8_t laneCount,
                                              const uint8_t *podMode, uint8_t clockMode, uint8_t rate,
                                              uint8_t model);
// Plane and output enables of the three pods of every board.
QUINTARHW_INTERNAL void SetPlaneEnables(const Regs &r, int32_t boards, int32_t planesPerBoard,
                                        const uint8_t *podMode);
// Acquisition-mode bits of every board (registers 2 and 5, latches A and B).
QUINTARHW_INTERNAL void SetAcquisitionModeBits(const Regs &r, uint8_t laneCount, const uint8_t *podMode,
                                               uint8_t rate, int32_t boards, uint8_t model);

}  // namespace quintar::hw
