// The search dialog in the started program: on the demo pattern, and on a
// capture from four simulated boards; "&Reset" and a settings load close it.
#include <gtest/gtest.h>

#include "support/boards_fixture.h"

#include <memory>
#include <string>

#include "app/acquisition_services.h"
#include "app/velmar.h"
#include "core/acquisition.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "core/settings_forms.h"
#include "core/trigword.h"
#include "sim/sim.h"
#include "tools/frmsearch.h"
#include "tools/search.h"
#include "views/form1.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

frmSearch &OpenSearch(Velmar &main)
{
    main.mnuSearch->simulateClick();
    frmSearch *f = LoadedForm<frmSearch>();
    EXPECT_NE(f, nullptr);
    return *f;
}

// Board 1's D15..D8 at view 0's position p.
uint8_t CountAt(int32_t p)
{
    const int32_t d = ViewBuffer[0];
    return CaptureData.Sample(1, p + BufferInfo[d][0], d);
}
uint8_t D7to0At(int32_t p)
{
    const int32_t d = ViewBuffer[0];
    return CaptureData.Sample(0, p + BufferInfo[d][0], d);
}

class SearchInTheProgram : public testing_support::ProgramFixture {};

class SearchWithBoards : public testing_support::BoardsFixture {
protected:
    void SetUp() override
    {
        BoardsFixtureT::SetUp();
        TriggerOnTheSignal();
    }
};

} // namespace

// The trigger word asks for channel 0 high, and the capture keeps 100
// samples more before the trigger than it would: the edge lies 110 samples
// after cursor T (at 320), so the data's last position is 110 before the
// capture length's (position p shows sample p + the offset), inside the
// cursors' range.
TEST_F(SearchWithBoards, SearchesTheCapturedData)
{
    TriggerWords[0] = "XXXXXXX1";
    BuildTriggerWordTable();
    Boards().script.pretrigger = kPretrigger + 100;
    CaptureOnce();
    const int32_t offset = BufferInfo[ViewBuffer[0]][0];
    ASSERT_EQ(offset, 110);
    const int32_t end = ABuflen - offset;
    ASSERT_LT(end, LastCursorPos);
    CurView = 0;
    frmSearch &f = OpenSearch(*main);
    form1 &view = *TimingViews[0];
    view.HScroll3->setValue(0);

    // Channel 0 high: the first sample after the rising edge.
    f.TextSearch[0].setText(std::string(39, 'X') + "1");
    f.cmdSearch[0].simulatePress();
    const int32_t edge = ViewPos[0][0];
    EXPECT_GT(edge, 0);
    EXPECT_EQ(D7to0At(edge) & 1, 1);
    EXPECT_EQ(D7to0At(edge - 1) & 1, 0);
    EXPECT_EQ(view.HScroll3->Value(), edge);
    EXPECT_EQ(view.Label6->Caption(), std::to_string(edge));

    // The count on D15..D8 200 samples on, and back again.
    std::string bits;
    for (int i = 7; i >= 0; --i)
        bits += (CountAt(edge + 200) >> i) & 1 ? '1' : '0';
    f.TextSearch[0].setText(std::string(24, 'X') + bits + "XXXXXXXX");
    f.cmdSearch[0].simulatePress();
    EXPECT_EQ(ViewPos[0][0], edge + 200);
    f.TextSearch[0].setText(std::string(39, 'X') + "0");
    f.cmdSearch[1].simulatePress();
    EXPECT_EQ(ViewPos[0][0], edge - 1);

    // Across the data's end, where channel 0 stays high: past it nothing is
    // data, so a search for channel 0 low forwards from the last position
    // goes on at position 0, and one backwards from position 0 goes on at
    // the last position and stops before the edge.
    view.HScroll3->setValue(end - 1);
    ASSERT_EQ(ViewPos[0][0], end - 1);
    ASSERT_EQ(D7to0At(end - 1) & 1, 1);
    f.cmdSearch[0].simulatePress();
    EXPECT_EQ(ViewPos[0][0], 0);
    EXPECT_EQ(D7to0At(0) & 1, 0);
    f.cmdSearch[1].simulatePress();
    EXPECT_EQ(ViewPos[0][0], edge - 1);
}

TEST_F(SearchWithBoards, ResetAndSettingsLoadCloseTheDialog)
{
    OpenSearch(*main);
    main->menureset->simulateClick();
    EXPECT_EQ(LoadedForm<frmSearch>(), nullptr);

    OpenSearch(*main);
    SearchGroup[2] = 7;
    SaveSettings("other.ini");
    SearchGroup[2] = 3;
    LoadSettings("other.ini");
    EXPECT_EQ(LoadedForm<frmSearch>(), nullptr);
    EXPECT_EQ(SearchGroup[2], 7);
}

// On the demo pattern: the levels at cursor B, searched from cursor A, are
// found again at a position with the same levels.
TEST_F(SearchInTheProgram, SearchesTheDemoData)
{
    Velmar &main = StartDemo();
    CurView = 0;
    frmSearch &f = OpenSearch(main);
    f.OptData[5].simulateClick();
    f.cmdTrans->simulatePress();
    const std::string wanted = f.TextSearch[0].Text();
    ASSERT_EQ(wanted.find('x'), std::string::npos);
    f.cmdSearch[0].simulatePress();
    uint8_t levels[168];
    ReadCursorLevels(0, 0, levels);
    EXPECT_EQ(CursorLevelWords(levels)[0], wanted);
    EXPECT_NE(ViewPos[0][0], 80) << "the demo pattern repeats: cursor A moved";
}
