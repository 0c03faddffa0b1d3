// The acquisition loop stepped by hand, with no window: a scripted board
// library, the test clock for the auto-trigger timer, and recorded services
// for the status and count boxes, the "go" button, the save choice's marks,
// the views and the files. The menu choices are their state variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/acquisition.h"
#include "core/capture.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/trigword.h"
#include "dialogs/extclock.h"
#include "platform/tick.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

// Status answers from a script; the last one repeats. A download writes the
// pass number into the first samples of plane 0 and reports `offset`.
class ScriptedLibrary : public CaptureLibrary {
public:
    std::deque<uint8_t> statuses;
    uint8_t lastStatus = 3;
    std::vector<StartCaptureArgs> starts;
    std::vector<EndCaptureArgs> ends;
    std::vector<std::string> texts;   // TriggerTableArg as each start saw it (first 46 bytes)
    int forces = 0;
    int statusReads = 0;
    int32_t offset = 62;
    bool failDownload = false;
    std::function<void()> duringStart;   // runs inside StartCapture1 (a box open)

    int32_t StartCapture1(const StartCaptureArgs &a) override
    {
        starts.push_back(a);
        texts.emplace_back(reinterpret_cast<const char *>(a.triggerText), 46);
        if (duringStart)
            duringStart();
        return 1;
    }
    uint8_t GetTrigStat1(uint16_t, uint16_t *, uint8_t *) override
    {
        ++statusReads;
        if (!statuses.empty()) {
            lastStatus = statuses.front();
            statuses.pop_front();
        }
        return lastStatus;
    }
    void ForceTrigger1(uint16_t, uint16_t *, uint8_t *) override { ++forces; }
    bool EndCapture1(const EndCaptureArgs &a) override
    {
        ends.push_back(a);
        std::memset(a.planes, static_cast<int>(ends.size()), 16);
        for (int i = 0; i < a.laneCount; ++i)
            a.planeTriggerOffset[i] = offset;
        return !failDownload;
    }
};

// Records what the loop asks of the rest of the program; the auto-trigger
// timer runs on the test clock. The status and count boxes start with their
// design texts.
class RecordedServices : public AcquisitionServices {
public:
    std::string status = "Status";
    std::string count = "Count";
    bool goPressed = false;
    int saveChoiceShown = 0;
    std::vector<std::function<void()>> posted;
    int32_t interval = 0;
    uint32_t armedAt = 0;
    std::vector<int32_t> intervals;
    int redraws = 0;
    std::vector<std::string> files;   // "cfg <path>" and "dso <path> <data set>", in order

    uint32_t TickCount() override { return qsys::PeekTickCount(); }
    void SetAutoTriggerInterval(int32_t ms) override
    {
        interval = ms;
        armedAt = qsys::PeekTickCount();
        intervals.push_back(ms);
    }
    void PostStep(std::function<void()> step) override { posted.push_back(std::move(step)); }
    void ShowStatus(const std::string &text) override { status = text; }
    void ShowCount(const std::string &text) override { count = text; }
    void ShowGoPressed(bool pressed) override { goPressed = pressed; }
    void ShowSaveChoice() override { ++saveChoiceShown; }
    void RedrawAllTimingViews() override { ++redraws; }
    void AssignDataSetsAuto() override { quintar::AssignDataSetsAuto(); }
    bool SaveDataPair(const std::string &path, int32_t d) override
    {
        files.push_back("cfg " + CompanionSettingsPath(path));
        files.push_back("dso " + path + " " + std::to_string(d));
        return !failSaves;
    }
    void ReportNoAnswer() override { ++noAnswerReports; }
    bool failSaves = false;
    int noAnswerReports = 0;
    bool TimerDue() const { return interval > 0 && qsys::TickReached(qsys::PeekTickCount(), armedAt + interval); }
};

class AcquisitionLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        qsys::SetTestClock(5000, 0);
        ModelCode = 15;
        BoardReturnCode = 15;
        BoardCount = 4;
        ByteGroupCount = 20;
        LastBuffer = 3;
        ABuflen = 8192;
        CaptureData.Create(LastBuffer);
        CaptureMode = 1;
        RateCode = 4;
        CurView = 0;
        for (int v = 0; v < 10; ++v) {
            ViewBuffer[v] = 0;
            ViewPos[v][2] = 320 + v;
        }
        for (char &c : TriggerPatternText)
            c = 'x';
    }
    void TearDown() override { qsys::ClearTestClock(); }

    // One turn of the event loop: a due Timer3 tick, then one step.
    bool Turn()
    {
        if (services.TimerDue())
            loop.AutoTriggerTimeout();
        return loop.Step();
    }
    // Turns until the loop ends (at most `limit`).
    int RunToEnd(int limit = 1000)
    {
        int n = 0;
        while (n < limit && Turn())
            ++n;
        return n;
    }
    std::string Status() const { return services.status; }
    std::string Count() const { return services.count; }
    bool GoPressed() const { return services.goPressed; }

    ScriptedLibrary library;
    RecordedServices services;
    AcquisitionController loop{library, services};
};

