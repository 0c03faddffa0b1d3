// Saving and loading the settings of a started program: what comes back,
// what the start-up load applies, and that a damaged file or a failed write
// changes nothing.
#include "core/settings_fixture.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/capture.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/settings_forms.h"
#include "core/state.h"
#include "core/trigword.h"
#include "dialogs/color.h"
#include "dialogs/color_form.h"
#include "dialogs/form2.h"
#include "dialogs/grouptables.h"
#include "dialogs/trigedit.h"
#include "tools/filechooser.h"
#include "tools/search.h"
#include "views/form1.h"
#include "views/viewstate.h"

using namespace quintar;
using quintar::testing::FirstDifference;
using quintar::testing::StartedProgram;

namespace {

// Changes settings of every kind, through the controls where the user would.
void ChangeSettings(Velmar &main)
{
    // Controls are used where their handlers must set further state; the other values go straight
    // into the variables that are saved.
    Form2 &params = DefaultForm<Form2>();
    AutoSaveSetting = 1;
    AutoLoadSetting = 3;
    main.Move(300, 150, 9000, 6000);
    // The list's handler carries the choice into ClockSource, which is saved as 2.
    params.Combo2->setListIndex(2);           // external falling
    TrigCh = 2;
    TrigWd1B = 7;
    params.VScroll2[1].setValue(120);
    ThresholdPos[7] = 33;
    main.VScroll3->setValue(1);               // "Normal"
    // The rate has to be set before the memory position, because a new rate rebuilds the memory
    // list. With entry 10 chosen, position 1 of that list is 128k.
    main.VScroll5->setValue(10);
    main.VScroll4->setValue(1);
    ViewPos[0][0] = 1000;
    ViewPos[0][4] = 5;
    ViewPos[0][5] = 6;
    ViewPos[1][4] = ViewPos[1][5] = 3;   // a shown view's value positions are at least 3
    ViewPos[2][3] = 4000;
    ZoomAnchor[0] = 1;
    ViewZoom[3] = 9;
    BufferInfoM[1] = -5;
    // A comma inside a name and, in the next line, a leading blank would be lost if the reader
    // split or trimmed its lines.
    TrackName[0][3] = "Clk, main";
    TrackName[1][0] = " leading";
    // The name holds a two-byte UTF-8 character that has to survive the trip through the file.
    ChannelName[2] = "Z\xC3\xA4hler";
    UserColor[5] = static_cast<int32_t>(tk::RGB(1, 2, 3));
    ColorTable[7] = static_cast<int32_t>(tk::RGB(9, 9, 9));
    // The file holds a selection of the colour table, not all of it. Index 541 is the last but one
    // of that selection.
    ColorTable[541] = 5;
    TriggerWords[0] = "1010XXXX";
    TriggerWords[300] = "0000000X";
    main.displaysample->setChecked(true);
    main.displaytime->setChecked(false);
    main.SetTimingShown(1, true);
    // The mark on the menu item and the saved text are separate, so both are set.
    ViewShown[1] = "True";
    main.timingpersistence->setChecked(true);
    PodMode[19] = 0;
    TriggerSequence[3] = 4;
    TriggerCount = 7;
    TriggerQualifier = 1;
    GroupName[4] = "Bus, A";
    GroupTopBit[4] = 3;
    GroupChannel[4][0] = 100;
    StateColumnGroup[2][5] = 17;
    CurrentGroup[0] = 4;
    CurrentMnemonicEntry = 9;
    main.munsTATEview->setChecked(true);
    // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
    // the \x84 escape.
    MnemonicText[2][10] = "\xC3\x84" "B";
    // The last table, last entry and last bit: an index that runs short at the end of the block
    // would show here.
    MnemonicConditionBits[3][255][23] = 49;
    MnemonicChars[100] = 'Q';
    PatternOutputMode = 2;
    GroupEditWord = 3;
    // The variables are indexed by word and then slot, the record by slot and then word, so this
    // value is found at WordGroupSlot[2][3] there.
    WordGroupSlot[3][2] = 20;
    WordGroupValue[3][2] = "1F";
    WordGroupRadix[3] = 1;
    SearchWord[1] = std::string(40, '1');
    SearchGroup[2] = 5;
    SearchRadix[0] = 1;
    CurrentViewEdit = 1;
    TrackSource[9][100] = 31;
    TrackHidden[0][10] = 1;
    TrackHeight[5][5] = 5;
}

// A file as a first start would write it, with `change` applied.
std::string StartLikeFile(const std::function<void(SettingsRecord &)> &change)
{
    // make_unique value-initialises the record, so numbers not set below stay 0 and texts stay
    // empty, unless the type gives its own default.
    auto r = std::make_unique<SettingsRecord>();
    r->VelmarWidth = 12000;
    r->VelmarHeight = 8000;
    r->TrigSlop = 1;
    std::fill(std::begin(r->ThresholdPos), std::end(r->ThresholdPos), 98);
    r->CaptureMode = 2;
    r->Rate = 2;
    r->Rate0 = 2;
    r->Rate1 = 2;
    for (int v = 0; v < kSettingsViews; ++v) {
        SettingsView &view = r->Views[v];
        view.ZoomAnchor = 2;
        view.ViewZoom = 5;
        // In file order: cursor A, cursor B, cursor T, screen, V1, V2 and the first name row. V1
        // and V2 start at 3, the least a shown view accepts.
        const int32_t positions[7] = {80, 560, 320, 0, 3, 3, 0};
        std::copy(positions, positions + 7, view.ViewPos);
        for (int row = 0; row < kSettingsRows; ++row)
            view.TrackName[row] = "Row" + std::to_string(row);
    }
    for (std::string &w : r->TriggerWords)
        w = "XXXXXXXX";
    r->DisplayTime = true;
    r->Internal = true;
    r->ViewShown[0] = "True";
    r->ViewShown[1] = "False";
    std::fill(std::begin(r->PodMode), std::end(r->PodMode), 1);
    r->TriggerSequence[0] = 1;
    r->TriggerQualifier = 3;
    for (int g = 0; g < 30; ++g) {
        r->Groups[g].Name = "Group" + std::to_string(g);
        r->Groups[g].TopBit = 7;
    }
    // The caller's change runs last, so it overrides the values set above.
    change(*r);
    return FormatSettings(*r);
}

// The settings file line by line in the order of its format, written here
// block by block on its own, with each value taken from the variable,
// control or check mark that holds the setting now; and which lines carry a
// value (the others are labels, empty lines and the spare block).
struct LaidOutFile {
    // The two lists run in parallel. Label and Value each add to both, so index i means file line
    // i + 1 in either of them.
    std::vector<std::string> lines;
    std::vector<bool> isValue;

