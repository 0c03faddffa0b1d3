// Oscilloscope capture start: the clock tables, the synthesiser and the
// dividers, the trigger selection, and the start sequence of `capture`.
#include <algorithm>
#include <cstring>

#include "platform/tick.h"
#include "viewlib/quintargx.h"
#include "viewlib/scope.h"

namespace qgx::scope {
namespace {

bool Wide(uint8_t model) {
    return model == 42 || model == 43;
}

bool Fast(int32_t tb) {  // 0-2, 4, 5, 7, 9
    return tb == 0 || tb == 1 || tb == 2 || tb == 4 || tb == 5 || tb == 7 || tb == 9;
}

// Divider bytes of indices 16-35 in the first table.
void SlowDividers(TimebaseEntry &e, int32_t tb) {
    // The tables are indexed by tb minus their starting index, so tb must lie in 16 to 35. For
    // example tb 23 gives p = 0xB and q = 0xE0, while tb 30 keeps p and q fixed and varies rByte,
    // here 0x28.
    static const int32_t kP16[5] = {0x50, 0x28, 0x14, 0x26, 0x13};
    static const int32_t kP21[7] = {9, 0x17, 0xB, 5, 8, 4, 2};
    static const int32_t kQ21[7] = {0x80, 0xC0, 0xE0, 0xF0, 0xE4, 0x72, 0x39};
    static const int32_t kR28[6] = {0xA0, 0x50, 0x28, 0x4C, 0x26, 0x13};
    e.synthWord = 0x129080;
    e.clockWord = 1;
    e.bits65 = 2;
    if (tb <= 20) {
        e.divider = 0;
        e.p = kP16[tb - 16];
        e.q = 0;
    } else if (tb <= 27) {
        e.divider = 0;
        e.p = kP21[tb - 21];
        e.q = kQ21[tb - 21];
    } else if (tb <= 33) {
        e.divider = 2;
        e.p = 2;
        e.q = 0x39;
        e.rByte = kR28[tb - 28];
    } else {
        e.divider = 2;
        e.p = 2;
        e.q = 0x39;
        e.rByte = tb == 34 ? 0x2F : 0x17;
        e.sByte = tb == 34 ? 0x80 : 0xC0;
    }
}

TimebaseEntry FirstTable(int32_t tb) {
    TimebaseEntry e;
    if (Fast(tb)) {
        e = TimebaseEntry{0x3D0128, 4, 1, -1, -1, 0x40, 0, 0};
    } else if (tb == 10) {
        e = TimebaseEntry{0x178088, 2, 1, -1, -1, 0x40, 0, 0};
    } else if (tb >= 11 && tb <= 15) {
        static const int32_t kW[5] = {0x178888, 0xB0880, 0x129880, 0x12A080, 0x12A880};
        e = TimebaseEntry{kW[tb - 11], tb <= 12 ? 2 : 1, 1, -1, -1, 0x40, 0, 1};
    } else if (tb >= 16 && tb <= 35) {
        SlowDividers(e, tb);
    }
    return e;  // 3, 6, 8 and 36 and above: no value
}

}  // namespace

// Builds the row for one timebase by starting from FirstTable and overwriting fields, so the order
// of the steps decides the result. Interleaving on models other than 42 and 43 uses one fixed row
// for every timebase. A negative p or q means SetTimebase loads no dividers.
TimebaseEntry TimebaseTable(uint8_t model, bool optionBit1, bool interleave, int32_t tb) {
    if (interleave && !Wide(model)) return TimebaseEntry{0x178128, 2, 1, -1, -1, 0x40, 0, 1};
    TimebaseEntry e = FirstTable(tb);
    // Interleaved on models 42 and 43, timebases 16 to 35 keep the dividers of the first table;
    // only the clock word changes.
    if (Wide(model) && interleave) {
        e.clockWord = 2;
        if ((tb >= 0 && tb <= 7) || tb == 9 || tb == 10) {
            e.divider = 1;
            e.bits65 = 1;
            e.p = e.q = -1;
        } else if (tb >= 11 && tb <= 15) {
            e.divider = 0;
            e.bits65 = 2;
            e.p = tb == 14 ? 0x40 : tb == 15 ? 0x20 : -1;
            e.q = tb >= 14 ? 0 : -1;
        }
        return e;
    }
    if (!optionBit1 && !Wide(model)) return e;
    // The option-bit-1 tables (models 42 and 43 carry option bit 1).
    if (Fast(tb)) e.synthWord = 0x3D0268;
    if (tb == 10) {
        e.synthWord = 0x178128;
        e.bits65 = 0;
    }
    if (tb >= 11 && tb <= 15) {
        e.divider = 0;
        e.bits65 = 3;
        // Only 14 and 15 get divider bytes here; 11 to 13 are marked with -1 and load none.
        e.p = tb == 14 ? 0x40 : tb == 15 ? 0x20 : -1;
        e.q = tb >= 14 ? 0 : -1;
        if (tb == 11) e.synthWord = 0x178928, e.clockWord = 2;
        if (tb == 12) e.synthWord = 0xB0920, e.clockWord = 2;
    }
    if (!Wide(model)) return e;
    e.clockWord = 2;
    // Timebase 11 was already patched above; for models 42 and 43 its divider fields are replaced
    // again here, while its synthesiser word stays.
    if (Fast(tb) || tb == 10 || tb == 11) {
        e.divider = 1;
        e.bits65 = 0;
        e.p = e.q = -1;
    } else if (tb >= 12 && tb <= 35) {
        // Timebases 28 to 35 take only these bits and keep the divider bytes from SlowDividers.
        // For 12 to 27 the bytes are replaced: tb 22 takes kP[7] = 0x2F and kQ[7] = 0x80, and 12
        // to 14 load none.
        e.bits65 = 3;
        if (tb <= 27) {
            static const int32_t kP[13] = {0x40, 0xA0, 0x50, 0x28, 0x4C, 0x26, 0x13, 0x2F, 0x17, 0xB, 0x11, 8, 4};
            static const int32_t kQ[13] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xC0, 0xE0, 0xC8, 0xE4, 0x72};
            e.divider = 0;
            e.p = tb >= 15 ? kP[tb - 15] : -1;
            e.q = tb >= 15 ? kQ[tb - 15] : -1;
            e.rByte = 0x40;
            e.sByte = 0;
        }
    }
    return e;
}

