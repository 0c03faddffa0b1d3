/*
 * Builds the main window and routes its events. The constructor creates the panel, toolbar, timers
 * and menus and hooks them to the handler methods. Handlers either call a command elsewhere or
 * write shared settings such as ClockSource, TriggerWords and ReArm, copy the choice into the
 * Parameters window Form2 and apply it. Acquisition runs through ToolbarCommand and Acquisition(),
 * whose services write back into this window's status boxes and "go" button. Menu marks are drawn
 * from the settings, so a setting must be written before its marks are refreshed.
 */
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
#include "dialogs/channel_form.h"
#include "dialogs/color_form.h"
#include "dialogs/extclock.h"
#include "dialogs/extclock_form.h"
#include "dialogs/form2.h"
#include "dialogs/mode_form.h"
#include "dialogs/parameters.h"
#include "dialogs/state_form.h"
#include "dialogs/trig_form.h"
#include "tools/filecommands.h"
#include "tools/frmabout.h"
#include "tools/frmexcel.h"
#include "tools/frmprint.h"
#include "tools/frmsearch.h"
#include "views/applysettings.h"
#include "views/redraw.h"
#include "views/viewmenus_forms.h"
#include "views/viewstate.h"
#include "views/windows.h"

namespace quintar {

namespace {

// The parameter panel keeps the design's places in the toolbar, moved left
// by kPanelOrigin twips to the start of the strip's first row.
constexpr int kPanelOrigin = 4240;

// The left edge is given in the design's coordinates: 5050 becomes 5050 - 4240 = 810 twips in the
// strip. The range is set before the value, so the value is placed within its final limits.
std::unique_ptr<tk::ScrollBar> PanelBar(Velmar &f, int left, int max, int value)
{
    auto s = std::make_unique<tk::ScrollBar>(f, tk::Orientation::Vertical);
    s->Move(left - kPanelOrigin, 0, 255, 300);
    s->setMin(0);
    s->setMax(max);
    s->setValue(value);
    return s;
}

// The left edge is a design place, as for PanelBar. The box is locked because its text is written
// by the program, not typed; tip may be null for a box without a tool tip.
std::unique_ptr<tk::TextBox> PanelText(Velmar &f, int left, int width, const char *text, const char *tip)
{
    auto t = std::make_unique<tk::TextBox>(f, text);
    t->Move(left - kPanelOrigin, 10, width, 375);
    t->setLocked(true);
    if (tip)
        t->setToolTipText(tip);
    return t;
}

// The caller owns the returned item and has to store it: dropping the pointer destroys the menu
// entry.
std::unique_ptr<tk::MenuItem> Item(tk::MenuItem &parent, const char *caption)
{
    return std::make_unique<tk::MenuItem>(parent, caption);
}

} // namespace

// The order of construction matters. The starting values of bars and boxes go in before the Change
// handlers are hooked, so building the window does not run handlers that write settings and reach
// into Form2. Menu parents are created before their items, and marks are refreshed only after the
// items they touch are loaded.
Velmar::Velmar() : tk::MdiForm(tk::ScaleMode::Twips)
{
    setCaption("Quintar");
    setStripHeight(700);

    Text1 = PanelText(*this, 4300, 750, "Voltage", "Threshold voltage");
    VScroll1 = PanelBar(*this, 5050, 255, 98);
    Text2 = PanelText(*this, 5450, 500, "Slop", "Trigger slop");
    VScroll2 = PanelBar(*this, 5950, 1, 0);
    Text3 = PanelText(*this, 6350, 650, "Mode", "Capture mode");
    VScroll3 = PanelBar(*this, 6950, 2, 0);
    Text4 = PanelText(*this, 7350, 500, "Size", "Memory size");
    VScroll4 = PanelBar(*this, 7850, 1, 0);
    Text5 = PanelText(*this, 8200, 650, "Rate", "Clock rate");
    VScroll5 = PanelBar(*this, 8850, 26, 0);
    // The boxes run from high bits to low across the panel: box 2 (bits 23-16) lands at 9120 -
    // 4240 = 4880, box 1 at 5910 and box 0 (bits 7-0) at 6910. Boxes 3 and 4 lie further right and
    // start hidden.
    static const int kWordLeft[5] = {11150, 10150, 9120, 14120, 15150};
    static const char *const kWordTips[5] = {"Trigger word 7-0", "Trigger word 15-8", "Trigger word 23-16",
                                             "Trigger word", "Trigger word"};
    for (int k = 0; k < 5; ++k) {
        tk::TextBox &t = Text6.Load(k, *this, "XXXXXXXX");
        // Eight characters, one for each of the eight bits a box stands for; the fixed-width font
        // keeps the positions aligned.
        t.setMaxLength(8);
        t.setFontName("Courier New");
        t.setToolTipText(kWordTips[k]);
        t.Move(kWordLeft[k] - kPanelOrigin, k < 3 ? 10 : 60, 1000, 375);
        if (k >= 3)
            t.setVisible(false);
    }
    // Text7 ends where VScroll6 begins (the design lets them overlap).
    Text7 = PanelText(*this, 12200, 500, "AND", "AND:trig when 24ch match   OR:trig when one of 24 ch match");
    VScroll6 = PanelBar(*this, 12700, 1, 0);

    // The toolbar holds the buttons and, after them, the panel (the strip),
    // which hides and shows with it; the status and count boxes are on the
    // panel's second row. The status bar along the bottom is hidden until
    // "&Status Bar" is checked.
    Toolbar1 = std::make_unique<tk::Toolbar>(*this);
    static const char *const kKeys[4] = {"go", "stop", "Autoset", "Forcetrig"};
    static const char *const kTips[4] = {"Press to start capture data.", "Press to stop capture data.",
                                         "Auto. set Parameters to capture data .  depend on Trigger Ch.",
                                         "Force trigger"};
    // The key doubles as the caption. "go" is the one check button and so changes its own state
    // when clicked, which is why Toolbar1_ButtonClick sets it again afterwards.
    for (int i = 0; i < 4; ++i)
        Toolbar1->AddButton(kKeys[i], kKeys[i], i == 0 ? tk::tbrCheck : tk::tbrDefault).setToolTipText(kTips[i]);
    Toolbar1->ButtonClick = [this](const std::string &key) { Toolbar1_ButtonClick(key); };
    sbStatusBar = std::make_unique<tk::StatusBar>(*this);
    sbStatusBar->setVisible(false);
    // kPanelOrigin is added because PanelText takes it off again. The Move that follows sets the
    // final place on the second row, which ends at 360 + 300 = 660, inside the strip height of
    // 700.
    Text21 = PanelText(*this, kPanelOrigin + 60, 2400, "Status", nullptr);
    Text21->Move(60, 360, 2400, 300);
    Text22 = PanelText(*this, kPanelOrigin + 2520, 900, "Count", nullptr);
    Text22->Move(2520, 360, 900, 300);
    Toolbar1->HoldStrip();

    // The three timers start disabled. Timer1 and Timer2 switch themselves off after one tick and
    // redraw the timing views; Timer3 passes its tick to the acquisition controller, which sets
    // its interval through SetAutoTriggerInterval.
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
    VScroll6->Change = [this] { VScroll6_Change(); };
    Text6.Change = [this](int k) { Text6_Change(k); };
    // The six locked boxes share one handler that opens the Parameters window. Text6 is left out,
    // since its boxes are typed into.
    for (tk::TextBox *t : {Text1.get(), Text2.get(), Text3.get(), Text4.get(), Text5.get(), Text7.get()})
        t->Click = [this] { PanelText_Click(); };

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
    // Items 0 to 4 are the five byte groups of board 1 and 5 to 9 those of board 2, so k = 7 is
    // board 2, D16-D23. LoadDataItem uses the same index, and the mark starts from its present
    // value.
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
        // The index counts boards from 0 and is what SaveTextCommand receives, while the caption
        // counts from 1. The items for boards 2 to 4 exist but start hidden.
        tk::MenuItem &m = mnuSaveTxtCh.Load(b, *mnuSaveTxt, "Board " + std::to_string(b + 1) + " Data(D39-0)");
        if (b > 0)
            m.setVisible(false);
    }
    mnuSaveTxtCh.Click = [this](int b) { mnuSaveTxtCh_Click(b); };
    mnuExcel = Item(*mnuFile, "Transfer data to &Excel");
    mnuExcel->Click = [this] { mnuExcel_Click(); };
    mnuPrint = Item(*mnuFile, "&Print...");
    mnuPrintOut.Load(0, *mnuPrint, "Print &Screen");
    // Index 1 is left out, so a view's index is its number plus one: index 2 is "Timing View1" and
    // index 11 is "Timing View10". PrintMenuCommand gets this index unchanged.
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
    Separator(*mnuView);
    Parameter_window = Item(*mnuView, "&Parameters window");
    Separator(*mnuView);
    viewtoolbar = Item(*mnuView, "Tool&bar");
    // Starts checked because the toolbar starts shown. viewtoolbar_Click flips the mark and copies
    // it to the toolbar, so the two have to agree from the beginning; the status bar item is
    // unchecked for the same reason.
    viewtoolbar->setChecked(true);
    mnuViewStatusBar = Item(*mnuView, "&Status Bar");
    Separator(*mnuView);
    viewsampletime = Item(*mnuView, "S&amples or time");
    displaytime = Item(*viewsampletime, "Display &Time");
    displaytime->setChecked(true);
    displaysample = Item(*viewsampletime, "Display &Samples");
    displayFrequency = Item(*viewsampletime, "Display &Frequency");
    Separator(*mnuView);
    mnuSearch = Item(*mnuView, "Search D39-D0 data");
    mnuSearch->Click = [this] { mnuSearch_Click(); };
    Separator(*mnuView);
    munsTATE = Item(*mnuView, "Group edit");
    munsTATE->Click = [this] { munsTATE_Click(); };
    munsTATETIMING = Item(*mnuView, "Channel/State/Timing setup");
    munsTATETIMING->Click = [this] { munsTATETIMING_Click(); };
    mnuColors->Click = [this] { mnuColors_Click(); };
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
    // The views count from 0 and the captions from 1: v = 0 gives "Timing&1". The tenth is written
    // "Timing1&0", so its access key is 0 and does not clash with the 1 of the first.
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
    mnuInternal.Load(0, *mnuSource, "&Internal");
    // This item is the parent of the three edge choices, so it is kept as a reference to hang them
    // on. The source mark goes on one of those children and not on this item.
    tk::MenuItem &external = mnuInternal.Load(1, *mnuSource, "&External");
    mnurising.Load(0, external, "&Rising");
    mnurising.Load(1, external, "&Falling");
    mnurising.Load(2, external, "User define");
    mnuInternal.Click = [this](int i) { mnuInternal_Click(i); };
    mnurising.Click = [this](int i) { mnurising_Click(i); };
    // Has to wait until both arrays are loaded, because ShowSourceChoice indexes their items
    // without testing that they exist.
    ShowSourceChoice();