    void Label(const std::string &text)
    {
        lines.push_back(text);
        isValue.push_back(false);
    }
    void Value(const std::string &text)
    {
        lines.push_back(text);
        isValue.push_back(true);
    }
    // A blank before a number that is not negative, a blank after it.
    static std::string Number(long long n) { return (n < 0 ? "" : " ") + std::to_string(n) + " "; }
    // Adds two lines, the label and below it the number. The overload that takes just a number
    // returns the text without adding a line.
    void Number(const std::string &label, long long n)
    {
        Label(label);
        Value(Number(n));
    }
    void Truth(const std::string &label, bool b)
    {
        Label(label);
        Value(b ? "True" : "False");
    }
    void Text(const std::string &label, const std::string &text)
    {
        Label(label);
        Value(text);
    }
};

// Reads the live variables and controls without going through CollectSettings or FormatSettings,
// so an error in those shows up as a difference. The order of the calls is the order of the file;
// moving one shifts every line below it.
LaidOutFile LayOutSettings(Velmar &main)
{
    Form2 &params = DefaultForm<Form2>();
    LaidOutFile f;
    f.Label("Model=Quintar");
    // In these two lines the name and the number share one line, so they go in as values and not
    // as label and value pairs.
    f.Value("AutoSavesetting=" + LaidOutFile::Number(AutoSaveSetting));
    f.Value("AutoLoadsetting=" + LaidOutFile::Number(AutoLoadSetting));
    f.Label("");
    // Window places are whole twips here, which a single writes as a number.
    f.Number("velmarleft", main.Left());
    f.Number("velmartop", main.Top());
    f.Number("velmarwidth", main.Width());
    f.Number("velmarheight", main.Height());
    f.Number("form2left", params.Left());
    f.Number("form2top", params.Top());
    f.Number("clock source", ClockSource);
    f.Number("TrigCh", TrigCh);
    f.Number("TrigSlop(chlogic)", TrigSlop[0]);
    f.Number("TrigWd1A", TrigWd1A);
    f.Number("TrigWd1B", TrigWd1B);
    f.Number("TrigWd2A", TrigWd2A);
    f.Number("TrigWd2B", TrigWd2B);
    f.Number("TrigWd3A", TrigWd3A);
    f.Number("TrigWd3B", TrigWd3B);
    f.Number("TrigWd4A", TrigWd4A);
    f.Number("TrigWd4B", TrigWd4B);
    for (int i = 0; i < 12; ++i)
        f.Number("v_tshd", ThresholdPos[i]);
    f.Label("");
    f.Number("Capture", CaptureMode);
    f.Number("Depth", Depth);
    // The rate is kept three times: the bar's position, then the choice in each of the two rate
    // lists, of which the current model uses one.
    f.Number("Rate", main.VScroll5->Value());
    f.Number("Rate0", params.Combo1[0].ListIndex());
    f.Number("Rate1", params.Combo1[1].ListIndex());
    f.Number("ABuflen", main.VScroll4->Value());
    static const char *const kPositions[7] = {"CursorA position", "CursorB position", "CursorT position",
                                              "Screen  position", "V1 position",      "V2  position",
                                              "Chname  position"};
    // Each view takes 358 lines: four numbers, seven positions and 168 row names, each with its
    // label.
    for (int v = 0; v < 4; ++v) {
        f.Number("object", ZoomAnchor[v]);
        f.Number("Zoom", ViewZoom[v]);
        f.Number("Adjaddr", BufferInfo[v][0]);
        f.Number("MAdjaddr", BufferInfoM[v]);
        for (int k = 0; k < 7; ++k)
            f.Number(kPositions[k], ViewPos[v][k]);
        for (int r = 0; r < 168; ++r)
            f.Text("Ch_D" + std::to_string(r), TrackName[v][r]);
    }
    f.Label("");
    for (int i = 0; i < 48; ++i)
        f.Number("User color " + std::to_string(i), UserColor[i]);
    // Collects the indexes of the saved colours: 54 + 8 + 8, and with 541 and 542 added below
    // there are 72.
    std::vector<int> colours;
    for (int i = 0; i <= 53; ++i)
        colours.push_back(i);
    for (int i = 423; i <= 430; ++i)
        colours.push_back(i);
    for (int i = 525; i <= 532; ++i)
        colours.push_back(i);
    for (int i : colours)
        f.Number("Scolor " + std::to_string(i), ColorTable[i]);
    f.Number("Scolor(541)", ColorTable[541]);
    f.Number("Scolor(542)", ColorTable[542]);
    f.Label("");
    f.Number("Trans32", Trans[32]);
    // The order is not ascending: index 32 comes first, then 36 to 39, 0 to 7 and 16 to 23. The
    // other entries of Trans are not written.
    for (int i : {36, 37, 38, 39, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23})
        f.Number("Trans " + std::to_string(i), Trans[i]);
    f.Label("");
    // Each of the 320 words has the same label, so a word can be told apart just by its place.
    for (int i = 0; i < 320; ++i)
        f.Text("Trigger word0", TriggerWords[i]);
    f.Truth("tool bar", main.mnuViewStatusBar->Checked());
    f.Truth("status bar", main.mnuViewStatusBar->Checked());
    f.Truth("time", main.displaytime->Checked());
    f.Truth("sample", main.displaysample->Checked());
    f.Truth("fre", main.displayFrequency->Checked());
    f.Truth("mnuInternal", main.mnuInternal[0].Checked());
    f.Truth("mnurising", main.mnurising[0].Checked());
    f.Truth("mnurising", main.mnurising[1].Checked());
    f.Truth("data2timing", main.data2timing->Checked());
    f.Truth("data2timingbyauto", main.data2timingbyauto->Checked());
    for (int v = 0; v < 4; ++v)
        f.Text("munTiming", ViewShown[v]);
    f.Truth("timingpersistence", main.timingpersistence->Checked());
    f.Truth("refreshscreen", main.refreshscreen->Checked());
    for (int i = 0; i < 20; ++i)
        f.Number("podmode", PodMode[i]);
    for (int i = 0; i < 16; ++i)
        f.Number("trigseq", TriggerSequence[i]);
    f.Number("tricount", TriggerCount);
    f.Number("ptrigcountermode", TriggerQualifier);
    f.Label("state");
    for (int g = 0; g < 30; ++g) {
        f.Value(GroupName[g]);
        f.Value(LaidOutFile::Number(GroupBase[g]));
        f.Value(LaidOutFile::Number(GroupTopBit[g]));
        for (int b = 0; b < 32; ++b)
            f.Value(LaidOutFile::Number(GroupChannel[g][b]));
    }
    // Two lines for each of the 16 columns, the hidden mark before the group, view by view.
    for (int v = 0; v < 4; ++v)
        for (int c = 0; c < 16; ++c) {
            f.Value(LaidOutFile::Number(StateColumnHidden[v][c]));
            f.Value(LaidOutFile::Number(StateColumnGroup[v][c]));
        }
    f.Value(LaidOutFile::Number(CurrentGroup[0]));
    f.Value(LaidOutFile::Number(CurrentMnemonicEntry));
    f.Truth("statedis", main.munsTATEview->Checked());
    // The entry is the outer loop although the variables have the table first. Each pair takes 34
    // lines: condition, text, 24 bits and 8 characters. The character index 32 * e + 8 * t + k
    // ends at 8160 + 24 + 7 = 8191.
    for (int e = 0; e < 256; ++e)
        for (int t = 0; t < 4; ++t) {
            f.Value(MnemonicCondition[t][e]);
            f.Value(MnemonicText[t][e]);
            for (int b = 0; b < 24; ++b)
                f.Value(LaidOutFile::Number(MnemonicConditionBits[t][e][b]));
            // The character bytes run in index order, eight after each entry.
            for (int k = 0; k < 8; ++k)
                f.Value(LaidOutFile::Number(MnemonicChars[32 * e + 8 * t + k]));
        }
    f.Number("pPatternMode", PatternOutputMode);
    f.Number("triggroup", GroupEditWord);
    // All 16 words of slot 0 come first, then those of slot 1, so the loops run against the index
    // order of the variables.
    for (int s = 0; s < 4; ++s)
        for (int w = 0; w < 16; ++w) {
            f.Value(LaidOutFile::Number(WordGroupSlot[w][s]));
            f.Value(WordGroupValue[w][s]);
        }
    for (int w = 0; w < 16; ++w)
        f.Value(LaidOutFile::Number(WordGroupRadix[w]));
    f.Label("searchgroup");
    for (int k = 0; k < 4; ++k) {
        f.Value(SearchWord[k]);
        f.Value(LaidOutFile::Number(SearchGroup[k]));
        f.Value(SearchGroupValue[k]);
    }
    f.Value(LaidOutFile::Number(SearchRadix[0]));
    for (int n = 0; n < 168; ++n)
        f.Value(ChannelName[n]);
    f.Value(LaidOutFile::Number(CurrentViewEdit));
    // Goes row by row and, within a row, through the ten views, with three lines for each. The
    // last source, for row 167 in view 9, is therefore the third line from the end of this block.
    for (int r = 0; r < 168; ++r)
        for (int v = 0; v < 10; ++v) {
            f.Value(LaidOutFile::Number(TrackSource[v][r]));
            f.Value(LaidOutFile::Number(TrackHidden[v][r]));
            f.Value(LaidOutFile::Number(TrackHeight[v][r]));
        }
    // These 202 lines hold no setting. They are entered as labels, so the check that each value
    // line has changed passes over them.
    for (int i = 0; i < 101; ++i) {
        f.Label("spare");
        f.Label(" 0 ");
    }
    return f;
}

// A number moved to `wish`, or one past it when it holds `wish` already.
template <class T> void Change(T &x, long long wish)
{
    x = static_cast<T>(static_cast<long long>(x) == wish ? wish + 1 : wish);
}
// For settings with two states; any value other than 0 becomes 0.
template <class T> void Flip(T &x) { x = static_cast<T>(x == 0 ? 1 : 0); }

// A text of `n` characters '0', '1' and 'X' that differs for every `seed`
// below 3^n.
std::string Pattern(int seed, int n)
{
    // Writes the seed in base 3 with the lowest digit first: seed 5 with n = 8 gives 5 % 3 = 2 and
    // then 1, so "X1000000". Eight places allow 6561 seeds, enough for the 320 trigger words.
    std::string s;
    for (int j = 0; j < n; ++j, seed /= 3)
        s.push_back("01X"[seed % 3]);
    return s;
}

// Moves every setting away from its start-up value: the window places and
// the rate and memory bars and lists through their controls, the marks
// through their menu items (the "&Refresh Screen" command leaves its mark
// alone, so that one is written), and the rest in their variables. The
// exclusive choices (Source, the data-set mapping) get their first
// non-default item; the second one is left to a later step.
void ChangeEverySetting(Velmar &main)
{
    Form2 &params = DefaultForm<Form2>();
    // The click goes through the menu item's own handler, which turns AutoSaveSetting from 0 to 1.
    main.mnuAutoSaveSetting->simulateClick();
    AutoLoadSetting = 3;
    main.Move(300, 150, 9000, 6000);
    params.setLeft(1200);
    params.setTop(2400);
    // This is the list the demo model does not use. It keeps 7 while the rate bar moves the other
    // list to 10, so a mix-up of the two lines would be seen.
    params.Combo1[0].setListIndex(7);
    main.VScroll5->setValue(10);
    // Position 2 is 256k, whose depth index is 3, so the saved position and the saved depth
    // differ.
    main.VScroll4->setValue(2);
    main.mnurising[0].simulateClick();
    main.mnuViewStatusBar->simulateClick();
    main.displaytime->simulateClick(); // "Display Time" off checks the other two
    main.data2timing->simulateClick();
    main.munTiming[1].simulateClick();
    main.munTiming[0].simulateClick();
    main.timingpersistence->simulateClick();
    main.refreshscreen->setChecked(true);
    main.munsTATEview->simulateClick();

    Change(TrigCh, 2);
    Flip(TrigSlop[0]);
    // The pointers let one loop give the eight words different values, 10, 13 and so on up to 31.
    int32_t *trigWd[8] = {&TrigWd1A, &TrigWd1B, &TrigWd2A, &TrigWd2B, &TrigWd3A, &TrigWd3B, &TrigWd4A, &TrigWd4B};
    for (int i = 0; i < 8; ++i)
        Change(*trigWd[i], 10 + 3 * i);
    for (int i = 0; i < 12; ++i)
        Change(ThresholdPos[i], 40 + 17 * i);
    Change(CaptureMode, 0);
    for (int v = 0; v < 4; ++v) {
        Change(ZoomAnchor[v], v);
        Change(ViewZoom[v], 8 + v);
        Change(BufferInfo[v][0], 62 + v);
        Change(BufferInfoM[v], -5 * (v + 1));
        // Every position in every view gets its own number, for example 1000 * 3 + 10 + 3 = 3013
        // for cursor T of view 1, so swapped positions or views are noticed.
        for (int k = 0; k < 6; ++k)
            Change(ViewPos[v][k], 1000 * (k + 1) + 10 * v + 3);
        // The seventh position counts rows, not samples, and gets a small number.
        Change(ViewPos[v][6], 10 + v);
        for (int r = 0; r < 168; ++r)
            TrackName[v][r] = "V" + std::to_string(v) + " row " + std::to_string(r) + (r == 3 ? ", clk" : "");
    }
    for (int i = 0; i < 48; ++i)
        Change(UserColor[i], 0x030201 * (i + 1));
    // The whole table is changed, not just the saved entries, and the wished values differ from
    // index to index. A line taken from a wrong index then does not match.
    for (int i = 0; i < 543; ++i)
        Change(ColorTable[i], 0x102030 + 5 * i);
    for (int i = 0; i < 40; ++i)
        Change(Trans[i], (7 * i + 1) % 250);
    for (int i = 0; i < 320; ++i)
        TriggerWords[i] = Pattern(i, 8);
    ViewShown[2] = "True"; // views this machine has no data set for
    ViewShown[3] = "False";
    for (uint8_t &mode : PodMode)
        Flip(mode);
    for (int i = 0; i < 16; ++i)
        Change(TriggerSequence[i], (5 * i + 2) % 16);
    Change(TriggerCount, 7);
    Change(TriggerQualifier, 1);
    for (int g = 0; g < 30; ++g) {
        GroupName[g] = "Bus " + std::to_string(g) + (g == 4 ? ", A" : "");
        Change(GroupBase[g], (g + 5) % 7);
        Change(GroupTopBit[g], (5 * g + 2) % 23);
        // The remainder leaves at most 158, so even the extra one that Change may add ends at 159.
        for (int b = 0; b < 32; ++b)
            Change(GroupChannel[g][b], (37 * g + 5 * b + 1) % 159);
    }
    for (int v = 0; v < 4; ++v)
        for (int c = 0; c < 16; ++c) {
            Flip(StateColumnHidden[v][c]);
            Change(StateColumnGroup[v][c], (3 * c + v + 1) % 29);
        }
    Change(CurrentGroup[0], 4);
    Change(CurrentMnemonicEntry, 9);
    for (int e = 0; e < 256; ++e)
        for (int t = 0; t < 4; ++t) {
            MnemonicCondition[t][e] = Pattern(4 * e + t, 24);
            MnemonicText[t][e] = "M" + std::to_string(e) + "." + std::to_string(t);
            for (int b = 0; b < 24; ++b)
                Change(MnemonicConditionBits[t][e][b], (e + 3 * t + 7 * b) % 200);
        }
    // The wished codes lie between 33 and 122, clear of control characters.
    for (int i = 0; i < 8192; ++i)
        Change(MnemonicChars[i], 33 + (7 * i) % 90);
    Change(PatternOutputMode, 1);
    Change(GroupEditWord, 3);
    for (int w = 0; w < 16; ++w) {
        for (int s = 0; s < 4; ++s) {
            Change(WordGroupSlot[w][s], (3 * s + w + 1) % 29);
            // The number counts through all 64 places, so word 3 in slot 2 gets "F35" and an
            // exchange of word and slot shows.
            WordGroupValue[w][s] = "F" + std::to_string(16 * s + w);
        }
        Flip(WordGroupRadix[w]);
    }
    for (int k = 0; k < 4; ++k) {
        SearchWord[k] = Pattern(1000 + k, 40);
        Change(SearchGroup[k], 20 + k);
        SearchGroupValue[k] = "1F" + std::to_string(k);
    }
    Flip(SearchRadix[0]);
    for (int n = 0; n < 168; ++n)
        ChannelName[n] = "Net " + std::to_string(n);
    Change(CurrentViewEdit, 1);
    for (int v = 0; v < 10; ++v)
        for (int r = 0; r < 168; ++r) {
            // Source, mark and height follow different rules, so the three lines of a cell cannot
            // be exchanged unnoticed across the block.
            Change(TrackSource[v][r], (7 * r + 3 * v) % 189);
            Flip(TrackHidden[v][r]);
            Change(TrackHeight[v][r], (r + 2 * v) % 5);
        }
}

// The lines of the file at `path` against the laid-out lines, each
// difference named by its line number and the label above it.
void ExpectFileLaidOut(const std::string &path, const LaidOutFile &want)
{
    std::string bytes, error;
    ASSERT_EQ(ReadSettingsBytes(path, bytes, error), SettingsReadResult::Ok) << path << " " << error;
    std::vector<std::string> got;
    // The bytes are cut by hand at CR LF, since reading by lines would also accept a bare LF. A
    // last line without its ending fails here.
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos) << "line " << got.size() + 1 << " does not end in CR LF";
        got.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    // A different number of lines ends the check at once; the loop below indexes both lists with
    // the same i.
    ASSERT_EQ(got.size(), want.lines.size()) << path;
    // Counts all differences but reports the first ten. One missing line would otherwise produce
    // tens of thousands of messages.
    int wrong = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want.lines[i] && ++wrong <= 10)
            ADD_FAILURE() << path << " line " << i + 1 << " (below \"" << (i > 0 ? want.lines[i - 1] : "") << "\"): \""
                          << got[i] << "\", set \"" << want.lines[i] << "\"";
    EXPECT_EQ(wrong, 0) << path;
}

