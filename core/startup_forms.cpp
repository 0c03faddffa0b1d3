/*
 * Brings the program up and takes it down. StartUp is one fixed sequence: defaults and detection,
 * a dialog that settles LastBuffer, the view windows and control values, the settings file, and
 * then the scales, first redraw and timers that work from the result. LastBuffer is the highest
 * data set index and governs how many views are set up. ShutDown and ExitCommand both save to the
 * default path before calling End, which returns only when EndHook is set.
 */
#include "core/startup_forms.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/detect.h"
#include "core/forms.h"
#include "core/mdi_sdi_form.h"
#include "core/memdepth.h"
#include "core/mirrors.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/settings.h"
#include "core/settings_forms.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/threshold.h"
#include "core/trigword.h"
#include "dialogs/color_form.h"
#include "dialogs/form2.h"
#include "dialogs/grouptables.h"
#include "dialogs/trigedit.h"
#include "platform/sysinfo.h"
#include "tools/search.h"
#include "views/form1.h"
#include "views/layout.h"
#include "views/readouts.h"
#include "views/redraw.h"
#include "views/viewstate.h"

namespace quintar {

void StartUp(Velmar &main)
{
    // 1-3: defaults, detection, constants.
    SetStartDefaults();
    DetectHardware();
    TrigDelayScale = 512;
    StateBlock[1001] = 0;
    StateBlock[1006] = 6;
    StateBlock[1011] = 0;
    ProductName = "Quintar";

    // 4-5: the start-up dialog, with the memory facts; wait for its OK.
    MDI_SDI &dialog = DefaultForm<MDI_SDI>();
    dialog.Show();
    qsys::MemoryStatus memory;
    qsys::GlobalMemoryStatus(&memory);
    dialog.Label1->setCaption(TotalMemoryText(memory.totalPhys));
    dialog.Label4->setCaption(FreeMemoryText(memory.memoryLoad));
    // A first figure from the memory facts; the dialog's Check2 can still replace it with 1.
    LastBuffer = LastBufferForMemory(memory.totalPhys, memory.memoryLoad);
    dialog.Label2->setCaption("");
    dialog.Label3->setCaption(
        "Open 2 sets timing.  it can open more timing by increasing memory and choosed checked in following.");
    dialog.Check2->setCaption(MoreDataSetsText(LastBuffer));
    // Runs once the captions are filled and before the wait, so a hook can look at the dialog and
    // supply its answer.
    if (StartDialogShownHook)
        StartDialogShownHook(dialog);
    // Start-up is held here until the result is "OK"; events are processed meanwhile so that the
    // dialog can be answered.
    while (StartDialogResult != "OK")
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // Read before the dialog is unloaded. An unticked box gives two data sets, 0 and 1, whatever
    // the memory figures suggested.
    if (dialog.Check2->Value() == 0)
        LastBuffer = 1;
    UnloadForm<MDI_SDI>();

    // 6-7: print items of the views that exist; capture data; main window.
    if (LastBuffer != 9)
        for (int i = LastBuffer + 3; i <= 11; ++i)
            if (main.mnuPrintOut.Exists(i))
                main.mnuPrintOut[i].setVisible(false);
    // Waits for the dialog because LastBuffer could still change until then.
    CaptureData.Create(LastBuffer);
    main.Show();

    // 8-11: tables, menu captions, view menu items.
    InitGroupTables();
    // Captions count data sets from 1: LastBuffer 3 gives "Data1- 4 to timing by &point", with the
    // space Str puts before the number.
    main.data2timing->setCaption("Data1-" + Str(LastBuffer + 1) + " to timing by &point");
    main.data2timingbyauto->setCaption("Data1-" + Str(LastBuffer + 1) + " to timing by &auto");
    StateBlock[1000] = 1;
    DetectWindowsVersion();
    White = static_cast<int32_t>(tk::RGB(255, 255, 255));
    for (int v = 0; v < 10; ++v)
        main.munTiming[v].setVisible(false);
    for (int v = 0; v <= LastBuffer; ++v) {
        main.munTiming[v].setVisible(true);
        ViewShown[v] = TimingShown[v] != 0 ? "True" : "False";
    }

    // 12-13: the view windows.
    BusyFill = 33;
    // Views 0 to 3 are created even when LastBuffer is 1.
    const int last = std::max(3, LastBuffer);
    for (int v = 0; v <= last; ++v) {
        if (MdiMode)
            TimingViews[v] = new form1(&main);
        else {
            TimingViews[v] = new sdiform1();
            TimingViews[v]->setWindowState(tk::vbNormal);
        }
    }
    if (MdiMode) {
        TimingViews[0]->setTop(0);
    } else {
        // Without MDI the main window becomes a strip along the top of the screen and view 0 is
        // placed at 1000. The commands that arrange child windows are disabled.
        main.setWindowState(tk::vbNormal);
        main.setHeight(1100);
        main.setWidth(14000);
        main.Move(0, 0);
        TimingViews[0]->setTop(1000);
        main.windowCascade->setEnabled(false);
        main.windowTileHorizontal->setEnabled(false);
        main.windowTileVertical->setEnabled(false);
        main.windowArrangeIcons->setEnabled(false);
    }
    // View 0 is left out because its controls are set, and read as the model for the other views,
    // from here on.
    for (int v = 1; v <= LastBuffer; ++v)
        tk::Unload(*TimingViews[v]);

    // 14-17: view 0.
    ABuflen = 8192;
    form1 &view0 = *TimingViews[0];
    for (int r = 0; r < 48; ++r) {
        view0.LabelV1[r].setToolTipText("Cursor A D" + Str(r));
        view0.LabelV2[r].setToolTipText("Cursor B D" + Str(r));
        view0.LabelTrig[r].setToolTipText("Trigger cursor D" + Str(r));
        // Sources 0 to 29 are groups and 30 upwards are channels, so source 35 reads "Edit channel
        // D 5 name".
        const int s = TrackSource[0][r];
        view0.Text1[r].setToolTipText(s < 30 ? "Group" + Str(s) + " name" : "Edit channel D" + Str(s - 30) + " name");
    }
    view0.VScroll1->setMax(LastRow);
    view0.VScroll2->setMax(47);
    view0.HScroll7->setVisible(false);
    ViewPos[0][7] = 80000;
    view0.Tag = "0";
    ViewBuffer[0] = 0;
    LastDataTime[0] = 0;
    // SetStartDefaults filled the words with X, which the table turns into 'x', don't care, for
    // each channel.
    BuildTriggerWordTable();
    CurView = 0;
    view0.setVisible(true);

    // 18-19: settings of the acquisition and the rate.
    DepthCode = 12;
    ClearOnDraw = 1;
    SetScopeChannelDefaults();
    for (int i = 36; i <= 39; ++i)
        Trans[i] = 1;
    ScrollGuard = 0;
    TrigWd1A = TrigWd2A = TrigWd3A = TrigWd4A = 110;
    for (uint8_t &m : PodMode)
        m = 1;
    for (uint8_t &t : ThresholdPos)
        t = 98;
    main.VScroll5->setValue(2);

    // 20: view 0's controls.
    view0.HScroll3->setValue(80);
    view0.HScroll5->setValue(560);
    view0.HScroll6->setValue(320);
    view0.HScroll1->setValue(0);
    view0.VScroll1->setValue(0);
    view0.VScroll2->setMax(47);
    view0.VScroll2->setValue(47);
    view0.Label6->setCaption(CStr(static_cast<long long>(view0.HScroll3->Value())));
    view0.Label7->setCaption(CStr(static_cast<long long>(view0.HScroll5->Value())));
    view0.Label8->setCaption(CStr(static_cast<long long>(view0.HScroll6->Value())));
    view0.Label12->setCaption(CStr(static_cast<long long>(view0.HScroll1->Value())));
    view0.Combo1->setListIndex(2);
    ZoomAnchor[0] = 2;
    view0.Combo2->setListIndex(5);

    // 21: per-view values and the colour table from view 0's design.
    for (int v = 0; v <= LastBuffer; ++v) {
        SetStartViewPositions(v);
        // Every view takes its first previous positions from view 0's scroll bars, so those must
        // be set before this loop.
        ViewPosPrev[v][0] = view0.HScroll3->Value();
        ViewPosPrev[v][1] = view0.HScroll5->Value();
        ViewPosPrev[v][2] = view0.HScroll6->Value();
        ViewPosPrev[v][3] = view0.HScroll1->Value();
        // Rows start at index 6 with 48 per view: view 2, row 5 is 6 + 96 + 5 = 107.
        for (int q = 0; q < 48; ++q)
            ColorTableEdit[6 + 48 * v + q] = static_cast<int32_t>(view0.Text1[q].ForeColor());
    }
    // The 48 design colours repeat through j % 48. With LastBuffer 9 and LastRow 167 the last
    // index is 6 + 432 + 167 = 605, so entries 541 and 542 have to be written after this loop.
    for (int j = 0; j <= 48 * LastBuffer + LastRow; ++j)
        ColorTable[6 + j] = static_cast<int32_t>(view0.Text1[j % 48].ForeColor());
    CurView = 0;
    for (int r = 0; r < 48; ++r) {
        view0.LabelV1[r].setForeColor(view0.Label1->ForeColor());
        view0.LabelV2[r].setForeColor(view0.Label2->ForeColor());
        view0.LabelTrig[r].setForeColor(view0.Label3->ForeColor());
    }
    ColorTable[0] = static_cast<int32_t>(view0.BackColor());
    ColorTable[1] = static_cast<int32_t>(view0.Label1->ForeColor());
    ColorTable[2] = static_cast<int32_t>(view0.Label2->ForeColor());
    ColorTable[3] = static_cast<int32_t>(view0.Label3->ForeColor());
    ColorTable[541] = 12632256;
    ColorTable[542] = static_cast<int32_t>(view0.Picture1->BackColor());

    // 22: the Parameters window and the panel.
    Form2 &params = DefaultForm<Form2>();
    params.Combo3[0].setListIndex(0);
    params.Combo4->setListIndex(2);
    main.VScroll3->setValue(2);
    params.Combo2->setListIndex(0);
    params.Combo5->setListIndex(0);
    // Set before ShowTriggerEdge, which shows the edge text on the panel; 1 reads "True".
    TrigSlop[0] = 1;
    main.VScroll2->setValue(0);
    ShowTriggerEdge();
    params.Combo6->setListIndex(0);
    TrigDelayOn = 0;

    // 23-26: palette, status bar, Timer2, demo pattern.
    for (int i = 36; i <= 39; ++i)
        Trans[i] = 1;
    // The palette comes from the design colours of this window's buttons, so the window is needed
    // only for reading them and is unloaded at the end of StartUp.
    Color &palette = DefaultForm<Color>();
    for (int i = 0; i < 48; ++i)
        UserColor[i] = static_cast<int32_t>(palette.CommandColor[i].BackColor());
    main.sbStatusBar->setVisible(main.mnuViewStatusBar->Checked());
    // The interval is changed while the timer is off, so its count begins with the new value.
    main.Timer2->setEnabled(false);
    main.Timer2->setInterval(30000);
    main.Timer2->setEnabled(true);
    DemoPattern();

    // 27-29: rate lists, layout, default settings file, views.
    params.Combo1[0].setListIndex(2);
    params.Combo1[1].setListIndex(3);
    LayoutParameterWindow();
    // Reads Quintar.ini over the defaults and control values set so far. An assignment above this
    // line is a fallback for the file; one below it wins over the file.
    LoadSettings(ProductName + ".ini");
    SetParameterCaptions();
    int32_t first = 0;
    ShowTimingViews(first);

    // 30-33: scales, colours, rate, thresholds, zoom, rows, first redraw.
    const float scale = static_cast<float>(view0.Combo2->ItemData(view0.Combo2->ListIndex())) / 1000.0f;
    for (int v = 0; v <= LastBuffer; ++v)
        PixelsPerSample[v] = scale;
    CurView = 0;
    Persistence = main.timingpersistence->Checked() ? 255 : 0;
    ApplyViewColours();
    ApplySampleRate();
    InitThresholdScroll();
    ShowCaptureMode();
    for (int g = 0; g < 3; ++g)
        ShowThresholdVoltage(g);
    CurView = 0;
    SetViewZoom();
    ArrangeChannelRows();
    UpdateCursorReadouts();
    CurView = 0;
    RedrawAllTimingViews();
    ApplyMemoryDepth();

    // 34-35: timers on.
    main.Timer1->setEnabled(true);
    main.Timer2->setEnabled(true);
    main.Timer3->setEnabled(true);
    BusyFill = 0;
    CurView = 0;
    UnloadForm<Color>();
}

namespace {

// Steps shared by both ways out: the colour window closed, the Parameters
// window in its normal state, the default settings file path.
void PrepareShutdown()
{
    UnloadForm<Color>();
    // Replaces whatever path was in use, so the closing save goes to the default file and not to
    // one opened earlier.
    FilePath = DefaultSettingsPath();
    DefaultForm<Form2>().setWindowState(tk::vbNormal);
}

} // namespace

// Unlike ExitCommand, moves the views before saving: view 0 to the left edge, each shown view to
// the top. The loop keeps to views 0 to 9 and skips empty slots.
void ShutDown(Velmar &)
{
    PrepareShutdown();
    if (TimingViews[0])
        TimingViews[0]->setLeft(0);
    for (int v = 0; v <= LastBuffer && v < 10; ++v)
        if (TimingShown[v] != 0 && TimingViews[v])
            TimingViews[v]->setTop(0);
    SaveSettings(FilePath);
    End();
}

// Leaves the views where they stand. The save has to come before End, since without EndHook
// nothing after End runs.
void ExitCommand()
{
    PrepareShutdown();
    SaveSettings(FilePath);
    End();
}

} // namespace quintar
