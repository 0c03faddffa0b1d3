// The capture-data editor through its widgets, opened with "Edit" of the
// board mode dialog in the program started in demo mode with four boards:
// the rows it shows of data set 0, typing into them, the view switch, the
// three operations and their number boxes, and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/mdi_sdi_form.h"
#include "core/state.h"
#include "dialogs/mode_form.h"
#include "dialogs/pattern_form.h"
#include "support/program_fixture.h"

using namespace quintar;

namespace {

// Each test starts from the running program with the editor already open, so SetUp must finish
// starting the demo before Open can click through to the dialog. The tests act on the widgets and
// then compare three things: the box texts, the bytes of data set 0 and the global view variables.
class Editor : public testing_support::ProgramFixture {
protected:
    void SetUp() override
    {
        testing_support::ProgramFixture::SetUp();
        main = &StartDemo([](MDI_SDI &d) { d.Check1[4].simulateClick(); });   // QM-H, four boards
        // Boxes recorded during the start are dropped here, so a later boxes.count() covers just
        // what the test itself caused.
        boxes.clear();
        // The channel limits in the tests rest on this value: the highest channel is LastRow - 8,
        // here 159, or four boards of 40 channels.
        ASSERT_EQ(LastRow, 167);
        Open();
    }
    // Tests that close the window call this again, because it also fetches the new form into
    // editor; the pointer from the earlier opening no longer refers to a loaded form.
    void Open()
    {
        main->pod->simulateClick();
        LoadedForm<mode>()->Command1->simulatePress();
        editor = LoadedForm<pattern>();
        ASSERT_NE(editor, nullptr);
    }
    // Returns a reference, so tests plant bytes through it as well as read them.
    static uint8_t &At(int plane, int32_t s) { return CaptureData.Sample(plane, s, 0); }
    // Eight channels share a plane, one bit each: channel 13 is bit 5 of plane 1. This holds for
    // the packed layout, not for the per-board one.
    static int Bit(int channel, int32_t s) { return (At(channel / 8, s) >> (channel % 8)) & 1; }
    // Copies the whole plane, so the result is a snapshot that later edits leave as it was.
    static std::vector<uint8_t> Plane(int p) { return {CaptureData.Plane(p, 0), CaptureData.Plane(p, 0) + kPlaneBytes}; }
    // Every byte of planes 0..2 a value of its own.
    static void Fill()
    {
        // The cast keeps the low eight bits: plane 1, sample 100 gives 700 + 31 + 0 = 731, stored
        // as 219. The s >> 9 term shifts the sequence every 512 samples, so a copy taken from a
        // distant wrong place still differs.
        for (int p = 0; p < 3; ++p)
            for (int32_t s = 0; s < kPlaneBytes; ++s)
                At(p, s) = static_cast<uint8_t>(s * 7 + p * 31 + (s >> 9));
    }
    // The user replaces the text of a box by typing.
    static void Type(tk::TextBox &box, const std::string &text)
    {
        // The old text is selected in full first; without that the typed characters would be
        // inserted beside it instead of replacing it.
        box.setSelStart(0);
        box.setSelLength(static_cast<int>(box.Text().size()));
        box.simulateTyping(text);
        ASSERT_EQ(box.Text(), text);
    }
    // The user steps a bar onto `value` with its arrows.
    static void StepTo(tk::ScrollBar &bar, int value)
    {
        // The limit of 400 clicks ends the loop when the bar cannot land on the value, for example
        // 13 in steps of 8, and the assertion below then reports it.
        for (int n = 0; n < 400 && bar.Value() != value; ++n)
            bar.simulateArrowClick(bar.Value() < value);
        ASSERT_EQ(bar.Value(), value);
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int r = 0; r < kPatternRows; ++r)
            rows.push_back(editor->Text1[r].Text());
        return rows;
    }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (int r = 0; r < kPatternRows; ++r)
            labels.push_back(editor->Label2[r].Caption());
        return labels;
    }
    // Reads the capture data at the moment of the call, so it has to be called after the edit
    // whose result is compared. The view is given as channel, offset and binary flag.
    static std::vector<std::string> Expected(const PatternView &view)
    {
        const PatternRows rows = PatternRowTexts(view);
        return {rows.begin(), rows.end()};
    }

    Velmar *main = nullptr;
    // Not owned. It dangles once the window is closed, until Open sets it again.
    pattern *editor = nullptr;
};

} // namespace

