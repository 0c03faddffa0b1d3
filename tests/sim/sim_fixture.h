// Helpers of the simulator tests: a machine installed as the back end, and
// the bridge requests spelled out as the drivers take them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device.h"
#include "sim/sim.h"

namespace simtest {

class SimTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (handle_ != qsys::INVALID_HANDLE_VALUE) qsys::CloseHandle(handle_);
        qsys::ClearDeviceBackend();
    }

    std::shared_ptr<qsim::Machine> Install(const qsim::MachineSetup& setup) {
        machine_ = qsim::InstallMachine(setup);
        return machine_;
    }

    // Opens \\.\Geneusb<index> (kind 1) or \\.\Usbscan<index> (kind 2).
    qsys::Handle OpenBridge(int kind = 1, int index = 0) {
        char name[32];
        std::snprintf(name, sizeof name, kind == 2 ? "\\\\.\\Usbscan%d" : "\\\\.\\Geneusb%d", index);
        handle_ = qsys::CreateFile(name);
        return handle_;
    }

    bool WriteReq(uint8_t code, std::vector<uint8_t> data, uint32_t index = 0) {
        qsys::IoBlock b;
        b.code = code;
        b.length = static_cast<uint32_t>(data.size());
        b.index = index;
        return qsys::DeviceIoControl(handle_, qsys::IOCTL_WRITE_REGISTERS, &b, sizeof b, nullptr, 0, nullptr,
                                     data.data());
    }

    // -1 when the request fails.
    int ReadReq(uint8_t code) {
        qsys::IoBlock b;
        b.code = code;
        b.length = 1;
        uint8_t v = 0;
        if (!qsys::DeviceIoControl(handle_, qsys::IOCTL_READ_REGISTERS, &b, sizeof b, &v, 1, nullptr)) return -1;
        return v;
    }

    bool Announce(uint8_t direction, uint32_t length) {
        return WriteReq(0x82, {direction, 0, 0, 0, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)});
    }

    std::shared_ptr<qsim::Machine> machine_;
    qsys::Handle handle_ = qsys::INVALID_HANDLE_VALUE;
};

// Board-level drivers written from the boards' described behaviour: they
// put bytes straight on a bus.
struct BusDriver {
    qsim::Bus& bus;
    int board = 0;

    void Reg(int reg, uint8_t v) {
        static constexpr uint8_t kOffset[16] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 8, 9, 10, 11};
        bus.Write(qsim::Link::Usb, 0, static_cast<uint8_t>(0x20 + 16 * board + kOffset[reg]), v);
    }
    uint8_t Read(int reg) {
        static constexpr uint8_t kOffset[16] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 8, 9, 10, 11};
        return bus.Read(qsim::Link::Usb, 0, static_cast<uint8_t>(0x20 + 16 * board + kOffset[reg]));
    }
    // One byte into the byte shift path: data on register 4 bit 3, clock on
    // register 6 bit 7, most significant bit first.
    void Shift(uint8_t v) {
        for (int bit = 7; bit >= 0; --bit) {
            Reg(4, static_cast<uint8_t>(((v >> bit) & 1) << 3));
            Reg(6, 0x00);
            Reg(6, 0x80);
        }
        Reg(6, 0x00);
    }
    void DataByte(uint8_t v) {
        Shift(v);
        Reg(4, 0x00);
        Reg(4, 0x20);
        Reg(4, 0x00);
    }
    void ControlByte(uint8_t v) {
        Shift(v);
        Reg(2, 0x00);
        Reg(2, 0x01);
        Reg(2, 0x00);
    }
};

}  // namespace simtest
