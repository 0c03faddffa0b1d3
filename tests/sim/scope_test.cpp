// The simulated oscilloscope board: strobed register cycles on the parallel
// port, pairs over the bridge, the register 8 chains, the status byte and
// lines, and the read-out of an acquisition.
#include <cstdint>
#include <vector>

#include "platform/device.h"
#include "sim_fixture.h"

namespace {

using simtest::SimTest;

constexpr uint16_t kBase = 0x378;

class ScopeSim : public SimTest {
protected:
    qsim::ScopeBoard* Port(int units, bool epp = true, uint8_t options = 0) {
        qsim::ScopeSetup s;
        s.units = units;
        s.optionBits = options;
        return Port(s, epp);
    }
    qsim::ScopeBoard* Port(const qsim::ScopeSetup& s, bool epp) {
        auto m = Install(qsim::MachineSetup::ScopePort(kBase, epp, s));
        qsys::PortOut(kBase + 2, 0x04);
        return m->PortScope(kBase);
    }
    void Control(uint8_t v) { qsys::PortOut(kBase + 2, v); }
    void Select(uint8_t command) {
        qsys::PortOut(kBase, command);
        Control(0x0C);
        Control(0x04);
    }
    void Write(uint8_t command, uint8_t value) {
        Select(command);
        qsys::PortOut(kBase, value);
        Control(0x06);
        Control(0x04);
    }
    // 12 bits, most significant first, on register 8 of unit 0.
    void DacWord(uint16_t word) {
        for (int b = 11; b >= 0; --b) {
            const uint8_t data = ((word >> b) & 1) ? 0x40 : 0;
            Write(0xA8, data);
            Write(0xA8, data | 0x01);
        }
    }
};

TEST_F(ScopeSim, StrobedCyclesReachTheUnits) {
    qsim::ScopeBoard* b = Port(2);
    EXPECT_TRUE(b->powered());
    Write(0xB9, 0x5A);
    Write(0xA7, 0x11);
    EXPECT_EQ(b->unit(1).reg9, 0x5A);
    EXPECT_EQ(b->unit(0).reg7, 0x11);
    // The data strobe writes the lines it saw when asserted, even when they
    // change before its release.
    Select(0xAA);
    qsys::PortOut(kBase, 0x21);
    Control(0x06);
    qsys::PortOut(kBase, 0xFF);
    Control(0x0C);
    EXPECT_EQ(b->unit(0).regA, 0x21);
    // Units that do not exist and status commands take nothing.
    Write(0xD9, 0x77);
    Write(0xA6, 0x77);
    EXPECT_EQ(b->unit(3).reg9, 0);
    EXPECT_EQ(b->WritesTo(0xA6).size(), 0u);
    // Power follows control bit 2.
    Control(0x00);
    EXPECT_FALSE(b->powered());
}

TEST_F(ScopeSim, RegisterEightChains) {
    qsim::ScopeBoard* b = Port(1);
    // Relays: bit 4 rising shifts in bit 6.
    const uint16_t relays = 0x414B;
    for (int bit = 15; bit >= 0; --bit) {
        const uint8_t data = ((relays >> bit) & 1) ? 0x40 : 0;
        Write(0xA8, data);
        Write(0xA8, data | 0x10);
    }
    EXPECT_EQ(b->unit(0).relayWord, relays);
    // DACs: three words with bit 7 low, loaded on its rise.
    Write(0xA8, 0x00);
    DacWord(0xFFF);
    DacWord(0x206);
    DacWord(0x0CE);
    Write(0xA8, 0x80);
    const auto& u = b->unit(0);
    EXPECT_EQ(u.levelWord, 0xFFF);
    EXPECT_EQ(u.dacA, 0x206);
    EXPECT_EQ(u.dacB, 0x0CE);
    // A short frame loads nothing and is reported.
    Write(0xA8, 0x00);
    DacWord(0x123);
    Write(0xA8, 0x80);
    EXPECT_EQ(u.dacA, 0x206);
    ASSERT_EQ(b->Events(qsim::ScopeEvent::DacFrame).size(), 1u);
    EXPECT_EQ(b->Events(qsim::ScopeEvent::DacFrame)[0].a, 12u);
}

TEST_F(ScopeSim, StatusByteAndLines) {
    qsim::ScopeBoard* b = Port(2, true, 0x9);
    // Status byte through the EPP data port: option bits, echo of A bit 6.
    Write(0xBA, 0x40);
    Select(0xB6);
    EXPECT_EQ(qsys::PortIn(kBase + 4), 0x39);
    // The same byte in bidirectional mode after a read strobe.
    Write(0xBA, 0x00);
    Select(0xB6);
    Control(0x26);
    EXPECT_EQ(qsys::PortIn(kBase), 0x09);
    Control(0x04);
    // An absent unit reads 0xFF.
    Select(0xC6);
    EXPECT_EQ(qsys::PortIn(kBase + 4), 0xFF);
    // Status lines: bit 3 presence, bit 4 the data line while register 9
    // bit 0 loops it back, bit 7 the echo while register A bit 0 is clear.
    qsys::PortOut(kBase, 0xFF);
    EXPECT_EQ(qsys::PortIn(kBase + 1) & 0x18, 0x08);
    Write(0xA9, 0x01);
    qsys::PortOut(kBase, 0xFF);
    EXPECT_EQ(qsys::PortIn(kBase + 1) & 0x18, 0x18);
    Write(0xAA, 0x40);
    EXPECT_EQ(qsys::PortIn(kBase + 1) & 0x80, 0);
    Write(0xAA, 0x00);
    EXPECT_EQ(qsys::PortIn(kBase + 1) & 0x80, 0x80);
    // Register A bit 0 set: flag A (register 9 bit 0 set) or B.
    Write(0xAA, 0x01);
    EXPECT_EQ(qsys::PortIn(kBase + 1) & 0x80, 0);
    EXPECT_EQ(b->phase(), qsim::ScopeBoard::Phase::Idle);
}

TEST_F(ScopeSim, AcquisitionAndReadOutOverTheBridge) {
    qsim::ScopeSetup s;
    s.units = 1;
    s.logic[0] = 0x3C;
    s.logicTrace[0] = {0x11, 0x22, 0x33};
    s.converters[0].offset = {4, -4};
    auto m = Install(qsim::MachineSetup::ScopeUsb(s));
    ASSERT_NE(OpenBridge(), qsys::INVALID_HANDLE_VALUE);
    qsim::ScopeBoard* b = m->BridgeScope();
    // Arm (A bit 1 rising), force (register 9 bit 7 falling): done.
    ASSERT_TRUE(WriteReq(0x83, {0xA9, 0x80, 0xAA, 0x00, 0xAA, 0x02, 0xA9, 0x00}));
    EXPECT_EQ(b->phase(), qsim::ScopeBoard::Phase::Done);
    ASSERT_EQ(b->Events(qsim::ScopeEvent::Force).size(), 1u);
    // Status through request 0x84: bits 6 and 7 arrive inverted.
    ASSERT_TRUE(WriteReq(0x83, {0xAA, 0x01, 0xA6, 0x00}));
    EXPECT_EQ(ReadReq(0x84), 0x80 ^ 0xC0);
    // Read-out: A bit 0 clear, bits 4-3 = 10; register 8 bit 3 picks half 0.
    // With relays that select no gain stage the trace sits at mid-scale.
    std::vector<uint8_t> relays;
    for (int bit = 15; bit >= 0; --bit) {
        const uint8_t data = ((0x0007 >> bit) & 1) ? 0x40 : 0;
        relays.insert(relays.end(), {0xA8, data, 0xA8, static_cast<uint8_t>(data | 0x10)});
    }
    ASSERT_TRUE(WriteReq(0x83, relays));
    ASSERT_TRUE(WriteReq(0x83, {0xAA, 0x02, 0xA9, 0x80, 0xA9, 0x00}));  // arm and force again
    ASSERT_TRUE(WriteReq(0x83, {0xA8, 0x08, 0xAA, 0x10}));
    ASSERT_TRUE(WriteReq(0x83, {0xA6}));
    EXPECT_EQ(ReadReq(0x84) ^ 0xC0, 128 + 4);
    ASSERT_TRUE(WriteReq(0x83, {0xA8, 0x00, 0xA6, 0x00}));
    EXPECT_EQ(ReadReq(0x84) ^ 0xC0, 128 - 4);
    // The logic byte: samples 1, 3, ... of half 1 and 0, 2, ... of half 0
    // from the trace, the fixed byte past its end.
    ASSERT_TRUE(WriteReq(0x83, {0xAA, 0xD0, 0xA6, 0x00}));
    EXPECT_EQ(ReadReq(0x84) ^ 0xC0, 0x22);
    EXPECT_EQ(ReadReq(0x84) ^ 0xC0, 0x3C);
    ASSERT_TRUE(WriteReq(0x83, {0xA8, 0x08, 0xA6, 0x00}));
    EXPECT_EQ(ReadReq(0x84) ^ 0xC0, 0x11);
    EXPECT_EQ(ReadReq(0x84) ^ 0xC0, 0x33);
    EXPECT_EQ(ReadReq(0x84) ^ 0xC0, 0x3C);
    // The bridge's port latch (address 255) powers the board.
    ASSERT_TRUE(WriteReq(0x83, {0xFF, 0x04}));
    EXPECT_TRUE(b->powered());
    EXPECT_TRUE(m->protocolErrors.empty());
}

TEST_F(ScopeSim, ReadOutPathAndDriftingRampInput) {
    qsim::ScopeSetup s;
    s.units = 2;
    s.logic[1] = 0x5A;
    s.inputs[0].squareMillivolts = 40;  // 100 codes at 10 mV/div
    s.inputs[0].squarePeriod = 8;
    s.inputs[0].squareEdge = 4;
    s.drift = 0.25;
    qsim::ScopeBoard* b = Port(s, true);
    // Unit 0 channel A: 10 mV/div (low byte 0x3) on the x1 input (high byte
    // bits 6-5 = 10), its offset DAC at the word of mid-scale.
    for (int bit = 15; bit >= 0; --bit) {
        const uint8_t data = ((0x4003 >> bit) & 1) ? 0x40 : 0;
        Write(0xA8, data);
        Write(0xA8, data | 0x10);
    }
    Write(0xA8, 0x00);
    DacWord(0);
    DacWord(206);
    DacWord(0);
    Write(0xA8, 0x80);
    const auto record = [&] {
        Write(0xA9, 0x80);
        Write(0xAA, 0x00);
        Write(0xAA, 0x02);  // arm
        Write(0xA9, 0x00);  // force: the record completes at once
        EXPECT_EQ(b->phase(), qsim::ScopeBoard::Phase::Done);
        // EPP read cycles: unit 0 clocks the read-out with bits 4-2 = 100;
        // register 8 bit 3 picks half 0 (samples 0, 2, 4, ...).
        Write(0xA8, 0x08);
        Write(0xAA, 0x10);
        qsys::PortOut(kBase + 3, 0xA6);
        std::vector<int> v;
        for (int i = 0; i < 4; ++i) v.push_back(qsys::PortIn(kBase + 4));
        return v;
    };
    // Samples 0, 2, 4, 6 of a period of 8: the falling ramp from 228 at 0,
    // low from 4, the rising ramp from 4 (the half's dither is
    // ((i mod 8) - 3.5) / 8 on its i-th sample).
    EXPECT_EQ(record(), (std::vector<int>{228, 178, 128, 178}));
    // The next records see the input a quarter and half a sample earlier.
    EXPECT_EQ(record(), (std::vector<int>{221, 171, 134, 184}));
    EXPECT_EQ(record(), (std::vector<int>{215, 165, 140, 190}));
    EXPECT_TRUE(b->protocolErrors.empty());
    // Bits 4-2 = 101 clock the read-out by port strobes: an EPP read cycle
    // then finds nothing driving the lines.
    Write(0xAA, 0x14);
    qsys::PortOut(kBase + 3, 0xA6);
    EXPECT_EQ(qsys::PortIn(kBase + 4), 0xFF);
    EXPECT_EQ(b->protocolErrors.size(), 1u);
    // Unit 1 drives the parallel port with its bits 4-2 at 101, not at 100.
    Write(0xAA, 0x10);
    Write(0xBA, 0xD4);  // logic byte
    qsys::PortOut(kBase + 3, 0xB6);
    EXPECT_EQ(qsys::PortIn(kBase + 4), 0x5A);
    Write(0xBA, 0xD0);
    qsys::PortOut(kBase + 3, 0xB6);
    EXPECT_EQ(qsys::PortIn(kBase + 4), 0xFF);
    EXPECT_EQ(b->protocolErrors.size(), 2u);
}

}  // namespace
