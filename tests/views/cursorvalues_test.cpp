// Levels of the display rows at the three cursors and their labels.
#include <gtest/gtest.h>

#include <string>

#include "drawing_fixture.h"
#include "views/cursorvalues.h"

using namespace quintar;
using drawtest::DrawingFixture;

namespace {

// Plants one known byte under each cursor, runs UpdateCursorValues for the view in CurView and
// reads the result back from two places. The RowBits arrays are indexed by display row and have no
// view index, so a call for either view fills the same ones. The labels belong to a view and are
// counted from its first shown row, so label 0 stands for row 40 here.
class CursorValues : public DrawingFixture {
protected:
    void SetUp() override
    {
        Stage(2);
        // Channels 32..39 (rows 40..47) at the cursors plus the data set's
        // offset 5: T at 30, A at 10, B at 20.
        for (int d = 0; d < 2; ++d)
            BufferInfo[d][0] = 5;
        for (int v = 0; v < 2; ++v) {
            ViewPos[v][2] = 30;
            ViewPos[v][0] = 10;
            ViewPos[v][1] = 20;
        }
        // Channels 32 to 39 are plane 4, as 32 / 8 = 4. The three bytes differ, so a mix-up of
        // cursors shows in the text.
        CaptureData.Sample(4, 35, 0) = 0xF0;
        CaptureData.Sample(4, 15, 0) = 0xA5;
        CaptureData.Sample(4, 25, 0) = 0x0F;
        for (int v = 0; v < 2; ++v)
            Filling([&] {
                View(v).VScroll1->setValue(40);
                View(v).VScroll2->setValue(47);
            });
        // The dash is neither level, so a label that was not written can be told from one that
        // was.
        for (int v = 0; v < 2; ++v)
            for (int k = 0; k < 48; ++k)
                for (auto *labels : {&View(v).LabelTrig, &View(v).LabelV1, &View(v).LabelV2})
                    (*labels)[k].setCaption("-");
    }
    // Bit 0 comes first, as the lowest channel has the top row: 0xF0 gives 00001111. A skipped bit
    // closes up, so 0xA5 without bit 1 gives 1100101.
    static std::string Levels(uint8_t byte, int skipBit = -1)
    {
        std::string s;
        for (int b = 0; b < 8; ++b)
            if (b != skipBit)
                s += (byte >> b & 1) ? '1' : '0';
        return s;
    }
    std::string Labels(tk::ControlArray<tk::Label> &labels, int count)
    {
        std::string s;
        for (int k = 0; k < count; ++k)
            s += labels[k].Caption();
        return s;
    }
    static std::string Bits(const uint8_t *rowBits, int from, int count)
    {
        std::string s;
        for (int r = from; r < from + count; ++r)
            s += static_cast<char>('0' + rowBits[r]);
        return s;
    }
};

TEST_F(CursorValues, ShownRowsGetTheLevelsAtTheCursorsPlusTheOffset)
{
    CurView = 0;
    UpdateCursorValues();
    form1 &w = View(0);
    EXPECT_EQ(Labels(w.LabelTrig, 8), Levels(0xF0));
    EXPECT_EQ(Labels(w.LabelV1, 8), Levels(0xA5));
    EXPECT_EQ(Labels(w.LabelV2, 8), Levels(0x0F));
    EXPECT_EQ(w.LabelV1[8].Caption(), "-") << "rows 40..47 only: LastRow is 47";
    EXPECT_EQ(Bits(RowBitsA, 40, 8), Levels(0xA5));
    EXPECT_EQ(Bits(RowBitsT, 40, 8), Levels(0xF0));
    EXPECT_EQ(Bits(RowBitsB, 40, 8), Levels(0x0F));
    EXPECT_EQ(RowBitsA[0], 0) << "group rows read 0";
}

TEST_F(CursorValues, HiddenRowsLeaveNoGapInTheLabels)
{
    // Row 41 carries bit 1 of the byte. Seven labels are then written and the eighth keeps its
    // dash.
    TrackHidden[0][41] = 1;
    CurView = 0;
    UpdateCursorValues();
    EXPECT_EQ(Labels(View(0).LabelV1, 7), Levels(0xA5, 1));
    EXPECT_EQ(View(0).LabelV1[7].Caption(), "-");
    EXPECT_EQ(RowBitsA[41], 0xA5 >> 1 & 1) << "the hidden row is still read";
}

TEST_F(CursorValues, UncheckedViewIsReadButItsLabelsStay)
{
    CurView = 1;
    UpdateCursorValues();
    EXPECT_EQ(Bits(RowBitsA, 40, 8), Levels(0xA5));
    EXPECT_EQ(Labels(View(1).LabelV1, 8), std::string(8, '-'));
    EXPECT_EQ(Labels(View(1).LabelTrig, 8), std::string(8, '-'));
}

} // namespace
