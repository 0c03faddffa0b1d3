// Capture set-up and arm: the deadline, the endings, and the parts of the
// sequence, checked through what the simulated boards decoded.
#include <cstdint>
#include <cstring>
#include <vector>

#include "hw/capture.h"
#include "hw/clock.h"
#include "hw_fixture.h"
#include "platform/msgbox_recorder.h"
#include "platform/tick.h"
#include "start_fixture.h"

namespace {

using namespace quintar::hw;
using hwtest::HwTest;
using hwtest::StartArgs;
using qsim::Unit;

// Fixture for the start call. Detect fills the arguments from a real board search, Start runs them
// and sends the queued writes, and Edges, Board and AfterStrobe read back what the simulated
// boards latched. Tests of one single step skip Detect and go through UseBridge and Tables
// instead.
class Capture : public HwTest {
protected:
    // The tick fixed by SetTestClock outlives the fixture object, so it is released here before
    // the base class cleans up; otherwise later tests would run on a frozen time.
    void TearDown() override {
        qsys::ClearTestClock();
        HwTest::TearDown();
    }
    // Boards of `code` behind the bridge, found by detection; logs empty.
    void Detect(int code) {
        Install(qsim::MachineSetup::Usb(code));
        uint8_t state[2048] = {};
        uint8_t found = 0;
        uint16_t port = 0;
        ASSERT_EQ(FindBoard1(&port, table, shadow, 0, &found, 0, 1, state), code);
        a.port = port;
        a.model = static_cast<uint8_t>(code);
        a.boards = m->BridgeBus().setup().count;
        // Five lanes to a board: code 14 stands for two boards and so gives 10 lanes.
        a.laneCount = static_cast<uint8_t>(5 * a.boards);
        // The search itself makes bus cycles and latches values; they are dropped so that the
        // checks see the start's own traffic.
        m->ClearLogs();
    }
    // Starts and sends what the start left queued, as the first status poll
    // does.
    void Start() {
        EXPECT_EQ(a.Start(table, shadow), 1);
        // Writes wait in the USB queue until it is flushed. Without this the boards would not yet
        // have decoded the last part of the start.
        UsbFlushQueue();
        // The streamed front() is evaluated only when the check fails, so it is not reached with
        // an empty list.
        EXPECT_TRUE(m->protocolErrors.empty()) << m->protocolErrors.front();
    }
    // Arm ('A') and force ('F') edges on board 0, in order.
    std::string Edges() const {
        std::string out;
        for (const qsim::Latched &l : m->latched) {
            // With two boards an edge can be latched on each; taking board 0 alone gives one
            // letter for each step of the sequence.
            if (l.board != 0) continue;
            if (l.unit == Unit::Arm) out += 'A';
            if (l.unit == Unit::Force) out += 'F';
        }
        return out;
    }
    qsim::BoardState &Board(int b) { return m->BridgeBus().board(b); }
    // Values written to register `reg` of board `board` after the start
    // strobe (register 5 bit 1 of board 0 rising).
    std::vector<uint8_t> AfterStrobe(int board, int reg) const {
        std::vector<uint8_t> out;
        uint8_t reg5 = 0;
        for (const qsim::BusCycle &c : m->BoardCycles()) {
            if (!c.write || c.target != qsim::Target::Register) continue;
            if (c.board == 0 && c.reg == 5) {
                // A later rising edge drops what was gathered before, so the result holds what
                // followed the last strobe. The previous value starts at 0: 0x00 then 0x02 is a
                // strobe, 0x02 then 0x12 is not.
                if ((reg5 & 0x02) == 0 && (c.value & 0x02) != 0) out.clear();
                reg5 = c.value;
            }
            // This comes after the clearing, so a call for register 5 of board 0 returns the
            // strobe write itself as its first value.
            if (c.board == board && c.reg == reg) out.push_back(c.value);
        }
        return out;
    }

