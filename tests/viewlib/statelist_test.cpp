// statedraw (the state listing) and GetVbarData (row levels at a cursor).
#include <gtest/gtest.h>

#include <cstring>

#include "viewlib/viewlib_test_support.h"

namespace {

using namespace viewlib_test;

struct Listing {
    uint8_t value[20 * 120];
    uint8_t bits[20 * 960];
    int32_t symbol[20 * 30];
    Listing() {
        std::memset(value, 0xAA, sizeof value);
        std::memset(bits, 0xAA, sizeof bits);
        for (int32_t &s : symbol) s = -7;
    }
    void run(uint8_t layout, int32_t first, Capture &cap, const Tables &t) {
        uint8_t model = 15;
        statedraw(layout, &model, first, nullptr, nullptr, t.conditions, symbol, nullptr, t.base,
                  t.top, t.channel, value, bits, cap.planes(), cap.plane(1), cap.plane(2));
    }
};

// Table 1 as the DrawLa tests use it: entry 0 all "don't care", entry 1 all
// 255, entry 2 255 beside a "1", entry 3 "XXX1", entry 4 "XX01", entry 5 "X1X0".
void MnemonicTable1(Tables &t) {
    t.mnemonic(1, 1, "\xFF\xFF\xFF\xFF", "BAD1    ");
    t.mnemonic(1, 2, "\xFF\xFF\xFF" "1", "BAD2    ");
    t.mnemonic(1, 3, "XXX1", "ODD     ");
    t.mnemonic(1, 4, "XX01", "LATER   ");
    t.mnemonic(1, 5, "X1X0", "FOUR    ");
}

int32_t ExpectedEntry(uint32_t v) {
    if (v & 1) return 3;
    if (v & 4) return 5;
    return 1000;
}

TEST(GxStateDraw, DecodesTwentyLines) {
    Capture cap;
    Tables t;
    t.group(0, 4, -1);       // empty group with a mnemonic base
    t.group(1, 0, 11, 40);   // channels 40..51
    t.group(2, 5, 3, 0);     // channels 0..3, mnemonic table 1
    MnemonicTable1(t);
    const int32_t first = 1000;
    for (int m = 0; m < 20; ++m) {
        cap.at(0, first + m) = uint8_t(m);           // channels 0..7
        cap.at(6, first + m) = uint8_t(0xC0 + m);    // rate code 0: channels 40..47
        // Rate code 0: plane 7 is board 2's D15-D8 plane, which that layout
        // leaves without samples of its own (it carries the second half of
        // D7-D0): channels 48..55 read 0 there, not these bytes.
        cap.at(7, first + m) = uint8_t(0x50 + m);
        cap.at(5, first + m) = uint8_t(0x30 + m);    // other codes: channels 40..47
    }
    for (uint8_t layout : {uint8_t{0}, uint8_t{3}}) {
        SCOPED_TRACE(int(layout));
        Listing l;
        l.run(layout, first, cap, t);
        for (int m = 0; m < 20; ++m) {
            // Group 0: value 0, no bit characters, no mnemonic entry.
            for (int k = 0; k < 4; ++k) EXPECT_EQ(l.value[k + 120 * m], 0);
            EXPECT_EQ(l.bits[960 * m], 0xAA);
            EXPECT_EQ(l.symbol[30 * m], 1000);
            // Group 1.
            const uint32_t v1 = layout == 0 ? (0xC0u + m) : (0x30u + m) | ((0xC0u + m) & 0xF) << 8;
            EXPECT_EQ(l.value[4 + 120 * m], v1 & 0xFF) << m;
            EXPECT_EQ(l.value[5 + 120 * m], v1 >> 8) << m;
            EXPECT_EQ(l.value[6 + 120 * m], 0);
            for (int i = 0; i < 12; ++i) EXPECT_EQ(l.bits[i + 32 + 960 * m], '0' + ((v1 >> i) & 1));
            EXPECT_EQ(l.bits[12 + 32 + 960 * m], 0xAA);  // above the top bit: untouched
            EXPECT_EQ(l.symbol[1 + 30 * m], -7);         // not a mnemonic group
            // Group 2.
            const uint32_t v2 = m & 15;
            EXPECT_EQ(l.value[8 + 120 * m], v2);
            EXPECT_EQ(l.symbol[2 + 30 * m], ExpectedEntry(v2)) << m;
        }
    }
}

// The listing and the bus text of DrawLa name a value by the same entry.
TEST(GxStateDraw, MnemonicEntryAgreesWithTheBusText) {
    Tables t;
    t.group(2, 5, 3, 0);
    MnemonicTable1(t);
    for (uint32_t v = 0; v < 16; ++v) {
        Capture cap;
        cap.setLow24(0, 100, v);
        cap.setLow24(100, 1000, v ^ 8);
        Listing l;
        l.run(3, 50, cap, t);
        qsys::Raster r(300, 40);
        Row row;
        row.rowCode = 2;
        row.firstSample = 0;
        row.width = 100;
        Draw(r, cap, t, row);
        const int32_t entry = l.symbol[2];
        ASSERT_EQ(entry, ExpectedEntry(v)) << v;
        if (entry == 1000) {
            EXPECT_TRUE(r.texts().empty()) << v;
        } else {
            ASSERT_EQ(r.texts().size(), 1u) << v;
            EXPECT_EQ(r.texts()[0].bytes, std::string(reinterpret_cast<const char *>(t.chars) + 2048 + 8 * entry, 8));
        }
    }
}

TEST(GxStateDraw, StaysInsideTheDataSet) {
    Capture cap;
    for (int p = 0; p < kPlanes; ++p) cap.at(p, kPlane - 1) = 0xFF;
    Tables t;
    t.group(0, 0, 23, 136);  // layout 0: up to plane 22 bit 7 (channel 159)
    Listing l;
    l.run(0, 2 * kPlane - 10, cap, t);  // lines 10..19 lie past the last plane
    for (int m = 10; m < 20; ++m) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(l.value[k + 120 * m], 0) << m;
    }
    Listing before;
    before.run(3, -5, cap, t);  // samples before the first read as 0
    for (int m = 0; m < 5; ++m) EXPECT_EQ(before.value[120 * m], 0) << m;
}

