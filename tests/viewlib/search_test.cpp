// SearchVdata: forward and backward search with wrap-around for a 40-bit
// value under a don't-care mask on one, two or four boards.
#include <gtest/gtest.h>

#include <array>

#include "viewlib/viewlib_test_support.h"

namespace {

using namespace viewlib_test;

constexpr uint64_t kAll = (uint64_t{1} << 40) - 1;

struct BoardPattern {
    uint64_t value = 0;
    uint64_t mask = kAll;  // don't care by default
};

using Pattern = std::array<BoardPattern, 4>;

// Writes board b's 40 bits at position pos.
void SetBoard(Capture &cap, uint8_t layout, int b, int64_t pos, uint64_t bits) {
    const int perBoard = layout == 0 ? 6 : 5;
    for (int k = 0; k < 5; ++k) cap.at(perBoard * b + k, pos) = uint8_t(bits >> (8 * k));
}

struct Search {
    uint8_t layout = 3;
    uint8_t model = 15;
    Pattern pattern;
    uint8_t cursor = 1;
    uint8_t direction = 0;
    int32_t offset = 0;
    int32_t start = 0;
    int32_t length = 1000;

    std::array<int32_t, 7> run(Capture &cap) const {
        int32_t words[16];
        for (int b = 0; b < 4; ++b) {
            words[4 * b] = int32_t(pattern[b].value & 0xFFFFFF);
            words[4 * b + 1] = int32_t(pattern[b].value >> 24);
            words[4 * b + 2] = int32_t(pattern[b].mask & 0xFFFFFF);
            words[4 * b + 3] = int32_t(pattern[b].mask >> 24);
        }
        std::array<int32_t, 7> record{-1, -1, -1, -1, -1, -1, -1};
        record[cursor] = start;
        const int32_t model32 = SearchVdata(layout, model, cap.planes(), cap.plane(1), cap.plane(2),
                                            cap.plane(3), cap.plane(4), words, cursor, direction,
                                            &offset, record.data(), length);
        EXPECT_EQ(model32, model);
        EXPECT_EQ(record[cursor], start);  // the cursor's own element is kept
        return record;
    }
};

Search Forward(int32_t start) {
    Search s;
    s.start = start;
    return s;
}

Search Backward(int32_t start) {
    Search s;
    s.start = start;
    s.direction = 1;
    return s;
}

constexpr uint64_t kMark = 0x123456789AULL;

Pattern Board0(uint64_t value, uint64_t mask = 0) {
    Pattern p;
    p[0] = {value, mask};
    return p;
}

struct Case {
    const char *name;
    Search search;
    std::vector<std::pair<int, int64_t>> marks;  // (board, position) holding kMark
    int32_t expected;
};

Search With(Search s, Pattern p, uint8_t model = 15) {
    s.pattern = p;
    s.model = model;
    return s;
}

Search Offset(Search s, int32_t offset) {
    s.offset = offset;
    return s;
}

Search Length(Search s, int32_t length) {
    s.length = length;
    return s;
}

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class GxSearchVdataTable : public testing::TestWithParam<Case> {};

TEST_P(GxSearchVdataTable, FindsTheExpectedPosition) {
    const Case &c = GetParam();
    Capture cap;
    for (auto [board, pos] : c.marks) SetBoard(cap, c.search.layout, board, pos, kMark);
    EXPECT_EQ(c.search.run(cap)[3], c.expected);
}

const Pattern kMarkOnBoard0 = Board0(kMark);

INSTANTIATE_TEST_SUITE_P(
    Cases, GxSearchVdataTable,
    testing::Values(
        Case{"AllOnesMaskForward", Forward(10), {}, 11},
        Case{"AllOnesMaskBackward", Backward(10), {}, 9},
        Case{"ForwardFromLMinus2WrapsTo0", Forward(998), {}, 0},
        Case{"BackwardFrom0WrapsToLMinus1", Backward(0), {}, 999},
        Case{"LengthOneReturnsStart", Length(Forward(10), 1), {}, 10},
        Case{"LengthZeroReturnsStart", Length(Backward(10), 0), {}, 10},
        Case{"NoMatchForward", With(Forward(500), kMarkOnBoard0), {}, 500},
        Case{"NoMatchBackward", With(Backward(500), kMarkOnBoard0), {}, 500},
        Case{"ForwardFinds", With(Forward(100), kMarkOnBoard0), {{0, 700}, {0, 900}}, 700},
        Case{"ForwardWraps", With(Forward(800), kMarkOnBoard0), {{0, 700}}, 700},
        Case{"BackwardFinds", With(Backward(800), kMarkOnBoard0), {{0, 100}, {0, 700}}, 700},
        Case{"BackwardWraps", With(Backward(100), kMarkOnBoard0), {{0, 700}}, 700},
        Case{"BackwardOnlyMatchAtStartPlus1", With(Backward(500), kMarkOnBoard0), {{0, 501}}, 501},
        Case{"ForwardNeverExaminesLMinus1", With(Forward(500), kMarkOnBoard0), {{0, 999}}, 500},
        Case{"BackwardReachesLMinus1", With(Backward(500), kMarkOnBoard0), {{0, 999}}, 999},
        Case{"DontCareBits", With(Forward(0), Board0(0x1234560000, 0xFFFF)), {{0, 321}}, 321},
        Case{"BitsAbove40TakeNoPart", With(Forward(0), Board0(kMark | (uint64_t{0xFF} << 40))), {{0, 321}}, 321},
        Case{"TriggerOffsetIsAdded", Offset(With(Forward(0), kMarkOnBoard0), 5), {{0, 705}}, 700},
        Case{"ModelCode15ComparesBoard4", With(Forward(0), Pattern{BoardPattern{}, {}, {}, {kMark, 0}}, 15), {{3, 40}}, 40},
        Case{"ModelCode10ComparesBoard4", With(Forward(0), Pattern{BoardPattern{}, {}, {}, {kMark, 0}}, 10), {{3, 40}, {0, 20}}, 40},
        Case{"ModelCode7IgnoresBoard3", With(Forward(0), Pattern{BoardPattern{kMark, 0}, {kMark, 0}, {kMark, 0}, {}}, 7), {{0, 300}, {1, 300}}, 300},
        Case{"ModelCode15NeedsBoard3", With(Forward(0), Pattern{BoardPattern{kMark, 0}, {kMark, 0}, {kMark, 0}, {}}, 15), {{0, 300}, {1, 300}}, 0},
        Case{"ModelCode6IgnoresBoard2", With(Forward(0), Pattern{BoardPattern{kMark, 0}, {1, 0}, {}, {}}, 6), {{0, 300}}, 300}),
    [](const testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

TEST(GxSearchVdata, RateCode0TakesBoard2LowByteFromPlane6) {
    Capture cap;
    cap.at(6, 400) = 0x55;
    cap.at(5, 600) = 0x55;
    Search s = Forward(0);
    s.model = 7;
    s.pattern[1] = {0x55, kAll ^ 0xFF};
    for (auto [layout, expected] : {std::pair{uint8_t{0}, 400}, {uint8_t{3}, 600}}) {
        s.layout = layout;
        EXPECT_EQ(s.run(cap)[3], expected) << int(layout);
    }
}

TEST(GxSearchVdata, RecordsBoard1BitsAndTheModelCode) {
    Capture cap;
    SetBoard(cap, 3, 0, 250, kMark);
    Search s = With(Backward(900), kMarkOnBoard0, 14);
    s.cursor = 2;
    const auto record = s.run(cap);
    EXPECT_EQ(record[3], 250);
    EXPECT_EQ(record[4], int32_t(kMark & 0xFFFFFF));
    EXPECT_EQ(record[5], int32_t(kMark >> 24));
    EXPECT_EQ(record[6], 14);
}

// The largest capture: 512k samples in the layout of six planes per board,
// four boards; with the trigger offset the last positions read past each
// byte group's two planes (for board 4's D39-D32 past plane 23), which must
// read as 0 rather than as the next group or outside the data set.
TEST(GxSearchVdata, LargestCaptureStaysInsideTheDataSet) {
    Capture cap;
    std::fill(cap.bytes.begin(), cap.bytes.end(), uint8_t{1});
    const int32_t length = 524288;
    // Boards 1 to 3 compare bit 0 of D7-D0, board 4 D39-D32 (plane 22), to
    // 0 where every byte is 1: with the trigger offset of 62 their reads
    // leave the groups' runs from position length - 62 on, and only there
    // they read 0.
    Pattern p;
    for (int b = 0; b < 3; ++b)
        p[b] = {0, kAll ^ 1};
    p[3] = {0, kAll ^ (uint64_t{0xFF} << 32)};
    Search s = With(Backward(100), p, 15);
    s.layout = 0;
    s.length = length;
    s.offset = 62;
    EXPECT_EQ(s.run(cap)[3], length - 1);  // after 99..0 the last position comes next
    s.direction = 0;
    s.start = length - 200;
    EXPECT_EQ(s.run(cap)[3], length - 62);
    s.pattern = Pattern{};  // everything matches: the first examined position
    s.start = 0;
    s.direction = 1;
    EXPECT_EQ(s.run(cap)[3], length - 1);
}

}  // namespace
