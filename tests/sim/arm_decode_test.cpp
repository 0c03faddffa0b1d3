// The decoders of what a capture start loads into the boards: trigger and
// clock-qualifier RAMs, the register 7 latches, the capture counter, output
// data, the arm and force edges.
#include <cstdint>
#include <vector>

#include "sim_fixture.h"

namespace {

using qsim::Latched;
using qsim::Unit;
using simtest::BusDriver;
using simtest::SimTest;

class SimArm : public SimTest {
protected:
    qsim::Bus &Boards(int code) { return Install(qsim::MachineSetup::Usb(code))->BridgeBus(); }
};

TEST_F(SimArm, TriggerRamTakesEntriesInLoadMode2AtTheLevelAddressBoard0Latched) {
    qsim::Bus &bus = Boards(14);  // two boards
    BusDriver b0{bus, 0}, b1{bus, 1};
    const auto strobe = [](BusDriver &d, uint8_t entry, uint8_t data) {
        d.Reg(14, entry);
        d.Reg(4, data);
        d.Reg(4, static_cast<uint8_t>(data & 0xFD));
        d.Reg(4, data);
    };
    b0.Reg(4, 0x03);  // strobes idle high
    b1.Reg(4, 0x03);
    // Level address 9: register 7, then register 1 bit 3 falling in mode 0.
    b0.Reg(2, 0x00);
    b0.Reg(7, 9);
    b0.Reg(1, 0x08);
    b0.Reg(1, 0x00);
    EXPECT_EQ(bus.board(0).levelAddress, 9);
    b0.Reg(2, 0x10);
    strobe(b1, 0x33, 0xFB);
    strobe(b0, 0x34, 0x13);
    EXPECT_EQ(bus.board(1).triggerRam[9][0x33], 0xFB) << "board 1 at board 0's level address";
    EXPECT_EQ(bus.board(0).triggerRam[9][0x34], 0x13);

    b0.Reg(2, 0x18);  // not mode 2: no entry is written
    strobe(b1, 0x35, 0xFB);
    EXPECT_EQ(bus.board(1).triggerRam[9][0x35], 0x00);
    EXPECT_EQ(bus.board(1).triggerRamWrites[9], 1u);

    // Mode 1 takes the count.
    b0.Reg(2, 0x08);
    b0.Reg(7, 0xF6);
    b0.Reg(1, 0x08);
    b0.Reg(1, 0x08);  // no edge
    b0.Reg(1, 0x00);
    EXPECT_EQ(bus.board(0).countLatch, 0xF6);
    EXPECT_EQ(bus.board(0).levelAddress, 9);
    EXPECT_EQ(machine_->Events(Unit::Reg7Latch),
              (std::vector<Latched>{{0, 0, Unit::Reg7Latch, 9, 0x00}, {0, 0, Unit::Reg7Latch, 0xF6, 0x08}}));
}

TEST_F(SimArm, QualifierRamNeedsTheLoadEnableAndTheHeldClock) {
    BusDriver d{Boards(13)};
    const auto write = [&](uint8_t entry, bool one) {
        const uint8_t data = one ? 0x0B : 0x03;
        d.Reg(14, entry);
        d.Reg(4, data);
        d.Reg(4, static_cast<uint8_t>(data & 0xFE));
        d.Reg(4, data);
    };
    d.Reg(4, 0x03);   // strobe idle high
    d.Reg(12, 0xE4);  // latch A: field 7, bit 2
    write(0x81, true);
    write(0x82, true);
    write(0x82, false);
    d.Reg(12, 0x64);  // field 3
    write(0x83, true);
    d.Reg(12, 0xE0);  // no load enable
    write(0x84, true);
    const qsim::BoardState &s = d.bus.board(0);
    EXPECT_EQ(s.qualifierRam[0x81], 1);
    EXPECT_EQ(s.qualifierRam[0x82], 0);
    EXPECT_EQ(s.qualifierRam[0x83], 0);
    EXPECT_EQ(s.qualifierRam[0x84], 0);
    EXPECT_EQ(s.qualifierRamWrites, 3u);
}

TEST_F(SimArm, CaptureCounterShiftsWhileThePairSaysLoad) {
    qsim::Bus &bus = Boards(15);
    BusDriver d{bus};
    const auto pair = [&](uint8_t first) {
        bus.Write(qsim::Link::Usb, 0, 0xE1, first);
        bus.Write(qsim::Link::Usb, 0, 0xE0, 0);
    };
    const uint32_t x = 0x2B5A7;
    d.Reg(4, 0x08);
    pair(0x09);  // held clear
    d.Reg(4, 0x08);
    pair(0x01);  // shifting
    d.Reg(4, 0x08);  // the lead bit
    for (int bit = 17; bit >= 0; --bit) d.Reg(4, static_cast<uint8_t>(((x >> bit) & 1) << 3));
    // A clock of the byte shift path: its data bit is not the counter's,
    // and the shifting ends.
    d.Reg(6, 0x00);
    d.Reg(4, 0x08);
    d.Reg(6, 0x80);
    d.Reg(4, 0x00);
    pair(0x00);  // loads
    const qsim::BoardState &s = bus.board(0);
    EXPECT_EQ(s.captureCounter, x);
    EXPECT_EQ(s.captureLead, 1);
    EXPECT_EQ(s.captureBits, 19u);
    EXPECT_EQ(machine_->Events(Unit::CaptureCounter), (std::vector<Latched>{{0, 0, Unit::CaptureCounter, x, 19}}));
    pair(0x00);
    EXPECT_EQ(machine_->Events(Unit::CaptureCounter).size(), 1u) << "one load per window";
}

TEST_F(SimArm, SerialPairIsTakenOnceTheSecondByteIsIn) {
    BusDriver d{Boards(15)};
    // Bits 0 and 2 of register 6 stay set all through, as after an earlier
    // serial pair.
    const auto shift = [&](uint8_t v) {
        for (int bit = 7; bit >= 0; --bit) {
            d.Reg(4, static_cast<uint8_t>(((v >> bit) & 1) << 3));
            d.Reg(6, 0x05);
            d.Reg(6, 0x85);
        }
    };
    shift(0x5A);
    d.Reg(5, 0x00);
    d.Reg(5, 0x80);
    d.Reg(5, 0x00);
    shift(0xC3);
    d.Reg(6, 0x85);
    EXPECT_EQ(machine_->Events(Unit::PairSerial), (std::vector<Latched>{{0, 0, Unit::PairSerial, 0x5AC3, 0}}));
}

TEST_F(SimArm, OutputDataGoesToTheOneLaneLatchBSelects) {
    {
        BusDriver d{Boards(15)};
        const auto &data = d.bus.board(0).outputData;
        d.Reg(13, 0xDF);  // lane pair 2, 3
        for (uint8_t v : {1, 2, 3}) d.Reg(14, v);
        EXPECT_EQ(data[2], (std::vector<uint8_t>{1, 2, 3}));
        d.Reg(13, 0xF8);  // none
        d.Reg(14, 9);
        d.Reg(13, 0x00);  // all
        d.Reg(14, 9);
        d.Reg(13, 0x9F);  // lane 2 (lane 1's bit does not count for pairs)
        EXPECT_EQ(data[2], (std::vector<uint8_t>{1, 2, 3})) << "selected again, no data yet";
        d.Reg(14, 7);
        EXPECT_EQ(data[2], (std::vector<uint8_t>{7})) << "a new run";
        for (int lane : {0, 1, 3, 4}) EXPECT_TRUE(data[static_cast<std::size_t>(lane)].empty());
    }
    {
        // Generation 1: the lane's strobe in register 4 takes register 0.
        BusDriver d{Boards(3)};
        d.Reg(0, 0xB8);  // latch B: lane 1
        d.Reg(2, 0x00);
        d.Reg(2, 0x04);
        for (uint8_t v : {0x55, 0x66}) {
            d.Reg(0, v);
            d.Reg(4, 0x00);
            d.Reg(4, 0x40);
        }
        d.Reg(0, 0x77);
        d.Reg(4, 0x00);
        d.Reg(4, 0x20);  // lane 4's strobe
        EXPECT_EQ(d.bus.board(0).outputData[1], (std::vector<uint8_t>{0x55, 0x66}));
        EXPECT_TRUE(d.bus.board(0).outputData[4].empty());
    }
}

TEST_F(SimArm, ArmAndForceEdges) {
    BusDriver d{Boards(13)};
    d.Reg(3, 0x20);
    d.Reg(5, 0x00);
    d.Reg(5, 0x02);  // start strobe
    d.Reg(5, 0x02);
    d.Reg(3, 0x40);  // forced
    d.Reg(3, 0x41);
    d.Reg(3, 0x60);  // both bits: not a force
    d.Reg(3, 0x40);
    std::vector<Latched> edges;
    for (const Latched &l : machine_->latched) {
        if (l.unit == Unit::Arm || l.unit == Unit::Force) edges.push_back(l);
    }
    EXPECT_EQ(edges, (std::vector<Latched>{{0, 0, Unit::Arm, 0x20, 0},
                                           {0, 0, Unit::Force, 0x40, 0},
                                           {0, 0, Unit::Force, 0x40, 0}}));
}

TEST_F(SimArm, Registers8To11AreTheCounterChipOnGeneration1Too) {
    BusDriver d{Boards(3)};
    d.Reg(11, 0x36);
    d.Reg(8, 0x10);
    d.Reg(8, 0x27);
    EXPECT_EQ(d.bus.board(0).counter[0].count, 0x2710);
}

}  // namespace
