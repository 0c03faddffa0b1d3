/*
 * Checks how model, sample rate and memory bar position together give the memory list, the sample
 * count and the cursor limit, and how timing views follow a change of depth. The tests work
 * through the main window's bars and compare globals such as ABuflen and LastCursorPos with what
 * the controls show. Order matters throughout: the model comes first, then the rate, which
 * rebuilds the memory list, and then the position within that list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acquisition_fixture.h"
#include "core/memdepth.h"
#include "views/form1.h"
#include "views/viewstate.h"
#include "core/mirrors.h"

using namespace quintar;
using quintar::testing::AcquisitionSettings;

namespace {

std::vector<std::string> Entries(const tk::ComboBox &list)
{
    std::vector<std::string> v;
    for (int i = 0; i < list.ListCount(); ++i)
        v.push_back(list.List(i));
    return v;
}

using Texts = std::vector<std::string>;

} // namespace

TEST_F(AcquisitionSettings, MemoryListAndLengthByModelRateAndPosition)
{
    // In row {13, 0, 2} the position 2 comes from a three-entry list. The new rate offers just 32k
    // and 512k, so the position falls to 1 and the length becomes 512 x 1024 = 524288.
    struct Case {
        uint8_t model;
        int code;
        int position;        // memory scroll bar before the rate is applied
        Texts list;
        int maxPosition;     // VScroll4.Max
        int finalPosition;
        const char *size;
        // The cursor limit lies below the length by a margin that varies with the row: 8192 - 32 =
        // 8160 for 8k, but 32768 - 128 = 32640 for the 32k of rate code 0. depthIndex is not the
        // list position either: 256k at position 2 has index 3.
        int32_t length, lastCursor, depthIndex, depthCode, depthStep;
        uint8_t clock = 0;       // ClockSource
        bool outputLane = false; // board 1's D7-D0 drives a pattern
    };
    const Case cases[] = {
        {13, 4, 0, {"8k", "128k", "256k"}, 2, 0, "8k", 8192, 8160, 0, 8, 2},
        {13, 4, 1, {"8k", "128k", "256k"}, 2, 1, "128k", 131072, 131040, 1, 11, 64},
        {13, 4, 2, {"8k", "128k", "256k"}, 2, 2, "256k", 262144, 262112, 3, 12, 64},
        {13, 0, 0, {"32k", "512k"}, 1, 0, "32k", 32768, 32640, 0, 8, 2},
        {13, 0, 2, {"32k", "512k"}, 1, 1, "512k", 524288, 524256, 1, 11, 64},
        // At rate code 0 the 512k depth needs the four-bank download into
        // two planes per byte group; an external clock or an output lane
        // keeps one plane per byte group, 256k samples.
        {15, 0, 1, {"32k", "256k"}, 1, 1, "256k", 262144, 262112, 1, 11, 64, 1},
        {15, 0, 1, {"32k", "256k"}, 1, 1, "256k", 262144, 262112, 1, 11, 64, 5},
        {14, 0, 1, {"32k", "256k"}, 1, 1, "256k", 262144, 262112, 1, 11, 64, 0, true},
        {15, 0, 0, {"32k", "256k"}, 1, 0, "32k", 32768, 32640, 0, 8, 2, 2},
        {6, 3, 0, {"16k", "64k"}, 1, 0, "16k", 16384, 16320, 0, 8, 2},
        {6, 3, 1, {"16k", "64k"}, 1, 1, "64k", 65536, 65408, 1, 11, 64},
        {6, 4, 1, {"8k", "32k"}, 1, 1, "32k", 32768, 32736, 1, 11, 64},
        {7, 5, 2, {"8k", "32k"}, 1, 1, "32k", 32768, 32736, 1, 11, 64},
        // Models 8 to 10 use rate list 0 but have the long memory: the
        // length agrees with the list they are offered.
        {9, 4, 1, {"8k", "128k", "256k"}, 2, 1, "128k", 131072, 131040, 1, 11, 64},
        {15, 33, 2, {"8k", "128k", "256k"}, 2, 2, "256k", 262144, 262112, 3, 12, 64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " code " + std::to_string(c.code) + " position " +
                     std::to_string(c.position));
        // The position is left by a model with a three-entry list.
        ModelCode = 13;
        RateCode = 4;
        ClockSource = c.clock;
        // These globals outlive a row, so each row sets them again; otherwise the output lane of
        // one row would shorten the memory of the next.
        ByteGroupCount = 20;
        std::fill(std::begin(PodMode), std::end(PodMode), uint8_t{1});
        // Mode 0 makes the first pod an output, which at rate code 0 limits the long depth to
        // 256k.
        PodMode[0] = c.outputLane ? 0 : 1;
        RebuildMemoryDepthList();
        // The list was rebuilt just before, so the bar's range already reaches 2 and position 2
        // can be taken.
        main->VScroll4->setValue(c.position);
        UseModel(c.model);
        // Applying the rate rebuilds the list for the new model and brings a position beyond its
        // end back to the last entry.
        SelectRate(PositionOf(c.code));
        ASSERT_EQ(RateCode, c.code);
        EXPECT_EQ(Entries(params->Combo3[0]), c.list);
        EXPECT_EQ(main->VScroll4->Max(), c.maxPosition);
        EXPECT_EQ(main->VScroll4->Value(), c.finalPosition);
        // The panel's bar and the list in the Parameters window show the same choice and must not
        // drift apart.
        EXPECT_EQ(params->Combo3[0].ListIndex(), c.finalPosition);
        EXPECT_EQ(main->Text4->Text(), c.size);
        EXPECT_EQ(ABuflen, c.length);
        EXPECT_EQ(LastCursorPos, c.lastCursor);
        EXPECT_EQ(DepthIndex, c.depthIndex);
        EXPECT_EQ(Depth, c.depthIndex);
        EXPECT_EQ(DepthCode, c.depthCode);
        EXPECT_EQ(DepthStep, c.depthStep);
        EXPECT_EQ(DepthUnit, 1024);
    }
}

TEST_F(AcquisitionSettings, CaptureModeText)
{
    const char *const texts[3] = {"Single", "Normal", "Auto"};
    for (int mode = 0; mode < 3; ++mode) {
        CaptureMode = static_cast<uint8_t>(mode);
        ShowCaptureMode();
        EXPECT_EQ(main->Text3->Text(), texts[mode]);
    }
    // A mode above 2 also reads "Auto".
    CaptureMode = 3;
    ShowCaptureMode();
    EXPECT_EQ(main->Text3->Text(), "Auto");
}

// Two views: view 0 shown (its Timing item checked), view 1 hidden.
class ShownViews : public AcquisitionSettings {
protected:
    void SetUp() override
    {
        AcquisitionSettings::SetUp();
        // The last index 1 gives two data sets, one for each view created below.
        LastBuffer = 1;
        // The views may draw while the depth is applied.
        CaptureData.Create(LastBuffer);
        for (int v = 0; v < 2; ++v) {
            TimingViews[v] = new form1(main);
            TimingViews[v]->Tag = std::to_string(v);
        }
        main->SetTimingShown(0, true);
        main->SetTimingShown(1, false);
        // As the views' own change handlers do: a cursor bar's value is
        // taken for the cursor.
        form1 &w = *TimingViews[0];
        // With these handlers a bar that moves writes into ViewPos. If the shrinking range pushed
        // a bar from 20000 to 8159 and that value were kept, the test below would find 8159 where
        // it expects 90.
        w.HScroll3->Change = [&w] { ViewPos[0][0] = w.HScroll3->Value(); };
        w.HScroll5->Change = [&w] { ViewPos[0][1] = w.HScroll5->Value(); };
        w.HScroll6->Change = [&w] { ViewPos[0][2] = w.HScroll6->Value(); };
        w.HScroll1->Change = [&w] { ViewPos[0][3] = w.HScroll1->Value(); };
    }
};

TEST_F(ShownViews, ShorterMemoryResetsCursorsBeyondItInShownViewsOnly)
{
    UseModel(6);
    SelectRate(PositionOf(4));
    main->VScroll4->setValue(1);
    ASSERT_EQ(ABuflen, 32768);
    form1 &shown = *TimingViews[0];
    form1 &hidden = *TimingViews[1];
    // The bar ends one short of the cursor limit: 32768 - 32 = 32736, less 1 is 32735.
    EXPECT_EQ(shown.HScroll5->Max(), 32735);
    EXPECT_EQ(shown.HScroll5->LargeChange(), 128);

    // Against the coming limit of 8160 these are one position inside, one beyond, one exactly on
    // it and one far inside. Both views get the same values, so a difference afterwards comes from
    // being shown or hidden.
    const int32_t positions[4] = {8000, 20000, 8160, 100};
    for (int c = 0; c < 4; ++c)
        ViewPos[0][c] = ViewPos[1][c] = positions[c];
    shown.HScroll5->setValue(20000);
    const int32_t hiddenMax = hidden.HScroll5->Max();

    // Moving from 32k to 8k applies the new depth to the views.
    main->VScroll4->setValue(0);
    ASSERT_EQ(LastCursorPos, 8160);
    EXPECT_EQ(ViewPos[0][0], 8000);
    // A cursor beyond the memory is not clamped to the end; it goes to the fixed position 90, and
    // its bar and caption follow.
    EXPECT_EQ(ViewPos[0][1], 90);
    // On LastCursorPos itself: the bar's last value.
    EXPECT_EQ(ViewPos[0][2], 8159);
    EXPECT_EQ(ViewPos[0][3], 100);
    EXPECT_EQ(shown.HScroll5->Value(), 90);
    EXPECT_EQ(shown.Label7->Caption(), "90");
    EXPECT_EQ(shown.HScroll3->Value(), 8000);
    EXPECT_EQ(shown.Label6->Caption(), "8000");
    EXPECT_EQ(shown.HScroll6->Value(), 8159);
    EXPECT_EQ(shown.Label8->Caption(), "8159");
    EXPECT_EQ(shown.HScroll1->Value(), 100);
    for (tk::ScrollBar *s : {shown.HScroll1.get(), shown.HScroll3.get(), shown.HScroll5.get(), shown.HScroll6.get()}) {
        EXPECT_EQ(s->Max(), 8159);
        EXPECT_EQ(s->LargeChange(), 8);
    }
    // The delay bar's lower end also depends on the depth: 52224 here, 83968 at the longer depths
    // of the next test.
    EXPECT_EQ(shown.HScroll7->Min(), 52224);
    EXPECT_EQ(shown.HScroll7->LargeChange(), 10240);

    // The hidden view keeps its positions and ranges.
    EXPECT_EQ(ViewPos[1][1], 20000);
    EXPECT_EQ(ViewPos[1][2], 8160);
    EXPECT_EQ(hidden.HScroll5->Max(), hiddenMax);
}

TEST_F(ShownViews, ScrollStepsAndDelayRangeFollowThePosition)
{
    struct Case {
        uint8_t model;
        int position;
        int32_t step, delayMin;
    };
    const Case cases[] = {
        {13, 0, 8, 52224}, {13, 1, 512, 83968}, {13, 2, 512, 83968}, {6, 1, 128, 83968},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " position " + std::to_string(c.position));
        UseModel(c.model);
        // Model 6 is tested at code 3, where position 1 means 64k; model 13 at code 4, where its
        // three positions are 8k, 128k and 256k.
        SelectRate(PositionOf(c.model == 6 ? 3 : 4));
        main->VScroll4->setValue(c.position);
        // Called directly as well, so the depth is applied even when the bar already stood at the
        // wanted position.
        ApplyMemoryDepth();
        form1 &w = *TimingViews[0];
        EXPECT_EQ(w.HScroll3->LargeChange(), c.step);
        EXPECT_EQ(w.HScroll1->LargeChange(), c.step);
        EXPECT_EQ(w.HScroll7->Min(), c.delayMin);
        EXPECT_EQ(w.HScroll6->Max(), LastCursorPos - 1);
    }
}