    StartArgs a;
};

// With skip set, Start still returns 1, sets the trigger deadline and marks the output prompt as
// pending, but must neither queue nor send anything.
TEST_F(Capture, SkipSetsOnlyTheDeadline) {
    struct Row {
        uint32_t tick;
        uint8_t clockMode, rate;
        int32_t trigPos;
        uint32_t deadline;
    };
    // The deadline is the tick plus the whole milliseconds of (trigPos + 100) sample periods, plus
    // 1. Row 1: 5.5 ms is cut to 5, so 5000 + 5 + 1 = 5006. Row 5: 100 periods of 2 ns are 0 ms,
    // giving 5001. In the last row 0xFFFFFFFE + 6 wraps to 4 in 32 bits.
    const Row rows[] = {
        {5000, 0, 13, 1000, 5006},           // 5000 ns x 1100 = 5.5 ms
        {5000, 1, 13, 1000, 5001},           // external clock: period 0
        {5000, 5, 0, 99900, 5002},           // 10 ns x 100000 = 1 ms
        {5000, 0, 33, 0, 105001},            // 1 s x 100
        {5000, 0, 0, 0, 5001},
        {0xFFFFFFFEu, 0, 13, 1000, 4},       // across the wrap
    };
    Detect(15);
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "clock " << int(r.clockMode) << " rate " << int(r.rate));
        qsys::SetTestClock(r.tick, 1);
        a.skip = 1;
        a.clockMode = r.clockMode;
        a.rate = r.rate;
        a.trigPos = r.trigPos;
        // Cleared for each row, since a 1 left by the row before would make the check below pass
        // by itself.
        outputPromptPending = 0;
        // The queue is compared with its length before the call, because detection may have left
        // entries in it.
        const uint32_t queued = usbQueueLen;
        EXPECT_EQ(a.Start(table, shadow), 1);
        EXPECT_EQ(triggerDeadline, r.deadline);
        EXPECT_EQ(outputPromptPending, 1);
        EXPECT_EQ(usbQueueLen, queued);
        EXPECT_TRUE(m->usbLog.empty());
        EXPECT_TRUE(m->busLog.empty());
    }
}

