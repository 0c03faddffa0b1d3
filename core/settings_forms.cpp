/*
 * Moves the settings between the live state (globals, main window, dialogs) and a settings file.
 * Saving fills a SettingsRecord from that state, formats it and writes the bytes; loading reads
 * the bytes, parses the header, then the whole text, and only then applies the record. Applying
 * works partly through controls whose handlers run, so its order matters: lane modes come before
 * rate and depth, and the trigger-word boxes are filled under BusyFill. It ends by updating the
 * views and unloading the dialogs that would still show old values.
 */
#include "core/settings_forms.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/datafile.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/memdepth.h"
#include "core/mirrors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/settingsfile.h"
#include "core/state.h"
#include "core/trigword.h"
#include "dialogs/channel_form.h"
#include "dialogs/color_form.h"
#include "dialogs/form2.h"
#include "dialogs/grouptables.h"
#include "dialogs/parameters.h"
#include "dialogs/state_form.h"
#include "dialogs/trig_form.h"
#include "dialogs/trigedit.h"
#include "toolkit/msgbox.h"
#include "tools/frmsearch.h"
#include "tools/search.h"
#include "views/applysettings.h"
#include "views/form1.h"
#include "views/layout.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

void NotLoaded(const std::string &path, const std::string &why)
{
    tk::MsgBox("Settings file not loaded: " + path + "\n" + why, tk::vbOKOnly | tk::vbExclamation);
}

// A saved window place in twips; a size at most twice that of all screens
// together, so that a file cannot ask for a window the machine cannot hold.
int Twips(float value) { return CLng(value); }

int SizeTwips(float value, bool horizontal)
{
    int twips = Twips(value);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->virtualGeometry();
        // At 15 twips to a pixel, a desktop 1920 pixels wide limits the width to 2 * 15 * 1920 =
        // 57600 twips. The max with 1 keeps the limit above zero for an empty geometry.
        const int limit = 2 * 15 * std::max(1, horizontal ? desktop.width() : desktop.height());
        twips = std::min(twips, limit);
    }
    // A negative size becomes 0. This holds without a primary screen too, when there is no upper
    // limit.
    return std::max(0, twips);
}

// Shared by the full load and the start-up load that stops after the header, so both restore the
// two flags in the same way.
void ApplyHeader(const SettingsRecord &r)
{
    AutoSaveSetting = r.AutoSaveSetting;
    if (AutoSaveSetting == 1)
        DefaultForm<Velmar>().mnuAutoSaveSetting->setChecked(true);
    AutoLoadSetting = r.AutoLoadSetting;
}

} // namespace

// ---------------------------------------------------------------- collect

