// Oscilloscope board search over the simulated bridge and parallel ports,
// and the bridge's write queue.
#include <cstring>
#include <string>

#include "scope_fixture.h"

namespace {

using namespace scopetest;

// One machine and what the search must report for it. A result of 0 means no board. portCode is 4
// for the bridge and 1, 2 or 3 for ports 0x378, 0x278 and 0x3BC; linkKind is 1 for EPP, 2 for
// bidirectional, 3 and 4 for the bridge at full and high speed.
struct Case {
    const char* name;
    qsim::MachineSetup setup;
    int32_t osFlag;
    uint8_t result, portCode, linkKind, scopeLink;
    int32_t dataPort;  // element 28
};

qsim::MachineSetup Usb(int units, uint8_t options = 0, bool full = false) {
    return qsim::MachineSetup::ScopeUsb(Board(units, options), full);
}

qsim::MachineSetup Lpt(uint16_t base, bool epp, int units, uint8_t options = 0) {
    return qsim::MachineSetup::ScopePort(base, epp, Board(units, options));
}

// The setup only puts a one-unit bridge beside a two-unit port board. The loop-back fault belongs
// to the running machine, so a test sets it after Install and before Find. The unit counts differ
// so that the code tells which board answered: 27 for the bridge, 29 for the port.
qsim::MachineSetup BrokenBridgeAndPort() {
    qsim::MachineSetup s = Usb(1);
    s.ports = Lpt(0x378, true, 2).ports;
    return s;
}

qsim::MachineSetup PresenceLow() {
    qsim::MachineSetup s = Lpt(0x378, true, 1);
    s.ports[0].scope->presenceLow = true;
    return s;
}

class ScopeSearch : public ScopeTest {};

TEST_F(ScopeSearch, FindHardwareTable) {
    // Without option bits, one to four units give 27, 29, 30 and 31; 28 is one unit with option
    // bit 0. A search that finds nothing leaves the data port at 0x278.
    const Case cases[] = {
        {"bridge, high speed", Usb(1), 1, 27, 4, 4, gx::kLinkUsb, 0x3BC},
        {"bridge, full speed, still-image driver", Usb(2, 0, true), 2, 29, 4, 3, gx::kLinkUsb, 0x3BC},
        {"bridge, option bit 0", Usb(1, 0x1), 1, 28, 4, 4, gx::kLinkUsb, 0x3BC},
        {"bridge, four units", Usb(4), 1, 31, 4, 4, gx::kLinkUsb, 0x3BC},
        {"bridge fails the loop-back: ports searched", BrokenBridgeAndPort(), 1, 29, 1, 1, gx::kLinkEpp, 0x378},
        {"EPP port 0x3BC, three units", Lpt(0x3BC, true, 3), 1, 30, 3, 1, gx::kLinkEpp, 0x3BC},
        {"bidirectional port 0x278", Lpt(0x278, false, 1), 1, 27, 2, 2, gx::kLinkBidirectional, 0x278},
        {"four units on a bidirectional port", Lpt(0x378, false, 4), 1, 31, 1, 2, gx::kLinkBidirectional, 0x378},
        {"four units on an EPP port", Lpt(0x378, true, 4), 1, 31, 1, 1, gx::kLinkEpp, 0x378},
        {"echoing port, presence line low", PresenceLow(), 1, 0, 0, 0, gx::kLinkBidirectional, 0x278},
        {"port without a board", Lpt(0x378, true, 0), 1, 0, 0, 0, gx::kLinkBidirectional, 0x278},
        {"nothing there", qsim::MachineSetup::Empty(), 1, 0, 0, 0, gx::kLinkBidirectional, 0x278},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.setup);
        // The row is picked by its text: with that name reworded, the fault would not be set and
        // the bridge would answer first.
        if (std::string(c.name).find("fails the loop-back") != std::string::npos) m->Faults().brokenLoopback = true;
        // A filler other than 0 shows that the search itself writes the expected values, zeros
        // included, and does not rely on a cleared state block.
        std::fill(sb.begin(), sb.end(), 0xAA);
        const int32_t ret = Find(c.osFlag);
        EXPECT_EQ(result, c.result);
        // The model code is added to 0xFB00, so 29 gives 0xFB1D. When no board is found the sum
        // uses the model byte as the search left it, and no value is fixed for that byte.
        EXPECT_EQ(ret, 0xFB00 + (c.result == 0 ? sb[gx::kScopeModel] : c.result));
        EXPECT_EQ(sb[gx::kPortCode], c.portCode);
        EXPECT_EQ(sb[gx::kLinkKind], c.linkKind);
        EXPECT_EQ(sb[gx::kScopeLink], c.scopeLink);
        EXPECT_EQ(hw[gx::kPortData], c.dataPort);
        EXPECT_EQ(sb[gx::kScopeModel], c.result == 0 ? sb[gx::kScopeModel] : c.result);
        // The fields every search sets.
        EXPECT_EQ(sb[gx::kGainCorrection], 1);
        EXPECT_EQ(sb[gx::kSynthIndex], 255);
        EXPECT_EQ(hw[gx::kEquivStart], 0x80400);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(sb[gx::kChannelMap + k], k);
        EXPECT_EQ(hw[gx::kChannelSum], 0xFB00);
        EXPECT_EQ(hw[150], 0xFB00);
        EXPECT_TRUE(m->protocolErrors.empty()) << m->protocolErrors.front();
        if (c.portCode == 4) {
            // The bridge is told its board kind: indexed write 0x10 with 8.
            const auto indexed = m->Requests(0x8C);
            ASSERT_EQ(indexed.size(), 1u);
            EXPECT_EQ(indexed[0].index, 0x10u);
            EXPECT_EQ(indexed[0].data, std::vector<uint8_t>{8});
            EXPECT_EQ(hw[gx::kPortControl], 0x3BE);
            EXPECT_TRUE(m->BridgeScope()->powered());
        } else if (c.portCode != 0) {
            // The other port addresses are offsets from the data port: for 0x378 the control port
            // is 0x37A and element 35 is 0x37F.
            EXPECT_EQ(hw[gx::kPortControl], c.dataPort + 2);
            EXPECT_EQ(hw[35], c.dataPort + 7);
            EXPECT_TRUE(m->PortScope(static_cast<uint16_t>(c.dataPort))->powered());
            EXPECT_EQ(sb[gx::kParallelMode], c.linkKind == 1 ? 2 : 1);
        }
        qsys::ClearDeviceBackend();
    }
}

