// Fixture of the oscilloscope engine tests: the caller's two records, a
// simulated machine with an oscilloscope board, and the test clock (the
// engine's waits end at once).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/tick.h"
#include "sim/sim.h"
#include "viewlib/quintargx.h"
#include "viewlib/scope.h"

namespace scopetest {

namespace gx = qgx::scope;

// The backend and the test clock are shared by the whole process, so TearDown removes both;
// otherwise the next test would start with this one's machine and time.
class ScopeTest : public ::testing::Test {
protected:
    void SetUp() override { qsys::SetTestClock(1000, 1); }
    void TearDown() override {
        qsys::ClearDeviceBackend();
        qsys::ClearTestClock();
    }

    // Each call replaces m. A board pointer taken from the earlier machine does not belong to the
    // new one and must be fetched again.
    std::shared_ptr<qsim::Machine> Install(const qsim::MachineSetup& setup) {
        m = qsim::InstallMachine(setup);
        return m;
    }

    int32_t Find(int32_t osFlag = 1) {
        // 0xEE is no model code and not 0, so a search that never stores its result is noticed.
        // The model code ends up in result; the returned value is the engine's own, 0xFB00 plus
        // the model.
        result = 0xEE;
        return FindHardware(&result, hw.data(), sb.data(), osFlag);
    }

    // The pointers refer to the storage of hw and sb and hold only while neither vector is
    // resized.
    gx::Records R() { return gx::Records{hw.data(), sb.data()}; }

    std::shared_ptr<qsim::Machine> m;
    std::vector<uint8_t> sb = std::vector<uint8_t>(gx::kStateBlockBytes, 0);
    std::vector<int32_t> hw = std::vector<int32_t>(2049, 0);
    uint8_t result = 0;
};

// A board of `units` units with the given option bits.
inline qsim::ScopeSetup Board(int units, uint8_t optionBits = 0) {
    qsim::ScopeSetup s;
    s.units = units;
    s.optionBits = optionBits;
    return s;
}

// The 34 arguments of capture, GetTrigStat and EndCapture.
struct Call {
    // Each of the six buffers holds 0x50000 bytes, so a record of 0x40000 samples, the longest in
    // these tests, still fits.
    std::vector<std::vector<uint8_t>> buffers = std::vector<std::vector<uint8_t>>(6, std::vector<uint8_t>(0x50000, 0));
    int32_t length = 1000;
    uint8_t counterMode = 9;
    uint8_t model = 29;
    // Codes 0, 2 and 3 stand for 10, 50 and 100 mV per division: 40 mV reads as 100 codes at the
    // first, 50 mV as 25 at the second.
    uint8_t codes[8] = {0, 2, 3, 1, 0, 0, 0, 0};
    int32_t timebase = 20;
    int32_t source = 0;
    // Indexed by the trigger source, which reaches 36 for the pattern trigger; hence more entries
    // than channels.
    uint8_t slope[40] = {1, 1, 1, 1, 1, 1, 1, 1};
    int32_t trig[8] = {128, 0, 0, 0, 0, 0, 0, 0};
    uint8_t levels[4] = {40, 40, 0, 0};
    uint8_t coupling[8] = {};
    uint8_t probe[8] = {};
    int32_t delay = 100;
    int32_t position[8] = {127, 127, 127, 127, 127, 127, 127, 127};
    int32_t clockMode = 0;
    uint8_t enable[50] = {1, 1, 1, 1, 1, 1, 1, 1};
    int32_t output[40] = {};

    uint8_t* b(int i) { return buffers[static_cast<std::size_t>(i)].data(); }

    // Starts a record and returns its start tick. Stat is then polled until it gives 6, and End
    // reads the result with the same fields.
    int32_t Capture(std::vector<int32_t>& hw, std::vector<uint8_t>& sb) {
        return capture(b(0), b(1), b(2), b(3), b(4), b(5), length, counterMode, model, hw.data(), sb.data(), codes,
                       timebase, source, slope, trig[0], trig[1], trig[2], trig[3], trig[4], trig[5], trig[6],
                       trig[7], levels[0], levels[1], levels[2], levels[3], coupling, probe, delay, position,
                       clockMode, enable, 0);
    }
    // Gives 0 before the deadline, 2 while waiting for a trigger, 3 while the record fills, 6 when
    // it is complete and 8 when a repetitive acquisition was added.
    uint8_t Stat(std::vector<int32_t>& hw, std::vector<uint8_t>& sb) {
        return GetTrigStat(b(0), b(1), b(2), b(3), b(4), b(5), length, counterMode, model, hw.data(), sb.data(),
                           codes, timebase, source, slope, trig[0], trig[1], trig[2], trig[3], trig[4], trig[5],
                           trig[6], trig[7], levels[0], levels[1], levels[2], levels[3], coupling, probe, delay,
                           position, clockMode, enable, output);
    }
    // The display offset is left in output[0].
    int32_t End(std::vector<int32_t>& hw, std::vector<uint8_t>& sb) {
        return EndCapture(b(0), b(1), b(2), b(3), b(4), b(5), length, counterMode, model, hw.data(), sb.data(),
                          codes, timebase, source, slope, trig[0], trig[1], trig[2], trig[3], trig[4], trig[5],
                          trig[6], trig[7], levels[0], levels[1], levels[2], levels[3], coupling, probe, delay,
                          position, clockMode, enable, output);
    }
};

}  // namespace scopetest
