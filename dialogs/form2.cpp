/*
 * Builds the window's controls and turns each choice in them into a shared setting, a matching
 * move in the main window's panel and a refresh of whatever shows it. The constructor creates and
 * places the controls before it connects the handlers, so filling the lists runs none of the
 * handlers here. Several handlers return at once while BusyFill is 33, which lets code change
 * controls without storing settings again. LayoutParameterWindow later fits the existing window to
 * ModelCode, and closing it clears the menu's check mark.
 */
#include "dialogs/form2.h"

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "core/mirrors.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/state.h"
#include "core/threshold.h"
#include "core/trigword.h"
#include "dialogs/extclock_form.h"
#include "dialogs/parameters.h"
#include "views/form1.h"
#include "views/readouts.h"
#include "views/redraw.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

// Items keep the order given, and the click handlers store or pass on the entry's position, so
// "OR" as the second item of Combo7 becomes TriggerLogic 1. Reordering a list changes what a
// choice means.
std::unique_ptr<tk::ComboBox> MakeList(Form2 &f, tk::ComboStyle style, std::initializer_list<const char *> items)
{
    auto c = std::make_unique<tk::ComboBox>(f, style);
    for (const char *i : items)
        c->AddItem(i);
    return c;
}

std::unique_ptr<tk::Label> MakeLabel(Form2 &f, const char *caption)
{
    auto l = std::make_unique<tk::Label>(f, caption);
    l->setForeColor(tk::vbWhite);
    l->setBackColor(tk::RGB(128, 128, 128));
    return l;
}

// With movedOnly false each row of the table is placed, as the constructor needs; with true only
// the rows marked as moved are placed again. ControlOf dereferences the control, so all of them
// must exist by then.
void PlaceAll(Form2 &f, bool movedOnly)
{
    for (const ParamPlace &p : kParamPlaces)
        if (p.moved || !movedOnly)
            f.ControlOf(p.control).Move(p.left, p.top, p.width, p.height);
}

// Outer window size in twips for an inner size in pixels, with the frame of
// a tool window.
constexpr int kFrameWidthTwips = 120;
constexpr int kFrameHeightTwips = 450;

} // namespace

Form2::Form2() : tk::Form(nullptr, tk::ScaleMode::Pixels)
{
    setCaption("Parameters");
    setBackColor(tk::RGB(128, 128, 128));
    // Box k covers bits 8k to 8k + 7, one character per bit: box 4 holds bits 32 to 39. The tips
    // therefore run from the low byte up.
    static const char *const kWordTips[5] = {"Trigger word 7-0", "Trigger word 15-8", "Trigger word 23-16",
                                             "Trigger word 31-24", "Trigger word 39-32"};
    for (int k = 0; k < 5; ++k) {
        tk::TextBox &t = Text2.Load(k, *this, "XXXXXXXX");
        t.setMaxLength(8);
        t.setFontName("Courier");
        t.setToolTipText(kWordTips[k]);
        // The colour setup gives the boxes a black background.
        t.setForeColor(tk::vbWhite);
    }
    // The AND/OR and delay lists keep to their two entries: a choice is the
    // setting, typed text is none.
    Combo7 = MakeList(*this, tk::ComboStyle::DropDownList, {"AND", "OR"});
    Combo7->setToolTipText("AND:trig when 24ch match   OR:trig when one of 24 ch match");
    Combo2 = MakeList(*this, tk::ComboStyle::DropDownList,
                      {"Internal", "External rising", "External falling", "User define"});
    static const char *const kGroups[3] = {"Channel0-15", "Channel16-31", "Channel32-39"};
    for (int k = 0; k < 3; ++k) {
        tk::ScrollBar &s = VScroll2.Load(k, *this, tk::Orientation::Vertical);
        // The handler casts the position to uint8_t, so the range must stay within 0..255.
        s.setMax(255);
        s.setMin(0);
        s.setValue(98);
        tk::Label &l = Label1.Load(k, *this, kGroups[k]);
        l.setForeColor(tk::vbWhite);
        l.setBackColor(tk::RGB(128, 128, 128));
    }
    Combo5 = MakeList(*this, tk::ComboStyle::DropDownList, {"true to false", "false to true"});
    Combo4 = MakeList(*this, tk::ComboStyle::DropDownList, {"Single", "Normal", "Auto"});
    tk::ComboBox &memory = Combo3.Load(0, *this, tk::ComboStyle::DropDownList);
    memory.AddItem("8k");
    memory.AddItem("32k");
    for (int l = 0; l < 2; ++l) {
        // Both rate lists are filled once and kept; LayoutParameterWindow shows the one RateList
        // names.
        tk::ComboBox &rates = Combo1.Load(l, *this, tk::ComboStyle::DropDownList);
        const RateEntry *entries = l == 0 ? kRateList0 : kRateList1;
        const int count = l == 0 ? kRateList0Count : kRateList1Count;
        for (int i = 0; i < count; ++i) {
            rates.AddItem(entries[i].text);
            // The entry's code is kept as item data beside its text. Combo1_Click passes on the
            // position, not this code.
            rates.setItemData(i, entries[i].code);
        }
    }
    Combo6 = MakeList(*this, tk::ComboStyle::DropDownList, {"NO", "YES"});
    Label3 = MakeLabel(*this, "Source");
    Label5 = MakeLabel(*this, "Rate");
    Label32 = MakeLabel(*this, "Label32");
    Label33 = MakeLabel(*this, "Label33");
    Label34 = MakeLabel(*this, "Label34");
    Label35 = MakeLabel(*this, "Label35");
    Label6 = MakeLabel(*this, "Label6");
    Label2 = MakeLabel(*this, "Label2");
    // Has to come after the last control is created and before the user can see the window.
    PlaceAll(*this, false);

    Combo1.Click = [this](int i) { Combo1_Click(i); };
    Combo2->Click = [this] { Combo2_Click(); };
    Combo3.Click = [this](int i) { Combo3_Click(i); };
    Combo4->Click = [this] { Combo4_Click(); };
    Combo5->Click = [this] { Combo5_Click(); };
    Combo6->Click = [this] { Combo6_Click(); };
    Combo7->Click = [this] { Combo7_Click(); };
    Text2.Change = [this](int i) { Text2_Change(i); };
    VScroll2.Change = [this](int i) { VScroll2_Change(i); };
    QueryUnload = [this](int &cancel, int mode) { Form_QueryUnload(cancel, mode); };
}