TEST_F(ScopeSearch, BridgeThatFailsTheLoopBackIsClosed) {
    Install(BrokenBridgeAndPort());
    m->Faults().brokenLoopback = true;
    Find();
    EXPECT_EQ(sb[gx::kPortCode], 1);
    // The port board was found after the bridge failed, so a count of 0 proves the search gave the
    // bridge's handle back before it went on.
    EXPECT_EQ(m->OpenDevices(), 0u);
    // Nothing was sent to the failed bridge's board.
    EXPECT_TRUE(m->Requests(0x83).empty());
}

// The same four-unit board at 0x378 is found with flag 1. With flag 2 the search must stop after
// the bridge, and the empty port log shows that it did not even probe.
TEST_F(ScopeSearch, UsbOnlyFamilyWithoutBridgeTouchesNoPort) {
    Install(Lpt(0x378, true, 4));
    Find(2);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(sb[gx::kPortCode], 0);
    EXPECT_EQ(sb[gx::kLinkKind], 0);
    EXPECT_TRUE(m->portLog.empty());
    EXPECT_EQ(hw[gx::kOsFlag], 2);
}

TEST_F(ScopeSearch, OptionBitsChooseTheLaterCodes) {
    struct Row {
        uint8_t options;  // bits 3-0
        int units;
        uint8_t code;
    };
    // Where both unit counts are listed for the same option bits, two units give the code one
    // above that of a single unit, such as 42 and 43 for 0x2.
    const Row rows[] = {
        {0x2, 1, 42}, {0x2, 2, 43}, {0x3, 1, 28}, {0x3, 2, 29}, {0x6, 1, 38}, {0x6, 2, 39},
        {0x7, 1, 28}, {0xB, 2, 29}, {0xF, 1, 34}, {0xF, 2, 35},
        // Bits 3 and 1 set, bit 0 clear: the code of the channel count.
        {0xA, 4, 31}, {0xE, 3, 30},
        // Without bit 1 the option bits keep the count's code.
        {0x1, 1, 28}, {0x4, 2, 29},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "options " << int(row.options) << ", units " << row.units);
        Install(Usb(row.units, row.options));
        Find();
        EXPECT_EQ(result, row.code);
        // The fields hold the masked bit in its place, not 0 or 1: options 0xA leave 0, 2, 0 and 8
        // in bits 0 to 3.
        EXPECT_EQ(sb[gx::kOptionBit0], row.options & 1);
        EXPECT_EQ(sb[gx::kOptionBit1], row.options & 2);
        EXPECT_EQ(sb[gx::kOptionBit1Copy], row.options & 2);
        EXPECT_EQ(sb[gx::kOptionBit2], row.options & 4);
        EXPECT_EQ(sb[gx::kOptionBit3], row.options & 8);
        qsys::ClearDeviceBackend();
    }
}

TEST_F(ScopeSearch, FindPortAndPower) {
    Install(Lpt(0x278, true, 1));
    Find();
    ASSERT_EQ(sb[gx::kPortCode], 2);
    EXPECT_EQ(FindPort(0x278), 1);
    EXPECT_EQ(FindPort(0x378), 0);  // absent port reads 0xFF
    qsim::ScopeBoard* board = m->PortScope(0x278);
    // Taken before the power goes off, so that the check below shows bit 2 cleared and the other
    // control bits unchanged.
    const uint8_t control = sb[gx::kControlShadow];
    PowerOff(hw.data(), sb.data());
    EXPECT_FALSE(board->powered());
    EXPECT_EQ(sb[gx::kControlShadow], control & ~0x04);
    // PowerOn has to let at least 50 ticks of the test clock pass before it returns.
    const uint32_t before = qsys::PeekTickCount();
    PowerOn(hw.data(), sb.data());
    EXPECT_TRUE(board->powered());
    EXPECT_GE(qsys::TickDiff(qsys::PeekTickCount(), before), 50);
}

