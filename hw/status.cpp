// Trigger status and forced trigger: the poll of a running acquisition and
// the trigger without the trigger condition.
#include <cstdint>

#include "hw/capture.h"
#include "hw/quintarhw.h"
#include "hw/registers.h"
#include "hw/transport.h"
#include "platform/tick.h"

namespace {

using namespace quintar::hw;

// Status values.
constexpr uint8_t kStatusPreTrigger = 0;
constexpr uint8_t kStatusTriggered = 1;
constexpr uint8_t kStatusWaiting = 2;
constexpr uint8_t kStatusDone = 3;
constexpr uint8_t kStatusNoAnswer = 4;

// How long status reads must fail without a break before the boards are
// taken as gone.
constexpr int32_t kNoAnswerMs = 2000;

// Register 1 of board 0: bit 4 trigger seen, bit 6 memory full.
constexpr uint8_t kStatusMask = 0x50;

// Before the deadline the pre-trigger memory is still filling and the boards
// are not asked. The tick is compared across its wrap. A status read that
// failed on the transport reads as "still waiting", never as "done", so
// nothing is downloaded; when the reads have failed without a break for
// kNoAnswerMs, the answer is 4: the boards no longer answer.
uint8_t TriggerStatus(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable) {
    if (!qsys::TickReached(qsys::GetTickCount(), triggerDeadline)) return kStatusPreTrigger;
    const Regs r{port, regAddrTable, shadowTable};
    r.Slot(2, 0) |= 0x10;
    WriteSlot(r, 2, 0);
    transferFailed = false;
    const uint8_t v = ReadReg(r, 1, 0);
    if (transferFailed) {
        const uint32_t now = qsys::GetTickCount();
        if (!statusFailing) {
            statusFailing = true;
            statusFailingSince = now;
        } else if (qsys::TickDiff(now, statusFailingSince) >= kNoAnswerMs) {
            return kStatusNoAnswer;
        }
        return kStatusWaiting;
    }
    statusFailing = false;
    switch (v & kStatusMask) {
    case 0x10:
        return kStatusTriggered;
    case 0x50:
        return kStatusDone;
    default:
        return kStatusWaiting;
    }
}

// The register-3 bits with which the arm sequence triggers at once when
// there is no trigger condition. Over the bridge the write leaves the host
// with the next status poll.
void Force(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable) {
    const Regs r{port, regAddrTable, shadowTable};
    r.Slot(3, 0) = static_cast<uint8_t>((r.Slot(3, 0) & 0xDF) | 0x40);
    WriteSlot(r, 3, 0);
}

}  // namespace

// The exports call the routines above directly, never each other: another
// library of the process may export the same names.
extern "C" QUINTARHW_API uint8_t GetTrigStat(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable) {
    return TriggerStatus(port, regAddrTable, shadowTable);
}

extern "C" QUINTARHW_API uint8_t GetTrigStat1(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable) {
    return TriggerStatus(port, regAddrTable, shadowTable);
}

extern "C" QUINTARHW_API void ForceTrigger(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable) {
    Force(port, regAddrTable, shadowTable);
}

extern "C" QUINTARHW_API void ForceTrigger1(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable) {
    Force(port, regAddrTable, shadowTable);
}