Form2::~Form2() = default;

// Turns a row's control name into the live control, so the layout table can stay plain data
// without pointers.
tk::Control &Form2::ControlOf(ParamControl c)
{
    switch (c) {
    case ParamControl::Label34:
        return *Label34;
    case ParamControl::Combo2:
        return *Combo2;
    case ParamControl::Label32:
        return *Label32;
    case ParamControl::Label1_2:
        return Label1[2];
    case ParamControl::VScroll2_2:
        return VScroll2[2];
    case ParamControl::Label1_1:
        return Label1[1];
    case ParamControl::VScroll2_1:
        return VScroll2[1];
    case ParamControl::Label1_0:
        return Label1[0];
    case ParamControl::VScroll2_0:
        return VScroll2[0];
    case ParamControl::Label33:
        return *Label33;
    case ParamControl::Combo5:
        return *Combo5;
    case ParamControl::Label35:
        return *Label35;
    case ParamControl::Combo4:
        return *Combo4;
    case ParamControl::Label2:
        return *Label2;
    case ParamControl::Combo3_0:
        return Combo3[0];
    case ParamControl::Label5:
        return *Label5;
    case ParamControl::Combo1_0:
        return Combo1[0];
    case ParamControl::Combo1_1:
        return Combo1[1];
    case ParamControl::Text2_4:
        return Text2[4];
    case ParamControl::Text2_3:
        return Text2[3];
    case ParamControl::Text2_2:
        return Text2[2];
    case ParamControl::Text2_1:
        return Text2[1];
    case ParamControl::Text2_0:
        return Text2[0];
    case ParamControl::Combo7:
        return *Combo7;
    case ParamControl::Label3:
        return *Label3;
    case ParamControl::Label6:
        return *Label6;
    case ParamControl::Combo6:
        return *Combo6;
    }
    // A value that matches no case gets Label34, since a reference must be returned.
    return *Label34;
}

// The panel's bar takes the new position before ApplySampleRate runs, and the cursor readouts are
// refreshed last, once the rate has been applied.
void Form2::Combo1_Click(int index)
{
    // Besides the BusyFill test, a hidden window is ignored, so an entry set by code while the
    // window is closed does not change the rate.
    if (BusyFill == 33 || !Visible())
        return;
    const int entry = Combo1[index].ListIndex();
    // ListIndex is negative when no entry is chosen; this keeps such a value away from the bar.
    if (entry < 0)
        return;
    ReArm = 1;
    DefaultForm<Velmar>().VScroll5->setValue(entry);
    ApplySampleRate();
    UpdateCursorReadouts();
}

