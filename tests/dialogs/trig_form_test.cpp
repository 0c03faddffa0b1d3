// The trigger dialog through its real widgets, with the main window's panel
// and the Parameters window it mirrors into.
#include "dialogs/trig_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <string>
#include <vector>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/rate.h"
#include "core/state.h"
#include "core/trigword.h"
#include "dialogs/form2.h"
#include "dialogs/grouptables.h"
#include "dialogs/state_form.h"
#include "toolkit/base.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

// Drives the trigger dialog through its widgets and checks when its edits reach the global trigger
// state. Most settings wait in the widgets until "Update" is pressed, but the word grid is also
// stored when another word is shown, and group slot values are stored as they are typed. SetUp
// gives every test a 160-channel model, don't-care words and a plain count, and Open then builds
// the dialog from those globals, so a test changes them before opening. The main window's panel
// and the Parameters window are held as well, because "Update" copies values into both.
class TriggerDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        tk::EnsureApplication();
        main = &DefaultForm<Velmar>();
        params = &DefaultForm<Form2>();
        ModelCode = 15;
        LastRow = 167;
        for (uint8_t &a : ChannelAvailable)
            a = 0;
        for (int c = 0; c < 160; ++c)
            ChannelAvailable[c] = 1;
        InitGroupTables();
        for (std::string &w : TriggerWords)
            w = "XXXXXXXX";
        // "XX" makes a slot contribute nothing, so a test only has to fill the slots it is about.
        for (int w = 0; w < 16; ++w)
            for (int s = 0; s < 4; ++s) {
                WordGroupSlot[w][s] = 12 + s;
                WordGroupValue[w][s] = "XX";
            }
        TriggerSequence[0] = 1;
        TriggerQualifier = 3;
        TriggerCount = 1;
        TrigSlop[0] = 1;
        UseRate(4);
    }
    // The sample period is derived from RateCode, so the two are always set together here; a new
    // code with the old period would give wrong durations.
    static void UseRate(uint8_t code)
    {
        RateCode = code;
        SetSamplePeriod();
    }
    trig &Open()
    {
        main->mnutrigger->simulateClick();
        trig *f = LoadedForm<trig>();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    static void Retype(tk::TextBox &box, const std::string &text)
    {
        box.lineEdit()->selectAll();
        box.simulateTyping(text);
    }
    static std::vector<std::string> Entries(tk::ComboBox &list)
    {
        std::vector<std::string> e;
        for (int i = 0; i < list.ListCount(); ++i)
            e.push_back(list.List(i));
        return e;
    }
    // The 255 count entries in steps of m: Counts(4) runs from "4" to "1020".
    static std::vector<std::string> Counts(int m)
    {
        std::vector<std::string> e;
        for (int i = 1; i <= 255; ++i)
            e.push_back(std::to_string(m * i));
        return e;
    }

    Velmar *main = nullptr;
    Form2 *params = nullptr;
};

} // namespace

TEST_F(TriggerDialog, OpensFromTheTriggerState)
{
    EditedWord = 2;
    // A word takes 20 strings of eight channels, so word 2 starts at 20 * 2 = 40 and its last
    // string is 59.
    TriggerWords[40] = "1XXXXXX0";
    TriggerWords[59] = "01XXXXXX";
    TriggerSequence[3] = 7;
    TriggerQualifier = 2;
    TriggerCount = 10;
    trig &f = Open();
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.IsTopmost());
    EXPECT_EQ(f.Caption(), "trigger");
    EXPECT_EQ(f.Combo1->Text(), "Word2");
    EXPECT_EQ(f.Text2[0].Text(), "1XXXXXX0");
    EXPECT_EQ(f.Text2[19].Text(), "01XXXXXX");
    // The sequence stores the word number plus one, and 0 means no word: 1 shows "Word0", 7 shows
    // "Word6" and 0 shows the dash.
    EXPECT_EQ(f.Combo2[0].Text(), "Word0");
    EXPECT_EQ(f.Combo2[1].Text(), "  -");
    EXPECT_EQ(f.Combo2[3].Text(), "Word6");
    EXPECT_EQ(f.Check1[0].Value(), 0);
    EXPECT_EQ(f.Check1[1].Value(), 1);
    EXPECT_TRUE(f.Option2[1].Value());
    EXPECT_EQ(f.Combo3->Text(), "10");
    EXPECT_FALSE(f.Label8->Visible());
    EXPECT_FALSE(f.Frame1->Visible());
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(f.Text2[i].Visible()) << i;
    for (tk::ComboBox *list : {f.Combo1.get(), f.Combo3.get(), &f.Combo2[0]})
        EXPECT_EQ(list->style(), tk::ComboStyle::DropDownList);
}

