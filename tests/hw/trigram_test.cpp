// Trigger RAM: the tables the boards hold after a load, compared with the
// test's own reading of the trigger pattern text.
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "hw/trigram.h"
#include "hw_fixture.h"
#include "start_fixture.h"

namespace {

using namespace quintar::hw;
using hwtest::GroupMeets;
using hwtest::GroupOffset;
using hwtest::HwTest;

// Loads the trigger tables from text, sequence and pod, and compares the RAM of the simulated
// boards with entries that Expected works out separately from the same text.
class TriggerRam : public HwTest {
protected:
    void SetUp() override {
        Install(qsim::MachineSetup::Usb(15));
        UseBridge();
        Tables();
        directBoard = 1;
        // An 'x' matches either bit value, so a test constrains just the groups it sets with Word.
        std::memset(text, 'x', sizeof text);
        std::memset(pod, 1, sizeof pod);
    }
    uint8_t Load(uint8_t model = 15, uint8_t rate = 5, uint8_t count = 1, uint8_t qualifier = 0) {
        const uint8_t result = LoadTriggerRam(Tables(), count, qualifier, model, 4, 20, sequence, 0, rate, text, pod, 0);
        // The bridge transport queues its writes; without this flush the boards could still lack
        // the end of the table when a test looks at them.
        UsbFlushQueue();
        EXPECT_TRUE(m->protocolErrors.empty());
        return result;
    }
    // Sets one group's pattern, which must have eight characters, one for each bit of the 256
    // entry addresses.
    void Word(int word, int board, int group, const char *chars) {
        std::memcpy(text + GroupOffset(word, board, group), chars, 8);
    }
    // The entry byte the boards should hold: bits 0 and 1, and bit 3 + g for
    // every group g the entry meets (groups switched off always meet).
    uint8_t Expected(int word, int board, int entry, const std::set<int> &off = {}) const {
        uint8_t d = 0x03;
        for (int g = 0; g < 5; ++g) {
            // Group 0 sets 0x08 and group 4 sets 0x80. An entry that meets all five groups is 0x03
            // + 0xF8 = 0xFB; one that meets none is 0x03.
            if (off.count(g) != 0 || GroupMeets(text + GroupOffset(word, board, g), entry)) d |= 0x08 << g;
        }
        return d;
    }
    // Checks all 256 entries on each of the four boards. A failed ASSERT leaves just this
    // function, so the calling test goes on.
    void ExpectLevel(int address, int word, const std::set<int> &off = {}) {
        for (int b = 0; b < 4; ++b) {
            const qsim::BoardState &s = m->BridgeBus().board(b);
            for (int e = 0; e < 256; ++e) {
                ASSERT_EQ(s.triggerRam[static_cast<std::size_t>(address)][static_cast<std::size_t>(e)],
                          Expected(word, b, e, off))
                    << "address " << address << " board " << b << " entry " << e;
            }
        }
    }
    // Values latched into register 7 of board 0 in the given mode, in order. The tests find the
    // table addresses under mode 0x00 and the event count under mode 0x08.
    std::vector<uint32_t> Reg7Latches(uint32_t mode) const {
        std::vector<uint32_t> out;
        for (const qsim::Latched &l : m->Events(qsim::Unit::Reg7Latch)) {
            if (l.board == 0 && l.arg == mode) out.push_back(l.value);
        }
        return out;
    }
    uint8_t text[2945] = {};
    uint8_t sequence[16] = {};
    uint8_t pod[20] = {};
};

TEST_F(TriggerRam, NoUsedLevelLoadsNothing) {
    // The word has a pattern, but sequence is all 0, so no level refers to it.
    Word(0, 0, 0, "11111111");
    EXPECT_EQ(Load(), kNoTriggerCondition);
    for (int b = 0; b < 4; ++b) {
        for (std::size_t writes : m->BridgeBus().board(b).triggerRamWrites) EXPECT_EQ(writes, 0u);
    }
    EXPECT_TRUE(Reg7Latches(0x00).empty());
    // The count is latched even when no table is loaded: a count of 1 gives 256 - 1 = 0xFF.
    EXPECT_EQ(Reg7Latches(0x08), std::vector<uint32_t>{0xFF});
}

TEST_F(TriggerRam, UsedLevelsLoadFromAddress15Down) {
    // Levels 0, 1 and 2 use words 3, 7 and 9; every board its own pattern.
    sequence[0] = 4;
    sequence[1] = 8;
    sequence[2] = 10;
    const char *patterns[] = {"1XXXXXX0", "0101XXXX", "XXXX1111", "10000001", "X1X0X1X0"};
    for (int word : {3, 7, 9}) {
        for (int b = 0; b < 4; ++b) {
            // Neighbouring words, boards and groups get different patterns, so a mix-up shows in
            // the tables. Word 3, board 0, group 0 takes pattern 3, "10000001".
            for (int g = 0; g < 5; ++g) Word(word, b, g, patterns[(word + b + g) % 5]);
        }
    }
    EXPECT_EQ(Load(), kTriggerCondition);
    EXPECT_EQ(Reg7Latches(0x00), (std::vector<uint32_t>{15, 14, 13})) << "level 2 first";
    ExpectLevel(15, 9);
    ExpectLevel(14, 7);
    ExpectLevel(13, 3);
    for (int address = 0; address < 13; ++address) {
        EXPECT_EQ(m->BridgeBus().board(0).triggerRamWrites[static_cast<std::size_t>(address)], 0u);
    }
    // Register 0 of each board: 0 before each table, then every entry
    // address along with register 14.
    std::vector<uint8_t> level = {0};
    for (int e = 0; e < 256; ++e) level.push_back(static_cast<uint8_t>(e));
    std::vector<uint8_t> want;
    // Three tables of 257 writes each, so every board must see exactly 771 writes to register 0.
    for (int i = 0; i < 3; ++i) want.insert(want.end(), level.begin(), level.end());
    for (int b = 0; b < 4; ++b) {
        std::vector<uint8_t> reg0;
        for (const qsim::BusCycle &c : m->BoardCycles()) {
            if (c.write && c.board == b && c.reg == 0) reg0.push_back(c.value);
        }
        EXPECT_EQ(reg0, want) << "board " << b;
    }
}

TEST_F(TriggerRam, Register7EndsAsTheInvertedCountAndRegister3TakesTheQualifier) {
    struct Row {
        uint8_t count, qualifier, reg7, reg3Mode;
    };
    // Register 7 takes 256 - count: 10 gives 0xF6. Qualifier 3 forces 0xFF whatever the count, as
    // the row with 255 shows, which would otherwise give 0x01. Qualifiers 0 and 1 select 0x18 in
    // register 3, and 2 and 3 select 0x80.
    const Row rows[] = {
        {1, 0, 0xFF, 0x18}, {255, 0, 0x01, 0x18}, {2, 1, 0xFE, 0x18},
        {10, 2, 0xF6, 0x80}, {255, 3, 0xFF, 0x80}, {1, 3, 0xFF, 0x80},
    };
    sequence[5] = 1;
    Word(0, 0, 0, "1XXXXXXX");
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "count " << int(r.count) << " qualifier " << int(r.qualifier));
        // Reg7Latches reads the log, so latches from earlier rows would otherwise be counted
        // again.
        m->ClearLogs();
        Load(15, 5, r.count, r.qualifier);
        const qsim::BoardState &b0 = m->BridgeBus().board(0);
        EXPECT_EQ(b0.reg[7], r.reg7);
        EXPECT_EQ(b0.countLatch, r.reg7);
        // Level 5 is the sole used level and still goes to address 15: addresses follow the order
        // of the used levels, not their numbers.
        EXPECT_EQ(Reg7Latches(0x00), std::vector<uint32_t>{15});
        EXPECT_EQ(b0.reg[3] & 0x98, r.reg3Mode);
        EXPECT_EQ(b0.reg[3] & 0x04, 0x04) << "set again after the load";
    }
}