// The values the controls and menu items took from the test's clicks and
// writes, by the label above them (and which of the lines of that label).
struct LabelledValue {
    const char *label;
    int occurrence;
    const char *value;
};
void ExpectMarksAndControls(const LaidOutFile &file, std::initializer_list<LabelledValue> values)
{
    for (const LabelledValue &want : values) {
        // The count goes up just on lines that equal the label, because && stops before seen++ on
        // the others. Occurrence 1 thus means the second line with that label.
        int seen = 0;
        std::size_t i = 0;
        while (i + 1 < file.lines.size() && !(file.lines[i] == want.label && seen++ == want.occurrence))
            ++i;
        // Reached with i at the end when the label is not there often enough; without this stop
        // the next line would read past the list.
        ASSERT_LT(i + 1, file.lines.size()) << want.label;
        EXPECT_EQ(file.lines[i + 1], want.value) << want.label << " #" << want.occurrence;
    }
}

// A file dialog answered with one path.
class ChosenPath : public FileChooser {
public:
    // Takes the place of the file dialog, so that the menu command runs through without a user.
    // What the request asks for is ignored.
    explicit ChosenPath(std::string p) : path(std::move(p)) {}
    std::string Choose(const FileDialogRequest &) override { return path; }
    std::string path;
};

} // namespace