TEST_F(TriggerDialog, CountListFollowsQualifierAndRate)
{
    UseRate(2);
    TriggerQualifier = 0;
    trig &f = Open();
    EXPECT_EQ(Entries(*f.Combo3), Counts(2));
    EXPECT_TRUE(f.Label8->Visible());
    f.Combo3->simulatePick(2);
    EXPECT_EQ(f.Label8->Caption(), FormatTime(6));
    f.Command1->simulatePress();
    // The stored count is the list index plus one, not the number shown: index 2 reads "6" at this
    // rate but is kept as 3.
    EXPECT_EQ(TriggerCount, 3);
    EXPECT_EQ(TriggerQualifier, 0);

    // Occurrences count plainly; the selection stays.
    f.Option2[1].simulateClick();
    EXPECT_EQ(Entries(*f.Combo3), Counts(1));
    EXPECT_FALSE(f.Label8->Visible());
    EXPECT_EQ(f.Combo3->ListIndex(), 2);
    f.Command1->simulatePress();
    EXPECT_EQ(TriggerQualifier, 2);

    // Unloading makes the next Open build the dialog afresh from the rate and qualifier set below.
    UnloadForm<trig>();
    UseRate(0);
    TriggerQualifier = 1;
    trig &g = Open();
    EXPECT_EQ(Entries(*g.Combo3), Counts(4));
    EXPECT_TRUE(g.Label8->Visible());
    EXPECT_EQ(g.Label8->Caption(), "");
    g.Combo3->simulatePick(7);
    EXPECT_EQ(g.Label8->Caption(), "");
}

