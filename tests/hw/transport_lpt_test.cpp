// Parallel-port transport and SetupIO against the simulated ports.
#include <cstdint>
#include <vector>

#include "hw/transport_lpt.h"
#include "hw_fixture.h"

namespace {

using namespace quintar::hw;
using hwtest::HwTest;

class LptTransport : public HwTest {
protected:
    std::vector<qsim::PortAccess> Outs() const {
        std::vector<qsim::PortAccess> out;
        for (const qsim::PortAccess& a : m->portLog) {
            if (a.out) out.push_back(a);
        }
        return out;
    }
};

// One table entry can reach the bus as two addresses: 0x0405 gives 0x35 in both directions, while
// 0x00E1 is written at 0xE1 and read at 0x24. The rows go through the installed function pointers,
// and the link check shows that the SPP or EPP routine really ran the cycle.
TEST_F(LptTransport, WritesUseTheRawRuleReadsTheFormula) {
    struct Row {
        bool epp;
        uint16_t entry;
        bool write;
        uint8_t address;
    };
    const Row rows[] = {
        {false, 0x0405, true, 0x35}, {true, 0x0405, true, 0x35},  {false, 0x0405, false, 0x35},
        {false, 0x00E1, true, 0xE1}, {true, 0x00E1, true, 0xE1},  {false, 0x00E1, false, 0x24},
        {true, 0x00E1, false, 0x24}, {false, 0x0C0B, true, 0x5B}, {true, 0x0040, true, 0x40},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.epp ? "EPP " : "SPP ") << std::hex << r.entry << " " << r.write);
        Install(qsim::MachineSetup::Port(0x378, true, 15));
        InstallRoutines(r.epp ? Routines::Epp : Routines::Spp);
        if (r.write) {
            writeRegFn(0x378, r.entry, 0x42);
        } else {
            readRegFn(0x378, r.entry);
        }
        ASSERT_EQ(m->busLog.size(), 1u);
        EXPECT_EQ(m->busLog[0].address, r.address);
        EXPECT_EQ(m->busLog[0].write, r.write);
        EXPECT_EQ(m->busLog[0].link, r.epp ? qsim::Link::Epp : qsim::Link::Spp);
    }
}

// Every byte of an SPP cycle is written twice in a row.
TEST_F(LptTransport, SppWriteCycleOnThePort) {
    Install(qsim::MachineSetup::Port(0x278, false, 11));
    SppWriteReg(0x278, 0x0405, 0x9A);
    // Address 0x35 goes on the data port and is strobed by bit 3 of the control port (0xC5, 0xCD,
    // 0xC5); the data byte follows and is strobed by bit 1 (0xC7, 0xC5). The whole list is
    // compared, so the order counts too.
    const std::vector<std::pair<uint16_t, uint8_t>> want = {
        {0x278, 0x35}, {0x278, 0x35}, {0x27A, 0xC5}, {0x27A, 0xC5}, {0x27A, 0xCD}, {0x27A, 0xCD}, {0x27A, 0xC5},
        {0x27A, 0xC5}, {0x278, 0x9A}, {0x278, 0x9A}, {0x27A, 0xC7}, {0x27A, 0xC7}, {0x27A, 0xC5}, {0x27A, 0xC5}};
    std::vector<std::pair<uint16_t, uint8_t>> got;
    for (const qsim::PortAccess& a : Outs()) got.emplace_back(a.port, a.value);
    EXPECT_EQ(got, want);
}

