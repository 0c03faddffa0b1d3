// The colour setup through its real widgets, beside shown view windows; the
// colour dialog is answered by a scripted chooser.
#include "dialogs/color_form.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "core/capture.h"
#include "core/forms.h"
#include "core/state.h"
#include "dialogs/colorchooser.h"
#include "views/view_window_fixture.h"

using namespace quintar;

namespace {

// Answers the colour dialog from a queue: a colour, or nullopt for Cancel.
class ScriptedColours : public ColorChooser {
public:
    // The chooser installs itself for its own lifetime and puts the earlier one back in the
    // destructor, so nested choosers must end in reverse order.
    ScriptedColours() { previous_ = SetColorChooser(this); }
    ~ScriptedColours() override { SetColorChooser(previous_); }
    // A queued nullopt is used up and counts as Cancel; an empty queue also answers Cancel, so a
    // dialog the test did not expect changes nothing. On Cancel `chosen` is left as it was. The
    // offered colour is recorded in either case.
    bool Choose(uint32_t initial, uint32_t &chosen) override
    {
        initials.push_back(initial);
        if (answers.empty() || !answers.front()) {
            if (!answers.empty())
                answers.pop_front();
            return false;
        }
        chosen = *answers.front();
        answers.pop_front();
        return true;
    }
    std::deque<std::optional<uint32_t>> answers;
    std::deque<uint32_t> initials;

private:
    ColorChooser *previous_ = nullptr;
};

// The chooser is a member, so it is installed before SetUp runs and stays in place until the
// fixture is destroyed.
class ColourSetup : public viewtest::ViewWindowFixture, public ::testing::Test {
protected:
    void SetUp() override
    {
        Build(false);
        Show({0});
        // Each entry gets its own red value, 0 to 188 in steps of 4, so a colour taken from the
        // wrong button never compares equal.
        for (int i = 0; i < 48; ++i)
            UserColor[i] = static_cast<int32_t>(tk::RGB(4 * i, 100, 200));
        ColorBoard = 0;
        PaletteColor = 0;
        // A form left loaded by an earlier test would still show that test's palette; unloading it
        // makes the next Open build a new one from the values above.
        UnloadForm<Color>();
    }
    // Goes through the main window's menu as a user would. The reference ends with tk::Unload, so
    // a test that closes the form must take a new one from the next Open.
    Color &Open()
    {
        Main().mnuColors_Click();
        Color *f = LoadedForm<Color>();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Reads the table at the time of the call, so after "UPDATE" it gives the edited colour. The
    // cast is needed because the table is signed and the widgets' colours are not.
    static uint32_t Palette(int i) { return static_cast<uint32_t>(UserColor[i]); }
    ScriptedColours chooser;
};

} // namespace

TEST_F(ColourSetup, OpensFilledFromTheColourTableAndThePalette)
{
    Color &f = Open();
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.IsTopmost());
    EXPECT_EQ(f.Caption(), "Color Setup");
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(f.CommandColor[i].BackColor(), Palette(i)) << i;
    EXPECT_EQ(f.ColorSys[0].BackColor(), static_cast<uint32_t>(ColorTable[0]));
    EXPECT_EQ(f.ColorSys[0].ForeColor(), tk::RGB(255, 255, 255));
    EXPECT_EQ(f.ColorSys[542].BackColor(), static_cast<uint32_t>(ColorTable[542]));
    // The cursor elements show their own colour as text on the timing background, entry 542,
    // whereas element 0 shows its entry as background.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(f.ColorSys[k].ForeColor(), static_cast<uint32_t>(ColorTable[k])) << k;
        EXPECT_EQ(f.ColorSys[k].BackColor(), static_cast<uint32_t>(ColorTable[542])) << k;
    }
    EXPECT_EQ(f.RowElement(9).Caption(), TrackName[0][9]);
    // Row r has its colour in entry 6 + r, so row 9 reads entry 15.
    EXPECT_EQ(f.RowElement(9).ForeColor(), static_cast<uint32_t>(ColorTable[15]));
    // A 160-channel model offers only "Board1".
    EXPECT_TRUE(f.Check1[0].Visible());
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(f.Check1[k].Visible()) << k;
}

