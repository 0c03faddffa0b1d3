#include "app/velmar.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>

#include "app/acquisition_services.h"
#include "core/datafile.h"
#include "core/forms.h"
#include "core/mirrors.h"
#include "core/rate.h"
#include "core/settings.h"
#include "core/reset.h"
#include "core/reset_forms.h"
#include "core/startup_forms.h"
#include "core/state.h"
#include "core/threshold.h"
#include "core/trigword.h"
#include "dialogs/form2.h"
#include "dialogs/state_form.h"
#include "dialogs/trig_form.h"
#include "tools/filecommands.h"
#include "tools/frmexcel.h"
#include "tools/frmabout.h"
#include "tools/frmprint.h"
#include "views/redraw.h"
#include "views/viewstate.h"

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
    sbStatusBar = std::make_unique<tk::Label>(*this, "");
    sbStatusBar->Move(60, 360, 8000, 300);
    sbStatusBar->setVisible(false);

    // Toolbar buttons and the status and count boxes, on the strip's second
    // row (the status line there is empty).
    static const char *const kKeys[4] = {"go", "stop", "Autoset", "Forcetrig"};
    static const char *const kTips[4] = {"Press to start capture data.", "Press to stop capture data.",
                                         "Auto. set Parameters to capture data .  depend on Trigger Ch.",
                                         "Force trigger"};
    static const int kButtonLeft[4] = {60, 540, 1170, 2100};
    static const int kButtonWidth[4] = {450, 600, 900, 1050};
    for (int i = 0; i < 4; ++i) {
        tk::CommandButton &b = Toolbar1.Load(i + 1, *this, kKeys[i]);
        b.Tag = kKeys[i];
        b.setToolTipText(kTips[i]);
        b.Move(kButtonLeft[i], 360, kButtonWidth[i], 300);
    }
    Toolbar1.Click = [this](int i) { Toolbar1_ButtonClick(Toolbar1[i].Tag); };
    Text21 = PanelText(*this, 3210, "Status", nullptr);
    Text21->Move(3210, 360, 2400, 300);
    Text22 = PanelText(*this, 5670, "Count", nullptr);
    Text22->Move(5670, 360, 900, 300);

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
    mnuFileOpen->action()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuFileOpen->Click = [this] { mnuFileOpen_Click(); };
    mnuLoaddataoption = Item(*mnuFile, "Load data &option");
    static const char *const kLoad[10] = {
        "Load Board 1 Data(D&0-D7)",   "Load Board 1 Data(D&8-D15)",  "Load Board 1 Data(D&16-D23)",
        "Load Board 1 Data(D&24-D31)", "Load Board 1 Data(D&32-D39)", "Load Board 2 Data(D&0-D7)",
        "Load Board 2 Data(D&8-D15)",  "Load Board 2 Data(D&16-D23)", "Load Board 2 Data(D&24-D31)",
        "Load Board 2 Data(D&32-D39)"};
    for (int k = 0; k < 10; ++k)
        mnuLoaddata.Load(k, *mnuLoaddataoption, kLoad[k]).setChecked(LoadDataItem[k] != 0);
    mnuLoaddata.Click = [this](int k) { mnuLoaddata_Click(k); };
    mnuFileSave = Item(*mnuFile, "Save Data ");
    mnuFileSaveAs = Item(*mnuFileSave, "Save Data &As...");
    mnuFileSaveAs->Click = [this] { mnuFileSaveAs_Click(); };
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
    mnuLoadSetting->Click = [this] { mnuLoadSetting_Click(); };
    mnuLoaddefaultSetting->Click = [this] { mnuLoaddefaultSetting_Click(); };
    mnuSaveSetting->Click = [this] { mnuSaveSetting_Click(); };
    mnuAutoSaveSetting->Click = [this] { mnuAutoSaveSetting_Click(); };
    mnuSaveTxt = Item(*mnuFile, "Save Data(text format)");
    for (int b = 0; b < 4; ++b) {
        tk::MenuItem &m = mnuSaveTxtCh.Load(b, *mnuSaveTxt, "Board " + std::to_string(b + 1) + " Data(D39-0)");
        if (b > 0)
            m.setVisible(false);
    }
    mnuSaveTxtCh.Click = [this](int b) { mnuSaveTxtCh_Click(b); };
    mnuExcel = Item(*mnuFile, "Transfer data to &Excel");
    mnuExcel->Click = [this] { mnuExcel_Click(); };
    mnuPrint = Item(*mnuFile, "&Print...");
    mnuPrintOut.Load(0, *mnuPrint, "Print &Screen");
    for (int i = 2; i <= 11; ++i)
        mnuPrintOut.Load(i, *mnuPrint, "&Timing View" + std::to_string(i - 1));
    mnuPrintOut.Click = [this](int i) { mnuPrintOut_Click(i); };
    fileprintsetup = Item(*mnuFile, "P&rint Setup...");
    fileprintsetup->Click = [this] { fileprintsetup_Click(); };
    fileexit = Item(*mnuFile, "E&xit");
    fileexit->Click = [this] { fileexit_Click(); };

    // View.
    mnuView = std::make_unique<tk::MenuItem>(*this, "&View");
    mnuColors = Item(*mnuView, "&Colors ");
    Parameter_window = Item(*mnuView, "&Parameters window");
    viewtoolbar = Item(*mnuView, "Tool&bar");
    viewtoolbar->setChecked(true);
    mnuViewStatusBar = Item(*mnuView, "&Status Bar");
    viewsampletime = Item(*mnuView, "S&amples or time");
    displaytime = Item(*viewsampletime, "Display &Time");
    displaytime->setChecked(true);
    displaysample = Item(*viewsampletime, "Display &Samples");
    displayFrequency = Item(*viewsampletime, "Display &Frequency");
    munsTATE = Item(*mnuView, "Group edit");
    munsTATE->Click = [this] { munsTATE_Click(); };
    munsTATEview = Item(*mnuView, "State of logic analyzer");

    // Timing.
    mnuTiming = std::make_unique<tk::MenuItem>(*this, "&Timing");
    data2timing = Item(*mnuTiming, "Data1-10 to timing by &point");
    data2timingbyauto = Item(*mnuTiming, "Data1-10 to timing by &auto");
    data2timing->setChecked(Data2Timing != 0);
    data2timingbyauto->setChecked(Data2TimingByAuto != 0);
    for (int v = 0; v < 10; ++v)
        munTiming.Load(v, *mnuTiming, v < 9 ? "Timing&" + std::to_string(v + 1) : std::string("Timing1&0"));
    for (int v = 0; v < 10; ++v)
        munTiming[v].setChecked(TimingShown[v] != 0);
    timingpersistence = Item(*mnuTiming, "&Persistence");
    refreshscreen = Item(*mnuTiming, "&Refresh Screen");

    // Source.
    mnuSource = std::make_unique<tk::MenuItem>(*this, "&Source");
    mnuInternal.Load(0, *mnuSource, "&Internal").setChecked(true);
    tk::MenuItem &external = mnuInternal.Load(1, *mnuSource, "&External");
    mnurising.Load(0, external, "&Rising");
    mnurising.Load(1, external, "&Falling");
    mnurising.Load(2, external, "User define");

    mnutrigger = std::make_unique<tk::MenuItem>(*this, "Tr&igger");
    mnutrigger->Click = [this] { mnutrigger_Click(); };

    // Window.
    mnuWindow = std::make_unique<tk::MenuItem>(*this, "&Window");
    Tile_windows = Item(*mnuWindow, "Tile &windows");
    windowCascade = Item(*Tile_windows, "&Cascade");
    windowTileHorizontal = Item(*Tile_windows, "&TileHorizontal");
    windowTileVertical = Item(*Tile_windows, "&TileVertical");
    windowArrangeIcons = Item(*Tile_windows, "&ArrangeIcons");
    windowCascade->Click = [this] { Arrange(tk::vbCascade); };
    windowTileHorizontal->Click = [this] { Arrange(tk::vbTileHorizontal); };
    windowTileVertical->Click = [this] { Arrange(tk::vbTileVertical); };
    windowArrangeIcons->Click = [this] { Arrange(tk::vbArrangeIcons); };

    menureset = std::make_unique<tk::MenuItem>(*this, "&Reset");
    menureset->Click = [this] { menureset_Click(); };

    // Help.
    menuhelp = std::make_unique<tk::MenuItem>(*this, "&Help");
    Help_Topics = Item(*menuhelp, "&Help Topics");
    helpblank1 = Item(*menuhelp, "-");
    About_dso = Item(*menuhelp, "&About LA...");
    Orlendwebsite = Item(*menuhelp, "&Orlend website");
    Help_Topics->Click = [this] { Help_Topics_Click(); };
    About_dso->Click = [this] { About_dso_Click(); };
    Orlendwebsite->Click = [this] { Orlendwebsite_Click(); };

    Unload = [this](int &cancel) { MDIForm_Unload(cancel); };
}

