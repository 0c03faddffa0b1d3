// The channel / state / timing edit dialog through its real widgets, beside
// shown view windows of a 160-channel model.
#include "dialogs/channel_form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>

#include <functional>
#include <vector>

#include <string>

#include "core/capture.h"
#include "core/forms.h"
#include "core/state.h"
#include "dialogs/state_form.h"
#include "views/view_window_fixture.h"

using namespace quintar;

namespace {

// The edited view and channel are set back to 0 and both dialogs unloaded before each test, so a
// test opens a new dialog and does not meet one filled by the test before it. Views 0 and 1 are
// shown, which lets the tests read the track names on screen.
class ChannelDialog : public viewtest::ViewWindowFixture, public ::testing::Test {
protected:
    void SetUp() override
    {
        Build(false, 3);
        Show({0, 1});
        CurrentViewEdit = 0;
        CurrentChannelEdit = 0;
        UnloadForm<channel>();
        UnloadForm<state>();
    }
    // Opens the dialog through the menu command, as a user would. The check is EXPECT because
    // ASSERT macros cannot be used in a function that returns a reference.
    channel &Open()
    {
        Main().munsTATETIMING_Click();
        channel *f = LoadedForm<channel>();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    static void Retype(tk::TextBox &box, const std::string &text)
    {
        // Selecting first makes the typing replace the old text; otherwise it would be added to
        // it.
        box.lineEdit()->selectAll();
        box.simulateTyping(text);
    }
    // Track t of view v: a channel track with a name of its own.
    static void OwnNamedChannelTrack(int v, int t, int n, const std::string &name)
    {
        // Sources 0 to 29 are groups and 30 + n is channel n, so channel 159 is source 189, the
        // last of the 190 entries.
        TrackSource[v][t] = static_cast<uint8_t>(30 + n);
        TrackName[v][t] = name;
    }
};

} // namespace

TEST_F(ChannelDialog, OpensOnTheEditedViewAndChannelWithTrackAndColumnZero)
{
    // The values are set before opening, to show that filling the controls does not write back
    // over them. Channel 45 reads "B2 Ch 5" as a board has 40 channels: 45 - 40 = 5 on the second
    // one.
    CurrentViewEdit = 1;
    CurrentChannelEdit = 45;
    OwnNamedChannelTrack(1, 0, 3, "CLK");
    StateColumnGroup[1][0] = 4;
    StateColumnHidden[1][0] = 1;
    TrackHeight[1][0] = 2;
    TrackHidden[1][0] = 1;
    channel &f = Open();
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.IsTopmost());
    EXPECT_EQ(f.Caption(), "Channel / State / Timing Edit");
    EXPECT_EQ(f.Frame1->Caption(), "Timing View 2");
    EXPECT_EQ(f.VScroll1->Max(), 3);
    EXPECT_EQ(f.VScroll1->Value(), 1);
    EXPECT_EQ(f.Label6->Caption(), "B2 Ch 5");
    EXPECT_EQ(f.Text5->Text(), ChannelName[45]);
    EXPECT_EQ(f.VScroll5->Value(), 45);
    EXPECT_EQ(f.VScroll5->Max(), 159);
    EXPECT_EQ(f.VScroll4->Max(), 167);
    EXPECT_EQ(f.Label14[0].Caption(), "State 0");
    EXPECT_EQ(f.Label14[1].Caption(), "Timing Track 0");
    EXPECT_EQ(f.Combo6->ListCount(), 30);
    EXPECT_EQ(f.Combo6->ListIndex(), 4);
    EXPECT_EQ(f.Combo3[0].Text(), "Turn Off");
    ASSERT_EQ(f.Combo7->ListCount(), 190);
    EXPECT_EQ(f.Combo7->List(30 + 159), ChannelName[159]);
    EXPECT_EQ(f.Combo7->ListIndex(), 33);
    EXPECT_EQ(f.Combo8->Text(), "Height 24");
    EXPECT_EQ(f.Combo9->Text(), "Turn Off");
    // The track keeps its own name and shows it.
    EXPECT_TRUE(f.Text4->Visible());
    EXPECT_EQ(f.Text4->Text(), "CLK");
    EXPECT_EQ(TrackName[1][0], "CLK");
    EXPECT_EQ(BusyFill, 0);
}