// Register 3 of board 0 is bus address 0x23, so that is what the first sample holds; the routine
// must return the second, 0x6B.
TEST_F(LptTransport, SppReadTakesTheSecondByte) {
    Install(qsim::MachineSetup::Port(0x378, false, 13));
    m->PortBus(0x378)->board(0).reg[3] = 0x6B;
    EXPECT_EQ(SppReadReg(0x378, 3), 0x6B);
    // Two reads of the data lines: the first still sees the address byte.
    std::vector<uint8_t> reads;
    for (const qsim::PortAccess& a : m->portLog) {
        if (!a.out && a.port == 0x378) reads.push_back(a.value);
    }
    EXPECT_EQ(reads, (std::vector<uint8_t>{0x23, 0x6B}));
    ASSERT_EQ(m->busLog.size(), 1u);
    EXPECT_FALSE(m->busLog[0].write);
    EXPECT_EQ(m->portLog.back().port, 0x37A);
    EXPECT_EQ(m->portLog.back().value, 0xC5);
}

// The first stored byte is read before the first strobe: the data lines
// still read back the address. n strobes, the last one's byte not stored.
TEST_F(LptTransport, SppBlockReadFirstByteAndStrobes) {
    // With n = 4 the stream 10, 11, 12, 13 yields 0x30, 10, 11, 12: the echoed address takes slot
    // 0 and the 13 of the last strobe is dropped. With n = 1 the result is the echo alone.
    for (int n : {1, 4}) {
        SCOPED_TRACE(n);
        Install(qsim::MachineSetup::Port(0x378, true, 15));
        m->PortBus(0x378)->board(1).reg0Stream = {10, 11, 12, 13, 14};
        uint8_t dest[8] = {};
        SppBlockRead(0x378, 0x400, n, dest);
        EXPECT_EQ(dest[0], 0x30);
        for (int i = 1; i < n; ++i) EXPECT_EQ(dest[i], 9 + i);
        EXPECT_EQ(dest[n], 0);
        EXPECT_EQ(m->busLog.size(), static_cast<std::size_t>(n));
        for (const qsim::BusCycle& c : m->busLog) {
            EXPECT_EQ(c.address, 0x30);
            EXPECT_FALSE(c.write);
        }
        EXPECT_EQ(m->portLog.back().port, 0x37A);
        EXPECT_EQ(m->portLog.back().value, 0xC5);
    }
}

// Unlike the SPP block read, slot 0 is already stream data. The one port write is the address 0x50
// to base + 3; the reads that follow need no further output.
TEST_F(LptTransport, EppBlockReadOneAddressThenData) {
    Install(qsim::MachineSetup::Port(0x378, true, 15));
    m->PortBus(0x378)->board(3).reg0Stream = {1, 2, 3};
    uint8_t dest[3] = {};
    EppBlockRead(0x378, 0xC00, 3, dest);
    EXPECT_EQ(dest[0], 1);
    EXPECT_EQ(dest[2], 3);
    ASSERT_EQ(Outs().size(), 1u);
    EXPECT_EQ(Outs()[0].port, 0x37B);
    EXPECT_EQ(Outs()[0].value, 0x50);
}

TEST_F(LptTransport, PrtDectReportsThePortsThatEcho) {
    struct Row {
        std::vector<uint16_t> ports;
        uint8_t mask;
    };
    // Bit 0 stands for 0x3BC, bit 1 for 0x378 and bit 2 for 0x278, so all three together give 7.
    const Row rows[] = {{{0x378}, 2}, {{0x3BC}, 1}, {{0x278}, 4}, {{0x378, 0x278, 0x3BC}, 7}};
    for (const Row& r : rows) {
        qsim::MachineSetup s;
        for (uint16_t p : r.ports) s.ports.push_back(qsim::PortSetup{p, true, {}, std::nullopt});
        Install(s);
        EXPECT_EQ(prt_dect(), r.mask);
    }
    // Port access is granted here but no port exists, so a zero mask comes from the missing echo
    // and not from missing access.
    qsim::MachineSetup none;
    none.portAccess = true;
    Install(none);
    EXPECT_EQ(prt_dect(), 0);
}