// Sample interval in nanoseconds, which BeginCapture turns into a waiting time: tb 11 gives 10 ns,
// tb 20 gives 10 µs and tb 35 one second. A clock mode above 1 gives 0, so the delay then adds
// nothing to the deadline.
double TimebaseNs(int32_t clockMode, int32_t tb) {
    if (clockMode > 1) return 0;
    static const double kSlow[16] = {1e4, 2e4, 5e4, 1e5, 2e5, 5e5, 1e6, 2e6, 5e6, 1e7, 2e7, 5e7, 1e8, 2e8, 5e8, 1e9};
    static const double kMid[9] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
    if (tb >= 0 && tb <= 9) return 4;
    if (tb == 10) return 5;
    if (tb >= 11 && tb <= 19) return kMid[tb - 11];
    if (tb >= 20 && tb <= 35) return kSlow[tb - 20];
    if (tb == 36 || tb == 37) return 1e4;
    return 10;
}

// Interleaved, indices 0, 1, 3, 4 and 6 take their own counts; 2, 5 and 7
// stay repetitive with the counts they have otherwise.
int32_t ExtraSamples(uint8_t model, bool interleave, int32_t tb) {
    // A result above zero is what makes BeginCapture treat the timebase as repetitive. Each count
    // is 40 times the first value of the matching RepetitionOf row, such as 3200 for 80 or 2000
    // for 50, so the two tables must be changed together.
    const bool w = Wide(model);
    switch (tb) {
    case 0: return interleave ? (w ? 4000 : 2000) : (w ? 8000 : 3200);
    case 1: return interleave ? (w ? 2000 : 1000) : (w ? 4000 : 1600);
    case 2: return w ? 2000 : 800;
    case 3: return interleave ? (w ? 800 : 400) : 0;
    case 4: return interleave ? (w ? 400 : 200) : (w ? 800 : 320);
    case 5: return w ? 400 : 160;
    case 6: return interleave ? (w ? 160 : 80) : 0;
    case 7: return w ? 200 : 80;
    default: return 0;
    }
}

