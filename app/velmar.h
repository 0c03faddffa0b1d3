// The main window: an MDI frame with the parameter panel in its top strip,
// the menus, the status line and the three timers. Start-up is its load
// event (MDIForm_Load); closing it or "E&xit" ends the program.
#pragma once

#include <memory>
#include <string>

#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "toolkit/scrollbar.h"
#include "toolkit/timer.h"

namespace quintar {

class Velmar : public tk::MdiForm {
public:
    Velmar();
    ~Velmar() override;

    // Parameter panel.
    std::unique_ptr<tk::ScrollBar> VScroll1, VScroll2, VScroll3, VScroll4, VScroll5;
    std::unique_ptr<tk::TextBox> Text1, Text2, Text3, Text4, Text5;
    tk::ControlArray<tk::TextBox> Text6;
    std::unique_ptr<tk::Label> sbStatusBar;
    std::unique_ptr<tk::Timer> Timer1, Timer2, Timer3;
    // Toolbar: plain buttons in the strip, told apart by their key (Tag):
    // 1 "go" (stays pressed while the acquisition loop runs), 2 "stop",
    // 3 "Autoset", 4 "Forcetrig".
    tk::ControlArray<tk::CommandButton> Toolbar1;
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
    std::unique_ptr<tk::MenuItem> munsTATE;       // "Group edit"
    // Timing menu.
    std::unique_ptr<tk::MenuItem> mnuTiming, data2timing, data2timingbyauto;
    tk::ControlArray<tk::MenuItem> munTiming;
    std::unique_ptr<tk::MenuItem> timingpersistence, refreshscreen;
    // Source menu.
    std::unique_ptr<tk::MenuItem> mnuSource;
    tk::ControlArray<tk::MenuItem> mnuInternal;
    tk::ControlArray<tk::MenuItem> mnurising;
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
    bool GoButtonPressed() const;
    void SetGoButtonPressed(bool pressed);
    // View v shown or not: TimingShown and its Timing menu mark.
    void SetTimingShown(int v, bool shown);
    // The "Save Data after capture" marks from SaveAfterItem.
    void ShowSaveChoice();
    void menureset_Click();
    void menutime_Click(int index);
    void mnuExcel_Click();
    // Opens the group and mnemonic editor (also for the dialogs' "Group
    // edit" buttons).
    void munsTATE_Click();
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
};

} // namespace quintar