TEST(GxGetVbarData, LevelsOfEveryRowInBothLayouts) {
    Capture cap;
    const int32_t s = 777;
    cap.at(0, s) = 0x01;   // channel 0
    cap.at(5, s) = 0x01;   // channel 40, five planes per board
    cap.at(6, s) = 0x00;   // channel 40, six planes per board
    cap.at(19, s) = 0x00;  // channel 159, five planes per board
    for (int p = 20; p < kPlanes; ++p) cap.at(p, s) = 0xFF;  // channel 159 at rate code 0 included
    cap.at(1, s) = 0xFF;   // groups would read this if they read anything
    // Sample s of the second plane of a per-board byte group: D7-D0 of board 1
    // (plane 1) and D39-D32 of board 4 (plane 23) at sample 262,144 + s.
    cap.at(23, s) = 0xFF;
    uint8_t codes[168];
    for (int r = 0; r < 168; ++r) codes[r] = uint8_t(r % 30);  // group rows
    codes[10] = 30;
    codes[11] = 70;
    codes[12] = 189;
    codes[13] = 190;
    codes[14] = 255;
    codes[15] = 38;  // channel 8: plane 1 bit 0
    struct Case {
        uint8_t layout;
        int32_t sample;
        uint8_t ch0, ch40, ch159, ch8;
    };
    // In the per-board layout D15-D8 (channel 8) has no samples: its plane
    // holds the second half of D7-D0. Past a byte group's run (one plane,
    // two per-board) a channel reads 0, never the next group's plane.
    for (const Case &c : {Case{0, s, 1, 0, 1, 0}, Case{3, s, 1, 1, 0, 1}, Case{0, kPlane + s, 1, 0, 1, 0},
                          Case{3, kPlane + s, 0, 0, 0, 0}, Case{0, -1, 0, 0, 0, 0}, Case{0, 2 * kPlane, 0, 0, 0, 0}}) {
        uint8_t out[168];
        std::memset(out, 0xAA, sizeof out);
        EXPECT_EQ(GetVbarData(codes, c.layout, 15, cap.planes(), cap.plane(1), cap.plane(2),
                              cap.plane(3), cap.plane(4), c.sample, out, nullptr),
                  0);
        SCOPED_TRACE(testing::Message() << "layout " << int(c.layout) << " sample " << c.sample);
        EXPECT_EQ(out[10], c.ch0);
        EXPECT_EQ(out[11], c.ch40);
        EXPECT_EQ(out[12], c.ch159);
        EXPECT_EQ(out[13], 0);  // codes 190 and above name no channel
        EXPECT_EQ(out[14], 0);
        EXPECT_EQ(out[15], c.ch8);
        for (int r = 0; r < 168; ++r) {
            if (r < 10 || r > 15) {
                EXPECT_EQ(out[r], 0) << r;
            }
        }
    }
}

}  // namespace