TEST_F(StartedProgram, SavedSettingsComeBackWhenLoaded)
{
    Velmar &main = Start();
    const auto initial = Collected();
    ChangeSettings(main);
    const auto changed = Collected();
    const std::string path = (folder / "mine.ini").string();
    SaveSettings(path);
    // A failed save shows a box, so no box means that the file was written.
    ASSERT_EQ(boxes.count(), 0u);

    // Puts the start-up values back, so that the changed ones can come from nowhere but the file.
    ApplySettings(*initial);
    // Makes sure that the step before had an effect; otherwise the comparison after loading would
    // prove nothing.
    ASSERT_NE(FirstDifference(*Collected(), *changed), "");
    // Cleared here because a completed load has to set it to 1.
    ReArm = 0;
    LoadSettings(path);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(FirstDifference(*Collected(), *changed), "");
    EXPECT_EQ(ReArm, 1);

    // The windows, the Parameters window and the panel show the values.
    form1 &view0 = *TimingViews[0];
    EXPECT_EQ(view0.HScroll3->Value(), 1000);
    EXPECT_EQ(view0.Label6->Caption(), "1000");
    EXPECT_EQ(view0.Combo1->ListIndex(), 1);
    EXPECT_EQ(view0.Text1[3].Text(), "Clk, main");
    EXPECT_TRUE(main.munTiming[1].Checked());
    EXPECT_TRUE(TimingViews[1]->Visible());
    EXPECT_EQ(TimingViews[1]->Text1[0].Text(), " leading");
    Form2 &params = DefaultForm<Form2>();
    EXPECT_EQ(params.Combo2->ListIndex(), 2);
    EXPECT_EQ(params.Combo4->ListIndex(), 1);
    EXPECT_EQ(params.VScroll2[1].Value(), 120);
    EXPECT_EQ(main.Text3->Text(), "Normal");
    // The bar stood at entry 10 of list 1, and loading has to bring back the code of that entry,
    // not just the bar.
    EXPECT_EQ(RateCode, kRateList1[10].code);
    EXPECT_EQ(ABuflen, 131072);
    EXPECT_EQ(main.Text4->Text(), "128k");
    // The panel and the Parameters window each have a box for the first trigger word, and both
    // must be refreshed.
    EXPECT_EQ(main.Text6[0].Text(), "1010XXXX");
    EXPECT_EQ(params.Text2[0].Text(), "1010XXXX");
    EXPECT_TRUE(main.mnuAutoSaveSetting->Checked());
}

