// USB bridge transport against the simulated bridge.
#include <cstdint>
#include <vector>

#include "hw_fixture.h"

namespace {

using namespace quintar::hw;
using hwtest::HwTest;
using hwtest::Pairs;

// Fixture with the bridge transport already in use. Tests call the transport functions directly
// and compare the queue, usbQueue and usbQueueLen, with what the simulated machine m logged.
class UsbTransport : public HwTest {
protected:
    void SetUp() override {
        Install(qsim::MachineSetup::Usb(15));
        UseBridge();
        // Drops the traffic logged while the bridge was brought into use, because several tests
        // compare the whole log or expect it to be empty.
        m->ClearLogs();
    }
};

TEST_F(UsbTransport, FlushSendsFullPacketsThenTheRest) {
    struct Row {
        uint32_t bytes;
        std::vector<std::size_t> packets;
    };
    // Each row gives the bytes queued and the packets expected. 65 bytes are 32 pairs and one
    // single byte, so they leave as 64 and 1; with 0 bytes no packet is sent, yet the flush still
    // returns 1.
    const Row rows[] = {{0, {}}, {2, {2}}, {64, {64}}, {65, {64, 1}}, {128, {64, 64}}, {130, {64, 64, 2}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bytes);
        m->ClearLogs();
        // The test is written i + 1 < r.bytes because r.bytes is unsigned: r.bytes - 1 would wrap
        // for the row with 0 bytes.
        for (uint32_t i = 0; i + 1 < r.bytes; i += 2) UsbQueuePair(0xF0, static_cast<uint8_t>(i));
        if (r.bytes % 2 != 0) UsbQueueByte(0x21);  // plain data byte
        EXPECT_EQ(UsbFlushQueue(), 1);
        EXPECT_EQ(PacketSizes(), r.packets);
        EXPECT_EQ(usbQueueLen, 0u);
        EXPECT_TRUE(m->protocolErrors.empty());
    }
}

TEST_F(UsbTransport, FlushIgnoresFailuresAndStillEmptiesTheQueue) {
    UsbQueuePair(0x21, 1);
    UsbCloseDevice();  // every request now fails
    UsbQueuePair(0x21, 1);
    // The result is 1 here too, so a caller can't learn from it whether the bytes arrived.
    EXPECT_EQ(UsbFlushQueue(), 1);
    EXPECT_EQ(usbQueueLen, 0u);
}

TEST_F(UsbTransport, BulkReadGoesInAnnouncedChunksOf61440) {
    struct Row {
        uint32_t bytes;
        std::vector<uint32_t> chunks;
    };
    // 122881 is 2 * 61440 + 1, so it needs two full chunks and a third of one byte.
    const Row rows[] = {{1, {1}}, {61440, {61440}}, {61441, {61440, 1}}, {122881, {61440, 61440, 1}}};
    m->logBusCycles = false;
    // Entry 0x400 is register 0 of board 1 (0x400 >> 10 is 1). Its idle value differs from the 0
    // that dest is cleared to, so it marks the bytes that were really read.
    m->BridgeBus().board(1).reg0Idle = 0x5A;
    // One byte more than the longest row, so that dest[r.bytes] exists in each row and shows a
    // write past the end.
    std::vector<uint8_t> dest(122882);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bytes);
        m->ClearLogs();
        dest.assign(dest.size(), 0);
        UsbQueuePair(0x21, 0);  // pending writes leave first
        UsbBlockRead(0, 0x400, static_cast<int32_t>(r.bytes), dest.data());

        std::vector<uint32_t> announced, moved;
        // Requests and bulk reads in the order they happened: a request by its code, a bulk read
        // as 0.
        std::vector<uint8_t> order;
        for (const qsim::UsbEvent& e : m->usbLog) {
            if (e.kind == qsim::UsbEvent::BulkRead) {
                moved.push_back(e.size);
                order.push_back(0);
            } else if (e.kind == qsim::UsbEvent::Request) {
                order.push_back(e.code);
                if (e.code == 0x82) {
                    ASSERT_EQ(e.data.size(), 8u);
                    EXPECT_EQ(e.data[0], 0);  // board to host
                    EXPECT_EQ(e.data[2], 0);  // value byte
                    // The chunk length is little-endian in bytes 4 to 7: 61440 is 0xF000 and
                    // arrives as 00 F0 00 00.
                    announced.push_back(e.data[4] | e.data[5] << 8 | e.data[6] << 16 | e.data[7] << 24);
                }
            }
        }
        EXPECT_EQ(announced, r.chunks);
        EXPECT_EQ(moved, r.chunks);
        // The shortest transfer has four events: the queued pair, the address, the announcement
        // and the bulk read. The index accesses below depend on this.
        ASSERT_GE(order.size(), 4u);
        EXPECT_EQ(order[0], 0x83);  // the queued pair
        EXPECT_EQ(order[1], 0x83);  // the address
        EXPECT_EQ(m->Requests(0x83)[1].data, std::vector<uint8_t>{0x30});
        EXPECT_EQ(order[2], 0x82);
        EXPECT_EQ(dest[0], 0x5A);
        EXPECT_EQ(dest[r.bytes - 1], 0x5A);
        EXPECT_EQ(dest[r.bytes], 0);
        EXPECT_TRUE(m->protocolErrors.empty());
    }
}

