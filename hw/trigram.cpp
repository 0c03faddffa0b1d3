// Trigger RAM.
#include "hw/trigram.h"

#include <algorithm>

#include "hw/clock.h"
#include "hw/lanes.h"
#include "hw/layout.h"

namespace quintar::hw {

namespace {

void Pauses(const Regs &r, int n) {
    for (int i = 0; i < n; ++i) Pause(r);
}

// Groups switched off by the sample rate: at the two fastest rates the
// boards sample some groups in place of others.
bool GroupOff(uint8_t model, uint8_t rate, int group) {
    const bool wide = model >= 13 && model <= 15;
    if (rate <= 1) return wide ? (group == 1 || group == 3) : (group >= 1 && group <= 3);
    if (rate <= 3) return !wide && (group == 2 || group == 3);
    return false;
}

}  // namespace

void TriggerGroups(const uint8_t *text, int word, int board, uint8_t model, uint8_t rate, GroupMatch out[kGroups]) {
    const uint8_t *chars = text + word * kWordChars + board * kBoardChars;
    for (int g = 0; g < kGroups; ++g) {
        GroupMatch m;
        if (!GroupOff(model, rate, g)) {
            for (int i = 0; i < 8; ++i) {
                const uint8_t c = chars[36 - 9 * g + i];
                const uint8_t bit = static_cast<uint8_t>(0x80 >> i);
                if (c == '1') {
                    m.value |= bit;
                    m.mask |= bit;
                } else if (c == '0') {
                    m.mask |= bit;
                }
            }
        }
        out[g] = m;
    }
}

uint8_t TriggerEntryByte(const GroupMatch groups[kGroups], int entry) {
    uint8_t d = 0x03;
    for (int g = 0; g < kGroups; ++g) {
        if ((entry & groups[g].mask) == groups[g].value) d = static_cast<uint8_t>(d | (0x08 << g));
    }
    return d;
}

uint8_t LoadTriggerRam(const Regs &r, uint8_t count, uint8_t qualifier, uint8_t model, int32_t boards,
                       uint8_t laneCount, const uint8_t *sequence, uint8_t clockMode, uint8_t rate,
                       const uint8_t *text, const uint8_t *podMode, uint8_t variant) {
    const int nBoards = std::clamp<int32_t>(boards, 0, kBoards);
    const uint8_t cnt = qualifier == kQualOff ? 0 : static_cast<uint8_t>(count - 1);
    uint8_t result = kNoTriggerCondition;

    const uint8_t field = HoldClockSource(r, model);

    // Board 0 drives the load mode (register 2 bits 3-4) and the level
    // address (register 7, taken on a pulse of register 1 bit 3).
    r.Slot(3, 0) &= 0xFB;
    r.Slot(5, 0) &= 0xFD;
    WriteSlot(r, 5, 0);
    r.Slot(2, 0) |= 0x18;
    WriteSlot(r, 2, 0);
    Pauses(r, 3);

    for (int b = 0; b < nBoards; ++b) {
        r.Slot(3, b) |= 0x01;
        WriteSlot(r, 3, b);
        r.Slot(6, b) |= 0x60;
        WriteSlot(r, 6, b);
        r.Slot(1, b) |= 0x04;
        WriteSlot(r, 1, b);
        WriteReg(r, 4, b, 0x07);
    }

    uint8_t address = kTriggerLevels - 1;
    uint8_t d = 0x03;  // the entry byte last written
    for (int level = kTriggerLevels - 1; level >= 0 && sequence != nullptr && text != nullptr; --level) {
        // 0: level not used; n: word n - 1. Bytes above 16 name no word of
        // the text and are taken as unused rather than read past its end.
        const uint8_t n = sequence[level];
        if (n == 0 || n > kTriggerLevels) continue;

        WriteReg(r, 7, 0, address);
        WriteReg(r, 2, 0, static_cast<uint8_t>(r.Slot(2, 0) & 0xE7));
        Pauses(r, 3);
        WriteReg(r, 1, 0, static_cast<uint8_t>(r.Slot(1, 0) | 0x08));
        Pauses(r, 3);
        WriteReg(r, 1, 0, static_cast<uint8_t>(r.Slot(1, 0) & 0xF7));
        Pauses(r, 3);
        WriteReg(r, 2, 0, static_cast<uint8_t>(r.Slot(2, 0) & 0xF7));

        for (int b = 0; b < nBoards; ++b) {
            GroupMatch groups[kGroups];
            TriggerGroups(text, n - 1, b, model, rate, groups);
            for (const GroupMatch &g : groups) {
                if (g.mask != 0) result = kTriggerCondition;
            }
            // Register 4 bit 1 low writes the data bits 3-7 into the entry
            // that register 14 addresses.
            WriteReg(r, 0, b, 0);
            WriteReg(r, 4, b, d);
            WriteReg(r, 4, b, static_cast<uint8_t>(d & 0xFD));
            WriteReg(r, 4, b, d);
            for (int e = 0; e < 256; ++e) {
                d = TriggerEntryByte(groups, e);
                WriteReg(r, 0, b, static_cast<uint8_t>(e));
                WriteReg(r, 14, b, static_cast<uint8_t>(e));
                WriteReg(r, 4, b, d);
                WriteReg(r, 4, b, static_cast<uint8_t>(d & 0xFD));
                WriteReg(r, 4, b, d);
            }
            r.Slot(4, b) |= 0x06;
            WriteSlot(r, 4, b);
        }
        --address;
    }

    r.Slot(2, 0) &= 0x08;
    WriteSlot(r, 2, 0);

    // The class the boards store the capture in; the download reads them by
    // the same answer.
    const layout::StoreClass cls = layout::ArmedClass(clockMode, rate, variant, podMode, laneCount);
    const bool interleaving = clockMode == kClockInternal && !AnyOutputLane(podMode, laneCount);
    for (int b = 0; b < nBoards; ++b) {
        r.Slot(1, b) &= 0xFC;
        WriteSlot(r, 1, b);
        if (interleaving) {
            if (cls == layout::StoreClass::FourWay) {
                r.Slot(1, b) |= 0x02;
            } else if (cls == layout::StoreClass::TwoWay) {
                r.Slot(1, b) |= 0x01;
            }
            WriteSlot(r, 1, b);
        }
    }

    // The count, inverted, through register 7 with the load mode at 1.
    r.Slot(2, 0) &= 0xEF;
    WriteSlot(r, 2, 0);
    Pause(r);
    r.Slot(3, 0) = static_cast<uint8_t>((r.Slot(3, 0) & 0x63) | 0x04);
    WriteSlot(r, 3, 0);
    r.Slot(7, 0) = static_cast<uint8_t>(0xFF - cnt);
    WriteSlot(r, 7, 0);
    Pauses(r, 3);
    WriteReg(r, 1, 0, static_cast<uint8_t>(r.Slot(1, 0) | 0x08));
    Pauses(r, 3);
    WriteReg(r, 1, 0, static_cast<uint8_t>(r.Slot(1, 0) & 0xF7));
    Pauses(r, 3);

    if (qualifier == kQualOccurrences || qualifier == kQualOff) {
        r.Slot(3, 0) = static_cast<uint8_t>((r.Slot(3, 0) & 0xE7) | 0x80);
    } else if (qualifier == kQualDurationAtLeast || qualifier == kQualDurationAtMost) {
        r.Slot(3, 0) = static_cast<uint8_t>((r.Slot(3, 0) & 0x67) | 0x18);
    }
    WriteSlot(r, 3, 0);

    SetClockSourceField(r, field, model);
    return result;
}

}  // namespace quintar::hw
