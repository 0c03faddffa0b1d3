// Register model and configuration write path, asserted on what the
// simulated boards saw and latched.
#include <cstdint>
#include <vector>

#include "hw_fixture.h"

namespace {

using namespace quintar::hw;
using hwtest::HwTest;
using hwtest::Pairs;
using qsim::Latched;
using qsim::Unit;

// Calls the register and configuration writers one by one and checks the bus writes, the latched
// events, the board state and the shadow they leave. Boards() installs a machine, opens the bridge
// and returns the Regs the writers take; a test then calls a writer and UsbFlushQueue(), as queued
// writes reach the boards only with the flush. Shadow and table share one layout: register n of
// board b is entry n * 4 + b.
class Registers : public HwTest {
protected:
    // Boards of `code` behind the bridge, USB routines installed, logs empty.
    Regs Boards(int code, bool direct = true) {
        qsim::MachineSetup s = qsim::MachineSetup::Usb(code);
        // No detection runs here, so the simulated boards and the library's directBoard are both
        // set from `direct` and have to agree.
        s.bridges[0].boards.directConfig = direct;
        Install(s);
        UseBridge();
        m->ClearLogs();
        directBoard = direct ? 1 : 0;
        // Rebuilds the table only; the shadow keeps what an earlier pass of the same test left in
        // it.
        return Tables();
    }
    qsim::BoardState& Board(int b) { return m->BridgeBus().board(b); }
};

TEST_F(Registers, TableFromBase) {
    for (int32_t base : {0, 0x1000}) {
        int32_t bases[4] = {};
        BuildRegTable(table, base, bases);
        for (int b = 0; b < 4; ++b) {
            const int32_t bb = base + 0x400 * b;
            EXPECT_EQ(bases[b], bb);
            for (int n = 0; n < 8; ++n) EXPECT_EQ(table[n * 4 + b], bb + n);
            // Registers 8 to 11 and 12 to 15 swap places in the address space. Register 8 of board
            // 2 at base 0x1000 is entry 34 and lies at 0x1000 + 0x800 + 12 = 0x180C.
            for (int n = 8; n < 12; ++n) EXPECT_EQ(table[n * 4 + b], bb + n + 4);
            for (int n = 12; n < 16; ++n) EXPECT_EQ(table[n * 4 + b], bb + n - 4);
        }
    }
}

TEST_F(Registers, DirectConfigPairGoesToTheBoardsPairAddresses) {
    const uint8_t odd[4] = {0xE1, 0xD1, 0xC1, 0xB1};
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        const Regs r = Boards(15);
        WriteConfigPair(r, 0x5A, 0xA5, b);
        UsbFlushQueue();
        // The first byte goes to the odd address and the second to the even one below it: for
        // board 2, 0xC1 and then 0xC0.
        EXPECT_EQ(Writes(), (Pairs{{odd[b], 0x5A}, {static_cast<uint8_t>(odd[b] - 1), 0xA5}}));
        EXPECT_EQ(Board(b).pairFirst, 0x5A);
        EXPECT_EQ(Board(b).pairSecond, 0xA5);
    }
    const Regs r = Boards(15);
    WriteConfigPair(r, 1, 2, 4);
    UsbFlushQueue();
    EXPECT_TRUE(m->usbLog.empty()) << "a board index above 3 writes nothing";
}

TEST_F(Registers, SerialConfigPairIsLatchedByTheBoard) {
    const Regs r = Boards(15, false);
    shadow[6 * 4 + 2] = 0x10;  // select bit set before
    WriteConfigPair(r, 0x3C, 0xC3, 2);
    UsbFlushQueue();
    // The 16 bits arrive as one word with the first byte in the upper half.
    EXPECT_EQ(m->Events(Unit::PairSerial), (std::vector<Latched>{{0, 2, Unit::PairSerial, 0x3CC3, 0}}));
    EXPECT_EQ(shadow[6 * 4 + 2], 0x85);  // select cleared, clock high, bits 0 and 2 set
    EXPECT_EQ(shadow[5 * 4 + 2] & 0x80, 0);
    EXPECT_EQ(shadow[4 * 4 + 2] & 0x08, 0x08);  // last bit of 0xC3
}

// The boards are of code 15 in every row, so only the model argument chooses the way. The rows sit
// on both sides of the limits 6 and 15, and both ways must end in the same latches.
TEST_F(Registers, LatchAAndBByModelCode) {
    struct Row {
        uint8_t model;
        bool registers;
    };
    const Row rows[] = {{0, false}, {5, false}, {6, true}, {13, true}, {15, true}, {16, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.model));
        const Regs r = Boards(15);
        // A bit that has nothing to do with the strobes, preset to show that they leave it alone.
        shadow[2 * 4 + 1] = 0x40;  // slot 2 of board 1
        WriteLatchA(r, row.model, 0x9D, 1);
        WriteLatchB(r, row.model, 0x62, 1);
        UsbFlushQueue();
        if (row.registers) {
            EXPECT_EQ(Writes(), (Pairs{{0x38, 0x9D}, {0x39, 0x62}}));
        } else {
            // The value goes to slot 0, then slot 2 is written idle, with the strobe bit, and idle
            // again: 0x40 | 0x02 for latch A, 0x40 | 0x04 for latch B.
            EXPECT_EQ(Writes(), (Pairs{{0x30, 0x9D}, {0x32, 0x40}, {0x32, 0x42}, {0x32, 0x40},
                                       {0x30, 0x62}, {0x32, 0x40}, {0x32, 0x44}, {0x32, 0x40}}));
        }
        EXPECT_EQ(Board(1).latchA, 0x9D);
        EXPECT_EQ(Board(1).latchB, 0x62);
        EXPECT_EQ(shadow[2 * 4 + 1], 0x40) << "the strobes are not stored";
    }
}