TEST_F(TriggerDialog, UpdateTakesEverythingOverAndMirrorsUnderTheBusyFlag)
{
    trig &f = Open();
    // The mirrored controls' own handlers may run, but only under the busy
    // flag, where they return at once.
    std::vector<int> busy;
    // Wraps a handler so that it notes BusyFill on entry and then still runs the original. The
    // copy in inner is taken before the handler is replaced; capturing it by reference would make
    // the wrapper call itself.
    auto watch = [&busy](std::function<void()> &handler) {
        handler = [&busy, inner = handler] {
            busy.push_back(BusyFill);
            if (inner)
                inner();
        };
    };
    watch(params->Combo5->Click);
    for (int k = 0; k < 5; ++k) {
        params->Text2[k].Change = [&busy] { busy.push_back(BusyFill); };
        main->Text6[k].Change = [&busy] { busy.push_back(BusyFill); };
    }
    f.Combo2[0].simulatePick(4);
    f.Combo2[1].simulatePick(0);
    f.Combo2[15].simulatePick(16);
    f.Check1[0].simulateClick();
    EXPECT_EQ(f.Check1[1].Value(), 0);
    f.Option2[0].simulateClick();
    f.Combo3->simulatePick(0);
    Retype(f.Text2[0], "XXXXXX10");
    Retype(f.Text2[6], "0000XXXX");
    // Cleared so that the 1 found after "Update" can only come from the press.
    ReArm = 0;
    // Nothing is taken over before "Update".
    EXPECT_EQ(TrigSlop[0], 1);
    EXPECT_EQ(TriggerWords[0], "XXXXXXXX");

    f.Command1->simulatePress();
    EXPECT_EQ(TriggerSequence[0], 4);
    EXPECT_EQ(TriggerSequence[1], 0);
    EXPECT_EQ(TriggerSequence[15], 16);
    EXPECT_EQ(ReArm, 1);
    EXPECT_EQ(TrigSlop[0], 0);
    EXPECT_EQ(TriggerQualifier, 3);
    EXPECT_EQ(TriggerCount, 1);
    EXPECT_EQ(TriggerWords[0], "XXXXXX10");
    EXPECT_EQ(TriggerWords[6], "0000XXXX");
    EXPECT_EQ(std::string(TriggerPatternText + 36, 8), "xxxxxx10");
    EXPECT_EQ(BusyFill, 0);
    // The panel and the Parameters window show the edge and board 1's word.
    EXPECT_EQ(main->VScroll2->Value(), 0);
    EXPECT_EQ(params->Combo5->ListIndex(), 0);
    EXPECT_EQ(main->Text2->Text(), "False");
    EXPECT_EQ(params->Text2[0].Text(), "XXXXXX10");
    EXPECT_EQ(main->Text6[0].Text(), "XXXXXX10");
    // Without this check the loop below would also pass if no mirrored control had been written at
    // all.
    EXPECT_FALSE(busy.empty());
    for (int b : busy)
        EXPECT_EQ(b, 33);

    // The "Off" qualifier with any count gives 3.
    f.Option2[0].simulateClick();
    f.Combo3->simulatePick(9);
    f.Command1->simulatePress();
    EXPECT_EQ(TriggerQualifier, 3);
    EXPECT_EQ(TriggerCount, 10);
}

TEST_F(TriggerDialog, WordListEditsGoToTheWordShown)
{
    trig &f = Open();
    Retype(f.Text2[0], "1XXXXXXX");
    // Picking another word first stores the grid into word 0 and only then loads word 3; the other
    // order would lose the typed text.
    f.Combo1->simulatePick(3);
    EXPECT_EQ(TriggerWords[0], "1XXXXXXX");
    EXPECT_EQ(EditedWord, 3);
    EXPECT_EQ(f.Text2[0].Text(), "XXXXXXXX");
}

