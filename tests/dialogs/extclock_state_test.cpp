// Packing the external clock terms for the boards, and the dialog's mode
// list against ClockSource.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/extclock.h"

using namespace quintar;

namespace {

// Runs the packer on 16 terms: the given ones come first and the rest are all unused. `first` may
// hold up to 16 terms, as the array has no room for more.
std::vector<uint8_t> Packed(const std::vector<std::string> &first)
{
    std::string terms[16];
    for (std::string &t : terms)
        t = "XXXXXXXX";
    for (std::size_t i = 0; i < first.size(); ++i)
        terms[i] = first[i];
    uint8_t bytes[kExtClockTermBytes];
    for (uint8_t &b : bytes)
        b = 7; // so that what is left alone shows
    PackExtClockTerms(terms, bytes);
    return std::vector<uint8_t>(bytes, bytes + kExtClockTermBytes);
}

// Record i takes the nine bytes from 9 * i: eight inputs and a closing 120. Record 1 is bytes 9 to
// 17.
std::vector<uint8_t> Record(const std::vector<uint8_t> &bytes, int i)
{
    return std::vector<uint8_t>(bytes.begin() + 9 * i, bytes.begin() + 9 * i + 9);
}

TEST(ExtClockPacking, AllDontCareIs144TimesX)
{
    const std::vector<uint8_t> b = Packed({});
    // 16 records of nine bytes make 144, and 120 is the code of 'x'. The ninth byte of a record
    // has the same value as an unused input.
    for (int p = 0; p < 144; ++p)
        EXPECT_EQ(b[p], 120) << p;
    EXPECT_EQ(b[144], 7) << "byte 144 is never written";
}

TEST(ExtClockPacking, TermsKeepTheirRecords)
{
    using V = std::vector<uint8_t>;
    struct Case {
        const char *name;
        std::vector<std::string> terms;
        V record0, record1;
    };
    // A term's first character goes to the first byte of its record, as 49 for '1', 48 for '0' and
    // 120 for anything unused. The second term in each case shows whether the first one's length
    // moved its neighbour.
    const Case cases[] = {
        {"the design's example",
         {"1XXX0XX1", "XXXX101X"},
         V{49, 120, 120, 120, 48, 120, 120, 49, 120},
         V{120, 120, 120, 120, 49, 48, 49, 120, 120}},
        {"lower-case x and blanks are unused inputs",
         {"1x 0 xX1", "0"},
         V{49, 120, 120, 48, 120, 120, 120, 49, 120},
         V{48, 120, 120, 120, 120, 120, 120, 120, 120}},
        {"a short term is padded, so the next keeps its place",
         {"1111111", "00000000"},
         V{49, 49, 49, 49, 49, 49, 49, 120, 120},
         V{48, 48, 48, 48, 48, 48, 48, 48, 120}},
        {"a long term is cut after eight",
         {"000000001111", "1XXXXXXX"},
         V{48, 48, 48, 48, 48, 48, 48, 48, 120},
         V{49, 120, 120, 120, 120, 120, 120, 120, 120}},
        {"an empty term is all unused", {"", "11111111"}, V(8, 120), V{49, 49, 49, 49, 49, 49, 49, 49, 120}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> want0 = c.record0;
        // The empty-term case lists eight bytes only; the closing ninth is added here.
        if (want0.size() == 8)
            want0.push_back(120);
        const std::vector<uint8_t> b = Packed(c.terms);
        EXPECT_EQ(Record(b, 0), want0);
        EXPECT_EQ(Record(b, 1), c.record1);
        // The terms not given must stay unused, so nothing may spill beyond the second record.
        for (int i = 2; i < 16; ++i)
            EXPECT_EQ(Record(b, i), V(9, 120)) << "record " << i;
    }
}

TEST(ExtClockMode, ListEntriesAndClockSources)
{
    struct Case {
        int entry;
        uint8_t before, after;
    };
    // Entries 0, 1 and 2 give sources 3, 5 and 6. An index outside the list, such as -1 for no
    // selection, keeps the source that was set before.
    for (const Case c : {Case{0, 0, 3}, Case{1, 0, 5}, Case{2, 3, 6}, Case{-1, 5, 5}, Case{3, 1, 1}})
        EXPECT_EQ(ClockSourceOfMode(c.entry, c.before), c.after) << c.entry;
    struct Back {
        uint8_t source;
        int entry;
    };
    // The way back is not one to one: 5 and 6 have their own entries, while 3, 0 and 1 all show as
    // entry 0.
    for (const Back c : {Back{5, 1}, Back{6, 2}, Back{3, 0}, Back{0, 0}, Back{1, 0}})
        EXPECT_EQ(ExtClockModeOf(c.source), c.entry) << int(c.source);
}

} // namespace
