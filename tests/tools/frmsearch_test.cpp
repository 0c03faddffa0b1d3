// The search dialog through its real widgets, beside two shown view windows
// of a 160-channel model; view 1 (the current view) shows data set 1.
#include "tools/frmsearch.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/state.h"
#include "dialogs/grouptables.h"
#include "dialogs/state_form.h"
#include "tools/search.h"
#include "views/view_window_fixture.h"

using namespace quintar;

namespace {

const std::string kA5 = std::string(32, 'x') + "10100101";

class SearchDialog : public viewtest::ViewWindowFixture, public ::testing::Test {
protected:
    void SetUp() override
    {
        Build(false);
        Show({0, 1});
        ViewBuffer[0] = 0;
        ViewBuffer[1] = 1;
        BufferInfo[0][0] = 0;
        BufferInfo[1][0] = 0;
        for (int k = 0; k < 4; ++k) {
            SearchWord[k] = std::string(40, 'X');
            SearchGroup[k] = 12 + k;
            SearchGroupValue[k] = "XX";
        }
        SearchRadix[0] = 0;
        CurView = 1;
    }
    frmSearch &Open()
    {
        Main().mnuSearch->simulateClick();
        frmSearch *f = LoadedForm<frmSearch>();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    static void Retype(tk::TextBox &box, const std::string &text)
    {
        box.lineEdit()->selectAll();
        box.simulateTyping(text);
    }
    // Board 1, D7..D0 of data set d at sample s.
    static void Plant(int d, int32_t s, uint8_t byte = 0xA5) { CaptureData.Sample(0, s, d) = byte; }
};

} // namespace

TEST_F(SearchDialog, OpeningShowsThePresentBoardsTheBuiltWordsAndTheFirstPreset)
{
    ChannelAvailable[80] = 0;   // board 3 switched off
    SearchWord[1] = "1" + std::string(39, 'X');
    frmSearch &f = Open();
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.IsTopmost());
    EXPECT_EQ(f.Caption(), "Search data");
    EXPECT_TRUE(f.TextSearch[0].Visible());
    EXPECT_TRUE(f.TextSearch[1].Visible());
    EXPECT_FALSE(f.TextSearch[2].Visible());
    EXPECT_TRUE(f.TextSearch[3].Visible());
    EXPECT_EQ(f.lbQualify[2].Caption(), "D39-0");
    EXPECT_TRUE(f.OptData[0].Value());
    EXPECT_TRUE(f.optVbar[0].Value());
    EXPECT_FALSE(f.Frame3->Visible());
    EXPECT_EQ(f.TextSearch[0].Text(), std::string(40, 'X'));
    EXPECT_EQ(f.TextSearch[1].Text(), SearchWord[1]);
    EXPECT_EQ(f.TextSearch[0].ToolTipText(), "Edit Trigger word");

    // Placed in pixels at the right edge of the current view window (of its
    // part inside the main window's area), 80 pixels below the top of its
    // picture.
    const QWidget *view = View(1).window();
    const QWidget *area = Main().mdiArea()->viewport();
    const int right = std::min(view->mapToGlobal(QPoint(view->width(), 0)).x(),
                               area->mapToGlobal(QPoint(area->width(), 0)).x());
    const int pictureTop = View(1).Picture1->widget()->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_EQ(f.window()->x() + f.Width() / 15, right);
    EXPECT_EQ(f.window()->y(), pictureTop + 80);

    // Typed words are not kept: the next opening shows SearchWord again.
    Retype(f.TextSearch[1], "0000");
    tk::Unload(f);
    EXPECT_EQ(LoadedForm<frmSearch>(), nullptr);
    frmSearch &again = Open();
    EXPECT_EQ(again.TextSearch[1].Text(), SearchWord[1]);
}

