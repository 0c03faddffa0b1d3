// The View and Timing menu choices without a window: the display marks, the
// data-set mappings, the Timing item captions, the state listing's layout.
#include <gtest/gtest.h>

#include <array>

#include "core/state.h"
#include "views/viewmenus.h"
#include "views/viewstate.h"

using namespace quintar;

TEST(DisplayChoice, CheckingOneUnchecksTheOthersUncheckingChecksBoth)
{
    using Marks = std::array<bool, 3>;
    struct Case {
        Marks before;
        int clicked;
        Marks after;
    };
    const Case cases[] = {
        {{true, false, false}, 0, {false, true, true}}, // "Display &Time" unchecked
        {{true, false, false}, 1, {false, true, false}},  {{true, false, false}, 2, {false, false, true}},
        {{false, true, true}, 2, {true, true, false}},    {{false, true, true}, 0, {true, false, false}},
        {{false, false, false}, 1, {false, true, false}}, {{true, true, true}, 5, {true, true, true}}, // no such item
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clicked);
        EXPECT_EQ(ClickDisplayChoice(c.before, c.clicked), c.after);
    }
}

TEST(DataSetMapping, ExclusiveAndTheAutoCounterResetOnlyWhenAutoGoesOff)
{
    struct Step {
        bool autoItem; // else "by &point"
        uint8_t point, byAuto;
        int32_t counter;
        TimingCaptionForm form; // what the handler gives the views
    };
    Data2Timing = 0;
    Data2TimingByAuto = 0;
    AutoDataSet = 3;
    const Step steps[] = {
        {true, 0, 1, 3, TimingCaptionForm::Rotated}, // on: the counter is kept
        {false, 1, 0, 3, TimingCaptionForm::OwnSet}, // point on: auto off, without a reset
        {true, 0, 1, 3, TimingCaptionForm::Rotated},
        {true, 0, 0, 0, TimingCaptionForm::FirstSet}, // auto off: the counter goes back to 0
        {false, 1, 0, 0, TimingCaptionForm::OwnSet},
        {false, 0, 0, 0, TimingCaptionForm::FirstSet},
    };
    int n = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(n++);
        if (s.autoItem && n == 4)
            AutoDataSet = 5;
        if (s.autoItem)
            ClickDataByAuto();
        else
            ClickDataByPoint();
        EXPECT_EQ(Data2Timing, s.point);
        EXPECT_EQ(Data2TimingByAuto, s.byAuto);
        EXPECT_EQ(AutoDataSet, s.counter);
        EXPECT_EQ(s.autoItem ? AutoCaptionForm() : MappedCaptionForm(), s.form);
    }
    // "by &point" switched off while "by &auto" is on keeps the own sets.
    Data2Timing = 1;
    Data2TimingByAuto = 1;
    ClickDataByPoint();
    EXPECT_EQ(MappedCaptionForm(), TimingCaptionForm::OwnSet);
}

TEST(TimingItems, CaptionsAndDataSetsOfTheThreeForms)
{
    EXPECT_EQ(TimingItemCaption(0, TimingCaptionForm::Rotated, 1), "Timing 1 <--data 2^");
    EXPECT_EQ(TimingItemCaption(1, TimingCaptionForm::Rotated, 1), "Timing 2 <--data 1<----");
    EXPECT_EQ(TimingItemCaption(0, TimingCaptionForm::Rotated, 9), "Timing 1 <--data 10^");
    EXPECT_EQ(TimingItemCaption(9, TimingCaptionForm::OwnSet, 9), "Timing 10 <--data 10");
    EXPECT_EQ(TimingItemCaption(2, TimingCaptionForm::FirstSet, 9), "Timing 3 <--data1");
    EXPECT_EQ(TimingItemDataSet(9, TimingCaptionForm::OwnSet), 9);
    EXPECT_EQ(TimingItemDataSet(1, TimingCaptionForm::Rotated), 0);
    EXPECT_EQ(TimingItemDataSet(3, TimingCaptionForm::FirstSet), 0);
}

TEST(TimingItems, SwitchedOnViewStartsAfresh)
{
    ViewPos[4][7] = 5;
    ViewBuffer[4] = 3;
    LastDataTime[4] = 12.5;
    ResetSwitchedOnView(4);
    EXPECT_EQ(ViewPos[4][7], 80000);
    EXPECT_EQ(ViewBuffer[4], 0);
    EXPECT_EQ(LastDataTime[4], 0);
    ResetSwitchedOnView(kViews); // outside the tables: nothing
}

TEST(StateListing, LayoutOnAndOff)
{
    const StateListingLayout on = StateListingLayoutFor(true, 47);
    EXPECT_EQ(on.windowHeight, 15000);
    EXPECT_EQ(on.firstRow, 39);
    EXPECT_EQ(on.span, 8);
    EXPECT_EQ(on.pictureExtra, 500);
    EXPECT_TRUE(on.listingControls);
    const StateListingLayout off = StateListingLayoutFor(false, 167);
    EXPECT_EQ(off.windowHeight, 10000);
    EXPECT_EQ(off.firstRow, -1);
    EXPECT_EQ(off.span, 47);
    EXPECT_EQ(off.pictureExtra, 0);
    EXPECT_FALSE(off.listingControls);
}
