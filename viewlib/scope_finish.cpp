// Oscilloscope trigger status, forced trigger and finish: GetTrigStat with
// its repetitive sampling, ForceTrigger, EndCapture with the smoothing and
// the trigger-point search.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/tick.h"
#include "viewlib/quintargx.h"
#include "viewlib/scope.h"

namespace qgx::scope {
namespace {

bool Wide(uint8_t model) {
    return model == 42 || model == 43;
}

int CombinedChannels(uint8_t model) {
    if (model == 28 || model == 34 || model == 38 || model == 42) return 2;
    if (model == 29 || model == 35 || model == 39 || model == 43) return 4;
    return 0;
}

int32_t Resolution(uint8_t model, bool interleave) {
    if (interleave) return Wide(model) ? 100 : 50;
    return Wide(model) ? 200 : 80;
}

uint8_t SlopeOf(const CaptureArgs &a) {
    return (a.triggerSource >= 0 && a.triggerSource <= 39) ? a.triggerSlope[a.triggerSource] : 0;
}

// Units whose logic bytes a pattern trigger compares.
int PatternUnits(uint8_t model) {
    if (model == 31) return 4;
    if (model == 29 || model == 35 || model == 39 || model == 43) return 2;
    if (model == 30 || model == 36 || model == 37 || model == 40 || model == 41) return 2;
    return 1;
}

void SetOutput(int32_t *output, int32_t value) {
    if (output == nullptr) return;
    for (int i = 0; i < 8; ++i) output[i] = value;
    for (int i = 36; i < 40; ++i) output[i] = value;
}

}  // namespace

void SmoothWaveform(uint8_t *x, int32_t n, int32_t tb, Records r, int d) {
    if (x == nullptr || n <= 0) return;
    const int32_t e = r.sb[kExtraSamples] == 1 ? r.hw[kSkip] : 0;
    const int32_t last = e + n - 1;
    const auto at = [&](const std::vector<uint8_t> &v, int32_t i) {
        return static_cast<int32_t>(v[static_cast<std::size_t>(std::clamp(i, e, last) - e)]);
    };
    if (tb <= 11) {
        const std::vector<uint8_t> before(x + e, x + last + 1);
        for (int phase = 0; phase < 2; ++phase) {
            for (int32_t i = e + 8 + phase; i <= last; i += 2) {
                const bool leading = i < e + 12 + phase;
                const int32_t s = (leading ? at(before, e + phase) + at(before, e + 2 + phase)
                                           : at(before, i - 4) + at(before, i - 2)) +
                                  at(before, i + 2) + at(before, i + 4);
                const int32_t v = x[i];
                int32_t nv = (4 * v + s) / 8;
                if (v - s / 4 > d) nv = v >= 253 ? v - 1 : v - d;
                if (s / 4 - v > d) nv = v <= 3 ? v + 1 : v + d;
                x[i] = static_cast<uint8_t>(std::clamp(nv, 0, 255));
            }
        }
    }
    if (tb <= 9) {
        for (int32_t i = e + 4; i <= last; ++i) {
            int32_t sum = 0;
            for (int32_t j = i - 4; j <= i + 3; ++j) sum += x[std::clamp(j, e, last)];
            const int32_t m = sum / 8 + ((sum & 4) ? 1 : 0);
            if (x[i] < m) ++x[i];
            if (x[i] > m) --x[i];
        }
    }
    int32_t previous = x[e];
    for (int32_t i = e + 1; i <= last; ++i) {
        const int32_t v = x[i];
        const int32_t next = x[std::min(i + 1, last)], next2 = x[std::min(i + 2, last)];
        const int32_t m = (previous + v + next + next2) / 4;
        int32_t nv = v;
        if (tb >= 10) {
            if (std::abs(v - m) < 4) nv = (previous + 2 * v + next) / 4;
        } else if (std::abs(v - m) < 13) {
            nv = (previous + 6 * v + next) / 8;
        }
        previous = v;
        x[i] = static_cast<uint8_t>(nv);
    }
}

// The fine position runs over one sample (0 to R), the phases over Z
// slots of it: phase Z at the sample itself, one less for every bin passed,
// the bins centred on whole slots. Where R = Z x P the bins are P wide;
// interleaved timebases 2, 5 and 7 keep Z while R halves, and their bins
// are R / Z wide, so that one sample still spans all Z phases.
int32_t RepetitivePhase(uint8_t model, bool interleave, int32_t timebase, int32_t fraction) {
    const Repetition rep = RepetitionOf(model, interleave, timebase);
    if (rep.z == 0) return 0;
    const int32_t r = Resolution(model, interleave);
    const int32_t bin = std::clamp((2 * fraction * rep.z + r) / (2 * r), 0, rep.z);
    return rep.z - bin;
}

int32_t FinishCapture(const CaptureArgs &a, Records r, uint8_t *const *set, int32_t length, bool repetitive,
                      bool *extremeFlag) {
    const bool interleave = r.Interleaved();
    const Repetition rep = RepetitionOf(a.model, interleave, a.timebase);
    const int32_t divisor = repetitive && rep.z > 0 ? rep.z : 1;
    const int32_t maxCrossings = repetitive ? 255 : 2;
    const int32_t k = r.sb[kExtraSamples] == 1 ? r.hw[kSkip] : 0;
    const int32_t d = a.triggerDelay / divisor;
    const int32_t start = d + k + (d < 9 ? 8 : 0);
    const int32_t resolution = Resolution(a.model, interleave);
    const int32_t threshold = interleave ? 30 : 15;
    const uint8_t slope = SlopeOf(a);
    bool extreme = false;
    int32_t offset = 0;
    int32_t crossings = 0;

    const int source = a.triggerSource;
    if (source >= 0 && source <= 7) {
        const uint8_t *x = set[r.Map(source)];
        const int32_t level = a.trig[0] & 0xFF;
        const int32_t end = length / (repetitive ? 2 : 1) + k;
        const uint8_t mask = a.timebase <= 10 ? 0xFE : 0xFF;
        const bool rising = slope != 0;
        const auto sample = [&](int32_t i) { return static_cast<int32_t>(x[i] & mask); };
        // Rising: the samples above the level are skipped, those at or below
        // passed, and the first above ends the crossing. Falling: those at or
        // below skipped, those at or above passed, the first below ends it.
        const auto skipped = [&](int32_t v) { return rising ? v > level : v <= level; };
        const auto beyond = [&](int32_t v) { return rising ? v > level : v < level; };
        int32_t pos = std::max(start, 1);
        while (x != nullptr && crossings < maxCrossings && pos < end) {
            int32_t passed = 0, extremePos = -1, extremeVal = rising ? -1 : 256;
            const auto pass = [&] {
                const int32_t v = sample(pos);
                if (passed < 249 && (rising ? v > extremeVal : v < extremeVal)) {
                    extremeVal = v;
                    extremePos = pos;
                }
                ++pos;
                ++passed;
            };
            while (pos < end && skipped(sample(pos))) pass();
            while (pos < end && !beyond(sample(pos))) pass();
            // `position` counts the samples examined: it stands one past the
            // sample that ends the crossing (or the extreme), which is the
            // crossing stored.
            int32_t position = pos + 1;
            if (passed > 250 && maxCrossings == 2 && extremePos >= 0) {
                position = extremePos + 1;
                extreme = true;
            } else if (pos >= end) {
                break;
            }
            r.hw[kCrossings + crossings] = position - k - 1;
            // Fine position: R steps between the two samples before the
            // position, the last one short of the level and the first past it.
            const int32_t x0 = sample(std::max(position - 2, 0));
            const int32_t x1 = sample(position - 1);
            int32_t fraction = 0;
            for (int32_t j = 0; j <= resolution; ++j) {
                const int32_t v = x0 + (x1 - x0) * j / resolution;
                if (rising ? v <= level : v > level) fraction = j;
            }
            r.sb[kCrossingList + crossings] = static_cast<uint8_t>(std::min(fraction, 255));
            ++crossings;
            pos = position - 1 + 50;
        }
        r.sb[kCrossingCount] = static_cast<uint8_t>(crossings);
        if (crossings > 0) {
            offset = r.hw[kCrossings] - d;
            for (int32_t j = 0; offset < threshold && j < crossings; ++j) {
                if (r.hw[kCrossings + j] - d >= threshold) offset = r.hw[kCrossings + j] - d;
            }
        }
    } else if (source == 36 || source == 37) {
        const int units = PatternUnits(a.model);
        const auto matches = [&](int32_t i) {
            for (int u = 0; u < units; ++u) {
                const uint8_t *logic = set[kLogicSlot + u];
                if (logic == nullptr) continue;
                const uint8_t v = static_cast<uint8_t>(a.trig[2 * u]), m = static_cast<uint8_t>(~a.trig[2 * u + 1]);
                if ((logic[i] & m) != (v & m)) return false;
            }
            return true;
        };
        int32_t i = start + 5;
        const int32_t stop = start + 170;
        if (slope != 0) {
            while (i < stop && !matches(i)) ++i;
            while (i < stop && matches(i)) ++i;
        } else {
            while (i < stop && matches(i)) ++i;
            while (i < stop && !matches(i)) ++i;
        }
        offset = 5 + (i - (start + 5));
    }

    if (offset != 0) --offset;
    if (!interleave || extreme) {
        if (extreme && maxCrossings == 2 && offset <= 8) {
            offset = 20;
        } else if (offset > 150 && !extreme) {
            offset = 15;
        } else if (offset <= 5) {
            offset = 10;
        }
    } else {
        if (offset > 250) offset = 30;
        if (offset <= 5) offset = 10;
    }
    if (r.sb[kDelayMode] == 1) offset = interleave ? 20 : 10;
    if (extremeFlag != nullptr) *extremeFlag = extreme;
    return offset;
}

namespace {

int32_t StatusLength(Records r) {
    const int32_t l = r.hw[kRecordLength];
    int32_t g = l <= 1024 ? 1024 : l <= 0x20000 ? 8192 : 0x40000;
    if (r.Interleaved()) g *= 2;
    return g;
}

// Samples a read of `length` puts into the buffer of a channel, from the
// skip on: the length class of the record length, or in InterleaveMode, in
// channel A's buffer, the 2 x record length samples merged from both
// channels of the unit.
int32_t SamplesRead(uint8_t model, Records r, int32_t length)
{
    const int32_t n = ReadClass(model, length);
    return r.Interleaved() ? 2 * std::min(length, n) : n;
}

// Samples the buffer of engine channel k holds from the skip on after a
// read of `length`: channel B of an interleaved unit keeps only its own
// read, the length class, while channel A holds the samples merged from
// both.
int32_t SamplesHeld(uint8_t model, Records r, int32_t length, int k)
{
    if (r.Interleaved() && k >= 0 && k <= 7 && k % 2 == 1)
        return ReadClass(model, length);
    return SamplesRead(model, r, length);
}

// Samples of one acquisition into the equivalent-time record, phase by phase.
void Accumulate(const CaptureArgs &a, Records r, uint8_t *const *set, int32_t g, const Repetition &rep) {
    uint8_t *sb = r.sb;
    const int32_t *hw = r.hw;
    const int32_t d = a.triggerDelay / rep.z;
    const int32_t threshold = r.Interleaved() ? 30 : 15;
    const int32_t count = sb[kCrossingCount];
    uint8_t *counters = set[r.Map(0)] + kHitCounters;
    int32_t j = 0;
    while (j < count && hw[kCrossings + j] - d < threshold) ++j;
    const int channels = CombinedChannels(a.model);
    const int32_t rawEnd = hw[kEquivStart] - 80;
    // The window of G / Z samples after a crossing near the end of the read
    // runs past the samples it brought in; those slots are left to the other
    // acquisitions and the gap filling.
    int32_t readEnd[4] = {};
    for (int k = 0; k < channels; ++k)
        readEnd[k] = hw[kSkip] + SamplesHeld(a.model, r, hw[kRecordLength], k);
    for (; j < count && sb[kRepeatCount] < rep.q; ++j) {
        const int32_t phase = RepetitivePhase(a.model, r.Interleaved(), a.timebase, sb[kCrossingList + j]);
        const int32_t hits = counters[phase];
        for (int32_t t = 0; t < g / rep.z; ++t) {
            const int32_t from = hw[kCrossings + j] - d - 2 + t + hw[kSkip];
            const int32_t to = hw[kEquivStart] + phase + (t - 2) * rep.z;
            if (from < 0 || from >= rawEnd || to < 0 || to >= kHitCounters) continue;
            for (int k = 0; k < channels; ++k) {
                uint8_t *x = set[r.Map(k)];
                if (x == nullptr || from >= readEnd[k])
                    continue;
                const int32_t old = x[to];
                x[to] = static_cast<uint8_t>(old != 0 ? (old * hits + x[from]) / (hits + 1) : x[from]);
            }
        }
        if (counters[phase] < 255) ++counters[phase];
        ++sb[kRepeatCount];
    }
}

// The caller's buffer of engine channel k, through ChannelMap as every
// per-channel array: buffers 1 to 4 are slots 0 to 3 of a buffer set, and
// slots 4 to 7 have no caller's buffer.
uint8_t *CallerBuffer(const CaptureArgs &a, Records r, int k)
{
    const int slot = r.Map(k);
    return slot < 4 ? a.buffers[slot] : nullptr;
}

void Complete(const CaptureArgs &a, Records r, uint8_t *const *set, int32_t g, const Repetition &rep) {
    uint8_t *sb = r.sb;
    const int32_t *hw = r.hw;
    const int channels = CombinedChannels(a.model);
    const int32_t base = hw[kEquivStart];
    const int32_t top = std::min(base + g, kHitCounters);
    for (int k = 0; k < channels; ++k) {
        uint8_t *x = set[r.Map(k)];
        if (x == nullptr) continue;
        // Runs of zero bytes between two samples are filled linearly.
        int32_t i = std::max(0, base - 80);
        while (i < top) {
            if (x[i] != 0) {
                ++i;
                continue;
            }
            int32_t j = i;
            while (j < top && x[j] == 0) ++j;
            if (j < top && i > 0) {
                const int32_t left = x[i - 1], right = x[j], n = j - i;
                for (int32_t m = 1; m <= n; ++m) x[i + m - 1] = static_cast<uint8_t>(left + (right - left) * m / (n + 1));
            }
            i = j;
        }
        uint8_t *out = CallerBuffer(a, r, k);
        if (out == nullptr) continue;
        const int32_t shift = a.triggerDelay % rep.z;
        for (int32_t n = 0; n < g; ++n) {
            const int32_t from = base + n - shift;
            out[n] = (from >= 0 && from < kHitCounters) ? x[from] : 0;
        }
        SmoothWaveform(out, g, a.timebase, r, a.timebase <= 3 ? 5 : 3);
        const int passes = a.timebase <= 3 ? 2 : a.timebase == 4 ? 1 : 0;
        for (int p = 0; p < passes; ++p) {
            int32_t previous = out[0];
            for (int32_t n = 1; n + 1 < g; ++n) {
                const int32_t v = out[n];
                out[n] = static_cast<uint8_t>(a.timebase <= 3 ? (previous + v + out[n + 1]) / 3
                                                              : (previous + 4 * v + out[n + 1]) / 6);
                previous = v;
            }
        }
    }
    sb[kClearBuffers] = 1;
    sb[kRepeatCount] = 0;
    // The logic bytes of the last acquisition, each repeated Z times.
    const int32_t d = a.triggerDelay / rep.z;
    const int32_t threshold = r.Interleaved() ? 30 : 15;
    int32_t c = 0;
    for (int32_t j = 0; j < sb[kCrossingCount]; ++j) {
        if (hw[kCrossings + j] - d >= threshold) {
            c = hw[kCrossings + j];
            break;
        }
    }
    for (int u = 0; u < (channels == 4 ? 2 : 1); ++u) {
        const uint8_t *logic = set[kLogicSlot + u];
        uint8_t *out = a.buffers[4 + u];
        if (logic == nullptr || out == nullptr || channels == 0) continue;
        const int32_t first = c - d - 2 + hw[kSkip];
        for (int32_t n = 0; n < g; ++n) {
            const int32_t from = first + n / rep.z;
            out[n] = from >= 0 ? logic[from] : 0;
        }
    }
}

}  // namespace

int32_t TrigStat(const CaptureArgs &a, Records r, int32_t *output) {
    uint8_t *sb = r.sb;
    const uint8_t mode = sb[kTestMode];
    if (mode >= 2 && mode <= 5) {
        for (int u = 0; u < 4; ++u) {
            if (mode == 2) r.Reg8(u) |= 6;
            if (mode == 3) r.Reg8(u) |= 12;
            if (mode == 4) r.Reg8(u) |= 4;
            if (mode == 5) r.Reg8(u) = 0x55;
        }
        for (int u = 0; u < 4; ++u) WriteUnitReg8(u, r);
        if (mode == 5) {
            for (int u = 0; u < 4; ++u) r.Reg8(u) = 0xAA;
            for (int u = 0; u < 4; ++u) WriteUnitReg8(u, r);
        }
        if (r.Usb()) UsbFlushWriteQueue();
        return 0;
    }
    const int32_t extra = ExtraSamples(a.model, r.Interleaved(), a.timebase);
    const bool repetitive = extra > 0;
    sb[kExtraSamples] = repetitive ? 1 : 0;
    const int32_t g = StatusLength(r) + extra;
    if (!qsys::TickReached(qsys::GetTickCount(), static_cast<uint32_t>(r.hw[kStatusDeadline]))) return 0;

    r.RegA(0) |= 0x01;
    WriteUnitRegA(0, r);
    r.Reg9(0) |= 0x01;
    WriteUnitReg9(0, r);
    uint8_t mask = 0x80;
    if (r.Usb()) {
        r.Reg9(0) &= static_cast<uint8_t>(~0x01);
        WriteUnitReg9(0, r);
        mask = 0x40;
    }
    if ((ReadStatusPort(r) & mask) != 0) return 3;
    r.Reg9(0) &= static_cast<uint8_t>(~0x01);
    WriteUnitReg9(0, r);
    if ((ReadStatusPort(r) & 0x80) == 0) return 2;
    sb[kReadyValue] = 0;
    if (!repetitive) return 6;

    const Repetition rep = RepetitionOf(a.model, r.Interleaved(), a.timebase);
    if (rep.z == 0) return 6;  // a timebase with extra samples but no phase table
    uint8_t *set[kBufferSetSlots];
    InternalBufferSet(r, set);
    ReadAllUnits(a.model, r, r.hw[kRecordLength], a.timebase, set, a.enable);
    // At a repetitive timebase the search runs over the first half of the
    // length it is given, G / 2, but no further than the samples this read
    // brought in to the searched buffer: what lies beyond was never written
    // or is left from an earlier record.
    const int32_t held = SamplesHeld(a.model, r, r.hw[kRecordLength], a.triggerSource);
    FinishCapture(a, r, set, std::min(g, 2 * held), true, nullptr);
    BeginCapture(a, r);
    // Every acquisition added answers 8; the poll after the last one
    // combines the record.
    if (sb[kRepeatCount] < rep.q) {
        sb[kClearBuffers] = 0;
        Accumulate(a, r, set, g, rep);
        SetOutput(output, 0);
        return 8;
    }
    Complete(a, r, set, g, rep);
    SetOutput(output, 0);
    sb[kReadyValue] = 1;
    return 6;
}

int32_t Finish(const CaptureArgs &a, Records r, int32_t *output) {
    if (r.sb[kReadyValue] != 0) return r.sb[kReadyValue];
    uint8_t *set[kBufferSetSlots];
    CaptureBufferSet(a, r, set);
    ReadAllUnits(a.model, r, a.recordLength, a.timebase, set, a.enable);
    int32_t t = ReadClass(a.model, a.recordLength);
    if (r.Interleaved()) t *= 2;
    if (!r.Calibrating()) {
        const int limit = a.timebase >= 11 ? 2 : 3;
        int channels = 2;
        if (a.model == 29 || a.model == 35 || a.model == 39 || a.model == 43) channels = 4;
        // Model 31's channels 4-7 have no buffers (no caller provides them).
        for (int k = 0; k < channels; ++k) SmoothWaveform(set[r.Map(k)], t, a.timebase, r, limit);
    }
    const bool repetitive = ExtraSamples(a.model, r.Interleaved(), a.timebase) > 0;
    // The search runs over t (its first half at a repetitive timebase), but
    // no further than the samples this read put into the searched buffer:
    // channel B of an interleaved unit holds only the length class of its
    // own read, channel A the 2 x record length merged samples. Beyond them
    // lie never-written bytes or an earlier record's samples.
    const int32_t held = SamplesHeld(a.model, r, a.recordLength, a.triggerSource);
    const int32_t offset = FinishCapture(a, r, set, std::min(t, (repetitive ? 2 : 1) * held), repetitive, nullptr);
    SetOutput(output, offset);
    return 0;
}

}  // namespace qgx::scope

