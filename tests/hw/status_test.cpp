// The trigger-status poll and the forced trigger over the bridge.
#include <cstdint>
#include <vector>

#include "hw/capture.h"
#include "hw_fixture.h"
#include "platform/tick.h"

namespace {

using namespace quintar::hw;
using hwtest::HwTest;
using hwtest::Pairs;

// Clock and deadline both start at 0, so a poll is due at once unless a test moves them. The clock
// override is lifted before the base teardown runs.
class Status : public HwTest {
protected:
    void SetUp() override {
        Install(qsim::MachineSetup::Usb(13));
        UseBridge();
        Tables();
        qsys::SetTestClock(0, 0);
        triggerDeadline = 0;
    }
    void TearDown() override {
        qsys::ClearTestClock();
        HwTest::TearDown();
    }
    uint8_t Poll() { return GetTrigStat1(0, table, shadow); }
};

// The comparison must survive the wrap of the 32-bit tick count: at 0xFFFFFFF0 a deadline of 0x10
// is still 32 ticks ahead, and at 0x20 a deadline of 0xFFFFFFF0 is 48 ticks past.
TEST_F(Status, BeforeTheDeadlineAPollReturns0AndSendsNothing) {
    struct Case {
        const char *name;
        uint32_t now, deadline;
        bool asks;
    } cases[] = {
        {"one tick early", 100, 101, false},
        {"at the deadline", 101, 101, true},
        {"deadline past the wrap, now before it", 0xFFFFFFF0u, 0x10, false},
        {"now past the wrap, deadline before it", 0x20, 0xFFFFFFF0u, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qsys::SetTestClock(c.now, 0);
        triggerDeadline = c.deadline;
        // Reset for each case, since a poll that asks leaves 0x11 here.
        shadow[2 * 4] = 0x01;
        m->ClearLogs();
        EXPECT_EQ(Poll(), c.asks ? 2 : 0);
        if (c.asks) {
            EXPECT_EQ(Writes(), (Pairs{{0x22, 0x11}})) << "register 2 with bit 4, then the read";
            EXPECT_EQ(m->Requests(0x84).size(), 1u);
            EXPECT_EQ(shadow[2 * 4], 0x11);
        } else {
            EXPECT_TRUE(m->usbLog.empty());
            EXPECT_EQ(shadow[2 * 4], 0x01);
        }
    }
}

// A failed read answers 0xFF like a register reading 0xFF; only the real
// value says "done".
TEST_F(Status, RegisterOneGivesTheStatusAndAFailedReadKeepsWaiting) {
    // Bit 4 clear gives 2 whatever bit 6 holds (0x40, 0x00); with bit 4 set, bit 6 chooses between
    // 1 (0x10) and 3 (0x50).
    struct Case {
        uint8_t reg1;
        bool failRead;
        uint8_t status;
    } cases[] = {
        {0x10, false, 1}, {0x1F, false, 1}, {0x50, false, 3}, {0xFF, false, 3},
        {0x40, false, 2}, {0x00, false, 2}, {0x50, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "register 1 = " << int(c.reg1) << (c.failRead ? ", read fails" : ""));
        m->BridgeBus().board(0).reg1Answers = {c.reg1};
        m->Faults().failDataRead = c.failRead ? 1 : 0;
        EXPECT_EQ(Poll(), c.status);
        m->BridgeBus().board(0).reg1Answers.clear();
    }
}

// Status reads that fail without a break for two seconds mean the boards
// are gone (4); a read that goes through, or a new capture start, begins
// the count again.
TEST_F(Status, TwoSecondsOfFailedReadsMeanTheBoardsDoNotAnswer) {
    // With -1 the reads go on failing until the field is set again. The first failure at 1000
    // starts the count: 2999 is 1999 ticks later and still gives 2, 3000 makes it 2000 and gives
    // 4.
    m->Faults().failDataRead = -1;
    qsys::SetTestClock(1000, 0);
    EXPECT_EQ(Poll(), 2);
    qsys::SetTestClock(2999, 0);
    EXPECT_EQ(Poll(), 2);
    qsys::SetTestClock(3000, 0);
    EXPECT_EQ(Poll(), 4);

    m->Faults().failDataRead = 0;
    EXPECT_EQ(Poll(), 2);
    m->Faults().failDataRead = -1;
    qsys::SetTestClock(4000, 0);
    EXPECT_EQ(Poll(), 2);
    qsys::SetTestClock(5999, 0);
    EXPECT_EQ(Poll(), 2) << "the good read began the count again";

    // Counted from 4000, the poll at 6500 would be 2500 ticks in and return 4; with the flag down
    // it is a first failure again.
    statusFailing = false;   // as a capture start leaves it
    qsys::SetTestClock(6500, 0);
    EXPECT_EQ(Poll(), 2);
}

// The new value is built from the shadow, so other bits survive: 0x61 loses bit 5 and keeps bits 6
// and 0, giving 0x41. The shadow changes at once, while the bus write waits in the queue.
TEST_F(Status, ForcingSetsBit6AndClearsBit5OfRegister3) {
    struct Case {
        uint8_t slot3, written;
    } cases[] = {{0x20, 0x40}, {0x61, 0x41}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot 3 = " << int(c.slot3));
        shadow[3 * 4] = c.slot3;
        m->ClearLogs();
        ForceTrigger1(0, table, shadow);
        EXPECT_EQ(shadow[3 * 4], c.written);
        EXPECT_TRUE(Writes().empty()) << "queued until the next poll";
        UsbFlushQueue();
        EXPECT_EQ(Writes(), (Pairs{{0x23, c.written}}));
    }
}

}  // namespace