// Follows a start to one of its two endings: armed and left waiting ("A"), or armed and then
// forced ("AF"). Forcing happens with no trigger condition, in output mode 0 with an output lane,
// and when no input lane is left.
TEST_F(Capture, TheEndingFollowsTheTriggerAndTheOutputLanes) {
    struct Row {
        const char *name;
        bool word;               // a compared bit in the sequence's word
        // Code 13 is one board with five lanes, so 5 here leaves no input lane at all.
        int outputLanes;         // board 0 lanes 0..n-1 are outputs
        uint8_t outputMode;
        const char *edges;
        // 0x3F1FC ends in 0x1F4 + 8, where 0x1F4 is 500, half of a base of 1000. 0x3F008 has only
        // the 8: without a trigger condition the counter is the one for a base of 0.
        uint32_t counter;
        std::size_t prompts;
    };
    const Row rows[] = {
        {"no trigger condition: armed and forced", false, 0, 1, "AF", 0x3F008, 0},
        {"a trigger word: armed, waiting", true, 0, 1, "A", 0x3F1FC, 0},
        {"output once: forced at once, prompt", true, 1, 0, "AF", 0x3F1FC, 1},
        {"output until trigger: waiting", true, 1, 1, "A", 0x3F1FC, 0},
        {"continuous output: armed", true, 1, 2, "A", 0x3F1FC, 0},
        {"no input lane: forced at once", true, 5, 1, "AF", 0x3F1FC, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // One recorder per row, made before the start so that it catches the prompt and its count
        // begins at zero.
        qsys::MessageBoxRecorder boxes;
        // The reset has to come before Detect, which fills in port, model, board count and lane
        // count; the other way round would wipe them.
        a = StartArgs();
        Detect(13);
        a.sequence[0] = 1;
        // sequence[0] is set in all rows. What makes a condition is a compared bit, a '1' or '0'
        // in the word; the 'X' places compare nothing.
        if (r.word) a.Word(0, 0, 0, "1XXXXXXX");
        for (int k = 0; k < r.outputLanes; ++k) a.podMode[k] = 0;
        a.outputMode = r.outputMode;
        Start();
        EXPECT_EQ(Edges(), r.edges);
        EXPECT_EQ(Board(0).captureCounter, r.counter);
        EXPECT_EQ(boxes.count(), r.prompts);
    }
}

// Boards of code 13 (one) or 14 (two) as detection leaves them: register 2
// slot of board 0 0x08 after the trigger RAM load, latch A 0x3D on board 0
// (bits 0, 2, 4 from the search, field 1) and 0x15 on board 1. Register 2
// of each board after the start strobe, and latch A of each board at the
// end (the clock programming writes board 0's only).
TEST_F(Capture, EachEndingLeavesItsModeBits) {
    struct Row {
        const char *name;
        int code;
        bool word;
        int outputLane;  // -1 none
        uint8_t outputMode, clockMode, rate, variant;
        // The outer index is the board and the inner list keeps the order of the writes, so a
        // missing, extra or swapped write fails as well as a wrong value.
        std::vector<std::vector<uint8_t>> reg2;  // per board
        // The top three bits are the clock-source field: 0x2C is field 1 (0x20) with bits 2 and 3.
        // In the last row board 0 ends at 0x28 and board 1 at 0x08, because only board 0 gets the
        // field.
        std::vector<uint8_t> latchA;
    };
    const Row rows[] = {
        // Mode bits with lane 0 out (bit 6), then bit 4; field 1.
        {"continuous output", 13, true, 0, 2, 0, 5, 0, {{0x48, 0x58}}, {0x2C}},
        // Bit 6 for the external clock on every board, again with the mode
        // bits, then bit 4 on board 0; field 0.
        {"no trigger condition, external clock", 14, false, -1, 1, 1, 5, 0, {{0x48, 0x48, 0x58}, {0x40, 0x40}},
         {0x08, 0x08}},
        // Bit 6 for the output lane; lane 2 out leaves it; latch A bit 2
        // cleared.
        {"output once on lane 2", 13, true, 2, 0, 0, 5, 0, {{0x48, 0x48, 0x58}}, {0x28}},
        // Rate 0 clears bit 6 and sets latch A bit 4; the deep-memory pass
        // clears bit 6 again and moves latch A to bit 3 on every board.
        {"waiting, memory variant 3 at rate 0", 14, true, -1, 1, 0, 0, 3, {{0x08, 0x08}, {0x00, 0x00}}, {0x28, 0x08}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        qsys::MessageBoxRecorder boxes;
        // The shadow holds the last values written and later writes are built from it. It is
        // zeroed before Detect, so that the mode bits come from this row's search and start.
        std::memset(shadow, 0, sizeof shadow);
        a = StartArgs();
        Detect(r.code);
        a.sequence[0] = 1;
        if (r.word) a.Word(0, 0, 0, "1XXXXXXX");
        if (r.outputLane >= 0) a.podMode[r.outputLane] = 0;
        a.outputMode = r.outputMode;
        a.clockMode = r.clockMode;
        a.rate = r.rate;
        a.variant = r.variant;
        Start();
        // The length of latchA stands for the number of boards in the row, so reg2 must have as
        // many lists.
        for (std::size_t b = 0; b < r.latchA.size(); ++b) {
            EXPECT_EQ(AfterStrobe(static_cast<int>(b), 2), r.reg2[b]) << "board " << b;
            EXPECT_EQ(Board(static_cast<int>(b)).latchA, r.latchA[b]) << "board " << b;
        }
    }
}

// Only qualifier 1 may set the two bits (0x60); 0, 2 and 3 must leave both clear. The value is
// taken at the arm edge, since that is when the bits have to be in place.
TEST_F(Capture, QualifierOneSetsRegister3Bits5And6AtTheArm) {
    for (uint8_t qualifier : {0, 1, 2, 3}) {
        SCOPED_TRACE(int(qualifier));
        a = StartArgs();
        Detect(13);
        a.sequence[3] = 2;
        a.Word(1, 0, 4, "XXXX0000");
        a.qualifier = qualifier;
        Start();
        const std::vector<qsim::Latched> arms = m->Events(Unit::Arm);
        // Stops here unless exactly one arm was seen, as the next line reads the first element.
        ASSERT_EQ(arms.size(), 1u);
        EXPECT_EQ(arms[0].value & 0x60, qualifier == 1 ? 0x60u : 0u);
        EXPECT_EQ(Edges(), "A");
    }
}

// The boards are detected once and then started three times per mode, the third time with skip.
// Mode 0 must give two boxes, one for each full start and none for the skipped one; modes 1 and 2
// give none.
TEST_F(Capture, ThePromptComesOncePerStartInOutputModeOnceOnly) {
    Detect(13);
    a.sequence[0] = 1;
    a.Word(0, 0, 0, "1XXXXXXX");
    for (uint8_t mode : {0, 1, 2}) {
        SCOPED_TRACE(int(mode));
        qsys::MessageBoxRecorder boxes;
        a.outputMode = mode;
        Start();
        Start();
        a.skip = 1;
        Start();
        // Put back so that the first two starts of the next mode are full ones again.
        a.skip = 0;
        ASSERT_EQ(boxes.count(), mode == 0 ? 2u : 0u);
        for (const auto &box : boxes.boxes()) {
            EXPECT_EQ(box.caption, "Push button to output data once");
            EXPECT_EQ(box.text, "");
            EXPECT_EQ(box.type, qsys::MB_OK);
        }
    }
}

TEST_F(Capture, ThresholdsReachTheDacsInverted) {
    struct Row {
        int code;
        int boards;
    };
    // Each DAC gets the low byte of its threshold with all bits inverted: 0x10 becomes 0xEF, 0x1FF
    // has the low byte 0xFF and becomes 0x00, and -2 has the low byte 0xFE and becomes 0x01. The
    // six values not given are 0.
    const int16_t thresholds[12] = {0x10, 0x20, 0x30, 0x1FF, 0x80, -2};
    const uint8_t expected[6] = {0xEF, 0xDF, 0xCF, 0x00, 0x7F, 0x01};
    for (const Row &r : {Row{13, 1}, Row{14, 2}, Row{3, 1}, Row{4, 2}}) {
        SCOPED_TRACE(r.code);
        a = StartArgs();
        Detect(r.code);
        std::memcpy(a.thresholds, thresholds, sizeof thresholds);
        Start();
        for (int b = 0; b < r.boards; ++b) {
            const qsim::BoardState &s = Board(b);
            // Thresholds go three to a board in lane order, so board 1 starts at index 3, the
            // 0x1FF.
            const uint8_t *t = expected + 3 * b;
            // Codes from 6 up receive the values as serial words at addresses 4, 2 and 1; the
            // lower codes take the same three in latches C, D and E.
            if (r.code >= 6) {
                EXPECT_EQ(s.serial.at(4), t[0]);
                EXPECT_EQ(s.serial.at(2), t[1]);
                EXPECT_EQ(s.serial.at(1), t[2]);
            } else {
                EXPECT_EQ(s.latchC, t[0]);
                EXPECT_EQ(s.latchD, t[1]);
                EXPECT_EQ(s.latchE, t[2]);
            }
        }
    }
}

// Calls the counter load alone. The value must come back from the function and also arrive in the
// board, for direct and for serial configuration.
TEST_F(Capture, CaptureCounterFromTheTriggerPosition) {
    struct Row {
        const char *name;
        int32_t base;
        uint8_t variant, model, rate, clockMode;
        bool output, direct;
        uint32_t x;
    };
    // The base is divided, 8 is added, and the sum goes on top of a start value chosen by variant
    // and model. Row 1: 1000 / 2 + 8 = 508 = 0x1FC on 0x3F000. An output lane at rate 0 adds 0x20
    // instead of 8. For variant 0 the sum stops at 0xFFE, which a base of 100000 reaches. 4078 / 2
    // + 8 is 2047, the low 11 bits all set.
    const Row rows[] = {
        {"variant 0, rate 5", 1000, 0, 15, 5, 0, false, true, 0x3F1FC},
        {"rate 0: / 8", 1000, 0, 15, 0, 0, false, true, 0x3F085},
        {"rate 2: / 4", 1000, 0, 15, 2, 0, false, true, 0x3F102},
        {"external clock at rate 0: / 2", 1000, 0, 15, 0, 1, false, true, 0x3F1FC},
        {"an output lane at rate 0: / 2", 1000, 0, 15, 0, 0, true, true, 0x3F214},
        {"variant 0 limit", 100000, 0, 15, 5, 0, false, true, 0x3FFFE},
        {"variant 1, model 15", 1000, 1, 15, 5, 0, false, true, 0x3C1FC},
        {"variant 1, model 11", 1000, 1, 11, 5, 0, false, true, 0x301FC},
        {"variant 3, model 15", 1000, 3, 15, 5, 0, false, true, 0x30102},
        {"variant 3, model 8: unchanged", 1000, 3, 8, 5, 0, false, true, 0x102},
        {"low 11 bits all ones", 4078, 0, 15, 5, 0, false, true, 0x3F7FF},
        {"serial configuration pair", 1000, 0, 15, 5, 0, false, false, 0x3F1FC},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        qsim::MachineSetup s = qsim::MachineSetup::Usb(15);
        s.bridges[0].boards.directConfig = r.direct;
        Install(s);
        UseBridge();
        const Regs regs = Tables();
        // The library's flag has to agree with the simulated board's directConfig, since it picks
        // the path by which the configuration pair is sent.
        directBoard = r.direct ? 1 : 0;
        shadow[8 * 4] = 3 << 5;  // clock-source field 3
        uint8_t pod[20];
        std::memset(pod, 1, sizeof pod);
        // Lane 7 belongs to board 1, so this row also shows that an output lane beyond board 0
        // counts.
        if (r.output) pod[7] = 0;
        EXPECT_EQ(LoadCaptureCounter(regs, r.base, r.variant, 20, pod, r.clockMode, r.rate, r.model),
                  static_cast<int32_t>(r.x));
        UsbFlushQueue();
        const qsim::BoardState &b0 = Board(0);
        EXPECT_EQ(b0.captureCounter, r.x);
        // The largest value in the table, 0x3FFFE, takes 18 bits; the nineteenth is the lead bit
        // checked next, set when the low 11 bits are all ones.
        EXPECT_EQ(b0.captureBits, 19u);
        EXPECT_EQ(b0.captureLead, (r.x & 0x7FF) == 0x7FF ? 1 : 0);
        EXPECT_EQ(b0.ClockSourceField(), 3) << "restored";
        EXPECT_EQ(b0.pairFirst & 0x0B, 0x02);
    }
}

// Lanes 2, 3 and 4 of a board each drive a pair of enable bits, checked as first, second and
// third; lanes 0 and 1 drive none. Mode 0 sets the pair, modes 1 and 2 clear it, and 3 and 7 leave
// it.
TEST_F(Capture, PlaneEnablesFollowTheLaneModes) {
    Install(qsim::MachineSetup::Usb(14));
    UseBridge();
    const Regs regs = Tables();
    // Board 1 starts with every enable set, to show the modes that leave it.
    shadow[6 * 4 + 1] = 0x60;
    shadow[4 * 4 + 1] = 0xE0;
    shadow[1 * 4 + 1] = 0x04;
    const uint8_t pod[10] = {0, 1, 1, 0, 0, /* board 1 */ 1, 0, 3, 1, 7};
    SetPlaneEnables(regs, 2, 5, pod);
    UsbFlushQueue();
    struct Pods {
        bool first, second, third;
    };
    // Board 0 has modes 1, 0, 0 on lanes 2 to 4: clear, set, set. Board 1 has 3, 1, 7: kept from
    // the preset, cleared, kept.
    const Pods expected[2] = {{false, true, true}, {true, false, true}};
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const qsim::BoardState &s = Board(b);
        EXPECT_EQ((s.reg[6] & 0x20) != 0, expected[b].first);
        EXPECT_EQ((s.reg[4] & 0x40) != 0, expected[b].first);
        EXPECT_EQ((s.reg[6] & 0x40) != 0, expected[b].second);
        EXPECT_EQ((s.reg[4] & 0x80) != 0, expected[b].second);
        EXPECT_EQ((s.reg[1] & 0x04) != 0, expected[b].third);
        EXPECT_EQ((s.reg[4] & 0x20) != 0, expected[b].third);
    }
    // Mode 2 clears like mode 1.
    const uint8_t twos[10] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    // Runs on what the first call left, where both boards still have enables set, so the clearing
    // is visible.
    SetPlaneEnables(regs, 2, 5, twos);
    UsbFlushQueue();
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(Board(b).reg[6] & 0x60, 0) << b;
        EXPECT_EQ(Board(b).reg[4] & 0xE0, 0) << b;
        EXPECT_EQ(Board(b).reg[1] & 0x04, 0) << b;
    }
}