TEST_F(LptTransport, WithoutPortAccessNoPortIsTouched) {
    Install(qsim::MachineSetup::Usb(1));  // no port access
    EXPECT_EQ(prt_dect(), 0);
    uint16_t ports[3] = {0x378, 0x278, 0x3BC}, portResult = 0;
    int32_t modeResult = 0;
    SetupIO(0, 2, &modeResult, &portResult, ports);
    SetupIO(1, 4, &modeResult, &portResult, ports);
    InstallRoutines(Routines::Spp);
    writeRegFn(0x378, 1, 1);
    // Without access a read answers 0xFF, and the log must stay empty through both SetupIO modes
    // and the raw block read as well.
    EXPECT_EQ(readRegFn(0x378, 1), 0xFF);
    uint8_t dest[2] = {};
    InstallRoutines(Routines::Raw);
    blockReadFn(0, 0x379, 2, dest);
    EXPECT_TRUE(m->portLog.empty());
}

// Neither set of routines touches the port, although a working one is installed, and block reads
// leave dest at 7. They differ in what a register read returns: 1 for NoPort, 0 for None.
TEST_F(LptTransport, NoPortAndNoneRoutines) {
    Install(qsim::MachineSetup::Port(0x378, true, 15));
    uint8_t dest[2] = {7, 7};
    InstallRoutines(Routines::NoPort);
    EXPECT_EQ(readRegFn(0x378, 1), 1);
    writeRegFn(0x378, 1, 1);
    blockReadFn(0x378, 0, 2, dest);
    InstallRoutines(Routines::None);
    EXPECT_EQ(readRegFn(0x378, 1), 0);
    blockReadFn(0x378, 0, 2, dest);
    EXPECT_EQ(dest[0], 7);
    EXPECT_TRUE(m->portLog.empty());
    LAPower();
    EXPECT_EQ(StartCaptureDLL(), 1);
}

// 0xBEEF and -1 are start values that make an untouched result visible. The first SetupIO argument
// is an index into ports.
class SetupIOTest : public HwTest {
protected:
    uint16_t ports[3] = {0x378, 0x278, 0x3BC};
    uint16_t portResult = 0xBEEF;
    int32_t modeResult = -1;
};

