/*
 * Checks a 32-bit millisecond counter and the test clock that can replace it. With the test clock
 * installed, a read returns the current value and then adds the step, so time moves only through
 * reads and explicit steps. Times are compared by signed difference, which still works when the
 * counter wraps to 0. The clock is shared state, so the fixture removes it after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/tick.h"

namespace {

class TickTest : public ::testing::Test {
protected:
    void TearDown() override { qsys::ClearTestClock(); }
};

TEST_F(TickTest, RealTickAdvancesInMilliseconds) {
    ASSERT_FALSE(qsys::TestClockInstalled());
    const uint32_t a = qsys::GetTickCount();
    uint32_t b = a;
    // Busy-wait on the real clock for at least 2 ms (bounded by a loop count).
    for (long i = 0; i < 2000000000L && qsys::TickDiff(b, a) < 2; ++i) b = qsys::GetTickCount();
    EXPECT_GE(qsys::TickDiff(b, a), 2);
    EXPECT_LT(qsys::TickDiff(b, a), 5000);
}

TEST_F(TickTest, TickDiffIsSignedAcrossTheWrap) {
    EXPECT_EQ(qsys::TickDiff(5, 3), 2);
    EXPECT_EQ(qsys::TickDiff(3, 5), -2);
    // The unsigned subtraction wraps to 4, although a plain < would call 2 the earlier time. This
    // holds while the two times are less than 2^31 ms apart.
    EXPECT_EQ(qsys::TickDiff(0x00000002u, 0xFFFFFFFEu), 4);
    EXPECT_EQ(qsys::TickDiff(0xFFFFFFFEu, 0x00000002u), -4);
    EXPECT_TRUE(qsys::TickReached(0x00000001u, 0xFFFFFFF0u));
    EXPECT_FALSE(qsys::TickReached(0xFFFFFFF0u, 0x00000001u));
    EXPECT_TRUE(qsys::TickReached(7, 7));
}

TEST_F(TickTest, TestClockStartsAtItsValueAndAdvancesOnEveryRead) {
    qsys::SetTestClock(1000, 3);
    EXPECT_TRUE(qsys::TestClockInstalled());
    EXPECT_EQ(qsys::PeekTickCount(), 1000u);
    EXPECT_EQ(qsys::GetTickCount(), 1000u);
    EXPECT_EQ(qsys::GetTickCount(), 1003u);
    EXPECT_EQ(qsys::GetTickCount(), 1006u);
    // Three reads have added 3 each, so the next reading is 1000 + 9.
    EXPECT_EQ(qsys::PeekTickCount(), 1009u);
    EXPECT_EQ(qsys::PeekTickCount(), 1009u);  // peeking does not advance
}

TEST_F(TickTest, TestClockWrapsAt2To32) {
    qsys::SetTestClock(0xFFFFFFFEu, 1);
    EXPECT_EQ(qsys::GetTickCount(), 0xFFFFFFFEu);
    EXPECT_EQ(qsys::GetTickCount(), 0xFFFFFFFFu);
    EXPECT_EQ(qsys::GetTickCount(), 0u);
    EXPECT_EQ(qsys::GetTickCount(), 1u);

    qsys::SetTestClock(0xFFFFFF00u, 0);
    // 0xFFFFFF00 + 0x200 is 0x100000100, and the low 32 bits are 0x100. The step size of 0 keeps
    // reads from adding to it.
    qsys::StepTestClock(0x200);
    EXPECT_EQ(qsys::GetTickCount(), 0x100u);
}

TEST_F(TickTest, BusyWaitAcrossTheWrapEnds) {
    qsys::SetTestClock(0xFFFFFFF0u, 1);
    // This read returns 0xFFFFFFF0 and already moves the clock on by one, so the loop starts at
    // 0xFFFFFFF1.
    const uint32_t deadline = qsys::GetTickCount() + 100;  // wraps to 0x54
    ASSERT_LT(deadline, 0x100u);
    int reads = 0;
    while (!qsys::TickReached(qsys::GetTickCount(), deadline)) ++reads;
    // The readings 1 to 99 ms after the start fail the test and are counted. The one at 100 ms
    // equals the deadline and ends the loop uncounted, leaving the clock one further, at 0x55.
    EXPECT_EQ(reads, 99);
    EXPECT_EQ(qsys::PeekTickCount(), 0x55u);
}

TEST_F(TickTest, StepAndStepSizeCanBeChanged) {
    qsys::SetTestClock(50, 0);
    EXPECT_EQ(qsys::GetTickCount(), 50u);
    EXPECT_EQ(qsys::GetTickCount(), 50u);  // frozen between steps
    qsys::StepTestClock(25);
    EXPECT_EQ(qsys::GetTickCount(), 75u);
    qsys::SetTestClockStep(10);
    // The step is added after a read, so a new step size first shows in the reading after this
    // one.
    EXPECT_EQ(qsys::GetTickCount(), 75u);
    EXPECT_EQ(qsys::GetTickCount(), 85u);
}

TEST_F(TickTest, ClearingReturnsToTheRealClock) {
    qsys::SetTestClock(123, 1);
    qsys::ClearTestClock();
    EXPECT_FALSE(qsys::TestClockInstalled());
    qsys::StepTestClock(1000);  // no effect without a test clock
    const uint32_t a = qsys::GetTickCount();
    const uint32_t b = qsys::GetTickCount();
    EXPECT_GE(qsys::TickDiff(b, a), 0);
    EXPECT_LT(qsys::TickDiff(b, a), 1000);
}

}  // namespace