// The first two values of a row multiply to a constant: 80 normally, 50 interleaved, and 200 and
// 100 on models 42 and 43. The rows 8, 10 and 5, 10 show it for timebase 4. Interleaved timebases
// without a row of their own fall through to the second switch.
Repetition RepetitionOf(uint8_t model, bool interleave, int32_t tb) {
    const bool w = Wide(model);
    if (interleave) {
        switch (tb) {
        case 0: return w ? Repetition{100, 1, 200} : Repetition{50, 1, 200};
        case 1: return w ? Repetition{50, 2, 200} : Repetition{25, 2, 100};
        case 3: return w ? Repetition{20, 5, 80} : Repetition{10, 5, 40};
        case 4: return w ? Repetition{10, 10, 50} : Repetition{5, 10, 20};
        case 6: return w ? Repetition{4, 25, 32} : Repetition{2, 25, 8};
        default: break;
        }
    }
    switch (tb) {
    case 0: return w ? Repetition{200, 1, 250} : Repetition{80, 1, 160};
    case 1: return w ? Repetition{100, 2, 250} : Repetition{40, 2, 160};
    case 2: return w ? Repetition{50, 4, 200} : Repetition{20, 4, 80};
    case 4: return w ? Repetition{20, 10, 80} : Repetition{8, 10, 32};
    case 5: return w ? Repetition{10, 20, 40} : Repetition{4, 20, 16};
    case 7: return w ? Repetition{5, 40, 20} : Repetition{2, 40, 8};
    default: return Repetition{};
    }
}

// Bytes between the start of the equivalent-time record and the hit counters, or 0 if the start
// lies beyond them.
int32_t EquivalentLimit(const int32_t *hw) {
    return std::max(0, kHitCounters - hw[kEquivStart]);
}

// Sends the low 14 bits, lowest first, with data on bit 6 and the clock on bit 5. Each bit takes
// three writes so that the data is in place before the clock falls and rises. Bit 7 is raised
// first and goes out with the first write; it is left set, and the clock is left high.
void ShiftOut14(Records r, uint32_t word) {
    r.Reg8(0) |= 0x80;
    for (int b = 0; b < 14; ++b) {
        r.Reg8(0) = static_cast<uint8_t>((r.Reg8(0) & ~0x40) | (((word >> b) & 1) ? 0x40 : 0));
        WriteUnitReg8(0, r);
        r.Reg8(0) &= static_cast<uint8_t>(~0x20);
        WriteUnitReg8(0, r);
        r.Reg8(0) |= 0x20;
        WriteUnitReg8(0, r);
    }
}

namespace {

void SynthBit(Records r, bool bit) {
    r.Reg8(0) = static_cast<uint8_t>((r.Reg8(0) & ~0x40) | (bit ? 0x40 : 0));
    WriteUnitReg8(0, r);
    r.Reg8(0) &= static_cast<uint8_t>(~0x20);
    WriteUnitReg8(0, r);
    r.Reg8(0) |= 0x20;
    WriteUnitReg8(0, r);
}

// One divider byte: on the parallel port twice to the data port and
// strobed by control bit 0; over the bridge a write to unit 0's register 7.
void DividerByte(Records r, uint8_t value) {
    if (r.Usb()) {
        WritePort(Command(0, 7), value);
        return;
    }
    WritePort(r.hw[kPortData], value);
    WritePort(r.hw[kPortData], value);
    for (const uint8_t c : {0x05, 0x05, 0x04, 0x04}) WriteControl(r, c);
}

void Reg8Times(Records r, int n) {
    for (int i = 0; i < n; ++i) WriteUnitReg8(0, r);
}

// Sends two groups, each an opening byte (0x6C or 0x6E) followed by two divider bytes. Bits 2 and
// 6 of Reg 8 are both high for the opening byte and change before the data, so these writes cannot
// be reordered. Callers must have checked that p and q are not negative, since the casts would
// turn -1 into 0xFF.
void LoadDividers(Records r, const TimebaseEntry &e) {
    const bool usb = r.Usb();
    // Over the parallel port each level is written four times, which holds it longer; over USB one
    // write is enough.
    const int repeat = usb ? 1 : 4;
    if (!usb) {
        WriteControl(r, 0x04);
        WriteControl(r, 0x04);
    }
    r.Reg8(0) |= 0x44;
    Reg8Times(r, repeat);
    r.RegA(0) &= static_cast<uint8_t>(~0x20);
    WriteUnitRegA(0, r);
    DividerByte(r, 0x6C);
    r.Reg8(0) &= static_cast<uint8_t>(~0x44);
    Reg8Times(r, repeat);
    DividerByte(r, static_cast<uint8_t>(e.p));
    DividerByte(r, static_cast<uint8_t>(e.q));
    r.Reg8(0) |= 0x44;
    Reg8Times(r, repeat);
    r.RegA(0) &= static_cast<uint8_t>(~0x20);
    WriteUnitRegA(0, r);
    DividerByte(r, 0x6E);
    r.Reg8(0) = static_cast<uint8_t>((r.Reg8(0) & ~0x04) | 0x40);
    Reg8Times(r, repeat);
    DividerByte(r, static_cast<uint8_t>(e.rByte));
    DividerByte(r, static_cast<uint8_t>(e.sByte));
}

}  // namespace

