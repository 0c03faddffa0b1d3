// Sample clock: synthesiser words, dividers, clock source and the
// clock-qualifier RAM.
#include "hw/clock.h"

#include "hw/quintarhw.h"
#include "hw/transport.h"
#include "platform/msgbox.h"
#include "platform/tick.h"

namespace quintar::hw {

namespace {

constexpr uint32_t kSlow = 0x1D2D88;  // the synthesiser word of every divided rate
// Marks a row without a second divider.
constexpr int32_t kNone = -1;

// The first word of every start, shifted through latch A.
constexpr uint32_t kStartWord = 0x14EF08;
// Both the start word and the rate word are shifted out with this length, lowest bit first.
constexpr int kWordBits = 22;

// Counter chip (registers 8, 9 and 11 of board 0): control words of
// counters 0 and 1, low byte then high byte, mode 3.
constexpr uint8_t kCounter0Control = 0x36;
constexpr uint8_t kCounter1Control = 0x76;

uint8_t WithBit(uint8_t v, int bit, bool set) {
    return set ? static_cast<uint8_t>(v | (1u << bit)) : static_cast<uint8_t>(v & ~(1u << bit));
}

// The second divider is needed where one 16-bit count no longer reaches. With variant 3 a period
// of 5 ms (code 26) would take a count of 100000, so the table splits it into 50000 and 2; the
// normal column still manages with 50000 alone.
bool Divider2Loaded(uint8_t rate, uint8_t variant) {
    return (variant == kVariantDeep && rate == 26) || (rate >= 27 && rate <= 33);
}

// Codes outside the table (never offered) load what the unoffered codes of
// the table load: word 0, divider 0, field unchanged.
const RateEntry &EntryFor(uint8_t rate) {
    static constexpr RateEntry kUnknown = {10, {0, 0, kNone}, {0, 0, kNone}, kFieldUnchanged};
    return rate < kRateCodes ? kRateTable[rate] : kUnknown;
}

}  // namespace

// period, {word, divider 1, divider 2}, {the same with memory variant 3},
// field with the internal clock
const RateEntry kRateTable[kRateCodes] = {
    {2, {0x3FD412, 0, kNone}, {0x3FD412, 0, kNone}, 1},
    {2.5, {0x2D7C08, 0, kNone}, {0x2D7C08, 0, kNone}, 1},
    {4, {0x3FD412, 0, kNone}, {0x3FD412, 0, kNone}, 1},
    {5, {0x2D7C08, 0, kNone}, {0x2D7C08, 0, kNone}, 1},
    {10, {0x2D7C08, 0, kNone}, {0x08B408, 0, kNone}, 1},
    {20, {0x08B408, 0, kNone}, {0x08B488, 0, kNone}, 1},
    {50, {0x1D2D08, 0, kNone}, {0x1D2D88, 0, kNone}, 1},
    {100, {kSlow, 1, kNone}, {0x1D2E08, 1, kNone}, 1},
    {200, {kSlow, 2, kNone}, {kSlow, 4, kNone}, 3},
    {500, {kSlow, 5, kNone}, {kSlow, 10, kNone}, 3},
    {1000, {kSlow, 10, kNone}, {kSlow, 20, kNone}, 3},
    {2000, {kSlow, 20, kNone}, {kSlow, 40, kNone}, 3},
    {4000, {0, 0, kNone}, {0, 0, kNone}, kFieldUnchanged},
    {5000, {kSlow, 50, kNone}, {kSlow, 100, kNone}, 3},
    {8000, {0, 0, kNone}, {0, 0, kNone}, kFieldUnchanged},
    {10000, {kSlow, 100, kNone}, {kSlow, 200, kNone}, 3},
    {16000, {0, 0, kNone}, {0, 0, kNone}, kFieldUnchanged},
    {20000, {kSlow, 200, kNone}, {kSlow, 400, kNone}, 3},
    {32000, {0, 0, kNone}, {0, 0, kNone}, kFieldUnchanged},
    {50000, {kSlow, 500, kNone}, {kSlow, 1000, kNone}, 3},
    {64000, {0, 0, kNone}, {0, 0, kNone}, kFieldUnchanged},
    {100000, {kSlow, 1000, kNone}, {kSlow, 2000, kNone}, 3},
    {200000, {kSlow, 2000, kNone}, {kSlow, 4000, kNone}, 3},
    {500000, {kSlow, 5000, kNone}, {kSlow, 10000, kNone}, 3},
    {1000000, {kSlow, 10000, kNone}, {kSlow, 20000, kNone}, 3},
    {2000000, {kSlow, 20000, kNone}, {kSlow, 40000, kNone}, 3},
    {5000000, {kSlow, 50000, kNone}, {kSlow, 50000, 2}, 3},
    {10000000, {kSlow, 50000, 2}, {kSlow, 50000, 4}, 5},
    {20000000, {kSlow, 50000, 4}, {kSlow, 50000, 8}, 5},
    {50000000, {kSlow, 50000, 10}, {kSlow, 50000, 20}, 5},
    {100000000, {kSlow, 50000, 20}, {kSlow, 50000, 40}, 5},
    {200000000, {kSlow, 50000, 40}, {kSlow, 50000, 80}, 5},
    {500000000, {kSlow, 50000, 100}, {kSlow, 50000, 200}, 5},
    {1000000000, {kSlow, 50000, 200}, {kSlow, 50000, 400}, 5},
};

// Set by each StartCapture and cleared once the prompt has been shown, so repeated clock set-ups
// in between do not ask again.
uint8_t outputPromptPending = 0;

// The field is the top three bits of latch A on board 0; the low five bits are kept. Field 5, for
// example, puts 0xA0 there.
void SetClockSourceField(const Regs &r, uint8_t field, uint8_t model) {
    uint8_t &latchA = r.Slot(kSlotLatchA, 0);
    latchA = static_cast<uint8_t>((latchA & 0x1F) | (field << 5));
    WriteLatchA(r, model, latchA, 0);
}

// Parks the clock source and returns the field it had, taken from the shadow. The caller must hand
// that value back to SetClockSourceField when its load is done, or the source stays on hold.
uint8_t HoldClockSource(const Regs &r, uint8_t model) {
    const uint8_t field = static_cast<uint8_t>(r.Slot(kSlotLatchA, 0) >> 5);
    SetClockSourceField(r, kFieldHold, model);
    // Changed in the shadow only; it reaches the board with the next write of the pair.
    if (HasLatchRegisters(model)) r.Slot(kSlotPairFirst, 0) &= 0xEF;
    return field;
}

// Register 14 addresses the RAM, register 4 bit 3 is the data and bit 0 the
// write strobe (low pulse). Latch A bit 2 enables the load.
void LoadQualifierRam(const Regs &r, uint8_t polarity, const uint8_t *terms, uint8_t model) {
    // Four values for register 4 that differ in data and strobe: d1 and d0 carry data 1 with the
    // strobe high and low, e and z carry data 0 likewise. Bit 1 is set and bit 2 clear in all
    // four.
    const uint8_t base = static_cast<uint8_t>(r.Slot(4, 0) & 0xFB);
    const uint8_t d1 = static_cast<uint8_t>(base | 0x0B);
    const uint8_t d0 = static_cast<uint8_t>((base | 0x0A) & 0xFE);
    const uint8_t e = static_cast<uint8_t>((base | 0x03) & 0xF7);
    const uint8_t z = static_cast<uint8_t>((base | 0x02) & 0xF6);

    r.Slot(kSlotLatchA, 0) |= 0x04;
    WriteLatchA(r, model, r.Slot(kSlotLatchA, 0), 0);
    const uint8_t field = HoldClockSource(r, model);
    WriteLatchB(r, model, static_cast<uint8_t>(r.Slot(kSlotLatchB, 0) | 0xF8), 0);
    WriteReg(r, 1, 0, static_cast<uint8_t>(r.Slot(1, 0) | 0x04));
    WriteReg(r, 4, 0, e);

    // Every entry is first written as 0, because the terms below only ever add ones.
    for (int entry = 0; entry < 256; ++entry) {
        WriteReg(r, 14, 0, static_cast<uint8_t>(entry));
        Pause(r);
        WriteReg(r, 4, 0, e);
        WriteReg(r, 4, 0, z);
        WriteReg(r, 4, 0, e);
    }
    WriteReg(r, 4, 0, d1);

    // Terms lie 9 bytes apart, of which the first 8 are read. The first character is the top
    // address bit, and anything other than '0' or '1' is a don't-care. "1XXXXXX0" gives value 0x80
    // and mask 0x81, which matches 64 of the 256 entries.
    for (int t = 0; t < 16 && terms != nullptr; ++t) {
        uint8_t value = 0;
        uint8_t mask = 0xFF;
        for (int i = 0; i < 8; ++i) {
            const uint8_t c = terms[9 * t + i];
            const uint8_t bit = static_cast<uint8_t>(0x80 >> i);
            if (c == '1') {
                value |= bit;
            } else if (c != '0') {
                mask = static_cast<uint8_t>(mask & ~bit);
            }
        }
        // A term made up of don't-cares is ignored rather than matching every entry.
        if (mask == 0) continue;
        for (int entry = 0; entry < 256; ++entry) {
            const bool matches = (entry & mask) == value;
            // Terms are combined by OR. With polarity 0 an entry becomes 1 if some term matches
            // it; with polarity 1 if some term fails to, so with two terms it stays 0 only where
            // both match. Other polarity values set nothing.
            const bool set = (polarity == 0 && matches) || (polarity == 1 && !matches);
            if (!set) continue;
            WriteReg(r, 14, 0, static_cast<uint8_t>(entry));
            Pause(r);
            WriteReg(r, 4, 0, d1);
            WriteReg(r, 4, 0, d0);
            WriteReg(r, 4, 0, d1);
        }
        WriteReg(r, 4, 0, d1);
    }

    // The temporary latch B and register 4 values give way to the shadow's before the load is
    // disabled, and the held clock source comes back last.
    WriteLatchB(r, model, r.Slot(kSlotLatchB, 0), 0);
    WriteSlot(r, 4, 0);
    r.Slot(1, 0) &= 0xFB;
    WriteSlot(r, 1, 0);
    r.Slot(kSlotLatchA, 0) &= 0xFB;
    WriteLatchA(r, model, r.Slot(kSlotLatchA, 0), 0);
    SetClockSourceField(r, field, model);
}

// Loads the start word, the dividers and the rate word into board 0 and only then selects the
// clock source, so the source does not change while words are still being shifted. A capture start
// calls it after the start strobe; SetClock uses it alone.
void ProgramClock(const Regs &r, uint8_t outputMode, uint8_t variant, uint8_t rate, uint8_t model, uint8_t clockMode,
                  uint8_t polarity, const uint8_t *terms) {
    // References into the shadow table: what the helpers called below change in these slots is
    // seen here too, and the reverse.
    uint8_t &s2 = r.Slot(2, 0);
    uint8_t &s3 = r.Slot(3, 0);
    uint8_t &s4 = r.Slot(4, 0);
    uint8_t &s6 = r.Slot(6, 0);
    uint8_t &latchA = r.Slot(kSlotLatchA, 0);

    for (int b = 0; b < kBoards; ++b) {
        r.Slot(3, b) |= 0x01;
        WriteSlot(r, 3, b);
    }

    // The start word, clocked by latch A bit 1.
    for (int bit = 0; bit < kWordBits; ++bit) {
        s4 = WithBit(s4, 3, (kStartWord >> bit) & 1);
        WriteSlot(r, 4, 0);
        latchA |= 0x02;
        WriteLatchA(r, model, latchA, 0);
        latchA &= 0xFD;
        WriteLatchA(r, model, latchA, 0);
    }

    const RateEntry &entry = EntryFor(rate);
    const RateColumns &cols = variant == kVariantDeep ? entry.deep : entry.normal;

    WriteReg(r, 11, 0, kCounter0Control);
    // Low byte before high byte, as the control word demands: 50000 (0xC350) goes out as 0x50,
    // then 0xC3.
    WriteReg(r, 8, 0, static_cast<uint8_t>(cols.div1));
    WriteReg(r, 8, 0, static_cast<uint8_t>(cols.div1 >> 8));

    if (Divider2Loaded(rate, variant)) {
        const uint16_t div2 = static_cast<uint16_t>(cols.div2 < 0 ? 0 : cols.div2);
        // Counter 1 takes the second divider on boards with latch registers, and for code 26 with
        // variant 3 on any board; otherwise LoadCounter gets it.
        if (HasLatchRegisters(model) || (variant == kVariantDeep && rate == 26)) {
            WriteReg(r, 11, 0, kCounter1Control);
            WriteReg(r, 9, 0, static_cast<uint8_t>(div2));
            WriteReg(r, 9, 0, static_cast<uint8_t>(div2 >> 8));
        } else {
            LoadCounter(r, div2, 0);
        }
    }

    if (HasLatchRegisters(model)) {
        // Bit 4 is set only for the internal clock at periods up to 100 ns (codes 0 to 7). Boards
        // without latch registers keep the bit as it was.
        r.Slot(kSlotPairFirst, 0) = WithBit(r.Slot(kSlotPairFirst, 0), 4, rate <= 7 && clockMode == kClockInternal);
    }
    r.Slot(kSlotPairSecond, 0) &= 0xFC;
    WriteConfigPair(r, r.Slot(kSlotPairFirst, 0), r.Slot(kSlotPairSecond, 0), 0);

    // The rate word, clocked by register 6 bit 2.
    s6 &= 0xFB;
    WriteSlot(r, 6, 0);
    for (int bit = 0; bit < kWordBits; ++bit) {
        s4 = WithBit(s4, 3, (cols.word >> bit) & 1);
        WriteSlot(r, 4, 0);
        s6 |= 0x04;
        WriteSlot(r, 6, 0);
        s6 &= 0xFB;
        WriteSlot(r, 6, 0);
    }

    // The words must have left the host before the clock source changes.
    FlushWrites();
    // Waits for the tick count to change, so the delay lasts until the next tick, anything up to
    // one tick period, and not a fixed time.
    const uint32_t start = qsys::GetTickCount();
    while (qsys::GetTickCount() == start) {
    }

    // Set in the shadow first; the register 4 write at the end sends it, unless one of the
    // qualifier modes below clears it again.
    s4 |= 0x01;

    // The message box blocks, so the chosen clock source is not selected until the user has closed
    // it.
    if (outputMode == 0 && outputPromptPending != 0) {
        qsys::MessageBox("", kOutputPromptCaption, qsys::MB_OK);
        outputPromptPending = 0;
    }

    switch (clockMode) {
    case kClockInternal:
        // Table rows without a field, such as code 12, leave the source as it is.
        if (entry.field != kFieldUnchanged) SetClockSourceField(r, static_cast<uint8_t>(entry.field), model);
        // The row's field 3 serves both columns, but with variant 3 this code uses the second
        // divider and so needs field 5, like codes 27 to 33.
        if (variant == kVariantDeep && rate == 26) SetClockSourceField(r, 5, model);
        break;
    case kClockRising:
        SetClockSourceField(r, 0, model);
        break;
    case kClockFalling:
        SetClockSourceField(r, 2, model);
        break;
    case kClockUser3:
        // The RAM must be loaded before the field is set: LoadQualifierRam ends by restoring the
        // field it found and would undo the selection.
        LoadQualifierRam(r, polarity, terms, model);
        SetClockSourceField(r, 6, model);
        s4 &= 0xFE;
        break;
    case kClockUser4:
    case kClockUser6:
        LoadQualifierRam(r, polarity, terms, model);
        SetClockSourceField(r, 4, model);
        s4 &= 0xFE;
        break;
    case kClockUser5:
        // The rate word once more, now clocked through latch A; the field
        // stays as it is.
        s6 &= 0xFB;
        WriteSlot(r, 6, 0);
        for (int bit = 0; bit < kWordBits; ++bit) {
            s4 = WithBit(s4, 3, (cols.word >> bit) & 1);
            WriteSlot(r, 4, 0);
            // Here bit 1 goes low and then high for each data bit, the reverse of the start word,
            // and is left high after the last one.
            latchA &= 0xFD;
            WriteLatchA(r, model, latchA, 0);
            latchA |= 0x02;
            WriteLatchA(r, model, latchA, 0);
        }
        break;
    case kClockHold:
        SetClockSourceField(r, kFieldHold, model);
        break;
    default:
        break;
    }

    // Register 3 bit 1 and register 2 bit 5 tell these three modes apart: set and clear, both set,
    // clear and set. This is the only difference between the two modes that share field 4; the
    // first of the three also clears register 2 bit 2.
    if (clockMode == kClockUser4 || clockMode == kClockUser5 || clockMode == kClockUser6) {
        if (clockMode == kClockUser4) {
            s3 |= 0x02;
            s2 &= 0xDB;
        } else if (clockMode == kClockUser5) {
            s3 |= 0x02;
            s2 |= 0x20;
        } else {
            s3 &= 0xFD;
            s2 |= 0x20;
        }
        WriteSlot(r, 3, 0);
        WriteSlot(r, 2, 0);
    }

    WriteSlot(r, 4, 0);
}

}  // namespace quintar::hw

using namespace quintar::hw;

extern "C" QUINTARHW_API double GetRateNS(uint8_t clockMode, uint8_t rateCode) {
    // An internal rate code beyond the table counts as 10 ns, the period EntryFor gives such
    // codes. Clock modes whose period is not known return 0, so a time computed from it is 0 as
    // well.
    if (clockMode == kClockInternal) return rateCode < kRateCodes ? kRateTable[rateCode].periodNs : 10.0;
    if (clockMode == kClockUser5) return 10.0;
    return 0.0;
}

extern "C" QUINTARHW_API int32_t SetClock(uint8_t outputMode, uint8_t variant, uint16_t port, uint16_t *regAddrTable,
                                          uint8_t *shadowTable, uint8_t rateCode, uint8_t modelCode,
                                          uint8_t clockMode, uint8_t polarity, const uint8_t *terms, uint8_t skip) {
    // With skip set nothing is written, and the result is still 1.
    if (skip != 0) return 1;
    ProgramClock(Regs{port, regAddrTable, shadowTable}, outputMode, variant, rateCode, modelCode, clockMode, polarity,
                 terms);
    return 1;
}