TEST_F(AcquisitionLoop, SingleRunsOnePassThroughEveryPhase)
{
    CaptureMode = 0;
    library.statuses = {0, 0, 2, 2, 1, 3};
    loop.Go();
    std::vector<std::string> shown;
    while (Turn()) {
        if (shown.empty() || shown.back() != Status())
            shown.push_back(Status());
        if (loop.Phase() != AcquisitionPhase::Idle) {
            EXPECT_TRUE(GoPressed());
        }
    }
    if (shown.back() != Status())
        shown.push_back(Status());

    EXPECT_EQ(shown, (std::vector<std::string>{"Filling pre_Trigger", "Waiting for  Trigger",
                                               "Trigger Filling Buffer", "Completed"}));
    EXPECT_EQ(library.starts.size(), 1u);
    EXPECT_EQ(library.ends.size(), 1u);
    EXPECT_EQ(services.redraws, 1);
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(CaptureCount, 0);
    EXPECT_FALSE(GoPressed());
    EXPECT_EQ(library.forces, 0);
}

TEST_F(AcquisitionLoop, NormalCountsEveryCaptureUntilStop)
{
    library.lastStatus = 3;
    loop.Go();
    for (int pass = 1; pass <= 3; ++pass) {
        ASSERT_TRUE(Turn());
        EXPECT_EQ(Count(), std::to_string(pass));
        EXPECT_EQ(Status(), "Completed");
        EXPECT_EQ(library.ends.size(), static_cast<std::size_t>(pass));
        EXPECT_EQ(services.redraws, pass);
    }
    loop.Stop();
    EXPECT_FALSE(Turn());
    EXPECT_EQ(library.starts.size(), 3u);
    EXPECT_FALSE(GoPressed());
}

// The auto-trigger timer by rate code; "Auto" forces on every status-2 poll
// once it ran out, never before.
TEST_F(AcquisitionLoop, AutoForcesOnlyAfterItsTimerRanOut)
{
    struct Case {
        int rate;
        int32_t ms;
    };
    for (const Case c : {Case{0, 200}, Case{13, 200}, Case{14, 400}, Case{22, 400}, Case{23, 800}, Case{33, 800}}) {
        SCOPED_TRACE(c.rate);
        library.forces = 0;
        library.statuses = {0, 2};
        library.lastStatus = 2;
        CaptureMode = 2;
        RateCode = static_cast<uint8_t>(c.rate);
        loop.Go();
        ASSERT_TRUE(Turn());   // the start (status 0) and the first pre-trigger poll (2)
        ASSERT_TRUE(Turn());   // the timer armed on the way into the trigger wait, first poll
        ASSERT_TRUE(Turn());
        EXPECT_EQ(services.interval, c.ms);
        EXPECT_EQ(Status(), "Waiting for  Trigger");
        qsys::StepTestClock(static_cast<uint32_t>(c.ms - 1));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(Turn());
        EXPECT_EQ(library.forces, 0);
        qsys::StepTestClock(1);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(Turn());
        EXPECT_EQ(library.forces, 3);
        EXPECT_EQ(services.interval, 0);   // the tick stopped the timer
        loop.Stop();
        RunToEnd();
        EXPECT_TRUE(library.ends.empty());
    }
}

TEST_F(AcquisitionLoop, NormalModeNeverForces)
{
    library.lastStatus = 2;
    loop.Go();
    Turn();
    qsys::StepTestClock(5000);
    for (int i = 0; i < 5; ++i)
        Turn();
    EXPECT_EQ(library.forces, 0);
    EXPECT_EQ(AutoTrigTimeout, 1);
    loop.Force();   // "Forcetrig" acts in any mode, with or without a loop
    EXPECT_EQ(library.forces, 1);
}

