// The main window: an MDI frame with the parameter panel in its top strip,
// the menus, the status line and the three timers. Start-up is its load
// event (MDIForm_Load); closing it or "E&xit" ends the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "toolkit/scrollbar.h"
#include "toolkit/statusbar.h"
#include "toolkit/timer.h"
#include "toolkit/toolbar.h"

namespace quintar {

class Velmar : public tk::MdiForm {
public:
    Velmar();
    ~Velmar() override;

    // Parameter panel: threshold, edge, capture mode, memory depth, rate and
    // AND/OR logic (a text and a bar each), the trigger word boxes of board 1.
    std::unique_ptr<tk::ScrollBar> VScroll1, VScroll2, VScroll3, VScroll4, VScroll5, VScroll6;
    std::unique_ptr<tk::TextBox> Text1, Text2, Text3, Text4, Text5, Text7;
    tk::ControlArray<tk::TextBox> Text6;
    std::unique_ptr<tk::Timer> Timer1, Timer2, Timer3;
    // Toolbar, buttons by key: 1 "go" (a toggle, pressed while the
    // acquisition loop runs), 2 "stop", 3 "Autoset", 4 "Forcetrig".
    std::unique_ptr<tk::Toolbar> Toolbar1;
    std::unique_ptr<tk::StatusBar> sbStatusBar;
    std::unique_ptr<tk::TextBox> Text21, Text22;   // acquisition status and capture count

    // File menu.
    std::unique_ptr<tk::MenuItem> mnuFile, mnuFileOpen, mnuLoaddataoption, mnuFileSave, mnuFileSaveAs;
    tk::ControlArray<tk::MenuItem> mnuLoaddata;
    std::unique_ptr<tk::MenuItem> mnuFileSaveafter;
    tk::ControlArray<tk::MenuItem> menutime;      // "Save Data after capture": 10 to 10000 times
    std::unique_ptr<tk::MenuItem> mnuLoadSetting, mnuLoaddefaultSetting, mnuSaveSetting, mnuAutoSaveSetting;
    std::unique_ptr<tk::MenuItem> mnuSaveTxt;
    tk::ControlArray<tk::MenuItem> mnuSaveTxtCh;
    std::unique_ptr<tk::MenuItem> mnuExcel;       // "Transfer data to &Excel"
    std::unique_ptr<tk::MenuItem> mnuPrint;
    tk::ControlArray<tk::MenuItem> mnuPrintOut;   // 0 and 2..11
    std::unique_ptr<tk::MenuItem> fileprintsetup, fileexit;
    // View menu.
    std::unique_ptr<tk::MenuItem> mnuView, mnuColors, Parameter_window, viewtoolbar, mnuViewStatusBar;
    std::unique_ptr<tk::MenuItem> viewsampletime, displaytime, displaysample, displayFrequency, munsTATEview;
    std::unique_ptr<tk::MenuItem> mnuSearch;      // "Search D39-D0 data"
    std::unique_ptr<tk::MenuItem> munsTATE;       // "Group edit"
    std::unique_ptr<tk::MenuItem> munsTATETIMING; // "Channel/State/Timing setup"
    // Timing menu.
    std::unique_ptr<tk::MenuItem> mnuTiming, data2timing, data2timingbyauto;
    tk::ControlArray<tk::MenuItem> munTiming;
    std::unique_ptr<tk::MenuItem> timingpersistence, refreshscreen;
    // Source menu.
    std::unique_ptr<tk::MenuItem> mnuSource;
    tk::ControlArray<tk::MenuItem> mnuInternal;
    tk::ControlArray<tk::MenuItem> mnurising;
    // "&Pod": the board mode dialog.
    std::unique_ptr<tk::MenuItem> pod;
    // "Tr&igger": the trigger dialog.
    std::unique_ptr<tk::MenuItem> mnutrigger;
    // Window menu.
    std::unique_ptr<tk::MenuItem> mnuWindow, Tile_windows, windowCascade, windowTileHorizontal, windowTileVertical,
        windowArrangeIcons;
    // "&Reset".
    std::unique_ptr<tk::MenuItem> menureset;
    // Help menu.
    std::unique_ptr<tk::MenuItem> menuhelp, Help_Topics, helpblank1, About_dso, Orlendwebsite;