TEST_F(Registers, LoadCounterShiftsB6ThenLowThenHigh) {
    const Regs r = Boards(5);  // generation 1: counter behind the shift path
    LoadCounter(r, 0x1234, 0);
    UsbFlushQueue();
    std::vector<uint32_t> data;
    for (const Latched& l : m->Events(Unit::DataByte)) data.push_back(l.value);
    // The low byte 0x34 precedes the high byte 0x12, and the counter puts them together as 0x1234.
    EXPECT_EQ(data, (std::vector<uint32_t>{0xB6, 0x34, 0x12}));
    EXPECT_EQ(m->Events(Unit::CounterControl).size(), 1u);
    EXPECT_EQ(m->Events(Unit::CounterLoad), (std::vector<Latched>{{0, 0, Unit::CounterLoad, 0x1234, 2}}));
    EXPECT_EQ(Board(0).counter[2].mode, 3);
}

// Three different values, so that a byte landing in the wrong latch is noticed.
TEST_F(Registers, ThresholdLatchesCDE) {
    const Regs r = Boards(1);
    WriteLatchC(r, 0xEF, 0);
    WriteLatchD(r, 0xDF, 0);
    WriteLatchE(r, 0xCF, 0);
    UsbFlushQueue();
    EXPECT_EQ(Board(0).latchC, 0xEF);
    EXPECT_EQ(Board(0).latchD, 0xDF);
    EXPECT_EQ(Board(0).latchE, 0xCF);
    EXPECT_EQ(m->Events(Unit::LatchC).size(), 1u);
    EXPECT_EQ(m->Events(Unit::LatchD).size(), 1u);
    EXPECT_EQ(m->Events(Unit::LatchE).size(), 1u);
    EXPECT_TRUE(m->Events(Unit::CounterLoad).empty());
}

TEST_F(Registers, SerialRegisterReachesTheDacTargets) {
    const Regs r = Boards(13);
    WriteSerialRegister(r, 4, 0xEF, 0);
    WriteSerialRegister(r, 2, 0xDF, 0);
    WriteSerialRegister(r, 1, 0xCF, 0);
    UsbFlushQueue();
    // The last field of each event repeats the target passed to the writer: 4, 2, 1.
    EXPECT_EQ(m->Events(Unit::SerialRegister),
              (std::vector<Latched>{{0, 0, Unit::SerialRegister, 0xEF, 4},
                                    {0, 0, Unit::SerialRegister, 0xDF, 2},
                                    {0, 0, Unit::SerialRegister, 0xCF, 1}}));
    EXPECT_TRUE(m->Events(Unit::SerialFrame).empty());
    EXPECT_EQ(shadow[6 * 4] & 0x03, 0x01);
}

TEST_F(Registers, ShiftByteLeavesTheByteInTheShiftPath) {
    const Regs r = Boards(15);
    ShiftByte(r, 0xB4, 3);
    UsbFlushQueue();
    EXPECT_EQ(Board(3).byteShift, 0xB4);
    EXPECT_EQ(shadow[6 * 4 + 3] & 0x80, 0x80);
    // Eight bits at three bus cycles each.
    EXPECT_EQ(m->BoardCycles().size(), 24u);
}

TEST_F(Registers, LoadSynthWordShiftsThroughLatchA) {
    const Regs r = Boards(15);
    LoadSynthWord(r, 0, r.Entry(4, 2), r.Entry(2, 2), 0, r.Entry(0, 2), 0, 0x41, 0x07, 0x7C08, 0x2D);
    UsbFlushQueue();
    EXPECT_EQ(m->Events(Unit::PairDirect), (std::vector<Latched>{{0, 0, Unit::PairDirect, 0x4104, 0}}));
    // 0x2D sits above the 16 bits of 0x7C08. Its six significant bits and those 16 make the 22
    // shifted in.
    EXPECT_EQ(Board(2).synthLatchA.word, 0x2D7C08u);
    EXPECT_EQ(Board(2).synthLatchA.bits, 22u);
    // The configuration pair went to board 0, but the word was shifted through registers of board
    // 2 alone.
    EXPECT_EQ(Board(0).synthLatchA.bits, 0u);
}

// -1 runs without a glitch; 0 to 7 disturb one read each, and any single one must fail the whole
// test.
TEST_F(Registers, LoopbackNeedsAllFourTrials) {
    for (int glitch : {-1, 0, 1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(glitch);
        qsim::MachineSetup s = qsim::MachineSetup::Usb(11);
        s.bridges[0].boards.loopbackGlitchRead = glitch;
        Install(s);
        UseBridge();
        // Preset to the opposite of the expected outcome, so that the function has to write it in
        // either case.
        directBoard = glitch < 0 ? 0 : 1;
        uint8_t found = 9;
        EXPECT_EQ(TestBoardLoopback(0, table, shadow, 0, &found, 0), glitch < 0 ? 1 : 0);
        EXPECT_EQ(directBoard, glitch < 0 ? 1 : 0);
        EXPECT_EQ(table[1 * 4 + 0], 1);  // table built
        EXPECT_EQ(found, 9);
        // Closed before the next pass installs another machine and opens its bridge.
        UsbCloseDevice();
    }
    qsim::MachineSetup s = qsim::MachineSetup::Usb(11);
    s.bridges[0].boards.directConfig = false;
    Install(s);
    UseBridge();
    EXPECT_EQ(TestBoardLoopback(0, table, shadow, 0, nullptr, 0), 0) << "boards without direct configuration";
}

}  // namespace
