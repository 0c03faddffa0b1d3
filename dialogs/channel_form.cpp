/*
 * Edits channel names, state columns and timing tracks, writing each change straight into the
 * shared tables. The scroll bars choose the view, channel, column or track; ShowTrack and
 * ShowStateColumn load that row into the controls, and the list and text handlers store back to
 * the row the bars point at. Loading may raise those same handlers, so BusyFill at 33 and
 * loadingTrack_ mark values that come from code. OpenChannelDialog sets ranges, lists and first
 * rows before it shows the form.
 */
#include "dialogs/channel_form.h"

#include <string>
#include <vector>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/state.h"
#include "dialogs/grouptables.h"
#include "dialogs/state_form.h"
#include "views/layout.h"
#include "views/redraw.h"
#include "views/viewstate.h"
#include "views/windows.h"

namespace quintar {

namespace {

std::unique_ptr<tk::Label> MakeLabel(tk::Container &parent, const std::string &caption, int left, int top, int width)
{
    auto l = std::make_unique<tk::Label>(parent, caption);
    l->Move(left, top, width, 255);
    return l;
}

std::unique_ptr<tk::ScrollBar> MakeBar(tk::Container &parent, int max, int left, int top, int height)
{
    auto b = std::make_unique<tk::ScrollBar>(parent, tk::Orientation::Vertical);
    b->setMin(0);
    b->setMax(max);
    b->Move(left, top, 255, height);
    return b;
}

void AddOnOff(tk::ComboBox &list)
{
    list.AddItem("Turn On");
    list.AddItem("Turn Off");
}

// The list holds exactly `entries`: entries are added or removed at its end
// and the others rewritten, so the selected entry stays selected.
void SetEntries(tk::ComboBox &list, const std::vector<std::string> &entries)
{
    const int n = static_cast<int>(entries.size());
    while (list.ListCount() > n)
        list.RemoveItem(list.ListCount() - 1);
    for (int i = 0; i < n; ++i) {
        if (i < list.ListCount())
            list.setList(i, entries[i]);
        else
            list.AddItem(entries[i]);
    }
}

// Table access goes through this clamp because CurrentViewEdit may exceed the data sets present: 7
// with LastBuffer 3 gives 3.
int View() { return ClampViewEdit(CurrentViewEdit, LastBuffer); }

} // namespace

channel::channel() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("Channel / State / Timing Edit");

    Label15 = MakeLabel(*this, "Channel Edit", 120, 120, 1800);
    // Only a first range; OpenChannelDialog sets the limit from LastRow.
    VScroll5 = MakeBar(*this, 39, 120, 420, 900);
    Label6 = MakeLabel(*this, "B1 Ch 0", 480, 480, 1500);
    Text5 = std::make_unique<tk::TextBox>(*this);
    Text5->setToolTipText("Channel name");
    Text5->Move(480, 840, 1800, 300);

    VScroll1 = MakeBar(*this, 1, 120, 1560, 1500);
    Frame1 = std::make_unique<tk::Frame>(*this, "Timing View 1");
    Frame1->Move(480, 1440, 5160, 2700);
    tk::Frame &frame = *Frame1;

    VScroll3 = MakeBar(frame, 15, 120, 300, 1500);
    Label14.Load(0, frame, "State 0").Move(480, 300, 1800, 255);
    Combo6 = std::make_unique<tk::ComboBox>(frame, tk::ComboStyle::DropDownList);
    Combo6->setToolTipText("Group");
    Combo6->Move(480, 660, 1800, 300);
    tk::ComboBox &columnShown = Combo3.Load(0, frame, tk::ComboStyle::DropDownList);
    AddOnOff(columnShown);
    columnShown.setToolTipText("Display");
    columnShown.Move(480, 1080, 1800, 300);

    VScroll4 = MakeBar(frame, 47, 2520, 300, 2160);
    Label14.Load(1, frame, "Timing Track 0").Move(2880, 300, 2100, 255);
    Combo7 = std::make_unique<tk::ComboBox>(frame, tk::ComboStyle::DropDownList);
    Combo7->setToolTipText("Group");
    Combo7->Move(2880, 660, 2100, 300);
    Text4 = std::make_unique<tk::TextBox>(frame);
    Text4->setToolTipText("Timing name");
    Text4->Move(2880, 1080, 2100, 300);
    Combo8 = std::make_unique<tk::ComboBox>(frame, tk::ComboStyle::DropDownList);
    for (int code = 0; code < kHeightEntries; ++code)
        Combo8->AddItem(HeightEntryText(code));
    Combo8->setToolTipText("Timing Height");
    Combo8->Move(2880, 1500, 2100, 300);
    Combo9 = std::make_unique<tk::ComboBox>(frame, tk::ComboStyle::DropDownList);
    AddOnOff(*Combo9);
    Combo9->setToolTipText("Display");
    Combo9->Move(2880, 1920, 2100, 300);