// ------------------------------------------------------------------ queue

class ScopeQueue : public ScopeTest {
protected:
    // The search itself talks to the board through the queue. What it left is flushed first and
    // the logs cleared after that; in the other order those bytes would show up in the packets a
    // test counts.
    void SetUp() override {
        ScopeTest::SetUp();
        Install(Usb(2, 0x5));
        Find();
        ASSERT_EQ(sb[gx::kScopeLink], gx::kLinkUsb);
        gx::UsbFlushWriteQueue();
        m->ClearLogs();
        m->BridgeScope()->writes.clear();
    }
    // The size in bytes of each data packet sent to the board, in order, since request 0x83
    // carries the queue.
    std::vector<std::size_t> PacketSizes() const {
        std::vector<std::size_t> out;
        for (const qsim::UsbEvent& e : m->Requests(0x83)) out.push_back(e.data.size());
        return out;
    }
};

TEST_F(ScopeQueue, PortWritesAndReads) {
    // A control-port write goes with address 255; nothing is sent until a read.
    gx::WritePort(0x3BE, 0x0C);
    EXPECT_TRUE(m->Requests(0x83).empty());
    // The count is in bytes: one write queues an address and a value.
    EXPECT_EQ(gx::WriteQueueCount, 2);
    // A read of a port that is not a status command reads unit 0.
    const uint8_t status = gx::ReadPort(0x3BD);
    auto packets = m->Requests(0x83);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].data, (std::vector<uint8_t>{0xFF, 0x0C, 0xA6, 0x00}));
    EXPECT_EQ(status & 0x0F, 0x5);  // option bits, bits 6 and 7 restored
    EXPECT_EQ(status & 0xC0, 0);
    gx::ReadPort(0xB6);
    EXPECT_EQ(m->Requests(0x83).back().data, (std::vector<uint8_t>{0xB6, 0x00}));
    // A failed read gives 0xFF before the inversion.
    m->Faults().failDataRead = 1;
    // Bits 6 and 7 are inverted after the read, so 0xFF becomes 0x3F.
    EXPECT_EQ(gx::ReadPort(0xA6), 0x3F);
}

TEST_F(ScopeQueue, FlushSendsPiecesOf64) {
    struct Row {
        uint16_t bytes;
        std::vector<std::size_t> packets;
    };
    // The sizes lie on both sides of the 64-byte packet limit. An exact multiple sends no empty
    // packet after it, and an empty queue sends nothing.
    const Row rows[] = {{64, {64}}, {65, {64, 1}}, {128, {64, 64}}, {130, {64, 64, 2}}, {0, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        m->ClearLogs();
        // Filling the queue directly allows an odd count, which whole writes cannot give: with 65
        // bytes the last address travels alone in the second packet.
        for (uint16_t i = 0; i < row.bytes; ++i) gx::WriteQueue[i] = (i % 2 == 0) ? 0xFF : 0x0C;
        gx::WriteQueueCount = row.bytes;
        gx::UsbFlushWriteQueue();
        EXPECT_EQ(PacketSizes(), row.packets);
        EXPECT_EQ(gx::WriteQueueCount, 0);
    }
}

TEST_F(ScopeQueue, LongRunOfWritesLosesNothing) {
    // More pairs than a 16-bit count holds: every write arrives, in order.
    constexpr int kPairs = 40000;
    // 40000 pairs are 80000 bytes, beyond the 65535 a 16-bit count can hold, so the queue has to
    // empty itself along the way.
    for (int i = 0; i < kPairs; ++i) {
        gx::WritePort(0xA7, static_cast<uint8_t>(i));
        ASSERT_LE(gx::WriteQueueCount, gx::kWriteQueueLimit);
    }
    gx::UsbFlushWriteQueue();
    const std::vector<uint8_t> got = m->BridgeScope()->WritesTo(0xA7);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kPairs));
    // A lost or doubled pair would shift the later values by one. The step of 997 is no multiple
    // of 256, so the compared byte changes from one check to the next: 0, 229, 202.
    for (int i = 0; i < kPairs; i += 997) EXPECT_EQ(got[static_cast<std::size_t>(i)], static_cast<uint8_t>(i));
    EXPECT_EQ(got.back(), static_cast<uint8_t>(kPairs - 1));
    // The register keeps the last write, 39999 modulo 256, which is 63.
    EXPECT_EQ(m->BridgeScope()->unit(0).reg7, static_cast<uint8_t>(kPairs - 1));
}

}  // namespace