// Does not look at BusyFill: ClockSourceShowing tells a refill from a user's choice here. Choosing
// "External falling", for instance, stores 2, updates the Source marks and then the plane layout.
void Form2::Combo2_Click()
{
    const int entry = Combo2->ListIndex();
    // No entry, or "User define" written by the window's refill (which
    // shows ClockSource 3, 5 or 6 so): nothing to do.
    if (ClockSourcePickIgnored(entry, ClockSourceShowing))
        return;
    ReArm = 1;
    ClockSource = static_cast<uint8_t>(entry);
    // The window's refill shows the clock in force and chooses no source:
    // the Source marks stay (a "User define" waiting for its dialog keeps
    // its mark).
    if (!ClockSourceShowing)
        DefaultForm<Velmar>().FollowClockSource();
    FollowPlaneLayout();
    // "User define" needs more than the list can say, so its dialog opens after the source has
    // been stored.
    if (entry == 3)
        OpenExtClockDialog(0);
}

// A new depth affects three things in turn: the panel's bar and the depth itself, the zoom of each
// shown timing view, and the drawing of those views.
void Form2::Combo3_Click(int index)
{
    if (BusyFill == 33)
        return;
    const int entry = Combo3[index].ListIndex();
    if (entry < 0)
        return;
    DefaultForm<Velmar>().VScroll4->setValue(entry);
    ReArm = 1;
    ApplyMemoryDepth();
    // No shown view stays at a zoom more compressed than the depth allows.
    const int32_t saved = CurView;
    // The shared CurView is the loop counter, so code that reads it during a list change finds the
    // view in hand. LastBuffer is inclusive, and the test against kViews keeps the index inside
    // the arrays.
    for (CurView = 0; CurView <= LastBuffer && CurView < kViews; ++CurView) {
        form1 *w = TimingViews[CurView];
        if (TimingShown[CurView] == 0 || !w)
            continue;
        // With DepthCode 1, a zoom list at entry 3 is pulled back to 1, while one at 0 or 1 stays
        // as it is.
        if (w->Combo2->ListIndex() > DepthCode)
            w->Combo2->setListIndex(DepthCode);
    }
    // Restored before the redraw, so the current view is again the one chosen before the loop.
    CurView = saved;
    RedrawAllTimingViews();
    OutputReload[0] = 1;
}

// The position is the capture mode itself: 0 Single, 1 Normal, 2 Auto. ReArm is left as it is.
void Form2::Combo4_Click()
{
    if (BusyFill == 33)
        return;
    const int entry = Combo4->ListIndex();
    if (entry < 0)
        return;
    DefaultForm<Velmar>().VScroll3->setValue(entry);
    CaptureMode = static_cast<uint8_t>(entry);
    ShowCaptureMode();
}

// Entry 0 is "true to false" and 1 "false to true". The setting is stored before the panel's bar
// moves, so a handler started by the bar already finds the new edge.
void Form2::Combo5_Click()
{
    if (BusyFill == 33)
        return;
    const int entry = Combo5->ListIndex();
    if (entry < 0)
        return;
    ReArm = 1;
    TrigSlop[0] = static_cast<uint8_t>(entry);
    DefaultForm<Velmar>().VScroll2->setValue(TrigSlop[0]);
    ShowTriggerEdge();
}

// Switches each shown timing view between two scroll bars: HScroll6 for the plain position and
// HScroll7 for the delay. BusyFill is 33 throughout, which mutes the handlers that test it, and is
// 0 at the end whatever it was on entry.
void Form2::Combo6_Click()
{
    const int entry = Combo6->ListIndex();
    if (entry < 0)
        return;
    BusyFill = 33;
    TrigDelayOn = static_cast<uint8_t>(entry == 1 ? 1 : 0);
    if (TrigDelayOn == 0) {
        StateBlock[kDelayModeByte] = 0;
        for (int v = 0; v <= LastBuffer && v < kViews; ++v) {
            if (TimingShown[v] == 0 || !TimingViews[v])
                continue;
            form1 &w = *TimingViews[v];
            w.HScroll7->setVisible(false);
            w.HScroll6->setVisible(true);
            // The bar returns to the position held in ViewPos[v][2], and the label repeats that
            // number without a sign.
            w.HScroll6->setValue(ViewPos[v][2]);
            w.Label8->setCaption(CStr(static_cast<long long>(ViewPos[v][2])));
        }
    } else {
        // Applied before the loop, because the loop takes HScroll7's Max as given for the start
        // position and the label.
        ApplyMemoryDepth();
        StateBlock[kDelayModeByte] = 1;
        for (int v = 0; v <= LastBuffer && v < kViews; ++v) {
            if (TimingShown[v] == 0 || !TimingViews[v])
                continue;
            form1 &w = *TimingViews[v];
            w.HScroll6->setValue(0);
            // Read back from the bar instead of assuming 0, so ViewPos holds the position the bar
            // really took.
            ViewPos[v][2] = w.HScroll6->Value();
            // The delay starts at the far end of its bar, and the label is worked out from that
            // end and the position.
            w.HScroll7->setValue(w.HScroll7->Max());
            ViewPos[v][7] = w.HScroll7->Value();
            const int32_t shown = TriggerDelayLabelValue(w.HScroll7->Max(), ViewPos[v][7]);
            w.Label8->setCaption("-" + CStr(static_cast<long long>(shown)));
            w.HScroll6->setValue(0);
            w.HScroll7->setVisible(true);
            w.HScroll6->setVisible(false);
        }
    }
    // Done while BusyFill is still 33, so the drawing finds the bars settled and the muted
    // handlers stay quiet.
    RedrawAllTimingViews();
    BusyFill = 0;
}

