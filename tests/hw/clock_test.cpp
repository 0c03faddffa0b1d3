// Sample clock: synthesiser words, dividers, clock source and the
// clock-qualifier RAM, checked through what the simulated boards decoded.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hw/clock.h"
#include "hw_fixture.h"
#include "start_fixture.h"

namespace {

using namespace quintar::hw;
using hwtest::HwTest;

// The rate table as the boards expect it, kept here apart from the
// library's: period, word, dividers 1 and 2, the same with memory variant 3,
// and the clock-source field with the internal clock (-1: "-" / unchanged).
struct Rate {
    // Sample period in nanoseconds with the internal clock; GetRateNS must return exactly this
    // number.
    double ns;
    uint32_t word;
    // -1 means that the second counter must not be loaded at all, which is not the same as loading
    // 0.
    int32_t div1, div2;
    uint32_t word3;
    int32_t div1v3, div2v3;
    int field;
};
// The word shared by the slower rates, which differ only in their dividers.
constexpr uint32_t S = 0x1D2D88;
// With this word the period is 100 ns times both dividers: rate 28 is 100 x 50000 x 4 = 20 ms.
// With variant 3 the step is 50 ns, so the product doubles: 50 x 50000 x 8. The first divider goes
// no higher than 50000, and the second takes the rest. Codes 12, 14, 16, 18 and 20 load zeros and
// leave the clock source alone.
constexpr Rate kRates[34] = {
    {2, 0x3FD412, 0, -1, 0x3FD412, 0, -1, 1},       {2.5, 0x2D7C08, 0, -1, 0x2D7C08, 0, -1, 1},
    {4, 0x3FD412, 0, -1, 0x3FD412, 0, -1, 1},       {5, 0x2D7C08, 0, -1, 0x2D7C08, 0, -1, 1},
    {10, 0x2D7C08, 0, -1, 0x08B408, 0, -1, 1},      {20, 0x08B408, 0, -1, 0x08B488, 0, -1, 1},
    {50, 0x1D2D08, 0, -1, 0x1D2D88, 0, -1, 1},      {100, S, 1, -1, 0x1D2E08, 1, -1, 1},
    {200, S, 2, -1, S, 4, -1, 3},                   {500, S, 5, -1, S, 10, -1, 3},
    {1000, S, 10, -1, S, 20, -1, 3},                {2000, S, 20, -1, S, 40, -1, 3},
    {4000, 0, 0, -1, 0, 0, -1, -1},                 {5000, S, 50, -1, S, 100, -1, 3},
    {8000, 0, 0, -1, 0, 0, -1, -1},                 {10000, S, 100, -1, S, 200, -1, 3},
    {16000, 0, 0, -1, 0, 0, -1, -1},                {20000, S, 200, -1, S, 400, -1, 3},
    {32000, 0, 0, -1, 0, 0, -1, -1},                {50000, S, 500, -1, S, 1000, -1, 3},
    {64000, 0, 0, -1, 0, 0, -1, -1},                {100000, S, 1000, -1, S, 2000, -1, 3},
    {200000, S, 2000, -1, S, 4000, -1, 3},          {500000, S, 5000, -1, S, 10000, -1, 3},
    {1000000, S, 10000, -1, S, 20000, -1, 3},       {2000000, S, 20000, -1, S, 40000, -1, 3},
    {5000000, S, 50000, -1, S, 50000, 2, 3},        {10000000, S, 50000, 2, S, 50000, 4, 5},
    {20000000, S, 50000, 4, S, 50000, 8, 5},        {50000000, S, 50000, 10, S, 50000, 20, 5},
    {100000000, S, 50000, 20, S, 50000, 40, 5},     {200000000, S, 50000, 40, S, 50000, 80, 5},
    {500000000, S, 50000, 100, S, 50000, 200, 5},   {1000000000, S, 50000, 200, S, 50000, 400, 5},
};

// 6 is none of the fields 1, 3 and 5 used in the table, so a code that writes the field cannot be
// taken for one that leaves it.
constexpr uint8_t kFieldBefore = 6;  // preset, to see which codes leave the field

// Fixture that calls SetClock directly. Boards prepares one configuration without a search, Run
// programs the clock and flushes the queue, and Board0 shows the decoded result.
class Clock : public HwTest {
protected:
    // Boards of `code` behind the bridge, as detection leaves them; latch A
    // of board 0 preset to field 6.
    void Boards(int code) {
        Install(qsim::MachineSetup::Usb(code));
        UseBridge();
        Tables();
        directBoard = 1;
        shadow[8 * 4 + 0] = kFieldBefore << 5;
        // All places are don't-care, so no term takes part unless a test writes one.
        std::memset(terms, 'X', sizeof terms);
        Board0().qualifierRam.fill(1);  // so that the clearing shows
    }
    // Programs one board. The defaults choose the internal clock and polarity 0; the last argument
    // of SetClock, 0 here, is the skip flag.
    void Run(uint8_t rate, uint8_t variant, uint8_t model, uint8_t clockMode = 0, uint8_t polarity = 0) {
        EXPECT_EQ(SetClock(1, variant, 0, table, shadow, rate, model, clockMode, polarity, terms, 0), 1);
        UsbFlushQueue();
        EXPECT_TRUE(m->protocolErrors.empty());
    }
    qsim::BoardState &Board0() { return m->BridgeBus().board(0); }
    // Sixteen terms at a stride of 9 bytes; the tests fill the first 8 of a term, one for each
    // bit.
    uint8_t terms[16 * 9] = {};
};

TEST_F(Clock, EveryRateCodeAndBothVariantsLoadTheTable) {
    for (uint8_t variant : {0, 3}) {
        for (uint8_t rate = 0; rate < 34; ++rate) {
            SCOPED_TRACE(testing::Message() << "rate " << int(rate) << " variant " << int(variant));
            const Rate &row = kRates[rate];
            const bool deep = variant == 3;
            // Set up anew for each code, so that a counter loaded for one code cannot pass as
            // loaded for the next.
            Boards(15);
            Run(rate, variant, 15);
            const qsim::BoardState &b = Board0();
            EXPECT_EQ(b.synthLatchA.word, 0x14EF08u) << "the start word through latch A";
            EXPECT_EQ(b.synthRate.word, deep ? row.word3 : row.word);
            EXPECT_TRUE(b.counter[0].loaded);
            EXPECT_EQ(b.counter[0].count, deep ? row.div1v3 : row.div1);
            const int32_t div2 = deep ? row.div2v3 : row.div2;
            EXPECT_EQ(b.counter[1].loaded, div2 >= 0);
            if (div2 >= 0) {
                EXPECT_EQ(b.counter[1].count, div2);
            }
            // Rate 26 is the one code whose second divider depends on the variant: 5 ms is 100 x
            // 50000 but 50 x 50000 x 2. With the second counter in use the source is field 5
            // instead of 3.
            const int field = deep && rate == 26 ? 5 : row.field;
            EXPECT_EQ(b.ClockSourceField(), field < 0 ? kFieldBefore : field);
            // An exact comparison is fine here, as the periods, 2.5 included, have exact binary
            // values.
            EXPECT_EQ(GetRateNS(0, rate), row.ns);
        }
    }
}

// Outside mode 0 the rate code has no say: mode 5 gives 10 ns and modes 1, 2 and 7 give 0, as
// there is no known period. In mode 0, code 34, one past the table, falls back to 10 ns. The
// deadline in Capture is worked out from such periods.
TEST_F(Clock, RatesOfOtherClockModes) {
    EXPECT_EQ(GetRateNS(1, 13), 0.0);
    EXPECT_EQ(GetRateNS(2, 0), 0.0);
    EXPECT_EQ(GetRateNS(5, 13), 10.0);
    EXPECT_EQ(GetRateNS(0, 34), 10.0);
    EXPECT_EQ(GetRateNS(7, 33), 0.0);
}

// Boards without latch registers take divider 2 in counter 2 through the
// shift path, except at rate 26 with variant 3.
TEST_F(Clock, SecondDividerOnBoardsWithoutLatchRegisters) {
    struct Row {
        uint8_t rate, variant;
        // Zero-based index of the counter that must take the second divider.
        int counter;
        uint16_t count;
    };
    const Row rows[] = {{28, 0, 2, 4}, {28, 3, 2, 8}, {26, 3, 1, 2}, {33, 0, 2, 200}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "rate " << int(r.rate) << " variant " << int(r.variant));
        // Code 5 is one of the boards without latch registers.
        Boards(5);
        Run(r.rate, r.variant, 5);
        const qsim::BoardState &b = Board0();
        EXPECT_EQ(b.counter[0].count, 50000);
        EXPECT_TRUE(b.counter[static_cast<std::size_t>(r.counter)].loaded);
        EXPECT_EQ(b.counter[static_cast<std::size_t>(r.counter)].count, r.count);
        // 3 - counter turns 1 into 2 and 2 into 1, so this checks that the other counter stayed
        // empty.
        EXPECT_FALSE(b.counter[static_cast<std::size_t>(3 - r.counter)].loaded);
    }
}

