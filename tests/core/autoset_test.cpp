// The automatic set-up path: its decisions against a scripted engine, and
// one whole run against the simulated oscilloscope board through the real
// view library.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/autoset.h"
#include "core/capture.h"
#include "core/libcalls.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/state.h"
#include "core/trigword.h"
#include "platform/device.h"
#include "platform/tick.h"
#include "sim/scope.h"
#include "sim/sim.h"
#include "viewlib/quintargx.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

// Measurements from a script (the last one repeats): each TestAd writes the
// next record's peak to peak, inverted minimum and maximum, and period.
struct Measure {
    int16_t peakToPeak, period;
    int16_t invertedMinimum = 100, invertedMaximum = 100;
};

class ScriptedEngine : public ScopeEngine {
public:
    std::deque<Measure> measures;
    std::deque<uint8_t> statuses;   // GetTrigStat answers; the last repeats
    uint8_t lastStatus = 6;
    int captures = 0, ends = 0, forces = 0, polls = 0;
    std::vector<int> voltCodes;     // VoltCode of the trigger channel at each capture
    std::vector<int> rateCodes;
    std::vector<const uint8_t *> measured;
    std::vector<uint8_t *> filled;

    void Capture(const ScopeCaptureArgs &a) override
    {
        ++captures;
        voltCodes.push_back(a.voltsDiv[a.triggerSource]);
        rateCodes.push_back(a.timebase);
        filled.push_back(a.buffers[0]);
    }
    uint8_t GetTrigStat(const ScopeCaptureArgs &) override
    {
        ++polls;
        if (!statuses.empty()) {
            lastStatus = statuses.front();
            statuses.pop_front();
        }
        return lastStatus;
    }
    void EndCapture(const ScopeCaptureArgs &) override { ++ends; }
    void ForceTrigger(int32_t *, uint8_t *) override { ++forces; }
    void TestAd(const uint8_t *buffer, int32_t, int16_t, uint8_t, int16_t *record, int32_t) override
    {
        measured.push_back(buffer);
        Measure m = measures.empty() ? Measure{100, 200} : measures.front();
        if (measures.size() > 1)
            measures.pop_front();
        record[0] = m.invertedMinimum;
        record[1] = m.invertedMaximum;
        record[3] = m.peakToPeak;
        record[10] = m.period;
    }
};

class RecordedServices : public AutosetServices {
public:
    std::vector<std::string> calls;
    int32_t memoryPosition = 1;
    int32_t ratePosition = -1;

    uint32_t TickCount() override { return qsys::GetTickCount(); }
    void DoEvents() override {}
    void SetDelayListNo() override { calls.push_back("delay NO"); }
    int32_t MemoryListPosition() override { return memoryPosition; }
    void SelectMemoryListPosition(int32_t p) override { calls.push_back("memory " + std::to_string(p)); }
    void SelectRateListPosition(int32_t p) override
    {
        ratePosition = p;
        calls.push_back("rate " + std::to_string(p));
    }
    void RestartRedrawTimer(int32_t) override {}
    void RedrawAllTimingViews() override {}
    void ApplyDepthAndViews() override { calls.push_back("apply"); }
    void PressGo() override { calls.push_back("go"); }
};

class Autoset : public ::testing::Test {
protected:
    void SetUp() override
    {
        qsys::SetTestClock(1000, 1);
        LastBuffer = 1;
        CaptureData.Create(LastBuffer);
        CurView = 1;
        ViewBuffer[1] = 0;   // the view shows another data set than its index
        RateList = 1;
        SetScopeChannelDefaults();
        TrigCh = 0;
    }
    void TearDown() override { qsys::ClearTestClock(); }

    ScriptedEngine engine;
    RecordedServices services;
};

TEST(AutosetCodes, CombineSelectorCodes)
{
    struct Case {
        int f, s;
        int expected;   // -1: unchanged
    } cases[] = {{0, 0, 0}, {0, 7, 7}, {0, 9, 9}, {1, 0, 3}, {1, 7, 10}, {3, 7, 16}, {2, 4, 10},
                 {1, 8, -1}, {3, 9, -1}, {4, 0, -1}};
    for (const Case &c : cases) {
        uint8_t code = 99;
        CombineSelectorCodes(c.f, c.s, code);
        EXPECT_EQ(code, c.expected < 0 ? 99 : c.expected) << c.f << "," << c.s;
    }
}

