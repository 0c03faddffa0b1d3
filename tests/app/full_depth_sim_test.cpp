// The deepest captures end to end: the program started offscreen against four
// simulated boards of code 15, at rate code 0 ("500MSa") and the second
// memory position, with a signal on boards 1 and 2 in which every byte group
// and every sample differs from its neighbours and from the sample 262,144
// further on. Boards 3 and 4 stay 0.
//
// With the internal clock the boards spread each kept byte group (D7-D0,
// D23-D16, D39-D32) over four banks and the download holds 524,288 samples
// of it in two planes; D15-D8 and D31-D24 are not captured. With an external
// clock each byte group lies in one plane of 262,144 samples, and the depth
// says so ("256k"). Every reader (cursor levels, text export, data files)
// must show each sample as the channel it belongs to, and nothing past the
// samples a byte group holds.
#include <gtest/gtest.h>

#include "support/board_export.h"
#include "support/boards_fixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/state.h"
#include "dialogs/mode_form.h"
#include "tools/filechooser.h"
#include "tools/search.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

constexpr int64_t kGroupPlane = 262144; // samples in one plane
constexpr int kSignal = 2 * 262144 + 1024;

// Byte group k of board b (0 or 1) at capture sample n; the others hold 0.
uint8_t Signal(int b, int k, int64_t n)
{
    if (b > 1 || n < 0 || n >= kSignal)
        return 0;
    return static_cast<uint8_t>(n * 7 + (n >> 18) * 0x5B + 0x21 * (k + 5 * b) + 1);
}

class FullDepth : public testing_support::BoardsFixture {
protected:
    void SetUp() override
    {
        testing_support::BoardsFixture::SetUp();
        AnswerFileDialogs();
        PlantEveryLane(kSignal, Signal);
        SingleCaptures();
        // The panel's rate bar at its first entry, "500MSa(2ns)": rate code 0;
        // the second memory position.
        Panel(0, 1);
        ASSERT_EQ(RateCode, 0);
    }

    void ExternalClock()
    {
        main->mnurising[0].simulateClick(); // Source, External, Rising
        ASSERT_EQ(ClockSource, 1);
    }

    // What the data set of view 0 must show for byte group k of board b at
    // sample s: the captured byte, or 0 where the group holds no sample.
    uint8_t Held(bool perBoard, int b, int k, int64_t s) const
    {
        if (perBoard)
            return k % 2 == 0 && s < 2 * kGroupPlane ? Signal(b, k, s) : 0;
        return s < kGroupPlane ? Signal(b, k, s) : 0;
    }
    int32_t Offset() const { return BufferInfo[ViewBuffer[0]][0]; }

    // The levels of all 160 channels at view position i, through the rows
    // of view 0 (every channel has one).
    void ExpectLevels(bool perBoard, int32_t i)
    {
        SCOPED_TRACE("position " + std::to_string(i));
        ViewPos[0][0] = i;
        uint8_t levels[168];
        ReadCursorLevels(0, 0, levels);
        for (int n = 0; n < 160; ++n) {
            int r = -1;
            for (int s = 0; s <= LastRow && r < 0; ++s)
                if (TrackSource[0][s] == 30 + n)
                    r = s;
            ASSERT_GE(r, 0) << "channel " << n;
            const int b = n / 40, k = n % 40 / 8;
            EXPECT_EQ(levels[r], (Held(perBoard, b, k, i + Offset()) >> (n % 8)) & 1)
                << "board " << b + 1 << " D" << n % 40;
        }
    }

    std::vector<std::string> ExportLines(int b) { return testing_support::ExportLines(*main, chooser, folder, b); }
    // The export of board b: one line per position whose sample the byte
    // groups hold, each byte the one captured (00 for a group not captured).
    void ExpectExport(bool perBoard, int b, const std::vector<std::string> &lines)
    {
        const int64_t held = (perBoard ? 2 : 1) * kGroupPlane - Offset();
        ASSERT_EQ(static_cast<int64_t>(lines.size()), std::min<int64_t>(ABuflen, held) + 1);
        int wrong = 0;
        for (int64_t i = 0; i + 1 < static_cast<int64_t>(lines.size()) && wrong < 5; ++i) {
            char text[80];
            int at = std::snprintf(text, sizeof text, "%06lld", static_cast<long long>(i));
            for (int k = 4; k >= 0; --k)
                at += std::snprintf(text + at, sizeof text - at, "           %02X", Held(perBoard, b, k, i + Offset()));
            const std::string &line = lines[static_cast<std::size_t>(i) + 1];
            if (line.substr(0, 71) != text) {
                ADD_FAILURE() << "board " << b + 1 << " position " << i << ": " << line << " wants " << text;
                ++wrong;
            }
        }
    }

    // Save Data As, the data set cleared, Load Data of that pair.
    void SaveClearAndLoad(const std::string &name = "deep")
    {
        chooser.path = (folder / (name + ".dso")).string();
        main->mnuFileSaveAs->simulateClick();
        const int32_t d = ViewBuffer[0];
        std::fill(CaptureData.DataSet(d), CaptureData.DataSet(d) + kDataSetBytes, uint8_t{0});
        CaptureData.SetPerBoard(d, false);
        main->mnuFileOpen->simulateClick();
    }

};

} // namespace

