/*
 * Chooses gain, offset and sample rate for one channel by running short test acquisitions and
 * adjusting after each. Autoset0 puts the settings into a known start state, then runs the gain
 * search, AutoLevelSearch and the rate search in that order, since each builds on what the one
 * before left. TestCapture is the step they share: it starts the engine, polls it, downloads and
 * has the trace measured into TestResult. The searches pass nothing directly; they write module
 * state such as VoltCode, ChannelOffset and RateCode, which Arguments gathers for the next test.
 */
#include "core/autoset.h"

#include <algorithm>

#include "core/capture.h"
#include "core/gxcalls.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/state.h"
#include "core/trigword.h"
#include "platform/tick.h"
#include "views/viewstate.h"

namespace quintar {

uint8_t AutosetEnabled = 0;
int16_t TestResult[13] = {};
int32_t TrigPairA = 0, TrigPairB = 0;
uint8_t LevelBytes[4] = {};
// Handed to the engine with the status and download calls; TestCapture reads element 0 once
// EndCapture has returned.
int32_t ScopeOutput[kScopeOutputElements] = {};

namespace {

// TestResult fields.
constexpr int kInvertedMinimum = 0;
constexpr int kInvertedMaximum = 1;
constexpr int kPeakToPeak = 3;
constexpr int kPeriod = 10;

constexpr int32_t kTestPollMs = 100;     // a test acquisition is read out after this at the latest
constexpr int32_t kTestLength = 900;     // samples measured
constexpr uint8_t kStatusFirstFlag = 3;  // engine status: force the trigger
constexpr uint8_t kStatusComplete = 6;

// The planes handed to the engine as its six buffers: 0 to 4 and 6 of a data set.
constexpr int kBufferPlanes[6] = {0, 1, 2, 3, 4, 6};

ScopeCaptureArgs Arguments()
{
    ScopeCaptureArgs a;
    for (int i = 0; i < 6; ++i)
        a.buffers[i] = CaptureData.Plane(kBufferPlanes[i], CurView);
    a.recordLength = LastCursorPos;
    a.counterMode = Depth;
    a.modelCode = ModelCode;
    a.hardwareRecord = HardwareRecord;
    a.stateBlock = StateBlock.data();
    a.voltsDiv = VoltCode;
    a.timebase = RateCode;
    a.triggerSource = TrigCh;
    a.triggerSlope = TrigSlop;
    // The first pair is the one TestCapture chose for the trigger channel, not always TrigWd1A and
    // TrigWd1B. The values are copied here, so the pair must be set before this runs.
    const int32_t trigger[8] = {TrigPairA, TrigPairB, TrigWd2A, TrigWd2B, TrigWd3A, TrigWd3B, TrigWd4A, TrigWd4B};
    std::copy(trigger, trigger + 8, a.trigger);
    std::copy(LevelBytes, LevelBytes + 4, a.levels);
    a.coupling = CouplingCode;
    a.probe = ProbeFactor;
    a.triggerDelay = TrigPos[CurView];
    a.position = ChannelOffset;
    a.clockMode = ClockSource;
    a.channelEnable = ChannelEnable;
    return a;
}

// The threshold of trigger channel 0..3 (its first trigger byte).
int32_t ChannelThreshold(int32_t ch)
{
    switch (ch) {
    case 0:
        return TrigWd1A;
    case 1:
        return TrigWd2A;
    case 2:
        return TrigWd3A;
    default:
        return TrigWd4A;
    }
}

// One step of the gain search: the volts/div code b + k, the gain step k - 3.
void GainStepTest(ScopeEngine &engine, AutosetServices &services, int32_t ch, int32_t base, int32_t k)
{
    VoltCode[ch] = static_cast<uint8_t>(base + k);
    GainStep[ch] = static_cast<uint8_t>(k - 3);
    TestCapture(engine, services);
}

} // namespace

void ProgramScopeEngine::Capture(const ScopeCaptureArgs &a)
{
    gx::capture(a.buffers[0], a.buffers[1], a.buffers[2], a.buffers[3], a.buffers[4], a.buffers[5],
                a.recordLength, a.counterMode, a.modelCode, a.hardwareRecord, a.stateBlock, a.voltsDiv, a.timebase,
                a.triggerSource, a.triggerSlope, a.trigger[0], a.trigger[1], a.trigger[2], a.trigger[3],
                a.trigger[4], a.trigger[5], a.trigger[6], a.trigger[7], a.levels[0], a.levels[1], a.levels[2],
                a.levels[3], a.coupling, a.probe, a.triggerDelay, a.position, a.clockMode, a.channelEnable, 0);
}

uint8_t ProgramScopeEngine::GetTrigStat(const ScopeCaptureArgs &a)
{
    return gx::GetTrigStat(a.buffers[0], a.buffers[1], a.buffers[2], a.buffers[3], a.buffers[4], a.buffers[5],
                           a.recordLength, a.counterMode, a.modelCode, a.hardwareRecord, a.stateBlock, a.voltsDiv,
                           a.timebase, a.triggerSource, a.triggerSlope, a.trigger[0], a.trigger[1], a.trigger[2],
                           a.trigger[3], a.trigger[4], a.trigger[5], a.trigger[6], a.trigger[7], a.levels[0],
                           a.levels[1], a.levels[2], a.levels[3], a.coupling, a.probe, a.triggerDelay, a.position,
                           a.clockMode, a.channelEnable, ScopeOutput);
}

void ProgramScopeEngine::EndCapture(const ScopeCaptureArgs &a)
{
    gx::EndCapture(a.buffers[0], a.buffers[1], a.buffers[2], a.buffers[3], a.buffers[4], a.buffers[5],
                   a.recordLength, a.counterMode, a.modelCode, a.hardwareRecord, a.stateBlock, a.voltsDiv,
                   a.timebase, a.triggerSource, a.triggerSlope, a.trigger[0], a.trigger[1], a.trigger[2],
                   a.trigger[3], a.trigger[4], a.trigger[5], a.trigger[6], a.trigger[7], a.levels[0], a.levels[1],
                   a.levels[2], a.levels[3], a.coupling, a.probe, a.triggerDelay, a.position, a.clockMode,
                   a.channelEnable, ScopeOutput);
}

void ProgramScopeEngine::ForceTrigger(int32_t *hardwareRecord, uint8_t *stateBlock)
{
    gx::ForceTrigger(hardwareRecord, stateBlock);
}

void ProgramScopeEngine::TestAd(const uint8_t *buffer, int32_t start, int16_t reference, uint8_t threshold,
                                int16_t *record, int32_t length)
{
    gx::TestAd(buffer, start, reference, threshold, record, length);
}

// Leaves code untouched when the pair is out of range, so the caller's old value survives. With f
// = 0, s is taken as it is; f = 2 and s = 7 give 13; f = 2 and s = 8 change nothing.
void CombineSelectorCodes(int32_t f, int32_t s, uint8_t &code)
{
    if (f == 0 && s >= 0)
        code = static_cast<uint8_t>(s);
    else if (f >= 1 && f <= 3 && s >= 0 && s <= 7)
        code = static_cast<uint8_t>(s + 3 * f);
}

// Gives the first matching position in the list RateList selects, or -1 when that list lacks the
// code; callers must test for -1 before using it as a position.
int32_t RateListPositionOf(int32_t rateCode)
{
    const RateEntry *list = RateList == 1 ? kRateList1 : kRateList0;
    const int32_t count = RateList == 1 ? kRateList1Count : kRateList0Count;
    for (int32_t p = 0; p < count; ++p)
        if (list[p].code == rateCode)
            return p;
    return -1;
}

void TestCapture(ScopeEngine &engine, AutosetServices &services)
{
    for (int c = 0; c <= 7; ++c)
        ChannelEnable[c] = 1;
    for (int c = 36; c <= 39; ++c)
        ChannelEnable[c] = 1;
    // Must precede Arguments, which copies the pair. A TrigCh above 3 has no words of its own and
    // gets zeros.
    switch (TrigCh) {
    case 0:
        TrigPairA = TrigWd1A, TrigPairB = TrigWd1B;
        break;
    case 1:
        TrigPairA = TrigWd2A, TrigPairB = TrigWd2B;
        break;
    case 2:
        TrigPairA = TrigWd3A, TrigPairB = TrigWd3B;
        break;
    case 3:
        TrigPairA = TrigWd4A, TrigPairB = TrigWd4B;
        break;
    default:
        TrigPairA = TrigPairB = 0;
        break;
    }
    const ScopeCaptureArgs args = Arguments();
    engine.Capture(args);
    services.RestartRedrawTimer(5000);

    const uint32_t start = services.TickCount();
    bool forced = false;
    for (;;) {
        engine.GetTrigStat(args);
        // Only this second answer of each pass is used; the first is dropped.
        const uint8_t status = engine.GetTrigStat(args);
        // The flag keeps the trigger from being forced again while the engine goes on reporting
        // this status.
        if (status == kStatusFirstFlag && !forced) {
            engine.ForceTrigger(HardwareRecord, StateBlock.data());
            forced = true;
        }
        services.DoEvents();
        // The download follows whether the engine completed or the time ran out, so a signal that
        // never triggers cannot hang the search.
        if (status == kStatusComplete || qsys::TickDiff(services.TickCount(), start) > kTestPollMs)
            break;
    }
    engine.EndCapture(args);
    // The engine's offsets record holds the trigger point's offset first.
    BufferInfo[CurView][0] = ScopeOutput[0];

    // Measuring starts 10 samples past the trigger point: an offset of 40 gives 50, and TestAd
    // then gets a length of 900 from there.
    FirstSample = BufferInfo[CurView][0] + 10;
    // The trace measured is the one the test acquisition just filled.
    if (TrigCh <= 3) {
        engine.TestAd(CaptureData.Plane(TrigCh, CurView), FirstSample, static_cast<int16_t>(ChannelOffset[0]),
                      static_cast<uint8_t>(ChannelThreshold(TrigCh)), TestResult, kTestLength);
    }
}

void AutoLevelSearch(ScopeEngine &engine, AutosetServices &services, int32_t ch)
{
    // The step shrinks by i each round and stays at least 1: 55, 45, 36, 28, 21, 15, 10, 6, 3, 1,
    // 1. Early rounds move the offset coarsely, late ones settle it.
    int32_t step = 55;
    for (int32_t i = 10; i >= 0; --i) {
        TestCapture(engine, services);
        const int32_t v = TestResult[kPeakToPeak];
        // With a peak-to-peak of 100, the offset rises when the minimum field is above 179 and
        // falls when the maximum field is below 78; otherwise it stays. The limits 253 and 3 keep
        // it inside the byte range.
        if (TestResult[kInvertedMinimum] > v / 2 + 129)
            ChannelOffset[ch] = std::min(ChannelOffset[ch] + step, 253);
        else if (TestResult[kInvertedMaximum] < 128 - v / 2)
            ChannelOffset[ch] = std::max(ChannelOffset[ch] - step, 3);
        if (v > 200) {
            services.RedrawAllTimingViews();
            ++GainStep[ch];
        }
        // CombineSelectorCodes ignores steps above 7 for factors 1 to 3, so without this cap
        // VoltCode would stop following GainStep.
        if (GainStep[ch] > 6)
            GainStep[ch] = 7;
        CombineSelectorCodes(ProbeFactor[ch], GainStep[ch], VoltCode[ch]);
        step = std::max(step - i, 1);
    }
}

void Autoset0(ScopeEngine &engine, AutosetServices &services)
{
    services.SetDelayListNo();
    TrigDelayOn = 0;
    StateBlock[1011] = 0;

    // A trigger source that is not one of the channels 0 to 3 falls back to channel 0, which also
    // becomes the trigger channel below.
    const int32_t ch = TrigCh >= 4 ? 0 : TrigCh;
    CouplingCode[ch] = 0;
    GainStep[ch] = 10;
    ChannelOffset[ch] = 128;

    CaptureMode = 2;
    RateCode = 19;
    // Remembered before the tests switch to depth 0, and selected again at the end.
    const int32_t memoryPosition = services.MemoryListPosition();
    Depth = 0;
    DepthIndex = 0;
    LastCursorPos = 992;
    TrigPos[CurView] = 10;
    ViewZoom[CurView] = 5;
    TrigCh = static_cast<uint8_t>(ch);
    TrigSlop[0] = 1;
    TrigWd1A = TrigWd2A = TrigWd3A = TrigWd4A = 128;

    int32_t base = 0;
    // Sets where the volts/div codes start for this probe factor; factor 1 keeps 0. The first test
    // at k = 6 thus uses code 2, 6, 10 or 14 for factors 0 to 3.
    switch (ProbeFactor[ch]) {
    case 0:
        base = -4;
        break;
    case 2:
        base = 4;
        break;
    case 3:
        base = 8;
        break;
    default:
        break;
    }

    // Gain: from the middle step up while the trace overflows, down while it is small.
    GainStepTest(engine, services, ch, base, 6);
    const int32_t first = TestResult[kPeakToPeak];
    // A first reading from 90 to 160 keeps k = 6. If no step brings the reading below 130, the
    // last one tried, k = 10, stays in force.
    if (first > 160) {
        for (int32_t k = 7; k <= 10; ++k) {
            GainStepTest(engine, services, ch, base, k);
            if (TestResult[kPeakToPeak] < 130)
                break;
        }
    } else if (first < 90) {
        // The test on base + k matters for factor 0: with base -4 the search ends at k = 4, code
        // 0, because k = 3 would wrap to 255.
        for (int32_t k = 5; k >= 3 && base + k >= 0; --k) {
            GainStepTest(engine, services, ch, base, k);
            if (TestResult[kPeakToPeak] > 80)
                break;
        }
    }

    CouplingCode[ch] = 1;
    AutoLevelSearch(engine, services, ch);

    // Rate: two codes at a time until the period lies between 150 and 350 samples.
    RateCode = 17;
    for (int pass = 0; pass < 5; ++pass) {
        TestCapture(engine, services);
        const int32_t period = TestResult[kPeriod];
        if (period > 150 && period < 350)
            break;
        // A period of 0 is treated like one that is too long. Starting from 17, five passes can
        // reach 27 at most and 7 at least.
        if (period > 350 || period == 0)
            RateCode = static_cast<uint8_t>(RateCode + 2);
        else if (period < 150)
            RateCode = static_cast<uint8_t>(RateCode - 2);
    }

    // The rate list shows the entry of the rate found (its position in the
    // list, not the code itself).
    const int32_t ratePosition = RateListPositionOf(RateCode);
    // A code missing from the current list leaves the list's selection alone, while RateCode keeps
    // the value found.
    if (ratePosition >= 0)
        services.SelectRateListPosition(ratePosition);
    services.SelectMemoryListPosition(memoryPosition);
    services.ApplyDepthAndViews();
    // Comes last so that "go" is pressed after the rate and memory selections have replaced the
    // test setup.
    services.PressGo();
}

} // namespace quintar