TEST_F(ChannelDialog, TheSourceListFollowsTheModel)
{
    // The rows are the channels and eight more. With 87 as the last row there are 80 channels, the
    // last being 79, and 30 groups + 80 channels = 110 sources.
    LastRow = 87;
    channel &f = Open();
    ASSERT_EQ(f.Combo7->ListCount(), 110);
    EXPECT_EQ(f.Combo7->List(29), GroupName[29]);
    EXPECT_EQ(f.Combo7->List(109), ChannelName[79]);
    EXPECT_EQ(f.VScroll5->Max(), 79);
    EXPECT_EQ(f.VScroll4->Max(), 87);
}

TEST_F(ChannelDialog, ValuesOfALargerMachineAreHeldToThisOne)
{
    // As a settings file of a ten-view, 160-channel machine leaves them.
    LastRow = 47;
    CurrentViewEdit = 9;
    CurrentChannelEdit = 150;
    // Row 0 of view 3 is the one shown once view 9 has been held to 3. Its source 189 is channel
    // 159; with 40 channels the last source is 30 + 39 = 69. The stored values are changed too,
    // not just the display.
    TrackSource[3][0] = 189;
    channel &f = Open();
    EXPECT_EQ(CurrentViewEdit, 3);
    EXPECT_EQ(f.Frame1->Caption(), "Timing View 4");
    EXPECT_EQ(CurrentChannelEdit, 39);
    EXPECT_EQ(f.Combo7->ListCount(), 70);
    EXPECT_EQ(f.Combo7->ListIndex(), 69);
    EXPECT_EQ(TrackSource[3][0], 69);
}

TEST_F(ChannelDialog, AViewChangeResetsTheSelectorsAndKeepsEveryStoredValue)
{
    channel &f = Open();
    f.VScroll5->setValue(45);
    f.VScroll4->setValue(5);
    f.VScroll3->setValue(3);
    // View 1 is filled directly while the dialog still shows view 0, with the selectors at track 5
    // and column 3. If setting them back to 0 stored the old controls' values under the new view,
    // these entries would be overwritten.
    OwnNamedChannelTrack(1, 5, 7, "DATA7");
    TrackHeight[1][5] = 4;
    TrackHidden[1][5] = 1;
    OwnNamedChannelTrack(1, 0, 12, "ENABLE");
    StateColumnGroup[1][3] = 9;
    const std::string channel45 = ChannelName[45];

    // The channel selector keeps its place, since channels do not belong to a view, while the
    // track and column selectors go to 0. Source 42 is channel 12, the one given to track 0 above.
    f.VScroll1->simulateArrowClick(true);
    EXPECT_EQ(CurrentViewEdit, 1);
    EXPECT_EQ(f.Frame1->Caption(), "Timing View 2");
    EXPECT_EQ(f.Label6->Caption(), "B2 Ch 5");
    EXPECT_EQ(f.Text5->Text(), channel45);
    EXPECT_EQ(f.VScroll4->Value(), 0);
    EXPECT_EQ(f.VScroll3->Value(), 0);
    EXPECT_EQ(f.Label14[1].Caption(), "Timing Track 0");
    EXPECT_EQ(f.Combo7->ListIndex(), 42);
    EXPECT_EQ(f.Text4->Text(), "ENABLE");
    EXPECT_EQ(TrackName[1][0], "ENABLE");
    EXPECT_EQ(TrackSource[1][5], 37);
    EXPECT_EQ(TrackName[1][5], "DATA7");
    EXPECT_EQ(TrackHeight[1][5], 4);
    EXPECT_EQ(TrackHidden[1][5], 1);
    EXPECT_EQ(StateColumnGroup[1][3], 9);
    EXPECT_EQ(ChannelName[45], channel45);
    EXPECT_EQ(BusyFill, 0);
}