TEST_F(Clock, ClockModesChooseTheSource) {
    struct Row {
        uint8_t mode;
        uint8_t field;
        bool reg3Bit1, reg2Bit5, reg4Bit0;
    };
    // Mode 4 clears bits 2 and 5 of register 2; modes 5 and 6 end with both set. Mode 5 leaves the
    // clock-source field at its preset.
    const Row rows[] = {
        {1, 0, false, false, true}, {2, 2, false, false, true}, {3, 6, false, false, false},
        {4, 4, true, false, false}, {5, kFieldBefore, true, true, true},  {6, 4, false, true, false},
        {7, 7, false, false, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(int(r.mode));
        Boards(15);
        shadow[2 * 4] = 0x24;  // register 2 bits 2 and 5 set before
        Run(13, 0, 15, r.mode);
        const qsim::BoardState &b = Board0();
        EXPECT_EQ(b.ClockSourceField(), r.field);
        EXPECT_EQ((b.reg[3] & 0x02) != 0, r.reg3Bit1);
        // Register 2 is checked for modes 4 to 6 only; in the other rows the false for bit 5
        // carries no meaning.
        if (r.mode >= 4 && r.mode <= 6) {
            EXPECT_EQ((b.reg[2] & 0x20) != 0, r.reg2Bit5);
            EXPECT_EQ((b.reg[2] & 0x04) != 0, r.mode != 4);
        }
        EXPECT_EQ((b.reg[4] & 0x01) != 0, r.reg4Bit0);
        // Clock mode 5 clocks the rate word through latch A as well.
        EXPECT_EQ(b.synthLatchA.word, r.mode == 5 ? S : 0x14EF08u);
        EXPECT_EQ(b.synthRate.word, S);
    }
}

// Each of the 256 entries stands for one value of eight inputs. Polarity 0 marks the entries that
// meet at least one term, polarity 1 those that fail at least one.
TEST_F(Clock, QualifierRamFromTheTerms) {
    struct Row {
        const char *name;
        uint8_t polarity;
        std::vector<std::string> terms;  // the rest stay all 'X'
    };
    // The first character is bit 7. "1XXXXXXX" with polarity 1 marks the 128 entries below 0x80.
    // In the second row each term meets 64 entries and 16 meet both, so 112 are marked.
    const Row rows[] = {
        {"polarity 1, 1XXXXXXX: every entry with bit 7 clear", 1, {"1XXXXXXX"}},
        {"polarity 0, two terms", 0, {"10XXXXXX", "XXXXXX01"}},
        {"polarity 0, a don't-care term adds nothing", 0, {"XXXXXXXX"}},
        {"polarity 1, two terms: entries failing any", 1, {"0XXXXXX1", "XXX1XXXX"}},
        {"polarity 0, a term given later", 0, {"XXXXXXXX", "XXXXXXXX", "11110000"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Boards(15);
        for (std::size_t t = 0; t < r.terms.size(); ++t) std::memcpy(terms + 9 * t, r.terms[t].data(), 8);
        shadow[9 * 4] = 0x50;
        Run(13, 0, 15, 3, r.polarity);
        const qsim::BoardState &b = Board0();
        // Latch B all lanes off during the load, then back as it was.
        std::vector<uint32_t> latchB;
        for (const qsim::Latched &l : m->Events(qsim::Unit::LatchB)) latchB.push_back(l.value);
        EXPECT_EQ(latchB, (std::vector<uint32_t>{0xF8, 0x50}));
        EXPECT_EQ(b.latchB, 0x50);
        for (int e = 0; e < 256; ++e) {
            bool meetsAny = false, failsAny = false;
            for (const std::string &t : r.terms) {
                bool compared = false;
                for (char c : t) compared = compared || c == '0' || c == '1';
                // A term without a 0 or 1 is left out. Counted as met, it would mark all 256
                // entries at polarity 0.
                if (!compared) continue;
                const bool meets = hwtest::GroupMeets(reinterpret_cast<const uint8_t *>(t.data()), e);
                meetsAny = meetsAny || meets;
                failsAny = failsAny || !meets;
            }
            const bool expected = r.polarity == 0 ? meetsAny : failsAny;
            EXPECT_EQ(b.qualifierRam[static_cast<std::size_t>(e)], expected ? 1 : 0) << "entry " << e;
        }
        EXPECT_EQ(b.ClockSourceField(), 6);
    }
}

TEST_F(Clock, SkipReturnsAtOnceAndWritesNothing) {
    Boards(15);
    m->ClearLogs();
    EXPECT_EQ(SetClock(1, 0, 0, table, shadow, 13, 15, 0, 0, terms, 1), 1);
    EXPECT_EQ(usbQueueLen, 0u);
    // Flushed although the queue should be empty, so that anything sent late would still appear in
    // the bus log.
    UsbFlushQueue();
    EXPECT_TRUE(m->busLog.empty());
    EXPECT_EQ(shadow[8 * 4], kFieldBefore << 5) << "the clock source stays";
}

}  // namespace