// Glitch n spoils one of the eight reads, which belongs to trial n / 2, and -1 spoils none. A
// single bad read is enough to end with Epp, yet ioMode and modeResult still say 2, so the
// installed routines are what tells the two outcomes apart.
TEST_F(SetupIOTest, Mode2KeepsSppOnlyWhenAllFourTrialsPass) {
    // Reads of register 1 in the test: two per trial.
    for (int glitch : {-1, 0, 1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(glitch);
        qsim::MachineSetup s = qsim::MachineSetup::Port(0x278, false, 11);
        s.ports[0].boards.loopbackGlitchRead = glitch;
        Install(s);
        SetupIO(1, 2, &modeResult, &portResult, ports);
        EXPECT_EQ(modeResult, 2);
        EXPECT_EQ(ioMode, 2);
        EXPECT_EQ(portResult, 0x278);
        EXPECT_EQ(driverKind, kDriverVendor);
        EXPECT_EQ(InstalledRoutines(), glitch < 0 ? Routines::Spp : Routines::Epp);
        EXPECT_EQ(m->PortBus(0x278)->board(0).reg1Reads, 8u) << "all four trials run";
    }
}

TEST_F(SetupIOTest, Mode8InstallsRawAccessAndLeavesThePortResult) {
    Install(qsim::MachineSetup::Port(0x378, true, 15));
    SetupIO(2, 8, &modeResult, &portResult, ports);
    EXPECT_EQ(modeResult, 8);
    EXPECT_EQ(ioMode, 8);
    EXPECT_EQ(portResult, 0xBEEF);
    EXPECT_EQ(InstalledRoutines(), Routines::Raw);
    // Raw access ignores the first argument: 0x1234 must not show up, and the write goes to 0x37A,
    // given as the register.
    writeRegFn(0x1234, 0x37A, 0xC4);  // the register is the I/O port
    EXPECT_EQ(m->portLog.back().port, 0x37A);
    EXPECT_EQ(m->portLog.back().value, 0xC4);
}

TEST_F(SetupIOTest, Mode4InstallsEppAndSetsTheControlRegister) {
    Install(qsim::MachineSetup::Port(0x3BC, true, 15));
    SetupIO(2, 4, &modeResult, &portResult, ports);
    EXPECT_EQ(portResult, 0x3BC);
    EXPECT_EQ(InstalledRoutines(), Routines::Epp);
    // Setting up this mode is a single write to the control port, base + 2, with no board test
    // beside it.
    ASSERT_EQ(m->portLog.size(), 1u);
    EXPECT_EQ(m->portLog[0].port, 0x3BE);
    EXPECT_EQ(m->portLog[0].value, 0xC4);
}

// Used to end the process; now nothing changes at all.
TEST_F(SetupIOTest, APortIndexOf3OrMoreChangesNothing) {
    Install(qsim::MachineSetup::Port(0x378, true, 15));
    // Mode 0x10 gives ioMode a known value that differs from each mode tried below. Index 3 is the
    // first one past the end of ports.
    SetupIO(0, 0x10, &modeResult, &portResult, ports);
    const int32_t modeBefore = modeResult;
    for (uint8_t mode : {1, 2, 4, 0x20, 0x40}) {
        SetupIO(3, mode, &modeResult, &portResult, ports);
        SetupIO(0xFFFF, mode, &modeResult, &portResult, ports);
        EXPECT_EQ(ioMode, 0x10);
        EXPECT_EQ(modeResult, modeBefore);
        EXPECT_EQ(portResult, 0xBEEF);
        EXPECT_EQ(InstalledRoutines(), Routines::None);
    }
    EXPECT_TRUE(m->portLog.empty());
}

TEST_F(SetupIOTest, WideEppModesAndOtherModes) {
    Install(qsim::MachineSetup::Port(0x378, true, 15));
    SetupIO(0, 0x20, &modeResult, &portResult, ports);
    EXPECT_EQ(InstalledRoutines(), Routines::Epp16);
    EXPECT_EQ(portResult, 0x378);
    SetupIO(1, 0x40, &modeResult, &portResult, ports);
    EXPECT_EQ(InstalledRoutines(), Routines::Epp32);
    EXPECT_EQ(portResult, 0x278);
    // A mode without routines of its own is still recorded, but the set from the previous call
    // stays installed.
    SetupIO(0, 0x33, &modeResult, &portResult, ports);
    EXPECT_EQ(ioMode, 0x33);
    EXPECT_EQ(modeResult, 0x33);
    EXPECT_EQ(InstalledRoutines(), Routines::Epp32);

    // Board 1, register 2 is 2 + 16 on the wide reads; whole words only,
    // between the two control sequences.
    struct Row {
        void (*read)(uint16_t, uint16_t, int32_t, uint8_t*);
        int32_t count;
        std::size_t bytes;
    };
    // Counts are rounded down to whole words: 5 bytes in 16-bit reads give 4, 7 in 32-bit reads
    // give 4, and 3 give none, though the control sequences and the address still go out.
    const Row rows[] = {{EppBlockRead16, 5, 4}, {EppBlockRead16, 8, 8}, {EppBlockRead32, 7, 4},
                        {EppBlockRead32, 8, 8}, {EppBlockRead32, 3, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.read == EppBlockRead16 ? "16" : "32") << "-bit, count " << r.count);
        m->ClearLogs();
        uint8_t dest[8] = {};
        r.read(0x378, 0x402, r.count, dest);
        std::vector<std::pair<uint16_t, int>> want = {{0x37A, 0x04}, {0x37A, 0x0F}, {0x37A, 0x00}, {0x37B, 0x12}};
        for (std::size_t i = 0; i < r.bytes; ++i) want.emplace_back(0x37C, -1);
        want.insert(want.end(), {{0x37A, 0x00}, {0x37A, 0x0B}, {0x37A, 0x00}});
        std::vector<std::pair<uint16_t, int>> got;
        // Reads are entered as -1 because their values do not matter here; a wide read shows up as
        // one entry per byte at base + 4.
        for (const qsim::PortAccess& a : m->portLog) got.emplace_back(a.port, a.out ? a.value : -1);
        EXPECT_EQ(got, want);
    }
}

