// Pattern output data: what the simulated boards received per lane (pair).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "hw/patout.h"
#include "hw_fixture.h"

namespace {

using namespace quintar::hw;
using hwtest::HwTest;
using Bytes = std::vector<uint8_t>;

// Loads pattern output data onto one simulated board and compares what each lane received with the
// planes it came from. Board() has to run first: its detection sets up the port, table and shadow
// that Load() hands to LoadOutputData, and it leaves the logs empty. A test then marks its output
// lanes with 0 in `pod` and calls Load(), after which Received(), BulkWrites() and
// RegisterWrites() tell what reached the machine.
constexpr int32_t kPlane = 0x40000;

class PatternOutput : public HwTest {
protected:
    // Every plane its own allocation of exactly one plane, so that a read
    // past a lane's plane is caught.
    void SetUp() override {
        for (int p = 0; p < 24; ++p) {
            planes[p] = std::make_unique<uint8_t[]>(kPlane);
            // Equal positions of neighbouring planes differ by 37, so bytes from the wrong lane
            // show up. i * 7 alone repeats every 256 bytes; i >> 8 moves each block on by one
            // (plane 0 holds 0 at position 0 and 1 at position 256), so a slip by a whole block
            // shows too.
            for (int32_t i = 0; i < kPlane; ++i) planes[p][i] = static_cast<uint8_t>(p * 37 + i * 7 + (i >> 8));
            list[p] = planes[p].get();
        }
        std::memset(pod, 1, sizeof pod);
        for (int32_t &n : lengths) n = 8192;
    }
    enum class Link { Usb, Epp };
    // One board of `code`, found by detection over the link.
    void Board(Link link, int code) {
        link_ = link;
        // Replaces `m`, so a test that loops over links judges each pass on its own machine; `pod`
        // and `lengths` carry over from pass to pass.
        Install(link == Link::Usb ? qsim::MachineSetup::Usb(code) : qsim::MachineSetup::Port(0x378, true, code));
        uint8_t state[2048] = {};
        uint8_t found = 0;
        ASSERT_EQ(FindBoard1(&port, table, shadow, 0, &found, 0, 1, state), code);
        UsbFlushQueue();  // the search's last writes are not part of the load
        m->ClearLogs();
    }
    void Load(uint8_t model) {
        // Starts at 1 so that the 0 expected below can only come from the load.
        flag = 1;
        LoadOutputData(Regs{port, table, shadow}, &flag, model, 1, 5, pod, lengths, list);
        EXPECT_EQ(flag, 0);
        // Register writes may still sit in the USB queue; without the flush the last of them would
        // be absent from the logs.
        UsbFlushQueue();
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(m->protocolErrors.empty()) << m->protocolErrors.front();
    }
    Bytes Lane(int p, int32_t n) const { return Bytes(list[p], list[p] + n); }
    // Sample i of lane p lands at 2i and that of lane q at 2i + 1, so n samples give 2n bytes. n
    // must not exceed kPlane.
    Bytes Interleave(int p, int q, int32_t n) const {
        Bytes out;
        for (int32_t i = 0; i < n; ++i) {
            out.push_back(list[p][i]);
            out.push_back(list[q][i]);
        }
        return out;
    }
    Bytes Doubled(int p, int32_t n) const { return Interleave(p, p, n); }
    // Where lanes are sent as a pair, the data of both is found under the lower lane: 0 for lanes
    // 0 and 1, 2 for lanes 2 and 3.
    const Bytes &Received(int lane) { return Bus().board(0).outputData[static_cast<std::size_t>(lane)]; }
    qsim::Bus &Bus() { return link_ == Link::Usb ? m->BridgeBus() : *m->PortBus(0x378); }
    std::vector<uint32_t> BulkWrites() const {
        std::vector<uint32_t> out;
        for (const qsim::UsbEvent &e : m->usbLog) {
            if (e.kind == qsim::UsbEvent::BulkWrite) out.push_back(e.size);
        }
        return out;
    }
    std::vector<uint8_t> RegisterWrites(int reg) const {
        std::vector<uint8_t> out;
        for (const qsim::BusCycle &c : m->BoardCycles()) {
            if (c.write && c.board == 0 && c.reg == reg) out.push_back(c.value);
        }
        return out;
    }