// From the event loop the controller asks for one step at a time, asks for
// no second one while one waits (a second "go"), and stops asking when the
// loop ends.
TEST_F(AcquisitionLoop, EventLoopStepsArePostedOneAtATime)
{
    CaptureMode = 0;
    loop.Go();
    loop.RunFromEventLoop();
    ASSERT_EQ(services.posted.size(), 1u);
    loop.Go();
    ASSERT_EQ(services.posted.size(), 1u);
    std::size_t run = 0;
    while (run < services.posted.size() && run < 100) {
        const std::function<void()> step = services.posted[run++];
        step();
    }
    EXPECT_FALSE(loop.Running());
    EXPECT_EQ(library.ends.size(), 1u);
    EXPECT_EQ(run, services.posted.size());
    EXPECT_EQ(Status(), "Completed");
}

// A changed parameter during the wait drops the pass: no download, the count
// and data set stay, and the next start takes the new settings; in "Single"
// the loop ends instead.
TEST_F(AcquisitionLoop, ReArmRestartsWithTheNewSettingsOrEndsSingle)
{
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        library = ScriptedLibrary{};
        library.lastStatus = 2;
        CaptureMode = static_cast<uint8_t>(mode);
        RateCode = 4;
        loop.Go();
        Turn();
        Turn();
        RateCode = 9;
        ReArm = 1;
        Turn();
        EXPECT_EQ(Status(), "Completed");
        EXPECT_EQ(Count(), "1");
        EXPECT_TRUE(library.ends.empty());
        EXPECT_EQ(CaptureCount, mode == 1 ? 1 : 0);
        EXPECT_EQ(Turn(), mode == 1);
        if (mode == 1) {
            ASSERT_EQ(library.starts.size(), 2u);
            EXPECT_EQ(library.starts[1].rateCode, 9);
            EXPECT_EQ(ReArm, 0);
            library.lastStatus = 3;
            Turn();
            Turn();
            EXPECT_EQ(library.ends.size(), 1u);
            EXPECT_EQ(Count(), "1");   // the dropped pass was not counted
            loop.Stop();
            RunToEnd();
        } else {
            EXPECT_EQ(library.starts.size(), 1u);
        }
    }
}

TEST_F(AcquisitionLoop, StopDuringTheWaitDownloadsNothing)
{
    library.lastStatus = 2;
    loop.Go();
    Turn();
    Turn();
    loop.Stop();
    EXPECT_EQ(Status(), "");
    RunToEnd();
    EXPECT_TRUE(library.ends.empty());
    EXPECT_EQ(services.redraws, 0);
    EXPECT_EQ(Status(), "Completed");
    EXPECT_FALSE(GoPressed());
}

// A "stop" given while the start shows its box is kept: the pass ends
// without a download and the loop does not start again.
TEST_F(AcquisitionLoop, StopWhileTheStartRunsIsNotLost)
{
    library.lastStatus = 3;
    library.duringStart = [this] { loop.Stop(); };
    loop.Go();
    RunToEnd();
    EXPECT_EQ(library.starts.size(), 1u);
    EXPECT_TRUE(library.ends.empty());
}

TEST_F(AcquisitionLoop, SecondGoRestartsThePass)
{
    library.lastStatus = 2;
    loop.Go();
    Turn();
    Turn();
    CaptureCount = 7;
    loop.Go();
    EXPECT_EQ(CaptureCount, 1);
    Turn();
    EXPECT_EQ(library.starts.size(), 2u);
    EXPECT_EQ(Status(), "Waiting for  Trigger");
    EXPECT_TRUE(library.ends.empty());
    loop.Stop();
    RunToEnd();
}

// OR mode hands the library the table with '1' and '0' exchanged and the
// edge inverted.
TEST_F(AcquisitionLoop, OrModeSwapsLevelsAndInvertsThePolarity)
{
    std::memcpy(TriggerPatternText, "10x", 3);
    struct Case {
        uint8_t logic, slope, polarity;
        const char *start;
    };
    for (const Case c : {Case{1, 1, 0, "01x"}, Case{1, 0, 1, "01x"}, Case{0, 1, 1, "10x"}, Case{0, 0, 0, "10x"}}) {
        SCOPED_TRACE(std::string("logic ") + std::to_string(c.logic) + " slope " + std::to_string(c.slope));
        library = ScriptedLibrary{};
        TriggerLogic = c.logic;
        TrigSlop[0] = c.slope;
        CaptureMode = 0;
        loop.Go();
        RunToEnd();
        ASSERT_EQ(library.starts.size(), 1u);
        EXPECT_EQ(library.texts[0].substr(0, 3), c.start);
        EXPECT_EQ(library.starts[0].trigPolarity, c.polarity);
        ASSERT_EQ(library.ends.size(), 1u);
        EXPECT_EQ(library.ends[0].trigPolarity, c.polarity);
    }
    EXPECT_EQ(TriggerPatternText[0], '1');   // the table itself is left alone
}

