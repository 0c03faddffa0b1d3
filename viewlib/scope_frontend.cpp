// Oscilloscope front end and calibration: the relay word of each unit, the
// offset DAC words and the level word, the decision to calibrate, the
// calibration itself and the linearisation tables the read-out translates
// every analog sample through.
#include <algorithm>
#include <cstdlib>

#include "platform/tick.h"
#include "viewlib/scope.h"

namespace qgx::scope {
namespace {

// Relay bits of range k = 0..7: the low-byte attenuator pattern of channel
// A (channel B: shifted left 4) and whether the high byte selects the x1
// input (channel A bits 6-5 = 10, channel B bit 0) or the x10 input (01,
// bit 2).
constexpr uint8_t kRangeLow[8] = {0x03, 0x01, 0x04, 0x02, 0x00, 0x04, 0x02, 0x00};

// The result can fall outside 0 to 7, which both users treat as no range. A code of 7 with probe 1
// gives 7 - 3 = 4; a code of 2 with probe 1 gives -1.
int RangeOf(const uint8_t *codes, const uint8_t *probe, int index) {
    return static_cast<int>(codes[index]) - 3 * static_cast<int>(probe[index]);
}

// Bit 7 goes low first and is still low on return, so several words can be shifted in before
// WriteOffsetDacs raises it.
void SendWord12(Records r, int unit, uint16_t word) {
    uint8_t &reg = r.Reg8(unit);
    reg &= static_cast<uint8_t>(~0x80);
    WriteUnitReg8(unit, r);
    for (int b = 11; b >= 0; --b) {
        if ((word >> b) & 1) {
            reg |= 0x40;
        } else {
            // A 0 lowers data and clock in one write; a 1 is set up while the clock may still be
            // high from the previous bit. Either way the data stands before the clock rises.
            reg &= static_cast<uint8_t>(~0x41);
        }
        WriteUnitReg8(unit, r);
        reg &= static_cast<uint8_t>(~0x01);
        WriteUnitReg8(unit, r);
        reg |= 0x01;
        WriteUnitReg8(unit, r);
    }
    reg &= static_cast<uint8_t>(~0x01);
    WriteUnitReg8(unit, r);
}

// WriteFrontEndRelays compares against these copies but does not update them, so each caller must
// call this after the write. Called before it, the units would look unchanged and be skipped.
void RecordFrontEndSent(Records r) {
    for (int u = 0; u < 4; ++u) {
        r.sb[kFrontHighSent + u] = r.sb[kFrontHigh + u];
        r.sb[kFrontLowSent + u] = r.sb[kFrontLow + u];
    }
}

// Called ahead of the settling delays, so that queued bridge writes go out before the wait starts.
void FlushIfBridge(Records r) {
    if (r.Usb()) UsbFlushWriteQueue();
}

// firstIndex 0 applies the centre corrections, 8 the outer ones. Both fill the same eight DAC
// words, so the latest call decides what the hardware holds.
void CentreDacs(const CaptureArgs &a, Records r, int position, int firstIndex) {
    for (int i = firstIndex; i < firstIndex + 8; ++i) ComputeOffsetDac(a.voltsDiv, r, position, i, a.probe);
    WriteOffsetDacs(r, a.levels);
}

// Each capture delivers its sums at kChannelSum, so a set needed later must be copied away before
// the next capture.
void CopySums(Records r, int to) {
    for (int i = 0; i < kSumCount; ++i) r.hw[to + i] = r.hw[kChannelSum + i];
}

}  // namespace

// ------------------------------------------------------------- front end

void BuildFrontEndBytes(const uint8_t *codes, const uint8_t *probe, const uint8_t *coupling, Records r) {
    for (int u = 0; u < 4; ++u) {
        uint8_t hi = 0;
        // Range patterns occupy bits 0-2 and 4-6, leaving bits 3 and 7 free for the interleave
        // choice. Without interleave or coupling bits, ranges 1 and 5 give low 0x08 | 0x01 | 0x40
        // = 0x49 and high 0x40 | 0x04 = 0x44.
        uint8_t lo = r.Interleaved() ? 0x80 : 0x08;
        const int a = r.Map(2 * u), b = r.Map(2 * u + 1);
        const int ka = RangeOf(codes, probe, a), kb = RangeOf(codes, probe, b);
        // A range outside 0 to 7 sets no bits, so neither input of the channel is selected.
        if (ka >= 0 && ka <= 7) {
            lo |= kRangeLow[ka];
            hi |= ka <= 4 ? 0x40 : 0x20;
        }
        if (kb >= 0 && kb <= 7) {
            lo |= static_cast<uint8_t>(kRangeLow[kb] << 4);
            hi |= kb <= 4 ? 0x01 : 0x04;
        }
        // Must follow the range bits: state 2 removes the input selection just made and sets the
        // grounding bit instead, while state 1 only adds a bit to the selection.
        if (coupling[a] == 2) hi = static_cast<uint8_t>((hi & ~0x60) | 0x10);
        if (coupling[a] == 1) hi |= 0x80;
        if (coupling[b] == 2) hi = static_cast<uint8_t>((hi & ~0x05) | 0x08);
        if (coupling[b] == 1) hi |= 0x02;
        r.sb[kFrontHigh + u] = hi;
        r.sb[kFrontLow + u] = lo;
    }
    WriteFrontEndRelays(r);
    RecordFrontEndSent(r);
}

// Each changed unit gets its 16-bit word, most significant bit first: data
// on register 8 bit 6, clocked by bit 4.
void WriteFrontEndRelays(Records r) {
    bool sent = false;
    for (int u = 0; u < 4; ++u) {
        const uint8_t hi = r.sb[kFrontHigh + u], lo = r.sb[kFrontLow + u];
        if (hi == r.sb[kFrontHighSent + u] && lo == r.sb[kFrontLowSent + u]) continue;
        sent = true;
        const uint16_t word = static_cast<uint16_t>(hi << 8 | lo);
        uint8_t &reg = r.Reg8(u);
        for (int b = 15; b >= 0; --b) {
            // Clock low and new data go out in one write; the separate write below raises the
            // clock with the data already stable.
            reg = static_cast<uint8_t>((reg & ~0x50) | (((word >> b) & 1) ? 0x40 : 0));
            WriteUnitReg8(u, r);
            reg |= 0x10;
            WriteUnitReg8(u, r);
        }
    }
    FlushIfBridge(r);
    // The wait applies only when a word was shifted out, so calls with unchanged relays cost no
    // settling time.
    if (sent) DelayMs(50);
}

// ----------------------------------------------------------- offset DACs

int32_t ComputeOffsetDac(const uint8_t *codes, Records r, int position, int index, const uint8_t *probe) {
    // Indexes 8 to 15 address the same channels as 0 to 7 with the outer corrections. Index 11 is
    // k = 3, unit 1, channel 1: correction element 1 + 8 + 4 = 13, DAC word element 1 + 4 = 5.
    const int k = index % 8;
    const int u = k / 2, c = k % 2;
    const int outer = index >= 8 ? 4 : 0;
    // Position counts double, matching corrections kept in half codes. Position 128 with no
    // correction gives a = 256 and e = 26112; range 3 then has step 4 * 26112 / 306 = 341 and word
    // 1166 - 341 = 825.
    const int32_t a = 2 * position + r.hw[kOffsetCorrection + u + 8 * c + outer];
    const int32_t e = std::abs(a) * 102;
    int32_t &stored = r.hw[kOffsetDacWord + u + 4 * c];
    // Cleared before the range is known, so ranges without a class, and channels without a range,
    // end at 0 and get the default gain factor in BuildLinearTable.
    r.sb[kAttenuationClass + k] = 0;
    const int range = RangeOf(codes, probe, r.Map(k));
    int32_t base, step;
    switch (range) {
    case 0:
    case 1:
        r.sb[kAttenuationClass + k] = range == 0 ? 10 : 20;
        base = 291;
        step = e / 306;
        break;
    case 2:
    case 5:
        if (range == 2) r.sb[kAttenuationClass + k] = 50;
        base = 583;
        step = e / 153;
        break;
    case 3:
    case 4:
    case 6:
    case 7:
        base = 1166;
        step = 4 * e / 306;
        break;
    default:
        return stored;  // no range: the word stays as it was
    }
    // The DAC takes 12 bits: a word past either end is held at that end.
    const int32_t word = a >= 0 ? base - step : base + step;
    stored = std::clamp(word, 0, 4095);
    return stored;
}

// The level byte spans 0 to 80; a larger byte would give a word past 12
// bits, which is held at 4095 instead of wrapping to a low level.
uint16_t LevelWordOf(uint8_t level) {
    // Integer division rounds down: level 40 gives 40 * 4095 / 80 = 2047, level 80 gives 4095.
    return static_cast<uint16_t>(std::min(4095, level * 4095 / 80));
}

// Per unit three 12-bit words (level, channel A, channel B) on register 8:
// data bit 6, clock bit 0, while bit 7 is low; bit 7 rising loads them.
void WriteOffsetDacs(Records r, const uint8_t levels[4]) {
    for (int u = 0; u < 4; ++u) r.hw[kLevelWord + u] = LevelWordOf(levels[u]);
    for (int u = 0; u < 4; ++u) {
        for (const int e : {kLevelWord + u, kOffsetDacWord + u, kOffsetDacWord + 4 + u}) {
            SendWord12(r, u, static_cast<uint16_t>(std::clamp(r.hw[e], 0, 4095)));
        }
        // SendWord12 leaves bit 7 low, so all three words of the unit share one low period and
        // take effect together on the rise below.
        r.Reg8(u) &= static_cast<uint8_t>(~0x80);
        WriteUnitReg8(u, r);
        r.Reg8(u) |= 0x80;
        WriteUnitReg8(u, r);
    }
}

// ---------------------------------------------------- when to calibrate

void CheckCalibration(Records r, int32_t timebase, const uint8_t *codes) {
    uint8_t *sb = r.sb;
    // This setting wins over everything, including a request already pending in kCalibrateNow.
    if (sb[kNeverCalibrate] == 1) {
        sb[kCalibrateNow] = 0;
        return;
    }
    const uint32_t now = qsys::GetTickCount();
    // Settings and time are stored when calibration is decided, not when it finishes. The codes
    // are kept in engine channel order, the same order the comparison below uses.
    const auto record = [&](bool interleave) {
        for (int k = 0; k < 8; ++k) sb[kCalCodes + k] = codes[r.Map(k)];
        sb[kCalTimebase] = static_cast<uint8_t>(timebase);
        if (interleave) sb[kCalInterleave] = sb[kInterleaveMode];
        r.hw[kLastCalTick] = static_cast<int32_t>(now);
    };
    if (sb[kCalibrated] == 0x55) {
        // Ten minutes in milliseconds since the last recorded decision.
        bool due = qsys::TickDiff(now, static_cast<uint32_t>(r.hw[kLastCalTick])) >= 600000;
        for (int k = 0; k < 8; ++k) due = due || codes[r.Map(k)] != sb[kCalCodes + k];
        // A timebase change counts only if the old or new value is 8 or more: 3 to 5 does not
        // trigger a calibration, 7 to 8 does.
        due = due || (timebase != sb[kCalTimebase] && (timebase >= 8 || sb[kCalTimebase] >= 8));
        due = due || sb[kCalInterleave] != sb[kInterleaveMode];
        if (due) sb[kCalibrateNow] = 1;
        // A request set earlier survives even when nothing is due here; Calibrate clears it when
        // done.
        if (sb[kCalibrateNow] != 1) return;
        record(false);
        return;
    }
    sb[kCalibrateNow] = 1;
    record(true);
    sb[kCalibrated] = 0x55;
}

// ------------------------------------------------------------ calibration

void Calibrate(const CaptureArgs &a, Records r) {
    int32_t *hw = r.hw;
    // The steps below add to these corrections, so they must start from zero. The outer elements
    // are not cleared because they are overwritten from the centre set later.
    for (int u = 0; u < 4; ++u) {
        hw[kOffsetCorrection + u] = 0;
        hw[kOffsetCorrection + 8 + u] = 0;
    }
    // Both inputs of every unit grounded (coupling state 2).
    for (int u = 0; u < 4; ++u) r.sb[kFrontHigh + u] &= 0x18;
    // Two stages: the input selection is dropped first, then the grounding bits are set. The low
    // bytes are untouched, so the attenuators stay at the ranges in use and the tables fit those
    // ranges.
    WriteFrontEndRelays(r);
    RecordFrontEndSent(r);
    FlushIfBridge(r);
    DelayMs(10);
    for (int u = 0; u < 4; ++u) r.sb[kFrontHigh + u] |= 0x18;
    WriteFrontEndRelays(r);
    RecordFrontEndSent(r);

    CentreDacs(a, r, 128, 0);
    FlushIfBridge(r);
    DelayMs(50);
    // At most five correction rounds, ending early once every checked mean is in tolerance.
    for (int step = 0; step < 5; ++step) {
        if (CalibrateStep(a, r) == 0) break;
    }
    CentreDacs(a, r, 128, 0);
    FlushIfBridge(r);
    DelayMs(50);
    // The return value is ignored: this call supplies the sums kept as the centre set, though it
    // may still adjust the corrections.
    CalibrateStep(a, r);

    // Outer set from the centre set; the centre sums M.
    for (int u = 0; u < 4; ++u) {
        // Must precede the captures at 234 and 21, whose DAC words are computed from the outer
        // elements.
        hw[kOffsetCorrection + 4 + u] = hw[kOffsetCorrection + u];
        hw[kOffsetCorrection + 12 + u] = hw[kOffsetCorrection + 8 + u];
    }
    CopySums(r, kSumsCentre);
    // Upper sums U, then lower sums D (left in the sums).
    CentreDacs(a, r, 234, 8);
    FlushIfBridge(r);
    DelayMs(50);
    CalibrationCapture(a, r);
    CopySums(r, kSumsUpper);
    CentreDacs(a, r, 21, 8);
    FlushIfBridge(r);
    DelayMs(50);
    CalibrationCapture(a, r);

    // Interleaved samples of both channels merge into one trace, so channel B takes channel A's
    // class and gets the same gain factor.
    if (r.Interleaved()) {
        for (int u = 0; u < 4; ++u) r.sb[kAttenuationClass + 2 * u + 1] = r.sb[kAttenuationClass + 2 * u];
    }
    for (int k = 0; k < 8; ++k) {
        // Each channel owns three sums: two halves and a reference. Channel 3 uses elements 9, 10
        // and 11 and fills tables 6 and 7, one per half.
        const int g = 3 * k;  // element offset from the first sum
        const auto mean3 = [&](int i) {
            return (hw[kChannelSum + i] + hw[kSumsCentre + i] + hw[kSumsUpper + i]) / 3;
        };
        for (int h = 0; h < 2; ++h) {
            BuildLinearTable(r, kLinearTable + 256 * (2 * k + h), mean3(g + h),
                             hw[kChannelSum + g + h] - hw[kSumsUpper + g + h], mean3(g + 2),
                             r.sb[kAttenuationClass + k]);
        }
    }
    // Nothing here restores the front end: the inputs remain grounded and the DACs remain at
    // position 21, so both must be set again before a normal capture.
    r.sb[kCalibrateNow] = 0;
}

// Returns 0 when the means are in tolerance and 1 after sending new DAC words. The corrections are
// adjusted before the test, so they can change even when 0 is returned.
int CalibrateStep(const CaptureArgs &a, Records r) {
    CalibrationCapture(a, r);
    const int32_t *hw = r.hw;
    for (int u = 0; u < 4; ++u) {
        const int s = kChannelSum + 6 * u;
        if (r.Interleaved()) {
            // Interleaved units are corrected as one channel from all four half sums; only channel
            // 0's correction moves.
            AdjustOffset(hw[s] + hw[s + 1] + hw[s + 3] + hw[s + 4], r, u, 0);
        } else {
            AdjustOffset(hw[s] + hw[s + 1], r, u, 0);
            AdjustOffset(hw[s + 3] + hw[s + 4], r, u, 1);
        }
    }
    bool within = true;
    for (int u = 0; u < 4; ++u) {
        for (int c = 0; c < (r.Interleaved() ? 1 : 2); ++c) {
            const int32_t mean = hw[kChannelSum + 6 * u + 3 * c + 2] / kHalfSamples;
            within = within && mean >= 126 && mean <= 130;
        }
    }
    if (within) return 0;
    CentreDacs(a, r, 128, 0);
    return 1;
}

// A half sum covers 502 samples, so 256 is twice the centre code 128.
void AdjustOffset(int32_t sum, Records r, int unit, int channel) {
    // Rounds to the nearest half code. With 502 samples, a sum of 129000 gives 256 remainder 488,
    // rounded up to 257, so the correction grows by 1, which lowers the DAC word or leaves it
    // equal.
    const int32_t divisor = r.Interleaved() ? 2 * kHalfSamples : kHalfSamples;
    int32_t avg = sum / divisor;
    if (sum % divisor > divisor / 2) ++avg;
    if (avg != 256) r.hw[kOffsetCorrection + unit + 8 * channel] += avg - 256;
}

// One capture with the front end as the calibration set it: the units are
// armed, the trigger forced, and the sums read within 500 ms.
void CalibrationCapture(const CaptureArgs &a, Records r) {
    uint8_t *sb = r.sb;
    // Only unit 0's two registers are saved and restored; the changes to the other units persist
    // after the capture.
    sb[kSavedRegA] = r.RegA(0);
    sb[kSavedReg9] = r.Reg9(0);
    r.Reg9(0) |= 0x01;
    WriteUnitReg9(0, r);
    r.RegA(0) &= static_cast<uint8_t>(~0x01);
    WriteUnitRegA(0, r);

    bool ok = true;
    if (r.Usb()) {
        ok = CountChannels(r) != 0;
    } else {
        // Link test: status bit 7 must read low while register A bit 6 is set and high once it is
        // cleared. One mismatch in ten rounds prevents the read-out.
        for (int pass = 0; pass < 10; ++pass) {
            r.RegA(0) |= 0x42;
            WriteUnitRegA(0, r);
            WritePort(r.hw[kPortData], 0);
            if ((ReadStatusPort(r) & 0x80) != 0) ok = false;
            r.RegA(0) &= static_cast<uint8_t>(~0x40);
            WriteUnitRegA(0, r);
            WritePort(r.hw[kPortData], 0);
            if ((ReadStatusPort(r) & 0x80) == 0) ok = false;
        }
    }

    for (int u = 1; u < 4; ++u) r.Reg9(u) = r.Reg9(0);
    WriteTriggerWord(r, 0, 0);
    SetRecordLength(a.model, a.timebase, -1023, r, a.counterMode);
    r.RegA(0) &= static_cast<uint8_t>(~0x01);
    WriteUnitRegA(0, r);
    // Raised here so that clearing it after the unit loop produces the falling step that
    // ForceTrigger also uses.
    r.Reg9(0) |= 0x80;
    WriteUnitReg9(0, r);

    for (int u = 0; u < 4; ++u) {
        r.Reg7(u) &= static_cast<uint8_t>(~0x01);
        WriteUnitReg7(u, r);
        r.Reg9(u) &= static_cast<uint8_t>(~0x10);
        WriteUnitReg9(u, r);
        r.Reg9(u) = static_cast<uint8_t>((r.Reg9(u) & ~0x02) | 0x80);
        WriteUnitReg9(u, r);
        r.Reg8(u) &= static_cast<uint8_t>(~0x0E);
        WriteUnitReg8(u, r);
        r.Reg8(u) &= static_cast<uint8_t>(~0x04);
        WriteUnitReg8(u, r);
        // Two writes are needed so that bit 1 makes a low-to-high step; merged into one, a bit
        // already high would not move.
        r.RegA(u) &= static_cast<uint8_t>(~0x03);
        WriteUnitRegA(u, r);
        r.RegA(u) |= 0x02;
        WriteUnitRegA(u, r);
    }
    // Forced trigger.
    r.RegA(0) |= 0x01;
    WriteUnitRegA(0, r);
    r.Reg9(0) &= static_cast<uint8_t>(~0x80);
    WriteUnitReg9(0, r);

    if (ok) {
        // Selects the register state in which TrigStat also reads bit 7 of the status as capture
        // complete.
        r.RegA(0) |= 0x01;
        WriteUnitRegA(0, r);
        r.Reg9(0) &= static_cast<uint8_t>(~0x01);
        WriteUnitReg9(0, r);
        const uint32_t deadline = qsys::GetTickCount() + 500;
        r.hw[kCalDeadline] = static_cast<int32_t>(deadline);
        for (;;) {
            ReadStatusPort(r);
            if ((ReadStatusPort(r) & 0x80) != 0) {
                ReadStatusPort(r);
                uint8_t *set[kBufferSetSlots];
                InternalBufferSet(r, set);
                // Always 1023 samples into the internal buffers, whatever record length the caller
                // asked for.
                ReadAllUnits(a.model, r, 1023, a.timebase, set, a.enable);
                break;
            }
            // Tested after the status, so at least one poll happens. On timeout nothing is read
            // and the sums keep their previous values.
            if (qsys::TickReached(qsys::GetTickCount(), deadline)) break;
        }
    }
    r.RegA(0) = sb[kSavedRegA];
    r.Reg9(0) = sb[kSavedReg9];
    WriteUnitRegA(0, r);
    WriteUnitReg9(0, r);
}

// ------------------------------------------------------- linearisation

void BuildLinearTable(Records r, int tableOffset, int32_t mid, int32_t span, int32_t reference, uint8_t attClass) {
    // Equal upper and lower sums, as when neither capture delivered data, leave the existing table
    // in place.
    if (span == 0) return;
    // The positions 234 and 21 lie 213 apart, and the measured span per sample is held near that,
    // which bounds the gain whatever the sums say.
    const int32_t s = std::clamp(span / kHalfSamples, 206, 222);
    const int32_t f = (attClass == 10 || attClass == 20) ? 221 : attClass == 50 ? 218 : 217;
    int32_t g[256];
    for (int i = 0; i < 256; ++i) {
        if (r.sb[kGainCorrection] == 0) {
            g[i] = i;
        } else if (i < 128) {
            // Gain pivots on 128, and both branches scale a non-negative distance so truncation is
            // symmetric. With f = 217 and s = 210, 28 becomes 128 - 103 = 25 and 228 becomes 231.
            g[i] = std::max(0, 128 - (128 - i) * f / s);
        } else {
            g[i] = std::min(255, (i - 128) * f / s + 128);
        }
    }
    const int32_t d = reference - mid;
    // Rounds to nearest for either sign: with 502 samples, d = -800 gives -1 remainder -298, so
    // the shift is -2.
    int32_t o = d / kHalfSamples;
    if (std::abs(d % kHalfSamples) > kHalfSamples / 2) o += d > 0 ? 1 : -1;
    uint8_t *t = r.sb + tableOffset;
    for (int i = 0; i < 256; ++i) {
        int32_t v = g[i] + o;
        // g lies in 0 to 255, so the sign of o tells which end was passed. Entries stay within 3
        // to 253; a translated sample is thus never 0, which the equivalent-time record treats as
        // an unfilled slot.
        if (v < 0 || v > 255) {
            v = o > 0 ? 253 : 3;
        } else if (v <= 2) {
            v = 3;
        } else if (v >= 254) {
            v = 253;
        }
        t[i] = static_cast<uint8_t>(v);
    }
    // Averaging neighbours evens out the steps beside the ends and around 128, where the two gain
    // branches meet. Entry 128 itself is kept, so the order of these lines does not matter.
    t[1] = static_cast<uint8_t>((t[0] + t[2]) / 2);
    t[254] = static_cast<uint8_t>((t[253] + t[255]) / 2);
    t[127] = static_cast<uint8_t>((t[126] + t[128]) / 2);
    t[129] = static_cast<uint8_t>((t[128] + t[130]) / 2);
}

}  // namespace qgx::scope