TEST_F(ChannelDialog, SelectingAChannelTrackKeepsItsOwnName)
{
    // Track 0 a group track, track 1 a channel track named apart from its
    // channel: selecting track 1 changes the source list's entry, so its
    // handler runs while the track is being shown.
    TrackSource[0][0] = 2;
    OwnNamedChannelTrack(0, 1, 3, "STROBE");
    channel &f = Open();
    // A group track has no name of its own: the name box is hidden and opening the dialog gives
    // the track its group's name.
    EXPECT_FALSE(f.Text4->Visible());
    EXPECT_EQ(TrackName[0][0], GroupName[2]);
    f.VScroll4->simulateArrowClick(true);
    EXPECT_EQ(f.Combo7->ListIndex(), 33);
    EXPECT_TRUE(f.Text4->Visible());
    EXPECT_EQ(f.Text4->Text(), "STROBE");
    EXPECT_EQ(TrackName[0][1], "STROBE");
    EXPECT_EQ(View(0).Text1[1].Text(), "STROBE");
}

TEST_F(ChannelDialog, ChoosingAChannelOrAGroupAsSourceNamesTheTrack)
{
    const std::string name12 = ChannelName[12];
    channel &f = Open();
    f.VScroll4->setValue(2);
    // Unlike moving the track selector, a pick by the user does replace the track's name with that
    // of the new source.
    f.Combo7->simulatePick(30 + 12);
    EXPECT_EQ(TrackSource[0][2], 42);
    EXPECT_EQ(TrackName[0][2], ChannelName[12]);
    EXPECT_TRUE(f.Text4->Visible());
    EXPECT_EQ(f.Text4->Text(), ChannelName[12]);
    EXPECT_EQ(View(0).Text1[2].Text(), ChannelName[12]);

    // A name typed for the track is the track's own.
    Retype(*f.Text4, "ADDR");
    EXPECT_EQ(TrackName[0][2], "ADDR");
    EXPECT_EQ(ChannelName[12], name12);
    EXPECT_EQ(View(0).Text1[2].Text(), "ADDR");

    f.Combo7->simulatePick(5);
    EXPECT_EQ(TrackSource[0][2], 5);
    EXPECT_EQ(TrackName[0][2], GroupName[5]);
    EXPECT_FALSE(f.Text4->Visible());
}

TEST_F(ChannelDialog, HeightDisplayAndStateColumnsAreStoredAtOnce)
{
    channel &f = Open();
    f.VScroll4->setValue(4);
    f.Combo8->simulatePick(5);
    f.Combo9->simulatePick(1);
    EXPECT_EQ(TrackHeight[0][4], 5);
    EXPECT_EQ(TrackHidden[0][4], 1);
    f.VScroll3->setValue(7);
    EXPECT_EQ(f.Label14[0].Caption(), "State 7");
    f.Combo6->simulatePick(11);
    f.Combo3[0].simulatePick(1);
    EXPECT_EQ(StateColumnGroup[0][7], 11);
    EXPECT_EQ(StateColumnHidden[0][7], 1);
    // The hidden row leaves the view at "Refresh Screen".
    f.Command2->simulatePress();
    // The view leaves hidden tracks out and moves the rest up, so the name is looked for in all
    // visible rows and not at row 4.
    for (int k = 0; k < 48; ++k)
        if (View(0).Text1[k].Visible()) {
            EXPECT_NE(View(0).Text1[k].Text(), TrackName[0][4]) << k;
        }
}