// An external clock keeps each byte group in one plane: the depth offers
// 256k, and everything read stays inside the group's plane.
TEST_F(FullDepth, AnExternalClockHoldsWhatAPlaneHolds)
{
    ExternalClock();
    EXPECT_EQ(main->Text4->Text(), "256k");
    EXPECT_EQ(ABuflen, 262144);
    CaptureOnce();
    const int32_t d = ViewBuffer[0];
    EXPECT_FALSE(CaptureData.PerBoard(d));
    ASSERT_GE(Offset(), 0);
    for (int32_t i : {0, 131072, 262081 - Offset(), LastCursorPos})
        ExpectLevels(false, i);
    boxes.clear();
    const std::vector<std::string> board2 = ExportLines(1);
    ExpectExport(false, 1, board2);
    ExpectExport(false, 0, ExportLines(0));
    ExpectExport(false, 3, ExportLines(3));

    SaveClearAndLoad();
    EXPECT_FALSE(CaptureData.PerBoard(d));
    EXPECT_EQ(ABuflen, 262144);
    EXPECT_EQ(ExportLines(1), board2);
}

// A 512k capture with the internal clock, saved after the clock source or a
// pod's mode was changed: the pair keeps every sample, and loading it brings
// back the settings the samples were captured with.
TEST_F(FullDepth, ASaveAfterTheSettingsChangedKeepsEverySample)
{
    for (const char *change : {"clock", "pod"}) {
        SCOPED_TRACE(change);
        EXPECT_EQ(main->Text4->Text(), "512k");
        EXPECT_EQ(ABuflen, 524288);
        CaptureOnce();
        const int32_t d = ViewBuffer[0];
        EXPECT_TRUE(CaptureData.PerBoard(d));
        ASSERT_GE(Offset(), 0);
        for (int32_t i : {100, 262080, 262211, 300000, LastCursorPos})
            ExpectLevels(true, i);
        const std::vector<std::string> board2 = ExportLines(1);
        ExpectExport(true, 1, board2);
        const std::vector<std::string> board1 = ExportLines(0);
        ExpectExport(true, 0, board1);

        // The setting changes, no new capture: the depth now says what the
        // next capture holds; the data set is left as it is.
        if (std::string(change) == "clock") {
            ExternalClock();
        } else {
            // Board 1's channels 0-15 to pattern output.
            main->pod->simulateClick();
            mode &dialog = *LoadedForm<mode>();
            dialog.Combo1[0].simulatePick(0);
            dialog.Command2->simulatePress();
            ASSERT_EQ(PodMode[0], 0);
        }
        EXPECT_EQ(main->Text4->Text(), "256k");
        EXPECT_TRUE(CaptureData.PerBoard(d));

        boxes.clear();
        SaveClearAndLoad(change);
        EXPECT_EQ(boxes.count(), 0u);
        EXPECT_TRUE(CaptureData.PerBoard(d));
        EXPECT_EQ(ClockSource, 0);
        EXPECT_EQ(PodMode[0], 1);
        EXPECT_EQ(main->Text4->Text(), "512k");
        EXPECT_EQ(ABuflen, 524288);
        for (int32_t i : {300000, LastCursorPos})
            ExpectLevels(true, i);
        EXPECT_EQ(ExportLines(1), board2);
        EXPECT_EQ(ExportLines(0), board1);
    }
}

// A download that fails after a 512k capture, at settings whose download
// writes the packed layout (an external clock, one plane a byte group): the
// data set keeps the capture whole, and with the capture's settings chosen
// again every reader shows all its 524,288 samples.
TEST_F(FullDepth, AFailedDownloadKeepsTheWholeCapture)
{
    CaptureOnce();
    const int32_t d = ViewBuffer[0];
    ASSERT_TRUE(CaptureData.PerBoard(d));
    for (int32_t i : {300000, LastCursorPos})
        ExpectLevels(true, i);

    ExternalClock();
    machine->Faults().failBulk = -1;
    Press("go");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(main->Text21->Text(), "Download failed");
    machine->Faults() = qsim::BridgeFaults{};

    main->mnuInternal[0].simulateClick();
    ASSERT_EQ(ABuflen, 524288);
    EXPECT_TRUE(CaptureData.PerBoard(d));
    for (int32_t i : {100, 300000, LastCursorPos})
        ExpectLevels(true, i);
    ExpectExport(true, 1, ExportLines(1));
}

// A pair whose settings file cannot be written: one box with the reason,
// and no data file beside it.
TEST_F(FullDepth, APairWhoseSettingsCannotBeWrittenWritesNoData)
{
    CaptureOnce();
    std::filesystem::create_directory(folder / "taken.cfg");
    chooser.path = (folder / "taken.dso").string();
    boxes.clear();
    boxes.answer(qsys::IDYES); // the pair "exists": the settings name is in use
    main->mnuFileSaveAs->simulateClick();
    EXPECT_FALSE(std::filesystem::exists(folder / "taken.dso"));
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.at(0).text, "This file already exists. Overwrite File?");
    EXPECT_NE(boxes.at(1).text.find("taken.dso"), std::string::npos) << boxes.at(1).text;
    EXPECT_NE(boxes.at(1).text.find("taken.cfg"), std::string::npos) << boxes.at(1).text;

    chooser.path = (folder / "no" / "such" / "folder.dso").string();
    boxes.clear();
    main->mnuFileSaveAs->simulateClick();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.at(0).text.find("folder.dso"), std::string::npos) << boxes.at(0).text;
    EXPECT_NE(boxes.at(0).text.find("No such file"), std::string::npos) << boxes.at(0).text;
}
