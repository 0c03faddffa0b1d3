// Pattern output end to end: the program started offscreen against four
// simulated boards of code 15 behind the bridge; a pod set to output in the
// board mode dialog, a pattern typed into the capture-data editor, the
// editor closed, "go" pressed: the boards receive exactly that pattern, and
// the capture leaves the output lanes' planes as they were. After a 512k
// capture at 500MSa with the internal clock, data set 0 lies in the
// per-board layout: the editor shows, edits and sends each channel as the
// views show it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/acquisition_services.h"
#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi_form.h"
#include "core/rate.h"
#include "core/state.h"
#include "dialogs/mode_form.h"
#include "dialogs/pattern_form.h"
#include "sim/sim.h"
#include "support/boards_fixture.h"
#include "tools/search.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

using Bytes = std::vector<uint8_t>;

class PatternOutputWithBoards : public testing_support::BoardsFixture {
protected:
    void SetUp() override
    {
        BoardsFixtureT::SetUp();
        ASSERT_EQ(ModelCode, 15);
        ASSERT_EQ(ABuflen, 8192);
        // Every input lane of every board counts; Single captures at once.
        for (int b = 0; b < 4; ++b)
            for (int k = 0; k < 5; ++k) {
                Boards().samples[b][k].assign(20000, 0);
                for (int n = 0; n < 20000; ++n)
                    Boards().samples[b][k][n] = static_cast<uint8_t>(n + 17 * k + 50 * b);
            }
        Boards().script.doneAfter = 1;
        Mode(0);
    }

    const Bytes &Received(int board, int lane) { return machine->BridgeBus().board(board).outputData[lane]; }

    // Board 2's channels 0-15 (planes 5 and 6) to pattern output, "Update".
    void SetBoard2Pod0ToOutput()
    {
        main->pod->simulateClick();
        mode &dialog = *LoadedForm<mode>();
        dialog.Combo1[3].simulatePick(0);
        dialog.Command2->simulatePress();
        ASSERT_EQ(PodMode[5], 0);
        ASSERT_EQ(PodMode[6], 0);
    }
    // Writes a pattern with the editor: channel 40 typed in binary and
    // repeated over the whole range, the byte group of channels 48-55 typed
    // in hexadecimal; then the editor is closed.
    void EditPattern()
    {
        OutputReload[0] = 0;   // as a start after "Update" leaves it
        LoadedForm<mode>()->Command1->simulatePress();
        pattern &editor = *LoadedForm<pattern>();
        while (editor.VScroll1->Value() < 40)
            editor.VScroll1->simulateArrowClick(true);
        Type(editor.Text1[0], "0110100111010001");
        editor.Command3->simulatePress();   // samples 0..31 over the whole range
        editor.Option1[1].simulateClick();
        editor.VScroll1->simulateArrowClick(true);
        ASSERT_EQ(editor.VScroll1->Value(), 48);
        Type(editor.Text1[0], "A55A00FF1234C3E7");
        EXPECT_EQ(OutputReload[0], 0) << "typing alone marks nothing";
        editor.window()->close();
        EXPECT_EQ(OutputReload[0], 1);
    }
    static void Type(tk::TextBox &box, const std::string &text)
    {
        box.setSelStart(0);
        box.setSelLength(static_cast<int>(box.Text().size()));
        box.simulateTyping(text);
    }
    static Bytes Plane(int p, int set, int32_t n = kPlaneBytes)
    {
        return {CaptureData.Plane(p, set), CaptureData.Plane(p, set) + n};
    }
    // What the boards get for a lane pair: the two planes' samples alternating.
    static Bytes Interleave(int p, int q, int set, int32_t n)
    {
        Bytes out;
        for (int32_t i = 0; i < n; ++i) {
            out.push_back(CaptureData.Sample(p, i, set));
            out.push_back(CaptureData.Sample(q, i, set));
        }
        return out;
    }
    void Go() { CaptureOnce(); }
};

} // namespace

