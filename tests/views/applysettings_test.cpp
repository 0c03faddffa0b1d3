// Applying the settings variables to the views, the Parameters window and
// the panel, in a started program.
#include "core/settings_fixture.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/capture.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/state.h"
#include "dialogs/form2.h"
#include "views/applysettings.h"
#include "views/form1.h"
#include "views/viewstate.h"
#include "core/settings_forms.h"

using namespace quintar;
using quintar::testing::kBoxQmA;
using quintar::testing::kBoxQmF;
using quintar::testing::kBoxQmH;
using quintar::testing::StartedProgram;

namespace {

// Copies the list's texts in order, so that one EXPECT_EQ compares count, order and wording
// together.
std::vector<std::string> Entries(const tk::ComboBox &list)
{
    std::vector<std::string> entries;
    for (int i = 0; i < list.ListCount(); ++i)
        entries.push_back(list.List(i));
    return entries;
}

// The first three fields set the scene and the rest are expected. depthBefore has to lie in the
// scroll bar's range right after the start, or the test stops at its ASSERT_EQ.
struct DepthCase {
    int modelBox;
    uint8_t rateCode;
    int depthBefore;
    std::vector<std::string> entries;
    // Index of the last entry: 1 for two depths, 2 for three.
    int max;
    // Also indexes entries in the test body, so it must stay below their number.
    int depthAfter;
};
// GoogleTest finds this by argument-dependent lookup. The int() makes the rate code print as a
// number, not as a character.
void PrintTo(const DepthCase &c, std::ostream *os)
{
    *os << "model box " << c.modelBox << " at rate code " << int(c.rateCode) << ", depth " << c.depthBefore;
}

class DepthList : public StartedProgram, public ::testing::WithParamInterface<DepthCase> {};

} // namespace

// The memory-depth list is rebuilt for the model and the rate code, and the
// depth position is kept within it.
TEST_P(DepthList, FollowsTheModelAndTheRate)
{
    const DepthCase &c = GetParam();
    Velmar &main = Start(c.modelBox);
    main.VScroll4->setValue(c.depthBefore);
    ASSERT_EQ(main.VScroll4->Value(), c.depthBefore);
    // Set directly and only after the depth position, so that position was accepted under the
    // range of the earlier rate.
    RateCode = c.rateCode;
    ApplySettingsToViews();
    EXPECT_EQ(Entries(DefaultForm<Form2>().Combo3[0]), c.entries);
    EXPECT_EQ(main.VScroll4->Max(), c.max);
    EXPECT_EQ(main.VScroll4->Value(), c.depthAfter);
    EXPECT_EQ(DefaultForm<Form2>().Combo3[0].ListIndex(), c.depthAfter);
    EXPECT_EQ(main.Text4->Text(), c.entries[static_cast<std::size_t>(c.depthAfter)]);
}

// The position is kept, not the size: QmA at position 1 means 64k at code 3 but 32k at code 5. QmH
// at code 0 has two entries, so position 2 drops to 1 (512k), while code 4 has three and leaves it
// at 2.
INSTANTIATE_TEST_SUITE_P(
    Models, DepthList,
    ::testing::Values(DepthCase{kBoxQmA, 3, 1, {"16k", "64k"}, 1, 1}, DepthCase{kBoxQmA, 5, 1, {"8k", "32k"}, 1, 1},
                      DepthCase{kBoxQmA, 5, 0, {"8k", "32k"}, 1, 0},
                      DepthCase{kBoxQmH, 0, 2, {"32k", "512k"}, 1, 1},
                      DepthCase{kBoxQmH, 4, 2, {"8k", "128k", "256k"}, 2, 2}),
    [](const ::testing::TestParamInfo<DepthCase> &info) {
        const DepthCase &c = info.param;
        // Yields names such as QmARate5Depth0. The depth is needed to keep the two QmA cases at
        // code 5 apart, and a box other than kBoxQmA is named QmH.
        return std::string(c.modelBox == kBoxQmA ? "QmA" : "QmH") + "Rate" + std::to_string(c.rateCode) + "Depth" +
               std::to_string(c.depthBefore);
    });

TEST_F(StartedProgram, ViewPositionsAreKeptWithinTheirScrollBars)
{
    Velmar &main = Start();
    main.VScroll4->setValue(2);   // 256k: every zoom index is allowed
    form1 &view0 = *TimingViews[0];
    // Read before the call, so the expectations below also rely on the call leaving this limit as
    // it is.
    const int32_t max = view0.HScroll3->Max();
    ViewPos[0][0] = max + 5000;
    ViewPos[0][1] = 700;
    ViewPos[0][3] = max + 1;
    ViewPos[0][4] = 0;
    ViewPos[0][5] = 7;
    ViewZoom[0] = 12;
    ZoomAnchor[0] = 3;
    // The checks look at view 0 while view 1 is current, which shows that the call leaves the
    // current view as it found it.
    CurView = 1;

    ApplySettingsToViews();
    EXPECT_EQ(CurView, 1);
    EXPECT_EQ(BusyFill, 0);
    EXPECT_EQ(ViewPos[0][0], max);
    EXPECT_EQ(view0.HScroll3->Value(), max);
    EXPECT_EQ(view0.Label6->Caption(), std::to_string(max));
    // The previous position takes the limited value too, not the max + 5000 written above.
    EXPECT_EQ(ViewPosPrev[0][0], max);
    EXPECT_EQ(view0.HScroll5->Value(), 700);
    EXPECT_EQ(view0.Label7->Caption(), "700");
    EXPECT_EQ(ViewPos[0][3], view0.HScroll1->Max());
    // Element 4 is raised from 0 to 3, while the 7 in element 5 stays.
    EXPECT_EQ(ViewPos[0][4], 3);
    EXPECT_EQ(ViewPos[0][5], 7);
    EXPECT_EQ(view0.Combo1->ListIndex(), 3);
    EXPECT_EQ(view0.Combo2->ListIndex(), 12);
    EXPECT_FLOAT_EQ(PixelsPerSample[0], 0.005f);

    // Zoom index 5 draws one pixel per sample; index 12 above gave 0.005, which is 200 samples to
    // a pixel.
    ViewZoom[0] = 5;
    ApplySettingsToViews();
    EXPECT_FLOAT_EQ(PixelsPerSample[0], 1.0f);

    // Anchor 4 has no entry in the anchor list: no selection, anchor kept.
    ZoomAnchor[0] = 4;
    ApplySettingsToViews();
    EXPECT_EQ(view0.Combo1->ListIndex(), -1);
    EXPECT_EQ(ZoomAnchor[0], 4);
}

