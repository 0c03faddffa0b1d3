// QUINTAR_SIM grammar, board codes, and the factory the platform calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/device.h"
#include "platform/sysinfo.h"
#include "sim/sim.h"

namespace {

// Checks how board codes and configuration text become a simulated machine, and how the platform
// picks that machine up. ForCode turns a code into board count, variant bits and generation;
// ParseSimConfig turns text into a setup of bridges, ports and devices, or fails with a reason.
// Those tests look at the setups alone. The factory tests put the text in the environment, reset
// the remembered backend choice, and then go through the platform calls, so the order of setting
// and resetting matters there.
TEST(SimBoardCodes, EachCodeGivesTheBoardsAndVariantBitsThatComposeIt) {
    struct Row {
        int code, count;
        bool bit5, bit7, bit6;
        int generation;
    };
    // The codes run in groups of five: 1 to 5 set bit 7 (generation 1), 6 to 10 set neither bit 7
    // nor bit 6, and 11 to 15 set bit 6 (both generation 2). Within a group the order is one
    // board, two boards, one and two with bit 5 clear, then four boards. Code 13, third in its
    // group, is one board with bit 5 clear and bit 6 set. Code 9 has no row.
    const Row rows[] = {
        {0, 0, true, false, true, 2},   // no board (the defaults of the rest)
        {1, 1, true, true, false, 1},   {2, 2, true, true, false, 1},   {3, 1, false, true, false, 1},
        {4, 2, false, true, false, 1},  {5, 4, true, true, false, 1},   {6, 1, true, false, false, 2},
        {7, 2, true, false, false, 2},  {8, 1, false, false, false, 2}, {10, 4, true, false, false, 2},
        {11, 1, true, false, true, 2},  {12, 2, true, false, true, 2},  {13, 1, false, false, true, 2},
        {14, 2, false, false, true, 2}, {15, 4, true, false, true, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        const qsim::BoardsSetup s = qsim::BoardsSetup::ForCode(r.code);
        EXPECT_EQ(s.count, r.count);
        // Without a board there are no variant bits to compare, so the rest of row 0 is not
        // checked.
        if (r.count == 0) continue;
        EXPECT_EQ(s.reg1Bit5, r.bit5);
        EXPECT_EQ(s.reg2Bit7, r.bit7);
        EXPECT_EQ(s.reg2Bit6, r.bit6);
        EXPECT_EQ(s.generation, r.generation);
        EXPECT_TRUE(s.directConfig);
    }
}

TEST(SimConfig, ValidValues) {
    {
        // A bare number means a high-speed USB bridge with that board code. One bridge appears as
        // two devices, one for each driver kind.
        const auto m = qsim::ParseSimConfig("15");
        ASSERT_TRUE(m);
        ASSERT_EQ(m->bridges.size(), 1u);
        EXPECT_EQ(m->bridges[0].boards.count, 4);
        EXPECT_FALSE(m->bridges[0].fullSpeed);
        ASSERT_EQ(m->devices.size(), 2u);  // Geneusb0 and Usbscan0
        EXPECT_EQ(m->devices[0].driverKind, 1);
        EXPECT_EQ(m->devices[1].driverKind, 2);
        EXPECT_EQ(m->devices[0].vendor, 0x05E3);
        EXPECT_EQ(m->devices[0].product, 0x013C);
        EXPECT_TRUE(m->ports.empty());
    }
    {
        // Letter case and the spaces around the parts are ignored.
        const auto m = qsim::ParseSimConfig(" USB:13 , Full ");
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->bridges[0].fullSpeed);
        EXPECT_EQ(m->bridges[0].boards.count, 1);
        EXPECT_FALSE(m->bridges[0].boards.reg1Bit5);
    }
    {
        // With no address given, the port base is 0x378. A port on its own brings no bridge.
        const auto m = qsim::ParseSimConfig("epp:13");
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->bridges.empty());
        ASSERT_EQ(m->ports.size(), 1u);
        EXPECT_EQ(m->ports[0].base, 0x378);
        EXPECT_TRUE(m->ports[0].epp);
    }
    {
        // The address after @ is read as hexadecimal without a prefix.
        const auto m = qsim::ParseSimConfig("spp@3bc:6,nodirect");
        ASSERT_TRUE(m);
        EXPECT_EQ(m->ports[0].base, 0x3BC);
        EXPECT_FALSE(m->ports[0].epp);
        EXPECT_FALSE(m->ports[0].boards.directConfig);
    }
    {
        // A plus sign joins one bridge and one port. Code 0 still creates the bridge, just with no
        // boards on it.
        const auto m = qsim::ParseSimConfig("usb:0+epp@278:15,nochain");
        ASSERT_TRUE(m);
        EXPECT_EQ(m->bridges[0].boards.count, 0);
        EXPECT_EQ(m->ports[0].base, 0x278);
        EXPECT_FALSE(m->ports[0].boards.chainWorks);
    }
    {
        const auto m = qsim::ParseSimConfig("15,hangafter=300");
        ASSERT_TRUE(m);
        // answerCalls is the number of calls the bridge still answers. failBulk stays 0, since the
        // hang is kept apart from the bulk faults.
        EXPECT_EQ(m->bridges[0].faults.answerCalls, 300);
        EXPECT_EQ(m->bridges[0].faults.failBulk, 0);
    }
    {
        const auto m = qsim::ParseSimConfig("15, bulkfailafter = 4");
        ASSERT_TRUE(m);
        EXPECT_EQ(m->bridges[0].faults.bulkFaultAfter, 4);
        // The option sets two fields: the threshold of 4 and a permanent fault, -1. An answerCalls
        // of -1 means that the bridge never stops answering.
        EXPECT_EQ(m->bridges[0].faults.failBulk, -1);
        EXPECT_EQ(m->bridges[0].faults.answerCalls, -1);
    }
    {
        const auto m = qsim::ParseSimConfig("13,bulkshortafter=0");
        ASSERT_TRUE(m);
        // Zero is a valid count and must not be taken for a missing value.
        EXPECT_EQ(m->bridges[0].faults.bulkFaultAfter, 0);
        EXPECT_EQ(m->bridges[0].faults.shortBulk, -1);
    }
}