TEST_F(StartedProgram, ExitWritesEverySettingIntoTheStartFolder)
{
    Velmar &main = Start();
    ChangeSettings(main);
    main.fileexit->simulateClick();
    // The fixture records the program's end instead of carrying it out, so the variables can still
    // be read afterwards.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(boxes.count(), 0u);

    std::string bytes, error;
    ASSERT_EQ(ReadSettingsBytes(DefaultSettingsPath(), bytes, error), SettingsReadResult::Ok);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), kSettingsFileLines);
    auto written = std::make_unique<SettingsRecord>();
    SettingsError bad;
    // The file is read back with the program's own parser, which also checks the ranges. On
    // failure the line and the reason are printed.
    ASSERT_EQ(ParseSettings(bytes, *written, bad), SettingsParseResult::Ok) << bad.line << " " << bad.reason;
    EXPECT_EQ(FirstDifference(*written, *Collected()), "");
    // The palette is kept although the colour window was closed first.
    EXPECT_EQ(LoadedForm<Color>(), nullptr);
    EXPECT_EQ(written->UserColor[5], static_cast<int32_t>(tk::RGB(1, 2, 3)));

    // Every kind of setting was taken from where it lives.
    const SettingsRecord &w = *written;
    // The comparison above has CollectSettings on both sides and would miss a value collected from
    // the wrong place. These checks against the numbers set in ChangeSettings close that gap.
    EXPECT_EQ(w.AutoSaveSetting, 1);
    EXPECT_EQ(w.AutoLoadSetting, 3);
    EXPECT_EQ(w.VelmarLeft, 300.0f);
    EXPECT_EQ(w.VelmarWidth, 9000.0f);
    EXPECT_EQ(w.ClockSource, 2);
    EXPECT_EQ(w.TrigCh, 2);
    EXPECT_EQ(w.TrigWd[1], 7);
    EXPECT_EQ(w.ThresholdPos[1], 120);
    EXPECT_EQ(w.ThresholdPos[7], 33);
    EXPECT_EQ(w.CaptureMode, 1);
    EXPECT_EQ(w.Rate, 10);
    EXPECT_EQ(w.Rate1, 10);
    EXPECT_EQ(w.DepthPos, 1);
    EXPECT_EQ(w.Views[0].ViewPos[0], 1000);
    EXPECT_EQ(w.Views[0].ZoomAnchor, 1);
    EXPECT_EQ(w.Views[2].ViewPos[3], 4000);
    EXPECT_EQ(w.Views[3].ViewZoom, 9);
    EXPECT_EQ(w.Views[1].MAdjaddr, -5);
    EXPECT_EQ(w.Views[0].TrackName[3], "Clk, main");
    EXPECT_EQ(w.Views[1].TrackName[0], " leading");
    EXPECT_EQ(w.Scolor[7], static_cast<int32_t>(tk::RGB(9, 9, 9)));
    // Index 541 of the colour table comes last but one in the saved selection, before 542.
    EXPECT_EQ(w.Scolor[kSavedColorCount - 2], 5);
    EXPECT_EQ(w.TriggerWords[300], "0000000X");
    EXPECT_TRUE(w.DisplaySample);
    EXPECT_FALSE(w.DisplayTime);
    EXPECT_EQ(w.ViewShown[1], "True");
    EXPECT_TRUE(w.TimingPersistence);
    EXPECT_EQ(w.PodMode[19], 0);
    EXPECT_EQ(w.TriggerSequence[3], 4);
    EXPECT_EQ(w.TriggerCount, 7);
    EXPECT_EQ(w.TriggerQualifier, 1);
    EXPECT_EQ(w.Groups[4].Name, "Bus, A");
    EXPECT_EQ(w.Groups[4].TopBit, 3);
    EXPECT_EQ(w.Groups[4].Channel[0], 100);
    EXPECT_EQ(w.StateColumnGroup[2][5], 17);
    EXPECT_EQ(w.CurrentGroup, 4);
    EXPECT_EQ(w.CurrentMnemonicEntry, 9);
    EXPECT_TRUE(w.StateView);
    EXPECT_EQ(w.Mnemonics[10][2].Text, "\xC3\x84" "B");
    EXPECT_EQ(w.Mnemonics[255][3].ConditionBits[23], 49);
    EXPECT_EQ(w.MnemonicChars[100], 'Q');
    EXPECT_EQ(w.PatternOutputMode, 2);
    EXPECT_EQ(w.GroupEditWord, 3);
    // Slot 2 of word 3: the record has the slot first, the variable the word.
    EXPECT_EQ(w.WordGroupSlot[2][3], 20);
    EXPECT_EQ(w.WordGroupValue[2][3], "1F");
    EXPECT_EQ(w.WordGroupRadix[3], 1);
    EXPECT_EQ(w.SearchWord[1], std::string(40, '1'));
    EXPECT_EQ(w.SearchGroup[2], 5);
    EXPECT_EQ(w.SearchRadix, 1);
    EXPECT_EQ(w.ChannelName[2], "Z\xC3\xA4hler");
    EXPECT_EQ(w.CurrentViewEdit, 1);
    EXPECT_EQ(w.TrackSource[9][100], 31);
    EXPECT_EQ(w.TrackHidden[0][10], 1);
    EXPECT_EQ(w.TrackHeight[5][5], 5);
}