    Command2 = std::make_unique<tk::CommandButton>(*this, "Refresh Screen");
    Command2->Move(2640, 300, 1400, 420);
    Command4 = std::make_unique<tk::CommandButton>(*this, "Group Edit");
    Command4->Move(4200, 300, 1400, 420);

    Move(Left(), Top(), 5900, 4700);

    // Handlers are attached after all ranges and entries are set, so building the form stores
    // nothing in the shared tables.
    VScroll1->Change = [this] { VScroll1_Change(); };
    VScroll5->Change = [this] { VScroll5_Change(); };
    VScroll3->Change = [this] { VScroll3_Change(); };
    VScroll4->Change = [this] { VScroll4_Change(); };
    Text5->Change = [this] { Text5_Change(); };
    Text4->Change = [this] { Text4_Change(); };
    Combo3.Click = [this](int i) { Combo3_Click(i); };
    Combo3.Change = [this](int i) { Combo3_Change(i); };
    Combo6->Click = [this] { Combo6_Click(); };
    Combo6->Change = [this] { Combo6_Change(); };
    Combo7->Click = [this] { Combo7_Click(); };
    Combo7->Change = [this] { Combo7_Change(); };
    Combo8->Click = [this] { Combo8_Click(); };
    Combo8->Change = [this] { Combo8_Change(); };
    Combo9->Click = [this] { Combo9_Click(); };
    Combo9->Change = [this] { Combo9_Change(); };
    Command2->Click = [this] { Command2_Click(); };
    Command4->Click = [this] { Command4_Click(); };
}

channel::~channel() = default;

void channel::FillGroupList() { SetEntries(*Combo6, std::vector<std::string>(GroupName, GroupName + kGroups)); }

void channel::FillSourceList() { SetEntries(*Combo7, SourceListEntries(LastRow)); }

// Loads track t of the edited view into the controls. VScroll4 must already stand at t, because
// the list handlers store to the track it shows. BusyFill is 0 on return, whatever the caller had
// set.
void channel::ShowTrack(int t)
{
    const int v = View();
    BusyFill = 33;
    Label14[1].setCaption("Timing Track" + Str(t));
    // Filled under 33 so that Text4_Change neither stores nor redraws. It comes before the source
    // list because StoreTrackSource takes a channel track's name from this box.
    Text4->setText(TrackName[v][t]);
    BusyFill = 44;
    // Keeps Combo7_Click from replacing the track's own name with the channel's name while the
    // list is only being loaded.
    loadingTrack_ = true;
    // The clamped source is written back, so the table and the list agree and the index exists in
    // the list.
    TrackSource[v][t] = ClampTrackSource(TrackSource[v][t], LastRow);
    Combo7->setListIndex(TrackSource[v][t]);
    Combo9->setListIndex(TrackHidden[v][t]);
    Combo8->setListIndex(TrackHeight[v][t]);
    Text4->setVisible(false);
    // A track fed by a group takes the group's name, so the name box shows only for channel
    // sources.
    if (TrackSource[v][t] >= kGroups)
        Text4->setVisible(true);
    loadingTrack_ = false;
    BusyFill = 0;
}

void channel::ShowStateColumn(int c)
{
    const int v = View();
    Label14[0].setCaption("State" + Str(c));
    Combo6->setListIndex(StateColumnGroup[v][c]);
    Combo3[0].setListIndex(StateColumnHidden[v][c]);
}

void channel::VScroll1_Change()
{
    // OpenChannelDialog fills the same controls itself while BusyFill is 33.
    if (BusyFill == 33)
        return;
    const int v = VScroll1->Value();
    Frame1->setCaption("Timing View" + Str(v + 1));
    CurrentViewEdit = v;
    Label6->setCaption(ChannelLabelText(CurrentChannelEdit));
    Text5->setText(ChannelName[CurrentChannelEdit]);
    VScroll5->setValue(CurrentChannelEdit);
    // Both bars go to 0 before the rows are loaded. If VScroll4 still stood at 5, the list
    // handlers could store track 0's values in track 5.
    VScroll3->setValue(0);
    VScroll4->setValue(0);
    ShowTrack(0);
    ShowStateColumn(0);
}

void channel::VScroll5_Change()
{
    const int n = ClampChannelEdit(VScroll5->Value(), LastRow);
    // Must move before Text5 is filled: Text5_Change stores the text under this index, so the new
    // channel's name would otherwise overwrite the previous channel's.
    CurrentChannelEdit = n;
    Label6->setCaption(ChannelLabelText(n));
    Text5->setText(ChannelName[n]);
}

void channel::VScroll3_Change() { ShowStateColumn(VScroll3->Value()); }

void channel::VScroll4_Change() { ShowTrack(VScroll4->Value()); }

// Stores the name and carries it to the other lists that show it: entry n of each list in a
// visible state editor, if that list is long enough, and entry 30 + n of the track source list
// here.
void channel::Text5_Change()
{
    const int n = ClampChannelEdit(CurrentChannelEdit, LastRow);
    ChannelName[n] = Text5->Text();
    if (state *editor = LoadedForm<state>(); editor && editor->Visible())
        for (int j = 0; j < 24; ++j)
            if (editor->Combo4.Exists(j) && n < editor->Combo4[j].ListCount())
                editor->Combo4[j].setList(n, ChannelName[n]);
    FillSourceList();
}