TEST(SimConfig, InvalidValuesSayWhy) {
    // Besides bad codes such as 16 and unknown words, this covers parts that don't belong
    // together: an address on USB, full speed or hangafter on a port, and two ports or two
    // bridges. 3bd is no accepted base, and hangafter needs a number that is not negative.
    for (const char* text : {"", "16", "x", "usb@378:1", "epp:13,full", "spp:1+epp:2", "usb:1+usb:2", "par:3",
                             "epp@3bd:1", "1,turbo", "123", "15,hangafter", "15,hangafter=", "15,hangafter=-1",
                             "15,hangafter=x", "15,slowafter=3", "epp:13,hangafter=5"}) {
        SCOPED_TRACE(text);
        // Declared inside the loop, so a reason left by the previous text can't satisfy the check.
        std::string why;
        EXPECT_FALSE(qsim::ParseSimConfig(text, &why));
        EXPECT_FALSE(why.empty());
    }
}

// The environment variable and the backend choice are shared by the whole process, so this fixture
// puts both back after each test.
class SimFactory : public ::testing::Test {
protected:
    void TearDown() override {
        // The variable goes first: a choice made after the reset then finds it unset.
        unsetenv(qsys::kSimulatorEnvVar);
        qsys::ResetDeviceBackendChoice();
    }
    void Choose(const char* value) {
        setenv(qsys::kSimulatorEnvVar, value, 1);
        // The backend is chosen once and remembered, so a new value has no effect until the choice
        // is reset.
        qsys::ResetDeviceBackendChoice();
    }
};

