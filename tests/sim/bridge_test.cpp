// The simulated USB bridge: device table, identity, requests, bulk
// transfers, faults, and the log.
#include <cstdint>
#include <vector>

#include "sim_fixture.h"

namespace {

using qsim::UsbEvent;
using simtest::SimTest;

// Exercises the simulated bridge through the device calls a program makes: open, control requests,
// bulk transfers and close. A test installs a machine, opens the bridge into handle_, sends
// requests with the fixture's helpers, and compares the outcome with the board registers and the
// machine's logs. Request 0x83 sets the current address, which later reads and bulk transfers use,
// so it has to come first. Failures are of two kinds: misuse by the caller is recorded in
// protocolErrors, while injected faults fail a call without adding to that list.
class SimBridge : public SimTest {};

TEST_F(SimBridge, DeviceTableDecidesNameAndIdentity) {
    qsim::MachineSetup s = qsim::MachineSetup::Usb(1);
    // The first two fields are the driver kind and the device number, followed by vendor and
    // product. Kind and number must both match: (1, 0) has no such number, and (2, 3) joins the
    // kind of one device to the number of the other.
    s.devices = {{1, 3, 0x05E3, 0x0185, 0}, {2, 5, 0x3195, 0x0020, 0}};
    auto m = Install(s);

    EXPECT_EQ(OpenBridge(1, 0), qsys::INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenBridge(2, 3), qsys::INVALID_HANDLE_VALUE);

    ASSERT_NE(OpenBridge(1, 3), qsys::INVALID_HANDLE_VALUE);
    uint8_t desc[18] = {};
    EXPECT_TRUE(qsys::DeviceIoControl(handle_, qsys::IOCTL_GENEUSB_DESCRIPTOR, nullptr, 0, desc, 18, nullptr));
    // A USB device descriptor stores the vendor at offset 8 and the product at offset 10, low byte
    // first, so 0xE3, 0x05 reads as 0x05E3.
    EXPECT_EQ(desc[8] | desc[9] << 8, 0x05E3);
    EXPECT_EQ(desc[10] | desc[11] << 8, 0x0185);
    qsys::UsbDeviceIds ids;
    EXPECT_FALSE(qsys::DeviceIoControl(handle_, qsys::IOCTL_GET_DEVICE_IDS, &ids, 8, &ids, 8, nullptr))
        << "the vendor driver has no still-image identity call";
    qsys::CloseHandle(handle_);

    ASSERT_NE(OpenBridge(2, 5), qsys::INVALID_HANDLE_VALUE);
    // The count is 1, not 2, because closing the first handle released its device.
    EXPECT_EQ(m->OpenDevices(), 1u);
    EXPECT_TRUE(qsys::DeviceIoControl(handle_, qsys::IOCTL_GET_DEVICE_IDS, &ids, 8, &ids, 8, nullptr));
    EXPECT_EQ(ids.vendor, 0x3195);
    EXPECT_EQ(ids.product, 0x0020);

    m->Faults().failIdentity = 1;
    // The earlier call filled ids, so it is cleared here. A vendor still at 0 then proves that the
    // failed call wrote nothing.
    ids = {};
    EXPECT_FALSE(qsys::DeviceIoControl(handle_, qsys::IOCTL_GET_DEVICE_IDS, &ids, 8, &ids, 8, nullptr));
    EXPECT_EQ(ids.vendor, 0);
}

TEST_F(SimBridge, AddressThenReadAndPairsReachTheBoards) {
    auto m = Install(qsim::MachineSetup::Usb(2));  // two boards
    ASSERT_NE(OpenBridge(), qsys::INVALID_HANDLE_VALUE);
    // The packet is three address and value pairs: 0x33 is board 1 register 3, and 0x27 is board 0
    // register 7. 0xF0 writes no register, but it still takes a bus cycle, logged as Pause.
    EXPECT_TRUE(WriteReq(0x83, {0x33, 0x5A, 0x27, 0x11, 0xF0, 0x00}));
    EXPECT_EQ(m->BridgeBus().board(1).reg[3], 0x5A);
    EXPECT_EQ(m->BridgeBus().board(0).reg[7], 0x11);
    ASSERT_EQ(m->busLog.size(), 3u);
    EXPECT_EQ(m->busLog[2].target, qsim::Target::Pause);

    // A single byte sets the address and writes nothing, so the read that follows returns the 0x5A
    // stored above.
    EXPECT_TRUE(WriteReq(0x83, {0x33}));
    EXPECT_EQ(ReadReq(0x84), 0x5A);
    EXPECT_TRUE(WriteReq(0x83, {0x43}));  // board 2 is not there
    // An absent board reads as 0xFF. The request itself succeeds and is no protocol error, so a
    // caller can't tell a missing board from a register holding 0xFF by this alone.
    EXPECT_EQ(ReadReq(0x84), 0xFF);
    EXPECT_TRUE(m->protocolErrors.empty());

    const std::vector<UsbEvent> reads = m->Requests(0x84);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].data, std::vector<uint8_t>{0x5A});
    EXPECT_EQ(reads[0].length, 1);
}

