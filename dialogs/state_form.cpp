/*
 * Edits two sets of tables in place: the groups' names, bases, top bits and bit channels, and the
 * mnemonic conditions and texts. The two scroll bars choose the group and the mnemonic entry;
 * their handlers refill the controls, and the controls' own handlers write changes back to the
 * tables. Since a fill can set off those same handlers, BusyFill at 33 makes the ones that test it
 * return at once, and the code that sets it puts it back to 0. CurrentGroup[0] names the group
 * that receives bit channels, CurrentMnemonicEntry the entry VScroll1 last showed.
 */
#include "dialogs/state_form.h"

#include <algorithm>
#include <string>

#include "core/capture.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/state.h"
#include "dialogs/channel_form.h"
#include "views/layout.h"
#include "views/redraw.h"
#include "views/windows.h"

namespace quintar {

namespace {

constexpr int kBitRows = 24;

// GroupTopBit holds the number of the highest bit, not a count: 7 means rows 0..7. The clamp keeps
// a stored value outside 0..23 from indexing past the bit rows.
int TopRow(int g) { return std::clamp(GroupTopBit[g], 0, kBitRows - 1); }

std::unique_ptr<tk::Label> MakeLabel(tk::Container &parent, const char *caption, int left, int top, int width)
{
    auto l = std::make_unique<tk::Label>(parent, caption);
    l->Move(left, top, width, 255);
    return l;
}

// Characters from..from+7 (0-based) of a condition, as far as it reaches.
std::string ConditionPart(const std::string &condition, std::size_t from)
{
    // substr throws when it starts beyond the end, hence the test. A condition of 10 characters
    // gives two characters from 8 and an empty part from 16.
    return from < condition.size() ? condition.substr(from, 8) : std::string();
}

} // namespace

state::state() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("GROUP ");

    Label1.Load(0, *this, "Group").Move(120, 120, 600, 255);
    VScroll2 = std::make_unique<tk::ScrollBar>(*this, tk::Orientation::Vertical);
    VScroll2->setMin(0);
    VScroll2->setMax(kGroups - 1);
    VScroll2->Move(120, 360, 255, 1200);
    Label2 = MakeLabel(*this, "Group", 480, 480, 600);
    Label9 = MakeLabel(*this, "0", 480, 780, 600);

    Label3 = MakeLabel(*this, "Name", 1200, 120, 1500);
    tk::TextBox &name = Text1.Load(0, *this);
    name.setMaxLength(10);
    name.Move(1200, 360, 1500, 300);

    Label4 = MakeLabel(*this, "Base", 2820, 120, 1200);
    tk::ComboBox &base = Combo1.Load(0, *this, tk::ComboStyle::DropDownList);
    for (const char *b : {"HEX", "DEC", "ASC", "BIN", "USER0", "USER1", "USER2", "USER3"})
        base.AddItem(b);
    base.Move(2820, 360, 1200, 300);

    Label5 = MakeLabel(*this, "Number", 4140, 120, 900);
    tk::ComboBox &number = Combo2.Load(0, *this, tk::ComboStyle::DropDownList);
    // The list index is the number less one, which is the form GroupTopBit uses: "8" is index 7.
    for (int n = 1; n <= 40; ++n)
        number.AddItem(std::to_string(n));
    number.Move(4140, 360, 900, 300);

    Command1 = std::make_unique<tk::CommandButton>(*this, "OK");
    Command1->Move(5400, 300, 1300, 420);
    Command2 = std::make_unique<tk::CommandButton>(*this, "Refresh Screen");
    Command2->Move(5400, 840, 1300, 420);

    Label7 = MakeLabel(*this, "Channel combination", 120, 1680, 2400);
    const int channels = ChannelListCount();
    for (int j = 0; j < kBitRows; ++j) {
        // Two columns of twelve rows: bit 13 lands at left 3420, top 2310.
        const int left = 120 + (j / 12) * 3300;
        const int top = 1980 + (j % 12) * 330;
        Label8.Load(j, *this, "Bit " + std::to_string(j)).Move(left, top + 30, 720, 255);
        // The channel entries are named when the editor opens; they are
        // made here in their final number and text, so that the opening
        // only confirms them.
        tk::ComboBox &channel = Combo4.Load(j, *this, tk::ComboStyle::DropDownList);
        for (int c = 0; c < channels; ++c)
            channel.AddItem(c <= LastRow - 8 ? ChannelName[c] : "CH_D" + std::to_string(c));
        channel.Move(left + 780, top, 2100, 300);
    }

