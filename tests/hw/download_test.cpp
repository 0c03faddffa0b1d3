// The whole road of one acquisition (detection, capture start, status polls,
// trigger or forced trigger, download) over every link and download path,
// and what the download does with output lanes, trigger edges, an abort, a
// failed transfer and the deepest memory.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "acquire_fixture.h"

namespace {

using namespace hwtest;
using Bytes = std::vector<uint8_t>;

// A stretch of a lane in the data set: positions [from, to) counted from the
// start of `plane` hold capture samples of lane `lane` of `board`, each held
// for `hold` positions (a lane sampled at a fraction of the rate).
struct Stretch {
    int plane;
    int64_t from, to;
    int board, lane;
    int hold = 1;
};

enum class Path { Plain, TwoBank, FourBank, OldTwo, OldFour };

// Where each path puts the samples, in time order: sample n at position n.
// The interleaved paths start at sample 1; two banks read `twoBankReads`
// bytes each; a lane of the four-bank path owns planes 6b + k and
// 6b + k + 1 and writes nothing past them.
std::vector<Stretch> Stretches(Path path, int boards, int32_t len, int32_t twoBankReads, int skipLane = -1) {
    std::vector<Stretch> runs;
    const int64_t lane2 = 2 * static_cast<int64_t>(kPlaneSize);
    for (int b = 0; b < boards; ++b) {
        const auto add = [&](Stretch r) {
            if (5 * b + r.lane != skipLane) runs.push_back(r);
        };
        switch (path) {
        case Path::Plain:
            for (int k = 0; k < 5; ++k) add({5 * b + k, 0, len, b, k});
            break;
        case Path::TwoBank:
            for (int k = 0; k < 5; ++k) add({5 * b + k, 1, 2 * static_cast<int64_t>(twoBankReads) + 1, b, k});
            break;
        case Path::FourBank:
            for (int k = 0; k < 5; k += 2) add({6 * b + k, 1, std::min<int64_t>(len + 1, lane2), b, k});
            break;
        case Path::OldTwo:
            add({5 * b, 0, len, b, 0});
            add({5 * b + 1, 0, len, b, 1});
            add({5 * b + 4, 0, len - 4, b, 4, 2});
            break;
        case Path::OldFour:
            add({5 * b, 1, len + 1, b, 0});
            add({5 * b + 4, 0, len - 16, b, 4, 4});
            break;
        }
    }
    return runs;
}

class Road : public Acquire {
protected:
    // The data set the runs describe, every other byte as before.
    Bytes Expected(const std::vector<Stretch> &runs) const {
        Bytes e(static_cast<std::size_t>(24) * kPlaneSize);
        for (int p = 0; p < 24; ++p) {
            std::memset(e.data() + static_cast<std::size_t>(p) * kPlaneSize, Old(p), kPlaneSize);
        }
        for (const Stretch &r : runs) {
            uint8_t *base = e.data() + static_cast<std::size_t>(r.plane) * kPlaneSize;
            for (int64_t x = r.from; x < r.to; ++x) base[x] = Sample(r.board, r.lane, x - x % r.hold);
        }
        return e;
    }

    static int64_t Extent(const std::vector<Stretch> &runs) {
        int64_t n = 0;
        for (const Stretch &r : runs) n = std::max(n, r.to);
        return n + 4;
    }

    // The first difference, or "" when the data set is as expected.
    std::string Difference(const Bytes &expected, const uint8_t *got) const {
        const auto it = std::mismatch(expected.begin(), expected.end(), got);
        if (it.first == expected.end()) return "";
        const std::size_t at = static_cast<std::size_t>(it.first - expected.begin());
        return "plane " + std::to_string(at / kPlaneSize) + " position " + std::to_string(at % kPlaneSize) +
               ": expected " + std::to_string(*it.first) + ", got " + std::to_string(*it.second);
    }