using namespace qgx::scope;

#define QGX_CAPTURE_PARAMS                                                                                         \
    uint8_t *b1, uint8_t *b2, uint8_t *b3, uint8_t *b4, uint8_t *b5, uint8_t *b6, int32_t recordLength,         \
        uint8_t counterMode, uint8_t model, int32_t *hardwareRecord, uint8_t *stateBlock,                         \
        const uint8_t *voltsDiv, int32_t timebase, int32_t triggerSource, const uint8_t *triggerSlope,            \
        int32_t t16, int32_t t17, int32_t t18, int32_t t19, int32_t t20, int32_t t21, int32_t t22, int32_t t23,   \
        uint8_t l24, uint8_t l25, uint8_t l26, uint8_t l27, const uint8_t *coupling, const uint8_t *probe,        \
        int32_t triggerDelay, const int32_t *position, int32_t clockMode, const uint8_t *enable

#define QGX_CAPTURE_ARGS                                                                                           \
    const int32_t trig[8] = {t16, t17, t18, t19, t20, t21, t22, t23};                                              \
    const uint8_t levels[4] = {l24, l25, l26, l27};                                                                \
    const CaptureArgs a = ArgsOf(b1, b2, b3, b4, b5, b6, recordLength, counterMode, model, voltsDiv, timebase,    \
                                 triggerSource, triggerSlope, trig, levels, coupling, probe, triggerDelay,         \
                                 position, clockMode, enable)

extern "C" QUINTARGX_API uint8_t GetTrigStat(QGX_CAPTURE_PARAMS, int32_t *outputRecord) {
    QGX_CAPTURE_ARGS;
    return static_cast<uint8_t>(TrigStat(a, Records{hardwareRecord, stateBlock}, outputRecord));
}

extern "C" QUINTARGX_API int32_t EndCapture(QGX_CAPTURE_PARAMS, int32_t *outputRecord) {
    QGX_CAPTURE_ARGS;
    return Finish(a, Records{hardwareRecord, stateBlock}, outputRecord);
}

extern "C" QUINTARGX_API void ForceTrigger(int32_t *hardwareRecord, uint8_t *stateBlock) {
    const Records r{hardwareRecord, stateBlock};
    r.Reg9(0) &= static_cast<uint8_t>(~0x80);
    WriteUnitReg9(0, r);
    if (r.Usb()) UsbFlushWriteQueue();
}