TEST_F(AcquisitionLoop, TriggerDelayGivesTheTriggerPosition)
{
    TrigDelayOn = 1;
    TrigDelayScale = 512;
    DepthStep = 2;
    TrigDelayMax = 81000;
    ViewPos[0][7] = 80000;   // Max - delay = 1000: 32767 - 1.953125 - 2 = 32763.05
    CaptureMode = 0;
    loop.Go();
    RunToEnd();
    ASSERT_EQ(library.starts.size(), 1u);
    EXPECT_EQ(library.starts[0].trigPos, 32763);
    EXPECT_EQ(library.ends[0].trigPos, 32763);
    TrigDelayOn = 0;
    EXPECT_EQ(ViewTriggerPosition(0), 320);
}

// Every argument of both calls, in the order of the exports; rate, clock and
// boards are the values taken at the top of the pass.
TEST_F(AcquisitionLoop, ArgumentsAreMarshalledAsTheExportsTakeThem)
{
    CaptureMode = 0;
    ViewBuffer[0] = 2;
    HwPort[0] = 0x378;
    DepthIndex = 3;
    BoardReturnCode = 11;
    PatternOutputMode = 2;
    ClockSource = 1;
    RateCode = 7;
    TriggerQualifier = 2;
    TriggerCount = 9;
    ExtClockPolarity = 1;
    for (int i = 0; i < 12; ++i)
        ThresholdPos[i] = static_cast<uint8_t>(90 + i);
    library.statuses = {2};
    loop.Go();
    Turn();
    // Changed while the pass waits: the download keeps the pass values.
    RateCode = 20;
    ClockSource = 0;
    BoardCount = 1;
    library.lastStatus = 3;
    RunToEnd();

    ASSERT_EQ(library.starts.size(), 1u);
    ASSERT_EQ(library.ends.size(), 1u);
    const StartCaptureArgs &s = library.starts[0];
    const EndCaptureArgs &e = library.ends[0];
    // The download fills data set 2; the start loads the pattern output
    // data from data set 0, where the capture-data editor writes it.
    uint8_t *set = CaptureData.DataSet(2);
    uint8_t *patternSet = CaptureData.DataSet(0);
    uint8_t *planes[6] = {s.planes, s.plane1, s.plane2, s.plane3, s.plane4, s.plane5};
    uint8_t *endPlanes[6] = {e.planes, e.plane1, e.plane2, e.plane3, e.plane4, e.plane5};
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(planes[p], patternSet + p * kPlaneBytes);
        EXPECT_EQ(endPlanes[p], set + p * kPlaneBytes);
    }
    EXPECT_EQ(s.transport, 0);
    EXPECT_EQ(s.port, 0x378);
    EXPECT_EQ(s.regAddrTable, HwRegAddr);
    EXPECT_EQ(s.shadowTable, HwShadow);
    EXPECT_EQ(s.boards, 4);
    EXPECT_EQ(s.memVariant, 3);
    EXPECT_EQ(s.modelCode, 11);
    // The lane modes as the boards were armed with them.
    ASSERT_NE(s.podMode, nullptr);
    EXPECT_EQ(std::memcmp(s.podMode, PodMode, 20), 0);
    EXPECT_EQ(s.laneCount, 20);
    EXPECT_EQ(s.outputFlag, OutputReload);
    ASSERT_NE(s.unused17, nullptr);
    EXPECT_EQ(*s.unused17, 0);
    EXPECT_EQ(s.trigPos, 320);
    EXPECT_EQ(s.outputMode, 2);
    EXPECT_EQ(s.clockMode, 1);
    EXPECT_EQ(s.rateCode, 7);
    EXPECT_EQ(s.qualifier, 2);
    EXPECT_EQ(s.planesPerBoard, 5);
    EXPECT_EQ(s.planeLengths, LaneLength);
    EXPECT_EQ(s.triggerText, TriggerTableArg);
    EXPECT_EQ(s.skip, 0);
    EXPECT_EQ(s.triggerSequence, TriggerSequence);
    EXPECT_EQ(s.triggerCount, 9);
    EXPECT_EQ(s.qualifierPolarity, 1);
    EXPECT_EQ(s.qualifierTerms, ExtClockTermBytes);
    EXPECT_EQ(s.thresholds, ThresholdArg);
    EXPECT_EQ(s.unused33, 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ThresholdArg[i], 90 + i);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(LaneLength[i], 8192);

    EXPECT_EQ(e.transport, 0);
    EXPECT_EQ(e.memVariant, 3);
    EXPECT_EQ(e.port, 0x378);
    EXPECT_EQ(e.regAddrTable, HwRegAddr);
    EXPECT_EQ(e.shadowTable, HwShadow);
    EXPECT_EQ(e.outputMode, 2);
    EXPECT_EQ(e.podMode, s.podMode);
    EXPECT_EQ(e.laneCount, 20);
    EXPECT_EQ(e.boards, 4);
    EXPECT_EQ(e.clockMode, 1);
    EXPECT_EQ(e.rateCode, 7);
    EXPECT_EQ(e.planesPerBoard, 5);
    EXPECT_EQ(e.modelCode, 11);
    EXPECT_EQ(e.planeLengths, LaneLength);
    EXPECT_EQ(e.triggerSequence, TriggerSequence);
    EXPECT_EQ(e.triggerText, TriggerTableArg);
    EXPECT_EQ(e.trigPos, 320);
    EXPECT_EQ(e.triggerCount, 9);
    EXPECT_EQ(e.qualifier, 2);
    EXPECT_EQ(e.planeTriggerOffset, PlaneTriggerOffset);
    EXPECT_EQ(e.abortFlag, 0);
}

