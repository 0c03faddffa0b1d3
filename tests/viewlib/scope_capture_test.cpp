// Oscilloscope capture start, trigger status, forced trigger and finish
// against the simulated board.
#include <algorithm>
#include <ostream>
#include <vector>

#include "scope_fixture.h"

namespace {

using namespace scopetest;

struct Link {
    const char* name;
    bool usb;
    bool epp;
};
// The link's name in test listings (the bytes of its pointer would change
// from one build to the next).
void PrintTo(const Link& l, std::ostream* os) { *os << l.name; }

class ScopeCapture : public ScopeTest, public testing::WithParamInterface<Link> {
protected:
    void Open(const qsim::ScopeSetup& s) {
        const Link link = GetParam();
        Install(link.usb ? qsim::MachineSetup::ScopeUsb(s) : qsim::MachineSetup::ScopePort(0x378, link.epp, s));
        Find();
        ASSERT_EQ(result, 29);
        board = link.usb ? m->BridgeScope() : m->PortScope(0x378);
        sb[gx::kNeverCalibrate] = 1;  // tables: identity
        for (int t = 0; t < 16; ++t) {
            for (int i = 0; i < 256; ++i) sb[gx::kLinearTable + 256 * t + i] = static_cast<uint8_t>(i);
        }
    }
    std::vector<uint32_t> EventValues(qsim::ScopeEvent::Kind kind, int unit = -1) const {
        std::vector<uint32_t> out;
        for (const auto& e : board->Events(kind)) {
            if (unit < 0 || e.unit == unit) out.push_back(e.a);
        }
        return out;
    }
    // The last trigger-word frame of a unit: 19 bits (two lead clocks, 17 word bits).
    uint32_t TriggerWord(int unit) const {
        for (auto it = board->events.rbegin(); it != board->events.rend(); ++it) {
            if (it->kind == qsim::ScopeEvent::Load && it->unit == unit && it->a == 19) return it->b & 0x1FFFF;
        }
        return 0xFFFFFFFF;
    }
    uint32_t CounterWord() const {
        for (auto it = board->events.rbegin(); it != board->events.rend(); ++it) {
            if (it->kind == qsim::ScopeEvent::Load && it->unit == 0 && it->a == 15) return it->b;
        }
        return 0xFFFFFFFF;
    }