TEST_F(Editor, FirstOpeningShowsChannel0FromSample0)
{
    EXPECT_TRUE(editor->Visible());
    EXPECT_TRUE(editor->IsTopmost());
    EXPECT_EQ(editor->Caption(), "pattern");
    EXPECT_TRUE(editor->Option1[0].Value());
    EXPECT_FALSE(editor->Option1[1].Value());
    EXPECT_EQ(editor->Label11->Caption(), "0");
    EXPECT_EQ(editor->Label10->Caption(), "1");
    EXPECT_EQ(editor->ScrollBar1->Value(), 0);
    // Five rows of 16 samples are 80, and 131072 - 80 = 130992 is the last offset at which the
    // bottom row is still full.
    EXPECT_EQ(editor->ScrollBar1->Max(), 130992);
    EXPECT_EQ(editor->VScroll1->Max(), 159);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "16", "32", "48", "64"}));
    // The demo pattern of data set 0, channel 0.
    EXPECT_EQ(Rows(), Expected({0, 0, true}));
    EXPECT_EQ(BusyFill, 0);
}

TEST_F(Editor, BinaryRowsOfChannel5AndTyping)
{
    Fill();
    // Cleared beforehand so that the check after typing can tell whether typing set it.
    OutputReload[0] = 0;
    StepTo(*editor->VScroll1, 5);
    EXPECT_EQ(editor->Label11->Caption(), "5");
    EXPECT_EQ(Rows(), Expected({5, 0, true}));

    const std::vector<uint8_t> before = Plane(0);
    // Four characters are typed into a row of sixteen. The missing twelve count as set, so samples
    // 4 to 15 become 1.
    Type(editor->Text1[0], "0101");
    const int expected[16] = {0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(Bit(5, k), expected[k]) << k;
    // Masking out 0x20, the bit of channel 5, leaves the seven other channels of the plane, which
    // must be unchanged over the 80 samples on show.
    for (int32_t s = 0; s < 80; ++s)
        EXPECT_EQ(At(0, s) & ~0x20, before[static_cast<std::size_t>(s)] & ~0x20) << s;
    EXPECT_EQ(editor->Text1[0].Text(), "0101") << "the row keeps what was typed";
    EXPECT_EQ(OutputReload[0], 0) << "typing does not mark the data for reload";

    // Changing the copy-to channel does not refill the rows.
    StepTo(*editor->VScroll2, 21);
    EXPECT_EQ(editor->Label10->Caption(), "21");
    EXPECT_EQ(PatternCopyTo, 21);
    EXPECT_EQ(editor->Text1[0].Text(), "0101");
    // Scrolling does, with what was stored.
    editor->ScrollBar1->simulateArrowClick(true);
    editor->ScrollBar1->simulateArrowClick(false);
    // One step right and one back return to offset 0 but refill the rows, so the short text gives
    // way to the sixteen stored digits.
    EXPECT_EQ(editor->Text1[0].Text(), "0101111111111111");
}

TEST_F(Editor, HexRowsOfChannel8AtOffset100AndTyping)
{
    Fill();
    // A value below 16 shows that the hex row keeps its leading zero.
    At(1, 100) = 10;
    editor->Option1[1].simulateClick();
    EXPECT_EQ(PatternHexMode, -1);
    EXPECT_EQ(PatternBinaryMode, 0);
    StepTo(*editor->VScroll1, 8);
    // An offset need not be a multiple of the row length; the rows simply count on from 100 in
    // steps of 8, and the last one ends at sample 139.
    editor->ScrollBar1->setValue(100);
    EXPECT_EQ(PatternOffset, 100);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"100", "108", "116", "124", "132"}));
    EXPECT_EQ(Rows(), Expected({8, 100, false}));
    EXPECT_EQ(Rows()[0].substr(0, 2), "0A");

    // Read in pairs: ff, G1, 1G and a lone A. A pair stops at its first character that is no hex
    // digit, which gives 255, 0, 1 and 10, and the four absent pairs store 0.
    Type(editor->Text1[0], "ffG11GA");
    const uint8_t expected[8] = {255, 0, 1, 10, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(At(1, 100 + k), expected[k]) << k;
    EXPECT_EQ(At(1, 108), static_cast<uint8_t>(108 * 7 + 31)) << "row 1 as it was";
}

