#include "dialogs/form2.h"

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/state.h"
#include "core/threshold.h"
#include "core/trigword.h"
#include "views/form1.h"
#include "views/readouts.h"
#include "views/redraw.h"
#include "views/viewstate.h"
#include "core/mirrors.h"

namespace quintar {

namespace {

std::unique_ptr<tk::ComboBox> MakeList(Form2 &f, tk::ComboStyle style, std::initializer_list<const char *> items)
{
    auto c = std::make_unique<tk::ComboBox>(f, style);
    for (const char *i : items)
        c->AddItem(i);
    return c;
}

std::unique_ptr<tk::Label> MakeLabel(Form2 &f, const char *caption, int left, int top)
{
    auto l = std::make_unique<tk::Label>(f, caption);
    l->Move(left, top, 60, 16);
    l->setForeColor(tk::vbWhite);
    l->setBackColor(tk::RGB(128, 128, 128));
    return l;
}

} // namespace

Form2::Form2() : tk::Form(nullptr, tk::ScaleMode::Pixels)
{
    setCaption("Parameters");
    setBackColor(tk::RGB(128, 128, 128));
    static const char *const kWordTips[5] = {"Trigger word 7-0", "Trigger word 15-8", "Trigger word 23-16",
                                             "Trigger word 31-24", "Trigger word 39-32"};
    for (int k = 0; k < 5; ++k) {
        tk::TextBox &t = Text2.Load(k, *this, "XXXXXXXX");
        t.setMaxLength(8);
        t.setFontName("Courier");
        t.setToolTipText(kWordTips[k]);
        t.Move(70 + (4 - k) * 70, 4, 66, 20);
    }
    Combo7 = MakeList(*this, tk::ComboStyle::DropDownCombo, {"AND", "OR"});
    Combo7->setToolTipText("AND:trig when 24ch match   OR:trig when one of 24 ch match");
    Combo7->Move(70, 28, 66, 20);
    Combo2 = MakeList(*this, tk::ComboStyle::DropDownList,
                      {"Internal", "External rising", "External falling", "User define"});
    Combo2->Move(70, 52, 130, 20);
    static const char *const kGroups[3] = {"Channel0-15", "Channel16-31", "Channel32-39"};
    for (int k = 0; k < 3; ++k) {
        tk::ScrollBar &s = VScroll2.Load(k, *this, tk::Orientation::Vertical);
        s.setMax(255);
        s.setMin(0);
        s.setValue(98);
        s.Move(210 + 90 * k, 52, 16, 60);
        Label1.Load(k, *this, kGroups[k]).Move(228 + 90 * k, 52, 62, 16);
    }
    Combo5 = MakeList(*this, tk::ComboStyle::DropDownList, {"true to false", "false to true"});
    Combo5->Move(70, 76, 130, 20);
    Combo4 = MakeList(*this, tk::ComboStyle::DropDownList, {"Single", "Normal", "Auto"});
    Combo4->Move(70, 100, 130, 20);
    tk::ComboBox &memory = Combo3.Load(0, *this, tk::ComboStyle::DropDownList);
    memory.AddItem("8k");
    memory.AddItem("32k");
    memory.Move(70, 124, 130, 20);
    for (int l = 0; l < 2; ++l) {
        tk::ComboBox &rates = Combo1.Load(l, *this, tk::ComboStyle::DropDownList);
        const RateEntry *entries = l == 0 ? kRateList0 : kRateList1;
        const int count = l == 0 ? 26 : 27;
        for (int i = 0; i < count; ++i) {
            rates.AddItem(entries[i].text);
            rates.setItemData(i, entries[i].code);
        }
        rates.Move(300, 124, 130, 20);
    }
    Combo6 = MakeList(*this, tk::ComboStyle::DropDownCombo, {"NO", "YES"});
    Combo6->Move(300, 148, 130, 20);
    Label3 = MakeLabel(*this, "Source", 4, 52);
    Label5 = MakeLabel(*this, "Rate", 230, 124);
    Label32 = MakeLabel(*this, "Label32", 4, 4);
    Label33 = MakeLabel(*this, "Label33", 4, 28);
    Label34 = MakeLabel(*this, "Label34", 4, 76);
    Label35 = MakeLabel(*this, "Label35", 4, 100);
    Label6 = MakeLabel(*this, "Label6", 230, 148);
    Label2 = MakeLabel(*this, "Label2", 4, 124);

    Combo1.Click = [this](int i) { Combo1_Click(i); };
    Combo2->Click = [this] { Combo2_Click(); };
    Combo3.Click = [this](int i) { Combo3_Click(i); };
    Combo4->Click = [this] { Combo4_Click(); };
    Combo5->Click = [this] { Combo5_Click(); };
    Combo6->Click = [this] { Combo6_Click(); };
    Combo7->Click = [this] { Combo7_Click(); };
    VScroll2.Change = [this](int i) { VScroll2_Change(i); };
}

Form2::~Form2() = default;

void Form2::Combo1_Click(int index)
{
    if (BusyFill == 33 || !Visible())
        return;
    ReArm = 1;
    DefaultForm<Velmar>().VScroll5->setValue(Combo1[index].ListIndex());
    ApplySampleRate();
    UpdateCursorReadouts();
}

void Form2::Combo2_Click()
{
    ReArm = 1;
    ClockSource = static_cast<uint8_t>(Combo2->ListIndex());
    // "User define" opens the external clock dialog once it exists.
}

void Form2::Combo3_Click(int index)
{
    if (BusyFill == 33)
        return;
    DefaultForm<Velmar>().VScroll4->setValue(Combo3[index].ListIndex());
    ReArm = 1;
    ApplyMemoryDepth();
    Velmar &main = DefaultForm<Velmar>();
    for (int v = 0; v <= LastBuffer && v < kViewSlots; ++v)
        if (TimingShown[v] != 0 && TimingViews[v] && TimingViews[v]->Combo2->ListIndex() > DepthCode)
            TimingViews[v]->Combo2->setListIndex(DepthCode);
    RedrawAllTimingViews();
    OutputReload[0] = 1;
}

void Form2::Combo4_Click()
{
    if (BusyFill == 33)
        return;
    DefaultForm<Velmar>().VScroll3->setValue(Combo4->ListIndex());
    CaptureMode = static_cast<uint8_t>(Combo4->ListIndex());
    ShowCaptureMode();
}

void Form2::Combo5_Click()
{
    if (BusyFill == 33)
        return;
    ReArm = 1;
    TrigSlop[0] = static_cast<uint8_t>(Combo5->ListIndex());
    ShowTriggerEdge();
}

void Form2::Combo6_Click()
{
    BusyFill = 33;
    TrigDelayOn = Combo6->ListIndex() == 1 ? 1 : 0;
    Velmar &main = DefaultForm<Velmar>();
    if (TrigDelayOn == 1)
        ApplyMemoryDepth();
    for (int v = 0; v <= LastBuffer && v < kViewSlots; ++v) {
        if (TimingShown[v] == 0 || !TimingViews[v])
            continue;
        form1 &w = *TimingViews[v];
        if (TrigDelayOn == 1) {
            ViewPos[v][2] = w.HScroll6->Value();
            ViewPos[v][7] = w.HScroll7->Value();
            w.Label8->setCaption(
                "-" + CStr(static_cast<long long>(w.HScroll7->Max() - ViewPos[v][7] + TrigDelayScale / 2 +
                                                  TrigDelayOffset)));
            w.HScroll7->setVisible(true);
            w.HScroll6->setVisible(false);
        } else {
            w.HScroll6->setVisible(true);
            w.HScroll7->setVisible(false);
            w.Label8->setCaption(CStr(static_cast<long long>(w.HScroll6->Value())));
        }
    }
    RedrawAllTimingViews();
    BusyFill = 0;
}

void Form2::Combo7_Click()
{
    TriggerLogic = Combo7->ListIndex() == 1 ? 1 : 0;
    // The panel shows the logic once it has a control for it.
}

void Form2::VScroll2_Change(int index)
{
    if (BusyFill == 33)
        return;
    ReArm = 1;
    ThresholdPos[index] = static_cast<uint8_t>(VScroll2[index].Value());
    if (index == 0)
        DefaultForm<Velmar>().VScroll1->setValue(ThresholdPos[0]);
    ShowThresholdVoltage(index);
}

void LayoutParameterWindow()
{
    Form2 &f = DefaultForm<Form2>();
    Velmar &main = DefaultForm<Velmar>();
    f.setWindowState(tk::vbNormal);
    f.setWidth(6500);
    f.setHeight(2700);
    for (int k = 0; k < 10; ++k)
        main.mnuLoaddata[k].setVisible(true);
    for (int i = 36; i <= 39; ++i)
        Trans[i] = 255;
    f.Combo1[0].setVisible(false);
    f.Combo1[1].setVisible(false);
    // Models 8 to 10 take list 0 as well, with its range.
    if (ModelCode == 6 || ModelCode == 7 || ModelCode == 8 || ModelCode == 9 || ModelCode == 10) {
        main.VScroll5->setMax(25);
        RateList = 0;
    } else if (ModelCode == 13 || ModelCode == 14 || ModelCode == 15) {
        main.VScroll5->setMax(26);
        RateList = 1;
    }
    f.Combo1[RateList].setVisible(true);
    BusyFill = 0;
    SetChannelAvailability();
    // The fixed control positions per model and the views' heights by the
    // state-listing and board menus follow with the parameter dialogs.
}

} // namespace quintar
