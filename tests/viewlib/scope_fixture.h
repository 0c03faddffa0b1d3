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

class ScopeTest : public ::testing::Test {
protected:
    void SetUp() override { qsys::SetTestClock(1000, 1); }
    void TearDown() override {
        qsys::ClearDeviceBackend();
        qsys::ClearTestClock();
    }

    std::shared_ptr<qsim::Machine> Install(const qsim::MachineSetup& setup) {
        m = qsim::InstallMachine(setup);
        return m;
    }

    int32_t Find(int32_t osFlag = 1) {
        result = 0xEE;
        return FindHardware(&result, hw.data(), sb.data(), osFlag);
    }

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

}  // namespace scopetest