TEST_F(Editor, ViewSwitchRoundsChannelsAndOffset)
{
    StepTo(*editor->VScroll1, 13);
    StepTo(*editor->VScroll2, 21);
    // The hex view shows whole groups of eight channels, so both bars drop to the first channel of
    // their group: 13 becomes 8 and 21 becomes 16.
    editor->Option1[1].simulateClick();
    EXPECT_EQ(editor->VScroll1->Value(), 8);
    EXPECT_EQ(editor->VScroll2->Value(), 16);
    EXPECT_EQ(editor->Label11->Caption(), "8");
    EXPECT_EQ(editor->Label10->Caption(), "16");
    EXPECT_EQ(editor->VScroll1->Max(), 152);
    EXPECT_EQ(editor->VScroll1->SmallChange(), 8);
    editor->VScroll1->simulateArrowClick(true);
    EXPECT_EQ(editor->VScroll1->Value(), 16);

    // Hex rows cover 5 * 8 = 40 samples, so this view scrolls further, to 131072 - 40 = 131032.
    editor->ScrollBar1->setValue(editor->ScrollBar1->Max());
    EXPECT_EQ(editor->ScrollBar1->Value(), 131032);
    EXPECT_EQ(Rows(), Expected({16, 131032, false}));
    // That offset is too high for the binary view, whose rows cover 80 samples, so the switch has
    // to pull it back to 130992. Channel 16 is valid in both views and stays.
    editor->Option1[0].simulateClick();
    EXPECT_EQ(editor->ScrollBar1->Value(), 130992);
    EXPECT_EQ(PatternOffset, 130992);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"130992", "131008", "131024", "131040", "131056"}));
    EXPECT_EQ(Rows(), Expected({16, 130992, true}));
    EXPECT_EQ(editor->VScroll1->Max(), 159);
}

TEST_F(Editor, OperationsThroughTheirButtons)
{
    Fill();
    // Range copy with the design's boxes on channel 3, "Loop to" beyond the range.
    StepTo(*editor->VScroll1, 3);
    // Too large a "Loop to" is cut to 131071 without a message, unlike the other boxes, which
    // refuse such a number.
    Type(*editor->Text5, "200000");
    std::vector<uint8_t> before = Plane(0);
    editor->Command3->simulatePress();
    EXPECT_EQ(editor->Text5->Text(), "131071");
    EXPECT_EQ(boxes.count(), 0u);
    // The untouched boxes give source 0 to 31 and destination 0, so sample s takes sample s % 32:
    // 100 takes 4 and 131071 takes 31.
    for (int32_t s : {0, 32, 64, 100, 131071})
        EXPECT_EQ(Bit(3, s), (before[static_cast<std::size_t>(s % 32)] >> 3) & 1) << s;
    for (int32_t s = 0; s < kPlaneBytes; ++s)
        ASSERT_EQ(At(0, s) & ~0x08, before[static_cast<std::size_t>(s)] & ~0x08) << s;
    EXPECT_EQ(Rows(), Expected({3, 0, true})) << "rows refilled";

    // Magnify.
    before = Plane(0);
    editor->Command2->simulatePress();
    // Doubling makes sample s take the former s / 2, so 1001 takes 500. The snapshot is needed
    // because the source is overwritten.
    for (int32_t s : {0, 1, 2, 3, 1001, 131071})
        EXPECT_EQ(Bit(3, s), (before[static_cast<std::size_t>(s / 2)] >> 3) & 1) << s;

    // Channel copy 3 -> 9 with offset 100.
    before = Plane(0);
    StepTo(*editor->VScroll2, 9);
    Type(*editor->Text6, "100");
    editor->Command1->simulatePress();
    // Sample i goes to i + 100 and wraps at 131072: 130971 lands on 131071, and 131071 lands on
    // 99.
    for (int32_t i : {0, 5, 130971, 131071})
        EXPECT_EQ(Bit(9, (i + 100) % kPatternSamples), (before[static_cast<std::size_t>(i)] >> 3) & 1) << i;
}

TEST_F(Editor, NumberBoxesOutsideTheSamplesAreRefused)
{
    Fill();
    const std::vector<uint8_t> p0 = Plane(0), p1 = Plane(1);
    struct Case {
        tk::TextBox *box;
        const char *text;
        tk::CommandButton *button;
        const char *named;
    };
    // "Loop to" is refused below zero though it is cut at the top. An offset of 262144 is two full
    // turns and would wrap to 0, yet it is refused as well.
    const Case cases[] = {
        {editor->Text2.get(), "-1", editor->Command3.get(), "\"Start\""},
        {editor->Text3.get(), "131072", editor->Command3.get(), "\"Last\""},
        {editor->Text4.get(), "1.5e6", editor->Command3.get(), "\"Start\" under \"Copy to\""},
        {editor->Text5.get(), "-3", editor->Command3.get(), "\"Loop to\""},
        {editor->Text6.get(), "131072", editor->Command1.get(), "\"Offset\""},
        {editor->Text6.get(), "262144", editor->Command1.get(), "\"Offset\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The old text is put back after the case. Command3 reads several boxes, so a bad number
        // left in one could be named in place of the one under test.
        const std::string kept = c.box->Text();
        Type(*c.box, c.text);
        boxes.clear();
        c.button->simulatePress();
        // A fatal check, since at(0) below needs a recorded box.
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.at(0).text, std::string(c.named) + " must be a sample number from 0 to 131071.");
        EXPECT_EQ(Plane(0), p0);
        EXPECT_EQ(Plane(1), p1);
        Type(*c.box, kept);
    }
}

