// Capture set-up and arm.
#include "hw/capture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "hw/clock.h"
#include "hw/lanes.h"
#include "hw/layout.h"
#include "hw/patout.h"
#include "hw/quintarhw.h"
#include "hw/transport.h"
#include "hw/trigram.h"
#include "platform/tick.h"

namespace quintar::hw {

uint32_t triggerDeadline = 0;
bool statusFailing = false;
uint32_t statusFailingSince = 0;

namespace {

// Keeps a caller's board count within the slots of the shadow table; a negative count becomes 0,
// so the loops over boards do nothing.
int BoardCount(int32_t boards) {
    return std::clamp<int32_t>(boards, 0, kBoards);
}

void Pauses(const Regs &r, int n) {
    for (int i = 0; i < n; ++i) Pause(r);
}

uint8_t WithBit(uint8_t v, int bit, bool set) {
    return set ? static_cast<uint8_t>(v | (1u << bit)) : static_cast<uint8_t>(v & ~(1u << bit));
}

// Sends both pair bytes of a board from the shadow, so a caller changes the slot first and then
// calls this. Bits changed in the shadow earlier without a write go out here as well.
void WritePair(const Regs &r, int board) {
    WriteConfigPair(r, r.Slot(kSlotPairFirst, board), r.Slot(kSlotPairSecond, board), board);
}

// The start strobe of the arm: register 5 bit 1 of board 0 low, then high.
void StartStrobe(const Regs &r) {
    r.Slot(5, 0) &= 0xFD;
    WriteSlot(r, 5, 0);
    r.Slot(5, 0) |= 0x02;
    WriteSlot(r, 5, 0);
}

// Overrides what SetAcquisitionModeBits chose, so it must run after it: at any rate code, a deep
// board gets the register 2 bit 6 and latch A bits that rate codes 2 and 3 get without output
// lanes. The top three bits of latch A, the clock source field, are kept.
void DeepMemoryPass(const Regs &r, int boards, uint8_t variant, uint8_t model) {
    if (variant != kVariantDeep) return;
    for (int b = 0; b < boards; ++b) {
        r.Slot(2, b) &= 0xBF;
        r.Slot(5, b) |= 0x40;
        r.Slot(kSlotLatchA, b) = static_cast<uint8_t>((r.Slot(kSlotLatchA, b) & 0xEA) | 0x08);
        WriteSlot(r, 2, b);
        WriteSlot(r, 5, b);
        WriteLatchA(r, model, r.Slot(kSlotLatchA, b), b);
    }
}

// Turns the trigger position into the count to shift out: add a margin that grows with the speed
// class, divide by the storage class, cap, then add an offset by memory variant. With position
// 1000, internal clock, rate code 4, variant 0 and plain storage: 1000 + 16 = 1016, halved to 508,
// plus 0x3F000 gives 0x3F1FC.
int32_t CaptureCounterValue(int32_t countBase, uint8_t variant, const uint8_t *podMode, uint8_t laneCount,
                            uint8_t clockMode, uint8_t rate, uint8_t model) {
    const bool internal = clockMode == kClockInternal;
    const bool fastest = internal && rate <= 1;
    const bool fast = internal && (rate == 2 || rate == 3 || variant == kVariantDeep);
    int32_t x = countBase + (fastest ? 0x40 : fast ? 0x20 : 0x10);
    // The counter counts in the units the boards store by: the class the
    // arm puts them in (hw/layout.h), plain with any output lane.
    switch (layout::ArmedClass(clockMode, rate, variant, podMode, laneCount)) {
    case layout::StoreClass::FourWay: x >>= 3; break;
    case layout::StoreClass::TwoWay: x >>= 2; break;
    default: x >>= 1; break;
    }
    // The cap and the offset belong together: 0xFFE + 0x3F000, 0x3FFE + 0x3C000 and 0xFFFE +
    // 0x30000 all end at 0x3FFFE, one below the largest 18-bit number. Changing one without the
    // other would let the count overflow the 18 bits that are shifted out. Combinations with no
    // branch here keep the divided count as it is.
    const bool wide = model >= 13 && model <= 15;
    if (variant == 0) {
        x = std::min<int32_t>(x, 0xFFE) + 0x3F000;
    } else if (variant == 1) {
        if (model == 11 || model == 12) {
            x = std::min<int32_t>(x, 0xFFFE) + 0x30000;
        } else if (model >= 1 && model <= 15) {
            x = std::min<int32_t>(x, 0x3FFE) + 0x3C000;
        }
    } else if (wide) {
        x = std::min<int32_t>(x, 0xFFFE) + 0x30000;
    }
    return x;
}

}  // namespace

// Clears bits 2 and 5 of the first pair byte and then sets at most one of them: variant 0 leaves
// both clear, the other two variants handled here set bit 2 or bit 5 by model. Any other variant
// leaves the byte alone.
void SetupMemConfig(const Regs &r, int32_t boards, uint8_t variant, uint8_t model) {
    for (int b = 0; b < BoardCount(boards); ++b) {
        uint8_t &pair = r.Slot(kSlotPairFirst, b);
        if (variant == 0) {
            pair &= 0xDB;
            WritePair(r, b);
        } else if (variant == 1 || variant == kVariantDeep) {
            pair &= 0xDB;
            if (model == 1 || model == 2 || model == 6 || model == 7 || model == 11 || model == 12) {
                pair |= 0x04;
            } else if (model >= 1 && model <= 15) {
                pair |= 0x20;
            } else {
                // The cleared bits still reach the board with the next write of its pair, which
                // the arm does later.
                continue;  // unknown boards: the shadow only
            }
            WritePair(r, b);
        }
    }
}

// The inversion is done on the low byte only: a threshold of 100 (0x64) is sent as 0x9B. Without a
// threshold array the three bytes stay 0 and are sent as 0, not inverted to 0xFF.
void WriteBoardLatches(const Regs &r, uint8_t model, int32_t boards, const int16_t *thresholds) {
    for (int b = 0; b < BoardCount(boards); ++b) {
        uint8_t t[3] = {};
        for (int g = 0; g < 3 && thresholds != nullptr; ++g) {
            t[g] = static_cast<uint8_t>(~static_cast<uint8_t>(thresholds[3 * b + g]));
        }
        if (HasLatchRegisters(model)) {
            // Register 3 bit 0 is set and written before the three serial transfers; it stays set
            // afterwards.
            r.Slot(3, b) |= 0x01;
            WriteSlot(r, 3, b);
            WriteSerialRegister(r, 4, t[0], b);
            WriteSerialRegister(r, 2, t[1], b);
            WriteSerialRegister(r, 1, t[2], b);
        } else {
            WriteLatchC(r, t[0], b);
            WriteLatchD(r, t[1], b);
            WriteLatchE(r, t[2], b);
        }
    }
}

void SetReg1Bit3(const Regs &r, uint8_t flag) {
    r.Slot(1, 0) = WithBit(r.Slot(1, 0), 3, flag != 1);
    WriteSlot(r, 1, 0);
}

// The counter is shifted through register 4 bit 3, one bit per write, while
// the first pair byte has bit 0 set (bit 3 set clears it first). The first
// bit written says whether the low 11 bits of X are all ones.
int32_t LoadCaptureCounter(const Regs &r, int32_t countBase, uint8_t variant, uint8_t laneCount,
                           const uint8_t *podMode, uint8_t clockMode, uint8_t rate, uint8_t model) {
    // The count is computed before any register is touched, and it is also the return value.
    const int32_t x =
        CaptureCounterValue(countBase, variant, podMode, laneCount, clockMode, rate, model);
    // The clock source is held while the counter is being shifted; the field returned here is put
    // back at the end, so no path may leave in between.
    const uint8_t field = HoldClockSource(r, model);

    uint8_t &pair = r.Slot(kSlotPairFirst, 0);
    // Bit 1 goes off and bits 0 and 3 go on for the clearing step; then bit 3 drops alone while
    // bit 0 stays up for the shifting.
    pair = static_cast<uint8_t>((pair & 0xFD) | 0x09);
    WritePair(r, 0);
    Pauses(r, 4);
    pair &= 0xF7;
    WritePair(r, 0);
    Pauses(r, 4);

    // A copy of register 4, so that the writes below differ from one another in bit 3 only.
    const uint8_t s4 = r.Slot(4, 0);
    // This extra bit comes before the count: 0x3F7FF sends a 1 here, 0x3F1FC a 0. With it the
    // counter takes 19 writes.
    WriteReg(r, 4, 0, WithBit(s4, 3, (x & 0x7FF) == 0x7FF));
    Pauses(r, 2);
    // Highest bit first, unlike the synthesiser words in the clock set-up, which go lowest bit
    // first.
    for (int bit = 17; bit >= 0; --bit) {
        WriteReg(r, 4, 0, WithBit(s4, 3, (x >> bit) & 1));
        Pauses(r, 2);
    }

    // Bit 0 ends the shifting before bit 1 is raised; the two changes are sent as separate writes,
    // and only then does the clock source return.
    pair &= 0xFE;
    WritePair(r, 0);
    pair |= 0x02;
    WritePair(r, 0);
    SetClockSourceField(r, field, model);
    return x;
}

// Lanes 0 and 1 share their bits, and so do lanes 2 and 3: the later lane
// decides.
void SetPlaneEnables(const Regs &r, int32_t boards, int32_t planesPerBoard, const uint8_t *podMode) {
    // Lane modes above 2 are skipped and leave the bits as they were, and a null podMode changes
    // nothing, yet the three registers are still written. Since the later lane of a pair decides,
    // lane 0 as output with lane 1 in another known mode ends with both bits clear.
    for (int b = 0; b < BoardCount(boards); ++b) {
        for (int k = 0; k < planesPerBoard && k < kLanesPerBoard && podMode != nullptr; ++k) {
            const uint8_t m = podMode[b * planesPerBoard + k];
            if (m > 2) continue;
            const bool on = m == kLaneOutput;
            if (k <= 1) {
                r.Slot(6, b) = WithBit(r.Slot(6, b), 5, on);
                r.Slot(4, b) = WithBit(r.Slot(4, b), 6, on);
            } else if (k <= 3) {
                r.Slot(6, b) = WithBit(r.Slot(6, b), 6, on);
                r.Slot(4, b) = WithBit(r.Slot(4, b), 7, on);
            } else {
                r.Slot(1, b) = WithBit(r.Slot(1, b), 2, on);
                r.Slot(4, b) = WithBit(r.Slot(4, b), 5, on);
            }
        }
        WriteSlot(r, 6, b);
        WriteSlot(r, 4, b);
        WriteSlot(r, 1, b);
    }
}

void SetAcquisitionModeBits(const Regs &r, uint8_t laneCount, const uint8_t *podMode, uint8_t rate, int32_t boards,
                            uint8_t model) {
    // Asked once for all boards: a single output lane anywhere sends every board through the
    // output branch, where the rate code plays no part.
    const bool anyOutput = AnyOutputLane(podMode, laneCount);
    for (int b = 0; b < BoardCount(boards); ++b) {
        uint8_t &s2 = r.Slot(2, b);
        uint8_t &s5 = r.Slot(5, b);
        uint8_t &latchA = r.Slot(kSlotLatchA, b);
        uint8_t &latchB = r.Slot(kSlotLatchB, b);
        if (!anyOutput) {
            s5 |= 0x10;
            latchB |= 0x50;
            s5 |= 0x40;
            // Without output lanes the rate code alone picks the combination: codes 0 and 1 use
            // latch A bit 4, the slower ones bit 3, and from code 4 on register 2 bit 6 is set
            // too. None of these masks touches latch A bits 5 to 7, so the clock source field
            // survives.
            if (rate <= 1) {
                s2 &= 0xBF;
                latchA = static_cast<uint8_t>((latchA & 0xF2) | 0x10);
            } else if (rate <= 3) {
                s2 &= 0xBF;
                latchA = static_cast<uint8_t>((latchA & 0xEA) | 0x08);
            } else {
                s2 |= 0x40;
                latchA = static_cast<uint8_t>((latchA & 0xEA) | 0x08);
            }
        } else {
            const auto output = [&](int k) { return podMode[kLanesPerBoard * b + k] == kLaneOutput; };
            latchA = static_cast<uint8_t>((latchA & 0xEE) | 0x08);
            // Lanes 0, 2 and 4 stand for their lane group here. Each one that is an output clears
            // a bit that the branch without outputs sets: latch B bit 6, latch B bit 4 and
            // register 5 bit 4.
            if (output(0)) {
                latchB &= 0xBF;
                s2 |= 0x40;
                s5 |= 0x40;
            }
            if (output(2)) {
                latchB &= 0xEF;
                latchA &= 0xFB;
            }
            if (output(4)) {
                latchA |= 0xE0;
                s5 &= 0xEF;
            }
        }
        WriteLatchB(r, model, latchB, b);
        WriteSlot(r, 2, b);
        WriteSlot(r, 5, b);
        WriteLatchA(r, model, latchA, b);
    }
}

}  // namespace quintar::hw

