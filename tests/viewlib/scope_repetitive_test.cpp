// Oscilloscope trigger-point search, smoothing and repetitive sampling: the
// search and the smoothing on plain buffers, the equivalent-time record
// against the simulated board.
#include <algorithm>
#include <utility>
#include <vector>

#include "scope_fixture.h"

namespace {

using namespace scopetest;

// ------------------------------------------------------ on plain buffers

class ScopeTriggerSearch : public ScopeTest {
protected:
    void SetUp() override {
        ScopeTest::SetUp();
        for (int k = 0; k < 8; ++k) sb[gx::kChannelMap + k] = static_cast<uint8_t>(k);
        std::fill(std::begin(set), std::end(set), nullptr);
        std::fill(std::begin(slope), std::end(slope), 0);
        a.model = 29;
        a.triggerSlope = slope;
    }
    // The search over `length` samples; returns the display offset.
    int32_t Search(int32_t length, bool repetitive, bool* extreme = nullptr) {
        return gx::FinishCapture(a, R(), set, length, repetitive, extreme);
    }

    gx::CaptureArgs a;
    uint8_t slope[40] = {};
    uint8_t* set[gx::kBufferSetSlots] = {};
};

// A level crossed between samples 100 and 101 of a ramp of 80 codes per
// sample: the crossing is sample 101, the first past the level; the fine
// position counts R = 80 steps from sample 100 towards it, and the phase of
// a repetitive timebase is Z less one for every bin of width P.
TEST_F(ScopeTriggerSearch, FinePositionAndPhaseOfARamp) {
    struct Row {
        int level;
        uint8_t rising;
        int fraction;
        int phase0, phase2, phase7;  // timebases 0 (Z 80, P 1), 2 (Z 20, P 4), 7 (Z 2, P 40)
    };
    const Row rows[] = {
        {120, 1, 20, 60, 15, 1},
        {100, 1, 0, 80, 20, 2},
        {160, 1, 60, 20, 5, 0},
        {140, 1, 40, 40, 10, 1},
        // Falling: the last interpolated value still above the level.
        {160, 0, 19, 61, 15, 2},
        {120, 0, 59, 21, 5, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "level " << row.level << (row.rising ? " rising" : " falling"));
        std::vector<uint8_t> x(1200, row.rising ? 40 : 240);
        std::fill(x.begin() + 101, x.end(), row.rising ? 240 : 40);
        x[100] = row.rising ? 100 : 180;
        x[101] = row.rising ? 180 : 100;
        set[0] = x.data();
        slope[0] = row.rising;
        a.trig[0] = row.level;
        a.timebase = 7;
        a.triggerDelay = 0;
        Search(1000, true);
        ASSERT_EQ(sb[gx::kCrossingCount], 1);
        EXPECT_EQ(hw[gx::kCrossings], 101);  // the first sample past the level
        EXPECT_EQ(sb[gx::kCrossingList], row.fraction);
        EXPECT_EQ(gx::RepetitivePhase(29, false, 0, row.fraction), row.phase0);
        EXPECT_EQ(gx::RepetitivePhase(29, false, 2, row.fraction), row.phase2);
        EXPECT_EQ(gx::RepetitivePhase(29, false, 7, row.fraction), row.phase7);
    }
    // Models 42 and 43 (R = 200) and interleaved timebases (R = 50, 100)
    // spread the fine position over their own phases.
    EXPECT_EQ(gx::RepetitivePhase(43, false, 0, 50), 150);
    EXPECT_EQ(gx::RepetitivePhase(43, false, 7, 90), 3);
    EXPECT_EQ(gx::RepetitivePhase(29, true, 0, 10), 40);
    EXPECT_EQ(gx::RepetitivePhase(43, true, 6, 50), 2);
    EXPECT_EQ(gx::RepetitivePhase(29, true, 3, 50), 0);
    // Interleaved timebases 2, 5 and 7 keep their Z phases while R is 50:
    // the fine position still spans all of them, half a sample being Z / 2.
    EXPECT_EQ(gx::RepetitivePhase(29, true, 5, 25), 2);
    EXPECT_EQ(gx::RepetitivePhase(29, true, 5, 50), 0);
    EXPECT_EQ(gx::RepetitivePhase(29, true, 2, 25), 10);
}

// A trace that sits at the level before its edge: rising, the samples at or
// below the level are passed until the first above it; falling, the samples
// at or below are skipped, then those at or above are passed until the first
// below it. That sample is the crossing; the offset is crossing - delay - 1.
TEST_F(ScopeTriggerSearch, EdgeAfterATraceAtTheLevel) {
    std::vector<uint8_t> x(1200, 100);
    std::fill(x.begin() + 150, x.begin() + 170, 60);   // a dip
    std::fill(x.begin() + 200, x.begin() + 230, 160);  // a pulse
    std::fill(x.begin() + 230, x.end(), 40);
    set[0] = x.data();
    a.trig[0] = 100;
    a.timebase = 20;
    a.triggerDelay = 100;
    struct Row {
        uint8_t rising;
        int32_t crossing, offset;
    };
    for (const Row& row : {Row{1, 200, 99}, Row{0, 230, 129}}) {
        SCOPED_TRACE(row.rising ? "rising" : "falling");
        slope[0] = row.rising;
        EXPECT_EQ(Search(1024, false), row.offset);
        EXPECT_EQ(hw[gx::kCrossings], row.crossing);
    }
}

// No crossing within 250 samples at a plain timebase: the largest sample
// seen is the crossing; an offset of 8 or less then becomes 20.
TEST_F(ScopeTriggerSearch, ExtremeWhenTheLevelIsNeverCrossed) {
    a.trig[0] = 100;
    a.timebase = 20;
    a.triggerDelay = 100;
    slope[0] = 1;
    struct Row {
        int bump;
        int32_t offset;
    };
    for (const Row& row : {Row{107, 20}, Row{130, 29}}) {
        SCOPED_TRACE(row.bump);
        std::vector<uint8_t> x(1200, 50);
        x[static_cast<std::size_t>(row.bump)] = 90;
        set[0] = x.data();
        bool extreme = false;
        EXPECT_EQ(Search(400, false, &extreme), row.offset);
        EXPECT_TRUE(extreme);
        EXPECT_EQ(hw[gx::kCrossings], row.bump);
    }
}

// Pattern trigger: from s + 5 to s + 170 (s the delay), with a rising slope
// past the non-matching samples and the first matching run, with a falling
// one past the first matching run and the non-matching samples; the offset
// is 5 + the samples passed, less 1.
TEST_F(ScopeTriggerSearch, PatternTrigger) {
    struct Row {
        const char* name;
        uint8_t model;
        uint8_t rising;
        std::vector<std::pair<int, int>> runs;  // unit 0 matches in [first, second)
        bool unit1Matches;
        int32_t offset;
    };
    const Row rows[] = {
        {"rising: the end of the first matching run", 28, 1, {{130, 140}}, false, 39},
        {"falling: the start of the first matching run", 28, 0, {{160, 400}}, false, 59},
        {"falling: a run at the start is passed first", 28, 0, {{0, 110}, {150, 400}}, false, 49},
        {"rising: a run that ends at once gives at least 10", 28, 1, {{0, 106}}, false, 10},
        {"two units compared: unit 1 never matches", 29, 1, {{130, 140}}, false, 15},
        {"two units compared, both match", 29, 1, {{130, 140}}, true, 39},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> logic0(1200, 0x30), logic1(1200, 0x00);
        for (const auto& run : row.runs) {
            std::fill(logic0.begin() + run.first, logic0.begin() + run.second, 0xA5);
        }
        if (row.unit1Matches) std::fill(logic1.begin(), logic1.end(), 0x81);
        set[gx::kLogicSlot] = logic0.data();
        set[gx::kLogicSlot + 1] = logic1.data();
        a.model = row.model;
        a.triggerSource = 36;
        slope[36] = row.rising;
        a.trig[0] = 0x05;  // unit 0: bits 0 and 2 set, bit 1 clear, bits 3-7 any
        a.trig[1] = 0xF8;
        a.trig[2] = 0x81;  // unit 1: bits 0 and 7 set, bits 1-6 any
        a.trig[3] = 0x7E;
        a.triggerDelay = 100;
        a.timebase = 20;
        EXPECT_EQ(Search(1024, false), row.offset);
    }
}

// The three smoothing steps on a flat trace with one raised sample (step
// limit 3). Timebase 12: only the final pass; 10: the same-phase pass first;
// 9: also the pull toward the mean of eight.
TEST_F(ScopeTriggerSearch, SmoothingFormulas) {
    struct Row {
        int32_t timebase;
        uint8_t spike;  // at sample 12
        std::vector<uint8_t> expected;  // samples 0 to 23
    };
    const Row rows[] = {
        {12, 108, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 102,
                   108, 102, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
        {10, 120, {100, 100, 100, 100, 100, 100, 100, 100, 101, 101, 101, 100,
                   117, 100, 101, 101, 101, 100, 100, 100, 100, 100, 100, 100}},
        {9, 120, {100, 100, 100, 100, 100, 100, 100, 101, 101, 101, 102, 103,
                  112, 103, 102, 101, 102, 101, 101, 101, 101, 101, 101, 101}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.timebase);
        std::vector<uint8_t> x(32, 100);
        x[12] = row.spike;
        gx::SmoothWaveform(x.data(), 32, row.timebase, R(), 3);
        EXPECT_EQ(std::vector<uint8_t>(x.begin(), x.begin() + 24), row.expected);
    }
}

// ------------------------------------------- against the simulated board

class ScopeRepetitive : public ScopeTest {
protected:
    // The board behind the bridge, or on the parallel port at 0x378 read by
    // EPP cycles or by strobes of the bidirectional port.
    qsim::ScopeBoard* Open(const qsim::ScopeSetup& s, qsim::ScopeRead link = qsim::ScopeRead::Bridge) {
        const bool usb = link == qsim::ScopeRead::Bridge;
        Install(usb ? qsim::MachineSetup::ScopeUsb(s)
                    : qsim::MachineSetup::ScopePort(0x378, link == qsim::ScopeRead::Epp, s));
        Find();
        EXPECT_EQ(result, 29);
        sb[gx::kNeverCalibrate] = 1;
        sb[gx::kClearBuffers] = 1;
        for (int t = 0; t < 16; ++t) {
            for (int i = 0; i < 256; ++i) sb[gx::kLinearTable + 256 * t + i] = static_cast<uint8_t>(i);
        }
        return usb ? m->BridgeScope() : m->PortScope(0x378);
    }
    // Polls until the record is complete; the results other than 0 and 2.
    std::vector<int> Poll(int limit) {
        std::vector<int> results;
        for (int poll = 0; poll < limit; ++poll) {
            qsys::StepTestClock(1000);
            const int r = call.Stat(hw, sb);
            if (r != 0 && r != 2) results.push_back(r);
            if (r == 6) break;
        }
        return results;
    }
    uint8_t* Internal(int k) { return sb.data() + gx::kSampleBuffers + k * gx::kSampleBufferBytes; }

    // The records cleared, and a board with the same square wave on channels
    // 0 and 1: 128 to 228 at 10 mV/div, edges of 4 samples.
    qsim::ScopeSetup FreshSquareWaves(int32_t period)
    {
        std::fill(hw.begin(), hw.end(), 0);
        std::fill(sb.begin(), sb.end(), 0);
        qsim::ScopeSetup s = Board(2);
        for (int c = 0; c < 2; ++c) {
            s.inputs[c].squareMillivolts = 40;
            s.inputs[c].squarePeriod = period;
            s.inputs[c].squareEdge = 4;
        }
        return s;
    }

    // The edge of the record tests, locked to the sample clock (no drift):
    // channel 0 a square wave of period 1000, 128 to 228 at 10 mV/div, its
    // rising ramp at samples 500 to 504 (128, 153, 178, 203, 228); timebase 4
    // (Z = 8, P = 10, Q = 32, extra 320, so G = 1024 + 320 = 1344), level
    // 190, delay 100, so d = 100 / 8 = 12 and the search starts at 12.
    // Bit 0 cleared, 502 and 503 read 178 and 202: the crossing is c = 503,
    // the fine position the last j with 178 + 24 j / 80 <= 190, 43, and the
    // phase 8 - (2 x 43 x 8 + 80) / 160 = 4. Every acquisition therefore puts
    // sample c - d - 2 + t = 489 + t at slot 111 + 4 + (t - 2) x 8, that is
    // base + 8t - 12, for t = 0 to G / Z - 1 = 167.
    qsim::ScopeBoard *OpenEdge()
    {
        qsim::ScopeSetup s = Board(2);
        s.inputs[0].squareMillivolts = 40;
        s.inputs[0].squarePeriod = 1000;
        s.inputs[0].squareEdge = 4;
        qsim::ScopeBoard *board = Open(s);
        call.timebase = 4;
        call.trig[0] = 190;
        call.slope[0] = 1;
        call.delay = 100;
        return board;
    }
    static constexpr int32_t kG = 1344;
    static std::vector<uint8_t> Slice(const uint8_t *x, int32_t from, int32_t to)
    {
        return std::vector<uint8_t>(x + from, x + to);
    }
    // Q acquisitions, then the poll that combines them.
    void CompleteRecord()
    {
        call.Capture(hw, sb);
        for (int poll = 0; poll < 32; ++poll) {
            qsys::StepTestClock(1000);
            ASSERT_EQ(call.Stat(hw, sb), 8) << poll;
        }
        qsys::StepTestClock(1000);
        ASSERT_EQ(call.Stat(hw, sb), 6);
    }

    // One repetitive capture at timebase 0 on channel A rising through 190,
    // a delay of 100 and 1000 samples.
    void CaptureRisingAt190(bool interleave)
    {
        sb[gx::kInterleaveMode] = interleave ? 1 : 0;
        call = Call{};
        call.codes[1] = 0;
        call.timebase = 0;
        call.trig[0] = 190;
        call.slope[0] = 1;
        call.delay = 100;
        call.length = 1000;
        call.Capture(hw, sb);
    }

    Call call;
};

// A ramp edge 4 samples long, crossed halfway, whose phase against the
// sample clock drifts from one acquisition to the next: timebase 4 has Z = 8
// phases and Q = 32 acquisitions.
TEST_F(ScopeRepetitive, AcquisitionsFillEveryPhase) {
    qsim::ScopeSetup s = Board(2);
    s.inputs[0].squareMillivolts = 40;  // 128 to 228 at 10 mV/div
    s.inputs[0].squarePeriod = 1000;    // one rising edge at sample 500
    s.inputs[0].squareEdge = 4;
    s.drift = 0.618034;
    Open(s);
    call.timebase = 4;
    call.trig[0] = 178;
    call.slope[0] = 1;
    call.delay = 100;
    call.Capture(hw, sb);
    std::vector<int> results;
    for (int poll = 0; poll < 32; ++poll) {
        qsys::StepTestClock(1000);
        results.push_back(call.Stat(hw, sb));
    }
    ASSERT_EQ(results, std::vector<int>(32, 8));
    ASSERT_EQ(sb[gx::kRepeatCount], 32);
    // One acquisition per poll, spread over the phases (0 and Z are the same
    // phase one sample apart).
    const uint8_t* hits = Internal(0) + gx::kHitCounters;
    int total = 0;
    for (int p = 0; p <= 8; ++p) total += hits[p];
    EXPECT_EQ(total, 32);
    for (int p = 0; p < 8; ++p) {
        const int n = hits[p] + (p == 0 ? hits[8] : 0);
        EXPECT_GE(n, 1) << "phase " << p;
        EXPECT_LE(n, 8) << "phase " << p;
    }
    // Every slot of the equivalent-time record holds samples of its own
    // phase before any gap is filled.
    const uint8_t* eq = Internal(0) + hw[gx::kEquivStart];
    int empty = 0;
    for (int i = 0; i < 1300; ++i) empty += eq[i] == 0;
    EXPECT_EQ(empty, 0);
    // The combined record: the level is crossed at the delay, and one sample
    // of the acquisitions (Z = 8 slots) climbs 25 codes.
    EXPECT_EQ(Poll(3), std::vector<int>{6});
    const uint8_t* x = call.b(0);
    EXPECT_NEAR(x[100], 178, 6);
    EXPECT_NEAR(x[100 - 8], 153, 6);
    EXPECT_NEAR(x[100 + 8], 203, 6);
    EXPECT_NEAR(x[100 - 24], 128, 6);
    EXPECT_NEAR(x[100 + 24], 228, 6);
    for (int i = 100 - 12; i < 100 + 12; ++i) EXPECT_LE(x[i], x[i + 1] + 1) << i;
}

// The search of a repetitive poll examines only the samples its read brought
// in. Timebase 0 (Z = 80, extra 3200), record length 1000: the read fills
// samples 0 to 1023, while G / 2 = (1024 + 3200) / 2 = 2112. A square wave
// of period 1200 (128 up to 228 at 600 to 604, down at 1200 to 1204) crosses
// level 178 rising at 602 or 603 (as the drift moves it) and falling nowhere
// between the start of the search (100 / 80 + 8 = 9) and 1023. What lies
// beyond is either never written (0: a falling "crossing" at 1024) or left
// by an earlier record of 8192 (the wave again: falling at 1202 or 1203,
// rising at 1802 or 1803). Interleaved (Z = 50, extra 2000), the read
// merges 2 x 1000 samples, while G / 2 = (2048 + 2000) / 2 = 2024: with both
// channels on a wave of period 1005, a record of 8192 leaves a falling edge
// at merged 2010 to 2017 (time 1005 to 1008), inside G / 2 but past the 2000
// samples read. Channel B of the unit keeps its own read, samples 0 to 1023
// (time i at index i, as without interleaving), so a search on it must stop
// at 1023 too, not at the 2000 merged into channel A: with the wave of
// period 1200 the falling search finds nothing there, the rising one 602 or
// 603, and past 1023 lie the zeros never written or the earlier record's
// falling edge at 1202 or 1203 and rising edge at 1802 or 1803.
TEST_F(ScopeRepetitive, SearchStaysInsideTheSamplesRead)
{
    struct Row {
        const char *name;
        bool interleave;
        int source; // engine channel searched: 0 channel A, 1 channel B
        int32_t period;
        int32_t before; // record length of an earlier record, 0: none
        uint8_t rising;
        std::vector<int32_t> crossings; // per poll: one of these, or none
    };
    const Row rows[] = {
        {"falling, nothing read past 1023", false, 0, 1200, 0, 0, {}},
        {"falling, after a record of 8192", false, 0, 1200, 8192, 0, {}},
        {"rising, after a record of 8192", false, 0, 1200, 8192, 1, {602, 603}},
        {"interleaved, falling, after a record of 8192", true, 0, 1005, 8192, 0, {}},
        {"interleaved channel B, falling, nothing read past 1023", true, 1, 1200, 0, 0, {}},
        {"interleaved channel B, falling, after a record of 8192", true, 1, 1200, 8192, 0, {}},
        {"interleaved channel B, rising, after a record of 8192", true, 1, 1200, 8192, 1, {602, 603}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        qsim::ScopeSetup s = FreshSquareWaves(row.period);
        s.drift = 0.618034;
        Open(s);
        sb[gx::kInterleaveMode] = row.interleave ? 1 : 0;
        call = Call{};
        call.codes[1] = 0;
        call.timebase = 0;
        call.trig[0] = 178;
        call.source = row.source;
        call.slope[row.source] = row.rising;
        call.delay = 100;
        if (row.before != 0) {
            call.length = row.before;
            call.Capture(hw, sb);
            qsys::StepTestClock(1000);
            ASSERT_EQ(call.Stat(hw, sb), 8);
        }
        call.length = 1000;
        call.Capture(hw, sb);
        for (int poll = 0; poll < 3; ++poll) {
            qsys::StepTestClock(1000);
            ASSERT_EQ(call.Stat(hw, sb), 8);
            const int count = sb[gx::kCrossingCount];
            const std::vector<int32_t> found(hw.begin() + gx::kCrossings, hw.begin() + gx::kCrossings + count);
            const bool expected =
                found.size() == (row.crossings.empty() ? 0u : 1u) &&
                std::all_of(found.begin(), found.end(), [&](int32_t c) {
                    return std::find(row.crossings.begin(), row.crossings.end(), c) != row.crossings.end();
                });
            EXPECT_TRUE(expected) << "poll " << poll << ": " << testing::PrintToString(found);
        }
    }
}

// An acquisition adds to the equivalent-time record only the samples its
// read brought in, though its window of G / Z samples after the crossing
// runs further. Past the read each channel's buffer holds 0x11 (left from
// an earlier record); no slot may receive it. Timebase 0, record length
// 1000, level 190 rising, delay 100, both channels the same square wave at
// 10 mV/div (128 low, 228 high, a 4-sample rising ramp 128, 153, 178, 203,
// 228), locked to the sample clock; the search clears bit 0 (203 reads 202).
// - Plain (Z = 80, G = 4224, G / Z = 52, d = 1): the read fills 1024
//   samples; period 2020 ramps at 1010 to 1014, so the crossing is 1013,
//   the fine position the last j with 178 + 24 j / 80 <= 190, 43, the phase
//   80 - (2 x 43 x 80 + 80) / 160 = 37. Sample 1010 + t goes to slot
//   37 + (t - 2) x 80: t = 0 to 13 are read (slot -123, below the range
//   compared, then -43 on), t = 14 to 51 lie past the read.
// - Interleaved (Z = 50, G = 2048 + 2000 = 4048, G / Z = 80, d = 2):
//   channel A's buffer holds 2000 merged samples (merged 2i and 2i + 1 are
//   time i), channel B's only its own 1024. Period 1990 ramps at time 995,
//   merged 1990 to 1999: 128, 128, 153, 153, 178, 178, 203, 203, 228, 228;
//   the crossing is 1996, the fine position (R = 50) 27, the phase
//   50 - (2 x 27 x 50 + 50) / 100 = 23. Merged 1992 + t goes to slot
//   23 + (t - 2) x 50: channel A has t = 0 to 7, channel B, read up to 1023
//   only, none.
TEST_F(ScopeRepetitive, AccumulationStaysInsideTheSamplesRead)
{
    struct Row {
        const char *name;
        bool interleave;
        int32_t period;
        int32_t readEnd[2];           // samples read into channels 0 and 1
        int32_t firstSlot, step;      // slot of t = 0, Z
        std::vector<uint8_t> hits[2]; // the samples added, t = 0 on
    };
    const std::vector<uint8_t> plain = {128, 153, 178, 203, 228, 228, 228, 228, 228, 228, 228, 228, 228, 228};
    const Row rows[] = {
        {"plain", false, 2020, {1024, 1024}, 37 - 160, 80, {plain, plain}},
        {"interleaved", true, 1990, {2000, 1024}, 23 - 100, 50, {{153, 153, 178, 178, 203, 203, 228, 228}, {}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        qsim::ScopeSetup s = FreshSquareWaves(row.period);
        Open(s);
        CaptureRisingAt190(row.interleave);
        const int32_t g = row.interleave ? 4048 : 4224;
        for (int c = 0; c < 2; ++c) {
            uint8_t *x = Internal(c) + hw[gx::kSkip];
            std::fill(x + row.readEnd[c], x + 2400, 0x11);
        }
        qsys::StepTestClock(1000);
        ASSERT_EQ(call.Stat(hw, sb), 8);
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(c);
            // The filled slots from 80 before the record to its end.
            std::vector<std::pair<int32_t, int>> expected, filled;
            for (std::size_t t = 0; t < row.hits[c].size(); ++t) {
                const int32_t slot = row.firstSlot + static_cast<int32_t>(t) * row.step;
                if (slot >= -80)
                    expected.emplace_back(slot, row.hits[c][t]);
            }
            const uint8_t *eq = Internal(c) + hw[gx::kEquivStart];
            for (int32_t slot = -80; slot < g; ++slot) {
                if (eq[slot] != 0)
                    filled.emplace_back(slot, eq[slot]);
            }
            EXPECT_EQ(filled, expected);
        }
    }
}

// With a skip k (element 110) every read lands k further on: sample i of
// the read at buffer index k + i. The search starts and ends k further on
// and stores crossings less k, and the accumulation takes crossing - d - 2 +
// t + k, so the equivalent-time record is the one of skip 0, and the last
// samples of the read reach their slots whatever k is. Outside the read
// (below k, and past the samples it holds) each channel's buffer holds 0x11;
// no slot may receive it. Timebase 0, record length 1000, level 190
// rising, delay 100, both channels the same square wave at 10 mV/div (128
// low, 228 high, a 4-sample rising ramp 128, 153, 178, 203, 228, falling
// at the start of each period), locked to the sample clock; the search
// clears bit 0 (203 reads 202).
// - Plain (Z = 80, P = 1, R = 80, G = 1024 + 3200 = 4224, G / Z = 52,
//   d = 100 / 80 = 1): the read holds samples 0 to 1023. Period 2040 ramps
//   at 1020 to 1024, so the crossing is the last sample read, 1023 (202, the
//   first above 190; 178 before it). Fine position: the last j with
//   178 + 24 j / 80 <= 190, 43; phase 80 - 43 = 37. Sample 1023 - 1 - 2 + t
//   = 1020 + t goes to slot 37 + (t - 2) x 80: t = 0 to 3 were read
//   (128, 153, 178, 203 at slots -123, -43, 37, 117); t = 4 on (sample
//   1024 on) lies past the read.
// - Interleaved (Z = 50, R = 50, G = 2048 + 2000 = 4048, G / Z = 80,
//   d = 2): channel A's buffer holds the 2000 merged samples (merged 2i and
//   2i + 1 are time i), channel B's its own 1024. Period 1990 ramps at time
//   995, merged 1990 to 1999: 128, 128, 153, 153, 178, 178, 203, 203, 228,
//   228; the crossing is 1996, the fine position the last j with
//   178 + 24 j / 50 <= 190, 27, the phase 50 - 27 = 23. Merged 1992 + t goes
//   to slot 23 + (t - 2) x 50: channel A has t = 0 to 7, up to the last
//   merged sample 1999 (slots -77 to 273), channel B, read up to 1023
//   only, none.
// Each is run over the three links (their loops place the bytes each their
// own way) with skips 0, 1 (odd: the two halves swap the parity of their
// indices), 6 and 3200 (the extra samples of timebase 0). The indices above are those of the buffer; on the
// bidirectional link each half's first byte is read before its first read
// cycle (the port's own byte), so index i holds sample i - 2 and the last
// two samples of the memory stay unread: there the wave's period is 4
// shorter (ramp 2 samples earlier), which puts the ramp at the same
// indices.
TEST_F(ScopeRepetitive, LastSamplesOfTheReadReachTheirSlotsAtAnySkip)
{
    struct Scenario {
        const char *name;
        bool interleave;
        int32_t period;
        int32_t g;
        int32_t crossing;             // relative to the read
        int32_t held[2];              // samples held by channels 0 and 1
        int32_t firstSlot, step;      // slot of t = 0, Z
        std::vector<uint8_t> hits[2]; // the samples added, t = 0 on
    };
    const Scenario scenarios[] = {
        {"plain", false, 2040, 4224, 1023, {1024, 1024}, 37 - 160, 80,
         {{128, 153, 178, 203}, {128, 153, 178, 203}}},
        {"interleaved", true, 1990, 4048, 1996, {2000, 1024}, 23 - 100, 50,
         {{153, 153, 178, 178, 203, 203, 228, 228}, {}}},
    };
    struct Link {
        const char *name;
        qsim::ScopeRead read;
        uint8_t scopeLink;
        int32_t lag; // buffer index less sample number
    };
    const Link links[] = {
        {"bridge", qsim::ScopeRead::Bridge, gx::kLinkUsb, 0},
        {"EPP", qsim::ScopeRead::Epp, gx::kLinkEpp, 0},
        {"bidirectional", qsim::ScopeRead::Strobed, gx::kLinkBidirectional, 2},
    };
    for (const Scenario &sc : scenarios) {
        for (const Link &link : links) {
            for (const int32_t skip : {0, 1, 6, 3200}) {
                SCOPED_TRACE(testing::Message() << sc.name << ", " << link.name << ", skip " << skip);
                qsim::ScopeSetup s = FreshSquareWaves(sc.period - 2 * link.lag);
                Open(s, link.read);
                ASSERT_EQ(sb[gx::kScopeLink], link.scopeLink);
                hw[gx::kSkip] = skip;
                CaptureRisingAt190(sc.interleave);
                for (int c = 0; c < 2; ++c) {
                    uint8_t *x = Internal(c);
                    std::fill(x, x + skip, 0x11);
                    std::fill(x + skip + sc.held[c], x + skip + 2400, 0x11);
                }
                qsys::StepTestClock(1000);
                ASSERT_EQ(call.Stat(hw, sb), 8);
                ASSERT_EQ(sb[gx::kCrossingCount], 1);
                EXPECT_EQ(hw[gx::kCrossings], sc.crossing);
                for (int c = 0; c < 2; ++c) {
                    SCOPED_TRACE(c);
                    std::vector<std::pair<int32_t, int>> expected, filled;
                    for (std::size_t t = 0; t < sc.hits[c].size(); ++t)
                        expected.emplace_back(sc.firstSlot + static_cast<int32_t>(t) * sc.step, sc.hits[c][t]);
                    const uint8_t *eq = Internal(c) + hw[gx::kEquivStart];
                    for (int32_t slot = -160; slot < sc.g; ++slot) {
                        if (eq[slot] != 0)
                            filled.emplace_back(slot, eq[slot]);
                    }
                    EXPECT_EQ(filled, expected);
                }
            }
        }
    }
}

// The combined record goes to the caller's buffer of each engine channel
// through ChannelMap: with channels 0 and 1 swapped in the map, buffer 2
// (index 1) receives the edge of channel 0 and buffer 1 (index 0) the flat
// level of channel 1 (-12 mV at 10 mV/div: 128 - 30 = 98). The edge record
// (see OpenEdge) holds sample 490 + n / 8 at output index n (slot base + n -
// delay mod Z, delay mod Z = 4): 128 below n = 80, 228 from n = 112 on; the
// smoothing keeps flat stretches as they are.
TEST_F(ScopeRepetitive, CombinedRecordGoesToTheMappedBuffers)
{
    qsim::ScopeBoard *board = OpenEdge();
    board->mutableSetup().inputs[1].dcMillivolts = -12;
    sb[gx::kChannelMap + 0] = 1;
    sb[gx::kChannelMap + 1] = 0;
    call.codes[0] = call.codes[1] = 0;
    ASSERT_NO_FATAL_FAILURE(CompleteRecord());
    EXPECT_EQ(Slice(call.b(1), 0, 60), std::vector<uint8_t>(60, 128));
    EXPECT_EQ(Slice(call.b(1), 140, 1200), std::vector<uint8_t>(1060, 228));
    EXPECT_EQ(Slice(call.b(0), 0, 1200), std::vector<uint8_t>(1200, 98));
}

// A slot hit several times holds the mean of its hits: the new sample
// weighs 1 against the phase's hit count. Channel 1 (50 mV/div, 0.5 code per
// mV, its offset DAC at the mid-scale word) reads a level that changes from
// poll to poll: -56, 144, -176 mV, that is 100, 200, 40. Every acquisition
// lands in phase 4 (see OpenEdge), so each slot of that phase holds 100,
// then (100 x 1 + 200) / 2 = 150, then (150 x 2 + 40) / 3 = 113; the slots
// of the other phases stay empty.
TEST_F(ScopeRepetitive, SlotHitSeveralTimesAveragesByItsHitCount)
{
    qsim::ScopeBoard *board = OpenEdge();
    call.Capture(hw, sb);
    for (const double millivolts : {-56.0, 144.0, -176.0}) {
        board->mutableSetup().inputs[1].dcMillivolts = millivolts;
        qsys::StepTestClock(1000);
        ASSERT_EQ(call.Stat(hw, sb), 8);
    }
    EXPECT_EQ(Slice(Internal(0) + gx::kHitCounters, 0, 9), (std::vector<uint8_t>{0, 0, 0, 0, 3, 0, 0, 0, 0}));
    // From 80 before the record to its end: slots base + 8t - 12, t = 0 to 167.
    std::vector<uint8_t> expected(80 + kG, 0);
    for (int t = 0; t < 168; ++t)
        expected[static_cast<std::size_t>(80 + 8 * t - 12)] = 113;
    EXPECT_EQ(Slice(Internal(1) + hw[gx::kEquivStart], -80, kG), expected);
}

// Completion fills every run of empty slots linearly between its two
// neighbours. All Q = 32 acquisitions land in phase 4 of the 8 (see
// OpenEdge): slot base + 8t - 12 holds sample 489 + t, and the j-th of the 7
// slots up to the next one left + (right - left) x j / 8. Samples 500 to 504
// (t = 11 to 15, slots 76 to 108) climb 25 codes each, so the 7 between two
// climb 25 x j / 8 = 3, 6, 9, 12, 15, 18, 21. Before: 128 from slot -12;
// after: 228 up to slot 8 x 167 - 12 = 1324; the slots after that, up to
// G - 1, have no filled slot to their right and stay empty.
TEST_F(ScopeRepetitive, GapsBetweenFilledSlotsAreFilledLinearly)
{
    OpenEdge();
    ASSERT_NO_FATAL_FAILURE(CompleteRecord());
    std::vector<uint8_t> expected(76 + 12, 128);
    for (const uint8_t v : {128, 131, 134, 137, 140, 143, 146, 149, 153, 156, 159, 162, 165, 168, 171, 174,
                            178, 181, 184, 187, 190, 193, 196, 199, 203, 206, 209, 212, 215, 218, 221, 224}) {
        expected.push_back(v);
    }
    expected.resize(1324 + 12 + 1, 228);
    expected.resize(kG + 12, 0);
    EXPECT_EQ(Slice(Internal(0) + hw[gx::kEquivStart], -12, kG), expected);
}

// After completion buffers 5 and 6 hold the logic bytes of units 0 and 1
// from the last acquisition, from sample c - d - 2 = 489 of its read on, each
// repeated Z = 8 times, G = 1344 bytes in all. At timebase 4 the two halves
// of a logic read start at offsets 3 + 4 and 4 + 4, so index i of the read
// holds the unit's byte of sample i - 7: byte n of buffer 5 is unit 0's byte
// of sample 489 - 7 + n / 8 = 482 + n / 8.
TEST_F(ScopeRepetitive, LogicBytesAreRepeatedOncePerPhase)
{
    qsim::ScopeBoard *board = OpenEdge();
    auto &traces = board->mutableSetup().logicTrace;
    for (int t = 0; t < 1100; ++t) {
        traces[0].push_back(static_cast<uint8_t>(t));
        traces[1].push_back(static_cast<uint8_t>(7 * t));
    }
    call.enable[36] = call.enable[37] = 1;
    ASSERT_NO_FATAL_FAILURE(CompleteRecord());
    std::vector<uint8_t> unit0(kG + 8, 0), unit1(kG + 8, 0); // nothing past G
    for (int n = 0; n < kG; ++n) {
        const int sample = 482 + n / 8;
        unit0[static_cast<std::size_t>(n)] = static_cast<uint8_t>(sample);
        unit1[static_cast<std::size_t>(n)] = static_cast<uint8_t>(7 * sample);
    }
    EXPECT_EQ(Slice(call.b(4), 0, kG + 8), unit0);
    EXPECT_EQ(Slice(call.b(5), 0, kG + 8), unit1);
}

// Interleaved, timebases 2, 5 and 7 keep their extra samples and phases: the
// start takes the extra samples, the counter counts Z-th samples, and the
// status accumulates instead of reporting a plain record.
TEST_F(ScopeRepetitive, InterleavedTimebasesTwoFiveSevenAreRepetitive) {
    qsim::ScopeBoard* board = Open(Board(2));
    sb[gx::kInterleaveMode] = 1;
    struct Row {
        int32_t timebase;
        uint32_t counter;  // (4000 / 2 / Z + 90) >> 3
    };
    for (const Row& row : {Row{2, 23}, Row{5, 73}, Row{7, 136}}) {
        SCOPED_TRACE(row.timebase);
        call.timebase = row.timebase;
        call.delay = 4000;
        sb[gx::kClearBuffers] = 1;
        call.Capture(hw, sb);
        gx::UsbFlushWriteQueue();
        EXPECT_EQ(sb[gx::kExtraSamples], 1);
        uint32_t counter = 0xFFFFFFFF;
        for (const auto& e : board->Events(qsim::ScopeEvent::Load)) {
            if (e.unit == 0 && e.a == 15) counter = e.b;
        }
        EXPECT_EQ(counter, row.counter);
        qsys::StepTestClock(1000);
        EXPECT_EQ(call.Stat(hw, sb), 8);
        EXPECT_EQ(sb[gx::kReadyValue], 0);
    }
}

// ------------------------------------------------ the finish (EndCapture)

class ScopeFinish : public ScopeRepetitive {};

// The finish searches the buffer of the trigger channel for its crossing,
// but only over the samples its read put there: channel B of an interleaved
// unit holds the length class of its own read (record length 1000: samples
// 0 to 1023, time i at index i), channel A the 2 x 1000 samples merged from
// both (merged 2i channel B, 2i + 1 channel A, time i). Past them lie
// never-written zeros or an earlier record's samples, and a "crossing" found
// there is no trigger of this record. Both channels see the same square wave
// (128 to 228 at 10 mV/div, falling ramp 228, 203, 178, 153, 128 at the
// start of each period), level 190, falling, at timebase 20 (not
// repetitive: at most 2 crossings, the extreme taken after 250 samples);
// the search starts at the delay, the offset is crossing - delay - 1, and in
// interleaved mode an offset of 5 or less, none found, becomes 10.
// - Channel B, delay 900, period 1100: high from 550 on, 178 at 1102 only.
//   Its read ends at 1023 with no crossing: 10. Unbounded, the search ran on
//   to the zero at 1024 (offset 123) or the earlier record's edge at 1102
//   (201). With period 1000 the edge is at 1002, inside the read: 101.
// - Channel A, delay 1900, period 1005: high from time 502, falling at time
//   1005 (merged 2010 on, 178 at merged 2014). The merge ends at 1999 with
//   no crossing: 10; unbounded, the zero at merged 2000 gave 99 and the
//   earlier record's edge 113. Period 995 puts the edge inside the merge,
//   178 (184 once smoothed) at merged 1994: 93.
// - Repetitive timebase 0 (Z = 50, delay 100: the search starts at
//   100 / 50 + 8 = 10, up to G / 2 = 1024 but no further than the merge),
//   record length 500, rising: channel A's merge ends at 999 (time 499);
//   samples 1000 to 1023 are left from its own read before the merge (time
//   1000 to 1023), not part of the merged record. Period 2000 rises at time
//   1000: low all through the merge, no crossing: 10; unbounded, the
//   left-over edge at about 1003 gave an offset above 250, 30. With period
//   800, delay 30000 (start 600) the rising ramp at time 400 (merged 800
//   to 809: 128, 128, 153, 153, 178, 178, 203, 203, 228, 228) lies inside
//   the merge, past its first half: smoothed at timebase 0 (step limit 3)
//   merged 805 stays near 180 while 806 comes to about 194, the first above
//   the level (bit 0 cleared), so the offset is 806 - 600 - 1 = 205.
TEST_F(ScopeFinish, SearchStaysInsideTheSamplesHeld)
{
    struct Row {
        const char *name;
        int source; // engine channel searched: 0 channel A, 1 channel B
        int32_t timebase, length, delay, period;
        uint8_t rising;
        int32_t before; // record length of an earlier record, 0: none
        int32_t offset;
    };
    const Row rows[] = {
        {"channel B, nothing written past 1023", 1, 20, 1000, 900, 1100, 0, 0, 10},
        {"channel B, after a record of 8192", 1, 20, 1000, 900, 1100, 0, 8192, 10},
        {"channel B, edge at 1002 inside its read", 1, 20, 1000, 900, 1000, 0, 8192, 101},
        {"channel A, nothing written past merged 1999", 0, 20, 1000, 1900, 1005, 0, 0, 10},
        {"channel A, after a record of 8192", 0, 20, 1000, 1900, 1005, 0, 8192, 10},
        {"channel A, edge at merged 1994 inside the merge", 0, 20, 1000, 1900, 995, 0, 8192, 93},
        {"repetitive, channel A, own read left past merged 999", 0, 0, 500, 100, 2000, 1, 0, 10},
        {"repetitive, channel A, edge at merged 806 inside the merge", 0, 0, 500, 30000, 800, 1, 0, 205},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        qsim::ScopeSetup s = FreshSquareWaves(row.period);
        Open(s);
        sb[gx::kInterleaveMode] = 1;
        call = Call{};
        call.codes[1] = 0;
        call.timebase = row.timebase;
        call.trig[0] = 190;
        call.source = row.source;
        call.slope[row.source] = row.rising;
        call.delay = row.delay;
        // A record up to the poll that reports it (6, or 8 for an acquisition
        // added at a repetitive timebase), then the finish.
        const auto record = [&](int32_t length) {
            call.length = length;
            call.Capture(hw, sb);
            uint8_t stat = 0;
            for (int poll = 0; poll < 8 && stat != 6 && stat != 8; ++poll) {
                qsys::StepTestClock(1000);
                stat = call.Stat(hw, sb);
            }
            ASSERT_EQ(stat, row.timebase < 8 ? 8 : 6);
            EXPECT_EQ(call.End(hw, sb), 0);
        };
        if (row.before != 0)
            record(row.before);
        record(row.length);
        EXPECT_EQ(call.output[0], row.offset);
    }
}

}  // namespace
