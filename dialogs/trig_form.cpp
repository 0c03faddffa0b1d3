/*
 * Edits the sixteen trigger words, the event sequence, the edge and the qualifier with its count.
 * TriggerWords is one flat array of 20 texts per word, and EditedWord tells which word the grid's
 * 20 boxes hold. Typing in the grid stays in the boxes until another word is chosen or "Update" is
 * pressed, so code that replaces a word must also refill the grid. The group frame instead stores
 * its slots, values and radix per word at once, but they reach TriggerWords only through its two
 * update buttons.
 */
#include "dialogs/trig_form.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mirrors.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/state.h"
#include "core/trigword.h"
#include "dialogs/form2.h"
#include "dialogs/grouptables.h"
#include "views/windows.h"

namespace quintar {

namespace {

constexpr int kCountEntries = 255;

std::unique_ptr<tk::Label> MakeLabel(tk::Container &parent, const std::string &caption, int left, int top,
                                     int width)
{
    auto l = std::make_unique<tk::Label>(parent, caption);
    l->Move(left, top, width, 255);
    return l;
}

} // namespace

trig::trig() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("trigger");

    Combo1 = std::make_unique<tk::ComboBox>(*this, tk::ComboStyle::DropDownList);
    for (int w = 0; w < 16; ++w)
        Combo1->AddItem("Word" + std::to_string(w));
    Combo1->Move(120, 120, 1200, 300);

    // The grid: one row per board, the column of byte k = 4 down to 0.
    static const char *const kColumns[5] = {"CH39-32", "CH31-24", "CH23-16", "CH15-8", "CH7-0"};
    // The column labels are separate members, so an array of pointers lets one loop create them.
    std::unique_ptr<tk::Label> *columns[5] = {&Label1, &Label2, &Label3, &Label4, &Label5};
    for (int i = 0; i < 5; ++i)
        *columns[i] = MakeLabel(*this, kColumns[i], 1200 + i * 1140, 480, 1080);
    for (int b = 0; b < 4; ++b) {
        Label6.Load(b, *this, "Board" + std::to_string(b + 1)).Move(120, 780 + b * 360, 960, 255);
        for (int k = 0; k < 5; ++k) {
            // Box 5 * b + k is byte k of board b. Byte 0 sits at left 5760 under "CH7-0", byte 4
            // at 1200 under "CH39-32".
            tk::TextBox &box = Text2.Load(5 * b + k, *this, "XXXXXXXX");
            box.setMaxLength(8);
            box.setFontName("Courier");
            box.Move(1200 + (4 - k) * 1140, 750 + b * 360, 1080, 300);
        }
    }

    for (int i = 0; i < 16; ++i) {
        const int left = 120 + (i % 8) * 1080;
        const int top = 2280 + (i / 8) * 660;
        EventLabel[i] = MakeLabel(*this, "Event" + std::to_string(i), left, top, 1020);
        tk::ComboBox &step = Combo2.Load(i, *this, tk::ComboStyle::DropDownList);
        // This first entry shifts the words by one: index 0 is no word, "Word3" is index 4.
        // TriggerSequence stores these indices.
        step.AddItem("  -");
        for (int w = 0; w < 16; ++w)
            step.AddItem("Word" + std::to_string(w));
        step.Move(left, top + 240, 1020, 300);
    }

    Check1.Load(0, *this, "Trigger true to false").Move(120, 3720, 2400, 255);
    Check1.Load(1, *this, "Trigger false to true").Move(120, 4020, 2400, 255);
    static const char *const kQualifiers[4] = {"Off", "Match Occurences", "Duration less or equal",
                                               "Duration greater or equal"};
    for (int i = 0; i < 4; ++i)
        Option2.Load(i, *this, kQualifiers[i]).Move(2700, 3660 + i * 300, 2700, 255);
    Combo3 = std::make_unique<tk::ComboBox>(*this, tk::ComboStyle::DropDownList);
    // Position p stands for the count p + 1, so the list covers 1..255, which fits the byte
    // TriggerCount is stored in.
    for (int i = 0; i < kCountEntries; ++i)
        Combo3->AddItem(CountEntryText(i, false));
    Combo3->Move(5600, 3660, 1200, 300);
    Label8 = MakeLabel(*this, "", 5600, 4020, 1800);
    Command1 = std::make_unique<tk::CommandButton>(*this, "Update");
    Command1->Move(7200, 3660, 1400, 420);

