// A whole capture start as the program makes it, over the bridge and over
// an EPP port: what the boards hold afterwards.
#include <cstdint>
#include <cstring>
#include <vector>

#include "hw_fixture.h"
#include "start_fixture.h"

namespace {

using namespace quintar::hw;
using hwtest::GroupMeets;
using hwtest::GroupOffset;
using hwtest::HwTest;
using hwtest::StartArgs;
using Bytes = std::vector<uint8_t>;

// Ties a simulated machine to the board code that detection must return and to the lanes set as
// outputs. Lane 8 is board 1, k 3 (5 * 1 + 3). In the four-board place board 2 gets no output
// lane, so its buffers must stay empty.
struct Place {
    const char *name;
    qsim::MachineSetup machine;
    bool usb;
    int code;
    std::vector<int> outputLanes;  // lane indexes 5b + k
};

class FullStart : public HwTest {
protected:
    qsim::Bus &Bus(const Place &s) { return s.usb ? m->BridgeBus() : *m->PortBus(0x378); }
    Bytes Plane(int p, int32_t n) { return Bytes(a.Plane(p), a.Plane(p) + n); }
    // Builds the order expected from paired lanes: byte i of plane p, then byte i of plane q, 2n
    // bytes in all.
    Bytes Interleave(int p, int q, int32_t n) {
        Bytes out;
        for (int32_t i = 0; i < n; ++i) {
            out.push_back(a.Plane(p)[i]);
            out.push_back(a.Plane(q)[i]);
        }
        return out;
    }
    StartArgs a;
};

TEST_F(FullStart, TheBoardsHoldWhatTheSettingsAskFor) {
    const Place setups[] = {
        {"four boards of code 15 behind the bridge", qsim::MachineSetup::Usb(15), true, 15, {0, 1, 7, 8, 19}},
        {"one board of code 13 on EPP", qsim::MachineSetup::Port(0x378, true, 13), false, 13, {0, 1, 4}},
    };
    for (const Place &s : setups) {
        SCOPED_TRACE(s.name);
        Install(s.machine);
        // A fresh set of arguments, so that the port, the podMode zeros and the cleared outputFlag
        // of the previous place do not carry over.
        a = StartArgs();
        uint8_t state[2048] = {};
        uint8_t found = 0;
        ASSERT_EQ(FindBoard1(&a.port, table, shadow, 0, &found, 0, 1, state), s.code);
        m->ClearLogs();
        const int boards = Bus(s).setup().count;

        // The settings of one acquisition.
        a.boards = boards;
        a.model = static_cast<uint8_t>(s.code);
        a.laneCount = static_cast<uint8_t>(5 * boards);
        a.rate = 10;
        a.trigPos = 1000;
        // The latch is expected to hold 0xFB, the complement of 4, one less than this count.
        a.count = 5;
        a.qualifier = 0;
        a.trigPolarity = 1;
        a.outputMode = 1;
        a.outputFlag = 1;
        for (int lane : s.outputLanes) a.podMode[lane] = 0;
        // An entry holds the word number plus one. Index 0 shows up below as level 0, index 3 as
        // level 3.
        a.sequence[0] = 3;  // word 2
        a.sequence[3] = 6;  // word 5
        const char *patterns[] = {"1XXXXXX0", "01X1XXXX", "XXXXXXXX", "10000001", "X1X0X1X0"};
        for (int b = 0; b < boards; ++b) {
            for (int g = 0; g < 5; ++g) {
                // The two words step through the patterns at different rates, so on groups 0 to 3
                // they differ and a swap of the two RAM addresses shows. On group 4 both pick the
                // same pattern, (b + 4) % 5.
                a.Word(2, b, g, patterns[(b + g) % 5]);
                a.Word(5, b, g, patterns[(b + 2 * g + 1) % 5]);
            }
        }
        for (int i = 0; i < 12; ++i) a.thresholds[i] = static_cast<int16_t>(0x10 * (i + 1));
        for (int p = 0; p < 24; ++p) {
            // The start value p * 41 differs modulo 256 for each of the 24 planes, so data from a
            // wrong plane fails at its first byte.
            for (int32_t i = 0; i < 8192; ++i) a.Plane(p)[i] = static_cast<uint8_t>(p * 41 + i * 3);
        }

        EXPECT_EQ(a.Start(table, shadow), 1);
        UsbFlushQueue();  // as the first status poll does
        EXPECT_TRUE(m->protocolErrors.empty()) << m->protocolErrors.front();
        for (const qsim::UsbEvent &e : m->Requests(0x83)) EXPECT_LE(e.data.size(), 64u);
        // The start clears the flag through the pointer it is given; the second start below relies
        // on that.
        EXPECT_EQ(a.outputFlag, 0);

        // Clock: rate 10 is the word 0x1D2D88, divider 10, field 3.
        const qsim::BoardState &b0 = Bus(s).board(0);
        EXPECT_EQ(b0.synthRate.word, 0x1D2D88u);
        EXPECT_EQ(b0.synthLatchA.word, 0x14EF08u);
        EXPECT_EQ(b0.counter[0].count, 10);
        EXPECT_FALSE(b0.counter[1].loaded);
        EXPECT_EQ(b0.ClockSourceField(), 3);
        // Count 5 inverted, qualifier 0, polarity flag 1, capture counter
        // (1000 + 16) / 2 in the variant 0 window, memory variant 0.
        EXPECT_EQ(b0.countLatch, 0xFB);
        EXPECT_EQ(b0.reg[3] & 0x98, 0x18);
        EXPECT_EQ(b0.reg[1] & 0x08, 0);
        // 1016 / 2 is 508, or 0x1FC; the remaining 0x3F000 comes from the window.
        EXPECT_EQ(b0.captureCounter, 0x3F1FCu);
        EXPECT_EQ(b0.pairFirst & 0x24, 0);

        // Collects the Arm and Force latches of board 0 in log order; a Force or a second Arm
        // would make the list differ.
        std::vector<uint32_t> arms;
        for (const qsim::Latched &l : m->latched) {
            if (l.board == 0 && (l.unit == qsim::Unit::Arm || l.unit == qsim::Unit::Force)) {
                arms.push_back(static_cast<uint32_t>(l.unit));
            }
        }
        EXPECT_EQ(arms, std::vector<uint32_t>{static_cast<uint32_t>(qsim::Unit::Arm)}) << "armed, waiting";

        for (int b = 0; b < boards; ++b) {
            SCOPED_TRACE(testing::Message() << "board " << b);
            const qsim::BoardState &st = Bus(s).board(b);
            // Each board takes three thresholds and stores them complemented at 4, 2 and 1: board
            // 3 takes 0xA0, 0xB0 and 0xC0 and holds 0x5F, 0x4F and 0x3F.
            EXPECT_EQ(st.serial.at(4), static_cast<uint8_t>(~(0x10 * (3 * b + 1))));
            EXPECT_EQ(st.serial.at(2), static_cast<uint8_t>(~(0x10 * (3 * b + 2))));
            EXPECT_EQ(st.serial.at(1), static_cast<uint8_t>(~(0x10 * (3 * b + 3))));

            // Level 3 (word 5) at address 15, level 0 (word 2) at 14.
            for (int e = 0; e < 256; ++e) {
                for (const auto &[address, word] : {std::pair{15, 5}, std::pair{14, 2}}) {
                    // Bits 0 and 1 are set in every entry, bit 3 + g when group g meets its
                    // pattern. On board 0, word 2, entry 0x81 meets groups 2 and 3, which gives
                    // 0x03 | 0x20 | 0x40 = 0x63.
                    uint8_t d = 0x03;
                    for (int g = 0; g < 5; ++g) {
                        if (GroupMeets(a.text + GroupOffset(word, b, g), e)) d |= 0x08 << g;
                    }
                    ASSERT_EQ(st.triggerRam[static_cast<std::size_t>(address)][static_cast<std::size_t>(e)], d)
                        << "address " << address << " entry " << e;
                }
            }

            // Enables and output data of the output lanes.
            const auto output = [&](int k) { return a.podMode[5 * b + k] == 0; };
            EXPECT_EQ((st.reg[6] & 0x20) != 0, output(1));
            EXPECT_EQ((st.reg[6] & 0x40) != 0, output(3));
            EXPECT_EQ((st.reg[1] & 0x04) != 0, output(4));
            const int p = 5 * b;
            if (output(0)) {
                Bytes expected = Interleave(p, p + 1, 8192);
                // Over EPP the first byte pair arrives twice, so 16386 bytes instead of 16384.
                if (!s.usb) expected.insert(expected.begin(), {a.Plane(p)[0], a.Plane(p + 1)[0]});
                EXPECT_EQ(st.outputData[0], expected);
            } else {
                EXPECT_TRUE(st.outputData[0].empty());
            }
            if (output(2)) {
                EXPECT_EQ(st.outputData[2], Interleave(p + 2, p + 3, 8192));
            } else {
                EXPECT_TRUE(st.outputData[2].empty());
            }
            if (output(4)) {
                // This lane has no partner plane: the bridge delivers each byte once, EPP delivers
                // it twice in a row.
                EXPECT_EQ(st.outputData[4], s.usb ? Plane(p + 4, 8192) : Interleave(p + 4, p + 4, 8192));
            } else {
                EXPECT_TRUE(st.outputData[4].empty());
            }
        }

        // With the output-data flag cleared the next start loads no data.
        for (int b = 0; b < boards; ++b) {
            for (auto &d : Bus(s).board(b).outputData) d.clear();
        }
        m->ClearLogs();
        EXPECT_EQ(a.Start(table, shadow), 1);
        UsbFlushQueue();
        for (const qsim::UsbEvent &e : m->usbLog) EXPECT_NE(e.kind, qsim::UsbEvent::BulkWrite);
        for (int b = 0; b < boards; ++b) {
            for (const auto &d : Bus(s).board(b).outputData) EXPECT_TRUE(d.empty());
        }
        EXPECT_TRUE(m->protocolErrors.empty());
        UsbCloseDevice();
    }
}

}  // namespace
