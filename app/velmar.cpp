#include "app/velmar.h"

#include "app/acquisition_services.h"
#include "core/datafile.h"
#include "core/forms.h"
#include "core/mirrors.h"
#include "core/rate.h"
#include "core/reset.h"
#include "core/reset_forms.h"
#include "core/startup_forms.h"
#include "core/state.h"
#include "core/threshold.h"
#include "core/trigword.h"
#include "dialogs/form2.h"
#include "views/applysettings.h"
#include "views/redraw.h"
#include "views/viewmenus_forms.h"
#include "views/viewstate.h"
#include "views/windows.h"

namespace quintar {

namespace {

std::unique_ptr<tk::ScrollBar> PanelBar(Velmar &f, int left, int max, int value)
{
    auto s = std::make_unique<tk::ScrollBar>(f, tk::Orientation::Vertical);
    s->Move(left, 30, 255, 600);
    s->setMin(0);
    s->setMax(max);
    s->setValue(value);
    return s;
}

std::unique_ptr<tk::TextBox> PanelText(Velmar &f, int left, const char *text, const char *tip)
{
    auto t = std::make_unique<tk::TextBox>(f, text);
    t->Move(left, 30, 900, 300);
    t->setLocked(true);
    if (tip)
        t->setToolTipText(tip);
    return t;
}

std::unique_ptr<tk::MenuItem> Item(tk::MenuItem &parent, const char *caption)
{
    return std::make_unique<tk::MenuItem>(parent, caption);
}

} // namespace

Velmar::Velmar() : tk::MdiForm(tk::ScaleMode::Twips)
{
    setCaption("Quintar");
    setStripHeight(700);

    Text1 = PanelText(*this, 60, "Voltage", "Threshold voltage");
    VScroll1 = PanelBar(*this, 960, 255, 98);
    Text2 = PanelText(*this, 1260, "Edge", nullptr);
    VScroll2 = PanelBar(*this, 2160, 1, 0);
    Text3 = PanelText(*this, 2460, "Mode", "Capture mode");
    VScroll3 = PanelBar(*this, 3360, 2, 0);
    Text4 = PanelText(*this, 3660, "Size", "Memory size");
    VScroll4 = PanelBar(*this, 4560, 1, 0);
    Text5 = PanelText(*this, 4860, "Rate", "Clock rate");
    VScroll5 = PanelBar(*this, 5760, 26, 0);
    for (int k = 0; k < 5; ++k) {
        tk::TextBox &t = Text6.Load(k, *this, "XXXXXXXX");
        t.setMaxLength(8);
        t.setFontName("Courier");
        t.Move(6060 + (4 - k) * 1000, 30, 960, 300);
    }
    // The toolbar holds the buttons and, after them, the panel (the strip),
    // which hides and shows with it; the status and count boxes are on the
    // panel's second row. The status bar along the bottom is hidden until
    // "&Status Bar" is checked.
    Toolbar1 = std::make_unique<tk::Toolbar>(*this);
    static const char *const kKeys[4] = {"go", "stop", "Autoset", "Forcetrig"};
    static const char *const kTips[4] = {"Press to start capture data.", "Press to stop capture data.",
                                         "Auto. set Parameters to capture data .  depend on Trigger Ch.",
                                         "Force trigger"};
    for (int i = 0; i < 4; ++i)
        Toolbar1->AddButton(kKeys[i], kKeys[i], i == 0 ? tk::tbrCheck : tk::tbrDefault).setToolTipText(kTips[i]);
    Toolbar1->ButtonClick = [this](const std::string &key) { Toolbar1_ButtonClick(key); };
    sbStatusBar = std::make_unique<tk::StatusBar>(*this);
    sbStatusBar->setVisible(false);
    Text21 = PanelText(*this, 60, "Status", nullptr);
    Text21->Move(60, 360, 2400, 300);
    Text22 = PanelText(*this, 2520, "Count", nullptr);
    Text22->Move(2520, 360, 900, 300);
    Toolbar1->HoldStrip();

    Timer1 = std::make_unique<tk::Timer>();
    Timer1->setInterval(3000);
    Timer1->setEnabled(false);
    Timer2 = std::make_unique<tk::Timer>();
    Timer2->setEnabled(false);
    Timer3 = std::make_unique<tk::Timer>();
    Timer3->setEnabled(false);
    Timer1->TimerEvent = [this] { Timer1_Timer(); };
    Timer2->TimerEvent = [this] { Timer2_Timer(); };
    Timer3->TimerEvent = [this] { Timer3_Timer(); };

    VScroll1->Change = [this] { VScroll1_Change(); };
    VScroll2->Change = [this] { VScroll2_Change(); };
    VScroll3->Change = [this] { VScroll3_Change(); };
    VScroll4->Change = [this] { VScroll4_Change(); };
    VScroll5->Change = [this] { VScroll5_Change(); };

    // File.
    mnuFile = std::make_unique<tk::MenuItem>(*this, "&File");
    mnuFileOpen = Item(*mnuFile, "&Load Data...");
    mnuLoaddataoption = Item(*mnuFile, "Load data &option");
    static const char *const kLoad[10] = {
        "Load Board 1 Data(D&0-D7)",   "Load Board 1 Data(D&8-D15)",  "Load Board 1 Data(D&16-D23)",
        "Load Board 1 Data(D&24-D31)", "Load Board 1 Data(D&32-D39)", "Load Board 2 Data(D&0-D7)",
        "Load Board 2 Data(D&8-D15)",  "Load Board 2 Data(D&16-D23)", "Load Board 2 Data(D&24-D31)",
        "Load Board 2 Data(D&32-D39)"};
    for (int k = 0; k < 10; ++k)
        mnuLoaddata.Load(k, *mnuLoaddataoption, kLoad[k]).setChecked(LoadDataItem[k] != 0);
    mnuFileSave = Item(*mnuFile, "Save Data ");
    mnuFileSaveAs = Item(*mnuFileSave, "Save Data &As...");
    mnuFileSaveafter = Item(*mnuFile, "Save Data after capture");
    static const char *const kSaveAfter[4] = {"10 times(savedata(0-9).dso)", "100 times(savedata(0-99).dso)",
                                              "1000 times(savedata(0-999).dso)",
                                              "10000 times(savedata(0-9999).dso)"};
    for (int k = 0; k < 4; ++k)
        menutime.Load(k, *mnuFileSaveafter, kSaveAfter[k]);
    menutime.Click = [this](int k) { menutime_Click(k); };
    ShowSaveChoice();
    mnuLoadSetting = Item(*mnuFile, "Load &Setting");
    mnuLoaddefaultSetting = Item(*mnuFile, "Load  &Default Setting");
    mnuSaveSetting = Item(*mnuFile, "Save Set&ting As...");
    mnuAutoSaveSetting = Item(*mnuFile, "&Auto Save Setting");
    mnuSaveTxt = Item(*mnuFile, "Save Data(text format)");
    for (int b = 0; b < 4; ++b) {
        tk::MenuItem &m = mnuSaveTxtCh.Load(b, *mnuSaveTxt, "Board " + std::to_string(b + 1) + " Data(D39-0)");
        if (b > 0)
            m.setVisible(false);
    }
    mnuPrint = Item(*mnuFile, "&Print...");
    mnuPrintOut.Load(0, *mnuPrint, "Print &Screen");
    for (int i = 2; i <= 11; ++i)
        mnuPrintOut.Load(i, *mnuPrint, "&Timing View" + std::to_string(i - 1));
    fileprintsetup = Item(*mnuFile, "P&rint Setup...");
    fileexit = Item(*mnuFile, "E&xit");
    fileexit->Click = [this] { fileexit_Click(); };

    // View.
    mnuView = std::make_unique<tk::MenuItem>(*this, "&View");
    mnuColors = Item(*mnuView, "&Colors ");
    Separator(*mnuView);
    Parameter_window = Item(*mnuView, "&Parameters window");
    Separator(*mnuView);
    viewtoolbar = Item(*mnuView, "Tool&bar");
    viewtoolbar->setChecked(true);
    mnuViewStatusBar = Item(*mnuView, "&Status Bar");
    Separator(*mnuView);
    viewsampletime = Item(*mnuView, "S&amples or time");
    displaytime = Item(*viewsampletime, "Display &Time");
    displaytime->setChecked(true);
    displaysample = Item(*viewsampletime, "Display &Samples");
    displayFrequency = Item(*viewsampletime, "Display &Frequency");
    munsTATEview = Item(*mnuView, "State of logic analyzer");
    Parameter_window->Click = [this] { Parameter_window_Click(); };
    viewtoolbar->Click = [this] { viewtoolbar_Click(); };
    mnuViewStatusBar->Click = [this] { mnuViewStatusBar_Click(); };
    displaytime->Click = [this] { displaytime_Click(); };
    displaysample->Click = [this] { displaysample_Click(); };
    displayFrequency->Click = [this] { displayFrequency_Click(); };
    munsTATEview->Click = [this] { munsTATEview_Click(); };

    // Timing.
    mnuTiming = std::make_unique<tk::MenuItem>(*this, "&Timing");
    Separator(*mnuTiming);
    data2timing = Item(*mnuTiming, "Data1-10 to timing by &point");
    data2timingbyauto = Item(*mnuTiming, "Data1-10 to timing by &auto");
    Separator(*mnuTiming);
    data2timing->setChecked(Data2Timing != 0);
    data2timingbyauto->setChecked(Data2TimingByAuto != 0);
    for (int v = 0; v < 10; ++v)
        munTiming.Load(v, *mnuTiming, v < 9 ? "Timing&" + std::to_string(v + 1) : std::string("Timing1&0"));
    for (int v = 0; v < 10; ++v)
        munTiming[v].setChecked(TimingShown[v] != 0);
    Separator(*mnuTiming);
    timingpersistence = Item(*mnuTiming, "&Persistence");
    refreshscreen = Item(*mnuTiming, "&Refresh Screen");
    Separator(*mnuTiming);
    data2timing->Click = [this] { data2timing_Click(); };
    data2timingbyauto->Click = [this] { data2timingbyauto_Click(); };
    munTiming.Click = [this](int v) { munTiming_Click(v); };
    timingpersistence->Click = [this] { timingpersistence_Click(); };
    refreshscreen->Click = [this] { refreshscreen_Click(); };

    // Source.
    mnuSource = std::make_unique<tk::MenuItem>(*this, "&Source");
    mnuInternal.Load(0, *mnuSource, "&Internal").setChecked(true);
    tk::MenuItem &external = mnuInternal.Load(1, *mnuSource, "&External");
    mnurising.Load(0, external, "&Rising");
    mnurising.Load(1, external, "&Falling");
    mnurising.Load(2, external, "User define");

    // Window.
    mnuWindow = std::make_unique<tk::MenuItem>(*this, "&Window");
    Tile_windows = Item(*mnuWindow, "Tile &windows");
    windowCascade = Item(*Tile_windows, "&Cascade");
    windowTileHorizontal = Item(*Tile_windows, "&TileHorizontal");
    windowTileVertical = Item(*Tile_windows, "&TileVertical");
    windowArrangeIcons = Item(*Tile_windows, "&ArrangeIcons");
    windowCascade->Click = [this] { windowCascade_Click(); };
    windowTileHorizontal->Click = [this] { windowTileHorizontal_Click(); };
    windowTileVertical->Click = [this] { windowTileVertical_Click(); };
    windowArrangeIcons->Click = [this] { windowArrangeIcons_Click(); };

    menureset = std::make_unique<tk::MenuItem>(*this, "&Reset");
    menureset->Click = [this] { menureset_Click(); };

    Unload = [this](int &cancel) { MDIForm_Unload(cancel); };
}

Velmar::~Velmar() = default;

tk::MenuItem &Velmar::Separator(tk::MenuItem &menu)
{
    separators_.push_back(std::make_unique<tk::MenuItem>(menu, "-"));
    return *separators_.back();
}

void Velmar::MDIForm_Load() { StartUp(*this); }

void Velmar::MDIForm_Unload(int &) { ShutDown(*this); }

void Velmar::fileexit_Click() { ExitCommand(); }

void Velmar::menureset_Click() { ResetCommand(*this); }

void Velmar::menutime_Click(int index)
{
    ChooseSaveAfter(index);
    ShowSaveChoice();
}

void Velmar::SetTimingShown(int v, bool shown)
{
    TimingShown[v] = shown ? 1 : 0;
    munTiming[v].setChecked(shown);
}

void Velmar::ShowSaveChoice()
{
    for (int k = 0; k < 4; ++k)
        if (menutime.Exists(k))
            menutime[k].setChecked(k == SaveAfterItem);
}

void Velmar::Toolbar1_ButtonClick(const std::string &key)
{
    ToolbarCommand(key);
    // A click toggles "go"; its state follows the loop.
    if (Toolbar1->Exists("go"))
        SetGoButtonPressed(Acquisition().Running());
}

bool Velmar::GoButtonPressed() const
{
    return Toolbar1->Exists("go") && Toolbar1->Buttons("go").Value() == tk::tbrPressed;
}

void Velmar::SetGoButtonPressed(bool pressed)
{
    if (Toolbar1->Exists("go"))
        Toolbar1->Buttons("go").setValue(pressed ? tk::tbrPressed : tk::tbrUnpressed);
}

// ---------------------------------------------------------------- View, Timing and Window menus

void Velmar::Parameter_window1(int)
{
    Form2 &params = DefaultForm<Form2>();
    const bool shown = Parameter_window->Checked();
    params.setVisible(shown);
    if (!shown)
        return;
    LayoutParameterWindow();
    ApplySettingsToViews();
    SetFormTopmost(params, 500, 30, -1);
    // The delay row is offered only by the oscilloscope boards' option bits.
    const uint8_t bit1 = StateBlock[1003];
    const uint8_t bit0 = StateBlock[1010];
    const bool delayRow = !(bit1 == 0 || (bit0 == 1 && bit1 == 2));
    params.Label6->setVisible(delayRow);
    params.Combo6->setVisible(delayRow);
}

void Velmar::Parameter_window_Click()
{
    Parameter_window->setChecked(!Parameter_window->Checked());
    Parameter_window1(1);
}

void Velmar::viewtoolbar_Click()
{
    viewtoolbar->setChecked(!viewtoolbar->Checked());
    Toolbar1->setVisible(viewtoolbar->Checked());
}

void Velmar::mnuViewStatusBar_Click()
{
    mnuViewStatusBar->setChecked(!mnuViewStatusBar->Checked());
    sbStatusBar->setVisible(mnuViewStatusBar->Checked());
}

void Velmar::displaytime_Click() { ClickDisplayItem(*this, 0); }
void Velmar::displaysample_Click() { ClickDisplayItem(*this, 1); }
void Velmar::displayFrequency_Click() { ClickDisplayItem(*this, 2); }
void Velmar::munsTATEview_Click() { ClickStateListing(*this); }
void Velmar::data2timing_Click() { ClickDataByPointItem(*this); }
void Velmar::data2timingbyauto_Click() { ClickDataByAutoItem(*this); }
void Velmar::munTiming_Click(int index) { ClickTimingItem(*this, index); }
void Velmar::timingpersistence_Click() { ClickPersistence(*this); }
void Velmar::refreshscreen_Click() { RefreshScreen(); }
void Velmar::windowCascade_Click() { ArrangeViewWindows(*this, tk::vbCascade); }
void Velmar::windowTileHorizontal_Click() { ArrangeViewWindows(*this, tk::vbTileHorizontal); }
void Velmar::windowTileVertical_Click() { ArrangeViewWindows(*this, tk::vbTileVertical); }
void Velmar::windowArrangeIcons_Click() { ArrangeViewWindows(*this, tk::vbArrangeIcons); }

void Velmar::Timer3_Timer() { Acquisition().AutoTriggerTimeout(); }

void Velmar::Timer1_Timer()
{
    Timer1->setInterval(0);
    Timer1->setEnabled(false);
    RedrawAllTimingViews();
}

void Velmar::Timer2_Timer()
{
    RedrawAllTimingViews();
    Timer2->setInterval(0);
    Timer2->setEnabled(false);
}

void Velmar::VScroll1_Change()
{
    ReArm = 1;
    ThresholdPos[0] = static_cast<uint8_t>(VScroll1->Value());
    DefaultForm<Form2>().VScroll2[0].setValue(ThresholdPos[0]);
    for (int g = 0; g < 3; ++g)
        ShowThresholdVoltage(g);
    RedrawAllTimingViews();
}

void Velmar::VScroll2_Change()
{
    ReArm = 1;
    TrigSlop[0] = static_cast<uint8_t>(VScroll2->Value());
    DefaultForm<Form2>().Combo5->setListIndex(TrigSlop[0]);
    ShowTriggerEdge();
}

void Velmar::VScroll3_Change()
{
    DefaultForm<Form2>().Combo4->setListIndex(VScroll3->Value());
    CaptureMode = static_cast<uint8_t>(VScroll3->Value());
    ShowCaptureMode();
}

void Velmar::VScroll4_Change()
{
    Form2 &params = DefaultForm<Form2>();
    if (params.Visible())
        params.Combo3[0].setListIndex(VScroll4->Value());
    ReArm = 1;
    ApplyMemoryDepth();
    OutputReload[0] = 1;
}

void Velmar::VScroll5_Change()
{
    ReArm = 1;
    DefaultForm<Form2>().Combo1[RateList].setListIndex(VScroll5->Value());
    ApplySampleRate();
}

} // namespace quintar
