// Board detection over simulated set-ups, and the small boundary services.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hw_fixture.h"
#include "platform/sysinfo.h"

namespace {

using namespace quintar::hw;
using hwtest::HwTest;

// Joins the bridge of one set-up with the port boards of another, to show which of them the search
// prefers. The first argument is a copy, so the caller's set-up stays as it was.
qsim::MachineSetup Both(qsim::MachineSetup usb, const qsim::MachineSetup& ports) {
    usb.ports = ports.ports;
    return usb;
}

// Takes direct configuration away from bridge and port boards alike. Bridge boards are still found
// this way, while port boards are not.
qsim::MachineSetup NoDirect(qsim::MachineSetup s) {
    for (auto& b : s.bridges) b.boards.directConfig = false;
    for (auto& p : s.ports) p.boards.directConfig = false;
    return s;
}

// The bridge itself still answers but its boards fail the chain test, so the search finds a link
// without a board. Port boards are not changed.
qsim::MachineSetup NoChain(qsim::MachineSetup s) {
    for (auto& b : s.bridges) b.boards.chainWorks = false;
    return s;
}

struct Case {
    const char* name;
    qsim::MachineSetup setup;
    int32_t platform;
    // Expected results: the board code, then the bytes at state[1007] and state[1008]. The port
    // code is 4 for the bridge and 1, 2 or 3 for ports 0x378, 0x278 and 0x3BC. The link kind is 1
    // for EPP, 2 for SPP, 3 for a full-speed bridge and 4 for a bridge that is not.
    uint8_t code, portCode, linkKind;
    uint16_t port;  // 0: not checked
    bool brokenLoopback = false;
};

class Detection : public HwTest {
protected:
    // Fills the outputs with values the search does not produce, so that a byte it fails to write,
    // or one it writes by mistake, can be told apart from a result.
    uint8_t Find(int32_t platform, uint8_t model = 0) {
        std::memset(state, 0xAA, sizeof state);
        port = 0x1111;
        found = 7;
        return FindBoard1(&port, table, shadow, 0, &found, model, platform, state);
    }
    uint8_t state[2048] = {};
    uint16_t port = 0;
    uint8_t found = 0;
};

TEST_F(Detection, SearchTable) {
    const auto usb = [](int code, bool full = false) { return qsim::MachineSetup::Usb(code, full); };
    const auto lpt = [](uint16_t base, bool epp, int code) { return qsim::MachineSetup::Port(base, epp, code); };
    // The bridge comes first and the ports serve as fallback, unless the platform is 2. A bridge
    // without a board keeps its port code and link kind while the board code is 0, unless a port
    // board is then found. A failed search leaves port 0x278.
    const Case cases[] = {
        {"bridge, full speed, one board V=1", usb(11, true), 1, 11, 4, 3, 0},
        {"code 6 is reported as 11", usb(6, true), 1, 11, 4, 3, 0},
        {"code 7 is reported as 12", usb(7), 1, 12, 4, 4, 0},
        {"one board V=2", usb(13), 1, 13, 4, 4, 0},
        {"two boards V=1", usb(12), 1, 12, 4, 4, 0},
        {"two boards V=2", usb(14), 1, 14, 4, 4, 0},
        {"four boards", usb(15), 1, 15, 4, 4, 0},
        {"base code 1", usb(1), 1, 1, 4, 4, 0},
        {"base code 3", usb(3), 1, 3, 4, 4, 0},
        {"base code 5", usb(5), 1, 5, 4, 4, 0},
        {"code 8", usb(8), 1, 8, 4, 4, 0},
        {"code 10", usb(10, true), 1, 10, 4, 3, 0},
        {"without direct configuration", NoDirect(usb(13)), 1, 13, 4, 4, 0},
        {"USB-only family takes the bridge", usb(15), 2, 15, 4, 4, 0},
        {"bridge loopback fails, EPP 0x378", Both(usb(15), lpt(0x378, true, 13)), 1, 13, 1, 1, 0x378, true},
        {"bridge without board, EPP 0x378", Both(usb(0), lpt(0x378, true, 13)), 1, 13, 1, 1, 0x378},
        {"EPP 0x278", lpt(0x278, true, 14), 1, 14, 2, 1, 0x278},
        {"no EPP at 0x3BC: SPP", lpt(0x3BC, false, 15), 1, 15, 3, 2, 0x3BC},
        {"no EPP at 0x378: SPP", lpt(0x378, false, 11), 1, 11, 1, 2, 0x378},
        {"parallel boards must loop back", NoDirect(lpt(0x378, true, 13)), 1, 0, 0, 0, 0x278},
        {"bridge answers, no board: link kept", NoChain(usb(15, true)), 1, 0, 4, 3, 0x278},
        {"bridge answers, no board, EPP board", Both(NoChain(usb(15)), lpt(0x378, true, 11)), 1, 11, 1, 1, 0x378},
        {"nothing there", qsim::MachineSetup::Empty(), 1, 0, 0, 0, 0x278},
        {"USB-only family, no bridge", qsim::MachineSetup::Empty(), 2, 0, 0, 0, 0x278},
        {"USB-only family ignores port boards", lpt(0x378, true, 15), 2, 0, 0, 0, 0x278},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.setup);
        // Faults belong to the simulated machine, so this has to follow Install.
        if (c.brokenLoopback) m->Faults().brokenLoopback = true;
        EXPECT_EQ(Find(c.platform), c.code);
        EXPECT_EQ(state[1007], c.portCode);
        EXPECT_EQ(state[1008], c.linkKind);
        // The bytes on both sides of the two results must keep the fill value.
        EXPECT_EQ(state[1006], 0xAA);
        EXPECT_EQ(state[1009], 0xAA);
        if (c.port != 0) {
            EXPECT_EQ(port, c.port);
        }
        // Port code 4 alone is not enough: it is also reported for a bridge with no board behind
        // it.
        const bool usbFound = c.code != 0 && c.portCode == 4;
        EXPECT_EQ(qsys::OpenHandleCount(), usbFound ? 1u : 0u) << "a bridge is never left open";
        // The mode follows the board, not the link: with no board it is SPP even when a bridge
        // answered.
        EXPECT_EQ(ioMode, c.code == 0 ? kModeSpp : usbFound ? kModeUsb : c.linkKind == 1 ? kModeEpp : kModeSpp);
        if (c.platform == 2) {
            EXPECT_TRUE(m->portLog.empty()) << "no port I/O on the USB-only family";
        }
        EXPECT_TRUE(m->protocolErrors.empty()) << m->protocolErrors.front();
        // The next row counts open handles again, so this row's bridge must be closed first.
        UsbCloseDevice();
    }
}