    Check2 = std::make_unique<tk::CheckBox>(*this, "Trigger group");
    Check2->Move(120, 4920, 2000, 255);
    Frame1 = std::make_unique<tk::Frame>(*this, "Trigger edit by group");
    Frame1->Move(120, 5220, 8640, 1860);
    Frame1->setVisible(false);
    VScroll1 = std::make_unique<tk::ScrollBar>(*Frame1, tk::Orientation::Vertical);
    VScroll1->setMin(0);
    VScroll1->setMax(15);
    VScroll1->Move(120, 300, 255, 900);
    Label7 = MakeLabel(*Frame1, "Word 0", 480, 330, 960);
    for (int s = 0; s < 4; ++s) {
        Combo4.Load(s, *Frame1, tk::ComboStyle::DropDownList).Move(1560 + s * 1500, 300, 1400, 300);
        Text1.Load(s, *Frame1, "XX").Move(1560 + s * 1500, 690, 1400, 300);
        Text1[s].setMaxLength(8);
    }
    Option1.Load(0, *Frame1, "Hex").Move(480, 1260, 900, 255);
    Option1.Load(1, *Frame1, "Decimal").Move(480, 1530, 1080, 255);
    Command2 = std::make_unique<tk::CommandButton>(*Frame1, "Update Word 0");
    Command2->Move(2700, 1200, 1800, 420);
    Command3 = std::make_unique<tk::CommandButton>(*Frame1, "Update Word0-15");
    Command3->Move(4620, 1200, 1800, 420);
    Command4 = std::make_unique<tk::CommandButton>(*Frame1, "Group edit");
    Command4->Move(6540, 1200, 1800, 420);

    Move(Left(), Top(), 9000, 7700);

