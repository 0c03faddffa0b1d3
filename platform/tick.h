// The 32-bit millisecond tick.
//
// GetTickCount() counts milliseconds from an arbitrary start (the monotonic
// clock of the machine) and wraps to 0 after 2^32 - 1, every 49.7 days, like
// the tick of the original system. Compare ticks only through TickDiff() or
// TickReached(): a plain '<' is wrong across the wrap.
//
// Tests replace the tick with a test clock: it starts at a chosen value and
// advances by itself on every read, so that a busy-wait on the tick always
// ends; it can also be stepped explicitly. The clock is process-wide and is
// seen by the program and both libraries alike.
#pragma once

#include <cstdint>

#include "platform/export.h"

namespace qsys {

// Milliseconds, wrapping at 2^32.
QSYS_API uint32_t GetTickCount();

// a - b as a signed distance: positive when a is later than b. Correct across
// the wrap as long as the two ticks are less than 2^31 ms (24.8 days) apart.
constexpr int32_t TickDiff(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a - b);
}

// True when `now` is at or past `deadline` (wrap-safe).
constexpr bool TickReached(uint32_t now, uint32_t deadline) {
    return TickDiff(now, deadline) >= 0;
}

// Installs the test clock. The first GetTickCount() after this returns
// `start`; every read returns the current value and then advances it by
// `stepPerRead` (0 freezes the clock between explicit steps; a busy-wait then
// never ends, so prefer a step of at least 1).
QSYS_API void SetTestClock(uint32_t start, uint32_t stepPerRead = 1);
// Advances the test clock by `ms` (wrapping). No effect without a test clock.
QSYS_API void StepTestClock(uint32_t ms);
// Changes the per-read step of the installed test clock.
QSYS_API void SetTestClockStep(uint32_t stepPerRead);
// The value the next GetTickCount() returns, without advancing the clock.
// Without a test clock: the real tick.
QSYS_API uint32_t PeekTickCount();
// Back to the real clock.
QSYS_API void ClearTestClock();
QSYS_API bool TestClockInstalled();

}  // namespace qsys