    // The handlers are one line each: the procedures they call are the
    // program's (core/startup_forms.h, core/reset_forms.h, core/mirrors.h,
    // app/acquisition_services.h).
    void MDIForm_Load();
    void MDIForm_Unload(int &cancel);
    void MDIForm_Terminate() {}
    void fileexit_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Toolbar1_ButtonClick(const std::string &key);
    // View, Timing and Window menus: each handler sets its own marks.
    void viewtoolbar_Click();
    void mnuViewStatusBar_Click();
    void displaytime_Click();
    void displaysample_Click();
    void displayFrequency_Click();
    void munsTATEview_Click();
    void data2timing_Click();
    void data2timingbyauto_Click();
    void munTiming_Click(int index);
    void timingpersistence_Click();
    void refreshscreen_Click();
    void windowCascade_Click();
    void windowTileHorizontal_Click();
    void windowTileVertical_Click();
    void windowArrangeIcons_Click();
    bool GoButtonPressed() const;
    void SetGoButtonPressed(bool pressed);
    // View v shown or not: TimingShown and its Timing menu mark.
    void SetTimingShown(int v, bool shown);
    // The "Save Data after capture" marks from SaveAfterItem.
    void ShowSaveChoice();
    void menureset_Click();
    void pod_Click();
    void menutime_Click(int index);
    void mnuExcel_Click();
    // Opens the group and mnemonic editor (also for the dialogs' "Group
    // edit" buttons).
    void munsTATE_Click();
    // The channel / state / timing edit dialog and the colour setup.
    void munsTATETIMING_Click();
    void mnuColors_Click();
    void mnuSearch_Click();
    void mnutrigger_Click();
    void mnuFileOpen_Click();
    void mnuFileSaveAs_Click();
    void mnuLoadSetting_Click();
    void mnuLoaddefaultSetting_Click();
    void mnuSaveSetting_Click();
    void mnuAutoSaveSetting_Click();
    void mnuLoaddata_Click(int k);
    void mnuSaveTxtCh_Click(int board);
    void mnuPrintOut_Click(int index);
    void fileprintsetup_Click();
    void Help_Topics_Click();
    void About_dso_Click();
    void Orlendwebsite_Click();
    void VScroll1_Change();
    void VScroll2_Change();
    void VScroll3_Change();
    void VScroll4_Change();
    void VScroll5_Change();
    void VScroll6_Change();
    void Text6_Change(int index);
    // Text1..Text5 and Text7: open the Parameters window unless it is meant
    // to be shown already.
    void PanelText_Click();

    // Source menu and the Parameters window.
    void mnuInternal_Click(int index);
    void mnurising_Click(int index);
    // SourceChoice, then the four marks.
    void SetSourceChoice(int32_t item);
    // SourceChoice and the marks from ClockSource (SourceChoiceOfClock): run
    // wherever ClockSource is chosen outside the Source menu.
    void FollowClockSource();
    // The marks of "&Internal", "&Rising", "&Falling", "User define" from
    // SourceChoice: exactly one checked.
    void ShowSourceChoice();
    void Parameter_window_Click();
    // Shows the Parameters window (laid out, refilled from the settings,
    // placed topmost) when "&Parameters window" is checked, else hides it.
    // The argument is not used.
    void Parameter_window1(int value);

private:
    // Menu separators (caption "-"), kept with the menus.
    tk::MenuItem &Separator(tk::MenuItem &menu);
    std::vector<std::unique_ptr<tk::MenuItem>> separators_;
};

} // namespace quintar