TEST_F(SetupIOTest, Mode9TakesTheBridgeWhenItsBoardAnswers) {
    Install(qsim::MachineSetup::Usb(15));
    SetupIO(0, 9, &modeResult, &portResult, ports);
    EXPECT_EQ(ioMode, 9);
    EXPECT_EQ(InstalledRoutines(), Routines::Usb);
    EXPECT_EQ(portResult, 0xBEEF);

    // A bridge whose board test fails stays open; the slots stay.
    UsbCloseDevice();
    // Usb left over from the call above would hide the outcome, so the slots are reset before the
    // failing call.
    InstallRoutines(Routines::None);
    m->Faults().brokenLoopback = true;
    SetupIO(0, 9, &modeResult, &portResult, ports);
    EXPECT_EQ(InstalledRoutines(), Routines::None);
    EXPECT_TRUE(UsbDeviceOpen());
    EXPECT_EQ(ioMode, 9);
}

// In mode 9 a failed board test leaves the bridge open; mode 1 has to close it again and fall back
// to the parallel port, so one open must be matched by one close.
TEST_F(SetupIOTest, Mode1ClosesABridgeWhoseBoardTestFails) {
    qsim::MachineSetup s = qsim::MachineSetup::Usb(15);
    // Product 0x0185 is needed, since mode 1 skips the first identity, 0x013C, and would not open
    // that bridge at all.
    s.devices = {{1, 0, 0x05E3, 0x0185, 0}};
    s.bridges[0].faults.brokenLoopback = true;
    s.ports.push_back(qsim::PortSetup{0x378, false, qsim::BoardsSetup::ForCode(13), std::nullopt});
    Install(s);
    SetupIO(0, 1, &modeResult, &portResult, ports);
    std::size_t opens = 0, closes = 0;
    for (const qsim::UsbEvent& e : m->usbLog) {
        opens += e.kind == qsim::UsbEvent::Open ? 1 : 0;
        closes += e.kind == qsim::UsbEvent::Close ? 1 : 0;
    }
    EXPECT_EQ(opens, 1u);
    EXPECT_EQ(closes, 1u);
    EXPECT_EQ(m->OpenDevices(), 0u);
    EXPECT_FALSE(UsbDeviceOpen());
    EXPECT_EQ(ioMode, 1);
    EXPECT_EQ(InstalledRoutines(), Routines::Spp);
}

// portResult is set to the port in both cases, even when the bridge wins; ioMode then reads 9
// instead of the requested 1.
TEST_F(SetupIOTest, Mode1PrefersABridgeFromTheSecondIdentityOn) {
    for (uint16_t product : {0x013C, 0x0185}) {
        SCOPED_TRACE(product);
        qsim::MachineSetup s = qsim::MachineSetup::Usb(15);
        s.devices = {{1, 0, 0x05E3, product, 0}};
        s.ports.push_back(qsim::PortSetup{0x378, false, qsim::BoardsSetup::ForCode(13), std::nullopt});
        Install(s);
        SetupIO(0, 1, &modeResult, &portResult, ports);
        EXPECT_EQ(portResult, 0x378);
        const bool bridge = product == 0x0185;  // the first identity is skipped
        EXPECT_EQ(ioMode, bridge ? 9 : 1);
        EXPECT_EQ(InstalledRoutines(), bridge ? Routines::Usb : Routines::Spp);
        UsbCloseDevice();
    }
}

}  // namespace