    static bool InOrder(const Bytes &seen, const Bytes &wanted) {
        auto it = seen.begin();
        for (uint8_t w : wanted) {
            it = std::find(it, seen.end(), w);
            if (it == seen.end()) return false;
        }
        return true;
    }

    void ExpectOffsets(int32_t result, int32_t offset) {
        EXPECT_EQ(result, offset);
        for (int i = 0; i < a.laneCount; ++i) EXPECT_EQ(offsets[i], offset > 0 ? offset : 62) << "lane " << i;
    }
};

struct PathCase {
    const char *name;
    int code;
    bool direct;
    uint8_t model;  // 0: the code detection reports
    uint8_t rate, variant;
    int32_t length;
    Path path;
    bool usbOnly;   // detection over EPP needs boards that loop back
};

const PathCase kPathCases[] = {
    {"plain, four boards", 15, true, 0, 5, 0, 8192, Path::Plain, false},
    {"two banks, deep memory at rate 5", 15, true, 0, 5, 3, 8192, Path::TwoBank, false},
    {"two banks at rate 2, later sample first, full reads", 15, true, 0, 2, 0, 8192, Path::TwoBank, false},
    {"two banks, deep memory at rate 4, later sample first", 13, true, 0, 4, 3, 8192, Path::TwoBank, false},
    {"four banks at 8192", 15, true, 0, 0, 0, 8192, Path::FourBank, false},
    {"four banks at 512k, running on into plane 6b + k + 1", 15, true, 0, 0, 1, 524288, Path::FourBank, false},
    {"older boards in two phases (model 8 at rate 3)", 8, true, 0, 3, 0, 8192, Path::OldTwo, false},
    {"older boards in four phases (model 10 at rate 0)", 10, true, 0, 0, 0, 8192, Path::OldFour, false},
    {"model 6 with direct configuration reads banks", 6, true, 6, 5, 0, 8192, Path::Plain, false},
    {"model 6 without direct configuration selects lanes", 6, false, 6, 5, 0, 8192, Path::Plain, true},
};

// Every download path on one link; every other acquisition is triggered by
// ForceTrigger1 instead of the boards.
class EveryPath : public Road {
protected:
    void On(LinkKind link) {
        int run = 0;
        for (const PathCase &c : kPathCases) {
            if (c.usbOnly && link == LinkKind::Epp) continue;
            const bool force = (run++ % 2) == 1;
            SCOPED_TRACE(std::string(LinkName(link)) + ", " + c.name + (force ? ", forced" : ", triggered"));
            const int code = Detect(link, c.code, c.direct);
            ASSERT_NE(code, 0);
            Settings(c.model != 0 ? c.model : static_cast<uint8_t>(code), c.rate, c.variant, c.length);
            const int32_t reads = c.variant == 3 ? c.length / 2 : c.length;
            const std::vector<Stretch> runs = Stretches(c.path, a.boards, c.length, reads);
            markFrom = a.trigPos + 5;
            markTo = markFrom + 1;
            Plant(Extent(runs));
            Bus().acquisition().script.triggerAfter = force ? -1 : 3;
            Bus().acquisition().script.doneAfter = 2;

            const Bytes seen = ArmAndWait(force);
            ASSERT_EQ(seen.back(), 3);
            EXPECT_TRUE(InOrder(seen, {2, 1, 3}));
            EXPECT_EQ(Bus().acquisition().forced, force);

            ExpectOffsets(Download(), 5);
            EXPECT_EQ(Difference(Expected(runs), a.planes.data()), "");
            EXPECT_EQ(Bus().board(0).ClockSourceField(), 7) << "the clock stays parked";
        }
    }
};

TEST_F(EveryPath, UsbHighSpeedGivesThePlantedSamplesInTimeOrder) {
    On(LinkKind::UsbHigh);
}

TEST_F(EveryPath, UsbFullSpeedGivesThePlantedSamplesInTimeOrder) {
    On(LinkKind::UsbFull);
}

TEST_F(EveryPath, EppGivesThePlantedSamplesInTimeOrder) {
    On(LinkKind::Epp);
}

// The trigger RAM the capture start loads finds the word on the signal; the
// boards keep 1007 samples before it, so the edge lies 7 samples after the
// trigger position.
TEST_F(Road, TheLoadedTriggerRamFindsTheWordAndTheEdgeLinesUp) {
    ASSERT_EQ(Detect(LinkKind::UsbHigh, 13), 13);
    Settings(13, 5, 0, 8192);
    markFrom = 20000;
    markTo = 20001;
    Plant(40000);
    qsim::AcquisitionScript &s = Bus().acquisition().script;
    s.signalMode = true;
    s.pretrigger = a.trigPos + 7;
    s.length = 8192;
    s.triggerAfter = 2;
    s.doneAfter = 1;
    ASSERT_EQ(ArmAndWait(false).back(), 3);
    EXPECT_EQ(Bus().acquisition().triggerSample, 20000);
    ExpectOffsets(Download(), 7);
    EXPECT_EQ(a.Plane(0)[a.trigPos + 7], Sample(0, 0, 20000));
}

TEST_F(Road, OutputLanesAreNotReadAndKeepTheirPlanes) {
    struct Case {
        const char *name;
        uint8_t rate;
        int outputLane;
    } cases[] = {
        {"rate 5, lane 7 drives a pattern", 5, 7},
        {"rate 0 with an output lane reads into planes 5b + k", 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Detect(LinkKind::UsbHigh, 15), 15);
        Settings(15, c.rate, 0, 8192);
        a.podMode[c.outputLane] = 0;
        const std::vector<Stretch> runs = Stretches(Path::Plain, a.boards, 8192, 0, c.outputLane);
        markFrom = a.trigPos + 5;
        markTo = markFrom + 1;
        Plant(Extent(runs));
        ASSERT_EQ(ArmAndWait(false).back(), 3);
        ExpectOffsets(Download(), 5);
        EXPECT_EQ(Difference(Expected(runs), a.planes.data()), "");
    }
}

// An external clock or a lane driving a pattern puts the boards in the plain
// class at every rate and depth, so the download reads them plainly too:
// every lane from its own memory unit, samples from 0.
TEST_F(Road, AnExternalClockOrAnOutputLaneIsReadInThePlainClassItWasArmedIn) {
    struct Case {
        const char *name;
        int code;
        uint8_t clock, rate, variant;
        int outputLane;
    } cases[] = {
        {"external rising at rate 2", 15, 1, 2, 0, -1},
        {"external falling, deep memory at rate 5", 13, 2, 5, 3, -1},
        {"lane 2 drives a pattern at rate 3", 13, 0, 3, 0, 2},
        {"lane 9 drives a pattern, deep memory", 15, 0, 6, 3, 9},
        {"older boards, external clock at rate 3", 8, 1, 3, 0, -1},
        {"older boards, deep memory with lane 4 driving a pattern", 10, 0, 6, 3, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Detect(LinkKind::UsbHigh, c.code), 0);
        Settings(static_cast<uint8_t>(c.code), c.rate, c.variant, 8192);
        a.clockMode = c.clock;
        if (c.outputLane >= 0) a.podMode[c.outputLane] = 0;
        const std::vector<Stretch> runs = Stretches(Path::Plain, a.boards, 8192, 0, c.outputLane);
        markFrom = a.trigPos + 5;
        markTo = markFrom + 1;
        Plant(Extent(runs));
        ASSERT_EQ(ArmAndWait(false).back(), 3);
        for (int b = 0; b < a.boards; ++b) EXPECT_EQ(Bus().board(b).reg[1] & 0x03, 0) << "board " << b;
        Download();
        EXPECT_EQ(Difference(Expected(runs), a.planes.data()), "");
    }
}

// Lane 0 meets the trigger word (bit 7 set) at [S + from, S + to).
TEST_F(Road, TheEdgeOffsetIsTakenFromTheTriggerPosition) {
    struct Case {
        const char *name;
        bool level;
        uint8_t polarity, qualifier, count;
        int from, to;
        int32_t offset;  // 0: no edge
    } cases[] = {
        {"mismatch at S, match from S + 5", true, 1, 2, 3, 5, 300, 5},
        {"the same with a duration qualifier and count 3", true, 1, 0, 3, 5, 300, 8},
        {"matching during all 129 samples", true, 1, 0, 3, -10, 300, 0},
        {"polarity 0: a match arms, the first mismatch is the edge", true, 0, 0, 3, 0, 10, 10},
        {"no edge within the 129 samples", true, 1, 2, 1, 129, 300, 0},
        {"the last sample searched is S + 128", true, 1, 2, 1, 128, 300, 128},
        {"no trigger level used: nothing to search", false, 1, 2, 1, 5, 300, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Detect(LinkKind::UsbHigh, 13), 13);
        Settings(13, 5, 0, 8192);
        if (!c.level) a.sequence[0] = 0;
        a.trigPolarity = c.polarity;
        a.qualifier = c.qualifier;
        a.count = c.count;
        markFrom = a.trigPos + c.from;
        markTo = a.trigPos + c.to;
        Plant(8192);
        ASSERT_EQ(ArmAndWait(false).back(), 3);
        ExpectOffsets(Download(), c.offset);
    }
}

// Continuous output on lanes 0, 2 and 4 of one board of code 13 at memory
// depth 1, lanes 1 and 3 read. After detection and this arm the library
// holds, for board 0: register 2 0x58, register 5 0x42, latch A 0x28 (field
// 1, bit 3), the configuration pair 0x30, 0x00; holding the clock source
// clears bit 4 of the first pair byte.
TEST_F(Road, TheDownloadStopsTheOutputsAndShiftsThePairBack) {
    ASSERT_EQ(Detect(LinkKind::UsbHigh, 13), 13);
    Settings(13, 5, 1, 8192);
    a.podMode[0] = a.podMode[2] = a.podMode[4] = 0;
    a.outputMode = 2;
    Plant(8192);
    ASSERT_EQ(ArmAndWait(false).back(), 3);
    m->logBusCycles = true;
    m->ClearLogs();
    Download();
    quintar::hw::UsbFlushQueue();  // what the download left queued
    const auto writes = [&](int reg) {
        std::vector<uint8_t> out;
        for (const qsim::BusCycle &c : m->BoardCycles()) {
            if (c.write && c.board == 0 && c.reg == reg) out.push_back(c.value);
        }
        return out;
    };
    const auto events = [&](qsim::Unit unit) {
        std::vector<uint32_t> out;
        for (const qsim::Latched &l : m->Events(unit)) {
            if (l.board == 0) out.push_back(l.value);
        }
        return out;
    };
    // Continuous output: register 3 forced, then the pair with bit 1 of its
    // second byte, before the pair the download always writes; the serial
    // pair last.
    std::string order;
    for (const qsim::Latched &l : m->latched) {
        if (l.board != 0) continue;
        if (l.unit == qsim::Unit::Force) order += 'F';
        if (l.unit == qsim::Unit::PairDirect) order += 'P';
        if (l.unit == qsim::Unit::PairSerial) order += 'S';
    }
    EXPECT_EQ(order, "FPPS");
    EXPECT_EQ(events(qsim::Unit::PairDirect), (std::vector<uint32_t>{0x3002, 0x2000}));
    // Latch A: held, field 7; lane 0 out sets bit 0, lane 4 out bit 2;
    // then bits 0, 2 and 4 for every board.
    EXPECT_EQ(events(qsim::Unit::LatchA), (std::vector<uint32_t>{0xE8, 0xE8, 0xE9, 0xED, 0xFD}));
    // Lane 2 out clears bit 6 of registers 2 and 5; then register 5 with
    // the two reads (group 0 bank 1, group 1 bank 1) and the strobe between
    // the pair bytes.
    EXPECT_EQ(writes(2), (std::vector<uint8_t>{0x18, 0x18}));
    EXPECT_EQ(writes(5), (std::vector<uint8_t>{0x02, 0x02, 0x12, 0x16, 0x02, 0x82, 0x02}));
    // The pair goes back into the board's shift path at the end.
    EXPECT_EQ(events(qsim::Unit::PairSerial), std::vector<uint32_t>{0x2000});
}

TEST_F(Road, AnAbortedDownloadTouchesNothing) {
    ASSERT_EQ(Detect(LinkKind::UsbHigh, 13), 13);
    Settings(13, 5, 0, 8192);
    Plant(8192);
    ASSERT_EQ(ArmAndWait(false).back(), 3);
    const Bytes before(a.planes.begin(), a.planes.end());
    const std::vector<uint8_t> shadowBefore(shadow, shadow + 64);
    std::fill(std::begin(offsets), std::end(offsets), 77);
    m->logBusCycles = true;
    m->ClearLogs();
    EXPECT_EQ(Download(1), 0);
    EXPECT_TRUE(m->usbLog.empty());
    EXPECT_TRUE(m->busLog.empty());
    EXPECT_EQ(quintar::hw::usbQueueLen, 0u);
    EXPECT_TRUE(a.planes == before);
    EXPECT_EQ(std::vector<uint8_t>(shadow, shadow + 64), shadowBefore);
    EXPECT_EQ(std::count(std::begin(offsets), std::end(offsets), 77), 20);
}

// Lanes 0 and 1 come through; the read of lane 2 fails or comes back short.
// Its plane gets zeros, not the bytes lane 1 left in the work buffer, and
// the call says the capture is not good.
TEST_F(Road, AFailedOrShortBulkReadIsNoGoodCapture) {
    struct Case {
        const char *name;
        bool failed;
    } cases[] = {{"failed transfer", true}, {"short transfer", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Detect(LinkKind::UsbHigh, 13), 13);
        Settings(13, 5, 0, 8192);
        markFrom = a.trigPos + 5;
        markTo = markFrom + 1;
        Plant(8192);
        ASSERT_EQ(ArmAndWait(false).back(), 3);
        qsim::BridgeFaults &f = m->Faults();
        f.bulkFaultAfter = 2;
        (c.failed ? f.failBulk : f.shortBulk) = 1;

        ExpectOffsets(Download(), -1);
        std::vector<Stretch> runs = Stretches(Path::Plain, 1, 8192, 0, 2);
        Bytes expected = Expected(runs);
        std::memset(expected.data() + 2 * static_cast<std::size_t>(kPlaneSize), 0, 8192);
        EXPECT_EQ(Difference(expected, a.planes.data()), "");
    }
}

// Position 524,288 of a lane is the first byte after its two planes: for
// board 3, lane 4 the first byte after the data set. The data set starts at
// an odd address here, as nothing says it must be aligned.
TEST_F(Road, At512kEveryLaneStaysInItsPlanesAndTheDataSet) {
    ASSERT_EQ(Detect(LinkKind::UsbHigh, 15), 15);
    Settings(15, 0, 1, 524288);
    Bytes memory(static_cast<std::size_t>(25) * kPlaneSize + 1, 0x5A);
    uint8_t *base = memory.data() + 1;
    std::memcpy(base, a.planes.data(), a.planes.size());
    Plant(524288 + 4);
    ASSERT_EQ(ArmAndWait(false).back(), 3);
    Download(0, base);
    const uint8_t *after = base + a.planes.size();
    EXPECT_EQ(std::count(after, after + kPlaneSize, 0x5A), kPlaneSize) << "nothing past the data set";
    EXPECT_EQ(memory[0], 0x5A) << "nothing before it";
    EXPECT_EQ(Difference(Expected(Stretches(Path::FourBank, 4, 524288, 0)), base), "");
}

}  // namespace