// A display change waits for the next redraw; whatever the dialog does
// meanwhile, the row names and the traces of the view show the same rows:
// both as before the change, or both as after "Refresh Screen".
TEST_F(ChannelDialog, RowNamesAndTracesStayTogetherAfterAPendingDisplayChange)
{
    struct Action {
        const char *name;
        std::function<void(channel &)> run;
    };
    const Action actions[] = {
        {"track selector moved", [](channel &f) { f.VScroll4->simulateArrowClick(true); }},
        {"source chosen", [](channel &f) { f.Combo7->simulatePick(5); }},
        {"track name typed", [](channel &f) { Retype(*f.Text4, "STROBE2"); }},
    };
    for (const Action &a : actions) {
        SCOPED_TRACE(a.name);
        // The dialog is unloaded and tracks 0 to 2 shown again because the run before left track 1
        // hidden. The new dialog then starts from these values.
        UnloadForm<channel>();
        for (int t = 0; t < 3; ++t)
            TrackHidden[0][t] = 0;
        OwnNamedChannelTrack(0, 1, 3, "STROBE");
        ClearOnDraw = 1;
        channel &f = Open();
        auto names = [this] {
            std::vector<std::string> shown;
            for (int k = 0; k < 48; ++k)
                if (View(0).Text1[k].Visible())
                    shown.push_back(View(0).Text1[k].Text());
            return shown;
        };
        // A deep copy, so that a later redraw cannot alter the picture kept for comparison.
        auto traces = [this] { return View(0).Picture1->image().copy(); };
        f.Command2->simulatePress();
        const auto names0 = names();
        const QImage traces0 = traces();

        f.VScroll4->setValue(1);
        f.Combo9->simulatePick(1); // track 1 hidden: nothing on screen yet
        ASSERT_EQ(names(), names0);
        a.run(f);
        const auto names1 = names();
        const QImage traces1 = traces();

        f.Command2->simulatePress();
        const auto names2 = names();
        // Guards the comparison: if hiding the track changed nothing on screen, "before" and
        // "after" would be the same and the check below would prove nothing.
        ASSERT_NE(names2, names0);
        ASSERT_FALSE(traces() == traces0);
        // Names and traces must agree on one state. New names beside old traces, or the reverse,
        // match neither and would label a trace with another row's name.
        const bool before = names1 == names0 && traces1 == traces0;
        const bool after = names1 == names2 && traces1 == traces();
        EXPECT_TRUE(before || after) << "names as after: " << (names1 == names2)
                                     << ", traces as after: " << (traces1 == traces());
    }
}

TEST_F(ChannelDialog, RenamingAChannelReachesTheGroupEditorButNoTrack)
{
    // The track starts with the same name as its channel, so a rename that reached tracks by
    // comparing names would show up here.
    OwnNamedChannelTrack(0, 0, 3, ChannelName[3]);
    const std::string trackName = TrackName[0][0];
    Main().munsTATE_Click();
    state *editor = LoadedForm<state>();
    ASSERT_NE(editor, nullptr);
    channel &f = Open();
    f.VScroll5->setValue(3);
    Retype(*f.Text5, "RESET");
    EXPECT_EQ(ChannelName[3], "RESET");
    for (int j = 0; j < 24; ++j)
        EXPECT_EQ(editor->Combo4[j].List(3), "RESET") << j;
    EXPECT_EQ(f.Combo7->List(33), "RESET");
    // Still 190 entries with 33 selected: the entry is replaced in place, not added, and the
    // selection survives.
    EXPECT_EQ(f.Combo7->ListCount(), 190);
    EXPECT_EQ(f.Combo7->ListIndex(), 33);
    EXPECT_EQ(TrackName[0][0], trackName);
    EXPECT_EQ(f.Text4->Text(), trackName);
}

TEST_F(ChannelDialog, AGroupRenamedInTheEditorReachesBothGroupLists)
{
    channel &f = Open();
    // Set before the editor opens, so that its name box edits group 6. The channel dialog is
    // already open and has to follow the typing.
    CurrentGroup[0] = 6;
    Main().munsTATE_Click();
    state *editor = LoadedForm<state>();
    ASSERT_NE(editor, nullptr);
    Retype(editor->Text1[0], "BUS");
    EXPECT_EQ(f.Combo6->List(6), "BUS");
    EXPECT_EQ(f.Combo7->List(6), "BUS");
}

TEST_F(ChannelDialog, GroupEditOpensTheGroupEditor)
{
    channel &f = Open();
    f.Command4->simulatePress();
    state *editor = LoadedForm<state>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Visible());
}
