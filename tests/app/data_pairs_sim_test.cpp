// Data pairs end to end: the program started offscreen against four
// simulated boards of code 15, each byte group of each board a signal of
// its own. A capture is saved with "Save Data As" after a setting changed,
// the data set is filled with other bytes, and "Load Data" of the pair must
// give back what the capture showed: the same text export, the settings the
// samples were captured with, the same trigger offset.
#include <gtest/gtest.h>

#include "support/board_export.h"
#include "support/boards_fixture.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/acquisition.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/settingsfile.h"
#include "core/state.h"
#include "dialogs/mode_form.h"
#include "tools/filechooser.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

constexpr int kSignal = 300000;

uint8_t Signal(int b, int k, int n) { return static_cast<uint8_t>(n * 3 + n / 251 + 0x29 * (k + 5 * b) + 1); }

std::string FileBytes(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataPairs : public testing_support::BoardsFixture {
public:
    void SetUp() override
    {
        testing_support::BoardsFixture::SetUp();
        AnswerFileDialogs();
        PlantEveryLane(kSignal, Signal);
        SingleCaptures();
    }

    std::string Path(const std::string &name) const { return (folder / name).string(); }
    void SaveAs(const std::string &name)
    {
        chooser.path = Path(name);
        main->mnuFileSaveAs->simulateClick();
    }
    // The data set of view 0 overwritten with other bytes, then Load Data.
    void ClearAndLoad(const std::string &name)
    {
        const int32_t d = ViewBuffer[CurView];
        std::fill(CaptureData.DataSet(d), CaptureData.DataSet(d) + kDataSetBytes, uint8_t{0xEE});
        chooser.path = Path(name);
        main->mnuFileOpen->simulateClick();
    }
    std::vector<std::string> Export(int b) { return testing_support::ExportLines(*main, chooser, folder, b); }
    // Boards 1 and 2, which both layouts place differently.
    std::vector<std::string> Exports() { return Join(Export(0), Export(1)); }
    static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string> &b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    SettingsRecord Companion(const std::string &name)
    {
        SettingsRecord r;
        SettingsError error;
        EXPECT_EQ(ParseSettings(FileBytes(folder / name), r, error), SettingsParseResult::Ok) << error.reason;
        return r;
    }

    using testing_support::BoardsFixture::main;
    using testing_support::BoardsFixture::Panel;

};

// A capture, a change of the settings its samples depend on, Save Data As
// and Load Data: every sample and the settings it was captured with come
// back. Each case names the setting changed and what must come back.
struct Scenario {
    const char *name;
    int ratePos, depthPos;                    // the capture's
    std::function<void(DataPairs &)> before;  // set before the capture
    std::function<void(DataPairs &)> change;  // after it, before the save
    int32_t rateCode;                         // what the load brings back
    int32_t length;
    uint8_t clock;
};

} // namespace