void CollectSettings(SettingsRecord &r)
{
    // Window places, rate and depth positions and several menu marks are read from the controls,
    // the other values from globals, so the record shows what the program holds at this moment.
    Velmar &main = DefaultForm<Velmar>();
    Form2 &params = DefaultForm<Form2>();

    r.AutoSaveSetting = AutoSaveSetting;
    r.AutoLoadSetting = AutoLoadSetting;
    r.VelmarLeft = static_cast<float>(main.Left());
    r.VelmarTop = static_cast<float>(main.Top());
    r.VelmarWidth = static_cast<float>(main.Width());
    r.VelmarHeight = static_cast<float>(main.Height());
    r.Form2Left = static_cast<float>(params.Left());
    r.Form2Top = static_cast<float>(params.Top());
    r.ClockSource = ClockSource;
    r.TrigCh = TrigCh;
    // Only entry 0 of TrigSlop is saved, and ApplySettings writes only that entry back.
    r.TrigSlop = TrigSlop[0];
    // The order 1A, 1B to 4A, 4B fixes each word's place in the record. ApplySettings lists its
    // pointers in the same order, and the two lists must stay alike.
    const int32_t trigWd[8] = {TrigWd1A, TrigWd1B, TrigWd2A, TrigWd2B, TrigWd3A, TrigWd3B, TrigWd4A, TrigWd4B};
    for (int i = 0; i < 8; ++i)
        r.TrigWd[i] = static_cast<uint8_t>(trigWd[i]);
    std::copy(std::begin(ThresholdPos), std::end(ThresholdPos), r.ThresholdPos);
    r.CaptureMode = CaptureMode;
    r.Depth = Depth;
    // These are positions in a bar or list, not rate codes: the same number can stand for another
    // rate when the other rate list is in use.
    r.Rate = static_cast<int16_t>(main.VScroll5->Value());
    r.Rate0 = static_cast<int16_t>(params.Combo1[0].ListIndex());
    r.Rate1 = static_cast<int16_t>(params.Combo1[1].ListIndex());
    r.DepthPos = static_cast<int16_t>(main.VScroll4->Value());

    for (int v = 0; v < kSettingsViews; ++v) {
        SettingsView &view = r.Views[v];
        view.ZoomAnchor = ZoomAnchor[v];
        view.ViewZoom = ViewZoom[v];
        // The trigger offset is saved for each view, but ApplySettings does not put it back;
        // LoadSettings hands the one of view 0 to its caller.
        view.Adjaddr = BufferInfo[v][0];
        view.MAdjaddr = BufferInfoM[v];
        for (int k = 0; k < 7; ++k)
            view.ViewPos[k] = ViewPos[v][k];
        for (int row = 0; row < kSettingsRows; ++row)
            view.TrackName[row] = TrackName[v][row];
    }

    std::copy(UserColor, UserColor + 48, r.UserColor);
    // The record numbers the saved colours from 0 without gaps; SavedColorIndex gives the
    // ColorTable entry for each number. The loading side uses the same map, so a change to it also
    // changes the meaning of files already written.
    for (int i = 0; i < kSavedColorCount; ++i)
        r.Scolor[i] = ColorTable[SavedColorIndex(i)];
    for (int i = 0; i < kSavedTransCount; ++i)
        r.Trans[i] = static_cast<uint8_t>(Trans[SavedTransIndex(i)]);
    std::copy(std::begin(TriggerWords), std::end(TriggerWords), r.TriggerWords);

    r.ToolBar = main.mnuViewStatusBar->Checked();
    r.StatusBar = main.mnuViewStatusBar->Checked();
    r.DisplayTime = main.displaytime->Checked();
    r.DisplaySample = main.displaysample->Checked();
    r.DisplayFrequency = main.displayFrequency->Checked();
    // At most one of these three marks is true: SourceChoice 2 gives false, false, true, and a
    // value outside 0 to 2 gives three times false.
    r.Internal = SourceChoice == 0;
    r.Rising[0] = SourceChoice == 1;
    r.Rising[1] = SourceChoice == 2;
    r.Data2Timing = Data2Timing != 0;
    r.Data2TimingByAuto = Data2TimingByAuto != 0;
    for (int v = 0; v < kSettingsViews; ++v)
        r.ViewShown[v] = ViewShown[v];
    r.TimingPersistence = main.timingpersistence->Checked();
    r.RefreshScreen = main.refreshscreen->Checked();

    std::copy(std::begin(PodMode), std::end(PodMode), r.PodMode);
    std::copy(std::begin(TriggerSequence), std::end(TriggerSequence), r.TriggerSequence);
    r.TriggerCount = TriggerCount;
    r.TriggerQualifier = TriggerQualifier;

    for (int g = 0; g < kGroups; ++g) {
        SettingsGroup &group = r.Groups[g];
        group.Name = GroupName[g];
        group.Base = GroupBase[g];
        group.TopBit = GroupTopBit[g];
        std::copy(GroupChannel[g], GroupChannel[g] + 32, group.Channel);
    }
    for (int v = 0; v < kSettingsViews; ++v)
        for (int c = 0; c < 16; ++c) {
            r.StateColumnHidden[v][c] = StateColumnHidden[v][c];
            r.StateColumnGroup[v][c] = StateColumnGroup[v][c];
        }
    r.CurrentGroup = CurrentGroup[0];
    r.CurrentMnemonicEntry = CurrentMnemonicEntry;
    r.StateView = main.munsTATEview->Checked();
    // The record is indexed [e][t], the live arrays [t][e]: r.Mnemonics[5][2] takes its text from
    // MnemonicText[2][5]. ApplySettings swaps the indexes back.
    for (int e = 0; e < 256; ++e)
        for (int t = 0; t < 4; ++t) {
            SettingsMnemonic &entry = r.Mnemonics[e][t];
            entry.Condition = MnemonicCondition[t][e];
            entry.Text = MnemonicText[t][e];
            std::copy(MnemonicConditionBits[t][e], MnemonicConditionBits[t][e] + 24, entry.ConditionBits);
        }
    std::copy(MnemonicChars, MnemonicChars + 8192, r.MnemonicChars);

    r.PatternOutputMode = PatternOutputMode;
    r.GroupEditWord = static_cast<uint8_t>(GroupEditWord);
    // The indexes are swapped here as well: r.WordGroupValue[3][10] comes from
    // WordGroupValue[10][3].
    for (int s = 0; s < 4; ++s)
        for (int w = 0; w < 16; ++w) {
            r.WordGroupSlot[s][w] = static_cast<uint8_t>(WordGroupSlot[w][s]);
            r.WordGroupValue[s][w] = WordGroupValue[w][s];
        }
    for (int w = 0; w < 16; ++w)
        r.WordGroupRadix[w] = static_cast<uint8_t>(WordGroupRadix[w]);

    for (int k = 0; k < 4; ++k) {
        r.SearchWord[k] = SearchWord[k];
        r.SearchGroup[k] = static_cast<uint8_t>(SearchGroup[k]);
        r.SearchGroupValue[k] = SearchGroupValue[k];
    }
    r.SearchRadix = static_cast<uint8_t>(SearchRadix[0]);
    for (int n = 0; n < kSettingsRows; ++n)
        r.ChannelName[n] = ChannelName[n];
    r.CurrentViewEdit = CurrentViewEdit;

    // The track tables have their own view count, kSettingsTrackViews, so this loop cannot be
    // merged into those over kSettingsViews.
    for (int v = 0; v < kSettingsTrackViews; ++v)
        for (int row = 0; row < kSettingsRows; ++row) {
            r.TrackSource[v][row] = TrackSource[v][row];
            r.TrackHidden[v][row] = TrackHidden[v][row];
            r.TrackHeight[v][row] = TrackHeight[v][row];
        }
}