TEST_F(Capture, MemoryConfigurationByVariantAndModel) {
    struct Row {
        uint8_t variant, model;
        bool written;
        uint8_t bits;  // pair bits 2 and 5
    };
    // Variant 0 clears both bits. Variants 1 and 3 keep one, chosen by model: bit 5 for models 3,
    // 13 and 15, bit 2 for 6 and 11. Variant 2 leaves the shadow alone. Model 0 clears both bits
    // in the shadow yet sends nothing.
    const Row rows[] = {
        {0, 15, true, 0x00}, {1, 15, true, 0x20}, {3, 13, true, 0x20}, {1, 11, true, 0x04},
        {3, 6, true, 0x04},  {1, 3, true, 0x20},  {2, 15, false, 0x24}, {1, 0, false, 0x00},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "variant " << int(r.variant) << " model " << int(r.model));
        // The simulated board stays at code 13 throughout; the model reaches SetupMemConfig only
        // as an argument.
        Install(qsim::MachineSetup::Usb(13));
        UseBridge();
        const Regs regs = Tables();
        directBoard = 1;
        // Both bits are set beforehand, so that clearing them and leaving them give different
        // results.
        shadow[10 * 4] = 0x24;
        SetupMemConfig(regs, 1, r.variant, r.model);
        UsbFlushQueue();
        EXPECT_EQ(shadow[10 * 4], r.bits);
        EXPECT_EQ(m->Events(Unit::PairDirect).size(), r.written ? 1u : 0u);
        if (r.written) {
            EXPECT_EQ(Board(0).pairFirst, r.bits);
        }
    }
}

