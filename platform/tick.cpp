/*
 * Serves ticks from steady_clock or, while a flag is set, from a counter that tests control. The
 * flag, the value and the step are separate process-wide atomics, so reads take no lock.
 * SetTestClock() sets the flag last, and readers check it first.
 */
#include "platform/tick.h"

#include <atomic>
#include <chrono>

namespace qsys {
namespace {

// Plain atomics with constant initialisation: usable from any static
// initialiser of the libraries.
std::atomic<bool> g_testClock{false};
std::atomic<uint32_t> g_testValue{0};
std::atomic<uint32_t> g_testStep{0};

uint32_t RealTick() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));  // keeps the low 32 bits: wraps
}

}  // namespace

uint32_t GetTickCount() {
    if (g_testClock.load(std::memory_order_acquire)) {
        // fetch_add returns the value before the step, so the first read gives the start value,
        // and concurrent readers each advance the clock.
        return g_testValue.fetch_add(g_testStep.load(std::memory_order_relaxed),
                                     std::memory_order_acq_rel);
    }
    return RealTick();
}

void SetTestClock(uint32_t start, uint32_t stepPerRead) {
    g_testValue.store(start, std::memory_order_relaxed);
    g_testStep.store(stepPerRead, std::memory_order_relaxed);
    // The release store comes last: a reader that sees the flag through its acquire load also sees
    // the start value and step stored above.
    g_testClock.store(true, std::memory_order_release);
}

void StepTestClock(uint32_t ms) {
    if (g_testClock.load(std::memory_order_acquire)) {
        g_testValue.fetch_add(ms, std::memory_order_acq_rel);
    }
}

void SetTestClockStep(uint32_t stepPerRead) {
    g_testStep.store(stepPerRead, std::memory_order_relaxed);
}

uint32_t PeekTickCount() {
    if (g_testClock.load(std::memory_order_acquire)) {
        return g_testValue.load(std::memory_order_acquire);
    }
    return RealTick();
}

void ClearTestClock() {
    g_testClock.store(false, std::memory_order_release);
}

bool TestClockInstalled() {
    return g_testClock.load(std::memory_order_acquire);
}

}  // namespace qsys