TEST_F(PatternOutputWithBoards, TheNextGoSendsTheEditedPatternAndKeepsItsPlanes)
{
    SetBoard2Pod0ToOutput();
    EditPattern();
    const Bytes p5 = Plane(5, 0), p6 = Plane(6, 0);
    EXPECT_EQ(p5[0] & 1, 0);
    EXPECT_EQ(p5[1] & 1, 1);
    EXPECT_EQ(p5[32 + 1] & 1, 1) << "repeated by the range copy";
    EXPECT_EQ(p6[0], 0xA5);
    EXPECT_EQ(p6[7], 0xE7);

    machine->usbLog.clear();
    Go();
    EXPECT_EQ(OutputReload[0], 0);
    EXPECT_EQ(Received(1, 0), Interleave(5, 6, 0, 8192)) << "board 2, lanes 0 and 1";
    EXPECT_EQ(Received(1, 0).size(), 16384u);
    for (int b : {0, 2, 3})
        EXPECT_TRUE(Received(b, 0).empty()) << "board " << b + 1;
    EXPECT_TRUE(Received(1, 2).empty());
    EXPECT_TRUE(Received(1, 4).empty());
    std::size_t bulk = 0;
    for (const qsim::UsbEvent &e : machine->usbLog)
        if (e.kind == qsim::UsbEvent::BulkWrite)
            bulk += e.size;
    EXPECT_EQ(bulk, 16384u);

    // The capture filled the input lanes and left the output lanes alone.
    EXPECT_EQ(Plane(5, 0), p5);
    EXPECT_EQ(Plane(6, 0), p6);
    EXPECT_NE(Plane(0, 0, 8192), Bytes(8192, 0));
    EXPECT_NE(Plane(7, 0, 8192), Bytes(8192, 0)) << "board 2's input lane 2";

    // Without a new "Update" or editor closing nothing is loaded again.
    machine->BridgeBus().board(1).outputData[0].clear();
    Go();
    EXPECT_TRUE(Received(1, 0).empty());
}

TEST_F(PatternOutputWithBoards, ACaptureIntoAnotherDataSetStillSendsTheEditorsData)
{
    SetBoard2Pod0ToOutput();
    EditPattern();
    ViewBuffer[CurView] = 1;
    const Bytes other5 = Plane(5, 1);
    Go();
    EXPECT_EQ(Received(1, 0), Interleave(5, 6, 0, 8192));
    EXPECT_NE(Received(1, 0), Interleave(5, 6, 1, 8192));
    EXPECT_EQ(Plane(5, 1), other5) << "the filled data set's output lanes keep what they held";
    EXPECT_NE(Plane(0, 1, 8192), Bytes(8192, 0));
}

namespace {

constexpr int32_t kHalf = 262144;   // samples in one plane
constexpr int kDeepSignal = 2 * kHalf + 1024;

// Byte group k of board b at capture sample n: every group and every sample
// differs from its neighbours and from the sample 262,144 further on.
uint8_t DeepSignal(int b, int k, int64_t n)
{
    return static_cast<uint8_t>(n * 7 + (n >> 18) * 0x5B + 0x21 * (k + 5 * b) + 1);
}

// A 512k capture at rate code 0 with the internal clock in data set 0: each
// board keeps D7-D0, D23-D16 and D39-D32 over 524,288 samples and does not
// capture D15-D8 and D31-D24 (the views show 00 for them).
class PatternAfterADeepCapture : public PatternOutputWithBoards {
protected:
    void SetUp() override
    {
        PatternOutputWithBoards::SetUp();
        PlantEveryLane(kDeepSignal, DeepSignal);
        main->VScroll5->setValue(1);   // the rate bar onto "500MSa(2ns)"
        main->VScroll5->setValue(0);
        main->VScroll4->setValue(1);
        ASSERT_EQ(RateCode, 0);
        ASSERT_EQ(ViewBuffer[CurView], 0);
        CaptureOnce();
        ASSERT_TRUE(CaptureData.PerBoard(0));
        ASSERT_EQ(ABuflen, 2 * kHalf);
        main->pod->simulateClick();
        LoadedForm<mode>()->Command1->simulatePress();
        editor = LoadedForm<pattern>();
        ASSERT_NE(editor, nullptr);
    }

    // What the views show of channel c (board c div 40, byte group
    // (c mod 40) div 8, bit c mod 8) at sample s of data set 0.
    static int Shown(int32_t c, int32_t s)
    {
        const int b = c / 40, k = c % 40 / 8;
        return k % 2 == 1 ? 0 : (DeepSignal(b, k, s) >> (c % 8)) & 1;
    }
    // The level the cursor of view 0 reads for channel c at sample s.
    static int CursorLevel(int32_t c, int32_t s)
    {
        ViewPos[0][0] = s - BufferInfo[0][0];
        uint8_t levels[168];
        ReadCursorLevels(0, 0, levels);
        for (int r = 0; r <= LastRow; ++r)
            if (TrackSource[0][r] == 30 + c)
                return levels[r];
        ADD_FAILURE() << "no row shows channel " << c;
        return -1;
    }
    void ShowChannel(int32_t c, int32_t offset)
    {
        editor->VScroll1->setValue(c);
        editor->ScrollBar1->setValue(offset);
        ASSERT_EQ(editor->Label11->Caption(), std::to_string(c));
    }
    std::string ExpectedRow(int32_t c, int32_t from) const
    {
        std::string row;
        for (int32_t s = from; s < from + 16; ++s)
            row += Shown(c, s) ? '1' : '0';
        return row;
    }
    static Bytes Set0() { return {CaptureData.DataSet(0), CaptureData.DataSet(0) + kDataSetBytes}; }