// Each data set keeps the trigger offset of the capture that filled it.
TEST_F(AcquisitionLoop, TheFilledDataSetTakesTheCapturesTriggerOffset)
{
    CaptureMode = 0;
    BufferInfo[0][0] = 11;
    BufferInfo[1][0] = 22;
    ViewBuffer[0] = 1;
    library.offset = 5;
    loop.Go();
    RunToEnd();
    EXPECT_EQ(BufferInfo[1][0], 5);
    EXPECT_EQ(BufferInfo[0][0], 11);
}

// Each data set keeps the plane layout of the download that filled it:
// per-board planes 6b + k at rate code 0 with the internal clock and no
// output lane on boards of code 15, packed planes 5b + k with an external
// clock or an output lane there, or at any other rate code. Settings
// changed afterwards move nothing; a failed download keeps the layout of
// the samples the data set keeps.
TEST_F(AcquisitionLoop, EachDataSetKeepsTheLayoutOfItsDownload)
{
    CaptureMode = 0;
    std::fill(std::begin(PodMode), std::end(PodMode), uint8_t{1});
    ClockSource = 0;
    auto capture = [&](int32_t d, uint8_t rate, uint8_t clock, int outputLane) {
        ViewBuffer[0] = d;
        RateCode = rate;
        ClockSource = clock;
        std::fill(std::begin(PodMode), std::end(PodMode), uint8_t{1});
        if (outputLane >= 0)
            PodMode[outputLane] = 0;
        loop.Go();
        RunToEnd();
    };
    struct Case {
        uint8_t rate, clock;
        int outputLane;
        bool perBoard;
    } cases[] = {{0, 0, -1, true}, {0, 1, -1, false}, {0, 0, 17, false}, {4, 0, -1, false}, {2, 0, -1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << int(c.rate) << ", clock " << int(c.clock) << ", output lane "
                                        << c.outputLane);
        capture(2, 0, 0, -1);
        ASSERT_TRUE(CaptureData.PerBoard(2));
        capture(1, c.rate, c.clock, c.outputLane);
        EXPECT_EQ(CaptureData.PerBoard(1), c.perBoard);
        EXPECT_TRUE(CaptureData.PerBoard(2)) << "another data set keeps its own";
    }

    RateCode = 4;
    EXPECT_TRUE(CaptureData.PerBoard(2)) << "a later rate change moves nothing";
    library.failDownload = true;
    capture(2, 4, 0, -1);
    EXPECT_TRUE(CaptureData.PerBoard(2)) << "a failed download";
    library.failDownload = false;
}

// Byte group g of data set d's samples held, as {first, end}; {0, 0} none.
std::pair<int64_t, int64_t> HeldSamples(int32_t d, int32_t g)
{
    const layout::SampleSpan s = CaptureData.HeldGroup(d, g);
    return s.Empty() ? std::pair<int64_t, int64_t>{0, 0} : std::pair<int64_t, int64_t>{s.first, s.end};
}