TEST_F(TriggerDialog, GroupValuesRewriteTheGroupEditWordShownInTheGrid)
{
    trig &f = Open();
    f.Check2->simulateClick();
    ASSERT_TRUE(f.Frame1->Visible());
    EXPECT_EQ(Entries(f.Combo4[0]).size(), 30u);
    EXPECT_EQ(f.Combo4[0].Text(), "Data0");
    EXPECT_EQ(f.Text1[0].Text(), "XX");
    EXPECT_TRUE(f.Option1[0].Value());
    EXPECT_EQ(f.Label7->Caption(), "Word 0");

    f.VScroll1->setValue(5);
    EXPECT_EQ(GroupEditWord, 5);
    EXPECT_EQ(f.Combo1->Text(), "Word5");
    EXPECT_EQ(f.Label7->Caption(), "Word 5");
    EXPECT_EQ(f.Command2->Caption(), "Update Word 5");

    // The grid goes to another word and gets an edit of its own.
    f.Combo1->simulatePick(2);
    // From here the two selections differ: the grid shows word 2, while GroupEditWord is still 5
    // and decides which word the group values go to.
    Retype(f.Text2[0], "0XXXXXXX");

    f.Combo4[0].simulatePick(0);   // "Hex 23-0": channels 0..23
    Retype(f.Text1[0], "A5");
    f.Option1[1].simulateClick();
    EXPECT_EQ(WordGroupRadix[5], 1);
    EXPECT_EQ(WordGroupValue[5][0], "A5");
    f.Command2->simulatePress();
    // Decimal "A5" is no number: the word stays all don't care.
    EXPECT_EQ(TriggerWords[100], "XXXXXXXX");
    f.Option1[0].simulateClick();
    f.Command2->simulatePress();
    // Word 5 starts at string 100. Hex A5 fills all 24 bits of the group, so channels 0 to 7 get
    // 10100101 and channels 8 to 23 get zeros, while string 103 (channels 24 to 31) lies outside
    // the group.
    EXPECT_EQ(TriggerWords[100], "10100101");
    EXPECT_EQ(TriggerWords[101], "00000000");
    EXPECT_EQ(TriggerWords[102], "00000000");
    EXPECT_EQ(TriggerWords[103], "XXXXXXXX");
    // The grid and the word list both show word 5; the grid's edit went to word 2.
    EXPECT_EQ(f.Combo1->Text(), "Word5");
    EXPECT_EQ(EditedWord, 5);
    EXPECT_EQ(f.Text2[0].Text(), "10100101");
    EXPECT_EQ(TriggerWords[40], "0XXXXXXX");
    // "Update" then stores the grid into word 5, not word 2.
    Retype(f.Text2[4], "1XXXXXXX");
    f.Command1->simulatePress();
    // Box 4 of word 5 is string 104; the same box of word 2 would have been string 44, which must
    // stay untouched.
    EXPECT_EQ(TriggerWords[104], "1XXXXXXX");
    EXPECT_EQ(TriggerWords[100], "10100101");
    EXPECT_EQ(TriggerWords[40], "0XXXXXXX");
    EXPECT_EQ(TriggerWords[44], "XXXXXXXX");

    // All slots "XX": "Update Word0-15" leaves every word don't care,
    // edits typed into the grid included.
    Retype(f.Text1[0], "XX");
    f.Combo1->simulatePick(7);
    Retype(f.Text2[3], "11111111");
    // The grid shows word 7 with an unsaved edit at this point. The press must drop that edit
    // rather than store it after the words are rebuilt, and then show word 5 again.
    f.Command3->simulatePress();
    for (int i = 0; i < 320; ++i)
        ASSERT_EQ(TriggerWords[i], "XXXXXXXX") << i;
    EXPECT_EQ(f.Combo1->Text(), "Word5");
    EXPECT_EQ(f.Text2[3].Text(), "XXXXXXXX");
}

TEST_F(TriggerDialog, OneBoardShowsOnlyItsBoxes)
{
    ModelCode = 13;
    LastRow = 47;
    for (int c = 40; c < 168; ++c)
        ChannelAvailable[c] = 0;
    trig &f = Open();
    // One board has 40 channels, which at eight to a box fill boxes 0 to 4.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(f.Text2[i].Visible(), i < 5) << i;
    EXPECT_TRUE(f.Label6[0].Visible());
    for (int b = 1; b < 4; ++b)
        EXPECT_FALSE(f.Label6[b].Visible()) << b;
}

TEST_F(TriggerDialog, RateChangeShowsTheAvailableBoxesOrClosesAHiddenDialog)
{
    trig &f = Open();
    // Channel 16 is the first of box 2 (2 * 8), and losing this one channel is enough to hide the
    // box. Box 3 starts at channel 24 and stays.
    ChannelAvailable[16] = 0;
    TriggerDialogFollowRate();
    EXPECT_FALSE(f.Text2[2].Visible());
    EXPECT_TRUE(f.Text2[3].Visible());
    f.Hide();
    TriggerDialogFollowRate();
    // The hidden dialog has been unloaded, so f must not be used from here on.
    EXPECT_EQ(LoadedForm<trig>(), nullptr);
}

TEST_F(TriggerDialog, GroupEditButtonOpensTheEditor)
{
    trig &f = Open();
    f.Check2->simulateClick();
    f.Command4->simulatePress();
    state *editor = LoadedForm<state>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Visible());
}