TEST_F(UsbTransport, BulkFailuresEndTheTransfer) {
    // 61441 bytes need two chunks, so going on after the failed first one would show as a second
    // 0x82 request.
    std::vector<uint8_t> buf(61441);
    m->Faults().failBulk = 1;
    EXPECT_EQ(UsbBulkRead(buf.data(), 61441, 0), 0);
    EXPECT_EQ(m->Requests(0x82).size(), 1u) << "no second chunk after a failed one";
    m->ClearLogs();
    m->Faults().failBulkSetup = 1;
    EXPECT_EQ(UsbBulkWrite(buf.data(), 100, 0), 0);
    for (const qsim::UsbEvent& e : m->usbLog) EXPECT_NE(e.kind, qsim::UsbEvent::BulkWrite);
    m->Faults().shortBulk = 1;  // the reported count is not checked
    EXPECT_NE(UsbBulkWrite(buf.data(), 100, 0), 0);
    // A read of no bytes counts as success, unlike the failed transfers above, which give 0.
    EXPECT_NE(UsbBulkRead(buf.data(), 0, 0), 0);
    EXPECT_TRUE(m->protocolErrors.empty());
}

TEST_F(UsbTransport, ReadingRegister0OfAnyBoardQueuesAPauseAndSendsNothing) {
    for (uint16_t entry : {0x000, 0x400, 0x800, 0xC00}) {
        SCOPED_TRACE(entry);
        // A value other than 0, so the 0 expected from UsbReadReg can't have come from the
        // register.
        m->BridgeBus().board(entry >> 10).reg0Idle = 0x77;
        EXPECT_EQ(UsbReadReg(0, entry), 0);
        EXPECT_TRUE(m->usbLog.empty());
        ASSERT_EQ(usbQueueLen, 2u);
        EXPECT_EQ(usbQueue[0], 0xF0);
        EXPECT_EQ(usbQueue[1], 0x00);
        // Emptied by hand: a flush would send the pause and fill the log that the next entry
        // expects to be empty.
        usbQueueLen = 0;
    }
}

TEST_F(UsbTransport, ReadingRegister5OfBoard1FlushesAddressesAndReads) {
    UsbWriteReg(0, 0x405, 0x9C);
    EXPECT_TRUE(m->usbLog.empty()) << "writes are only queued";
    EXPECT_EQ(UsbReadReg(0, 0x405), 0x9C);
    // Three events: the queued write, the address byte alone, then the data read. The write has to
    // leave first, or the read would miss the new value.
    ASSERT_EQ(m->usbLog.size(), 3u);
    EXPECT_EQ(m->usbLog[0].code, 0x83);
    EXPECT_EQ(m->usbLog[0].data, (std::vector<uint8_t>{0x35, 0x9C}));
    EXPECT_EQ(m->usbLog[1].code, 0x83);
    EXPECT_EQ(m->usbLog[1].data, std::vector<uint8_t>{0x35});
    EXPECT_EQ(m->usbLog[2].code, 0x84);
    EXPECT_EQ(m->BridgeBus().board(1).reg[5], 0x9C);
}

TEST_F(UsbTransport, AFailedReadGivesFF) {
    m->Faults().failDataRead = 1;
    // UsbReadReg turns the failed read into 0xFF, a value a register could hold as well, so the
    // result alone doesn't reveal the failure.
    EXPECT_EQ(UsbReadReg(0, 0x003), 0xFF);
    EXPECT_EQ(UsbReadData(), 0x00);
}

TEST_F(UsbTransport, OnlyTheEightDirectAddressesPassUnchanged) {
    struct Row {
        uint16_t entry;
        uint8_t address;
    };
    // For plain board entries the address is 0x20 + 16 * board + register: 0x405 is board 1,
    // register 5, and gives 0x35; 0xC0B gives 0x5B. The direct addresses are matched on the whole
    // entry, since 0x1E0 becomes 0x27 although its low byte is 0xE0.
    const Row rows[] = {{0xE0, 0xE0}, {0xE1, 0xE1}, {0xD0, 0xD0}, {0xD1, 0xD1}, {0xC0, 0xC0}, {0xC1, 0xC1},
                        {0xB0, 0xB0}, {0xB1, 0xB1}, {0xE2, 0x25}, {0xC2, 0x25}, {0xF0, 0x23}, {0x1E0, 0x27},
                        {0x405, 0x35}, {0xC0B, 0x5B}, {0x008, 0x28}, {0x00C, 0x2C}};
    for (const Row& r : rows) UsbWriteReg(0x378, r.entry, 0x11);
    ASSERT_EQ(usbQueueLen, 2 * std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(usbQueue[2 * i], rows[i].address) << std::hex << rows[i].entry;
        EXPECT_EQ(usbQueue[2 * i + 1], 0x11);
    }
}