// Every setting the program has is moved away from its start-up value and
// written, once by "Save Setting As" and once more at exit after the other
// items of the exclusive choices were taken; each file holds, line by line,
// what was set, where the layout puts it.
TEST_F(StartedProgram, EverySettingIsWrittenWhereTheLayoutPutsIt)
{
    Velmar &main = Start();
    // The state before any change is kept for the last check, which needs to know what each line
    // held at start-up.
    const LaidOutFile startUp = LayOutSettings(main);
    ASSERT_EQ(startUp.lines.size(), static_cast<std::size_t>(kSettingsFileLines));

    ChangeEverySetting(main);
    const LaidOutFile first = LayOutSettings(main);
    // The layout takes its values from the same controls that the clicks should have changed.
    // Literal values show that the clicks really worked; without them a dead menu item would agree
    // with itself.
    ExpectMarksAndControls(first, {{"velmarleft", 0, " 300 "},
                                   {"velmartop", 0, " 150 "},
                                   {"velmarwidth", 0, " 9000 "},
                                   {"velmarheight", 0, " 6000 "},
                                   {"form2left", 0, " 1200 "},
                                   {"form2top", 0, " 2400 "},
                                   {"clock source", 0, " 1 "},
                                   {"Depth", 0, " 3 "},
                                   {"Rate", 0, " 10 "},
                                   {"Rate0", 0, " 7 "},
                                   {"Rate1", 0, " 10 "},
                                   {"ABuflen", 0, " 2 "},
                                   {"tool bar", 0, "True"},
                                   {"status bar", 0, "True"},
                                   {"time", 0, "False"},
                                   {"sample", 0, "True"},
                                   {"fre", 0, "True"},
                                   {"mnuInternal", 0, "False"},
                                   {"mnurising", 0, "True"},
                                   {"mnurising", 1, "False"},
                                   {"data2timing", 0, "True"},
                                   {"data2timingbyauto", 0, "False"},
                                   {"munTiming", 0, "False"},
                                   {"munTiming", 1, "True"},
                                   {"timingpersistence", 0, "True"},
                                   {"refreshscreen", 0, "True"},
                                   {"statedis", 0, "True"}});
    EXPECT_EQ(first.lines[1], "AutoSavesetting= 1 ");
    ChosenPath chooser((folder / "all.ini").string());
    // The chooser is a local object, so the previous one is put back right after the click and
    // before this one goes out of scope.
    FileChooser *previous = SetFileChooser(&chooser);
    main.mnuSaveSetting->simulateClick();
    SetFileChooser(previous);
    EXPECT_EQ(boxes.count(), 0u);
    ExpectFileLaidOut(chooser.path, first);

    // Source and data-set mapping each allow one choice at a time. The second item of each cannot
    // be on in the first file, so it needs this second round.
    main.mnurising[1].simulateClick(); // "&Falling"
    main.data2timingbyauto->simulateClick();
    // Taken before the exit click, because the layout reads controls of open windows.
    const LaidOutFile second = LayOutSettings(main);
    ExpectMarksAndControls(second, {{"clock source", 0, " 2 "},
                                    {"mnuInternal", 0, "False"},
                                    {"mnurising", 0, "False"},
                                    {"mnurising", 1, "True"},
                                    {"data2timing", 0, "False"},
                                    {"data2timingbyauto", 0, "True"}});
    main.fileexit->simulateClick();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(boxes.count(), 0u);
    ExpectFileLaidOut(DefaultSettingsPath(), second);

    // Each value line held something else at start-up in one of the two.
    for (std::size_t i = 0; i < startUp.lines.size(); ++i)
        if (startUp.isValue[i])
            EXPECT_TRUE(first.lines[i] != startUp.lines[i] || second.lines[i] != startUp.lines[i])
                << "line " << i + 1 << " below \"" << startUp.lines[i - 1] << "\" kept \"" << startUp.lines[i] << "\"";
}