void channel::Text4_Change()
{
    // Text put in by ShowTrack is already the stored name, so only edits go further.
    if (BusyFill == 33)
        return;
    TrackName[View()][VScroll4->Value()] = Text4->Text();
    RowsChanged();
}

void channel::RowsChanged()
{
    // A display or height change stored meanwhile shows now, in the names
    // and the traces alike.
    ArrangeChannelRows();
    RedrawAllTimingViews();
}

void channel::Combo3_Change(int)
{
    // The list index is the stored flag: 0 "Turn On" shows the column, 1 "Turn Off" hides it. A
    // negative index means no selection and stores nothing.
    const int i = Combo3[0].ListIndex();
    if (i >= 0)
        StateColumnHidden[View()][VScroll3->Value()] = i;
}

void channel::Combo3_Click(int index) { Combo3_Change(index); }

void channel::Combo6_Change()
{
    const int g = Combo6->ListIndex();
    if (g >= 0)
        StateColumnGroup[View()][VScroll3->Value()] = g;
}

void channel::Combo6_Click() { Combo6_Change(); }

// Stores the selected source for the current track and settles its name: a group source takes the
// group's name, a channel source keeps the text in Text4. Returns false with nothing stored when
// no entry is selected, so callers skip the redraw.
bool channel::StoreTrackSource()
{
    const int s = Combo7->ListIndex();
    if (s < 0)
        return false;
    const int v = View();
    const int t = VScroll4->Value();
    TrackSource[v][t] = static_cast<uint8_t>(s);
    if (s < kGroups)
        TrackName[v][t] = GroupName[s];
    Text4->setVisible(false);
    if (s >= kGroups) {
        Text4->setVisible(true);
        TrackName[v][t] = Text4->Text();
    }
    return true;
}

void channel::Combo7_Change()
{
    if (StoreTrackSource())
        RowsChanged();
}

void channel::Combo7_Click()
{
    if (!StoreTrackSource())
        return;
    const int s = Combo7->ListIndex();
    // A chosen channel brings its own name along, replacing the one StoreTrackSource just took
    // from Text4. Index 35 is channel 5.
    if (!loadingTrack_ && s >= kGroups) {
        const int n = s - kGroups;
        Text4->setText(ChannelName[n]);
        Text4->setVisible(true);
        TrackName[View()][VScroll4->Value()] = ChannelName[n];
    }
    RowsChanged();
}

void channel::Combo8_Change()
{
    const int code = Combo8->ListIndex();
    // Only stored here; the rows change at the next RowsChanged or when Command2 is pressed.
    if (code >= 0)
        TrackHeight[View()][VScroll4->Value()] = static_cast<uint8_t>(code);
}

void channel::Combo8_Click() { Combo8_Change(); }

void channel::Combo9_Change()
{
    const int hidden = Combo9->ListIndex();
    if (hidden >= 0)
        TrackHidden[View()][VScroll4->Value()] = static_cast<uint8_t>(hidden);
}

void channel::Combo9_Click() { Combo9_Change(); }

void channel::Command2_Click()
{
    ArrangeChannelRows();
    RedrawAllTimingViews();
}

void channel::Command4_Click() { DefaultForm<Velmar>().munsTATE_Click(); }

// Prepares the dialog for the current model and data sets, then shows it. Edited view and channel
// are clamped first, since they may lie outside what this machine has.
void OpenChannelDialog()
{
    channel &f = DefaultForm<channel>();
    BusyFill = 33;

    const int v = ClampViewEdit(CurrentViewEdit, LastBuffer);
    CurrentViewEdit = v;
    // The range is set before the value, so that the view number lies within it.
    f.VScroll1->setMax(LastBuffer);
    f.VScroll1->setValue(v);
    // VScroll1_Change returns at once under 33, so the caption and channel fields are filled here.
    f.Frame1->setCaption("Timing View" + Str(v + 1));

    CurrentChannelEdit = ClampChannelEdit(CurrentChannelEdit, LastRow);
    f.Label6->setCaption(ChannelLabelText(CurrentChannelEdit));
    f.Text5->setText(ChannelName[CurrentChannelEdit]);

    f.VScroll4->setMax(LastRow);
    // LastRow counts eight rows beyond the last channel: 47 gives channels 0 to 39, the same limit
    // as ClampChannelEdit.
    f.VScroll5->setMax(LastRow - 8);

    f.VScroll3->setValue(0);
    f.VScroll4->setValue(0);
    f.VScroll5->setValue(CurrentChannelEdit);

    // The lists need their entries before ShowTrack and ShowStateColumn select by index.
    f.FillGroupList();
    f.FillSourceList();

    f.ShowTrack(0);
    f.ShowStateColumn(0);

    SetFormTopmost(f, 100, 120, -1);
    f.Show();
    BusyFill = 0;
}

} // namespace quintar