TEST_F(Detection, TheSearchLeavesTheBoardsAndTheLibraryReady) {
    Install(qsim::MachineSetup::Usb(15, true));
    ASSERT_EQ(Find(1), 15);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(directBoard, 1);
    EXPECT_EQ(InstalledRoutines(), Routines::Usb);
    // Table entries are indexed by slot times 4 plus board. Bits 10 and up hold the board and the
    // low bits the register: 3 x 0x400 + 5 = 0xC05. Slot 12 of board 1 leads to register 8, hence
    // 0x408.
    EXPECT_EQ(table[5 * 4 + 3], 0xC05);
    EXPECT_EQ(table[12 * 4 + 1], 0x408);
    // The chain test stops at positions 2 and 3, which get the search word.
    qsim::Bus& bus = m->BridgeBus();
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(bus.board(b).synthLatchA.bits, b >= 2 ? 22u : 0u);
        if (b >= 2) {
            EXPECT_EQ(bus.board(b).synthLatchA.word, 0x2D7C08u);
        }
    }
    // Latch B of every board went through register 0 and the strobe
    // (model code 0) with bits 3-7 set.
    for (int b = 0; b < 4; ++b) EXPECT_EQ(bus.board(b).latchB & 0xF8, 0xF8);
    // The last pair went directly to board 0: slot 10 with bit 4 cleared.
    EXPECT_FALSE(m->Events(qsim::Unit::PairDirect).empty());
    // The two paths exclude each other; BoardsWithoutDirectConfigurationTakeTheSerialPair checks
    // the reverse case.
    EXPECT_TRUE(m->Events(qsim::Unit::PairSerial).empty());
}