TEST_F(StartedProgram, StartUpRestoresTheDefaultFileWrittenWithAutoSave)
{
    std::ofstream(folder / "Quintar.ini", std::ios::binary) << StartLikeFile([](SettingsRecord &r) {
        r.AutoSaveSetting = 1;
        r.CaptureMode = 1;
        r.Views[0].ViewPos[0] = 1234;
        r.Views[0].ViewZoom = 12;
        r.Views[0].TrackName[0] = "Addr, low";
        r.ThresholdPos[0] = 128;
        r.TriggerWords[2] = "11110000";
        r.DepthPos = 1;
    });
    Velmar &main = Start();
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(AutoSaveSetting, 1);
    EXPECT_TRUE(main.mnuAutoSaveSetting->Checked());
    form1 &view0 = *TimingViews[0];
    EXPECT_EQ(view0.HScroll3->Value(), 1234);
    EXPECT_EQ(view0.Combo2->ListIndex(), 11);   // lowered to the zoom limit of 128k
    EXPECT_EQ(view0.Text1[0].Text(), "Addr, low");
    EXPECT_EQ(DefaultForm<Form2>().Combo4->ListIndex(), 1);
    EXPECT_EQ(main.Text3->Text(), "Normal");
    EXPECT_EQ(main.Text4->Text(), "128k");
    // Threshold position 128 stands for zero. As the number format prints no digit for 0, just the
    // point is left before the unit.
    EXPECT_EQ(main.Text1->Text(), ".mV");
    EXPECT_EQ(main.Text6[2].Text(), "11110000");
}