TEST_F(Editor, ClosingMarksTheDataForReloadAndKeepsTheView)
{
    editor->Option1[1].simulateClick();
    StepTo(*editor->VScroll1, 16);
    editor->ScrollBar1->setValue(4096);
    Type(*editor->Text2, "5");
    Type(*editor->Text6, "7");
    OutputReload[0] = 0;
    editor->window()->close();
    EXPECT_EQ(OutputReload[0], 1);
    EXPECT_EQ(LoadedForm<pattern>(), nullptr);

    // The view outlives the form: hex mode, channel and offset return, while the number boxes
    // start again from their initial texts.
    Open();
    EXPECT_TRUE(editor->Option1[1].Value());
    EXPECT_EQ(editor->VScroll1->Value(), 16);
    EXPECT_EQ(editor->Label11->Caption(), "16");
    EXPECT_EQ(editor->ScrollBar1->Value(), 4096);
    EXPECT_EQ(Labels()[1], "4104");
    EXPECT_EQ(Rows(), Expected({16, 4096, false}));
    EXPECT_EQ(editor->Text2->Text(), "0");
    EXPECT_EQ(editor->Text3->Text(), "31");
    EXPECT_EQ(editor->Text4->Text(), "0");
    EXPECT_EQ(editor->Text5->Text(), "131071");
    EXPECT_EQ(editor->Text6->Text(), "0");
}

TEST_F(Editor, ReopeningWithFewerChannelsKeepsTheBarsInRange)
{
    StepTo(*editor->VScroll1, 150);
    StepTo(*editor->VScroll2, 155);
    // Closed before LastRow changes, so that the stored channels 150 and 155 meet the smaller
    // limit of 47 - 8 = 39 on opening.
    editor->window()->close();
    // A model with one board.
    LastRow = 47;
    Open();
    EXPECT_EQ(editor->VScroll1->Max(), 39);
    EXPECT_EQ(editor->VScroll1->Value(), 39);
    EXPECT_EQ(editor->Label11->Caption(), "39");
    // The stored channels must be lowered together with the bars, or the rows would be read from a
    // channel the bar cannot show.
    EXPECT_EQ(PatternRow, 39);
    EXPECT_EQ(editor->VScroll2->Value(), 39);
    EXPECT_EQ(editor->Label10->Caption(), "39");
    EXPECT_EQ(PatternCopyTo, 39);
}

// A capture at the fastest rates can leave data set 0 in the per-board
// layout while the editor shows D15-D8 (channels 8-15), which that layout
// does not capture: typing stores nothing and the rows show what is held.
TEST_F(Editor, AGroupNoLongerHeldTakesNoTyping)
{
    Fill();
    StepTo(*editor->VScroll1, 9);
    EXPECT_FALSE(editor->Text1[0].Locked());
    // The layout changes beneath the open form, so the row still carries its old text and is still
    // unlocked when the typing arrives.
    CaptureData.SetPerBoard(0, true);
    const std::vector<uint8_t> p0 = Plane(0), p1 = Plane(1), p2 = Plane(2);
    const std::string shown = editor->Text1[0].Text();
    editor->Text1[0].setSelStart(0);
    editor->Text1[0].setSelLength(1);
    // The opposite digit is typed, because storing the same one would leave the bit as it was and
    // prove nothing. Type() does not fit here: it expects the text to stay, but the refused row is
    // refilled with zeros.
    editor->Text1[0].simulateTyping(shown[0] == '0' ? "1" : "0");
    EXPECT_EQ(Plane(0), p0);
    EXPECT_EQ(Plane(1), p1) << "in this layout plane 1 holds D7-D0 from sample 262,144 on";
    EXPECT_EQ(Plane(2), p2);
    for (int r = 0; r < kPatternRows; ++r) {
        EXPECT_EQ(editor->Text1[r].Text(), "0000000000000000") << r;
        EXPECT_TRUE(editor->Text1[r].Locked()) << r;
    }
}
