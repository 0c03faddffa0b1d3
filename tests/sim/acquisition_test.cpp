// The acquisition of the simulated boards: scripted and forced progress in
// the status bits, the sample memory as each rate class stores it, the
// register-0 stream of a selected unit, and the signal mode.
#include <cstdint>
#include <string>
#include <vector>

#include "sim_fixture.h"

namespace {

using qsim::Phase;
using simtest::BusDriver;
using simtest::SimTest;
using Bytes = std::vector<uint8_t>;

class SimAcquisition : public SimTest {
protected:
    // Installs a machine for the given board code. The loops over cases call it once per row, so a
    // row does not start from the state the previous one left.
    qsim::Bus &Boards(int code) { return Install(qsim::MachineSetup::Usb(code))->BridgeBus(); }
    // The start strobe is bit 1 of register 5 going from low to high. Writing 0 first guarantees
    // that edge even if the bit is still set from an earlier arm.
    static void Arm(BusDriver &b0) {
        b0.Reg(5, 0x00);
        b0.Reg(5, 0x02);
    }
    // Register 1 of board 0 masked to the status bits.
    static uint8_t Status(BusDriver &b0) { return static_cast<uint8_t>(b0.Read(1) & 0x50); }
};

// After an arm, each status read is one step of the script. With triggerAfter 2 and doneAfter 1,
// two reads find it waiting, the third sees 0x10 and the fourth 0x50, which then stays. A value of
// -1 means that the step never comes by itself.
TEST_F(SimAcquisition, StatusBitsFollowTheScriptAndTheForcedTrigger) {
    struct Case {
        const char *name;
        int triggerAfter, doneAfter;
        int forceBeforeRead;  // -1 none
        Bytes statuses;
    } cases[] = {
        {"two waiting reads, one filling", 2, 1, -1, {0x00, 0x00, 0x10, 0x50, 0x50}},
        {"done at the first read", 0, 0, -1, {0x50, 0x50}},
        {"never triggers by itself", -1, 1, -1, {0x00, 0x00, 0x00, 0x00}},
        {"forced while waiting", -1, 2, 2, {0x00, 0x00, 0x10, 0x10, 0x50}},
        {"never done", 1, -1, -1, {0x00, 0x10, 0x10, 0x10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qsim::Bus &bus = Boards(13);
        BusDriver b0{bus, 0};
        // This read comes before the arm and uses up no step of the script.
        EXPECT_EQ(Status(b0), 0x00) << "idle";
        bus.acquisition().script.triggerAfter = c.triggerAfter;
        bus.acquisition().script.doneAfter = c.doneAfter;
        Arm(b0);
        Bytes seen;
        for (int i = 0; i < static_cast<int>(c.statuses.size()); ++i) {
            // The index counts from 0, so a 2 forces the trigger after two waiting reads. With
            // doneAfter 2, the next two reads show filling and the one after them done.
            if (i == c.forceBeforeRead) b0.Reg(3, 0x40);
            seen.push_back(Status(b0));
        }
        EXPECT_EQ(seen, c.statuses);
        EXPECT_EQ(bus.acquisition().forced, c.forceBeforeRead >= 0);
    }
}

TEST_F(SimAcquisition, RawStatusAnswersComeFirstAndAnArmStartsAfresh) {
    qsim::Bus &bus = Boards(13);
    BusDriver b0{bus, 0};
    // Queued answers replace the whole register value, not just the status bits, so they are
    // compared unmasked.
    bus.board(0).reg1Answers = {0xFF, 0x1F};
    EXPECT_EQ(b0.Read(1), 0xFF);
    EXPECT_EQ(b0.Read(1), 0x1F);
    Arm(b0);
    EXPECT_EQ(Status(b0), 0x50);
    // The first capture was complete, so this arm has to discard its state: the phase is back to
    // Armed and the memory counts as unfilled until a status read finishes the new capture.
    Arm(b0);
    EXPECT_EQ(bus.acquisition().phase, Phase::Armed);
    EXPECT_FALSE(bus.board(0).memoryFilled);
    EXPECT_EQ(bus.acquisition().arms, 2u);
}

// Lane k holds 0x20 * k + n at capture sample n; the first three bytes of
// the selected unit's stream.
TEST_F(SimAcquisition, MemoryHoldsTheCaptureAsEachRateClassStoresIt) {
    // A group of -1 marks a row for boards with lane memory, where latchB makes the selection
    // instead.
    struct Select {
        int group = -1, bank = -1;  // bank memory
        uint8_t latchB = 0;         // lane memory: latch B as written
    };
    struct Case {
        const char *name;
        int code;
        uint8_t rateClass;  // register 1 bits 0-1
        uint32_t word;      // synthesiser word of board 0
        Select select;
        // The values show both start and spacing. 0x43, 0x47, 0x4B is lane 2 from sample 3 in
        // steps of 4, and 0x21, 0x23, 0x25 is lane 1 from sample 1 in steps of 2. Selecting lane 2
        // in the two-way lane row gives 0x00, 0x02, 0x04, which are samples of lane 0.
        Bytes first;
    } cases[] = {
        {"banks, plain: lane 3 in group 1 bank 1", 15, 0, 0x1D2D88, {1, 1, 0}, {0x60, 0x61, 0x62}},
        {"banks, plain: lane 4 in group 2 bank 0", 13, 0, 0x1D2D88, {2, 0, 0}, {0x80, 0x81, 0x82}},
        {"banks, four-way: bank 0 of lane 0", 13, 2, 0x3FD412, {0, 0, 0}, {0x04, 0x08, 0x0C}},
        {"banks, four-way: bank 1 of lane 2", 13, 2, 0x3FD412, {1, 1, 0}, {0x43, 0x47, 0x4B}},
        {"banks, two-way slow clock: first bank of lane 1", 13, 1, 0x1D2D88, {0, 1, 0}, {0x21, 0x23, 0x25}},
        {"banks, two-way slow clock: second bank of lane 1", 13, 1, 0x1D2D88, {0, 3, 0}, {0x22, 0x24, 0x26}},
        {"banks, two-way fast clock: first bank of lane 1", 13, 1, 0x2D7C08, {0, 1, 0}, {0x22, 0x24, 0x26}},
        {"banks, two-way fast clock: second bank of lane 4", 13, 1, 0x08B408, {2, 2, 0}, {0x81, 0x83, 0x85}},
        {"code 6 with direct pairs has banks", 6, 0, 0x1D2D88, {0, 1, 0}, {0x20, 0x21, 0x22}},
        {"lanes, plain: lane 3 of code 8 (two bits)", 8, 0, 0x1D2D88, {-1, -1, 0xCF}, {0x60, 0x61, 0x62}},
        {"lanes, four-way: lane 1 of code 8", 8, 2, 0x3FD412, {-1, -1, 0x3F}, {0x03, 0x07, 0x0B}},
        {"lanes, four-way: lane 4 at a quarter rate", 8, 2, 0x3FD412, {-1, -1, 0xF7}, {0x80, 0x84, 0x88}},
        {"lanes, two-way: lane 1 of code 3 (one bit)", 3, 1, 0x1D2D88, {-1, -1, 0xBF}, {0x21, 0x23, 0x25}},
        {"lanes, two-way: lane 2 even samples of group 0", 3, 1, 0x1D2D88, {-1, -1, 0xDF}, {0x00, 0x02, 0x04}},
        {"lanes: a select matching no lane reads 0", 8, 0, 0x1D2D88, {-1, -1, 0xBF}, {0x00, 0x00, 0x00}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qsim::Bus &bus = Boards(c.code);
        BusDriver b0{bus, 0};
        for (int k = 0; k < 5; ++k) {
            // The largest value is 0x20 * 4 + 31 = 0x9F, so it fits a byte and no two lanes share
            // a value.
            for (int n = 0; n < 32; ++n) bus.acquisition().samples[0][k].push_back(static_cast<uint8_t>(0x20 * k + n));
        }
        // The synthesiser word and rate class are set before the arm because they decide how the
        // capture is spread over the memory.
        bus.board(0).synthRate.word = c.word;
        b0.Reg(1, c.rateClass);
        Arm(b0);
        // This read also does work: the default script completes the capture at the first status
        // read, and before that the memory is not filled.
        ASSERT_EQ(Status(b0), 0x50);
        if (c.select.group >= 0) {
            b0.Reg(3, 0x01);
            // Bit 1 stays set so that choosing a unit does not produce another start edge. Group
            // 1, bank 1 gives 0x02 | 0x04 | 0x10 = 0x16.
            b0.Reg(5, static_cast<uint8_t>(0x02 | c.select.group << 2 | c.select.bank << 4));
        } else if (bus.setup().generation == 2) {
            b0.Reg(13, c.select.latchB);
        } else {
            // Here latch B is loaded in two stages: the value is put into register 0, then bit 2
            // of register 2 is pulsed to take it over. The value has to be there before the pulse.
            b0.Reg(0, c.select.latchB);
            b0.Reg(2, 0x00);
            b0.Reg(2, 0x04);
            b0.Reg(2, 0x00);
        }
        // The stream begins when bit 0 of register 3 goes low, so this pulse must follow the
        // selection.
        b0.Reg(3, 0x01);
        b0.Reg(3, 0x00);
        // A braced list is evaluated from left to right, so the three reads happen in stream
        // order.
        EXPECT_EQ((Bytes{b0.Read(0), b0.Read(0), b0.Read(0)}), c.first);
        b0.Reg(3, 0x01);
        EXPECT_EQ(b0.Read(0), 0x00) << "register 3 bit 0 high ends the stream";
    }
}

TEST_F(SimAcquisition, ABulkReadOfTheStreamIsOneLoggedCycleAndReadsZeroPastTheUnit) {
    qsim::Bus &bus = Boards(13);
    BusDriver b0{bus, 0};
    // The samples run from 1 to 100 and are never 0, so the zeros after the unit's end cannot be
    // mistaken for data.
    for (int n = 0; n < 100; ++n) bus.acquisition().samples[0][0].push_back(static_cast<uint8_t>(n + 1));
    Arm(b0);
    ASSERT_EQ(Status(b0), 0x50);
    b0.Reg(3, 0x01);
    b0.Reg(5, 0x02);
    b0.Reg(3, 0x00);
    ASSERT_NE(OpenBridge(), qsys::INVALID_HANDLE_VALUE);
    // Drops what the setup logged, so that the count below covers the bulk read alone.
    machine_->ClearLogs();
    ASSERT_TRUE(WriteReq(0x83, {0x20}));
    ASSERT_TRUE(Announce(0, 104));
    Bytes got(104);
    uint32_t done = 0;
    ASSERT_TRUE(qsys::ReadFile(handle_, got.data(), 104, &done));
    // The unit holds only 100 samples, but the transfer is not cut short: the last four bytes are
    // filled with 0.
    EXPECT_EQ(done, 104u);
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got[99], 100);
    EXPECT_EQ((Bytes(got.begin() + 100, got.end())), Bytes(4, 0));
    ASSERT_EQ(machine_->busLog.size(), 1u);
    EXPECT_EQ(machine_->busLog[0].count, 104u);
    EXPECT_EQ(machine_->busLog[0].board, 0);
}

// One level at address 15 whose group 0 matches 0x42 only.
TEST_F(SimAcquisition, SignalModeTriggersWhereTheLoadedLevelMatches) {
    struct Case {
        const char *name;
        int matchAt;  // -1 no match on the signal
        bool force;
        uint8_t expectFirst;
    } cases[] = {
        {"trigger at sample 300, 100 samples before it kept", 300, false, 0x08},
        {"no match: waits, a forced trigger keeps the signal from sample 0", -1, true, 0x00},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qsim::Bus &bus = Boards(13);
        BusDriver b0{bus, 0};
        qsim::AcquisitionScript &s = bus.acquisition().script;
        s.signalMode = true;
        s.pretrigger = 100;
        s.length = 1000;
        // Without signal mode this would trigger at the first read. Here the signal has to match
        // as well, so the second row keeps waiting.
        s.triggerAfter = 0;
        for (int e = 0; e < 256; ++e) {
            // The sample value is the index of the entry. The two data values differ in bit 3
            // only, which is set for the match.
            bus.board(0).triggerRam[15][static_cast<std::size_t>(e)] = static_cast<uint8_t>(e == 0x42 ? 0xFB : 0xF3);
        }
        // The table was filled directly, so the write count is set by hand to what 256 register
        // writes would have left.
        bus.board(0).triggerRamWrites[15] = 256;
        for (int n = 0; n < 2000; ++n) {
            // The mask limits the other samples to 0x00 to 0x3F, so 0x42 can occur only at
            // matchAt.
            bus.acquisition().samples[0][0].push_back(n == c.matchAt ? 0x42 : static_cast<uint8_t>(n & 0x3F));
        }
        Arm(b0);
        // One bit per level address: address 15 is bit 15, 0x8000.
        EXPECT_EQ(bus.acquisition().levels, 0x8000);
        if (c.force) {
            EXPECT_EQ(Status(b0), 0x00);
            EXPECT_EQ(Status(b0), 0x00);
            b0.Reg(3, 0x40);
        }
        ASSERT_EQ(Status(b0), 0x50);
        // A forced trigger belongs to no sample and leaves this at -1, the same value the row uses
        // for no match.
        EXPECT_EQ(bus.acquisition().triggerSample, c.matchAt);
        // With the trigger at 300 and 100 samples kept before it, the capture starts at sample
        // 200, and 200 & 0x3F is 0x08.
        EXPECT_EQ(bus.CaptureSample(0, 0, 0), c.expectFirst);
        if (c.matchAt >= 0) {
            EXPECT_EQ(bus.CaptureSample(0, 0, 100), 0x42);
        }
        // Index 1000 is the first one past the length. The signal itself is not 0 there: in the
        // first row it would be sample 1200, which is 0x30.
        EXPECT_EQ(bus.CaptureSample(0, 0, 1000), 0x00) << "past the capture length";
    }
}

}  // namespace
