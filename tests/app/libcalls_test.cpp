/*
 * Checks run-time binding to the board library: a resolved name is callable through a typed
 * wrapper, while a missing library or function ends the process with code 3, naming it.
 */
#include "core/libcalls.h"
#include "hw/quintarhw.h"

#include <gtest/gtest.h>

using namespace quintar::lib;

TEST(LibCalls, LoadsTheBoardLibraryByNameFromTheProgramFolder)
{
    std::string why;
    EXPECT_NE(TryResolve(kHwLibrary, "FindBoard1", &why), nullptr) << why;
    LateBound<decltype(FindBoard1)> findBoard{kHwLibrary, "FindBoard1"};
    uint16_t port = 0, regs[64] = {};
    uint8_t shadow[64] = {}, found = 0;
    static uint8_t stateBlock[1024 * 1024];
    // Starts nonzero so that the 0 expected below proves the call wrote to this block.
    stateBlock[1007] = 9;
    EXPECT_EQ(findBoard(&port, regs, shadow, 0, &found, 0, 2, stateBlock), 0);
    EXPECT_EQ(stateBlock[1007], 0);
}

TEST(LibCallsDeathTest, AMissingLibraryEndsTheProgramNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Resolve("libquintarnothere.so", "FindBoard1"), testing::ExitedWithCode(3),
                "libquintarnothere\\.so");
}

TEST(LibCallsDeathTest, AMissingFunctionEndsTheProgramNamingIt)
{
    // This style re-executes the test binary for the child instead of only forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Resolve(kHwLibrary, "NoSuchExport1"), testing::ExitedWithCode(3), "NoSuchExport1");
}