TEST_F(ColourSetup, APaletteClickColoursASelectedRowAtOnce)
{
    Color &f = Open();
    // Entry 16 belongs to row 10, which is not selected; it must not move when row 3 is coloured.
    const int32_t before10 = ColorTable[16];
    f.RowElement(3).simulateClick();
    f.CommandColor[20].simulatePress();
    EXPECT_EQ(ColorTable[6 + 3], UserColor[20]);
    EXPECT_EQ(ColorTableEdit[6 + 3], UserColor[20]);
    EXPECT_EQ(f.RowElement(3).ForeColor(), Palette(20));
    EXPECT_EQ(ColorTable[16], before10);
    EXPECT_EQ(PaletteColor, Palette(20));
    // The row name box shows it at "UPDATE".
    EXPECT_NE(View(0).Text1[3].ForeColor(), Palette(20));
    // The table has the new colour since the palette click, but the open view windows are
    // repainted only by this press.
    f.ColorOk->simulatePress();
    EXPECT_EQ(View(0).Text1[3].ForeColor(), Palette(20));
}

TEST_F(ColourSetup, CursorAndBackgroundChoicesWaitForUpdate)
{
    Color &f = Open();
    // The three entries are kept so that the test can show the table is unchanged until "UPDATE".
    const int32_t cursorA = ColorTable[1], screen = ColorTable[0], timing = ColorTable[542];
    // An element must be selected before the palette press, as the press colours whatever is
    // selected at that moment. The three pairs use different palette entries to keep the choices
    // apart.
    f.ColorSys[1].simulateClick();
    f.CommandColor[8].simulatePress();
    f.ColorSys[0].simulateClick();
    f.CommandColor[9].simulatePress();
    f.ColorSys[542].simulateClick();
    f.CommandColor[10].simulatePress();
    // The elements show them, every element on the new timing background.
    EXPECT_EQ(f.ColorSys[1].ForeColor(), Palette(8));
    EXPECT_EQ(f.ColorSys[0].BackColor(), Palette(9));
    for (int k : {1, 2, 3})
        EXPECT_EQ(f.ColorSys[k].BackColor(), Palette(10)) << k;
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(f.RowElement(i).BackColor(), Palette(10)) << i;
    // Unlike a row colour, these choices live in the elements alone until the press below copies
    // them to the table and the views.
    EXPECT_EQ(ColorTable[1], cursorA);
    EXPECT_EQ(ColorTable[0], screen);
    EXPECT_EQ(ColorTable[542], timing);
    EXPECT_NE(View(0).BackColor(), Palette(9));

    f.ColorOk->simulatePress();
    EXPECT_EQ(ColorTable[1], UserColor[8]);
    EXPECT_EQ(ColorTable[0], UserColor[9]);
    EXPECT_EQ(ColorTable[542], UserColor[10]);
    EXPECT_EQ(View(0).BackColor(), Palette(9));
    EXPECT_EQ(View(0).Label1->ForeColor(), Palette(8));
    EXPECT_EQ(View(0).Picture1->BackColor(), Palette(10));
    // "UPDATE" applies the choices and leaves the window open.
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(BusyFill, 0);
}