// ---------------------------------------------------------------- apply

void ApplySettings(const SettingsRecord &r)
{
    // Expects a record that has parsed completely. Globals and controls change step by step from
    // here on, with no way back to the former settings.
    Velmar &main = DefaultForm<Velmar>();
    Form2 &params = DefaultForm<Form2>();

    ApplyHeader(r);

    // Window places: both windows in their normal state first; the height of
    // the main window only in the one-monitor layout (the strip keeps its).
    main.setWindowState(tk::vbNormal);
    params.setWindowState(tk::vbNormal);
    main.setLeft(Twips(r.VelmarLeft));
    main.setTop(Twips(r.VelmarTop));
    main.setWidth(SizeTwips(r.VelmarWidth, true));
    if (MdiMode)
        main.setHeight(SizeTwips(r.VelmarHeight, false));
    params.setLeft(Twips(r.Form2Left));
    params.setTop(Twips(r.Form2Top));

    // Clock source through the Parameters window's list.
    ClockSource = r.ClockSource;
    // The call takes no value, so ClockSource must be set before it.
    ShowClockSource();
    TrigCh = r.TrigCh;
    TrigSlop[0] = r.TrigSlop;
    // Same order as the list in CollectSettings; a pointer out of place would load one word into
    // another.
    int32_t *trigWd[8] = {&TrigWd1A, &TrigWd1B, &TrigWd2A, &TrigWd2B, &TrigWd3A, &TrigWd3B, &TrigWd4A, &TrigWd4B};
    for (int i = 0; i < 8; ++i)
        *trigWd[i] = r.TrigWd[i];

    // Thresholds, then the level scroll bars (their handlers run).
    std::copy(std::begin(r.ThresholdPos), std::end(r.ThresholdPos), ThresholdPos);
    // The three bars take entries 0 to 2 of ThresholdPos, and the bar of the main window shares
    // entry 0 with the first of them. The array is filled beforehand, so a handler that reads it
    // finds the loaded levels.
    for (int i = 0; i < 3; ++i)
        params.VScroll2[i].setValue(ThresholdPos[i]);
    main.VScroll1->setValue(ThresholdPos[0]);

    CaptureMode = r.CaptureMode;
    Depth = r.Depth;
    // The lane modes before the rate and the depth: at rate code 0 they
    // decide, with the clock source, how many samples the depth holds.
    std::copy(std::begin(r.PodMode), std::end(r.PodMode), PodMode);

    // Rate and depth through their controls, in the file's order.
    main.VScroll5->setValue(r.Rate);
    params.Combo1[0].setListIndex(r.Rate0);
    params.Combo1[1].setListIndex(r.Rate1);
    main.VScroll4->setValue(r.DepthPos);
    // The one saved depth position serves both the bar of the main window and the list of the
    // Parameters window, which keeps the two on the same entry.
    params.Combo3[0].setListIndex(r.DepthPos);
    // Called outright because setting a control to the value it already has need not run its
    // handler; the depth is thus applied even when the file holds the current position.
    ApplyMemoryDepth();

    for (int v = 0; v < kSettingsViews; ++v) {
        const SettingsView &view = r.Views[v];
        ZoomAnchor[v] = view.ZoomAnchor;
        ViewZoom[v] = view.ViewZoom;
        // The trigger offsets stay: they belong to the samples each data
        // set holds, which a settings file does not change (a pair load
        // gives the data set it fills the offset of its samples).
        BufferInfoM[v] = view.MAdjaddr;
        for (int k = 0; k < 7; ++k)
            ViewPos[v][k] = view.ViewPos[k];
        for (int row = 0; row < kSettingsRows; ++row)
            TrackName[v][row] = view.TrackName[row];
    }

    // The palette; an open colour window shows it at once.
    std::copy(std::begin(r.UserColor), std::end(r.UserColor), UserColor);
    // Only a colour window that is already loaded is painted; none is opened for this.
    if (Color *palette = LoadedForm<Color>())
        for (int i = 0; i < 48; ++i)
            palette->CommandColor[i].setBackColor(static_cast<uint32_t>(UserColor[i]));
    // Goes through the same index map as CollectSettings, so each colour returns to the entry it
    // came from. Entries outside the map keep their present colour.
    for (int i = 0; i < kSavedColorCount; ++i)
        ColorTable[SavedColorIndex(i)] = r.Scolor[i];
    for (int i = 0; i < kSavedTransCount; ++i)
        Trans[SavedTransIndex(i)] = r.Trans[i];

    // Trigger words, into the word boxes of board 1 without their handlers.
    std::copy(std::begin(r.TriggerWords), std::end(r.TriggerWords), TriggerWords);
    // With the handlers held off, nothing else rebuilds the table from the new words, so
    // BuildTriggerWordTable is called by hand once they are in place. BusyFill has to return to 0
    // afterwards, or later typing would be taken for a fill as well.
    BusyFill = 33;
    for (int k = 0; k < 5; ++k) {
        params.Text2[k].setText(TriggerWords[k]);
        main.Text6[k].setText(TriggerWords[k]);
    }
    BuildTriggerWordTable();
    BusyFill = 0;

    // Menu check marks; the status-bar item is set twice.
    main.mnuViewStatusBar->setChecked(r.ToolBar);
    main.mnuViewStatusBar->setChecked(r.StatusBar);
    main.displaytime->setChecked(r.DisplayTime);
    main.displaysample->setChecked(r.DisplaySample);
    main.displayFrequency->setChecked(r.DisplayFrequency);
    // The Source marks show the loaded clock source: the file's three marks
    // cannot tell "User define", and a file written after an edge was chosen
    // in the Parameters window kept the mark of the source before it.
    main.FollowClockSource();
    Data2Timing = r.Data2Timing ? 1 : 0;
    Data2TimingByAuto = r.Data2TimingByAuto ? 1 : 0;
    // Both marks are derived from the flags just set, so menu and flags agree.
    main.data2timing->setChecked(Data2Timing != 0);
    main.data2timingbyauto->setChecked(Data2TimingByAuto != 0);

    // Shown views. A view without a data set of its own (above LastBuffer)
    // stays closed.
    for (int v = 0; v < kSettingsViews; ++v) {
        // Only the exact text "True" shows a view; a different spelling such as "true" hides it.
        const bool shown = r.ViewShown[v] == "True";
        if (v <= LastBuffer) {
            main.SetTimingShown(v, shown);
            if (TimingViews[v])
                TimingViews[v]->setVisible(shown);
        }
        // Kept even for a view that stays closed, so that the next save writes back what the file
        // said about it.
        ViewShown[v] = r.ViewShown[v];
    }
    int32_t first = 0;
    // Runs once after the loop, when the shown state of each view is settled.
    ShowTimingViews(first);

    main.timingpersistence->setChecked(r.TimingPersistence);
    main.refreshscreen->setChecked(r.RefreshScreen);

    std::copy(std::begin(r.TriggerSequence), std::end(r.TriggerSequence), TriggerSequence);
    TriggerCount = static_cast<uint8_t>(r.TriggerCount);
    TriggerQualifier = static_cast<uint8_t>(r.TriggerQualifier);

    for (int g = 0; g < kGroups; ++g) {
        const SettingsGroup &group = r.Groups[g];
        GroupName[g] = group.Name;
        GroupBase[g] = group.Base;
        GroupTopBit[g] = group.TopBit;
        // Copies the record's whole channel row whatever the group's top bit is, so a row of
        // GroupChannel must be at least as long as the record's.
        std::copy(std::begin(group.Channel), std::end(group.Channel), GroupChannel[g]);
    }
    for (int v = 0; v < kSettingsViews; ++v)
        for (int c = 0; c < 16; ++c) {
            StateColumnHidden[v][c] = r.StateColumnHidden[v][c];
            StateColumnGroup[v][c] = r.StateColumnGroup[v][c];
        }
    CurrentGroup[0] = r.CurrentGroup;
    CurrentMnemonicEntry = r.CurrentMnemonicEntry;
    main.munsTATEview->setChecked(r.StateView);
    for (int e = 0; e < 256; ++e)
        for (int t = 0; t < 4; ++t) {
            // Swaps the indexes back to [t][e], the reverse of the loop in CollectSettings; the
            // two must be changed together.
            const SettingsMnemonic &entry = r.Mnemonics[e][t];
            MnemonicCondition[t][e] = entry.Condition;
            MnemonicText[t][e] = entry.Text;
            std::copy(std::begin(entry.ConditionBits), std::end(entry.ConditionBits), MnemonicConditionBits[t][e]);
        }
    std::copy(std::begin(r.MnemonicChars), std::end(r.MnemonicChars), MnemonicChars);

    PatternOutputMode = static_cast<uint8_t>(r.PatternOutputMode);
    GroupEditWord = r.GroupEditWord;
    for (int s = 0; s < 4; ++s)
        for (int w = 0; w < 16; ++w) {
            // The record's [s][w] goes back to the live [w][s], as with the mnemonics.
            WordGroupSlot[w][s] = r.WordGroupSlot[s][w];
            WordGroupValue[w][s] = r.WordGroupValue[s][w];
        }
    for (int w = 0; w < 16; ++w)
        WordGroupRadix[w] = r.WordGroupRadix[w];

    for (int k = 0; k < 4; ++k) {
        SearchWord[k] = r.SearchWord[k];
        SearchGroup[k] = r.SearchGroup[k];
        SearchGroupValue[k] = r.SearchGroupValue[k];
    }
    SearchRadix[0] = r.SearchRadix;
    for (int n = 0; n < kSettingsRows; ++n)
        ChannelName[n] = r.ChannelName[n];
    CurrentViewEdit = r.CurrentViewEdit;

    for (int v = 0; v < kSettingsTrackViews; ++v)
        for (int row = 0; row < kSettingsRows; ++row) {
            TrackSource[v][row] = r.TrackSource[v][row];
            TrackHidden[v][row] = r.TrackHidden[v][row];
            TrackHeight[v][row] = r.TrackHeight[v][row];
        }

    // Comes after the last table is filled, so that the views are updated from the complete new
    // set and not from a mix of old and new values.
    ApplySettingsToViews();
    // The dialogs that show these settings are closed, so that their next
    // opening shows the loaded values.
    UnloadForm<frmSearch>();
    UnloadForm<trig>();
    UnloadForm<channel>();
    UnloadForm<state>();
    UnloadForm<Color>();
    // ResetCommand sets this flag too when it applies the rate of the model; here it follows the
    // new trigger, rate and depth settings.
    ReArm = 1;
}