// A table row without a synthesiser word or divider bytes sends none: the
// clock keeps what was programmed before.
void SetTimebase(uint8_t model, Records r, int32_t, int32_t tb) {
    // Programming runs in a fixed order: table bits, synthesiser or clock word, register 9 of all
    // units, then the dividers. The state block remembers the last index, so a repeated call with
    // the same timebase can skip the serial transfers.
    const bool option1 = r.sb[kOptionBit1] != 0;
    const bool interleave = r.Interleaved();
    uint8_t &reg9 = r.Reg9(0);
    // These two timebases only change register bits; neither synthesiser nor dividers are touched.
    // The other units copy the whole Reg 9 of unit 0.
    if (tb == 36 || tb == 37) {
        reg9 |= 0x61;
        WriteUnitReg9(0, r);
        r.RegA(0) = static_cast<uint8_t>((r.RegA(0) & ~0x1C) | (tb == 37 ? 0x08 : 0x0C));
        WriteUnitRegA(0, r);
        for (int u = 1; u < 4; ++u) {
            r.Reg9(u) = reg9;
            WriteUnitReg9(u, r);
        }
        r.sb[kSynthIndex] = static_cast<uint8_t>(tb);
        return;
    }
    const TimebaseEntry e = TimebaseTable(model, option1, interleave, tb);
    if (e.bits65 >= 0) reg9 = static_cast<uint8_t>((reg9 & ~0x60) | ((e.bits65 & 2) ? 0x40 : 0) | ((e.bits65 & 1) ? 0x20 : 0));
    // `reg9` refers to the stored register itself, so the table value is kept here before bits 5
    // and 6 are forced high for programming. It is handed to all four units once the clock is set.
    const uint8_t tableReg9 = reg9;
    WriteUnitReg9(0, r);
    const bool dividers = (e.divider == 0 || e.divider == 2) && e.p >= 0 && e.q >= 0;
    if (dividers) {
        r.RegA(0) &= static_cast<uint8_t>(~0x1C);
        WriteUnitRegA(0, r);
    }
    reg9 |= 0x60;
    WriteUnitReg9(0, r);

    const uint8_t lastIndex = r.sb[kSynthIndex];
    // Without option bit 1 the synthesiser is reloaded when the index changes. With or without it,
    // leaving interleaved mode also forces a reload.
    const bool load = (!option1 && tb != lastIndex) || (r.sb[kCalInterleave] == 1 && !interleave);
    if (load && e.synthWord >= 0) {
        r.sb[kSynthIndex] = static_cast<uint8_t>(tb);
        ShiftOut14(r, 0x1E05);
        int run = 0;
        for (int b = 0; b < 22; ++b) {
            const bool bit = ((e.synthWord >> b) & 1) != 0;
            SynthBit(r, bit);
            run = bit ? run + 1 : 0;
            // A zero is inserted after three ones in a row, so the data cannot contain the four
            // ones found in bits 9-12 of the control words. Sent lowest bit first, 0x3D0128 ends
            // in 1 0 1 1 1 1, which goes out as 1 0 1 1 1 0 1, making 23 bits in all.
            if (run == 3) {
                SynthBit(r, false);
                run = 0;
            }
        }
        ShiftOut14(r, 0x1E04);
        // The value does not change during these writes; they only let time pass before the
        // closing control word.
        Reg8Times(r, 60);
        ShiftOut14(r, 0x1E00);
    }
    // If the block above ran, the stored index already equals tb, so only a change of interleave
    // mode can still trigger this. Unlike the synthesiser word, the clock word is sent highest bit
    // first.
    if (option1 && (tb != r.sb[kSynthIndex] || r.sb[kInterleaveMode] != r.sb[kCalInterleave])) {
        for (int b = 7; b >= 0; --b) SynthBit(r, ((e.clockWord >> b) & 1) != 0);
    }
    if (e.synthWord >= 0) r.sb[kSynthIndex] = static_cast<uint8_t>(tb);

    for (int u = 0; u < 4; ++u) {
        r.Reg9(u) = tableReg9;
        WriteUnitReg9(u, r);
    }
    if (dividers) {
        r.Reg7(0) &= static_cast<uint8_t>(~0x02);
        r.RegA(0) &= static_cast<uint8_t>(~0x1C);
        WriteUnitRegA(0, r);
        LoadDividers(r, e);
        // LoadDividers pulled bit 5 low; it goes high again only after all divider bytes are in.
        r.RegA(0) |= 0x20;
        WriteUnitRegA(0, r);
    }
}