Velmar::~Velmar() = default;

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
    // A click toggles the button; its state follows the loop.
    if (Toolbar1.Exists(1))
        SetGoButtonPressed(Acquisition().Running());
}

bool Velmar::GoButtonPressed() const { return Toolbar1.Exists(1) && Toolbar1[1].button()->isChecked(); }

void Velmar::SetGoButtonPressed(bool pressed)
{
    if (!Toolbar1.Exists(1))
        return;
    Toolbar1[1].button()->setCheckable(true);
    Toolbar1[1].button()->setChecked(pressed);
}

void Velmar::Timer3_Timer() { Acquisition().AutoTriggerTimeout(); }

void Velmar::mnuExcel_Click() { ShowExcelDialog(); }

void Velmar::munsTATE_Click() { OpenGroupEditor(); }

void Velmar::mnutrigger_Click() { ShowTriggerDialog(); }

void Velmar::mnuFileOpen_Click() { LoadDataCommand(); }

void Velmar::mnuFileSaveAs_Click() { SaveDataAsCommand(); }

void Velmar::mnuLoadSetting_Click() { LoadSettingCommand(); }

void Velmar::mnuLoaddefaultSetting_Click() { LoadDefaultSettingCommand(); }

void Velmar::mnuSaveSetting_Click() { SaveSettingAsCommand(); }

void Velmar::mnuSaveTxtCh_Click(int board) { SaveTextCommand(static_cast<int16_t>(board)); }

void Velmar::mnuAutoSaveSetting_Click()
{
    mnuAutoSaveSetting->setChecked(!mnuAutoSaveSetting->Checked());
    AutoSaveSetting = mnuAutoSaveSetting->Checked() ? 1 : 0;
}

void Velmar::mnuLoaddata_Click(int k)
{
    mnuLoaddata[k].setChecked(!mnuLoaddata[k].Checked());
    LoadDataItem[k] = mnuLoaddata[k].Checked() ? 1 : 0;
}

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

void Velmar::mnuPrintOut_Click(int index) { PrintMenuCommand(index); }
void Velmar::fileprintsetup_Click() { PrintSetupCommand(); }
void Velmar::Help_Topics_Click() { OpenHelpTopics(); }
void Velmar::About_dso_Click() { ShowAboutBox(); }
void Velmar::Orlendwebsite_Click() { OpenMakerWebsite(); }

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