// The planes of a lane driving a pattern keep their contents through the
// download. When the download writes the other layout than the data set
// holds, those contents move with the data set first: board 2's D7-D0 of a
// per-board data set (plane 6) becomes its packed plane 5, not the second
// half of board 1's D39-D32 that plane 5 held. A failed download leaves the
// data set as it was, layout and samples held included: a 512k capture at
// 500MSa keeps samples 1 to 524,288 of groups 0, 2 and 4 (four banks, sample
// 0 never stored, nothing at the length counted), though the packed layout
// the failed download was to write has room for one plane only.
TEST_F(AcquisitionLoop, AnOutputLaneKeepsItsOwnByteGroupWhenTheLayoutChanges)
{
    CaptureMode = 0;
    ByteGroupCount = 20;
    std::fill(std::begin(PodMode), std::end(PodMode), uint8_t{1});
    ClockSource = 0;
    RateCode = 0;
    DepthIndex = 1;
    ABuflen = 524288;
    ViewBuffer[0] = 0;
    loop.Go();
    RunToEnd();
    ASSERT_TRUE(CaptureData.PerBoard(0));
    std::memset(CaptureData.Plane(5, 0), 0x55, kPlaneBytes);
    std::memset(CaptureData.Plane(6, 0), 0x66, kPlaneBytes);

    PodMode[5] = 0; // board 2, D7-D0 drives a pattern: the packed layout, 256k
    ABuflen = 262144;
    library.failDownload = true;
    loop.Go();
    RunToEnd();
    EXPECT_TRUE(CaptureData.PerBoard(0));
    for (int32_t g = 0; g < kLaneGroups; ++g)
        EXPECT_EQ(HeldSamples(0, g), (g % 5 % 2 == 0 ? std::pair<int64_t, int64_t>{1, 524288}
                                                     : std::pair<int64_t, int64_t>{0, 0}))
            << "group " << g;
    EXPECT_EQ(CaptureData.Sample(5, 100, 0), 0x55);
    EXPECT_EQ(CaptureData.Sample(6, 100, 0), 0x66);
    EXPECT_NE(CaptureData.Origin(0), nullptr);

    library.failDownload = false;
    loop.Go();
    RunToEnd();
    EXPECT_FALSE(CaptureData.PerBoard(0));
    EXPECT_EQ(CaptureData.Sample(5, 100, 0), 0x66) << "board 2's D7-D0, in its packed plane";
    EXPECT_EQ(CaptureData.Sample(6, 100, 0), 0) << "board 2's D15-D8: not captured before";
}