    qsim::ScopeBoard* board = nullptr;
    Call call;
};

TEST_P(ScopeCapture, ClockTablesReachTheSynthesiserAndDividers) {
    Open(Board(2));
    struct Row {
        int32_t timebase;
        std::vector<uint32_t> synth;     // words sent
        std::vector<uint32_t> dividers;  // bytes sent
    };
    const Row rows[] = {
        {10, {0x178088}, {}},
        {10, {}, {}},  // the same index again: nothing re-sent
        {25, {0x129080}, {0x6C, 8, 0xE4, 0x6E, 0x40, 0}},
        {34, {0x129080}, {0x6C, 2, 0x39, 0x6E, 0x2F, 0x80}},
        {3, {}, {}},   // no table value: the clock stays as it was
        {9, {0x3D0128}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.timebase);
        board->events.clear();
        call.timebase = row.timebase;
        call.Capture(hw, sb);
        if (GetParam().usb) gx::UsbFlushWriteQueue();
        EXPECT_EQ(EventValues(qsim::ScopeEvent::SynthWord), row.synth);
        EXPECT_EQ(EventValues(qsim::ScopeEvent::Divider), row.dividers);
        if (!row.synth.empty()) {
            EXPECT_EQ(EventValues(qsim::ScopeEvent::SynthControl), (std::vector<uint32_t>{0x1E05, 0x1E04, 0x1E00}));
        }
        EXPECT_TRUE(EventValues(qsim::ScopeEvent::ClockWord).empty());  // no option bit 1
    }
    EXPECT_EQ(sb[gx::kSynthIndex], 9);
}

TEST_P(ScopeCapture, TriggerSelectionWordsAndCounter) {
    Open(Board(2));
    struct Row {
        int32_t source, timebase, level;
        uint8_t slope;
        int unit;
        uint32_t word;
        uint8_t selects[2];  // register A bits 7-6 of units 0 and 1
        uint8_t edge;        // register 9 bits 3-2 of the trigger unit
    };
    const Row rows[] = {
        {1, 10, 0x81, 1, 0, (0x81 * 256 + 255) & 0xFEFE, {0x40, 0xC0}, 0x04},
        {1, 11, 0x81, 0, 0, 0x81 * 256 + 255, {0x40, 0xC0}, 0x08},
        {2, 20, 0x40, 1, 1, 0x40 * 256 + 255, {0xC0, 0x00}, 0x04},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        call.source = row.source;
        call.timebase = row.timebase;
        call.trig[0] = row.level;
        call.slope[row.source] = row.slope;
        call.Capture(hw, sb);
        if (GetParam().usb) gx::UsbFlushWriteQueue();
        EXPECT_EQ(TriggerWord(row.unit), row.word);
        EXPECT_EQ(board->unit(0).regA & 0xC0, row.selects[0]);
        EXPECT_EQ(board->unit(1).regA & 0xC0, row.selects[1]);
        EXPECT_EQ(board->unit(row.unit).reg9 & 0x0C, row.edge);
    }
    // Delay mode: the delay itself is the counter word, bit 16 of the
    // trigger word is set, and the deadline is the start.
    sb[gx::kDelayMode] = 1;
    call.delay = 0x1234;
    const int32_t start = call.Capture(hw, sb);
    if (GetParam().usb) gx::UsbFlushWriteQueue();
    EXPECT_EQ(CounterWord(), 0x1234u);
    EXPECT_EQ(TriggerWord(1) >> 16, 1u);
    EXPECT_EQ(hw[gx::kStatusDeadline], start);
}

TEST_P(ScopeCapture, StatusForceAndFinish) {
    qsim::ScopeSetup s = Board(2);
    s.triggerAfter = -1;  // only a forced trigger
    s.doneAfter = 1;
    s.inputs[0].squareMillivolts = 40;  // 100 codes at 10 mV/div
    s.inputs[0].squarePeriod = 400;
    s.inputs[2].dcMillivolts = 200;  // unit 1 channel A: 50 codes at 100 mV/div
    Open(s);
    call.timebase = 20;
    call.delay = 100;
    call.trig[0] = 150;
    call.slope[0] = 1;
    const int32_t start = call.Capture(hw, sb);
    // Before the deadline nothing is reported, whatever the board says.
    EXPECT_GT(qsys::TickDiff(static_cast<uint32_t>(hw[gx::kStatusDeadline]), static_cast<uint32_t>(start)), 1);
    EXPECT_EQ(call.Stat(hw, sb), 0);
    qsys::StepTestClock(100000);
    EXPECT_EQ(call.Stat(hw, sb), 2);
    ForceTrigger(hw.data(), sb.data());
    EXPECT_EQ(board->Events(qsim::ScopeEvent::Force).size(), 1u);
    EXPECT_EQ(call.Stat(hw, sb), 3);  // triggered, record filling
    uint8_t stat = 0;
    for (int i = 0; i < 4 && stat != 6; ++i) stat = call.Stat(hw, sb);
    EXPECT_EQ(stat, 6);
    EXPECT_EQ(call.End(hw, sb), 0);
    // Channel 0 rises at sample 200 of every 400; the first crossing after
    // the delay gives the display offset (crossing - delay, less 1).
    const uint8_t* x = call.b(0);
    EXPECT_LT(x[150], 140);
    EXPECT_GT(x[250], 200);
    // Unit 1 is read as well, on every link.
    EXPECT_EQ(call.b(2)[500], 128 + 50);
    EXPECT_TRUE(board->protocolErrors.empty());
    const int32_t offset = call.output[0];
    EXPECT_EQ(call.output[36], offset);
    // The crossing is the first sample above the level. On the bidirectional
    // link the first byte of each half is read before the port turns round,
    // so the record lies one read (two samples) later.
    const int32_t crossing = GetParam().usb || GetParam().epp ? 200 : 202;
    EXPECT_EQ(hw[gx::kCrossings], crossing);
    EXPECT_EQ(offset, crossing - 100 - 1);
    // Delay mode fixes the offset.
    sb[gx::kDelayMode] = 1;
    call.End(hw, sb);
    EXPECT_EQ(call.output[0], 10);
}

INSTANTIATE_TEST_SUITE_P(Links, ScopeCapture,
                         testing::Values(Link{"usb", true, false}, Link{"epp", false, true},
                                         Link{"bidirectional", false, false}),
                         [](const testing::TestParamInfo<Link>& i) { return std::string(i.param.name); });

// ------------------------------------------------------- without a link

class ScopeRecords : public ScopeTest {};

TEST_F(ScopeRecords, TestModeFiveWritesPatternsOnly) {
    Install(qsim::MachineSetup::ScopeUsb(Board(4)));
    Find();
    qsim::ScopeBoard* b = m->BridgeScope();
    b->writes.clear();
    Call call;
    sb[gx::kTestMode] = 5;
    EXPECT_EQ(call.Stat(hw, sb), 0);
    for (int u = 0; u < 4; ++u) {
        EXPECT_EQ(b->WritesTo(gx::Command(u, 8)), (std::vector<uint8_t>{0x55, 0xAA}));
    }
    EXPECT_EQ(b->writes.size(), 8u);
}

TEST_F(ScopeRecords, RepetitiveStartClearsEveryPhaseCounterAndFitsTheRecord) {
    Install(qsim::MachineSetup::ScopeUsb(Board(2, 0x2)));  // option bit 1: model 43
    Find();
    ASSERT_EQ(result, 43);
    Call call;
    call.model = 43;
    call.timebase = 0;  // Z = 200 phases
    call.length = 0x40000;
    sb[gx::kNeverCalibrate] = 1;
    uint8_t* counters = sb.data() + gx::kSampleBuffers + gx::kHitCounters;
    std::fill(counters, counters + 300, 7);
    sb[gx::kClearBuffers] = 1;  // as after a completed record
    call.Capture(hw, sb);
    for (int p = 0; p <= 200; ++p) ASSERT_EQ(counters[p], 0) << p;
    EXPECT_EQ(counters[201], 7);
    // The equivalent-time record ends before the counters.
    const int32_t g = (hw[gx::kRecordLength] <= 1024 ? 1024 : hw[gx::kRecordLength] <= 8192 ? 8192 : 0x10000) + 8000;
    EXPECT_LT(hw[gx::kRecordLength], 0x40000);
    EXPECT_LE(hw[gx::kEquivStart] + g, gx::kHitCounters);
    // Interleaved, the record halves again.
    sb[gx::kInterleaveMode] = 1;
    sb[gx::kClearBuffers] = 1;
    call.length = 0x20000;
    call.Capture(hw, sb);
    EXPECT_LE(hw[gx::kEquivStart] + 2 * 0x10000 + 4000, gx::kHitCounters);
}

TEST_F(ScopeRecords, ScratchLiesAfterTheInternalBuffers) {
    static_assert(gx::kScratch >= gx::kSampleBuffers + 6 * gx::kSampleBufferBytes);
    static_assert(gx::kScratch + 2 * 0x100000 <= static_cast<int>(gx::kStateBlockBytes));
    SUCCEED();
}

TEST_F(ScopeRecords, FourUnitsReadOnlyIntoProvidedBuffers) {
    Install(qsim::MachineSetup::ScopeUsb(Board(4)));
    Find();
    ASSERT_EQ(result, 31);
    Call call;
    call.model = 31;
    call.timebase = 20;
    std::fill(std::begin(call.enable), std::end(call.enable), 1);
    sb[gx::kNeverCalibrate] = 1;
    call.Capture(hw, sb);
    ForceTrigger(hw.data(), sb.data());
    qsys::StepTestClock(100000);
    for (int i = 0; i < 4 && call.Stat(hw, sb) != 6; ++i) {
    }
    // Units 2 and 3 have no buffers: their reads are skipped, not written
    // through empty slots.
    EXPECT_EQ(call.End(hw, sb), 0);
    EXPECT_EQ(m->BridgeScope()->phase(), qsim::ScopeBoard::Phase::Done);
}

}  // namespace