TEST_F(ColourSetup, PageTwoOfAnEightyChannelModelWritesRows48To87)
{
    // The last row is set before the form opens, so that the form finds an 80-channel model when
    // it decides which board boxes to show.
    LastRow = 87;
    int32_t before[200];
    // Taken before the form opens, so a change made by opening or by turning the page is caught
    // too. The 200 entries reach beyond the last row colour of both pages.
    std::copy(ColorTable, ColorTable + 200, before);
    Color &f = Open();
    EXPECT_TRUE(f.Check1[1].Visible());
    EXPECT_FALSE(f.Check1[2].Visible());
    // The boxes work as a choice of one: ticking the second clears the first and makes the same
    // row elements stand for rows 48 and up.
    f.Check1[1].simulateClick();
    EXPECT_EQ(f.Check1[0].Value(), 0);
    EXPECT_EQ(f.Check1[1].Value(), 1);
    EXPECT_EQ(ColorBoard, 1);
    EXPECT_EQ(f.RowElement(0).Caption(), TrackName[0][48]);
    EXPECT_EQ(f.RowElement(0).ForeColor(), static_cast<uint32_t>(ColorTable[54]));

    f.RowElement(39).simulateClick();
    f.CommandColor[30].simulatePress();
    // Element 39 of page 2 is row 87, entry 54 + 39 = 93, the one entry the loop below leaves out.
    EXPECT_EQ(ColorTable[54 + 39], UserColor[30]);
    f.ColorOk->simulatePress();
    // Only row 87 changed: rows 48 to 86 keep the colours their elements
    // show, rows 0 to 47 and 88 to 95 are not written.
    for (int e = 0; e < 200; ++e)
        if (e != 93) {
            EXPECT_EQ(ColorTable[e], before[e]) << e;
        }

    // Opened again on page 2, which stays ticked.
    tk::Unload(f);
    Color &again = Open();
    EXPECT_EQ(again.Check1[1].Value(), 0);   // a new window starts on "Board1"
    EXPECT_EQ(ColorBoard, 0);
    again.Check1[1].simulateClick();
    // The menu on an already open form fills the same window again and keeps its page; only a
    // newly loaded form goes back to the first.
    Main().mnuColors_Click();
    EXPECT_EQ(ColorBoard, 1);
    EXPECT_EQ(again.RowElement(39).ForeColor(), Palette(30));
}

TEST_F(ColourSetup, EditModeChangesOnlyTheButtonAndCancelKeepsIt)
{
    Color &f = Open();
    // This sets PaletteColor, which the edit further down must leave alone.
    f.CommandColor[4].simulatePress();   // taken outside edit mode
    f.RowElement(0).simulateClick();
    f.Check[8].simulateClick();
    chooser.answers = {tk::RGB(1, 2, 3), std::nullopt};
    // In edit mode the press opens the colour dialog, offering the button's present colour, and
    // the answer goes to the button only. The row selected above is still coloured, but with
    // PaletteColor.
    f.CommandColor[7].simulatePress();
    EXPECT_EQ(chooser.initials.front(), Palette(7));
    EXPECT_EQ(f.CommandColor[7].BackColor(), tk::RGB(1, 2, 3));
    // The selected element takes the colour taken last outside edit mode.
    EXPECT_EQ(ColorTable[6], UserColor[4]);
    EXPECT_EQ(PaletteColor, Palette(4));
    // Takes the queued nullopt, so the button keeps its colour.
    f.CommandColor[11].simulatePress();
    EXPECT_EQ(f.CommandColor[11].BackColor(), Palette(11));
    EXPECT_EQ(UserColor[7], static_cast<int32_t>(Palette(7)));

    // Closed without "UPDATE": the palette is as before.
    tk::Unload(f);
    // A new form fills its buttons from UserColor, which the unsaved edit never reached.
    Color &again = Open();
    EXPECT_EQ(again.CommandColor[7].BackColor(), Palette(7));

    // With "UPDATE" the palette keeps the edit.
    again.Check[8].simulateClick();
    chooser.answers = {tk::RGB(9, 8, 7)};
    again.CommandColor[7].simulatePress();
    again.ColorOk->simulatePress();
    EXPECT_EQ(UserColor[7], static_cast<int32_t>(tk::RGB(9, 8, 7)));
}

TEST_F(ColourSetup, TheButtonFaceEntryColoursARowWithTheColourItShows)
{
    // System colours carry the top bit and name a desktop colour instead of giving red, green and
    // blue. The entry is set before Open because the buttons are filled at that point.
    UserColor[2] = static_cast<int32_t>(tk::vbButtonFace);
    Color &f = Open();
    f.RowElement(5).simulateClick();
    f.CommandColor[2].simulatePress();
    // Row 5 is entry 11. It must hold the plain colour the system entry stands for, with the top
    // bit clear, and not the system code itself.
    EXPECT_EQ(static_cast<uint32_t>(ColorTable[11]) & 0x80000000u, 0u);
    EXPECT_EQ(static_cast<uint32_t>(ColorTable[11]), tk::FromQColor(tk::ToQColor(tk::vbButtonFace)));
}