// A full queue is flushed before the next pair: nothing is lost and nothing
// is written past the end.
TEST_F(UsbTransport, TheQueueNeverOverflows) {
    m->logBusCycles = false;
    // One pair more than the queue holds, so the last write finds it full.
    const uint32_t pairs = kUsbQueueSize / 2 + 1;
    for (uint32_t i = 0; i < pairs; ++i) UsbWriteReg(0, 0x007, static_cast<uint8_t>(i));
    EXPECT_EQ(usbQueueLen, 2u) << "flushed when full";
    const std::size_t sentWhileFull = m->Requests(0x83).size();
    // Division rounded up: a last packet that is partly filled still counts as one.
    EXPECT_EQ(sentWhileFull, (kUsbQueueSize + kUsbPacket - 1) / kUsbPacket);
    UsbFlushQueue();
    std::size_t bytes = 0;
    for (std::size_t n : PacketSizes()) bytes += n;
    EXPECT_EQ(bytes, 2u * pairs);
    // The register keeps the last value written, so this also shows that the pair queued after the
    // automatic flush was sent last.
    EXPECT_EQ(m->BridgeBus().board(0).reg[7], static_cast<uint8_t>(pairs - 1));
    EXPECT_TRUE(m->protocolErrors.empty());
}

TEST_F(UsbTransport, StatusDataAndSpeedRequests) {
    EXPECT_TRUE(UsbBoardLoopback());
    int32_t speed = 0;
    EXPECT_EQ(UsbGetSpeed(&speed), 1);
    EXPECT_EQ(speed, 2);  // high speed
    EXPECT_TRUE(UsbWriteIndexed(0x10, 4));
    EXPECT_EQ(registerBlock.index, 0x10u);
    EXPECT_TRUE(UsbWriteData(0));
    EXPECT_EQ(registerBlock.index, 0x10u) << "only the indexed write sets the index";
    m->Faults().brokenLoopback = true;
    EXPECT_FALSE(UsbBoardLoopback());
    UsbCloseDevice();
    // A marker value: a failed speed request must leave the caller's variable as it was.
    speed = 7;
    EXPECT_EQ(UsbGetSpeed(&speed), 0);
    EXPECT_EQ(speed, 7);
    EXPECT_EQ(UsbReadStatus(), -1);
}

// Leaves Install to each test, because the device list has to be in the setup before the machine
// is built from it.
class UsbOpening : public HwTest {};

TEST_F(UsbOpening, StillImageDriverWithPairZeroTakesTheFirstDeviceUnasked) {
    qsim::MachineSetup s = qsim::MachineSetup::Usb(1);
    // The second field is the entry index that the log reports. Entry 4 is taken although its IDs
    // are 0x1234 and 0x5678, and entry 9, which has the bridge's IDs, isn't reached.
    s.devices = {{1, 0, 0x05E3, 0x013C, 0}, {2, 4, 0x1234, 0x5678, 0}, {2, 9, 0x05E3, 0x013C, 0}};
    Install(s);
    int32_t kind = kDriverStillImage;
    ASSERT_EQ(UsbOpenDevice(0, 0, &kind), 1);
    // A single event means that no identity request followed the open.
    ASSERT_EQ(m->usbLog.size(), 1u);
    EXPECT_EQ(m->usbLog[0].kind, qsim::UsbEvent::Open);
    EXPECT_EQ(m->usbLog[0].entryIndex, 4);
}

TEST_F(UsbOpening, IdentityDecidesWhichDeviceStaysOpen) {
    qsim::MachineSetup s = qsim::MachineSetup::Usb(1);
    s.devices = {{1, 0, 0x05E3, 0x0185, 0}, {1, 2, 0x05E3, 0x013C, 0}, {2, 0, 0x05E3, 0x013C, 0}};
    Install(s);
    int32_t kind = kDriverVendor;
    ASSERT_EQ(UsbOpenDevice(0x05E3, 0x013C, &kind), 1);
    // Entry 0 was opened too, but its product is 0x0185; it must have been closed again for one
    // handle to remain.
    EXPECT_EQ(qsys::OpenHandleCount(), 1u);
    EXPECT_EQ(m->usbLog.back().entryIndex, 2);
    // Missing names count as attempts: 0 has the wrong product, 1 doesn't exist and 2 matches.
    EXPECT_EQ(m->OpenAttempts(), 3u);

    kind = kDriverStillImage;
    ASSERT_EQ(UsbOpenDevice(0x05E3, 0x013C, &kind), 1);
    EXPECT_EQ(qsys::OpenHandleCount(), 1u) << "the device opened before is closed";
    EXPECT_EQ(m->usbLog.back().kind, qsim::UsbEvent::Identity);
    EXPECT_EQ(m->usbLog.back().ioctl, qsys::IOCTL_GET_DEVICE_IDS);

    // With each identity request failing, no device can be accepted, so the search runs through
    // all its names and must leave no handle open.
    m->Faults().failIdentity = -1;
    EXPECT_EQ(UsbOpenDevice(0x05E3, 0x013C, &kind), 0);
    EXPECT_EQ(qsys::OpenHandleCount(), 0u);
    EXPECT_EQ(m->OpenAttempts(), 3u + 1u + 127u) << "names 0 to 126";
}

}  // namespace