namespace {

TEST_F(ScopeRecords, RepetitiveRecordAccumulatesUntilComplete) {
    qsim::ScopeSetup s = Board(2);
    s.inputs[0].squareMillivolts = 40;
    s.inputs[0].squarePeriod = 400;
    s.inputs[1].dcMillivolts = 50;  // channel B of unit 0: 25 codes at 50 mV/div
    Install(qsim::MachineSetup::ScopeUsb(s));
    Find();
    ASSERT_EQ(result, 29);
    for (int t = 0; t < 16; ++t) {
        for (int i = 0; i < 256; ++i) sb[gx::kLinearTable + 256 * t + i] = static_cast<uint8_t>(i);
    }
    sb[gx::kNeverCalibrate] = 1;
    sb[gx::kClearBuffers] = 1;
    Call call;
    call.timebase = 7;  // Z = 2 phases, 8 acquisitions
    call.trig[0] = 150;
    call.slope[0] = 1;
    call.delay = 100;
    call.Capture(hw, sb);
    std::vector<int> results;
    for (int poll = 0; poll < 40; ++poll) {
        qsys::StepTestClock(1000);
        const int r = call.Stat(hw, sb);
        if (r != 0 && r != 2) results.push_back(r);
        if (r == 6) break;
    }
    // One crossing per acquisition: Q = 8 polls add one each, the next
    // completes the record.
    EXPECT_EQ(results, (std::vector<int>{8, 8, 8, 8, 8, 8, 8, 8, 6}));
    EXPECT_EQ(sb[gx::kReadyValue], 1);
    EXPECT_EQ(sb[gx::kClearBuffers], 1);
    EXPECT_EQ(sb[gx::kRepeatCount], 0);
    // The combined record reaches the caller's buffers: channel B at its level.
    const uint8_t* b = call.b(1);
    EXPECT_NEAR(b[500], 128 + 25, 2);
    EXPECT_EQ(call.output[0], 0);
    // The finish returns the ready value without reading.
    m->BridgeScope()->writes.clear();
    EXPECT_EQ(call.End(hw, sb), 1);
    EXPECT_TRUE(m->BridgeScope()->writes.empty());
}

}  // namespace