// Clears the trigger word of unit 0, selects the source through Reg A bits 6-7, and writes the new
// word last. Sources 0 to 7 are channels, 36 and 37 compare a pattern on all units, and any other
// source uses unit 0 with the level from trig[1].
void SetupTrigger(Records r, int32_t source, const int32_t trig[8], uint8_t slope, int32_t tb) {
    WriteTriggerWord(r, 0, 0);
    for (int u = 0; u < 4; ++u) r.RegA(u) &= 0x3F;
    int unit = 0;
    int32_t level = 0;
    const bool channel = source >= 0 && source <= 7;
    const bool pattern = source == 36 || source == 37;
    if (channel) {
        unit = source / 2;
        // Source 5 is the second channel of unit 2: that unit gets 0x40 and the other three get
        // 0xC0.
        for (int u = 0; u < 4; ++u) r.RegA(u) |= u == unit ? ((source & 1) ? 0x40 : 0x00) : 0xC0;
        level = trig[0];
    } else if (pattern) {
        for (int u = 0; u < 4; ++u) r.RegA(u) |= 0x80;
    } else {
        // Cutting to 24 bits keeps the shifted word below within 32 bits: 0xFFFFFF * 256 + 255 is
        // exactly 0xFFFFFFFF.
        level = trig[1] & 0xFFFFFF;
    }
    for (int u = 0; u < 4; ++u) WriteUnitRegA(u, r);
    uint32_t word = static_cast<uint32_t>(level) * 256 + 255;
    // Up to timebase 10 the lowest bit of both bytes is dropped, so level 101 (0x65FF) becomes
    // 0x64FE, the same word as level 100.
    if (channel && tb <= 10) word &= 0xFEFE;
    if (!pattern) {
        r.Reg9(unit) = static_cast<uint8_t>((r.Reg9(unit) & ~0x0C) | (slope != 0 ? 0x04 : 0x08));
        WriteTriggerWord(r, word, unit);
        return;
    }
    for (int u = 0; u < 4; ++u) {
        // `trig` holds a value and a mask per unit, and bits set in the mask take no part in the
        // comparison. Value 0x5A with mask 0x0F gives 0x50 in the high byte and 0xF0 in the low
        // one, hence 0x50F0.
        const uint8_t v = static_cast<uint8_t>(trig[2 * u]), m = static_cast<uint8_t>(trig[2 * u + 1]);
        r.Reg9(u) = static_cast<uint8_t>((r.Reg9(u) & ~0x0C) | 0x80 | (slope != 0 ? 0x0C : 0));
        WriteUnitReg9(u, r);
        WriteTriggerWord(r, static_cast<uint32_t>((v & ~m & 0xFF) << 8 | (~m & 0xFF)), u);
    }
}