TEST_F(SimBridge, OddOrLongPacketsAreProtocolErrors) {
    auto m = Install(qsim::MachineSetup::Usb(1));
    ASSERT_NE(OpenBridge(), qsys::INVALID_HANDLE_VALUE);
    // 64 bytes, or 32 pairs, is the longest packet accepted.
    EXPECT_TRUE(WriteReq(0x83, std::vector<uint8_t>(64, 0x21)));
    EXPECT_TRUE(m->protocolErrors.empty());
    // 3 and 63 are odd, 65 is odd and too long, 66 is even but too long, and 0 is empty. A lone
    // byte is missing from the list because it is a valid address packet.
    for (std::size_t n : {3u, 63u, 65u, 66u, 0u}) {
        SCOPED_TRACE(n);
        m->protocolErrors.clear();
        EXPECT_FALSE(WriteReq(0x83, std::vector<uint8_t>(n, 0x21)));
        EXPECT_EQ(m->protocolErrors.size(), 1u);
    }
}

TEST_F(SimBridge, StatusBit4FollowsTheDataLineOnlyWithABoard) {
    struct Row {
        int code;
        bool broken;
        int afterHigh, afterLow;
    };
    // With a board, bit 4 (0x10) follows the line. Without one it stays high, and with the broken
    // loop-back it stays low, so writing both levels is needed to tell the three cases apart.
    const Row rows[] = {{1, false, 0x10, 0x00}, {0, false, 0x10, 0x10}, {1, true, 0x00, 0x00}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        auto m = Install(qsim::MachineSetup::Usb(r.code));
        m->Faults().brokenLoopback = r.broken;
        ASSERT_NE(OpenBridge(), qsys::INVALID_HANDLE_VALUE);
        EXPECT_TRUE(WriteReq(0x88, {0xFF}));
        EXPECT_EQ(ReadReq(0x86), r.afterHigh);
        EXPECT_TRUE(WriteReq(0x88, {0x00}));
        EXPECT_EQ(ReadReq(0x86), r.afterLow);
        // The handle belongs to this pass's machine, so it is closed and cleared before the next
        // pass installs another.
        qsys::CloseHandle(handle_);
        handle_ = qsys::INVALID_HANDLE_VALUE;
    }
}

TEST_F(SimBridge, SpeedIndexAndLog) {
    for (bool full : {false, true}) {
        auto m = Install(qsim::MachineSetup::Usb(1, full));
        ASSERT_NE(OpenBridge(), qsys::INVALID_HANDLE_VALUE);
        EXPECT_EQ(ReadReq(0x8E), full ? 0x08 : 0x00);
        // The third argument travels as the request's index and not as data: the log shows 0x10 in
        // index and the single byte 4 in data.
        EXPECT_TRUE(WriteReq(0x8C, {4}, 0x10));
        const std::vector<UsbEvent> ix = m->Requests(0x8C);
        ASSERT_EQ(ix.size(), 1u);
        EXPECT_EQ(ix[0].index, 0x10u);
        EXPECT_EQ(ix[0].data, std::vector<uint8_t>{4});
        EXPECT_EQ(m->usbLog.front().kind, UsbEvent::Open);
        qsys::CloseHandle(handle_);
        handle_ = qsys::INVALID_HANDLE_VALUE;
        EXPECT_EQ(m->usbLog.back().kind, UsbEvent::Close);
        EXPECT_EQ(m->OpenDevices(), 0u);
    }
}

