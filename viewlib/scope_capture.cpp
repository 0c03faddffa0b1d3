// Oscilloscope capture start: the post-trigger counter and the trigger
// words.
#include "viewlib/scope.h"

namespace qgx::scope {
namespace {

bool Wide(uint8_t model) {
    return model == 42 || model == 43;
}

// Post-trigger divisor of a timebase index: the number of phases of the
// repetitive timebases, 1 elsewhere.
int32_t CounterDivisor(uint8_t model, int32_t timebase, bool interleave) {
    // With interleave set, an index missing here leaves this switch and takes its divisor from the
    // table below, so index 2 still gives 50 or 20.
    if (interleave) {
        switch (timebase) {
        case 0: return Wide(model) ? 100 : 50;
        case 1: return Wide(model) ? 50 : 25;
        case 3: return Wide(model) ? 20 : 10;
        case 4: return Wide(model) ? 10 : 5;
        case 6: return Wide(model) ? 4 : 2;
        default: break;
        }
    }
    switch (timebase) {
    case 0: return Wide(model) ? 200 : 80;
    case 1: return Wide(model) ? 100 : 40;
    case 2: return Wide(model) ? 50 : 20;
    case 4: return Wide(model) ? 20 : 8;
    case 5: return Wide(model) ? 10 : 4;
    case 7: return Wide(model) ? 5 : 2;
    default: return 1;
    }
}

// One clock pulse on bit 0 of unit 0's register 9, low then high. The data bit must already be in
// register A, and bit 0 stays set afterwards.
void Clock9(Records r) {
    r.Reg9(0) &= static_cast<uint8_t>(~0x01);
    WriteUnitReg9(0, r);
    r.Reg9(0) |= 0x01;
    WriteUnitReg9(0, r);
}

}  // namespace

// Model 28, timebase 0, delay 8000, no interleave: 8000 / 80 + 60 = 160, shifted right by 3 gives
// 20, and the default mask makes the 15 bits sent 0x7F94. The delay must not be negative, since
// the division is unsigned.
void SetRecordLength(uint8_t model, int32_t timebase, int32_t delay, Records r, uint8_t counterMode) {
    const bool interleave = r.Interleaved();
    int32_t g = delay;
    if (Wide(model)) g = interleave ? 4 * delay : 2 * delay;
    if (interleave && r.sb[kDelayMode] == 0) g /= 2;
    uint32_t n = static_cast<uint32_t>(g) / static_cast<uint32_t>(CounterDivisor(model, timebase, interleave));
    // After the total shift of 5 for this case, 0x80000 becomes 0x4000, bit 14, the first bit
    // shifted out.
    if (model == 38 && counterMode == 9) n += 0x80000;
    n += interleave ? 90 : 60;

    uint32_t t = n >> 2;
    if ((model == 34 || model == 38) && counterMode == 9) t = n >> 4;
    uint32_t mask;
    if (model == 27) {
        mask = ~0xFFu;
    } else {
        t >>= 1;
        mask = ~0x7Fu;
    }
    for (int u = 0; u < 4; ++u) {
        r.Reg7(u) &= static_cast<uint8_t>(~0x01);
        r.Reg9(u) &= static_cast<uint8_t>(~0x10);
    }
    if ((counterMode == 6 || counterMode == 7) && Wide(model)) mask = ~0xFFu;
    switch (counterMode) {
    case 7:
        for (int u = 0; u < 4; ++u) r.Reg7(u) |= 0x01;
        // The mask sets the bits above the count, so moving it left widens the count field, here
        // from 7 to 10 bits, or from 8 to 11.
        mask <<= 3;
        break;
    case 8:
        for (int u = 0; u < 4; ++u) {
            r.Reg7(u) |= 0x01;
            r.Reg9(u) |= 0x10;
        }
        mask <<= 7;
        break;
    case 9:
        for (int u = 0; u < 4; ++u) r.Reg9(u) |= 0x10;
        mask <<= (model == 34 || model == 38) ? 10 : 8;
        break;
    default:
        break;
    }
    uint32_t word = t | mask;
    // The raw delay replaces the computed count here, and only its low 15 bits are sent.
    if (r.sb[kDelayMode] == 1 && !r.Calibrating()) word = static_cast<uint32_t>(delay);

    for (int u = 0; u < 4; ++u) {
        r.RegA(u) |= 0x20;
        WriteUnitRegA(u, r);
        WriteUnitReg9(u, r);
        WriteUnitReg7(u, r);
    }
    const uint8_t before9 = r.Reg9(0), beforeA = r.RegA(0);
    r.Reg9(0) |= 0x62;
    WriteUnitReg9(0, r);
    r.RegA(0) = static_cast<uint8_t>((r.RegA(0) & 0xE4) | 0x04);
    WriteUnitRegA(0, r);
    // Highest bit first; each bit is written to register A before the clock pulse.
    for (int b = 14; b >= 0; --b) {
        r.RegA(0) = static_cast<uint8_t>((r.RegA(0) & ~0x01) | ((word >> b) & 1));
        WriteUnitRegA(0, r);
        Clock9(r);
    }
    r.RegA(0) &= static_cast<uint8_t>(~0x01);
    WriteUnitRegA(0, r);
    r.Reg9(0) |= 0x80;
    WriteUnitReg9(0, r);
    r.Reg9(0) &= static_cast<uint8_t>(~0x02);
    WriteUnitReg9(0, r);
    // Only the shadows go back here; the loop below sends them, with bit 7 of register 9 kept set.
    r.Reg9(0) = before9 | 0x80;
    r.RegA(0) = beforeA;
    for (int u = 0; u < 4; ++u) {
        r.Reg9(u) &= static_cast<uint8_t>(~0x02);
        WriteUnitReg9(u, r);
        r.RegA(u) &= static_cast<uint8_t>(~0x01);
        WriteUnitRegA(u, r);
    }
}

// Sends 17 bits, highest first, through the unit's register A, while the clock comes from unit 0.
// Registers A and 9 are left in their shifting state, so the caller must restore them.
void ShiftOut17(Records r, uint32_t word, int unit) {
    WriteUnitReg7(unit, r);
    r.Reg9(unit) |= 0x72;
    WriteUnitReg9(unit, r);
    r.RegA(unit) = static_cast<uint8_t>((r.RegA(unit) & 0xE4) | 0x04);
    WriteUnitRegA(unit, r);
    r.RegA(0) = static_cast<uint8_t>((r.RegA(0) & 0xE4) | 0x04);
    WriteUnitRegA(0, r);
    Clock9(r);
    Clock9(r);
    for (int b = 16; b >= 0; --b) {
        r.RegA(unit) = static_cast<uint8_t>((r.RegA(unit) & ~0x01) | ((word >> b) & 1));
        WriteUnitRegA(unit, r);
        Clock9(r);
    }
}

void WriteTriggerWord(Records r, uint32_t word, int unit) {
    const uint8_t savedA = r.RegA(unit), saved9 = r.Reg9(unit), savedA0 = r.RegA(0), saved7 = r.Reg7(unit);
    r.Reg7(unit) |= 0x01;
    word &= 0xFFFF;
    // Bit 16 carries the delay mode: 0x1234 goes out as 0x11234.
    if (r.sb[kDelayMode] == 1 && !r.Calibrating()) word |= 0x10000;
    r.Reg9(unit) &= static_cast<uint8_t>(~0x80);
    ShiftOut17(r, word, unit);
    r.Reg9(unit) |= 0x80;
    WriteUnitReg9(unit, r);
    r.Reg9(unit) = saved9 | 0x80;
    WriteUnitReg9(unit, r);
    r.RegA(unit) = savedA;
    WriteUnitRegA(unit, r);
    r.Reg7(unit) = saved7;
    WriteUnitReg7(unit, r);
    // ShiftOut17 also changes unit 0's register A, so it is restored even when another unit was
    // addressed.
    r.RegA(0) = savedA0;
    WriteUnitRegA(0, r);
}

}  // namespace qgx::scope
