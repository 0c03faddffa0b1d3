// The simulated parallel ports: presence, echo, SPP cycles from control
// edges, EPP cycles.
#include <cstdint>

#include "sim_fixture.h"

namespace {

using qsim::BusCycle;
using qsim::Link;
using simtest::SimTest;

class SimPorts : public SimTest {};

TEST_F(SimPorts, AbsentPortsReadFFAndPresentOnesEchoWithBit5Clear) {
    auto m = Install(qsim::MachineSetup::Port(0x378, true, 13));
    EXPECT_TRUE(qsys::PortsAvailable());
    for (uint16_t absent : {0x278, 0x27C, 0x3BC, 0x3BE}) {
        qsys::PortOut(absent, 0x55);
        EXPECT_EQ(qsys::PortIn(absent), 0xFF) << absent;
    }
    qsys::PortOut(0x37A, 0x04);
    qsys::PortOut(0x378, 0x55);
    EXPECT_EQ(qsys::PortIn(0x378), 0x55);
    qsys::PortOut(0x378, 0xAA);
    EXPECT_EQ(qsys::PortIn(0x378), 0xAA);
    qsys::PortOut(0x37A, 0x24);  // data lines in: nothing driven yet
    EXPECT_EQ(qsys::PortIn(0x378), 0xFF);
    EXPECT_EQ(m->portLog.size(), 15u);
    EXPECT_TRUE(m->busLog.empty());
}

TEST_F(SimPorts, NoPortAccessWithoutPortsUnlessGranted) {
    Install(qsim::MachineSetup::Usb(1));
    EXPECT_FALSE(qsys::PortsAvailable());
    qsim::MachineSetup s = qsim::MachineSetup::Empty();
    s.portAccess = true;
    Install(s);
    EXPECT_TRUE(qsys::PortsAvailable());
    EXPECT_EQ(qsys::PortIn(0x378), 0xFF);
}

// An SPP write cycle and read cycle spelled out on the control register:
// bit 0 write direction, bit 3 address strobe, bit 1 data strobe, bit 5
// data lines in.
TEST_F(SimPorts, SppCyclesAreDecodedFromControlEdges) {
    for (bool epp : {false, true}) {
        SCOPED_TRACE(epp);
        auto m = Install(qsim::MachineSetup::Port(0x3BC, epp, 15));
        const uint16_t data = 0x3BC, control = 0x3BE;
        qsys::PortOut(control, 0xC5);
        qsys::PortOut(data, 0x35);       // board 1, register 5
        qsys::PortOut(control, 0xCD);    // address strobe
        qsys::PortOut(control, 0xCD);    // no edge, no cycle
        qsys::PortOut(control, 0xC5);
        qsys::PortOut(data, 0x77);
        qsys::PortOut(control, 0xC7);    // data strobe, write
        qsys::PortOut(control, 0xC5);
        EXPECT_EQ(m->PortBus(0x3BC)->board(1).reg[5], 0x77);

        qsys::PortOut(data, 0x12);
        qsys::PortOut(control, 0xE6);    // read cycle at the same address
        qsys::PortOut(control, 0xE6);
        EXPECT_EQ(qsys::PortIn(data), 0x12) << "the lines are still turning";
        EXPECT_EQ(qsys::PortIn(data), 0x77);
        EXPECT_EQ(qsys::PortIn(data), 0x77);
        qsys::PortOut(control, 0xE4);
        qsys::PortOut(control, 0xE6);    // turned before the strobe: no turning
        EXPECT_EQ(qsys::PortIn(data), 0x77);
        qsys::PortOut(control, 0xC5);
        EXPECT_EQ(qsys::PortIn(data), 0x12) << "bit 5 clear: the output latch";

        ASSERT_EQ(m->busLog.size(), 3u);
        const BusCycle& w = m->busLog[0];
        EXPECT_EQ(w.link, Link::Spp);
        EXPECT_EQ(w.port, 0x3BC);
        EXPECT_TRUE(w.write);
        EXPECT_EQ(w.board, 1);
        EXPECT_EQ(w.reg, 5);
        EXPECT_FALSE(m->busLog[1].write);
        EXPECT_EQ(m->busLog[1].value, 0x77);
    }
}

TEST_F(SimPorts, EppRegistersOnlyOnEppPorts) {
    for (bool epp : {true, false}) {
        SCOPED_TRACE(epp);
        auto m = Install(qsim::MachineSetup::Port(0x278, epp, 11));
        qsys::PortOut(0x27B, 0x23);
        qsys::PortOut(0x27C, 0x9C);
        EXPECT_EQ(m->PortBus(0x278)->board(0).reg[3], epp ? 0x9C : 0x00);
        qsys::PortOut(0x27B, 0x21);
        qsys::PortOut(0x27C, 0x01);
        EXPECT_EQ(qsys::PortIn(0x27C), epp ? 0xA2 : 0xFF);  // loop, variant bit 5, chain
        EXPECT_EQ(m->busLog.size(), epp ? 3u : 0u);
        if (epp) {
            EXPECT_EQ(m->busLog[0].link, Link::Epp);
        }
    }
}

}  // namespace
