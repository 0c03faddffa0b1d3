// The simulated boards: bus decode, read-back bits, and the decoders of
// what the boards latch.
#include <cstdint>
#include <vector>

#include "sim_fixture.h"

namespace {

using qsim::Latched;
using qsim::Target;
using qsim::Unit;
using simtest::BusDriver;
using simtest::SimTest;

// Drives the simulated boards with raw register and control bytes, then checks what they latched
// and what they answer on read-back. Most tests build a USB machine from a board code and wrap the
// bus of its bridge in a BusDriver, so no device handle is opened. Results are read in two places:
// the fields of a board show the value now held, and the machine's event list for a unit shows how
// often it latched. Strobes act on edges, so the tests write the idle level before the active one.
// The decode test needs no machine and builds its bus from a BoardsSetup.
class SimBoards : public SimTest {
protected:
    // directConfig must be set before Install, which builds the machine from the setup. The
    // pointer from Install is not kept here: the returned reference points into the installed
    // machine, so take a new one after the next call.
    qsim::Bus& Boards(int code, bool direct = true) {
        qsim::MachineSetup s = qsim::MachineSetup::Usb(code);
        s.bridges[0].boards.directConfig = direct;
        return Install(s)->BridgeBus();
    }
};

TEST_F(SimBoards, BusAddressDecode) {
    struct Row {
        int boards;
        bool direct;
        uint8_t address;
        Target target;
        int board, reg;
    };
    // The high nibble is the board plus 2, and low nibbles 0 to 7 are the register itself. From 8
    // up, bit 2 is flipped: 0x28 is register 12 and 0x2C is register 8. Pairs count down from 0xE
    // for board 0 to 0xB for board 3, with the odd address first. They vanish when directConfig is
    // off or the board is absent.
    const Row rows[] = {
        {4, true, 0x20, Target::Register, 0, 0},    {4, true, 0x27, Target::Register, 0, 7},
        {4, true, 0x28, Target::Register, 0, 12},   {4, true, 0x2B, Target::Register, 0, 15},
        {4, true, 0x2C, Target::Register, 0, 8},    {4, true, 0x2F, Target::Register, 0, 11},
        {4, true, 0x35, Target::Register, 1, 5},    {4, true, 0x5F, Target::Register, 3, 11},
        {2, true, 0x45, Target::None, -1, -1},      {4, true, 0x60, Target::None, -1, -1},
        {4, true, 0x1F, Target::None, -1, -1},      {4, true, 0xE1, Target::PairFirst, 0, -1},
        {4, true, 0xE0, Target::PairSecond, 0, -1}, {4, true, 0xB1, Target::PairFirst, 3, -1},
        {4, true, 0xC0, Target::PairSecond, 2, -1}, {1, true, 0xD1, Target::None, -1, -1},
        {4, false, 0xE1, Target::None, -1, -1},     {4, true, 0xE2, Target::None, -1, -1},
        {4, true, 0xF0, Target::None, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << int(r.address) << " boards " << r.boards);
        qsim::BoardsSetup s;
        s.count = r.boards;
        s.directConfig = r.direct;
        qsim::Bus bus(nullptr, 0, s);
        // Both start at 0, so the -1 expected for an undecoded address, or for the register of a
        // pair, proves that Decode wrote the outputs.
        int b = 0, reg = 0;
        EXPECT_EQ(bus.Decode(r.address, &b, &reg), r.target);
        EXPECT_EQ(b, r.board);
        EXPECT_EQ(reg, r.reg);
    }
}

TEST_F(SimBoards, Register1LoopbackChainAndVariantBits) {
    struct Row {
        int code;
        bool direct;
        uint8_t afterZero, afterOne;
    };
    // Bit 7 (chain) and bit 1 (loop-back) follow the written bit 0, while bit 5 is fixed by the
    // code. Code 11 therefore goes from 0x20 to 0x20 + 0x80 + 0x02 = 0xA2.
    const Row rows[] = {
        {11, true, 0x20, 0xA2},   // bit 5 set (V = 1)
        {13, true, 0x00, 0x82},   // bit 5 clear
        {13, false, 0x00, 0x80},  // no loop-back on bit 1
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        BusDriver d{Boards(r.code, r.direct)};
        d.Reg(1, 0);
        EXPECT_EQ(d.Read(1), r.afterZero);
        d.Reg(1, 1);
        EXPECT_EQ(d.Read(1), r.afterOne);
    }
    qsim::MachineSetup s = qsim::MachineSetup::Usb(1);
    s.bridges[0].boards.chainWorks = false;
    // The glitch hits the second read of register 1, the first one after the bit is set, and is
    // gone on the third. An extra read added before it would move the glitch.
    s.bridges[0].boards.loopbackGlitchRead = 1;
    BusDriver d{Install(s)->BridgeBus()};
    d.Reg(1, 0);
    // Code 1 also has bit 5 set, so the mask keeps just the chain and loop-back bits.
    EXPECT_EQ(d.Read(1) & 0x82, 0x80) << "chain bit stuck high";
    d.Reg(1, 1);
    EXPECT_EQ(d.Read(1) & 0x02, 0x00) << "glitch on read 1";
    EXPECT_EQ(d.Read(1) & 0x02, 0x02);
}

TEST_F(SimBoards, Register2AnswersTheVariantBits) {
    for (int code : {1, 6, 11}) {
        BusDriver d{Boards(code)};
        // All ones are written so that any bit echoed by the register would show. The answer holds
        // nothing but the variant bits: bit 7 for code 1, none for code 6, bit 6 for code 11.
        d.Reg(2, 0xFF);
        EXPECT_EQ(d.Read(2), code == 1 ? 0x80 : code == 6 ? 0x00 : 0x40) << code;
    }
}

TEST_F(SimBoards, LatchesAAndBFromRegister0AndStrobesOnBothGenerations) {
    // Code 1 is generation 1 and code 15 generation 2. Each pass installs a new machine, so the
    // event counts below start from zero.
    for (int code : {1, 15}) {
        SCOPED_TRACE(code);
        BusDriver d{Boards(code)};
        d.Reg(0, 0x3C);
        // Bit 1 has to be low first, or the next write would not be a rising edge.
        d.Reg(2, 0x00);
        d.Reg(2, 0x02);  // latch A strobe
        d.Reg(2, 0x00);
        // Register 0 feeds both latches. Changing it before strobe B shows that latch A keeps 0x3C
        // once its own strobe has passed.
        d.Reg(0, 0x5A);
        d.Reg(2, 0x04);  // latch B strobe
        d.Reg(2, 0x04);  // no edge
        EXPECT_EQ(d.bus.board(0).latchA, 0x3C);
        EXPECT_EQ(d.bus.board(0).latchB, 0x5A);
        EXPECT_EQ(machine_->Events(Unit::LatchA).size(), 1u);
        EXPECT_EQ(machine_->Events(Unit::LatchB).size(), 1u);
    }
}

TEST_F(SimBoards, Registers12And13AreLatchesOnGeneration2Only) {
    for (int code : {3, 13}) {
        SCOPED_TRACE(code);
        BusDriver d{Boards(code)};
        d.Reg(12, 0x81);
        d.Reg(13, 0x42);
        const bool gen2 = code == 13;
        // On generation 1 the latches keep their initial 0, because there they load from register
        // 0 by strobe.
        EXPECT_EQ(d.bus.board(0).latchA, gen2 ? 0x81 : 0);
        EXPECT_EQ(d.bus.board(0).latchB, gen2 ? 0x42 : 0);
    }
}

TEST_F(SimBoards, ControlBytesWriteLatchesCDEAndTheCounterOnGeneration1) {
    BusDriver d{Boards(1)};
    d.DataByte(0x12);
    // Bits 5-4 pick the latch (0xC_ for C, 0xD_ for D, 0xE_ for E), and bit 2 goes high, low, high
    // as the strobe. The data byte must be in place before the pulse, which latches once although
    // it has two edges.
    for (uint8_t c : {0xCF, 0xCB, 0xCF}) d.ControlByte(c);
    d.DataByte(0x34);
    for (uint8_t c : {0xDF, 0xDB, 0xDF}) d.ControlByte(c);
    d.DataByte(0x56);
    for (uint8_t c : {0xEF, 0xEB, 0xEF}) d.ControlByte(c);
    EXPECT_EQ(d.bus.board(0).latchC, 0x12);
    EXPECT_EQ(d.bus.board(0).latchD, 0x34);
    EXPECT_EQ(d.bus.board(0).latchE, 0x56);
    EXPECT_EQ(machine_->Events(Unit::LatchC).size(), 1u);

    // Counter 2, low then high byte, mode 3: control word at address 3,
    // counts at address 2, bit 6 the write strobe.
    for (uint8_t byte : {0xB6, 0xCD, 0xAB}) {
        // Bits 5-4 carry the counter address: 0xFF gives 3 and 0xEF gives 2. Bit 2 stays high
        // throughout, so no latch is strobed, and the mask 0xBF drops bit 6 alone.
        const uint8_t control = byte == 0xB6 ? 0xFF : 0xEF;
        d.DataByte(byte);
        d.ControlByte(control);
        d.ControlByte(static_cast<uint8_t>(control & 0xBF));
        d.ControlByte(control);
    }
    const qsim::CounterState& c2 = d.bus.board(0).counter[2];
    EXPECT_TRUE(c2.loaded);
    EXPECT_EQ(c2.count, 0xABCD);
    EXPECT_EQ(c2.mode, 3);
    EXPECT_EQ(machine_->Events(Unit::CounterControl), (std::vector<Latched>{{0, 0, Unit::CounterControl, 0xB6, 0}}));
    // One load event for two count bytes: the count is reported when the high byte completes it,
    // 0xCD then 0xAB giving 0xABCD. The last field is the counter number.
    EXPECT_EQ(machine_->Events(Unit::CounterLoad), (std::vector<Latched>{{0, 0, Unit::CounterLoad, 0xABCD, 2}}));
}

TEST_F(SimBoards, ControlBytesLatchNothingOnGeneration2ButRegisters8To11AreTheCounter) {
    BusDriver d{Boards(15)};
    d.DataByte(0x12);
    for (uint8_t c : {0xCF, 0xCB, 0xCF}) d.ControlByte(c);
    EXPECT_EQ(d.bus.board(0).latchC, 0);
    // Register 11 takes the control word and registers 8 and 9 the counts of counters 0 and 1.
    // 0x36 and 0x76 both ask for low then high byte, so 0x10, 0x27 load 0x2710.
    d.Reg(11, 0x36);
    d.Reg(8, 0x10);
    d.Reg(8, 0x27);
    d.Reg(11, 0x76);
    d.Reg(9, 0x02);
    d.Reg(9, 0x00);
    EXPECT_EQ(d.bus.board(0).counter[0].count, 0x2710);
    EXPECT_EQ(d.bus.board(0).counter[1].count, 2);
}

TEST_F(SimBoards, SerialRegisterTakes24BitFrames) {
    BusDriver d{Boards(13)};
    // Sends the lowest n bits, highest first. Register 6 bit 0 falls to open the frame and rises
    // to end it; in between it must stay low while bit 1 clocks in the data from register 4 bit 3.
    const auto frame = [&](uint32_t bits, int n) {
        d.Reg(6, 0x01);
        d.Reg(6, 0x00);  // frame
        for (int i = n - 1; i >= 0; --i) {
            d.Reg(4, static_cast<uint8_t>(((bits >> i) & 1) << 3));
            d.Reg(6, 0x00);
            d.Reg(6, 0x02);  // clock
            d.Reg(6, 0x00);
        }
        d.Reg(6, 0x01);  // end
    };
    // The low byte is the value and the byte above it the register number: 0x0004EF stores 0xEF in
    // register 4.
    frame(0x0004EF, 24);
    frame(0x0001CF, 24);
    // A frame of the wrong length stores nothing and is reported as a SerialFrame event carrying
    // its bit count, 5.
    frame(0x3, 5);
    EXPECT_EQ(d.bus.board(0).serial.at(4), 0xEF);
    EXPECT_EQ(d.bus.board(0).serial.at(1), 0xCF);
    EXPECT_EQ(machine_->Events(Unit::SerialRegister).size(), 2u);
    EXPECT_EQ(machine_->Events(Unit::SerialFrame), (std::vector<Latched>{{0, 0, Unit::SerialFrame, 5, 0}}));
}

TEST_F(SimBoards, SynthesiserWordsShiftLeastSignificantBitFirst) {
    BusDriver d{Boards(15)};
    const uint32_t word = 0x2D7C08;
    // Each data bit is clocked into two receivers in turn, so both must end with the same word.
    // Bit 0 goes out first, and each strobe is written low before it rises.
    for (int i = 0; i < 22; ++i) {
        d.Reg(4, static_cast<uint8_t>(((word >> i) & 1) << 3));
        d.Reg(12, 0x00);
        d.Reg(12, 0x02);  // latch A bit 1 rising
        d.Reg(6, 0x00);
        d.Reg(6, 0x04);  // register 6 bit 2 rising
    }
    EXPECT_EQ(d.bus.board(0).synthLatchA.word, word);
    EXPECT_EQ(d.bus.board(0).synthLatchA.bits, 22u);
    EXPECT_EQ(d.bus.board(0).synthRate.word, word);
}

TEST_F(SimBoards, ConfigurationPairDirectAndSerial) {
    auto& bus = Boards(14);  // two boards
    // 0xD1 and 0xD0 are the pair addresses of board 1. The first byte alone raises no event; the
    // second completes 0x1234.
    bus.Write(qsim::Link::Usb, 0, 0xD1, 0x12);
    bus.Write(qsim::Link::Usb, 0, 0xD0, 0x34);
    EXPECT_EQ(bus.board(1).pairFirst, 0x12);
    EXPECT_EQ(bus.board(1).pairSecond, 0x34);
    EXPECT_EQ(machine_->Events(Unit::PairDirect), (std::vector<Latched>{{0, 1, Unit::PairDirect, 0x1234, 0}}));

    BusDriver d{bus, 0};
    // Register 6 is cleared first so that the closing 0x05 is a rising strobe. The pulse on
    // register 5 bit 7 separates the two bytes, and the byte shifted first becomes the high one:
    // 0xA5 then 0x3C gives 0xA53C.
    d.Reg(6, 0x00);
    d.Shift(0xA5);
    d.Reg(5, 0x00);
    d.Reg(5, 0x80);  // between the bytes
    d.Reg(5, 0x00);
    d.Shift(0x3C);
    d.Reg(6, 0x05);
    EXPECT_EQ(machine_->Events(Unit::PairSerial), (std::vector<Latched>{{0, 0, Unit::PairSerial, 0xA53C, 0}}));
    d.Reg(6, 0x05);
    EXPECT_EQ(machine_->Events(Unit::PairSerial).size(), 1u) << "one pair per strobe";
}

}  // namespace
