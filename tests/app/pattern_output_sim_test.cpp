// Pattern output end to end: the program started offscreen against four
// simulated boards of code 15 behind the bridge; a pod set to output in the
// board mode dialog, a pattern typed into the capture-data editor, the
// editor closed, "go" pressed: the boards receive exactly that pattern, and
// the capture leaves the output lanes' planes as they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/acquisition_services.h"
#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi_form.h"
#include "core/state.h"
#include "dialogs/mode_form.h"
#include "dialogs/pattern_form.h"
#include "sim/sim.h"
#include "support/boards_fixture.h"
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