    mnutrigger = std::make_unique<tk::MenuItem>(*this, "Tr&igger");
    mnutrigger->Click = [this] { mnutrigger_Click(); };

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

    pod = std::make_unique<tk::MenuItem>(*this, "&Pod");
    pod->Click = [this] { pod_Click(); };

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

    // The cancel flag is passed through by reference, but MDIForm_Unload leaves it as it is, so
    // this handler does not hold back the closing.
    Unload = [this](int &cancel) { MDIForm_Unload(cancel); };
}

Velmar::~Velmar() = default;

// separators_ owns the items. It stores pointers, so a returned reference stays valid when the
// vector grows and moves its elements.
tk::MenuItem &Velmar::Separator(tk::MenuItem &menu)
{
    separators_.push_back(std::make_unique<tk::MenuItem>(menu, "-"));
    return *separators_.back();
}

// Called by main() once the file and colour choosers are installed and before the event loop
// starts.
void Velmar::MDIForm_Load() { StartUp(*this); }

void Velmar::MDIForm_Unload(int &) { ShutDown(*this); }

void Velmar::fileexit_Click() { ExitCommand(); }

void Velmar::menureset_Click() { ResetCommand(*this); }

void Velmar::pod_Click() { ShowPodDialog(); }

void Velmar::menutime_Click(int index)
{
    ChooseSaveAfter(index);
    // The marks are read back from SaveAfterItem instead of being set from index, so they show
    // what ChooseSaveAfter really stored.
    ShowSaveChoice();
}

