// The group and mnemonic editor through its real widgets, beside shown view
// windows of a 160-channel model.
#include "dialogs/state_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <string>
#include <vector>

#include "core/capture.h"
#include "core/forms.h"
#include "core/gxcalls.h"
#include "core/state.h"
#include "platform/raster.h"
#include "views/view_window_fixture.h"

using namespace quintar;

namespace {

// Opens the group and mnemonic editor from the main window's menu, works its widgets as a user
// would and compares the global group and mnemonic tables with what the widgets show. Typing and
// picking reach the tables at once, so the tests read the globals without pressing a button first.
// The form takes its starting group from CurrentGroup[0], which therefore has to be set before the
// menu click. One test hands the edited tables to the view library's drawing call, to show that
// both sides read them alike.
class GroupEditor : public viewtest::ViewWindowFixture, public ::testing::Test {
protected:
    void SetUp() override
    {
        Build(false);
        Show({0, 1});
    }
    state &Open(int group)
    {
        CurrentGroup[0] = group;
        Main().munsTATE_Click();
        state *f = LoadedForm<state>();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    static void Retype(tk::TextBox &box, const std::string &text)
    {
        box.lineEdit()->selectAll();
        box.simulateTyping(text);
    }
};

// Collects the visible channel rows and checks on the way that each list and its label are shown
// or hidden together. Comparing the result with Upto(n) proves that the rows run from 0 without a
// gap.
std::vector<int> ShownRows(state &f)
{
    std::vector<int> rows;
    for (int j = 0; j < 24; ++j) {
        EXPECT_EQ(f.Combo4[j].Visible(), f.Label8[j].Visible()) << j;
        if (f.Combo4[j].Visible())
            rows.push_back(j);
    }
    return rows;
}

std::vector<int> Upto(int n)
{
    std::vector<int> r;
    for (int i = 0; i < n; ++i)
        r.push_back(i);
    return r;
}

} // namespace

TEST_F(GroupEditor, OpensOnTheCurrentGroupAndEntryZeroOfUser0)
{
    state &f = Open(8);
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.IsTopmost());
    EXPECT_EQ(f.Caption(), "GROUP ");
    EXPECT_EQ(f.VScroll2->Value(), 8);
    EXPECT_EQ(f.Label9->Caption(), "8");
    EXPECT_EQ(f.Text1[0].Text(), "Example");
    EXPECT_EQ(f.Combo1[0].Text(), "USER0");
    // The list counts bits from 1 while GroupTopBit holds the index of the highest bit: top bit 7
    // reads "8", and list index 23 reads "24".
    EXPECT_EQ(f.Combo2[0].Text(), "8");
    EXPECT_EQ(f.Combo2[0].ListCount(), 24);
    EXPECT_EQ(f.Combo2[0].List(23), "24");
    EXPECT_EQ(ShownRows(f), Upto(8));
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(f.Combo4[j].ListIndex(), j);
    EXPECT_EQ(f.Combo5->Text(), "USER0");
    EXPECT_EQ(f.Label13->Caption(), "0");
    // Box 0 holds bits 7 to 0 with the highest on the left, so its last character is bit 0. Box 1
    // holds bits 15 to 8 and box 2 bits 23 to 16.
    EXPECT_EQ(f.Text2[0].Text(), "XXXXXXX0");
    EXPECT_EQ(f.Text2[1].Text(), "XXXXXXXX");
    EXPECT_EQ(f.Text2[2].Text(), "XXXXXXXX");
    EXPECT_EQ(f.Text3->Text(), "/READ");
    EXPECT_EQ(BusyFill, 0);
    // The opening stored nothing new.
    EXPECT_EQ(GroupTopBit[8], 7);
    EXPECT_EQ(GroupChannel[8][7], 7);
    EXPECT_EQ(MnemonicConditionBits[0][0][0], 48);
    EXPECT_EQ(MnemonicConditionBits[0][3][0], 255);
    // On the 160-channel model every channel has a named entry.
    EXPECT_EQ(f.Combo4[0].ListCount(), 160);
    EXPECT_EQ(f.Combo4[0].List(100), "B3 Ch 20");
    EXPECT_EQ(f.Combo4[0].List(159), "B4 Ch 39");
    // Fixed entries only: the lists take no typed text.
    EXPECT_EQ(f.Combo4[0].style(), tk::ComboStyle::DropDownList);
    EXPECT_EQ(f.Combo1[0].style(), tk::ComboStyle::DropDownList);
}