void Form2::Combo7_Click() { Combo7_Change(); }

void Form2::Combo7_Change()
{
    const int entry = Combo7->ListIndex();
    // Only the two real entries are stored; an empty choice, with a negative index, leaves
    // TriggerLogic alone.
    if (entry != 0 && entry != 1)
        return;
    TriggerLogic = static_cast<uint8_t>(entry);
    Velmar &main = DefaultForm<Velmar>();
    main.VScroll6->setValue(TriggerLogic);
    // The caption follows the value the panel's bar ended up with, not the entry, so bar and text
    // agree.
    main.Text7->setText(main.VScroll6->Value() != 0 ? "OR" : "AND");
}

// The index is not needed: whichever box changed, all five words are copied to the panel and to
// TriggerWords, and the table is built once from the full set. A word may be shorter than eight
// characters while it is being typed.
void Form2::Text2_Change(int)
{
    if (BusyFill == 33)
        return;
    Velmar &main = DefaultForm<Velmar>();
    for (int k = 0; k < 5; ++k) {
        const std::string word = Text2[k].Text();
        main.Text6[k].setText(word);
        TriggerWords[k] = word;
    }
    BuildTriggerWordTable();
    ReArm = 1;
}

void Form2::VScroll2_Change(int index)
{
    if (BusyFill == 33)
        return;
    ReArm = 1;
    ThresholdPos[index] = static_cast<uint8_t>(VScroll2[index].Value());
    // Only the first group has a bar on the panel; groups 1 and 2 are shown in this window alone.
    if (index == 0)
        DefaultForm<Velmar>().VScroll1->setValue(ThresholdPos[0]);
    ShowThresholdVoltage(index);
}

void Form2::Form_QueryUnload(int &cancel, int)
{
    // Kept, only hidden: its controls are the settings' second face.
    cancel = 1;
    // Since the unload is cancelled, Form_Unload is called by hand to uncheck the menu item.
    Hide();
    Form_Unload();
}

void Form2::Form_Unload() { DefaultForm<Velmar>().Parameter_window->setChecked(false); }

void LayoutParameterWindow()
{
    Form2 &f = DefaultForm<Form2>();
    Velmar &main = DefaultForm<Velmar>();
    // Back to the normal state first, so the size set below applies to the window itself.
    f.setWindowState(tk::vbNormal);
    const PixelSize inner = ParameterWindowInnerSize();
    // One pixel counts as 15 twips: an inner width of 200 gives 200 * 15 + 120 = 3120.
    f.setWidth(inner.width * 15 + kFrameWidthTwips);
    f.setHeight(inner.height * 15 + kFrameHeightTwips);
    PlaceAll(f, true);
    for (int k = 0; k < 10; ++k)
        if (main.mnuLoaddata.Exists(k))
            main.mnuLoaddata[k].setVisible(true);
    for (int i = 36; i <= 39; ++i)
        Trans[i] = 255;
    // Both lists are hidden before one is shown, so exactly one is visible even if the model sets
    // no new list and RateList keeps its old value.
    f.Combo1[0].setVisible(false);
    f.Combo1[1].setVisible(false);
    const RateListChoice rates = RateListForModel(ModelCode);
    if (rates.set) {
        main.VScroll5->setMax(rates.max);
        RateList = rates.list;
    }
    f.Combo1[RateList].setVisible(true);
    // Cleared before the availability is updated; from here on the handlers that test BusyFill act
    // again.
    BusyFill = 0;
    SetChannelAvailability();

    const ViewHeights heights = ViewHeightsFor(main.munsTATEview->Checked());
    for (int v = 0; v <= LastBuffer && v < kViews; ++v) {
        form1 *w = TimingViews[v];
        if (TimingShown[v] == 0 || !w)
            continue;
        // The outer height is changed only on a normal window, but the picture takes its height in
        // any state.
        if (w->WindowState() == tk::vbNormal)
            w->setHeight(heights.window);
        w->Picture1->setHeight(heights.picture);
    }
}

} // namespace quintar