// Sets the stored flag and the menu mark together so that they cannot drift apart. v has to be 0
// to 9, the items loaded in the constructor; it is not checked here.
void Velmar::SetTimingShown(int v, bool shown)
{
    TimingShown[v] = shown ? 1 : 0;
    munTiming[v].setChecked(shown);
}

// At most one item is marked, and none when SaveAfterItem lies outside 0 to 3. Items that are not
// loaded are skipped.
void Velmar::ShowSaveChoice()
{
    for (int k = 0; k < 4; ++k)
        if (menutime.Exists(k))
            menutime[k].setChecked(k == SaveAfterItem);
}

// Reached from a real click and from ProgramAutosetServices::PressGo. The button is set after the
// command has run, so that Running() already reflects it: after "stop" as well as "go", the button
// shows the loop's state and not the click's.
void Velmar::Toolbar1_ButtonClick(const std::string &key)
{
    ToolbarCommand(key);
    // A click toggles "go"; its state follows the loop.
    if (Toolbar1->Exists("go"))
        SetGoButtonPressed(Acquisition().Running());
}

// A toolbar without a "go" button counts as not pressed; the Exists test comes first so that the
// button is not looked up when it is missing.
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

void Velmar::viewtoolbar_Click()
{
    // The mark is flipped first and the toolbar then follows it, so the mark is the one record of
    // the state. The panel hides along with the toolbar.
    viewtoolbar->setChecked(!viewtoolbar->Checked());
    Toolbar1->setVisible(viewtoolbar->Checked());
}

