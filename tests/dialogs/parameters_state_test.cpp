// The Parameters window and Source menu rules that need no window: the
// layout table, the rate list by model, the view heights, the delay row,
// the clock-source entry and the Source marks of a settings file.
#include <gtest/gtest.h>

#include "core/state.h"
#include "dialogs/parameters.h"

using namespace quintar;

namespace {

TEST(ParameterLayout, RateListAndRangeByModel)
{
    struct Case {
        uint8_t model;
        RateListChoice want;
    };
    for (const Case c :
         {Case{6, {true, 0, 25}}, Case{7, {true, 0, 25}}, Case{13, {true, 1, 26}}, Case{14, {true, 1, 26}},
          Case{15, {true, 1, 26}}, Case{9, {true, 0, 25}}, Case{8, {true, 0, 25}}, Case{10, {true, 0, 25}},
          Case{0, {false, 0, 0}}, Case{11, {false, 0, 0}}}) {
        SCOPED_TRACE(int(c.model));
        const RateListChoice r = RateListForModel(c.model);
        EXPECT_EQ(r.set, c.want.set);
        if (c.want.set) {
            EXPECT_EQ(r.list, c.want.list);
            EXPECT_EQ(r.max, c.want.max);
        }
    }
}

// The window holds every control with a margin: the AND/OR list and the
// channels 7-0 word beyond the design width, the delay row below the
// design height.
TEST(ParameterLayout, TheWindowShowsEveryControl)
{
    const PixelSize inner = ParameterWindowInnerSize();
    for (const ParamPlace &p : kParamPlaces) {
        EXPECT_LE(p.left + p.width + kParamMargin, inner.width) << int(p.control);
        EXPECT_LE(p.top + p.height + kParamMargin, inner.height) << int(p.control);
    }
    const ParamPlace &logic = ParamPlaceOf(ParamControl::Combo7);
    EXPECT_EQ(logic.left, 515);
    EXPECT_EQ(inner.width, 515 + 65 + kParamMargin);
    EXPECT_EQ(inner.height, 160 + ParamPlaceOf(ParamControl::Combo6).height + kParamMargin);
    // The design's 6500 x 2700 twips (about 433 x 180 pixels) were too small.
    EXPECT_GT(inner.width, 6500 / 15);
    EXPECT_FALSE(ParamPlaceOf(ParamControl::Combo6).moved);
    EXPECT_EQ(ParamPlaceOf(ParamControl::Text2_0).left, 425);
    EXPECT_EQ(ParamPlaceOf(ParamControl::Combo1_1).top, 132);
}

TEST(ParameterLayout, ViewHeightsFollowTheStateListing)
{
    EXPECT_EQ(ViewHeightsFor(false).window, 10000);
    EXPECT_EQ(ViewHeightsFor(false).picture, 1000);
    EXPECT_EQ(ViewHeightsFor(true).window, 12000);
    EXPECT_EQ(ViewHeightsFor(true).picture, 1500);
}

TEST(ParameterLayout, DelayRowAndItsCaption)
{
    struct Case {
        uint8_t bit1, bit0;
        bool shown;
    };
    for (const Case c : {Case{0, 0, false}, Case{0, 1, false}, Case{2, 1, false}, Case{2, 0, true}, Case{1, 1, true},
                         Case{3, 0, true}})
        EXPECT_EQ(DelayRowShown(c.bit1, c.bit0), c.shown) << int(c.bit1) << " " << int(c.bit0);
    TrigDelayScale = 512;
    TrigDelayOffset = 28;
    EXPECT_EQ(TriggerDelayLabelValue(80000, 80000), 284);
    EXPECT_EQ(TriggerDelayLabelValue(80000, 79000), 1284);
}

TEST(ClockSourceList, EntryShownAndPicksThatChangeNothing)
{
    struct Case {
        uint8_t source;
        int entry;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, -1}, Case{5, 3}, Case{6, 3},
                         Case{7, -1}, Case{255, -1}})
        EXPECT_EQ(ClockSourceListEntry(c.source), c.entry) << int(c.source);

    for (bool refill : {false, true}) {
        EXPECT_TRUE(ClockSourcePickIgnored(-1, refill));
        for (int entry = 0; entry <= 2; ++entry)
            EXPECT_FALSE(ClockSourcePickIgnored(entry, refill));
        EXPECT_EQ(ClockSourcePickIgnored(3, refill), refill);
    }
}

// 0 internal, 1 rising, 2 falling; every user-defined mode is "User define".
TEST(SourceMenu, ChoiceThatShowsAClockSource)
{
    const struct {
        uint8_t source;
        int32_t item;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 3}, {6, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(SourceChoiceOfClock(c.source), c.item) << int(c.source);
}

} // namespace