    // Attached after all controls are filled, so building the form stores nothing.
    Combo1->Click = [this] { Combo1_Change(); };
    Combo1->Change = [this] { Combo1_Change(); };
    Check1.Click = [this](int i) { Check1_Click(i); };
    Option2.Click = [this](int i) { Option2_Click(i); };
    Combo3->Click = [this] { Combo3_Change(); };
    Combo3->Change = [this] { Combo3_Change(); };
    Command1->Click = [this] { Command1_Click(); };
    Check2->Click = [this] { Check2_Click(); };
    VScroll1->Change = [this] { VScroll1_Change(); };
    Combo4.Click = [this](int i) { Combo4_Change(i); };
    Combo4.Change = [this](int i) { Combo4_Change(i); };
    Text1.Change = [this](int i) { Text1_Change(i); };
    Option1.Click = [this](int i) { Option1_Click(i); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
}

trig::~trig() = default;

// A hidden box keeps its text, and the loops that store the grid take all 20 boxes, so bytes of
// absent channels are preserved with their word.
void trig::ShowAvailableBoxes()
{
    const std::array<bool, 20> shown = TriggerWordBoxesShown();
    for (int i = 0; i < 20; ++i)
        Text2[i].setVisible(false);
    for (int i = 0; i < 20; ++i)
        if (shown[static_cast<std::size_t>(i)])
            Text2[i].setVisible(true);
}

// The texts are replaced in place, so a position keeps its count while its wording changes between
// occurrences and duration. Label8, the duration text, shows only for the duration choices.
void trig::FillCountList(bool duration)
{
    Label8->setVisible(false);
    for (int i = 0; i < kCountEntries; ++i)
        Combo3->setList(i, CountEntryText(i, duration));
    if (duration)
        Label8->setVisible(true);
}

// Saves, then loads: with word 2 in the grid and word 5 chosen, the boxes go to TriggerWords
// 40..59 and are refilled from 100..119. EditedWord must change between the two loops, or the
// edits would land in the wrong word.
void trig::Combo1_Change()
{
    const int w = Combo1->ListIndex();
    if (w < 0)
        return;
    // The grid's edits belong to the word it showed until now.
    const int shown = std::clamp(EditedWord, 0, 15);
    for (int i = 0; i < 20; ++i)
        TriggerWords[20 * shown + i] = Text2[i].Text();
    EditedWord = w;
    for (int i = 0; i < 20; ++i)
        Text2[i].setText(TriggerWords[20 * EditedWord + i]);
}

// Makes the two check boxes an exclusive pair. Clicking the one already ticked ticks it again, so
// one stays chosen; BusyFill stops the setValue calls from re-entering.
void trig::Check1_Click(int index)
{
    if (BusyFill == 33)
        return;
    BusyFill = 33;
    Check1[0].setValue(0);
    Check1[1].setValue(0);
    Check1[index].setValue(1);
    BusyFill = 0;
}

// Options 2 and 3 are the two duration choices; Command1_Click stores them as qualifiers 1 and 0.
void trig::Option2_Click(int index) { FillCountList(index == 2 || index == 3); }

void trig::Combo3_Change()
{
    // With no entry selected p is -1, and the label is emptied.
    const int p = Combo3->ListIndex();
    Label8->setCaption(p >= 0 ? DurationText(p) : std::string());
}

void trig::Command1_Click()
{
    BusyFill = 33;
    // A list with nothing selected returns -1, which is stored as 0, the "  -" entry.
    for (int i = 0; i < 16; ++i)
        TriggerSequence[i] = static_cast<uint8_t>(std::max(Combo2[i].ListIndex(), 0));
    ReArm = 1;
    // If neither box is ticked, TrigSlop[0] keeps its value; whichever applies is then passed on
    // to the main window and Form2.
    if (Check1[0].Value() == 1)
        TrigSlop[0] = 0;
    if (Check1[1].Value() == 1)
        TrigSlop[0] = 1;
    DefaultForm<Velmar>().VScroll2->setValue(TrigSlop[0]);
    DefaultForm<Form2>().Combo5->setListIndex(TrigSlop[0]);
    ShowTriggerEdge();
    // The stored qualifier runs against the option order: "Off" is 3, "Match Occurences" 2.
    // ShowTriggerDialog applies the same 3 - i to get back.
    for (int i = 0; i < 4; ++i)
        if (Option2[i].Value())
            TriggerQualifier = static_cast<uint8_t>(3 - i);
    // No selection (-1) gives 1, and the last index, 254, gives 255.
    TriggerCount = static_cast<uint8_t>(std::clamp(Combo3->ListIndex() + 1, 1, kCountEntries));
    if (Combo1->ListIndex() >= 0)
        EditedWord = Combo1->ListIndex();
    EditedWord = std::clamp(EditedWord, 0, 15);
    // The grid is stored before the copies below, so an edit of word 0 still in the boxes reaches
    // them.
    for (int i = 0; i < 20; ++i)
        TriggerWords[20 * EditedWord + i] = Text2[i].Text();
    Form2 &params = DefaultForm<Form2>();
    Velmar &main = DefaultForm<Velmar>();
    // The other two windows receive the five bytes of word 0 on the first board, whichever word is
    // being edited here.
    for (int k = 0; k < 5; ++k) {
        params.Text2[k].setText(TriggerWords[k]);
        main.Text6[k].setText(TriggerWords[k]);
    }
    BuildTriggerWordTable();
    BusyFill = 0;
}

// GroupEditWord must be set before the call: handlers set off by these fills store under it, and
// so write back the values just read.
void trig::ShowGroupEditWord()
{
    const int w = GroupEditWord;
    Label7->setCaption("Word" + Str(w));
    for (int s = 0; s < 4; ++s) {
        Combo4[s].setListIndex(WordGroupSlot[w][s]);
        Text1[s].setText(WordGroupValue[w][s]);
    }
    // Any other stored radix leaves the options as they are and never indexes Option1.
    if (WordGroupRadix[w] == 0 || WordGroupRadix[w] == 1)
        Option1[WordGroupRadix[w]].setValue(true);
    Command2->setCaption("Update Word" + Str(w));
}

void trig::Check2_Click()
{
    Frame1->setVisible(Check2->Value() != 0);
    if (Check2->Value() != 1)
        return;
    // The lists are rebuilt at each ticking, which is when renamed groups appear here. Clear
    // leaves no selection, which Combo4_Change ignores, so the stored slots survive for
    // ShowGroupEditWord to select again.
    for (int s = 0; s < 4; ++s) {
        tk::ComboBox &slot = Combo4[s];
        slot.Clear();
        for (int g = 0; g < kGroups; ++g)
            slot.AddItem(GroupName[g]);
    }
    VScroll1->setValue(GroupEditWord);
    ShowGroupEditWord();
}

void trig::VScroll1_Change()
{
    // The grid follows to the same word (through the word list's handler).
    Combo1->setListIndex(VScroll1->Value());
    GroupEditWord = VScroll1->Value();
    ShowGroupEditWord();
}

void trig::Combo4_Change(int index)
{
    const int g = Combo4[index].ListIndex();
    if (g >= 0)
        WordGroupSlot[GroupEditWord][index] = g;
}

// The text is kept as typed, per word and slot; it has no effect on TriggerWords until
// Command2_Click or Command3_Click.
void trig::Text1_Change(int index) { WordGroupValue[GroupEditWord][index] = Text1[index].Text(); }

// One radix per word, shared by its four slots: 0 for "Hex", 1 for "Decimal".
void trig::Option1_Click(int index) { WordGroupRadix[GroupEditWord] = index; }

// The boxes have to take the computed texts: stale ones would be written back over the new word at
// the next change of word.
void trig::ShowWord(int w)
{
    Combo1->setListIndex(w);
    for (int i = 0; i < 20; ++i)
        Text2[i].setText(TriggerWords[20 * w + i]);
}

void trig::Command2_Click()
{
    const int n = GroupEditWord;
    // The word list names the word the grid is about to show; edits still
    // in the grid go to the word it showed.
    Combo1->setListIndex(n);
    ClearTriggerWord(n);
    // ComputeWordFromGroups takes no argument and is told its word through this variable.
    GroupTargetWord = n;
    ComputeWordFromGroups();
    ShowWord(n);
}

void trig::Command3_Click()
{
    Combo1->setListIndex(GroupEditWord);
    for (int w = 0; w < 16; ++w)
        ClearTriggerWord(w);
    // The shared variable is itself the loop counter. It ends at 16, one past the last word, so it
    // is set back to 15 afterwards.
    for (GroupTargetWord = 0; GroupTargetWord < 16; ++GroupTargetWord)
        ComputeWordFromGroups();
    GroupTargetWord = 15;
    ShowWord(GroupEditWord);
}

// Goes through the main window's own "Group edit" handler, so both ways open the editor alike.
void trig::Command4_Click() { DefaultForm<Velmar>().munsTATE_Click(); }

void ShowTriggerDialog()
{
    trig &f = DefaultForm<trig>();
    if (TrigSlop[0] == 0)
        f.Check1[0].setValue(1);
    if (TrigSlop[0] == 1)
        f.Check1[1].setValue(1);

    // Qualifiers 0 and 1 are the duration choices: 1 selects option 2, "Duration less or equal". A
    // value above 3 would give a negative index, so it selects nothing.
    const bool duration = TriggerQualifier == 0 || TriggerQualifier == 1;
    if (TriggerQualifier <= 3)
        f.Option2[3 - TriggerQualifier].setValue(true);
    f.Label8->setVisible(duration);
    // A stored count of 0 is shown as 1, the first entry.
    f.Combo3->setListIndex(std::clamp<int>(TriggerCount, 1, kCountEntries) - 1);
    for (int i = 0; i < kCountEntries; ++i)
        f.Combo3->setList(i, CountEntryText(i, duration));
    f.Label8->setVisible(duration);
    f.Label8->setCaption(DurationText(f.Combo3->ListIndex()));

    // Each board has 40 channels, so boards 2 to 4 are tested by channels 40, 80 and 120; the
    // first board's label is left alone.
    for (int b = 1; b < 4; ++b)
        f.Label6[b].setVisible(ChannelAvailable[40 * b] == 1);
    f.ShowAvailableBoxes();

    const int w = std::clamp(EditedWord, 0, 15);
    // The boxes are filled before the word list is set, because Combo1_Change first stores the
    // grid into the edited word; unfilled boxes would overwrite it with their initial X's.
    for (int i = 0; i < 20; ++i)
        f.Text2[i].setText(TriggerWords[20 * w + i]);
    f.Combo1->setListIndex(w);
    // The list has 17 entries, so 16 ("Word15") is the highest valid index.
    for (int i = 0; i < 16; ++i)
        f.Combo2[i].setListIndex(std::min<int>(TriggerSequence[i], 16));

    SetFormTopmost(f, 100, 120, -1);
    f.Show();
}

void TriggerDialogFollowRate()
{
    trig *f = LoadedForm<trig>();
    if (!f)
        return;
    // A visible dialog is adjusted in place, keeping the user's edits. A hidden one is unloaded,
    // and ShowTriggerDialog fills a new one from the stored settings.
    if (f->Visible())
        f->ShowAvailableBoxes();
    else
        UnloadForm<trig>();
}

} // namespace quintar