void Velmar::mnuViewStatusBar_Click()
{
    mnuViewStatusBar->setChecked(!mnuViewStatusBar->Checked());
    sbStatusBar->setVisible(mnuViewStatusBar->Checked());
}

// The second argument is the item's place in the "Samples or time" submenu: 0 for time, 1 for
// samples, 2 for frequency.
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

// Runs when the interval set by the controller has passed; what to do about it is left to the
// controller.
void Velmar::Timer3_Timer() { Acquisition().AutoTriggerTimeout(); }

void Velmar::mnuExcel_Click() { ShowExcelDialog(); }

void Velmar::munsTATE_Click() { OpenGroupEditor(); }
void Velmar::munsTATETIMING_Click() { OpenChannelDialog(); }
void Velmar::mnuColors_Click() { ShowColorSetup(); }
void Velmar::mnuSearch_Click() { ShowSearchDialog(); }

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
    // Taken from the mark just flipped, so the setting is 1 exactly when the item is checked.
    AutoSaveSetting = mnuAutoSaveSetting->Checked() ? 1 : 0;
}

void Velmar::mnuLoaddata_Click(int k)
{
    // Each item is switched on its own, so several byte groups can be marked at once.
    // LoadDataItem[k] is then copied from the new mark as 1 or 0.
    mnuLoaddata[k].setChecked(!mnuLoaddata[k].Checked());
    LoadDataItem[k] = mnuLoaddata[k].Checked() ? 1 : 0;
}