void CaptureBufferSet(const CaptureArgs &a, Records r, uint8_t *set[kBufferSetSlots]) {
    // ExtraSamples is above zero only below timebase 8, so a repetitive record is always built in
    // the internal buffers, whose layout holds the hit counters. From 8 on the caller's buffers
    // are used directly, and a null one stays null.
    if (a.timebase < 8) {
        InternalBufferSet(r, set);
        return;
    }
    std::fill(set, set + kBufferSetSlots, nullptr);
    for (int k = 0; k < 4; ++k) set[k] = a.buffers[k];
    set[kLogicSlot] = a.buffers[4];
    set[kLogicSlot + 1] = a.buffers[5];
}

// Starts one capture without waiting for it and returns the tick count at the start. Works on a
// copy of the arguments because the record length may be reduced. The order is calibration,
// timebase, offsets, trigger, record length, then the start bits, since the later steps build on
// register values left by the earlier ones.
uint32_t BeginCapture(const CaptureArgs &args, Records r) {
    CaptureArgs a = args;
    uint8_t *sb = r.sb;
    int32_t *hw = r.hw;
    // The request is used up here, so it leads to one calibration and not one per capture.
    if (sb[kRecalibrate] == 1) {
        sb[kCalibrateNow] = 1;
        sb[kRecalibrate] = 0;
    }
    const bool interleave = r.Interleaved();
    const bool wide = Wide(a.model);
    const auto length = [&](int32_t l) {
        int32_t g = l <= 1024 ? 1024 : l <= 8192 ? 8192 : wide ? 0x10000 : 0x20000;
        if (l > 0x20000) g = 0x40000;
        return interleave ? 2 * g : g;
    };
    const int32_t extra = ExtraSamples(a.model, interleave, a.timebase);
    // At the repetitive timebases the equivalent-time record must end before
    // the hit counters: a longer record length steps down a length class.
    if (extra > 0) {
        // With a limit of 100000 and 3200 extra samples, a length of 0x20000 needs 134272 bytes.
        // The first step leaves it unchanged, the second lowers it to 8192, and 11392 bytes then
        // fit. Nothing is tested after the drop to 1024.
        for (const int32_t shorter : {0x20000, 8192, 1024}) {
            if (length(a.recordLength) + extra <= EquivalentLimit(hw)) break;
            a.recordLength = std::min(a.recordLength, shorter);
        }
    }
    hw[kRecordLength] = a.recordLength;
    int32_t g = length(a.recordLength);
    // ReadUnit and ReadSampleMemory add hw[kSkip] to their indices while this flag is 1, so it
    // must match the timebase of the capture.
    sb[kExtraSamples] = extra > 0 ? 1 : 0;
    g += extra;

    CheckCalibration(r, a.timebase, a.voltsDiv);

    uint8_t *set[kBufferSetSlots];
    CaptureBufferSet(a, r, set);
    // A repetitive record is filled over several captures, so it is cleared only when old samples
    // no longer fit: on calibration, on request, or after a change of timebase.
    if (extra > 0 && (sb[kCalibrateNow] != 0 || sb[kClearBuffers] != 0 || a.timebase != sb[kCalTimebase])) {
        sb[kCalTimebase] = static_cast<uint8_t>(a.timebase);
        sb[kRepeatCount] = 0;
        const Repetition rep = RepetitionOf(a.model, interleave, a.timebase);
        uint8_t *first = set[r.Map(0)];
        if (first != nullptr) std::memset(first + kHitCounters, 0, static_cast<std::size_t>(rep.z) + 1);
        int channels = 0;
        if (a.model == 28 || a.model == 34 || a.model == 38 || a.model == 42) channels = 2;
        if (a.model == 29 || a.model == 35 || a.model == 39 || a.model == 43) channels = 4;
        const int32_t from = std::max(0, hw[kEquivStart] - 80);
        // Cutting the range at kHitCounters keeps this clearing out of the counters, which were
        // reset separately above. Models in neither list clear no channel.
        const int32_t to = std::min(hw[kEquivStart] + g, kHitCounters);
        for (int k = 0; k < channels; ++k) {
            uint8_t *b = set[r.Map(k)];
            if (b != nullptr && to > from) std::memset(b + from, 0, static_cast<std::size_t>(to - from));
        }
    }

    BuildFrontEndBytes(a.voltsDiv, a.probe, a.coupling, r);
    if (sb[kCalibrateNow] == 1) {
        // Calibration runs at timebase 20 at the slowest; the real timebase is programmed again
        // after it.
        SetTimebase(a.model, r, a.clockMode, std::min(a.timebase, 20));
        // The front-end bytes for this capture are saved around Calibrate and put back afterwards,
        // so the relays end up in the requested setting. The Sent copies are then brought in line
        // with what was written.
        for (int u = 0; u < 4; ++u) {
            sb[kSavedHigh + u] = sb[kFrontHigh + u];
            sb[kSavedLow + u] = sb[kFrontLow + u];
        }
        CaptureArgs cal = a;
        cal.timebase = std::min(a.timebase, 20);
        Calibrate(cal, r);
        for (int u = 0; u < 4; ++u) {
            sb[kFrontHigh + u] = sb[kSavedHigh + u];
            sb[kFrontLow + u] = sb[kSavedLow + u];
        }
        WriteFrontEndRelays(r);
        for (int u = 0; u < 4; ++u) {
            sb[kFrontHighSent + u] = sb[kFrontHigh + u];
            sb[kFrontLowSent + u] = sb[kFrontLow + u];
        }
    }
    SetTimebase(a.model, r, a.clockMode, a.timebase);
    // Must follow SetTimebase, which compares the two modes to notice a change of interleaving;
    // updating it earlier would hide the change.
    sb[kCalInterleave] = sb[kInterleaveMode];

    for (int k = 0; k < 4; ++k) {
        // Inverts the position within 0 to 255 and shrinks its distance from the centre 128, by 2
        // percent below it and 1 percent above. Position 55 becomes 200, then 72 * 99 / 100 + 128
        // = 199. Position 200 becomes 55, then -71 + 128 = 57, as the division truncates towards
        // zero.
        const int32_t p = (a.position[r.Map(k)] ^ 0xFF) & 0xFF;
        const int32_t q = p - 128;
        const int32_t position = p < 128 ? q * 98 / 100 + 128 : q * 99 / 100 + 128;
        ComputeOffsetDac(a.voltsDiv, r, position, k, a.probe);
    }
    WriteOffsetDacs(r, a.levels);

    const int32_t source = a.triggerSource;
    // The range check keeps the index inside the array, which must have 40 entries; other sources
    // get slope 0.
    const uint8_t slope = (source >= 0 && source <= 39) ? a.triggerSlope[source] : 0;
    SetupTrigger(r, source, a.trig, slope, a.timebase);
    SetRecordLength(a.model, a.timebase, a.triggerDelay, r, a.counterMode);

    // Bits 4-6 follow unit 0 in every unit, so this has to come after SetTimebase. Unit 1 also
    // keeps its own low four bits.
    r.Reg9(2) = r.Reg9(3) = r.Reg9(0) & 0x70;
    r.Reg9(1) = static_cast<uint8_t>((r.Reg9(0) & 0x70) | (r.Reg9(1) & 0x8F));
    for (int u = 0; u < 4; ++u) {
        r.Reg9(u) = static_cast<uint8_t>((r.Reg9(u) & ~0x02) | 0x80);
        WriteUnitReg9(u, r);
        r.Reg8(u) &= static_cast<uint8_t>(~0x0E);
        WriteUnitReg8(u, r);
        // Bits 0 and 1 are written low first so that the next write gives a rising edge on bit 1
        // even if it was already set. ReadAllUnits takes the bit of unit 0 down again.
        r.RegA(u) &= static_cast<uint8_t>(~0x03);
        WriteUnitRegA(u, r);
        r.RegA(u) |= 0x02;
        WriteUnitRegA(u, r);
    }
    if (a.timebase == 36 || a.timebase == 37) {
        // Since the branch for 36 and 37 programs no clock, the row of timebase 11 is sent first
        // and the special register bits are then laid over it.
        SetTimebase(a.model, r, a.clockMode, 11);
        SetTimebase(a.model, r, a.clockMode, a.timebase);
    }
    if (r.Usb()) UsbFlushWriteQueue();

    int32_t d = a.triggerDelay;
    if (interleave) d = wide ? 2 * d : d / 2;
    const uint32_t now = qsys::GetTickCount();
    // Time for the delay plus 100 samples, in milliseconds: at timebase 20 a delay of 900 gives
    // 1e4 * 1000 * 1e-6 = 10, so the deadline is now + 11. The extra 1 makes up for the
    // truncation. Going through int64 keeps a negative delay defined, as a negative double must
    // not be cast straight to an unsigned type.
    uint32_t deadline = now + 1 + static_cast<uint32_t>(static_cast<int64_t>(TimebaseNs(a.clockMode, a.timebase) *
                                                                             (d + 100.0) * 1e-6));
    if (sb[kDelayMode] == 1) deadline = now;
    hw[kStatusDeadline] = static_cast<int32_t>(deadline);
    return now;
}

}  // namespace qgx::scope