    pattern *editor = nullptr;
};

} // namespace

TEST_F(PatternAfterADeepCapture, TheEditorShowsAndEditsTheChannelsTheViewsShow)
{
    const int32_t at = 4096;
    ASSERT_GE(at, BufferInfo[0][0]);
    for (int32_t c : {0, 8, 20, 30, 39, 40, 47, 48, 100, 159}) {
        SCOPED_TRACE("channel " + std::to_string(c));
        ShowChannel(c, at);
        for (int r = 0; r < kPatternRows; ++r)
            EXPECT_EQ(editor->Text1[r].Text(), ExpectedRow(c, at + 16 * r)) << "row " << r;
        EXPECT_EQ(CursorLevel(c, at + 3), Shown(c, at + 3)) << "the views agree";
    }

    // Channel 40 typed: board 2's D0 changes in the views, nothing else does.
    ShowChannel(40, at);
    const Bytes before = Set0();
    Type(editor->Text1[0], "0110100111010001");
    const char typed[] = "0110100111010001";
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(CursorLevel(40, at + k), typed[k] - '0') << k;
    EXPECT_EQ(CursorLevel(32, at + 1), Shown(32, at + 1)) << "board 1's D32";
    Bytes now = Set0();
    int changed = 0;
    for (std::size_t i = 0; i < kDataSetBytes; ++i)
        changed += now[i] != before[i];
    EXPECT_LE(changed, 16);
    EXPECT_TRUE(CaptureData.PerBoard(0)) << "the capture keeps all its samples";

    // D15-D8 is not captured: its rows cannot be typed into, and an
    // operation that would write it is refused with a box.
    ShowChannel(8, at);
    for (int r = 0; r < kPatternRows; ++r)
        EXPECT_TRUE(editor->Text1[r].Locked()) << r;
    ASSERT_EQ(ExpectedRow(8, at), "0000000000000000");
    editor->Text1[0].setSelStart(0);
    editor->Text1[0].setSelLength(1);
    editor->Text1[0].simulateTyping("1");
    EXPECT_EQ(editor->Text1[0].Text(), "0000000000000000");
    boxes.clear();
    editor->Command2->simulatePress();   // Magnify
    editor->Command3->simulatePress();   // range copy
    ShowChannel(40, at);
    editor->VScroll2->setValue(30);
    editor->Command1->simulatePress();   // channel copy onto D30
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_NE(boxes.at(0).text.find("Channels 8 to 15 (board 1, D15-D8)"), std::string::npos) << boxes.at(0).text;
    EXPECT_NE(boxes.at(2).text.find("Channels 24 to 31 (board 1, D31-D24)"), std::string::npos) << boxes.at(2).text;
    EXPECT_EQ(Set0(), now);
    EXPECT_FALSE(editor->Text1[0].Locked());
}

TEST_F(PatternAfterADeepCapture, TheBoardsGetWhatTheEditorShowsAndDataSet0KeepsItsSamples)
{
    // Board 2's D7-D0 edited in hexadecimal at the start.
    editor->Option1[1].simulateClick();
    ShowChannel(40, 0);
    Type(editor->Text1[0], "A55A00FF1234C3E7");
    SetBoard2Pod0ToOutput();
    EXPECT_EQ(ABuflen, kHalf) << "a lane driving a pattern keeps 256k";
    editor->window()->close();
    ASSERT_EQ(OutputReload[0], 1);
    const Bytes set0 = Set0();

    // The capture fills data set 1; data set 0 only supplies the pattern.
    ViewBuffer[CurView] = 1;
    Go();
    EXPECT_EQ(OutputReload[0], 0);
    // Channels 40-47 as edited, from plane 6 (board 2's D7-D0 in the
    // per-board layout); channels 48-55 are not captured: 0.
    const uint8_t edited[8] = {0xA5, 0x5A, 0x00, 0xFF, 0x12, 0x34, 0xC3, 0xE7};
    Bytes expected;
    for (int32_t i = 0; i < kHalf; ++i) {
        expected.push_back(i < 8 ? edited[i] : set0[6u * kPlaneBytes + static_cast<std::size_t>(i)]);
        expected.push_back(0);
    }
    EXPECT_EQ(expected[2 * 4096], DeepSignal(1, 0, 4096));
    const Bytes &sent = Received(1, 0);
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i)
        ASSERT_EQ(sent[i], expected[i]) << "lane " << i % 2 << " sample " << i / 2;
    EXPECT_EQ(Set0(), set0);
    EXPECT_TRUE(CaptureData.PerBoard(0));
}