TEST_F(DataPairs, ASaveAfterASettingChangedLoadsBackAsCaptured)
{
    const auto nothing = [](DataPairs &) {};
    const std::vector<Scenario> scenarios = {
        // Rate list 1 (codes 0, 2, 4 to 33): position 5 is code 7, position 8 code 10.
        {"rate by its list position", 5, 1, nothing, [](DataPairs &t) { t.Panel(8, 1); }, 7, 131072, 0},
        {"256k, then 8k", 3, 2, nothing, [](DataPairs &t) { t.Panel(3, 0); }, 5, 262144, 0},
        {"32k at rate code 0, then a pod to pattern output", 0, 0, nothing,
         [](DataPairs &t) {
             t.main->pod->simulateClick();
             mode &dialog = *LoadedForm<mode>();
             dialog.Combo1[3].simulatePick(0); // board 2, channels 0-15
             dialog.Command2->simulatePress();
             ASSERT_EQ(PodMode[5], 0);
             UnloadForm<mode>();
         },
         0, 32768, 0},
        {"external rising, then internal", 3, 0, [](DataPairs &t) { t.main->mnurising[0].simulateClick(); },
         [](DataPairs &t) { t.main->mnuInternal[0].simulateClick(); }, 5, 8192, 1},
        {"internal, then external falling", 3, 0, nothing, [](DataPairs &t) { t.main->mnurising[1].simulateClick(); }, 5,
         8192, 0},
        {"512k, then external", 0, 1, nothing, [](DataPairs &t) { t.main->mnurising[0].simulateClick(); }, 0, 524288, 0},
    };
    int n = 0;
    for (const Scenario &s : scenarios) {
        SCOPED_TRACE(s.name);
        main->mnuInternal[0].simulateClick();
        Panel(s.ratePos, s.depthPos);
        s.before(*this);
        for (int i = 0; i < 20; ++i)
            PodMode[i] = 1;
        CaptureOnce();
        const int32_t d = ViewBuffer[0];
        const int32_t offset = BufferInfo[d][0];
        const std::vector<std::string> lines = Exports();
        ASSERT_GT(lines.size(), 2u);
        s.change(*this);
        const std::string name = "pair" + std::to_string(++n);
        SaveAs(name + ".dso");
        // The companion names the capture's rate by its list position and
        // the capture's depth.
        const SettingsRecord companion = Companion(name + ".cfg");
        EXPECT_EQ(companion.Rate, s.ratePos);
        EXPECT_EQ(companion.DepthPos, s.depthPos);

        // Another capture at other settings between, then the load.
        Panel(10, 0);
        main->mnuInternal[0].simulateClick();
        ClearAndLoad(name + ".dso");
        EXPECT_EQ(RateCode, s.rateCode);
        EXPECT_EQ(main->VScroll5->Value(), s.ratePos);
        EXPECT_EQ(main->VScroll4->Value(), s.depthPos);
        EXPECT_EQ(ABuflen, s.length);
        EXPECT_EQ(ClockSource, s.clock);
        EXPECT_EQ(main->mnuInternal[0].Checked(), s.clock == 0);
        EXPECT_EQ(main->mnurising[0].Checked(), s.clock == 1);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(PodMode[i], 1) << "lane " << i;
        EXPECT_EQ(BufferInfo[d][0], offset);
        EXPECT_TRUE(Exports() == lines) << "the export differs after the load";

        // A loaded pair keeps its origin too: saved again after another
        // change, it still loads back whole.
        Panel(12, 2);
        SaveAs(name + "b.dso");
        ClearAndLoad(name + "b.dso");
        EXPECT_EQ(RateCode, s.rateCode);
        EXPECT_TRUE(Exports() == lines) << "the export differs after the second load";
    }
}

// The companion of a capture at the last entry of the long rate list keeps
// the short list's position inside that list; every line the capture's
// origin does not change is the one "Save Setting As" writes.
TEST_F(DataPairs, TheCompanionChangesOnlyWhatTheSamplesNeed)
{
    Panel(26, 0);
    ASSERT_EQ(RateCode, 33);
    // A capture at one sample a second would take minutes: its download is
    // recorded as the acquisition records it.
    RecordDataSet(ViewBuffer[0], ArmCapture(ClockSource, RateCode));
    main->mnurising[0].simulateClick(); // only the clock changes
    SaveAs("slow.dso");
    chooser.path = Path("plain.ini");
    main->mnuSaveSetting->simulateClick();
    const SettingsRecord companion = Companion("slow.cfg");
    const SettingsRecord plain = Companion("plain.ini");
    EXPECT_EQ(companion.Rate, 26);
    EXPECT_EQ(companion.Rate1, plain.Rate1);
    EXPECT_EQ(companion.Rate0, plain.Rate0);
    EXPECT_LE(companion.Rate0, kRateList0Count - 1);
    EXPECT_EQ(companion.ClockSource, 0);
    EXPECT_EQ(plain.ClockSource, 1);
    // Apart from the clock lines the two files are the same.
    SettingsRecord same = companion;
    same.ClockSource = plain.ClockSource;
    same.Internal = plain.Internal;
    same.Rising[0] = plain.Rising[0];
    same.Rising[1] = plain.Rising[1];
    EXPECT_EQ(FormatSettings(same), FormatSettings(plain));

    // The rate changed too: the companion names position 26 in the long
    // list and the short list's last entry, 25.
    Panel(3, 1);
    SaveAs("slow2.dso");
    const SettingsRecord moved = Companion("slow2.cfg");
    EXPECT_EQ(moved.Rate, 26);
    EXPECT_EQ(moved.Rate1, 26);
    EXPECT_EQ(moved.Rate0, kRateList0Count - 1);
    ClearAndLoad("slow2.dso");
    EXPECT_EQ(RateCode, 33);
    EXPECT_EQ(main->VScroll5->Value(), 26);
}

// "Save Data As" writes the data set the view shows, with that data set's
// own origin: here the last one, shown by view 1.
TEST_F(DataPairs, TheViewsOwnDataSetIsSavedWithItsOrigin)
{
    ViewBuffer[0] = LastBuffer;
    Panel(5, 1);
    CaptureOnce();
    ASSERT_NE(CaptureData.Origin(LastBuffer), nullptr);
    const std::vector<std::string> lines = Exports();
    Panel(3, 0);
    SaveAs("last.dso");
    ClearAndLoad("last.dso");
    EXPECT_EQ(RateCode, 7);
    EXPECT_EQ(ABuflen, 131072);
    EXPECT_TRUE(Exports() == lines);
}