TEST_F(SimFactory, TheEnvironmentChoosesTheMachineAndTheFamily) {
    Choose("15");
    // The platform hands out its general backend type. The cast gives null for any other backend,
    // which the assertion catches.
    auto m = std::dynamic_pointer_cast<qsim::Machine>(qsys::CurrentDeviceBackend());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->BridgeBus().setup().count, 4);
    EXPECT_FALSE(qsys::PortsAvailable());
    qsys::OsVersionInfo v;
    ASSERT_TRUE(qsys::GetVersionEx(&v));
    // The reported system follows the kind of machine: a USB machine reports the NT family without
    // port access, and a port machine the Windows 9x family with it.
    EXPECT_EQ(v.platformId, qsys::VER_PLATFORM_WIN32_NT);
    const qsys::Handle h = qsys::CreateFile("\\\\.\\Usbscan0");
    EXPECT_NE(h, qsys::INVALID_HANDLE_VALUE);
    qsys::CloseHandle(h);

    // Choosing again within one test replaces the machine, so m has to be fetched anew.
    Choose("epp:13");
    m = std::dynamic_pointer_cast<qsim::Machine>(qsys::CurrentDeviceBackend());
    ASSERT_TRUE(m);
    EXPECT_TRUE(qsys::PortsAvailable());
    ASSERT_TRUE(qsys::GetVersionEx(&v));
    EXPECT_EQ(v.platformId, qsys::VER_PLATFORM_WIN32_WINDOWS);
}

// The bridge that stops answering: every call after the n-th fails, and so
// does every bulk transfer.
TEST_F(SimFactory, ABridgeThatStopsAnsweringFailsEveryLaterCall) {
    Choose("15,hangafter=2");
    auto m = std::dynamic_pointer_cast<qsim::Machine>(qsys::CurrentDeviceBackend());
    ASSERT_TRUE(m);
    const qsys::Handle h = qsys::CreateFile("\\\\.\\Geneusb0");
    ASSERT_NE(h, qsys::INVALID_HANDLE_VALUE);
    uint8_t data = 0x10;
    qsys::IoBlock block{0x83, 1, 0};
    uint32_t n = 0;
    // With a limit of 2, calls 0 and 1 succeed and calls 2 and 3 fail. Opening the device above
    // does not count towards the limit.
    for (int call = 0; call < 4; ++call)
        EXPECT_EQ(m->Control(0, qsys::IOCTL_WRITE_REGISTERS, &block, sizeof block, nullptr, 0, &n, &data), call < 2)
            << call;
    uint8_t buffer[4] = {};
    EXPECT_FALSE(m->Read(0, buffer, 4, &n));
    qsys::CloseHandle(h);
}

// The program's machine keeps only recent log entries; a test's keeps all.
TEST_F(SimFactory, TheProgramsMachineBoundsItsLogs) {
    Choose("15");
    auto m = std::dynamic_pointer_cast<qsim::Machine>(qsys::CurrentDeviceBackend());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->logLimit, qsim::kProgramLogLimit);
    // Writing five times the limit forces the log to be trimmed repeatedly. This machine has no
    // port, yet the accesses are logged. The value is the low byte of i, so it wraps at 256.
    for (std::size_t i = 0; i < 5 * qsim::kProgramLogLimit; ++i) m->PortOut(0x378, static_cast<uint8_t>(i));
    EXPECT_LE(m->portLog.size(), qsim::kProgramLogLimit);
    // Trimming may drop many old entries at once, but at least half the limit has to remain. The
    // newest entry must survive, which the next check confirms by its value.
    EXPECT_GE(m->portLog.size(), qsim::kProgramLogLimit / 2);
    EXPECT_EQ(m->portLog.back().value, static_cast<uint8_t>(5 * qsim::kProgramLogLimit - 1));

    const auto tested = qsim::InstallMachine(qsim::MachineSetup::Usb(15));
    // A limit of 0 means no trimming, so a test can count its log entries exactly.
    EXPECT_EQ(tested->logLimit, 0u);
}

TEST_F(SimFactory, AValueThatDoesNotParseRunsWithoutDevices) {
    Choose("usb:99");
    // The message is printed while the backend is being chosen, so the capture has to start before
    // that call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(qsys::CurrentDeviceBackend(), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("QUINTAR_SIM=usb:99"), std::string::npos) << err;
    // With a null backend the platform calls still work: opening a device fails in the ordinary
    // way.
    EXPECT_EQ(qsys::CreateFile("\\\\.\\Geneusb0"), qsys::INVALID_HANDLE_VALUE);
}

}  // namespace