// ---------------------------------------------------------------- files

bool WriteSettingsFile(const std::string &path, int32_t describedDataSet, std::string &error)
{
    // The record is large, with 256 * 4 = 1024 mnemonic entries and a block of 8192 mnemonic
    // characters among its fields, so it is kept on the heap and not on the stack.
    auto record = std::make_unique<SettingsRecord>();
    CollectSettings(*record);
    // A data set number of 0 or more has the record adjusted to that data set; -1, as SaveSettings
    // passes, leaves it as collected. The call must follow CollectSettings, which would otherwise
    // write over the adjusted values.
    if (describedDataSet >= 0)
        DescribeDataSet(*record, describedDataSet);
    // No box is shown here: the caller gets the result and the error text and decides how to
    // report a failure.
    return WriteSettingsBytes(path, FormatSettings(*record), error);
}

// Saves the present state without describing a data set. A failure is reported to the user here
// and not passed on, as nothing is returned.
void SaveSettings(const std::string &path)
{
    std::string error;
    if (!WriteSettingsFile(path, -1, error))
        tk::MsgBox("Settings file not saved: " + path + "\n" + error, tk::vbOKOnly | tk::vbExclamation);
}

// ApplySettings runs only after the bytes are read and both parses succeed, so a missing, foreign
// or damaged file changes no setting. A missing file is passed over in silence, the other failures
// show a box. When given, firstViewOffset is 0 after each of these early ends and receives the
// saved trigger offset of view 0 only on a full load.
void LoadSettings(const std::string &path, int32_t *firstViewOffset)
{
    if (firstViewOffset)
        *firstViewOffset = 0;
    std::string bytes, error;
    switch (ReadSettingsBytes(path, bytes, error)) {
    case SettingsReadResult::Missing:
        return;
    case SettingsReadResult::Failed:
        NotLoaded(path, error);
        return;
    case SettingsReadResult::Ok:
        break;
    }

    auto record = std::make_unique<SettingsRecord>();
    SettingsError bad;
    // Captures bad by reference, so the text is made from the error of the latest parse, not from
    // the empty state it has here.
    const auto describe = [&bad] { return "Line" + Str(bad.line) + ": " + bad.reason; };
    // The header is judged on its own first, so that a file of another model gets its own message
    // and is not reported as damaged.
    switch (ParseSettingsHeader(bytes, *record, bad)) {
    case SettingsParseResult::ForeignModel:
        tk::MsgBox("Model or Version not match!!", tk::vbOKOnly);
        return;
    case SettingsParseResult::Damaged:
        NotLoaded(path, describe());
        return;
    case SettingsParseResult::Ok:
        break;
    }
    // The start-up load by the bare name restores the rest only when the
    // file was written with "&Auto Save Setting" checked.
    if (path == "Quintar.ini" && record->AutoSaveSetting == 0) {
        // The test above is on the bare name alone: the same file given with its folder is loaded
        // in full, whatever its flag says.
        ApplyHeader(*record);
        return;
    }
    // Parses the same full text into the same record. With the model already checked, each result
    // other than Ok is reported as damage.
    if (ParseSettings(bytes, *record, bad) != SettingsParseResult::Ok) {
        NotLoaded(path, describe());
        return;
    }
    // ApplySettings leaves the trigger offsets alone, so the saved one reaches the caller only
    // through this pointer.
    if (firstViewOffset)
        *firstViewOffset = record->Views[0].Adjaddr;
    ApplySettings(*record);
}

} // namespace quintar