    std::unique_ptr<uint8_t[]> planes[24];
    // Borrowed pointers into `planes`, in the form the library takes.
    const uint8_t *list[24] = {};
    uint8_t pod[20] = {};
    int32_t lengths[24] = {};
    uint8_t flag = 0;
    uint16_t port = 0;
    Link link_ = Link::Usb;
};

// Lane 3 is not an output here, yet its samples still fill every second byte, because the pair is
// sent as a whole. Pairs without an output lane receive no data but are strobed all the same.
TEST_F(PatternOutput, OnlyLane2SendsTheLane2And3InterleaveAndStillStrobesEveryPair) {
    for (Link link : {Link::Usb, Link::Epp}) {
        SCOPED_TRACE(link == Link::Usb ? "bridge" : "EPP");
        Board(link, 13);
        pod[2] = 0;
        Load(13);
        EXPECT_EQ(Received(2), Interleave(2, 3, 8192));
        EXPECT_TRUE(Received(0).empty());
        EXPECT_TRUE(Received(4).empty());
        EXPECT_EQ(BulkWrites(), (link == Link::Usb ? std::vector<uint32_t>{16384} : std::vector<uint32_t>{}));
        // Each pair's strobe low and back, its enable set.
        const uint8_t s4 = shadow[4 * 4];
        // Only the last six writes count: bits 6, 7 and 5 are each cleared once and put back to
        // the shadow's value, in that order.
        const std::vector<uint8_t> reg4 = RegisterWrites(4);
        const std::vector<uint8_t> strobes(reg4.end() - 6, reg4.end());
        EXPECT_EQ(strobes, (std::vector<uint8_t>{static_cast<uint8_t>(s4 & ~0x40), s4, static_cast<uint8_t>(s4 & ~0x80),
                                                 s4, static_cast<uint8_t>(s4 & ~0x20), s4}));
        const std::vector<uint8_t> reg6 = RegisterWrites(6);
        // Bits 5 and 6 must each have been the only one of the two set at some write; the order of
        // the two is not checked.
        EXPECT_NE(std::find_if(reg6.begin(), reg6.end(), [](uint8_t v) { return (v & 0x60) == 0x20; }), reg6.end());
        EXPECT_NE(std::find_if(reg6.begin(), reg6.end(), [](uint8_t v) { return (v & 0x60) == 0x40; }), reg6.end());
        // The last write decides, so bit 2 has to be still set when the load ends.
        EXPECT_EQ(RegisterWrites(1).back() & 0x04, 0x04);
        // Register 6 bit 3 set before the lanes are taken (the enables still
        // on), and kept; register 15 for the output pair: 0, over the bridge
        // then 0xFF for the bulk data.
        ASSERT_FALSE(reg6.empty());
        EXPECT_EQ(reg6.front() & 0x68, 0x68);
        EXPECT_EQ(Bus().board(0).reg[6] & 0x08, 0x08);
        const std::vector<uint8_t> reg15 =
            link == Link::Usb ? std::vector<uint8_t>{0x00, 0xFF} : std::vector<uint8_t>{0x00};
        EXPECT_EQ(RegisterWrites(15), reg15);
        pod[2] = 1;
    }
}

TEST_F(PatternOutput, OverTheBridgeEachPairIsOneBulkWriteAndLane4SendsItsOwnBytes) {
    Board(Link::Usb, 15);
    pod[0] = 0;
    pod[4] = 0;
    Load(15);
    EXPECT_EQ(BulkWrites(), (std::vector<uint32_t>{16384, 8192}));
    EXPECT_EQ(Received(0), Interleave(0, 1, 8192)) << "lane 0 and lane 1 samples alternating";
    EXPECT_EQ(Received(4), Lane(4, 8192)) << "exactly the bytes built for lane 4";
    // The bridge addresses register 14 of the board before each transfer.
    std::size_t addressed = 0;
    for (const qsim::UsbEvent &e : m->Requests(0x83)) {
        if (e.data == std::vector<uint8_t>{0x2A}) ++addressed;
    }
    EXPECT_EQ(addressed, 2u);
}

// The lengths ask for 524288 samples, twice what a plane holds, so the load has to stop each lane
// at 262144.
TEST_F(PatternOutput, At512kTheLoadStaysInsideTheQueueAndThePlanes) {
    Board(Link::Usb, 13);
    m->logBusCycles = false;
    for (int32_t &n : lengths) n = 524288;
    pod[0] = pod[2] = pod[4] = 0;
    Load(13);
    // Three transfers in announced chunks of at most 61440 bytes.
    uint64_t total = 0;
    for (uint32_t chunk : BulkWrites()) {
        EXPECT_LE(chunk, 61440u);
        total += chunk;
    }
    // Two pairs of 2 * 262144 bytes and lane 4 alone with 262144 make 1310720 bytes. At 61440 a
    // chunk, one pair needs at least nine bulk writes.
    EXPECT_EQ(total, 2u * 524288u + 262144u);
    EXPECT_EQ(Received(0), Interleave(0, 1, kPlane));
    EXPECT_EQ(Received(2), Interleave(2, 3, kPlane));
    EXPECT_EQ(Received(4), Lane(4, kPlane));
}

TEST_F(PatternOutput, ParallelPortPairsWithAndWithoutDirectConfiguration) {
    struct Row {
        const char *name;
        bool direct;
    };
    for (const Row &r : {Row{"direct", true}, Row{"serial", false}}) {
        SCOPED_TRACE(r.name);
        Board(Link::Epp, 13);
        // Set after Board(), since detection decides this variable itself.
        directBoard = r.direct ? 1 : 0;
        pod[0] = pod[4] = 0;
        Load(13);
        if (r.direct) {
            // Lane 0's pair starts with sample 0 of both lanes once more.
            Bytes pair0 = {list[0][0], list[1][0]};
            // With the two leading bytes, 16386 are expected for the pair.
            const Bytes rest = Interleave(0, 1, 8192);
            pair0.insert(pair0.end(), rest.begin(), rest.end());
            EXPECT_EQ(Received(0), pair0);
            EXPECT_EQ(Received(4), Doubled(4, 8192)) << "lane 4 twice per sample";
        } else {
            // Without direct configuration nothing is interleaved or doubled: 8192 samples arrive
            // as 8192 bytes.
            EXPECT_EQ(Received(0), Lane(0, 8192));
            EXPECT_EQ(Received(4), Lane(4, 8192));
        }
    }
}

// Here lane 1 is stored under its own number and its neighbour lane 0 stays empty, unlike on
// boards that take pairs. The bridge uses no bulk transfer for this, so both links must give the
// same result.
TEST_F(PatternOutput, BoardsWithoutLatchRegistersTakeOneLaneAtATime) {
    for (Link link : {Link::Epp, Link::Usb}) {
        SCOPED_TRACE(link == Link::Usb ? "bridge" : "EPP");
        Board(link, 3);
        m->logBusCycles = false;
        pod[1] = pod[4] = 0;
        Load(3);
        EXPECT_EQ(Received(1), Lane(1, 8192));
        EXPECT_EQ(Received(4), Lane(4, 8192));
        for (int lane : {0, 2, 3}) EXPECT_TRUE(Received(lane).empty()) << lane;
        EXPECT_TRUE(BulkWrites().empty());
    }
}

}  // namespace