// The data set records what the capture armed stores, not what is chosen by
// the time the download ends: the clock, the rate or the depth changed while
// the start ran (a box of the library open, so that the loop does not see it
// before the download). The origin names the capture's clock and rate, and
// each byte group holds the samples the download writes in the class the
// boards were armed in: plainly samples 0 to length - 1 of every lane read;
// over four banks samples 1 to the length (sample 0 is never stored,
// nothing at the length counts), groups 1 and 3 not stored; on the older
// boards over two lanes groups 0 and 1 samples 0 to length - 1 and group 4,
// at half the rate, samples 0 to length - 5, groups 2 and 3 not stored
// (their lanes hold the other phase of groups 0 and 1).
TEST_F(AcquisitionLoop, EachByteGroupHoldsWhatTheArmedCaptureStores)
{
    using Span = std::pair<int64_t, int64_t>;
    const Span none{0, 0};
    struct Case {
        const char *what;
        uint8_t model;
        int32_t boards;
        uint8_t clock, rate;
        int32_t depthIndex, length;
        std::function<void()> duringStart;
        bool perBoard;
        std::array<Span, 5> held;   // byte groups 0 to 4 of each board
    };
    const Case cases[] = {
        {"external clock at 50MSa, then internal at 10MSa", 15, 4, 1, 5, 0, 8192,
         [] {
             ClockSource = 0;
             RateCode = 7;
         },
         false, {Span{0, 8192}, Span{0, 8192}, Span{0, 8192}, Span{0, 8192}, Span{0, 8192}}},
        {"external clock at 500MSa, 256k, then internal", 15, 4, 1, 0, 1, 262144, [] { ClockSource = 0; }, false,
         {Span{0, 262144}, Span{0, 262144}, Span{0, 262144}, Span{0, 262144}, Span{0, 262144}}},
        {"internal clock at 500MSa, 512k, then external", 15, 4, 0, 0, 1, 524288, [] { ClockSource = 1; }, true,
         {Span{1, 524288}, none, Span{1, 524288}, none, Span{1, 524288}}},
        {"older boards at 200MSa, 128k, then external", 10, 4, 0, 3, 1, 131072, [] { ClockSource = 1; }, false,
         {Span{0, 131072}, Span{0, 131072}, none, none, Span{0, 131068}}},
        {"older board at 50MSa, 256k (two lanes by the depth), then 8k", 8, 1, 0, 5, 3, 262144,
         [] {
             DepthIndex = 0;
             ABuflen = 8192;
         },
         false, {Span{0, 262144}, Span{0, 262144}, none, none, Span{0, 262140}}},
    };
    CaptureMode = 0;
    ViewBuffer[0] = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ModelCode = c.model;
        BoardReturnCode = c.model;
        BoardCount = c.boards;
        ByteGroupCount = 5 * c.boards;
        std::fill(std::begin(PodMode), std::end(PodMode), uint8_t{1});
        ClockSource = c.clock;
        RateCode = c.rate;
        DepthIndex = c.depthIndex;
        ABuflen = c.length;
        library.duringStart = c.duringStart;
        loop.Go();
        RunToEnd();
        library.duringStart = nullptr;
        ASSERT_EQ(library.ends.size(), library.starts.size());
        ASSERT_NE(CaptureData.Origin(1), nullptr);
        EXPECT_EQ(CaptureData.Origin(1)->clockSource, c.clock);
        EXPECT_EQ(CaptureData.Origin(1)->rateCode, c.rate);
        EXPECT_EQ(CaptureData.PerBoard(1), c.perBoard);
        for (int32_t g = 0; g < 5 * c.boards; ++g)
            EXPECT_EQ(HeldSamples(1, g), c.held[static_cast<std::size_t>(g % 5)])
                << "board " << g / 5 + 1 << ", byte group " << g % 5;
    }
}

// A download the library reports as failed is no capture: the data set
// keeps what it held, nothing is drawn, saved or counted, and the status
// field says so.
TEST_F(AcquisitionLoop, AFailedDownloadIsShownAndNotTakenAsACapture)
{
    CaptureData.Sample(0, 3, 0) = 77;
    BufferInfo[0][0] = 40;
    SaveAfterItem = 0;
    SaveLimit = 10;
    SaveCounter = 0;
    library.failDownload = true;
    loop.Go();
    Turn();
    EXPECT_EQ(Status(), "Download failed");
    EXPECT_EQ(Count(), "Count");
    EXPECT_EQ(CaptureCount, 1);
    EXPECT_EQ(CaptureData.Sample(0, 3, 0), 77);
    EXPECT_EQ(BufferInfo[0][0], 40);
    EXPECT_EQ(services.redraws, 0);
    EXPECT_TRUE(services.files.empty());
    library.failDownload = false;
    Turn();
    EXPECT_EQ(Status(), "Completed");
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(services.files.size(), 2u);
    loop.Stop();
    RunToEnd();
}

// Ten captures with "10 times" chosen: ten pairs, settings before data,
// then the choice is cleared and later captures save nothing.
TEST_F(AcquisitionLoop, SaveAfterCaptureWritesUpToTheLimit)
{
    ChooseSaveAfter(0);
    ASSERT_EQ(SaveAfterItem, 0);
    ASSERT_EQ(SaveLimit, 10);
    loop.Go();
    for (int i = 0; i < 12; ++i)
        Turn();
    loop.Stop();
    RunToEnd();

    std::vector<std::string> expected;
    for (int n = 0; n < 10; ++n) {
        expected.push_back("cfg savedata " + std::to_string(n) + ".cfg");
        expected.push_back("dso savedata " + std::to_string(n) + ".dso 0");
    }
    EXPECT_EQ(services.files, expected);
    EXPECT_EQ(SaveAfterItem, -1);
    EXPECT_GE(services.saveChoiceShown, 1);
    EXPECT_EQ(SaveCounter, 10);
    EXPECT_EQ(quintar::FilePath, "savedata 9.dso");
}