// The port whose echo probe passes gets control 0xC4 before its first EPP
// cycle; the absent port 0x378 gets nothing.
TEST_F(Detection, TheEppSearchSetsTheControlRegisterBeforeItsFirstCycle) {
    Install(qsim::MachineSetup::Port(0x278, true, 14));
    ASSERT_EQ(Find(1), 14);
    std::vector<uint8_t> controls;
    // The length of the log stands for "not seen". If neither kind of access occurs the two stay
    // equal and the final comparison fails.
    std::size_t firstEpp = m->portLog.size(), firstControl = m->portLog.size();
    for (std::size_t i = 0; i < m->portLog.size(); ++i) {
        const qsim::PortAccess& a = m->portLog[i];
        // 0x37A is the control register of the port at 0x378, two above its base.
        EXPECT_NE(a.port, 0x37A);
        if (a.port == 0x27A && a.out) {
            controls.push_back(a.value);
            firstControl = std::min(firstControl, i);
        }
        // Base + 3 and base + 4 are the EPP address and data registers, so an access to either is
        // an EPP cycle.
        if (a.port == 0x27B || a.port == 0x27C) firstEpp = std::min(firstEpp, i);
    }
    // Compares the whole list, so a second control write would fail even with the same value.
    EXPECT_EQ(controls, std::vector<uint8_t>{0xC4});
    EXPECT_LT(firstControl, firstEpp);
}

TEST_F(Detection, BoardsWithoutDirectConfigurationTakeTheSerialPair) {
    Install(NoDirect(qsim::MachineSetup::Usb(13)));
    ASSERT_EQ(Find(1), 13);
    EXPECT_EQ(directBoard, 0);
    const std::vector<qsim::Latched> pairs = m->Events(qsim::Unit::PairSerial);
    // Must hold before front() is used below.
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.front().value, 0x0003u) << "slot 10 with bit 4 clear, slot 11 = 3";
    EXPECT_TRUE(m->Events(qsim::Unit::PairDirect).empty());
}

TEST_F(Detection, EveryRequestAfterTheBridgeSetUpCarriesIndex0x10) {
    Install(qsim::MachineSetup::Usb(15));
    ASSERT_EQ(Find(1), 15);
    // One more access after the search, to show that the index also holds in later use. 0x401 is
    // register 1 of board 1.
    UsbReadReg(0, 0x401);
    bool setUp = false;
    std::size_t after = 0;
    for (const qsim::UsbEvent& e : m->usbLog) {
        if (e.kind != qsim::UsbEvent::Request) continue;
        if (e.code == 0x8C) {
            EXPECT_EQ(e.data, std::vector<uint8_t>{4});
            // Set before the index is checked, so the set-up request 0x8C must itself carry 0x10
            // already.
            setUp = true;
        }
        EXPECT_EQ(e.index, setUp ? 0x10u : 0u) << std::hex << int(e.code);
        if (setUp) ++after;
    }
    EXPECT_TRUE(setUp);
    // Makes sure that a fair number of requests was really checked after the set-up.
    EXPECT_GT(after, 10u);
}

// A second search may not add a handle to the one the first left open. Both the platform's handle
// count and the simulated machine's own count are checked.
TEST_F(Detection, ARepeatedSearchKeepsOneDeviceOpen) {
    Install(qsim::MachineSetup::Usb(15));
    EXPECT_EQ(Find(1), 15);
    EXPECT_EQ(Find(1), 15);
    EXPECT_EQ(qsys::OpenHandleCount(), 1u);
    EXPECT_EQ(m->OpenDevices(), 1u);
}

// Calls FindBoard without the search around it, so ioMode is set by hand. In raw mode the code
// comes back as read; otherwise 6 becomes 11 and 7 becomes 12.
TEST_F(Detection, TheRawPortModeKeepsCodes6And7) {
    for (int code : {6, 7}) {
        Install(qsim::MachineSetup::Usb(code));
        UseBridge();
        uint8_t flag = 0;
        ioMode = kModeRaw;
        EXPECT_EQ(FindBoard(0, table, shadow, 0, &flag, 0), code);
        // Only the mode changes; the same boards are still reached through the bridge.
        ioMode = kModeEpp;
        EXPECT_EQ(FindBoard(0, table, shadow, 0, &flag, 0), code + 5);
        EXPECT_EQ(flag, 1);
        UsbCloseDevice();
    }
}