TEST_F(StartedProgram, WithoutAutoSaveTheStartUpTakesTheFirstThreeLines)
{
    // AutoSaveSetting stays 0 here, which keeps the start-up from applying the rest of the file.
    const std::string text = StartLikeFile([](SettingsRecord &r) {
        r.AutoLoadSetting = 7;
        r.CaptureMode = 1;
        r.Views[0].ViewPos[0] = 1234;
    });
    std::ofstream(folder / "Quintar.ini", std::ios::binary) << text;
    Velmar &main = Start();
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(AutoLoadSetting, 7);
    EXPECT_FALSE(main.mnuAutoSaveSetting->Checked());
    EXPECT_EQ(CaptureMode, 2);
    EXPECT_EQ(TimingViews[0]->HScroll3->Value(), 80);

    // The same file chosen under its full name is read in full.
    LoadSettings((folder / "Quintar.ini").string());
    // A load asked for by path does not depend on AutoSaveSetting, so now the values 1 and 1234
    // arrive.
    EXPECT_EQ(CaptureMode, 1);
    EXPECT_EQ(TimingViews[0]->HScroll3->Value(), 1234);
}

TEST_F(StartedProgram, DamagedFilesAreRefusedAndChangeNothing)
{
    Start();
    // The reference for every case below: a refused file must leave the collected settings equal
    // to this.
    const auto before = Collected();
    std::vector<std::string> lines;
    {
        std::istringstream in(FormatSettings(*before));
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
    }
    // Builds the text of a file with one line replaced. The line number counts from 1, and 0
    // replaces nothing. A smaller keep cuts the file short, so keeping 2000 lines makes 2001 the
    // first one missing.
    const auto damaged = [&lines](int line, const std::string &text, int keep = kSettingsFileLines) {
        std::vector<std::string> copy(lines.begin(), lines.begin() + keep);
        if (line > 0)
            copy[static_cast<std::size_t>(line - 1)] = text;
        std::string bytes;
        for (const std::string &l : copy)
            bytes += l + "\n";
        return bytes;
    };
    const struct {
        std::string bytes;
        // The expected part of the message. Line numbers follow the layout: 18 is the value below
        // "clock source", 79 the zoom of the first view, and 2544 the top bit of the first group,
        // two lines below its name.
        std::string message;
    } kCases[] = {
        {damaged(1, "Model=Other"), "Model or Version not match!!"},
        {damaged(2, "AutoSavesetting= 5 "), "Line 2: value out of range"},
        {damaged(0, "", 2000), "Line 2001: the file ends before this line"},
        {damaged(79, " 13 "), "Line 79: value out of range"},                      // zoom index
        {damaged(18, " 5,5 "), "Line 18: not a whole number"},                     // clock source
        {damaged(2542 + 2, " 30 "), "Line 2544: value out of range"},              // group top bit
        {damaged(kSettingsReadLines - 2, " 200 "), "Line 43908: value out of range"},   // a track source
        {std::string(), "Model or Version not match!!"},
    };
    const std::string path = (folder / "damaged.ini").string();
    for (const auto &c : kCases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        // Emptied for each case, so that box 0 belongs to the file just loaded.
        boxes.clear();
        ReArm = 0;
        LoadSettings(path);
        ASSERT_EQ(boxes.count(), 1u) << c.message;
        EXPECT_NE(boxes.at(0).text.find(c.message), std::string::npos) << boxes.at(0).text;
        // Messages about a line must also name the file. The message about the model is checked
        // for its text alone.
        if (c.message.rfind("Line", 0) == 0) {
            EXPECT_NE(boxes.at(0).text.find(path), std::string::npos) << boxes.at(0).text;
        }
        // The bad line may come near the end, as with 43908. Nothing changed even then shows that
        // no earlier value was applied before the error was found.
        EXPECT_EQ(FirstDifference(*Collected(), *before), "") << c.message;
        EXPECT_EQ(ReArm, 0);
    }
    // A missing file changes nothing and says nothing.
    boxes.clear();
    LoadSettings((folder / "none.ini").string());
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(StartedProgram, AFailedSaveShowsAMessageAndKeepsThePreviousFile)
{
    Velmar &main = Start();
    // The folder "missing" does not exist, so the file cannot be created.
    SaveSettings((folder / "missing" / "x.ini").string());
    ASSERT_EQ(boxes.count(), 1u);
    // rfind with start 0 matches at the beginning or not at all, so the message has to open with
    // this text.
    EXPECT_EQ(boxes.at(0).text.rfind("Settings file not saved: " + (folder / "missing" / "x.ini").string(), 0), 0u);

    // At exit, with the disk full.
    std::ofstream(folder / "Quintar.ini", std::ios::binary) << "previous";
    // Writing past the file size limit raises this signal, which by default ends the process. When
    // it is ignored, the write call fails with an error that the program can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // 4096 bytes are far fewer than the settings need, so the write breaks off partway. Just the
    // soft limit is lowered; the hard one stays, so the old value can be set again.
    rlimit limit{4096, previous.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    boxes.clear();
    main.fileexit->simulateClick();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // The program still ends although the save failed; the user is told in one box.
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.at(0).text.find("Settings file not saved"), std::string::npos);
    std::ifstream in(folder / "Quintar.ini", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The broken-off write must not have touched the old file.
    EXPECT_EQ(kept, "previous");
}

TEST_F(StartedProgram, AnOpenColourWindowShowsTheLoadedPalette)
{
    Start();
    auto record = Collected();
    // Changed in the record and not in UserColor, so the new colour reaches the program through
    // the file alone.
    record->UserColor[7] = static_cast<int32_t>(tk::RGB(10, 20, 30));
    const std::string path = Write(*record, "palette.ini");
    // Asking for the default form creates the colour window. It has to exist before the load,
    // because the test is about refreshing a window that is already there.
    Color &palette = DefaultForm<Color>();
    LoadSettings(path);
    EXPECT_EQ(UserColor[7], static_cast<int32_t>(tk::RGB(10, 20, 30)));
    EXPECT_EQ(palette.CommandColor[7].BackColor(), tk::RGB(10, 20, 30));
}
