/*
 * Tests the layer that offers Windows-style device calls and port access and passes them to a
 * replaceable back end. In most tests that is FakeMachine, which records each request and answers
 * with fixed values, so a call can be followed from the handle to the back end's own device number
 * and back. The back end in use is state shared by all tests: it is set directly, or made by a
 * registered factory at the first device call when an environment variable asks for it. DeviceTest
 * therefore saves and restores the factory and the variable around every test.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"

namespace {

using namespace qsys;

// A machine with one bridge "\\.\Geneusb2" and a byte store as its ports.
class FakeMachine : public DeviceBackend {
public:
    // One recorded request. Input and written bytes are copied, so a test can look at them after
    // the caller's buffers have changed or gone.
    struct Call {
        std::string what;
        // The number that Open returned, not the handle the caller holds.
        int device = -1;
        uint32_t code = 0;
        std::vector<uint8_t> in;
        std::vector<uint8_t> data;  // writeData or the bytes written
        // Size of the caller's output buffer, or the bytes asked for in a read; 0 for a write.
        uint32_t outSize = 0;
    };

    int Open(const std::string& name) override {
        // Recorded before the name is judged, so failed attempts appear in the list too.
        opened.push_back(name);
        // Each open of this name gives the same number 7, so two handles can share one device
        // number.
        if (name == "\\\\.\\Geneusb2") return 7;
        return -1;
    }
    bool Control(int device, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                 uint32_t* returned, const void* writeData) override {
        Call c{"control", device, code, {}, {}, outSize};
        // Some requests, such as the one for the descriptor, have no input, and in is then null.
        if (in != nullptr) c.in.assign(static_cast<const uint8_t*>(in), static_cast<const uint8_t*>(in) + inSize);
        // The size is checked first because a whole IoBlock is copied out of the input below.
        if (code == IOCTL_WRITE_REGISTERS && inSize == sizeof(IoBlock)) {
            IoBlock block;
            std::memcpy(&block, in, sizeof block);
            const auto* bytes = static_cast<const uint8_t*>(writeData);
            // The length of the written data comes from the block, and just its low byte counts: 4
            // copies four bytes, 256 would copy none.
            c.data.assign(bytes, bytes + (block.length & 0xFF));
        }
        // Stored before any answer is chosen, so requests that end in failure are logged as well.
        calls.push_back(c);
        if (code == IOCTL_READ_REGISTERS) {
            // Byte i becomes 0xA0 + i, which makes the order visible; a read of one byte gives
            // 0xA0.
            for (uint32_t i = 0; i < outSize; ++i) static_cast<uint8_t*>(out)[i] = static_cast<uint8_t>(0xA0 + i);
            if (returned != nullptr) *returned = outSize;
            return true;
        }
        // A buffer too small for the whole descriptor falls through to the last return and fails.
        if (code == IOCTL_GENEUSB_DESCRIPTOR && outSize >= kUsbDeviceDescriptorSize) {
            // The first two bytes are the descriptor's length, 18, and its type, 1; the rest start
            // as 0. The IDs below are stored low byte first, so E3 05 is vendor 0x05E3.
            uint8_t d[kUsbDeviceDescriptorSize] = {18, 1};
            d[kUsbDescriptorVendorOffset] = 0xE3;
            d[kUsbDescriptorVendorOffset + 1] = 0x05;
            d[kUsbDescriptorProductOffset] = 0x3C;
            d[kUsbDescriptorProductOffset + 1] = 0x01;
            std::memcpy(out, d, sizeof d);
            if (returned != nullptr) *returned = sizeof d;
            return true;
        }
        // A register write succeeds without touching returned; codes not handled above fail.
        return code == IOCTL_WRITE_REGISTERS;
    }
    bool Read(int device, void* buffer, uint32_t size, uint32_t* done) override {
        calls.push_back(Call{"read", device, 0, {}, {}, size});
        // The whole buffer is filled and reported as done, so this fake has no short reads.
        std::memset(buffer, 0x5A, size);
        if (done != nullptr) *done = size;
        return true;
    }
    bool Write(int device, const void* buffer, uint32_t size, uint32_t* done) override {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        calls.push_back(Call{"write", device, 0, {}, std::vector<uint8_t>(bytes, bytes + size), 0});
        if (done != nullptr) *done = size;
        return true;
    }
    void Close(int device) override { closed.push_back(device); }
    bool HasPorts() const override { return true; }
    uint8_t PortIn(uint16_t port) override {
        // Looked up with find, because ports[port] would add an entry for a port that was just
        // read, and PortsGoToTheBackEnd counts the entries.
        const auto it = ports.find(port);
        return it == ports.end() ? 0xFF : it->second;
    }
    void PortOut(uint16_t port, uint8_t value) override { ports[port] = value; }

    std::vector<std::string> opened;
    std::vector<Call> calls;
    std::vector<int> closed;
    std::map<uint16_t, uint8_t> ports;
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* env = std::getenv(kSimulatorEnvVar);
        // Kept apart from the text, since a variable set to nothing isn't the same as one that is
        // not set.
        hadEnv_ = env != nullptr;
        // Copied, because a later setenv may invalidate the pointer that getenv gave.
        if (hadEnv_) env_ = env;
        // Registering returns the factory registered before, so the current one is read by
        // replacing it with null and then put back.
        factory_ = RegisterBackendFactory(nullptr);  // the simulator's, when built in
        RegisterBackendFactory(factory_);
    }
    void TearDown() override {
        // Drops a back end that the test left installed, so the next test doesn't inherit it.
        ClearDeviceBackend();
        RegisterBackendFactory(factory_);
        if (hadEnv_) {
            setenv(kSimulatorEnvVar, env_.c_str(), 1);
        } else {
            unsetenv(kSimulatorEnvVar);
        }
    }

private:
    BackendFactory factory_ = nullptr;
    bool hadEnv_ = false;
    std::string env_;
};

TEST_F(DeviceTest, LayoutsOfTheDriverRecords) {
    // These records cross the driver interface as raw bytes, so sizes and offsets are part of the
    // contract: four fields, four bytes apart, with no padding.
    EXPECT_EQ(sizeof(IoBlock), 16u);
    EXPECT_EQ(offsetof(IoBlock, code), 0u);
    EXPECT_EQ(offsetof(IoBlock, length), 4u);
    EXPECT_EQ(offsetof(IoBlock, address), 8u);
    EXPECT_EQ(offsetof(IoBlock, index), 12u);
    EXPECT_EQ(sizeof(UsbDeviceIds), 8u);
    EXPECT_EQ(IOCTL_READ_REGISTERS, 0x8000200Cu);
    EXPECT_EQ(IOCTL_WRITE_REGISTERS, 0x80002010u);
    EXPECT_EQ(IOCTL_GENEUSB_DESCRIPTOR, 0x80002000u);
    EXPECT_EQ(IOCTL_GET_DEVICE_IDS, 0x80002018u);
}

TEST_F(DeviceTest, NoDevicesWithoutABackEnd) {
    ClearDeviceBackend();
    EXPECT_EQ(CurrentDeviceBackend(), nullptr);
    EXPECT_EQ(CreateFile("\\\\.\\Geneusb0"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFile("\\\\.\\Usbscan0"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFile("/etc/passwd"), INVALID_HANDLE_VALUE);  // never the file system
    EXPECT_EQ(CreateFile(nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenHandleCount(), 0u);
}

TEST_F(DeviceTest, CallsOnAnInvalidHandleFail) {
    SetDeviceBackend(std::make_shared<FakeMachine>());
    uint8_t buffer[4] = {};
    // A marker: the call must set the count to 0 even when it fails, so that a caller can't take
    // an old count for a result.
    uint32_t n = 99;
    EXPECT_FALSE(DeviceIoControl(INVALID_HANDLE_VALUE, IOCTL_READ_REGISTERS, nullptr, 0, buffer, 1, &n));
    EXPECT_EQ(n, 0u);
    n = 99;
    EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, buffer, 4, &n));
    EXPECT_EQ(n, 0u);
    // A handle that was not given out fails just like INVALID_HANDLE_VALUE, and so does 0 below.
    EXPECT_FALSE(WriteFile(12345, buffer, 4, &n));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(CloseHandle(0));
}

TEST_F(DeviceTest, OpenRoutesByNameAndFailsForUnknownDevices) {
    FakeMachine machine;
    // Passed as a plain pointer to a local object, so the back end must be cleared before this
    // function returns; TearDown would come too late.
    SetDeviceBackend(&machine);
    EXPECT_EQ(CreateFile("\\\\.\\Geneusb0"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFile("\\\\.\\Geneusb1"), INVALID_HANDLE_VALUE);
    const Handle h = CreateFile("\\\\.\\Geneusb2");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_GT(h, 0);
    // Handles are positive multiples of 4, in the way of Windows, so they can't be confused with
    // the back end's device number 7.
    EXPECT_EQ(h % 4, 0);
    EXPECT_EQ(machine.opened, (std::vector<std::string>{"\\\\.\\Geneusb0", "\\\\.\\Geneusb1", "\\\\.\\Geneusb2"}));
    EXPECT_EQ(OpenHandleCount(), 1u);

    // Opening the same name again gives a handle of its own, and each must be closed separately.
    const Handle h2 = CreateFile("\\\\.\\Geneusb2");
    EXPECT_NE(h2, h);
    EXPECT_EQ(OpenHandleCount(), 2u);

    EXPECT_TRUE(CloseHandle(h));
    // The back end is told its own number, not the handle.
    EXPECT_EQ(machine.closed, (std::vector<int>{7}));
    EXPECT_FALSE(CloseHandle(h));  // already closed
    EXPECT_TRUE(CloseHandle(h2));
    EXPECT_EQ(OpenHandleCount(), 0u);
    ClearDeviceBackend();
}

TEST_F(DeviceTest, RegisterReadPassesTheBlockAndFillsTheOutputBuffer) {
    auto machine = std::make_shared<FakeMachine>();
    SetDeviceBackend(machine);
    const Handle h = CreateFile("\\\\.\\Geneusb2");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    // address is left unset here, and the zero bytes expected for it below show that it starts as
    // 0.
    IoBlock block;
    block.code = 0x84;
    block.length = 1;
    block.index = 0x10;
    uint8_t data = 0;
    uint32_t returned = 0;
    ASSERT_TRUE(DeviceIoControl(h, IOCTL_READ_REGISTERS, &block, sizeof block, &data, 1, &returned));
    EXPECT_EQ(data, 0xA0);
    EXPECT_EQ(returned, 1u);

    ASSERT_EQ(machine->calls.size(), 1u);
    const FakeMachine::Call& c = machine->calls[0];
    EXPECT_EQ(c.what, "control");
    EXPECT_EQ(c.device, 7);
    EXPECT_EQ(c.code, IOCTL_READ_REGISTERS);
    EXPECT_EQ(c.outSize, 1u);
    // The block as raw little-endian bytes: code at 0, length at 4, address at 8, index at 12.
    const std::vector<uint8_t> expectedBlock = {0x84, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0};
    EXPECT_EQ(c.in, expectedBlock);
    CloseHandle(h);
}

TEST_F(DeviceTest, RegisterWriteCarriesItsDataBesideTheBlock) {
    auto machine = std::make_shared<FakeMachine>();
    SetDeviceBackend(machine);
    const Handle h = CreateFile("\\\\.\\Geneusb2");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    const uint8_t pairs[4] = {0x21, 0x00, 0x22, 0x55};
    IoBlock block;
    block.code = 0x83;
    block.length = sizeof pairs;
    // The block holds just the length of the data; the bytes themselves go in the extra last
    // argument. The input therefore stays at 16 bytes, as checked below.
    ASSERT_TRUE(DeviceIoControl(h, IOCTL_WRITE_REGISTERS, &block, sizeof block, nullptr, 0, nullptr, pairs));
    ASSERT_EQ(machine->calls.size(), 1u);
    EXPECT_EQ(machine->calls[0].data, std::vector<uint8_t>(pairs, pairs + 4));
    EXPECT_EQ(machine->calls[0].in.size(), 16u);
    CloseHandle(h);
}

TEST_F(DeviceTest, IdentityRequestReturnsTheDescriptor) {
    SetDeviceBackend(std::make_shared<FakeMachine>());
    const Handle h = CreateFile("\\\\.\\Geneusb2");
    uint8_t descriptor[kUsbDeviceDescriptorSize] = {};
    uint32_t returned = 0;
    ASSERT_TRUE(DeviceIoControl(h, IOCTL_GENEUSB_DESCRIPTOR, nullptr, 0, descriptor, sizeof descriptor, &returned));
    EXPECT_EQ(returned, 18u);
    // The offsets are written as plain numbers, so a wrong value in the constants that FakeMachine
    // uses would show here. 8 and 10 are where a USB device descriptor keeps its vendor and
    // product.
    EXPECT_EQ(descriptor[8] | descriptor[9] << 8, 0x05E3);
    EXPECT_EQ(descriptor[10] | descriptor[11] << 8, 0x013C);
    CloseHandle(h);
}

TEST_F(DeviceTest, BulkReadAndWriteGoToTheDevice) {
    auto machine = std::make_shared<FakeMachine>();
    SetDeviceBackend(machine);
    const Handle h = CreateFile("\\\\.\\Geneusb2");
    // Starts as zeros, so 0x5A in the first and last byte shows that the whole length was filled
    // in one call.
    std::vector<uint8_t> in(61440, 0);
    uint32_t done = 0;
    ASSERT_TRUE(ReadFile(h, in.data(), static_cast<uint32_t>(in.size()), &done));
    EXPECT_EQ(done, 61440u);
    EXPECT_EQ(in.front(), 0x5A);
    EXPECT_EQ(in.back(), 0x5A);

    const uint8_t out[3] = {1, 2, 3};
    ASSERT_TRUE(WriteFile(h, out, 3, &done));
    // done still held 61440 from the read, so 3 shows that the write set it anew.
    EXPECT_EQ(done, 3u);
    ASSERT_EQ(machine->calls.size(), 2u);
    EXPECT_EQ(machine->calls[0].what, "read");
    EXPECT_EQ(machine->calls[0].outSize, 61440u);
    EXPECT_EQ(machine->calls[1].what, "write");
    EXPECT_EQ(machine->calls[1].data, (std::vector<uint8_t>{1, 2, 3}));
    CloseHandle(h);
}

TEST_F(DeviceTest, HandlesStayWithTheBackEndThatOpenedThem) {
    auto first = std::make_shared<FakeMachine>();
    auto second = std::make_shared<FakeMachine>();
    SetDeviceBackend(first);
    const Handle h = CreateFile("\\\\.\\Geneusb2");
    SetDeviceBackend(second);
    uint8_t byte = 0;
    // Also shows that a null pointer for the count is accepted.
    ASSERT_TRUE(ReadFile(h, &byte, 1, nullptr));
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 0u);
    // The second SetDeviceBackend has already replaced the shared reference, so after this line
    // the open handle is what keeps the first machine alive for CloseHandle.
    first.reset();  // the handle keeps its back end alive
    EXPECT_TRUE(CloseHandle(h));
}

TEST_F(DeviceTest, DefaultBackEndMembersAnswerNothingThere) {
    // The base class itself serves as a back end with no devices and no ports.
    SetDeviceBackend(std::make_shared<DeviceBackend>());
    EXPECT_EQ(CreateFile("\\\\.\\Usbscan0"), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(PortsAvailable());
    EXPECT_EQ(PortIn(0x378), 0xFF);
    // The value is dropped, so the port still reads 0xFF below.
    PortOut(0x378, 0x55);
    EXPECT_EQ(PortIn(0x378), 0xFF);
}

TEST_F(DeviceTest, PortsGoToTheBackEnd) {
    FakeMachine machine;
    SetDeviceBackend(&machine);
    EXPECT_TRUE(PortsAvailable());
    PortOut(0x378, 0xAA);
    PortOut(0x37A, 0xC4);
    EXPECT_EQ(PortIn(0x378), 0xAA);
    EXPECT_EQ(PortIn(0x37A), 0xC4);
    EXPECT_EQ(PortIn(0x278), 0xFF);
    // Two entries for the two ports written: reading 0x278 added none.
    EXPECT_EQ(machine.ports.size(), 2u);
    ClearDeviceBackend();
}

TEST_F(DeviceTest, WithoutBackEndPortsReadFFUnlessPermitted) {
    ClearDeviceBackend();
    // With real permission the accesses below would reach the hardware of the computer running the
    // test.
    if (PortsAvailable()) GTEST_SKIP() << "this process has real port permission";
    PortOut(0x378, 0x55);  // dropped: no I/O attempted
    EXPECT_EQ(PortIn(0x378), 0xFF);
    EXPECT_EQ(PortIn(0x3BC), 0xFF);
    EXPECT_EQ(PortIn(0x80), 0xFF);
}

// MakeFake leaves its argument and its number of calls here for the tests to read. Nothing resets
// the count between tests, so each test that uses it sets it to 0 first.
std::string g_factoryConfig;
int g_factoryCalls = 0;
std::shared_ptr<DeviceBackend> MakeFake(const char* config) {
    g_factoryConfig = config;
    ++g_factoryCalls;
    return std::make_shared<FakeMachine>();
}

TEST_F(DeviceTest, SimulatorFactoryIsChosenByTheEnvironmentAtFirstUse) {
    RegisterBackendFactory(&MakeFake);
    setenv(kSimulatorEnvVar, "epp:15", 1);
    // Forgets a choice made earlier, so that the next device call looks at the factory and the
    // variable again. It has to come after both are set and before that call.
    ResetDeviceBackendChoice();
    g_factoryCalls = 0;
    EXPECT_TRUE(PortsAvailable());  // first device call: the factory runs
    EXPECT_EQ(g_factoryCalls, 1);
    // The factory receives the text of the variable unchanged.
    EXPECT_EQ(g_factoryConfig, "epp:15");
    const Handle h = CreateFile("\\\\.\\Geneusb2");
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(g_factoryCalls, 1);  // only once
}

TEST_F(DeviceTest, ExplicitBackEndWinsOverTheEnvironment) {
    RegisterBackendFactory(&MakeFake);
    setenv(kSimulatorEnvVar, "15", 1);
    ResetDeviceBackendChoice();
    g_factoryCalls = 0;
    SetDeviceBackend(std::make_shared<DeviceBackend>());
    // The plain DeviceBackend has no ports while FakeMachine has, so false tells which of the two
    // answered.
    EXPECT_FALSE(PortsAvailable());
    EXPECT_EQ(g_factoryCalls, 0);
}

TEST_F(DeviceTest, EmptyEnvironmentOrNoFactoryMeansNoDevices) {
    RegisterBackendFactory(&MakeFake);
    // Set but empty counts as not set: the factory isn't called and no device is found.
    setenv(kSimulatorEnvVar, "", 1);
    ResetDeviceBackendChoice();
    g_factoryCalls = 0;
    EXPECT_EQ(CreateFile("\\\\.\\Geneusb2"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(g_factoryCalls, 0);

    RegisterBackendFactory(nullptr);
    setenv(kSimulatorEnvVar, "15", 1);
    ResetDeviceBackendChoice();
    // A variable that asks for a simulator when no factory is registered gives no devices and a
    // message on stderr. The capture must begin before the first device call, because that call
    // prints it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateFile("\\\\.\\Geneusb2"), INVALID_HANDLE_VALUE);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("QUINTAR_SIM"), std::string::npos);
}

}  // namespace