// A pair whose data file cannot be written leaves the pair that was there
// byte for byte, says why once, and the earlier pair still loads.
TEST_F(DataPairs, AFailedDataFileKeepsTheEarlierPair)
{
    Panel(3, 2);
    CaptureOnce();
    const std::vector<std::string> lines = Exports();
    SaveAs("a.dso");
    const std::string cfg = FileBytes(folder / "a.cfg"), dso = FileBytes(folder / "a.dso");
    ASSERT_EQ(dso.size(), 24u * 262144);

    Panel(5, 1);
    CaptureOnce();
    // The process may write files a little longer than the companion: it
    // fits, the data file (24 planes of 128k) does not.
    ASSERT_LT(cfg.size() + 4096, 24u * 131072);
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = cfg.size() + 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    boxes.clear();
    SaveAs("a.dso");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    std::vector<std::string> texts;
    for (std::size_t i = 0; i < boxes.count(); ++i)
        if (boxes.at(i).text.find("Overwrite") == std::string::npos)
            texts.push_back(boxes.at(i).text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Data file not saved: " + Path("a.dso") + "\n" + std::strerror(EFBIG));
    EXPECT_EQ(FileBytes(folder / "a.cfg"), cfg);
    EXPECT_EQ(FileBytes(folder / "a.dso"), dso);
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left over: " << entry.path();

    ClearAndLoad("a.dso");
    EXPECT_EQ(ABuflen, 262144);
    EXPECT_EQ(RateCode, 5);
    EXPECT_TRUE(Exports() == lines);
}

// A pair saved from one view's data set and loaded into another's shows
// what was saved; the other data sets keep their offsets, and a settings
// load moves no data.
TEST_F(DataPairs, OffsetsTravelWithTheirDataSet)
{
    main->data2timing->simulateClick(); // Timing > "Data1-n to timing by point"
    ASSERT_EQ(Data2Timing, 1);
    main->munTiming[1].simulateClick();
    Panel(3, 0);
    for (int v : {0, 1}) {
        CurView = v;
        CaptureOnce();
    }
    ASSERT_EQ(ViewBuffer[1], 1);
    BufferInfo[0][0] = 62;
    BufferInfo[1][0] = 10;

    CurView = 1;
    const std::vector<std::string> lines = Exports();
    SaveAs("two.dso");
    CurView = 0;
    ClearAndLoad("two.dso");
    EXPECT_EQ(BufferInfo[0][0], 10);
    EXPECT_EQ(BufferInfo[1][0], 10);
    EXPECT_TRUE(Exports() == lines);

    // Load Setting of a file saved while data set 0 had another offset and
    // another rate was chosen: the rate comes back, the offsets stay.
    BufferInfo[0][0] = 62;
    chooser.path = Path("then.ini");
    main->mnuSaveSetting->simulateClick();
    BufferInfo[0][0] = 10;
    const std::vector<std::string> now = Exports();
    Panel(5, 0);
    ASSERT_EQ(RateCode, 7);
    boxes.clear();
    chooser.path = Path("then.ini");
    main->mnuLoadSetting->simulateClick();
    EXPECT_EQ(boxes.count(), 0u) << boxes.at(0).text;
    EXPECT_EQ(RateCode, 5) << "the settings file is loaded";
    EXPECT_EQ(BufferInfo[0][0], 10);
    EXPECT_EQ(BufferInfo[1][0], 10);
    EXPECT_TRUE(Exports() == now);
}

// The start-up pattern, saved at 500MSa, internal clock, 512k, where the
// per-board layout has no room for its D15-D8 and D31-D24: it is saved
// whole and packed, with the next slower rate at 256k, and reads back as it
// was shown, less its sample 0: at that rate the boards interleave two
// ways, and such a capture never holds sample 0, so a pair with those
// settings reads back without it.
TEST_F(DataPairs, TheStartUpPatternSurvivesASaveAtAnySettings)
{
    ASSERT_EQ(CaptureData.Origin(0), nullptr);
    Panel(0, 1);
    ASSERT_EQ(ABuflen, 524288);
    std::vector<std::string> lines = Exports();
    ASSERT_EQ(lines.size(), 2u * (262144 + 1)) << "the pattern holds one plane";
    SaveAs("pattern.dso");
    ClearAndLoad("pattern.dso");
    EXPECT_EQ(RateCode, 2);
    EXPECT_EQ(ABuflen, 262144);
    EXPECT_FALSE(CaptureData.PerBoard(0));
    // Each board's export loses its line of position 0, the one after its header.
    lines.erase(lines.begin() + 262144 + 2);
    lines.erase(lines.begin() + 1);
    EXPECT_TRUE(Exports() == lines);
}