TEST_F(TriggerRam, FastRatesSwitchGroupsOff) {
    struct Row {
        uint8_t model, rate;
        std::set<int> off;
    };
    // The groups dropped depend on model and rate together: model 11 loses three groups at rates 0
    // and 1, two at rate 2 and none at rate 4.
    const Row rows[] = {
        {13, 0, {1, 3}}, {15, 1, {1, 3}}, {13, 2, {}},    {11, 0, {1, 2, 3}},
        {11, 1, {1, 2, 3}}, {11, 2, {2, 3}}, {6, 3, {2, 3}}, {11, 4, {}},
    };
    sequence[0] = 1;
    for (int b = 0; b < 4; ++b) {
        // Every group gets a pattern that some entries fail, so a group that should be off but is
        // still compared leaves its bit clear in those entries.
        for (int g = 0; g < 5; ++g) Word(0, b, g, g % 2 == 0 ? "1100XXXX" : "0X1X0X1X");
    }
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "model " << int(r.model) << " rate " << int(r.rate));
        // Groups 0 and 4 stay on in each row, so a condition always remains.
        EXPECT_EQ(Load(r.model, r.rate), kTriggerCondition);
        ExpectLevel(15, 0, r.off);
    }

    // Only the groups a model 13 board drops at rate 0: no condition.
    std::memset(text, 'x', sizeof text);
    Word(0, 0, 1, "11110000");
    Word(0, 2, 3, "00001111");
    EXPECT_EQ(Load(13, 0), kNoTriggerCondition);
    ExpectLevel(15, 0, {1, 3});
    EXPECT_EQ(m->BridgeBus().board(2).triggerRam[15][0x00], 0xFB) << "entry 0 would fail group 3";
}

TEST_F(TriggerRam, AnAllDontCareWordLoadsEveryEntryAsMatchingButGivesNoCondition) {
    // The last level with the last word, 15, whose text is still all 'x'.
    sequence[15] = 16;
    EXPECT_EQ(Load(), kNoTriggerCondition);
    for (int b = 0; b < 4; ++b) {
        const qsim::BoardState &s = m->BridgeBus().board(b);
        for (uint8_t v : s.triggerRam[15]) ASSERT_EQ(v, 0xFB);
        // The write count shows that the matching table was really loaded, though the result says
        // there is no condition.
        EXPECT_GE(s.triggerRamWrites[15], 256u);
    }
}

}  // namespace
