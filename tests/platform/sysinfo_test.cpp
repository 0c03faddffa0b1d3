/*
 * Checks the version and memory queries against the running machine and against values fixed by
 * the tests. The platform family comes from an override if one is set, otherwise from port access:
 * 1 with ports, 2 without. The device back end and both overrides are shared state, so the fixture
 * clears them after each test, even one that an ASSERT ended early.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/device.h"
#include "platform/sysinfo.h"

namespace {

using namespace qsys;

class SysinfoTest : public ::testing::Test {
protected:
    void TearDown() override {
        ClearPlatformFamilyOverride();
        ClearMemoryStatusOverride();
        ClearDeviceBackend();
    }
};

// Changes only the answer about ports; the plain base class serves as the machine that has none.
struct PortMachine : DeviceBackend {
    bool HasPorts() const override { return true; }
};

TEST_F(SysinfoTest, VersionRecordIs148BytesAndNeedsItsSize) {
    OsVersionInfo info;
    EXPECT_EQ(sizeof info, 148u);
    EXPECT_EQ(info.osVersionInfoSize, 148u);
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_NE(std::strlen(info.csdVersion), 0u);

    OsVersionInfo wrong;
    // The caller states the record size before the call. A wrong size makes the call fail and
    // leaves the record untouched, which the marker 77 shows.
    wrong.osVersionInfoSize = 100;
    wrong.platformId = 77;
    EXPECT_FALSE(GetVersionEx(&wrong));
    EXPECT_EQ(wrong.platformId, 77u);
    EXPECT_FALSE(GetVersionEx(nullptr));
}

TEST_F(SysinfoTest, FamilyFollowsPortAvailability) {
    SetDeviceBackend(std::make_shared<DeviceBackend>());  // a machine without ports
    OsVersionInfo info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.platformId, VER_PLATFORM_WIN32_NT);

    SetDeviceBackend(std::make_shared<PortMachine>());
    // The same record is filled again after the swap, so the family has to be worked out on each
    // call and not remembered from the first.
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.platformId, VER_PLATFORM_WIN32_WINDOWS);
}

TEST_F(SysinfoTest, FamilyWithoutBackEndMatchesRealPortPermission) {
    ClearDeviceBackend();
    OsVersionInfo info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.platformId, PortsAvailable() ? 1u : 2u);
}

TEST_F(SysinfoTest, FamilyOverrideWinsAndClears) {
    SetDeviceBackend(std::make_shared<PortMachine>());
    SetPlatformFamilyOverride(VER_PLATFORM_WIN32_NT);
    OsVersionInfo info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.platformId, 2u);
    // Zero is a real override value, so it cannot also mean "no override"; only the clear call
    // removes one.
    SetPlatformFamilyOverride(0);  // "Unidentified"
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.platformId, 0u);
    ClearPlatformFamilyOverride();
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.platformId, 1u);
}

TEST_F(SysinfoTest, MemoryStatusComesFromTheSystem) {
    MemoryStatus m;
    GlobalMemoryStatus(&m);
    EXPECT_EQ(m.length, sizeof(MemoryStatus));
    EXPECT_GT(m.totalPhys, 16ull * 1024 * 1024);
    EXPECT_LE(m.availPhys, m.totalPhys);
    EXPECT_LE(m.memoryLoad, 100u);
    GlobalMemoryStatus(nullptr);  // harmless
}

TEST_F(SysinfoTest, MemoryOverrideFixesTheValues) {
    SetMemoryStatusOverride(512ull * 1024 * 1024, 30);
    MemoryStatus m;
    GlobalMemoryStatus(&m);
    EXPECT_EQ(m.totalPhys, 536870912ull);
    EXPECT_EQ(m.memoryLoad, 30u);
    // Dividing first matters: 536870912 / 100 is cut to 5368709, and times 70 that is 375809630.
    // Multiplying first would give 375809638.
    EXPECT_EQ(m.availPhys, 536870912ull / 100 * 70);

    // A load above 100 is capped, and the third argument replaces the computed available memory.
    SetMemoryStatusOverride(1000, 250, 7);
    GlobalMemoryStatus(&m);
    EXPECT_EQ(m.memoryLoad, 100u);
    EXPECT_EQ(m.availPhys, 7u);

    ClearMemoryStatusOverride();
    GlobalMemoryStatus(&m);
    EXPECT_NE(m.totalPhys, 1000u);
}

}  // namespace
