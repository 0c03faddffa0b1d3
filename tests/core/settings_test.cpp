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
#include "core/state.h"
#include "core/trigword.h"
#include "dialogs/color.h"
#include "dialogs/form2.h"
#include "dialogs/grouptables.h"
#include "dialogs/trigedit.h"
#include "tools/search.h"
#include "views/form1.h"
#include "views/viewstate.h"
#include "dialogs/color_form.h"
#include "core/settings_forms.h"

using namespace quintar;
using quintar::testing::FirstDifference;
using quintar::testing::StartedProgram;

namespace {

// Changes settings of every kind, through the controls where the user would.
void ChangeSettings(Velmar &main)
{
    Form2 &params = DefaultForm<Form2>();
    AutoSaveSetting = 1;
    AutoLoadSetting = 3;
    main.Move(300, 150, 9000, 6000);
    params.Combo2->setListIndex(2);           // external falling
    TrigCh = 2;
    TrigWd1B = 7;
    params.VScroll2[1].setValue(120);
    ThresholdPos[7] = 33;
    main.VScroll3->setValue(1);               // "Normal"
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
    TrackName[0][3] = "Clk, main";
    TrackName[1][0] = " leading";
    ChannelName[2] = "Z\xC3\xA4hler";
    UserColor[5] = static_cast<int32_t>(tk::RGB(1, 2, 3));
    ColorTable[7] = static_cast<int32_t>(tk::RGB(9, 9, 9));
    ColorTable[541] = 5;
    TriggerWords[0] = "1010XXXX";
    TriggerWords[300] = "0000000X";
    main.displaysample->setChecked(true);
    main.displaytime->setChecked(false);
    main.SetTimingShown(1, true);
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
    MnemonicText[2][10] = "\xC3\x84" "B";
    MnemonicConditionBits[3][255][23] = 49;
    MnemonicChars[100] = 'Q';
    PatternOutputMode = 2;
    GroupEditWord = 3;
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
    change(*r);
    return FormatSettings(*r);
}

} // namespace

TEST_F(StartedProgram, SavedSettingsComeBackWhenLoaded)
{
    Velmar &main = Start();
    const auto initial = Collected();
    ChangeSettings(main);
    const auto changed = Collected();
    const std::string path = (folder / "mine.ini").string();
    SaveSettings(path);
    ASSERT_EQ(boxes.count(), 0u);

    ApplySettings(*initial);
    ASSERT_NE(FirstDifference(*Collected(), *changed), "");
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
    EXPECT_EQ(RateCode, kRateList1[10].code);
    EXPECT_EQ(ABuflen, 131072);
    EXPECT_EQ(main.Text4->Text(), "128k");
    EXPECT_EQ(main.Text6[0].Text(), "1010XXXX");
    EXPECT_EQ(params.Text2[0].Text(), "1010XXXX");
    EXPECT_TRUE(main.mnuAutoSaveSetting->Checked());
}

TEST_F(StartedProgram, ExitWritesEverySettingIntoTheStartFolder)
{
    Velmar &main = Start();
    ChangeSettings(main);
    main.fileexit->simulateClick();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(boxes.count(), 0u);

    std::string bytes, error;
    ASSERT_EQ(ReadSettingsBytes(DefaultSettingsPath(), bytes, error), SettingsReadResult::Ok);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), kSettingsFileLines);
    auto written = std::make_unique<SettingsRecord>();
    SettingsError bad;
    ASSERT_EQ(ParseSettings(bytes, *written, bad), SettingsParseResult::Ok) << bad.line << " " << bad.reason;
    EXPECT_EQ(FirstDifference(*written, *Collected()), "");
    // The palette is kept although the colour window was closed first.
    EXPECT_EQ(LoadedForm<Color>(), nullptr);
    EXPECT_EQ(written->UserColor[5], static_cast<int32_t>(tk::RGB(1, 2, 3)));

    // Every kind of setting was taken from where it lives.
    const SettingsRecord &w = *written;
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
    EXPECT_EQ(main.Text1->Text(), ".mV");
    EXPECT_EQ(main.Text6[2].Text(), "11110000");
}

TEST_F(StartedProgram, WithoutAutoSaveTheStartUpTakesTheFirstThreeLines)
{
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
    EXPECT_EQ(CaptureMode, 1);
    EXPECT_EQ(TimingViews[0]->HScroll3->Value(), 1234);
}

TEST_F(StartedProgram, DamagedFilesAreRefusedAndChangeNothing)
{
    Start();
    const auto before = Collected();
    std::vector<std::string> lines;
    {
        std::istringstream in(FormatSettings(*before));
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
    }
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
        boxes.clear();
        ReArm = 0;
        LoadSettings(path);
        ASSERT_EQ(boxes.count(), 1u) << c.message;
        EXPECT_NE(boxes.at(0).text.find(c.message), std::string::npos) << boxes.at(0).text;
        if (c.message.rfind("Line", 0) == 0) {
            EXPECT_NE(boxes.at(0).text.find(path), std::string::npos) << boxes.at(0).text;
        }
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
    SaveSettings((folder / "missing" / "x.ini").string());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.at(0).text.rfind("Settings file not saved: " + (folder / "missing" / "x.ini").string(), 0), 0u);

    // At exit, with the disk full.
    std::ofstream(folder / "Quintar.ini", std::ios::binary) << "previous";
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limit{4096, previous.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    boxes.clear();
    main.fileexit->simulateClick();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.at(0).text.find("Settings file not saved"), std::string::npos);
    std::ifstream in(folder / "Quintar.ini", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "previous");
}

TEST_F(StartedProgram, AnOpenColourWindowShowsTheLoadedPalette)
{
    Start();
    auto record = Collected();
    record->UserColor[7] = static_cast<int32_t>(tk::RGB(10, 20, 30));
    const std::string path = Write(*record, "palette.ini");
    Color &palette = DefaultForm<Color>();
    LoadSettings(path);
    EXPECT_EQ(UserColor[7], static_cast<int32_t>(tk::RGB(10, 20, 30)));
    EXPECT_EQ(palette.CommandColor[7].BackColor(), tk::RGB(10, 20, 30));
}