using namespace quintar::hw;

// Prepares the boards in a fixed order (memory configuration, output data, thresholds, trigger
// RAM, counter, enables) and then arms them by one of three endings: continuous output, immediate
// trigger, or waiting for the trigger. The order matters because the steps share the shadow table
// and later ones override bits of earlier ones. A non-zero skip leaves the hardware alone and only
// renews the status deadline. The result is 1 in either case.
extern "C" QUINTARHW_API int32_t StartCapture(int32_t transport, uint16_t port, uint16_t *regAddrTable,
                                              uint8_t *shadowTable, int32_t boards, uint8_t memVariant,
                                              uint8_t modelCode, const uint8_t *podMode, uint8_t laneCount,
                                              uint8_t *outputFlag, uint8_t *, int32_t trigPos, uint8_t outputMode,
                                              uint8_t clockMode, uint8_t rateCode, uint8_t qualifier,
                                              int32_t planesPerBoard, const int32_t *planeLengths,
                                              uint8_t *const *planes, const uint8_t *triggerText, uint8_t skip,
                                              const uint8_t *triggerSequence, uint8_t triggerCount,
                                              int32_t qualifierPolarity, const uint8_t *qualifierTerms,
                                              uint8_t trigPolarity, const int16_t *thresholds, int32_t) {
    // Lets ProgramClock show its prompt once more; it clears the flag after showing it.
    outputPromptPending = 1;
    if (transport == kTransportBridge) port = 1;
    const Regs r{port, regAddrTable, shadowTable};
    const int nBoards = std::clamp<int32_t>(boards, 0, kBoards);
    const uint8_t model = modelCode;

    if (skip == 0) {
        for (int b = 0; b < nBoards; ++b) {
            // Latch B bits 3 to 7 are raised for the whole set-up and dropped again board by board
            // just before the arm.
            r.Slot(3, b) |= 0x01;
            WriteSlot(r, 3, b);
            r.Slot(kSlotLatchB, b) |= 0xF8;
            WriteLatchB(r, model, r.Slot(kSlotLatchB, b), b);
        }
        SetupMemConfig(r, boards, memVariant, model);

        const bool anyOutput = AnyOutputLane(podMode, laneCount);
        const bool anyInput = AnyInputLane(podMode, laneCount);

        // The pattern is loaded only if a lane is an output and the caller's flag is non-zero.
        // Without a plane array the list handed on consists of null pointers.
        if (anyOutput && outputFlag != nullptr && *outputFlag != 0) {
            const uint8_t *planeList[kPlanes] = {};
            for (int p = 0; p < kPlanes && planes != nullptr; ++p) planeList[p] = planes[p];
            LoadOutputData(r, outputFlag, model, boards, planesPerBoard, podMode, planeLengths, planeList);
        }
        WriteBoardLatches(r, model, boards, thresholds);

        // The result feeds two later decisions: with no trigger condition the counter is loaded
        // from position 0 instead of trigPos, and the immediate ending is taken.
        uint8_t trig = LoadTriggerRam(r, triggerCount, qualifier, model, boards, laneCount, triggerSequence,
                                      clockMode, rateCode, triggerText, podMode, memVariant);
        SetReg1Bit3(r, trigPolarity);
        LoadCaptureCounter(r, trig == kNoTriggerCondition ? 0 : trigPos, memVariant, laneCount, podMode, clockMode,
                           rateCode, model);
        SetPlaneEnables(r, boards, planesPerBoard, podMode);
        // Everything set up so far is pushed out before the registers that begin the arm are
        // changed.
        FlushWrites();

        r.Slot(3, 0) &= 0x9F;
        WriteReg(r, 3, 0, static_cast<uint8_t>(r.Slot(3, 0) | 0x20));
        r.Slot(4, 0) &= 0xEF;
        WriteSlot(r, 4, 0);
        FlushWrites();

        for (int b = 0; b < nBoards; ++b) {
            if (anyOutput) {
                // Register 4 bit 4 separates a single output run (set) from the other two output
                // modes (clear).
                if (outputMode == kOutputOnce) {
                    r.Slot(4, b) |= 0x10;
                    WriteSlot(r, 4, b);
                    // The counter is already loaded by now, so this affects only the choice of the
                    // ending, not the count.
                    trig = kNoTriggerCondition;
                } else if (outputMode == kOutputUntilTrigger || outputMode == kOutputContinuous) {
                    r.Slot(4, b) &= 0xEF;
                    WriteSlot(r, 4, b);
                }
            }
            // A pulse on bit 3 of the first pair byte for each board, with a pause while it is
            // high.
            r.Slot(kSlotPairFirst, b) |= 0x08;
            WritePair(r, b);
            Pause(r);
            r.Slot(kSlotPairFirst, b) &= 0xF7;
            WritePair(r, b);
            r.Slot(4, b) &= 0xFD;
            WriteSlot(r, 4, b);
            // Undoes the bits raised at the start of the set-up; bits 0 to 2 are kept.
            r.Slot(kSlotLatchB, b) &= 0x07;
            WriteLatchB(r, model, r.Slot(kSlotLatchB, b), b);
        }

        const auto programClock = [&](uint8_t mode) {
            ProgramClock(r, mode, memVariant, rateCode, model, clockMode, static_cast<uint8_t>(qualifierPolarity),
                         qualifierTerms);
        };

        // Tested first, so continuous output wins even when there is no trigger condition or no
        // input lane.
        if (anyOutput && outputMode == kOutputContinuous) {
            // Continuous output: armed, the pattern runs from the start.
            r.Slot(3, 0) = static_cast<uint8_t>((r.Slot(3, 0) & 0xBF) | 0x20);
            WriteSlot(r, 3, 0);
            StartStrobe(r);
            SetAcquisitionModeBits(r, laneCount, podMode, rateCode, boards, model);
            r.Slot(2, 0) |= 0x10;
            WriteSlot(r, 2, 0);
            // Takes back the bit 1 that LoadCaptureCounter left set, which the other two endings
            // keep.
            r.Slot(kSlotPairFirst, 0) &= 0xFD;
            WritePair(r, 0);
            r.Slot(kSlotPairFirst, 0) &= 0xF7;
            WritePair(r, 0);
            programClock(kOutputContinuous);
        } else if (trig == kNoTriggerCondition || (anyOutput && outputMode == kOutputOnce) || !anyInput) {
            // Nothing to wait for: armed and triggered at once.
            r.Slot(kSlotPairFirst, 0) &= 0xF7;
            WritePair(r, 0);
            r.Slot(3, 0) = static_cast<uint8_t>((r.Slot(3, 0) & 0xBF) | 0x20);
            WriteSlot(r, 3, 0);
            StartStrobe(r);
            // Bit 3 goes up on every board before it comes down on the first one, so the pulses
            // overlap. Both loops run over all kBoards slots, not just the boards in use.
            for (int b = 0; b < kBoards; ++b) {
                r.Slot(kSlotPairFirst, b) |= 0x08;
                WritePair(r, b);
            }
            for (int b = 0; b < kBoards; ++b) {
                r.Slot(kSlotPairFirst, b) &= 0xF7;
                WritePair(r, b);
            }
            // Puts the clock source field of board 0 at 7 while the mode bits change. ProgramClock
            // then selects the real source; a rate or clock mode that leaves the field alone keeps
            // this 7.
            r.Slot(kSlotLatchA, 0) |= 0xE0;
            WriteLatchA(r, model, r.Slot(kSlotLatchA, 0), 0);
            // Holds only until SetAcquisitionModeBits below, which without output lanes decides
            // this bit by the rate code.
            if (clockMode != kClockInternal || anyOutput) {
                for (int b = 0; b < nBoards; ++b) {
                    r.Slot(2, b) |= 0x40;
                    WriteSlot(r, 2, b);
                }
            }
            Pause(r);
            SetAcquisitionModeBits(r, laneCount, podMode, rateCode, boards, model);
            DeepMemoryPass(r, nBoards, memVariant, model);
            programClock(outputMode);
            // These two registers come after the clock is programmed: register 3 goes from bit 5
            // set and bit 6 clear, as written before the start strobe, to the reverse.
            r.Slot(2, 0) |= 0x10;
            WriteSlot(r, 2, 0);
            r.Slot(3, 0) = static_cast<uint8_t>((r.Slot(3, 0) & 0xDF) | 0x40);
            WriteSlot(r, 3, 0);
        } else {
            // Wait for the trigger.
            r.Slot(kSlotPairFirst, 0) &= 0xF7;
            WritePair(r, 0);
            // Bits 5 and 6 of register 3 are both set for this qualifier and both clear for the
            // others, and must be in place before the start strobe.
            if (qualifier == kQualDurationAtMost) {
                r.Slot(3, 0) |= 0x60;
            } else {
                r.Slot(3, 0) &= 0x9F;
            }
            WriteSlot(r, 3, 0);
            StartStrobe(r);
            SetAcquisitionModeBits(r, laneCount, podMode, rateCode, boards, model);
            DeepMemoryPass(r, nBoards, memVariant, model);
            programClock(outputMode);
            FlushWrites();
        }
        // The last writes of the continuous and immediate endings leave the
        // host with the first status poll.

        if (transport == kTransportBridge) writeRegFn(3, r.Entry(0, 0), 0);
    }

    // The time needed to sample up to the trigger position plus 100 samples: at 1 ms per sample
    // and position 900 that is 1000 ms, so the deadline is 1001 ticks ahead. Clock modes for which
    // GetRateNS returns 0 give a deadline one tick ahead.
    const double periodNs = GetRateNS(clockMode, rateCode);
    const double ms = std::trunc(periodNs * (static_cast<double>(trigPos) + 100.0) / 1000000.0);
    const uint32_t now = qsys::GetTickCount();
    triggerDeadline = now + 1u + static_cast<uint32_t>(static_cast<int64_t>(ms));
    statusFailing = false;
    return 1;
}