// Entries 0 to 3 go through the list's handler; the user-defined modes 5
// and 6 show "User define" and keep their mode.
TEST_F(StartedProgram, TheClockSourceListShowsEveryMode)
{
    Start();
    Form2 &params = DefaultForm<Form2>();
    // Modes 3, 5 and 6 share entry 3, so only the ClockSource check tells them apart. Going from 6
    // to 5 changes the mode while the entry stays the same.
    const struct {
        uint8_t source;
        int entry;
    } kCases[] = {{3, 3}, {0, 0}, {5, 3}, {1, 1}, {6, 3}, {5, 3}, {2, 2}};
    for (const auto &c : kCases) {
        ClockSource = c.source;
        // Cleared in each pass, so that the 1 expected below comes from this pass.
        ReArm = 0;
        ApplySettingsToViews();
        EXPECT_EQ(params.Combo2->ListIndex(), c.entry) << int(c.source);
        EXPECT_EQ(ClockSource, c.source);
        EXPECT_EQ(ReArm, 1);
    }
}

TEST_F(StartedProgram, WithoutARateChosenTheThirdEntryIsSelected)
{
    Start();
    tk::ComboBox &rates = DefaultForm<Form2>().Combo1[RateList];
    rates.setListIndex(-1);
    RatePos = 200;   // no entry of the list
    ApplySettingsToViews();
    EXPECT_EQ(rates.ListIndex(), 2);
}

TEST_F(StartedProgram, TheAutoSaveItemFollowsTheSetting)
{
    Velmar &main = Start();
    // Starting and ending with 1 covers a change in both directions, whatever state the item
    // starts in.
    for (uint8_t value : {1, 0, 1}) {
        AutoSaveSetting = value;
        ApplySettingsToViews();
        EXPECT_EQ(main.mnuAutoSaveSetting->Checked(), value == 1);
    }
}

// Rate, depth, threshold and capture mode chosen in the shown Parameters
// window come back from the file, in the window and on the panel.
class ParametersShown : public StartedProgram, public ::testing::WithParamInterface<int> {};

TEST_P(ParametersShown, SaveAndLoadRestoreTheWindowAndThePanel)
{
    Velmar &main = Start(GetParam());
    Form2 &params = DefaultForm<Form2>();
    params.Show();
    tk::ComboBox &rates = params.Combo1[RateList];
    // Works through the controls, as a user would. The rate comes first because the depth list
    // depends on it.
    const auto choose = [&](int rate, int depth, int level, int mode) {
        rates.simulatePick(rate);
        params.Combo3[0].simulatePick(depth);
        params.VScroll2[0].setValue(level);
        params.Combo4->simulatePick(mode);
    };
    choose(7, 1, 150, 0);
    ViewPos[0][4] = ViewPos[0][5] = 3;   // as every load leaves a shown view
    const uint8_t code = static_cast<uint8_t>(rates.ItemData(7));
    const int32_t length = ABuflen;
    // Taken before the second choice, as the state that loading has to bring back.
    auto saved = Collected();
    const std::string path = (folder / "shown.ini").string();
    SaveSettings(path);

    // Differs from the first choice in all four settings, so one that is not restored shows up
    // below.
    choose(3, 0, 90, 2);
    // Without a real change of rate, a load that did nothing could pass the rate checks.
    ASSERT_NE(RateCode, code);
    LoadSettings(path);
    EXPECT_EQ(boxes.count(), 0u);
    auto loaded = Collected();
    EXPECT_EQ(quintar::testing::FirstDifference(*loaded, *saved), "");
    EXPECT_EQ(RateCode, code);
    EXPECT_EQ(ABuflen, length);
    EXPECT_EQ(rates.ListIndex(), 7);
    EXPECT_EQ(main.VScroll5->Value(), 7);
    EXPECT_EQ(params.Combo3[0].ListIndex(), 1);
    EXPECT_EQ(main.VScroll4->Value(), 1);
    EXPECT_EQ(params.VScroll2[0].Value(), 150);
    EXPECT_EQ(main.VScroll1->Value(), 150);
    EXPECT_EQ(ThresholdPos[0], 150);
    EXPECT_EQ(params.Combo4->ListIndex(), 0);
    EXPECT_EQ(main.Text3->Text(), "Single");
}

// Rate entry 7 and depth entry 1 have to exist for both models.
INSTANTIATE_TEST_SUITE_P(Models, ParametersShown, ::testing::Values(kBoxQmA, kBoxQmF),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(info.param == kBoxQmA ? "QmA" : "QmF");
                         });
