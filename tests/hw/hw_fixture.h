// Fixture of the board library tests: a simulated machine as the device back
// end, the caller's tables, and shorthands for reading the logs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "hw/capture.h"
#include "hw/clock.h"
#include "hw/quintarhw.h"
#include "hw/registers.h"
#include "hw/transport.h"
#include "hw/transport_usb.h"
#include "platform/device.h"
#include "sim/sim.h"

namespace hwtest {

// The board library's variables as it loads them. The tests of one program
// share one copy of the library, so a test's leftovers (the request block's
// index after a search, a run of failed status reads, an open device, the
// installed routines) must not reach the next test.
inline void ResetBoardLibrary() {
    using namespace quintar::hw;
    UsbCloseDevice();
    InstallRoutines(Routines::None);
    ioMode = kModeNone;
    driverKind = 0;
    directBoard = 0;
    transferFailed = false;
    registerBlock = {};
    usbQueueLen = 0;
    usbBulkDone = 0;
    triggerDeadline = 0;
    statusFailing = false;
    statusFailingSince = 0;
    outputPromptPending = 0;
}

class HwTest : public ::testing::Test {
protected:
    // In the constructor, so that every fixture's own SetUp starts from it.
    HwTest() { ResetBoardLibrary(); }
    void TearDown() override {
        quintar::hw::UsbCloseDevice();
        qsys::ClearDeviceBackend();
    }

    std::shared_ptr<qsim::Machine> Install(const qsim::MachineSetup& setup) {
        m = qsim::InstallMachine(setup);
        return m;
    }

    // Opens the bridge and installs the USB routines, as the board search
    // leaves them.
    void UseBridge() {
        int32_t kind = quintar::hw::kDriverVendor;
        ASSERT_EQ(quintar::hw::UsbOpenDevice(0x05E3, 0x013C, &kind), 1);
        quintar::hw::InstallRoutines(quintar::hw::Routines::Usb);
    }

    // Tables built from base 0, slots zero.
    quintar::hw::Regs Tables(uint16_t port = 0) {
        quintar::hw::BuildRegTable(table, 0, nullptr);
        return quintar::hw::Regs{port, table, shadow};
    }

    // Payload sizes of the 0x83 packets in the log.
    std::vector<std::size_t> PacketSizes() const {
        std::vector<std::size_t> out;
        for (const qsim::UsbEvent& e : m->Requests(0x83)) out.push_back(e.data.size());
        return out;
    }

    // (address, value) of the bus writes that reached a board or pair, in order.
    std::vector<std::pair<uint8_t, uint8_t>> Writes() const {
        std::vector<std::pair<uint8_t, uint8_t>> out;
        for (const qsim::BusCycle& c : m->BoardCycles()) {
            if (c.write) out.emplace_back(c.address, c.value);
        }
        return out;
    }

    std::shared_ptr<qsim::Machine> m;
    uint16_t table[64] = {};
    uint8_t shadow[64] = {};
};

using Pairs = std::vector<std::pair<uint8_t, uint8_t>>;

}  // namespace hwtest