// Model code 13 makes the search write latches through register 13, where model code 0 goes
// through register 0 and a strobe. One such write is enough as proof.
TEST_F(Detection, TheSearchModelCodeChoosesTheLatchPath) {
    Install(qsim::MachineSetup::Usb(15));
    ASSERT_EQ(Find(1, 13), 15);
    bool register13 = false;
    for (const qsim::BusCycle& c : m->BoardCycles()) register13 = register13 || (c.write && c.reg == 13);
    EXPECT_TRUE(register13);
}

// What the program does at start with QUINTAR_SIM set: the family from the
// version record, then the search.
class DetectionFromEnvironment : public Detection {
protected:
    // The variable and the chosen backend both outlive the test. The device is closed while its
    // own backend is still current, and the variable is removed before the reset so that the next
    // choice is made without it.
    void TearDown() override {
        UsbCloseDevice();
        unsetenv(qsys::kSimulatorEnvVar);
        qsys::ResetDeviceBackendChoice();
    }
};

TEST_F(DetectionFromEnvironment, QuintarSim15FindsFourBoardsOfCode15) {
    struct Row {
        const char* value;
        uint8_t code, portCode, linkKind;
        uint32_t family;
    };
    // The family follows from the set-up: a bridge with boards reports the NT family, while the
    // port set-ups report the other one, since the search ignores ports on NT. "spp@3bc:6" is read
    // as code 6 and reported as 11.
    const Row rows[] = {
        {"15", 15, 4, 4, qsys::VER_PLATFORM_WIN32_NT},
        {"usb:15,full", 15, 4, 3, qsys::VER_PLATFORM_WIN32_NT},
        {"epp:13", 13, 1, 1, qsys::VER_PLATFORM_WIN32_WINDOWS},
        {"spp@3bc:6", 11, 3, 2, qsys::VER_PLATFORM_WIN32_WINDOWS},
        {"usb:0+epp@278:15", 15, 2, 1, qsys::VER_PLATFORM_WIN32_WINDOWS},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        UsbCloseDevice();
        setenv(qsys::kSimulatorEnvVar, r.value, 1);
        // The backend choice is remembered, so a new value of the variable takes effect only after
        // this reset.
        qsys::ResetDeviceBackendChoice();
        qsys::OsVersionInfo v;
        ASSERT_TRUE(qsys::GetVersionEx(&v));
        EXPECT_EQ(v.platformId, r.family);
        EXPECT_EQ(Find(static_cast<int32_t>(v.platformId)), r.code);
        EXPECT_EQ(state[1007], r.portCode);
        EXPECT_EQ(state[1008], r.linkKind);
        auto machine = std::dynamic_pointer_cast<qsim::Machine>(qsys::CurrentDeviceBackend());
        // Any backend other than the simulator gives a null pointer here, and the next line would
        // dereference it.
        ASSERT_TRUE(machine);
        EXPECT_TRUE(machine->protocolErrors.empty());
    }
}

TEST(HwServices, BufferLengths) {
    int32_t lengths[24] = {};
    SetBufLenFull(lengths, 3, 100);
    EXPECT_EQ(GetBufLenFull(lengths, 3), 100);
    struct Row {
        int32_t offset, result;
    };
    // The result is the length less the offset, with the offset limited to 128 and the result to 0
    // or more. For a length of 100, offset 20 gives 80, 128 gives 0 instead of -28, and -5 gives
    // 105.
    for (const Row& r : {Row{500, 0}, Row{20, 80}, Row{128, 0}, Row{0, 100}, Row{-5, 105}}) {
        EXPECT_EQ(GetBufLenDisp(3, lengths, r.offset), r.result) << r.offset;
    }
    SetBufLenFull(lengths, 5, 1000);
    // Shows the limit on the offset by itself: 1000 - 128 = 872, not 500.
    EXPECT_EQ(GetBufLenDisp(5, lengths, 500), 872);
}

// The number is returned, and both strings go into buffers that the caller supplies. The version
// text prints the same number with six decimals.
TEST(HwServices, Version) {
    char name[32] = {}, version[32] = {};
    EXPECT_DOUBLE_EQ(GetDLLVersion(name, version), 0.1);
    EXPECT_STREQ(name, "Quintar");
    EXPECT_STREQ(version, "DLL ver 0.100000");
}

}  // namespace