TEST_F(Capture, AcquisitionModeBits) {
    struct Row {
        const char *name;
        bool outputs;  // lanes 0, 2 and 4 of the board are outputs
        uint8_t rate;
        uint8_t reg2, reg5, latchA, latchB;
    };
    // Starting from latch A 0xFF, rate 0 clears bits 0, 2 and 3 (0xF2), while rates 2 and 5 clear
    // bits 0, 2 and 4 (0xEA). Register 2 bit 6 is set at rate 5 only. Output lanes clear bit 4 of
    // register 5 and bits 4 and 6 of latch B.
    const Row rows[] = {
        {"no output, rate 0", false, 0, 0x00, 0x50, 0xF2, 0xFF},
        {"no output, rate 2", false, 2, 0x00, 0x50, 0xEA, 0xFF},
        {"no output, rate 5", false, 5, 0x40, 0x50, 0xEA, 0xFF},
        {"output lanes 0, 2, 4", true, 5, 0x40, 0x40, 0xEA, 0xAF},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Install(qsim::MachineSetup::Usb(13));
        UseBridge();
        const Regs regs = Tables();
        // Latches A and B start with all bits set and register 5 with bit 4, since the call
        // changes single bits and must keep the others.
        shadow[8 * 4] = 0xFF;
        shadow[9 * 4] = 0xFF;
        shadow[5 * 4] = 0x10;
        uint8_t pod[5] = {1, 1, 1, 1, 1};
        if (r.outputs) pod[0] = pod[2] = pod[4] = 0;
        SetAcquisitionModeBits(regs, 5, pod, r.rate, 1, 13);
        UsbFlushQueue();
        const qsim::BoardState &s = Board(0);
        EXPECT_EQ(s.reg[2], r.reg2);
        EXPECT_EQ(s.reg[5], r.reg5);
        EXPECT_EQ(s.latchA, r.latchA);
        EXPECT_EQ(s.latchB, r.latchB);
    }
}

TEST_F(Capture, TransportCode9EndsWithAWriteOfRegister0) {
    Detect(15);
    a.transport = 9;
    a.sequence[0] = 1;
    a.Word(0, 1, 2, "0XXXXXXX");
    Start();
    // back() on an empty list is undefined, so the test ends here if nothing was written.
    ASSERT_FALSE(Writes().empty());
    EXPECT_EQ(Writes().back(), (std::pair<uint8_t, uint8_t>{0x20, 0x00}));
    // The closing write must not add a force edge: the start is still waiting for its trigger.
    EXPECT_EQ(Edges(), "A");
}

}  // namespace