TEST_F(GroupEditor, FortyChannelModelKeepsTheDesignNamesAbove39)
{
    LastRow = 47;
    state &f = Open(0);
    EXPECT_EQ(f.Combo4[0].ListCount(), 80);
    EXPECT_EQ(f.Combo4[0].List(39), "B1 Ch 39");
    EXPECT_EQ(f.Combo4[0].List(40), "CH_D40");
}

TEST_F(GroupEditor, ConditionBoxesAreCleanedAndStoredPerBit)
{
    state &f = Open(8);
    Retype(f.Text2[0], "1z0q");
    EXPECT_EQ(f.Text2[0].Text(), "1X0X");
    // The short box keeps its own bits: D7 = 1, D5 = 0, D3..D0 don't care.
    EXPECT_EQ(MnemonicCondition[0][0], "XXXXXXXXXXXXXXXX1X0XXXXX");
    // The 24 characters run from bit 23 down to bit 0, so bit b stands at index 23 - b: the '1' at
    // index 16 is bit 7. Levels are stored as character codes (48, 49), a don't care from the
    // boxes as 0.
    for (int b = 0; b < 24; ++b)
        EXPECT_EQ(MnemonicConditionBits[0][0][b], b == 7 ? 49 : b == 5 ? 48 : 0) << b;
    Retype(f.Text2[2], "x1");
    EXPECT_EQ(MnemonicCondition[0][0], "x1XXXXXXXXXXXXXX1X0XXXXX");
    EXPECT_EQ(MnemonicConditionBits[0][0][22], 49);
    EXPECT_EQ(MnemonicConditionBits[0][0][23], 0);
}

TEST_F(GroupEditor, MnemonicTextBytes)
{
    state &f = Open(0);
    MnemonicChars[8] = 'Q';   // entry 1 of USER0, first byte
    Retype(*f.Text3, "AB");
    EXPECT_EQ(MnemonicText[0][0], "AB");
    // Each entry owns eight bytes, filled up with spaces (32). A fill running one byte too far
    // would destroy the 'Q' planted in the next entry.
    EXPECT_EQ(std::vector<int>(MnemonicChars, MnemonicChars + 8), (std::vector<int>{65, 66, 32, 32, 32, 32, 32, 32}));
    EXPECT_EQ(MnemonicChars[8], 'Q');
}

TEST_F(GroupEditor, FewerBitsHideRowsAndMoreBringTheirChannelsBack)
{
    state &f = Open(1);   // "Hex39-24": 16 bits on channels 24..39
    ASSERT_EQ(ShownRows(f), Upto(16));
    // List index 3 means four bits. The channel numbers of the twelve hidden rows have to survive
    // this, because widening the group again must show them unchanged.
    f.Combo2[0].simulatePick(3);
    EXPECT_EQ(GroupTopBit[1], 3);
    EXPECT_EQ(ShownRows(f), Upto(4));
    f.Combo2[0].simulatePick(15);
    EXPECT_EQ(GroupTopBit[1], 15);
    EXPECT_EQ(ShownRows(f), Upto(16));
    for (int j = 0; j < 16; ++j) {
        EXPECT_EQ(f.Combo4[j].ListIndex(), 24 + j) << j;
        EXPECT_EQ(GroupChannel[1][j], 24 + j) << j;
    }
    // A channel chosen for a bit is stored for the group shown.
    f.Combo4[2].simulatePick(100);
    EXPECT_EQ(GroupChannel[1][2], 100);
    f.Combo1[0].simulatePick(5);
    EXPECT_EQ(GroupBase[1], 5);
}

TEST_F(GroupEditor, ScrollingToAnotherGroupShowsIt)
{
    state &f = Open(0);
    f.VScroll2->setValue(9);
    EXPECT_EQ(CurrentGroup[0], 9);
    EXPECT_EQ(f.Label9->Caption(), "9");
    EXPECT_EQ(f.Text1[0].Text(), "USER1");
    EXPECT_EQ(f.Combo1[0].Text(), "USER1");
    EXPECT_EQ(ShownRows(f), Upto(8));
    EXPECT_EQ(f.Combo4[0].ListIndex(), 8);
    // The scroll refills the same widgets with group 9. If a handler stored during that refill
    // under the old group number, group 0 would lose its name and its 24 bits.
    EXPECT_EQ(GroupName[0], "Hex 23-0");
    EXPECT_EQ(GroupTopBit[0], 23);
}