using namespace qgx::scope;

namespace qgx::scope {

// Only the buffer pointers, trig and levels are copied as arrays. The remaining pointers are
// stored as given, so their arrays must stay valid while the result is in use.
CaptureArgs ArgsOf(uint8_t *b1, uint8_t *b2, uint8_t *b3, uint8_t *b4, uint8_t *b5, uint8_t *b6, int32_t length,
                   uint8_t counterMode, uint8_t model, const uint8_t *voltsDiv, int32_t timebase, int32_t source,
                   const uint8_t *slope, const int32_t trig[8], const uint8_t levels[4], const uint8_t *coupling,
                   const uint8_t *probe, int32_t delay, const int32_t *position, int32_t clockMode,
                   const uint8_t *enable) {
    CaptureArgs a;
    uint8_t *buffers[6] = {b1, b2, b3, b4, b5, b6};
    std::copy(buffers, buffers + 6, a.buffers);
    a.recordLength = length;
    a.counterMode = counterMode;
    a.model = model;
    a.voltsDiv = voltsDiv;
    a.timebase = timebase;
    a.triggerSource = source;
    a.triggerSlope = slope;
    std::copy(trig, trig + 8, a.trig);
    std::copy(levels, levels + 4, a.levels);
    a.coupling = coupling;
    a.probe = probe;
    a.triggerDelay = delay;
    a.position = position;
    a.clockMode = clockMode;
    a.enable = enable;
    return a;
}

}  // namespace qgx::scope