// The design's search with cursor T: the bar's handler re-arms and syncs
// the other views' T; the guard ends idle and the current view stays.
TEST_F(SearchDialog, ForwardAndBackwardMoveTheChosenCursorAndTheView)
{
    Plant(1, 500);
    Plant(1, 2000);
    Plant(0, 1000);   // data set 0 is view 0's, never searched from view 1
    frmSearch &f = Open();
    Retype(f.TextSearch[0], std::string(32, 'X') + "10100101");
    f.optVbar[2].simulateClick();
    ViewPos[1][2] = 600;
    ReArm = 0;
    ScrollGuard = 0;
    const int32_t a = ViewPos[1][0], b = ViewPos[1][1];
    // The state listing's bar takes the screen bar's range when the listing
    // is drawn.
    View(1).ScrollBar1->setMax(View(1).HScroll1->Max());

    f.cmdSearch[0].simulatePress();
    EXPECT_EQ(ViewPos[1][2], 2000);
    EXPECT_EQ(View(1).HScroll6->Value(), 2000);
    EXPECT_EQ(View(1).Label8->Caption(), "2000");
    EXPECT_EQ(ReArm, 1);
    EXPECT_EQ(ScrollGuard, 0);
    EXPECT_EQ(CurView, 1);
    EXPECT_EQ(ZoomAnchor[1], 2);
    EXPECT_EQ(ViewPos[1][3], 2000 - 300) << "zoom 1 sample per pixel: T 300 pixels into the picture";
    EXPECT_EQ(View(1).HScroll1->Value(), ViewPos[1][3]);
    EXPECT_EQ(View(1).ScrollBar1->Value(), 2000);
    EXPECT_EQ(ViewPos[1][0], a);
    EXPECT_EQ(ViewPos[1][1], b);
    EXPECT_EQ(ViewPos[0][2], 2000) << "the trigger cursor of the other view follows";
    EXPECT_EQ(f.TextSearch[0].Text(), kA5) << "the box shows the normalised word";

    f.cmdSearch[1].simulatePress();
    EXPECT_EQ(ViewPos[1][2], 500);
    f.cmdSearch[1].simulatePress();
    EXPECT_EQ(ViewPos[1][2], 2000) << "backwards from the first match wraps to the last";

    // Cursor A, all don't care: one sample on, one back.
    f.optVbar[0].simulateClick();
    f.TextSearch[0].setText("");
    View(1).HScroll3->setValue(4000);
    f.cmdSearch[0].simulatePress();
    EXPECT_EQ(ViewPos[1][0], 4001);
    EXPECT_EQ(View(1).Label6->Caption(), "4001");
    EXPECT_EQ(View(1).HScroll3->Value(), 4001);
    f.cmdSearch[1].simulatePress();
    f.cmdSearch[1].simulatePress();
    EXPECT_EQ(ViewPos[1][0], 3999);
    EXPECT_EQ(f.TextSearch[0].Text(), std::string(40, 'x'));
}

TEST_F(SearchDialog, NoMatchKeepsTheCursorAndBringsTheViewToIt)
{
    frmSearch &f = Open();
    f.optVbar[1].simulateClick();
    View(1).HScroll5->setValue(3000);
    viewtest::Quietly(*View(1).HScroll1, 0);
    ViewPos[1][3] = 0;
    Retype(f.TextSearch[0], "11111111");
    f.cmdSearch[0].simulatePress();
    EXPECT_EQ(ViewPos[1][1], 3000);
    EXPECT_EQ(View(1).Label7->Caption(), "3000");
    EXPECT_EQ(ZoomAnchor[1], 1);
    EXPECT_EQ(ViewPos[1][3], 2700);
    EXPECT_EQ(View(1).HScroll1->Value(), 2700);
    EXPECT_EQ(f.TextSearch[0].Text(), "11111111" + std::string(32, 'x'));
}