    const int mnemonicTop = 6060;
    Label12 = MakeLabel(*this, "Mnemonic", 120, mnemonicTop, 1200);
    Combo5 = std::make_unique<tk::ComboBox>(*this, tk::ComboStyle::DropDownList);
    for (const char *t : {"USER0", "USER1", "USER2", "USER3"})
        Combo5->AddItem(t);
    Combo5->Move(120, mnemonicTop + 480, 1200, 300);
    VScroll1 = std::make_unique<tk::ScrollBar>(*this, tk::Orientation::Vertical);
    VScroll1->setMin(0);
    VScroll1->setMax(255);
    VScroll1->Move(1440, mnemonicTop + 240, 255, 720);
    Label13 = MakeLabel(*this, "0", 1800, mnemonicTop + 510, 600);
    Label11 = MakeLabel(*this, "Condition", 2520, mnemonicTop, 1200);
    Label10 = MakeLabel(*this, "bit23_____________________________bit0", 2520, mnemonicTop + 240, 3060);
    static const char *const kTips[3] = {"Word D7-D0(0,1,x)", "Word D15-D8(0,1,x)", "Word D23-D16(0,1,x)"};
    for (int k = 0; k < 3; ++k) {
        tk::TextBox &box = Text2.Load(k, *this, "XXXXXXXX");
        box.setMaxLength(8);
        box.setFontName("Courier");
        box.setToolTipText(kTips[k]);
        // Box 0 holds the lowest byte and goes rightmost (left 4560), box 2 leftmost (2520), so
        // the boxes read from bit 23 down to bit 0 like the ruler above them.
        box.Move(2520 + (2 - k) * 1020, mnemonicTop + 480, 960, 300);
    }
    Text3 = std::make_unique<tk::TextBox>(*this);
    Text3->setMaxLength(8);
    Text3->setFontName("Courier");
    Text3->Move(5700, mnemonicTop + 480, 1100, 300);

    Move(Left(), Top(), 7200, 7500);