// A save that fails (a full disk) is not counted: the limit is reached only
// by saves that reached the disk, so the choice stays checked.
TEST_F(AcquisitionLoop, FailedSavesAreNotCountedTowardsTheLimit)
{
    ChooseSaveAfter(0);
    services.failSaves = true;
    loop.Go();
    for (int i = 0; i < 12; ++i)
        Turn();
    EXPECT_EQ(SaveCounter, 0);
    EXPECT_EQ(SaveAfterItem, 0);
    EXPECT_EQ(services.saveChoiceShown, 0);
    EXPECT_EQ(quintar::FilePath, "savedata 0.dso");
    services.failSaves = false;
    Turn();
    EXPECT_EQ(SaveCounter, 1);
    loop.Stop();
    RunToEnd();
}

// Boards that stop answering in any wait: the library says so with status
// 4; the loop ends at once, nothing is downloaded or counted, the status
// field says why and the user is told once.
TEST_F(AcquisitionLoop, BoardsThatStopAnsweringEndTheLoop)
{
    for (const std::deque<uint8_t> &script : {std::deque<uint8_t>{4}, std::deque<uint8_t>{0, 0, 4},
                                              std::deque<uint8_t>{0, 2, 2, 4}, std::deque<uint8_t>{0, 2, 1, 4}}) {
        library.statuses = script;
        library.lastStatus = 2;
        library.ends.clear();
        services.noAnswerReports = 0;
        CaptureMode = 2;
        loop.Go();
        RunToEnd();
        EXPECT_FALSE(loop.Running());
        EXPECT_EQ(Status(), "Boards do not answer");
        EXPECT_EQ(services.noAnswerReports, 1);
        EXPECT_TRUE(library.ends.empty());
        EXPECT_EQ(Count(), "Count");
        EXPECT_EQ(services.interval, 0);
        EXPECT_FALSE(GoPressed());
    }
}

// With "Data1-4 to timing by &auto" the captures rotate through the data
// sets, every data set's trigger position follows view 0, and the file
// saved after a capture holds the data set that capture filled.
TEST_F(AcquisitionLoop, AutoMappingRotatesThroughTheDataSets)
{
    Data2TimingByAuto = 1;
    AutoDataSet = 2;
    SaveLimit = 100;
    SaveCounter = 0;
    SaveAfterItem = 1;
    loop.Go();
    for (int i = 0; i < 5; ++i)
        Turn();
    library.lastStatus = 2;
    Turn();
    loop.Stop();
    EXPECT_EQ(AutoDataSet, 0);
    RunToEnd();
    EXPECT_EQ(AutoDataSet, 1);   // the interrupted pass still advances it

    ASSERT_EQ(library.ends.size(), 5u);
    const int expected[5] = {2, 3, 0, 1, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(library.ends[i].planes, CaptureData.DataSet(expected[i])) << i;
        EXPECT_EQ(services.files[2 * i + 1], "dso savedata " + std::to_string(i) + ".dso " +
                                                 std::to_string(expected[i]));
    }
    for (int i = 0; i <= LastBuffer; ++i)
        EXPECT_EQ(TrigPos[i], 320);
    // The last view shows AutoDataSet, view 0 the data set after it.
    EXPECT_EQ(ViewBuffer[3], 1);
    EXPECT_EQ(ViewBuffer[0], 2);
}

// The save choice as the menu's items choose it (the marks follow it in the
// main window, tests/app/velmar_menu_test.cpp).
TEST(SaveChoice, KeepsOneItemAndRestartsTheNumbering)
{
    struct Click {
        int item;
        int chosen;   // SaveAfterItem afterwards, -1 none
        int32_t limit;
    };
    SaveLimit = 0;
    for (const Click c : {Click{0, 0, 10}, Click{1, 1, 100}, Click{1, -1, 100}, Click{3, 3, 10000},
                          Click{2, 2, 1000}}) {
        SCOPED_TRACE(c.item);
        SaveCounter = 5;
        ChooseSaveAfter(c.item);
        EXPECT_EQ(SaveAfterItem, c.chosen);
        EXPECT_EQ(SaveLimit, c.limit);
        EXPECT_EQ(SaveCounter, 0);
    }
}

TEST(AcquisitionNames, SaveNamesAndCompanionFiles)
{
    EXPECT_EQ(SaveAfterCaptureName(0), "savedata 0.dso");
    EXPECT_EQ(SaveAfterCaptureName(9999), "savedata 9999.dso");
    EXPECT_EQ(CompanionSettingsPath("savedata 0.dso"), "savedata 0.cfg");
    EXPECT_EQ(CompanionSettingsPath("/tmp/run.Dso"), "/tmp/run.cfg");
}

} // namespace