TEST_F(SimBridge, BulkTransfersMustBeAnnouncedExactly) {
    auto m = Install(qsim::MachineSetup::Usb(1));
    // Successive reads of register 0 take the next byte of this stream, so the order of a bulk
    // read can be checked.
    m->BridgeBus().board(0).reg0Stream = {1, 2, 3, 4, 5};
    ASSERT_NE(OpenBridge(), qsys::INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteReq(0x83, {0x20}));
    uint8_t buf[8] = {};
    uint32_t done = 0;

    // The first argument is the direction, 0 for read and 1 for write; the second is the exact
    // byte count.
    EXPECT_TRUE(Announce(0, 3));
    EXPECT_TRUE(qsys::ReadFile(handle_, buf, 3, &done));
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[2], 3);
    EXPECT_TRUE(m->protocolErrors.empty());

    // The completed read used up its announcement, so even one more byte needs a new one.
    EXPECT_FALSE(qsys::ReadFile(handle_, buf, 1, &done)) << "not announced";
    EXPECT_TRUE(Announce(0, 2));
    EXPECT_FALSE(qsys::ReadFile(handle_, buf, 1, &done)) << "length differs";
    EXPECT_TRUE(Announce(0, 1));
    EXPECT_FALSE(qsys::WriteFile(handle_, buf, 1, &done)) << "direction differs";
    EXPECT_EQ(m->protocolErrors.size(), 3u);

    // A write goes to the current address, byte after byte.
    m->protocolErrors.clear();
    EXPECT_TRUE(WriteReq(0x83, {0x2A}));  // register 14 of board 0
    EXPECT_TRUE(Announce(1, 2));
    const uint8_t out[2] = {0x12, 0x34};
    EXPECT_TRUE(qsys::WriteFile(handle_, out, 2, &done));
    // The address does not advance during a bulk write. Both bytes land in register 14, and the
    // second, 0x34, is what remains.
    EXPECT_EQ(m->BridgeBus().board(0).reg[14], 0x34);
    EXPECT_TRUE(m->protocolErrors.empty());
}

TEST_F(SimBridge, FaultsFailTheirRequestOnceOrAlways) {
    auto m = Install(qsim::MachineSetup::Usb(1));
    ASSERT_NE(OpenBridge(), qsys::INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteReq(0x83, {0x21}));
    // A positive fault value fails that many calls and then clears; -1 fails until it is set back
    // to 0.
    m->Faults().failDataRead = 1;
    EXPECT_EQ(ReadReq(0x84), -1);
    EXPECT_GE(ReadReq(0x84), 0);

    uint8_t buf[10] = {};
    uint32_t done = 0;
    m->Faults().failBulk = -1;
    for (int i = 0; i < 3; ++i) {
        // The announcement is repeated and still succeeds, so the failure below comes from the
        // fault and not from a missing announcement.
        EXPECT_TRUE(Announce(0, 10));
        EXPECT_FALSE(qsys::ReadFile(handle_, buf, 10, &done));
    }
    m->Faults().failBulk = 0;
    m->Faults().shortBulk = 1;
    EXPECT_TRUE(Announce(0, 10));
    // A short transfer reports success and delivers half, 5 of 10 bytes. The shortfall shows only
    // in the returned count.
    EXPECT_TRUE(qsys::ReadFile(handle_, buf, 10, &done));
    EXPECT_EQ(done, 5u);
    // This fault strikes the announcement itself, before any data moves.
    m->Faults().failBulkSetup = 1;
    EXPECT_FALSE(Announce(0, 10));
    EXPECT_TRUE(m->protocolErrors.empty());
}

}  // namespace