// The same capture start for a caller whose planes lie one after another in a single buffer: plane
// p begins p * kPlaneBytes into it. A null buffer becomes a list of null planes, and the unnamed
// pointer arguments are ignored.
extern "C" QUINTARHW_API int32_t StartCapture1(uint8_t *planes, uint8_t *, uint8_t *, uint8_t *, uint8_t *,
                                               uint8_t *, int32_t transport, uint16_t port, uint16_t *regAddrTable,
                                               uint8_t *shadowTable, int32_t boards, uint8_t memVariant,
                                               uint8_t modelCode, const uint8_t *podMode, uint8_t laneCount,
                                               uint8_t *outputFlag, uint8_t *unused17, int32_t trigPos,
                                               uint8_t outputMode, uint8_t clockMode, uint8_t rateCode,
                                               uint8_t qualifier, int32_t planesPerBoard,
                                               const int32_t *planeLengths, const uint8_t *triggerText, uint8_t skip,
                                               const uint8_t *triggerSequence, uint8_t triggerCount,
                                               int32_t qualifierPolarity, const uint8_t *qualifierTerms,
                                               uint8_t trigPolarity, const int16_t *thresholds, int32_t unused33) {
    uint8_t *planeList[kPlanes] = {};
    if (planes != nullptr) {
        for (int p = 0; p < kPlanes; ++p) planeList[p] = planes + static_cast<std::ptrdiff_t>(p) * kPlaneBytes;
    }
    return StartCapture(transport, port, regAddrTable, shadowTable, boards, memVariant, modelCode, podMode, laneCount,
                        outputFlag, unused17, trigPos, outputMode, clockMode, rateCode, qualifier, planesPerBoard,
                        planeLengths, planeList, triggerText, skip, triggerSequence, triggerCount, qualifierPolarity,
                        qualifierTerms, trigPolarity, thresholds, unused33);
}