// The cursor presets read the current view's data set at that cursor, not
// the levels left by whichever view was drawn last.
TEST_F(SearchDialog, CursorPresetsTakeTheLevelsOfTheCurrentViewAtThatCursor)
{
    BufferInfo[1][0] = 10;
    View(1).HScroll3->setValue(290);   // cursor A: sample 300 of data set 1
    View(1).HScroll6->setValue(690);   // cursor T: sample 700
    Plant(1, 300);
    CaptureData.Sample(4, 300, 1) = 0x80;   // D39 of board 1
    CaptureData.Sample(5, 300, 1) = 0x01;   // D40: board 2's D0
    CaptureData.Sample(19, 700, 1) = 0x80;  // D159: board 4's D39
    for (uint8_t &bit : RowBitsA)
        bit = 1;
    frmSearch &f = Open();
    f.OptData[4].simulateClick();
    f.cmdTrans->simulatePress();
    EXPECT_EQ(f.TextSearch[0].Text(), "1" + std::string(31, '0') + "10100101");
    EXPECT_EQ(f.TextSearch[1].Text(), std::string(39, '0') + "1");
    EXPECT_EQ(f.TextSearch[2].Text(), std::string(40, '0'));
    EXPECT_EQ(f.TextSearch[3].Text(), std::string(40, '0'));

    f.OptData[6].simulateClick();
    f.cmdTrans->simulatePress();
    EXPECT_EQ(f.TextSearch[0].Text(), std::string(40, '0'));
    EXPECT_EQ(f.TextSearch[3].Text(), "1" + std::string(39, '0'));

    // A pattern preset sets board 1's word; the others become don't care.
    f.OptData[1].simulateClick();
    f.cmdTrans->simulatePress();
    EXPECT_EQ(f.TextSearch[0].Text(), std::string(24, 'x') + "11111111" + std::string(8, 'x'));
    for (int b = 1; b < 4; ++b)
        EXPECT_EQ(f.TextSearch[b].Text(), std::string(40, 'x'));
    EXPECT_EQ(SearchPattern[1], 0);
    EXPECT_EQ(SearchPattern[0], 0xFF00);
    EXPECT_EQ(SearchPattern[2], 0xFF00FF);
}

TEST_F(SearchDialog, GroupRowsBuildTheWords)
{
    frmSearch &f = Open();
    f.Check2->simulateClick();
    EXPECT_TRUE(f.Frame3->Visible());
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f.Combo4[k].ListCount(), kGroups);
        EXPECT_EQ(f.Combo4[k].ListIndex(), 12 + k);
        EXPECT_EQ(f.Text1[k].Text(), "XX");
    }
    EXPECT_EQ(f.Combo4[0].List(0), GroupName[0]);
    EXPECT_TRUE(f.Option1[0].Value());

    // "Upate" with the start-up values: four words of 40 "X".
    f.Command2->simulatePress();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(f.TextSearch[k].Text(), std::string(40, 'X'));

    // Row 0: group 0 (D23..D0) in decimal 12; row 1: group 1 (D39..D24)
    // in hexadecimal... the radix is shared, so both read decimal.
    f.Combo4[0].simulatePick(0);
    EXPECT_EQ(SearchGroup[0], 0);
    Retype(f.Text1[0], "12");
    EXPECT_EQ(SearchGroupValue[0], "12");
    f.Combo4[1].simulatePick(1);
    Retype(f.Text1[1], "32768");
    f.Option1[1].simulateClick();
    EXPECT_EQ(SearchRadix[0], 1);
    f.Command2->simulatePress();
    const std::string word = "1" + std::string(15, '0') + std::string(20, '0') + "1100";
    EXPECT_EQ(SearchWord[0], word);
    EXPECT_EQ(f.TextSearch[0].Text(), word);
    EXPECT_EQ(f.TextSearch[1].Text(), std::string(40, 'X'));

    f.Check2->simulateClick();
    EXPECT_FALSE(f.Frame3->Visible());

    // Reopened, the rows show what was stored.
    tk::Unload(f);
    frmSearch &again = Open();
    again.Check2->simulateClick();
    EXPECT_EQ(again.Combo4[0].ListIndex(), 0);
    EXPECT_EQ(again.Text1[1].Text(), "32768");
    EXPECT_TRUE(again.Option1[1].Value());
    EXPECT_EQ(again.TextSearch[0].Text(), word);
}

TEST_F(SearchDialog, GroupEditButtonOpensTheGroupEditor)
{
    frmSearch &f = Open();
    f.Command4->simulatePress();
    state *editor = LoadedForm<state>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Visible());
}