    // The handlers are attached last, so none of the fills above can write into the tables.
    VScroll2->Change = [this] { VScroll2_Change(); };
    Text1.Change = [this](int i) { Text1_Change(i); };
    Combo1.Click = [this](int i) { Combo1_Change(i); };
    Combo1.Change = [this](int i) { Combo1_Change(i); };
    Combo2.Click = [this](int i) { Combo2_Change(i); };
    Combo2.Change = [this](int i) { Combo2_Change(i); };
    Combo4.Click = [this](int i) { Combo4_Change(i); };
    Combo4.Change = [this](int i) { Combo4_Change(i); };
    Combo5->Click = [this] { Combo5_Change(); };
    Combo5->Change = [this] { Combo5_Change(); };
    VScroll1->Change = [this] { VScroll1_Change(); };
    Text2.Change = [this](int i) { Text2_Change(i); };
    Text3->Change = [this] { Text3_Change(); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
}

state::~state() = default;

// Reads the digits of the caption and skips other characters. The cap at 1000 keeps a long digit
// string from overflowing int; the result is then held to 0..255, so "300" gives 255 and an empty
// caption 0.
int state::ShownEntry() const
{
    const std::string &caption = Label13->Caption();
    int e = 0;
    for (char c : caption)
        if (c >= '0' && c <= '9')
            e = std::min(e * 10 + (c - '0'), 1000);
    return std::clamp(e, 0, 255);
}

// A condition is stored with bit 23 first, so box 2 takes characters 0..7 and box 0 characters
// 16..23. Combo5_Change and VScroll1_Change call this with BusyFill at 33, so that Text2_Change
// does not store a half-filled set of boxes.
void state::LoadEntry()
{
    const int t = Combo5->ListIndex();
    if (t < 0)
        return;
    const int e = ShownEntry();
    const std::string &condition = MnemonicCondition[t][e];
    Text2[0].setText(ConditionPart(condition, 16));
    Text2[1].setText(ConditionPart(condition, 8));
    Text2[2].setText(ConditionPart(condition, 0));
    Text3->setText(MnemonicText[t][e]);
}

// Hidden rows keep their channel in GroupChannel, so lowering the number of bits and raising it
// again brings the former channels back.
void state::ShowBitRows(int g)
{
    const int top = TopRow(g);
    for (int j = 0; j <= top; ++j) {
        Combo4[j].setVisible(true);
        Label8[j].setVisible(true);
        Combo4[j].setListIndex(GroupChannel[g][j]);
    }
    for (int j = top + 1; j < kBitRows; ++j) {
        Combo4[j].setVisible(false);
        Label8[j].setVisible(false);
    }
}

void state::VScroll2_Change()
{
    if (BusyFill == 33)
        return;
    const int g = VScroll2->Value();
    // Must come before ShowBitRows: filling the rows can run Combo4_Change, which writes to
    // CurrentGroup[0] and would otherwise put this group's channels into the group just left.
    CurrentGroup[0] = g;
    Label9->setCaption(CStr(static_cast<long long>(g)));
    ShowBitRows(g);
    Text1[0].setText(GroupName[g]);
    Combo1[0].setListIndex(GroupBase[g]);
    Combo2[0].setListIndex(GroupTopBit[g]);
}

// Does not test BusyFill, so a fill may run it too; it then stores back the name just read,
// because VScroll2 already stands on the new group.
void state::Text1_Change(int)
{
    GroupName[VScroll2->Value()] = Text1[0].Text();
    // A shown channel dialog names the groups anew in its two group lists.
    if (channel *rows = LoadedForm<channel>(); rows && rows->Visible())
        for (int g = 0; g < kGroups; ++g) {
            rows->Combo6->setList(g, GroupName[g]);
            rows->Combo7->setList(g, GroupName[g]);
        }
    NameGroupRows();
    ArrangeChannelRows();
}

void state::Combo1_Change(int)
{
    // The list order is the stored code: "HEX" is 0, "BIN" 3, "USER3" 7. With nothing selected the
    // index is -1 and the table stays as it is.
    const int base = Combo1[0].ListIndex();
    if (base >= 0)
        GroupBase[VScroll2->Value()] = base;
}

void state::Combo2_Change(int)
{
    if (BusyFill == 33)
        return;
    // Held while ShowBitRows selects the channels, so Combo4_Change does not take the fill for a
    // user's choice.
    BusyFill = 33;
    const int g = VScroll2->Value();
    const int top = Combo2[0].ListIndex();
    if (top >= 0)
        GroupTopBit[g] = top;
    ShowBitRows(g);
    CurrentGroup[0] = g;
    BusyFill = 0;
}

void state::Combo4_Change(int index)
{
    if (BusyFill == 33)
        return;
    // The list position is itself the channel number. The group comes from CurrentGroup[0], not
    // from VScroll2, and is range-checked before it indexes the table.
    const int channel = Combo4[index].ListIndex();
    const int g = CurrentGroup[0];
    if (channel >= 0 && g >= 0 && g < kGroups)
        GroupChannel[g][index] = channel;
}

void state::Combo5_Change()
{
    if (Combo5->ListIndex() < 0)
        return;
    // The list already names the new table here, so storing the boxes now would hit the wrong one.
    // Nothing is lost, as Text2_Change and Text3_Change stored typed text under the former table.
    BusyFill = 33;
    LoadEntry();
    BusyFill = 0;
}

void state::VScroll1_Change()
{
    BusyFill = 33;
    const int t = Combo5->ListIndex();
    // The bar has already moved, so only CurrentMnemonicEntry still knows the entry being left.
    // Going from 5 to 6, the boxes are stored under 5 before entry 6 is loaded.
    const int left = CurrentMnemonicEntry;
    // The condition shown goes to the entry left; its bit bytes were set
    // when the boxes were typed.
    if (t >= 0 && left >= 0 && left < 256)
        MnemonicCondition[t][left] = ConditionFromBoxes(Text2[0].Text(), Text2[1].Text(), Text2[2].Text());
    CurrentMnemonicEntry = VScroll1->Value();
    // The caption must change before LoadEntry, which finds its entry by reading it through
    // ShownEntry.
    Label13->setCaption(CStr(static_cast<long long>(CurrentMnemonicEntry)));
    LoadEntry();
    BusyFill = 0;
}

void state::SanitizeConditionText(int index)
{
    if (BusyFill == 33)
        return;
    BusyFill = 33;
    // The qualified name reaches the free function; the bare name would find this member, which
    // takes an index. BusyFill keeps the new text from running Text2_Change again.
    Text2[index].setText(quintar::SanitizeConditionText(Text2[index].Text()));
    BusyFill = 0;
}

void state::Text2_Change(int)
{
    if (BusyFill == 33)
        return;
    // All three boxes are cleaned, not just the one typed in, because the condition stored below
    // is built from all of them.
    for (int k = 0; k < 3; ++k)
        SanitizeConditionText(k);
    const int t = Combo5->ListIndex();
    if (t < 0)
        return;
    SetMnemonicCondition(ShownEntry(), t, ConditionFromBoxes(Text2[0].Text(), Text2[1].Text(), Text2[2].Text()));
}

void state::Text3_Change()
{
    if (BusyFill == 33)
        return;
    const int t = Combo5->ListIndex();
    if (t >= 0)
        SetMnemonicText(ShownEntry(), t, Text3->Text());
}

void state::Command1_Click()
{
    if (BusyFill == 33)
        return;
    // The next opening therefore starts at group 0. Nothing after UnloadForm uses a member of this
    // form.
    CurrentGroup[0] = 0;
    UnloadForm<state>();
    RedrawAllTimingViews();
}

void state::Command2_Click()
{
    // Unlike "OK", the window stays open and keeps its group.
    ArrangeChannelRows();
    RedrawAllTimingViews();
}

void OpenGroupEditor()
{
    UnloadForm<state>();
    BusyFill = 33;
    state &f = DefaultForm<state>();
    // Table USER0: its handler loads entry 0 and leaves BusyFill at 0, so the
    // group handlers below run and store what they show.
    f.Combo5->setListIndex(0);
    f.VScroll2->setValue(CurrentGroup[0]);
    // The group is read back from the bar, and the label and fields are filled explicitly below,
    // so the opening does not depend on the bar raising Change.
    const int g = f.VScroll2->Value();
    f.Label9->setCaption(CStr(static_cast<long long>(g)));
    CurrentMnemonicEntry = f.VScroll1->Value();

    // A group has at most 24 bits: the editor has 24 bit rows.
    tk::ComboBox &number = f.Combo2[0];
    // Removing from the end leaves the remaining indices meaning the same bit numbers; of the 40
    // entries built, "25" to "40" go.
    while (number.ListCount() > kBitRows)
        number.RemoveItem(number.ListCount() - 1);

    // Channel lists: the channels of the model by name; a model with more
    // than 80 channels gets an entry for each of them.
    const int entries = ChannelListCount();
    for (int j = 0; j < kBitRows; ++j) {
        tk::ComboBox &list = f.Combo4[j];
        // Starting at the present count adds just the entries still lacking, none if the list is
        // already complete.
        for (int i = list.ListCount(); i < entries; ++i)
            list.AddItem("CH_D" + std::to_string(i));
        for (int i = 0; i <= LastRow - 8 && i < entries; ++i)
            if (list.List(i) != ChannelName[i])
                list.setList(i, ChannelName[i]);
    }

    SetFormTopmost(f, 100, 120, -1);
    f.Show();

    f.Text1[0].setText(GroupName[g]);
    f.Combo1[0].setListIndex(GroupBase[g]);
    f.Combo2[0].setListIndex(GroupTopBit[g]);
    for (int j = 0; j <= TopRow(g); ++j)
        f.Combo4[j].setListIndex(GroupChannel[g][j]);
    for (int j = 0; j < kBitRows; ++j) {
        f.Combo4[j].setVisible(true);
        f.Label8[j].setVisible(true);
    }
    // The same split as in ShowBitRows: with a top bit of 3, rows 4..23 are hidden.
    for (int j = TopRow(g) + 1; j < kBitRows; ++j) {
        f.Combo4[j].setVisible(false);
        f.Label8[j].setVisible(false);
    }
    f.LoadEntry();
    BusyFill = 0;
}

} // namespace quintar