TEST_F(GroupEditor, RenameReachesRowsZeroTo29OnlyAndTheRowBoxes)
{
    TrackSource[1][20] = 0;
    TrackSource[1][40] = 0;
    TrackName[1][40] = "B1 Ch 32";
    state &f = Open(0);
    Retype(f.Text1[0], "Renamed");
    EXPECT_EQ(GroupName[0], "Renamed");
    for (int v = 0; v < kViews; ++v)
        EXPECT_EQ(TrackName[v][0], "Renamed") << v;
    EXPECT_EQ(TrackName[1][20], "Renamed");
    EXPECT_EQ(TrackName[1][40], "B1 Ch 32");
    EXPECT_EQ(View(0).Text1[0].Text(), "Renamed");
}

TEST_F(GroupEditor, LeavingAnEntryStoresTheConditionShown)
{
    state &f = Open(0);
    Retype(f.Text2[1], "1");
    // Something else changed the stored text since the boxes were typed.
    MnemonicCondition[0][0] = std::string(24, '0');
    // The arrow click stores entry 0 from the boxes before entry 1 is shown, so the planted zeros
    // vanish: the '1' of box 1 lands at index 8 (bit 15) and the '0' of box 0 at index 23 (bit 0).
    f.VScroll1->simulateArrowClick(true);
    EXPECT_EQ(CurrentMnemonicEntry, 1);
    EXPECT_EQ(f.Label13->Caption(), "1");
    EXPECT_EQ(MnemonicCondition[0][0], "XXXXXXXX1XXXXXXXXXXXXXX0");
    EXPECT_EQ(f.Text2[0].Text(), "XXXXXX0X");
    EXPECT_EQ(f.Text3->Text(), "/WRITE");
    EXPECT_EQ(MnemonicCondition[0][1], "XXXXXXXXXXXXXXXXXXXXXX0X");
    // Another table keeps the entry number.
    f.Combo5->simulatePick(2);
    EXPECT_EQ(f.Label13->Caption(), "1");
    EXPECT_EQ(f.Text2[0].Text(), "XXXXXXXX");
    EXPECT_EQ(f.Text3->Text(), "");
    // This entry has just been shown and still holds 255. Showing must not store, since a don't
    // care written back from the boxes would have become 0.
    EXPECT_EQ(MnemonicConditionBits[2][1][0], 255);
}

TEST_F(GroupEditor, EditedUser1EntryLabelsAGroupRowDrawnByTheViewLibrary)
{
    state &f = Open(9);   // "USER1": channels 8..15 through table USER1
    f.Combo5->simulatePick(1);
    Retype(f.Text2[0], "XXXXXXX1");
    Retype(*f.Text3, "HELLO");

    // Channel 8 (bit 0 of the group) high before sample 200, low after: a
    // segment wide enough for eight characters.
    std::vector<uint8_t> planes(static_cast<std::size_t>(kPlaneBytes) * 24, 0);
    for (int s = 90; s < 200; ++s)
        planes[static_cast<std::size_t>(kPlaneBytes) + s] = 0x01;
    qsys::Raster raster(400, 40, 0);
    int32_t info[4] = {};
    uint8_t code = 9;
    // The tables go in as pointers to the very arrays the editor has written, so an edit stored in
    // the wrong bit or byte would end in a missing or wrong label.
    gx::DrawLa(raster.dc(), planes.data(), 100, 0, 5, info, 2, tk::RGB(255, 255, 255), 200, 10, 4, &ModelCode,
               HardwareRecord, StateBlock.data(), &MnemonicConditionBits[0][0][0], &StateSymbol[0][0],
               &StateColumnHidden[0][0], GroupBase, GroupTopBit, &GroupChannel[0][0], &StateValue[0][0][0],
               &StateBits[0][0][0], &code, MnemonicChars, planes.data());
    ASSERT_EQ(raster.texts().size(), 1u);
    EXPECT_EQ(raster.texts()[0].bytes, "HELLO   ");
}

TEST_F(GroupEditor, OkGoesBackToGroupZeroAndCloses)
{
    state &f = Open(5);
    f.Command1->simulatePress();
    EXPECT_EQ(CurrentGroup[0], 0);
    EXPECT_EQ(LoadedForm<state>(), nullptr);
    // The next opening is built afresh on group 0.
    state &g = Open(CurrentGroup[0]);
    EXPECT_EQ(g.Text1[0].Text(), "Hex 23-0");
    EXPECT_EQ(g.Label13->Caption(), "0");
}