extern "C" QUINTARGX_API int32_t capture(uint8_t *b1, uint8_t *b2, uint8_t *b3, uint8_t *b4, uint8_t *b5,
                                         uint8_t *b6, int32_t recordLength, uint8_t counterMode, uint8_t model,
                                         int32_t *hardwareRecord, uint8_t *stateBlock, const uint8_t *voltsDiv,
                                         int32_t timebase, int32_t triggerSource, const uint8_t *triggerSlope,
                                         int32_t t16, int32_t t17, int32_t t18, int32_t t19, int32_t t20,
                                         int32_t t21, int32_t t22, int32_t t23, uint8_t l24, uint8_t l25,
                                         uint8_t l26, uint8_t l27, const uint8_t *coupling, const uint8_t *probe,
                                         int32_t triggerDelay, const int32_t *position, int32_t clockMode,
                                         const uint8_t *enable, int32_t) {
    const int32_t trig[8] = {t16, t17, t18, t19, t20, t21, t22, t23};
    const uint8_t levels[4] = {l24, l25, l26, l27};
    const CaptureArgs a = ArgsOf(b1, b2, b3, b4, b5, b6, recordLength, counterMode, model, voltsDiv, timebase,
                                 triggerSource, triggerSlope, trig, levels, coupling, probe, triggerDelay, position,
                                 clockMode, enable);
    // All state between calls lives in the two blocks the caller passes, so the same pair must be
    // handed in each time. The tick count is returned as a signed value and turns negative above
    // 0x7FFFFFFF; convert it back to unsigned before comparing.
    return static_cast<int32_t>(BeginCapture(a, Records{hardwareRecord, stateBlock}));
}