void Velmar::Timer1_Timer()
{
    // Makes the timer fire once per start. It is stopped before the drawing, so a restart made
    // while the views are redrawn is kept.
    Timer1->setInterval(0);
    Timer1->setEnabled(false);
    RedrawAllTimingViews();
}

void Velmar::Timer2_Timer()
{
    // Also fires once per start, but here the drawing comes first: a start of Timer2 made during
    // the redraw is cancelled by the lines below.
    RedrawAllTimingViews();
    Timer2->setInterval(0);
    Timer2->setEnabled(false);
}

void Velmar::mnuPrintOut_Click(int index) { PrintMenuCommand(index); }
void Velmar::fileprintsetup_Click() { PrintSetupCommand(); }
void Velmar::Help_Topics_Click() { OpenHelpTopics(); }
void Velmar::About_dso_Click() { ShowAboutBox(); }
void Velmar::Orlendwebsite_Click() { OpenMakerWebsite(); }

// ---------------------------------------------------------------- parameter panel

void Velmar::VScroll1_Change()
{
    ReArm = 1;
    // The bar was given the range 0 to 255, so the cast to a byte loses nothing. The stored
    // position is then copied to the matching bar in Form2 before the voltages are shown.
    ThresholdPos[0] = static_cast<uint8_t>(VScroll1->Value());
    DefaultForm<Form2>().VScroll2[0].setValue(ThresholdPos[0]);
    for (int g = 0; g < 3; ++g)
        ShowThresholdVoltage(g);
    RedrawAllTimingViews();
}

void Velmar::VScroll2_Change()
{
    ReArm = 1;
    // The bar runs from 0 to 1, and the same number serves as the setting and as the position in
    // Combo5.
    TrigSlop[0] = static_cast<uint8_t>(VScroll2->Value());
    DefaultForm<Form2>().Combo5->setListIndex(TrigSlop[0]);
    ShowTriggerEdge();
}

void Velmar::VScroll3_Change()
{
    Form2 &params = DefaultForm<Form2>();
    // The choice goes through the dialog's list and is read back from it, so CaptureMode holds the
    // position Combo4 has really taken.
    params.Combo4->setListIndex(VScroll3->Value());
    CaptureMode = static_cast<uint8_t>(params.Combo4->ListIndex());
    ShowCaptureMode();
}

void Velmar::VScroll4_Change()
{
    Form2 &params = DefaultForm<Form2>();
    // The dialog's list is moved only while the dialog is shown. The depth is applied and
    // OutputReload[0] is set in either case.
    if (params.Visible())
        params.Combo3[0].setListIndex(VScroll4->Value());
    ReArm = 1;
    ApplyMemoryDepth();
    OutputReload[0] = 1;
}

void Velmar::VScroll5_Change()
{
    ReArm = 1;
    // The bar's range of 0 to 26 gives 27 rate positions, used unchanged as the list position. The
    // list is moved first and the rate applied afterwards.
    DefaultForm<Form2>().Combo1[RateList].setListIndex(VScroll5->Value());
    ApplySampleRate();
}

void Velmar::VScroll6_Change()
{
    // 0 stands for AND and 1 for OR, in the setting, in Combo7 and in the text. With AND, the
    // trigger needs the 24 channels to match; with OR, one matching channel is enough.
    TriggerLogic = static_cast<uint8_t>(VScroll6->Value());
    DefaultForm<Form2>().Combo7->setListIndex(VScroll6->Value());
    ReArm = 1;
    Text7->setText(VScroll6->Value() != 0 ? "OR" : "AND");
}