// The first test step (k = 6) decides the direction of the gain search.
TEST_F(Autoset, TheGainSearchFollowsTheFirstMeasurement)
{
    struct Case {
        const char *name;
        std::deque<Measure> gain;
        std::vector<int> codes;   // VoltCode at the gain steps (base 0 for probe factor 1)
    } cases[] = {
        {"fits at once", {{120, 200}}, {6}},
        {"too large: up until below 130", {{170, 200}, {150, 200}, {125, 200}}, {6, 7, 8}},
        {"too large throughout: up to 10", {{200, 200}}, {6, 7, 8, 9, 10}},
        {"too small: down until above 80", {{50, 200}, {85, 200}}, {6, 5}},
        {"too small throughout: down to 3", {{20, 200}}, {6, 5, 4, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine = ScriptedEngine{};
        engine.measures = c.gain;
        Autoset0(engine, services);
        const std::vector<int> gain(engine.voltCodes.begin(), engine.voltCodes.begin() + c.codes.size());
        EXPECT_EQ(gain, c.codes);
    }
}

// A probe factor of 0 starts the codes at -4: no step goes below 0.
TEST_F(Autoset, NoVoltsDivCodeBelowZero)
{
    ProbeFactor[0] = 0;
    engine.measures = {{20, 200}};
    Autoset0(engine, services);
    EXPECT_EQ(std::vector<int>(engine.voltCodes.begin(), engine.voltCodes.begin() + 3), (std::vector<int>{2, 1, 0}));
}

// The level search moves the offset by shrinking steps towards the middle;
// the rate search steps by two codes until the period lies in (150, 350).
TEST_F(Autoset, LevelAndRateSearch)
{
    std::deque<Measure> m;
    m.push_back({120, 200});                    // gain step: fits
    for (int i = 0; i < 11; ++i)
        m.push_back({60, 200, 200, 150});       // the trace sits low: offset up each pass
    m.push_back({60, 500});                     // rate 17: period too long -> 19
    m.push_back({60, 100});                     // rate 19: too short -> 17
    m.push_back({60, 150});                     // 150 itself: no change
    m.push_back({60, 200});                     // inside: stop
    engine.measures = m;
    Autoset0(engine, services);

    EXPECT_EQ(ChannelOffset[0], 253);   // 128 + 55 + 45 + ..., held at 253
    EXPECT_EQ(std::vector<int>(engine.rateCodes.end() - 4, engine.rateCodes.end()),
              (std::vector<int>{17, 19, 17, 17}));
    EXPECT_EQ(RateCode, 17);
    EXPECT_EQ(CaptureMode, 2);
    EXPECT_EQ(Depth, 0);
    EXPECT_EQ(LastCursorPos, 992);
    EXPECT_EQ(TrigPos[CurView], 10);
    EXPECT_EQ(ViewZoom[CurView], 5);
    EXPECT_EQ(CouplingCode[0], 1);
    // The rate list selects the entry that holds rate code 17, not entry 17;
    // the memory list gets its position back; then the views, then "go".
    ASSERT_GE(services.ratePosition, 0);
    EXPECT_EQ(kRateList1[services.ratePosition].code, 17);
    EXPECT_EQ(services.calls.front(), "delay NO");
    EXPECT_EQ(std::vector<std::string>(services.calls.end() - 4, services.calls.end()),
              (std::vector<std::string>{"rate " + std::to_string(services.ratePosition), "memory 1", "apply", "go"}));
}

// A test acquisition forces the trigger once at status 3, stops polling at
// 6 or after 100 ms, and measures the data set it filled.
TEST_F(Autoset, ATestCaptureForcesOnceAndMeasuresWhatItFilled)
{
    engine.statuses = {2, 3, 2, 3, 2, 6};
    TestCapture(engine, services);
    EXPECT_EQ(engine.forces, 1);
    EXPECT_EQ(engine.polls, 6);
    EXPECT_EQ(engine.ends, 1);
    ASSERT_EQ(engine.measured.size(), 1u);
    EXPECT_EQ(engine.measured[0], CaptureData.Plane(0, CurView));
    EXPECT_EQ(engine.filled[0], CaptureData.Plane(0, CurView));
    EXPECT_EQ(ChannelEnable[7], 1);
    EXPECT_EQ(ChannelEnable[36], 1);
    EXPECT_EQ(ChannelEnable[8], 0);

    engine = ScriptedEngine{};
    engine.lastStatus = 2;   // never complete: read out after the time limit
    TestCapture(engine, services);
    EXPECT_EQ(engine.ends, 1);
    EXPECT_GT(engine.polls, 2);
}

// The whole path against the simulated board through libquintargx.so: the
// board is found, calibrated and captured; a square wave on channel 0 is
// measured and the path ends in "go" with the rate and depth it chose.
TEST(AutosetWithBoard, RunsAgainstTheSimulatedOscilloscope)
{
    qsys::SetTestClock(1000, 1);
    qsim::ScopeSetup scope;
    scope.units = 1;
    scope.inputs[0] = qsim::ScopeInput{0, 400, 200};
    auto machine = qsim::InstallMachine(qsim::MachineSetup::ScopeUsb(scope));
    static lib::LateBound<decltype(::FindHardware)> findHardware{lib::kGxLibrary, "FindHardware"};
    uint8_t found = 0;
    findHardware(&found, HardwareRecord, StateBlock.data(), 1);
    ASSERT_NE(found, 0);
    ModelCode = found;
    LastBuffer = 1;
    CaptureData.Create(LastBuffer);
    CurView = 0;
    ViewBuffer[0] = 0;
    RateList = 1;
    SetScopeChannelDefaults();

    ProgramScopeEngine engine;
    RecordedServices services;
    Autoset0(engine, services);

    qsim::ScopeBoard *board = machine->BridgeScope();
    ASSERT_NE(board, nullptr);
    EXPECT_GE(board->Events(qsim::ScopeEvent::Arm).size(), 12u);   // gain, level and rate test captures
    EXPECT_GT(TestResult[3], 10);                                 // the square wave was seen
    EXPECT_EQ((RateCode - 17) % 2, 0);
    EXPECT_EQ(Depth, 0);
    EXPECT_EQ(LastCursorPos, 992);
    EXPECT_EQ(services.calls.back(), "go");
    qsys::ClearDeviceBackend();
    qsys::ClearTestClock();
}

} // namespace