void Velmar::Text6_Change(int)
{
    // While BusyFill is 33 a change is ignored completely: ReArm, the dialog's boxes and
    // TriggerWords keep their values.
    if (BusyFill == 33)
        return;
    ReArm = 1;
    Form2 &params = DefaultForm<Form2>();
    // The index of the changed box is not used: the five words are copied on each change, hidden
    // boxes included. BuildTriggerWordTable has to follow the loop, once TriggerWords is complete.
    for (int k = 0; k < 5; ++k) {
        const std::string word = Text6[k].Text();
        params.Text2[k].setText(word);
        TriggerWords[k] = word;
    }
    BuildTriggerWordTable();
}

void Velmar::PanelText_Click()
{
    // A checked mark means the window is already meant to be shown, so a click does not lay it out
    // and refill it again.
    if (Parameter_window->Checked())
        return;
    // Has to come before the call, because Parameter_window1 decides from this mark whether to
    // show or hide.
    Parameter_window->setChecked(true);
    Parameter_window1(1);
}

// ---------------------------------------------------------------- Source menu, Parameters window

void Velmar::SetSourceChoice(int32_t item)
{
    // Stored before the marks are drawn, since ShowSourceChoice takes no argument and reads this
    // variable.
    SourceChoice = item;
    ShowSourceChoice();
}

// Goes from the clock setting to the menu only: ClockSource is read and not changed.
void Velmar::FollowClockSource() { SetSourceChoice(SourceChoiceOfClock(ClockSource)); }

// Choice 0 is "&Internal", and 1 to 3 are the items of mnurising shifted by one. SourceChoice = 2,
// for example, clears "&Internal" and marks mnurising[1], "&Falling".
void Velmar::ShowSourceChoice()
{
    mnuInternal[0].setChecked(SourceChoice == 0);
    for (int k = 0; k < 3; ++k)
        mnurising[k].setChecked(SourceChoice == k + 1);
}

void Velmar::mnuInternal_Click(int index)
{
    // Index 1 is "&External", the parent of the edge items; choosing a source there is the work of
    // mnurising_Click.
    if (index != 0)
        return;
    // The clock source is switched before the rate is applied, so ApplySampleRate runs with the
    // internal clock already chosen.
    ClockSource = 0;
    SetSourceChoice(0);
    ApplySampleRate();
    ReArm = 1;
}

void Velmar::mnurising_Click(int index)
{
    SetSourceChoice(index + 1);
    // For the two plain edges the clock source equals the menu choice: "&Rising" (index 0) gives 1
    // and "&Falling" (index 1) gives 2. "User define" gets its mark above as choice 3 and takes
    // the other path.
    if (index == 0 || index == 1) {
        ClockSource = static_cast<uint8_t>(index + 1);
        ReArm = 1;
        FollowPlaneLayout();
        return;
    }
    // "User define": ClockSource and ReArm wait for the dialog's "Update".
    OpenExtClockDialog(ExtClockModeOf(ClockSource));
}

void Velmar::Parameter_window_Click()
{
    // A click turns the mark round, and Parameter_window1 then makes the window agree with it.
    Parameter_window->setChecked(!Parameter_window->Checked());
    Parameter_window1(1);
}

void Velmar::Parameter_window1(int)
{
    Form2 &params = DefaultForm<Form2>();
    const bool shown = Parameter_window->Checked();
    // When hiding, the work ends here; the layout and refill are done each time the window is
    // shown, so it opens with the current settings.
    params.setVisible(shown);
    if (!shown)
        return;
    LayoutParameterWindow();
    ApplySettingsToViews(OpenPodDialog::Keep);
    SetFormTopmost(params, 500, 30, -1);
    // The label and the list of the delay row appear or vanish together, depending on two bytes of
    // StateBlock. This is worked out again on each showing, after the settings have been applied.
    const bool delay = DelayRowShown(StateBlock[kOptionBit1Byte], StateBlock[kOptionBit0Byte]);
    params.Label6->setVisible(delay);
    params.Combo6->setVisible(delay);
}

} // namespace quintar
