#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "acquisition_fixture.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/trigword.h"
#include "core/mirrors.h"

using namespace quintar;
using quintar::testing::AcquisitionSettings;

namespace {

struct RateCase {
    int position;
    int code;
    const char *panel;
    double period;     // in the band's unit
    double periodPs;
};

void ExpectRate(const RateCase &c, const Velmar &main)
{
    SCOPED_TRACE("position " + std::to_string(c.position));
    EXPECT_EQ(RatePos, c.position);
    EXPECT_EQ(RateCode, c.code);
    EXPECT_EQ(main.Text5->Text(), c.panel);
    EXPECT_DOUBLE_EQ(SamplePeriod, c.period);
    EXPECT_DOUBLE_EQ(SamplePeriodPs, c.periodPs);
}

} // namespace

TEST_F(AcquisitionSettings, RatePositionGivesCodePeriodAndPanelTextInList0)
{
    UseModel(6);
    ASSERT_EQ(RateList, 0);
    EXPECT_EQ(main->VScroll5->Max(), 25);
    EXPECT_TRUE(params->Combo1[0].Visible());
    EXPECT_FALSE(params->Combo1[1].Visible());
    const RateCase cases[] = {
        {0, 3, "200Mhz", 5, 5000},         {1, 4, "100Mhz", 10, 10000},     {7, 10, "1Mhz", 1000, 1e6},
        {8, 11, "500khz", 2, 2e6},         {9, 13, "200khz", 5, 5e6},       {13, 21, "10khz", 100, 1e8},
        {16, 24, "1khz", 1000, 1e9},       {17, 25, "500hz", 2, 2e9},       {25, 33, "1hz", 1000, 1e12},
    };
    for (const RateCase &c : cases) {
        SelectRate(c.position);
        ExpectRate(c, *main);
    }
    // The panel's handler selects the same entry in the list in use.
    EXPECT_EQ(params->Combo1[0].ListIndex(), 25);
    EXPECT_EQ(params->Combo1[0].List(25), "1Sa(1s)");
}

TEST_F(AcquisitionSettings, RatePositionGivesCodePeriodAndPanelTextInList1)
{
    UseModel(15);
    ASSERT_EQ(RateList, 1);
    EXPECT_EQ(main->VScroll5->Max(), 26);
    const RateCase cases[] = {
        {0, 0, "500Mhz", 2, 2000}, {1, 2, "250Mhz", 4, 4000},     {2, 4, "100Mhz", 10, 10000},
        {3, 5, "50Mhz", 20, 20000}, {9, 11, "500khz", 2, 2e6},    {26, 33, "1hz", 1000, 1e12},
    };
    for (const RateCase &c : cases) {
        SelectRate(c.position);
        ExpectRate(c, *main);
    }
    EXPECT_EQ(params->Combo1[1].List(26), "1Sa(1s)");
    EXPECT_EQ(params->Combo1[1].List(0), "500MSa(2ns)");
}

TEST_F(AcquisitionSettings, ModelsEightToTenUseList0AndPositionsStayInTheList)
{
    // Models 8 to 10 take list 0 with its range.
    UseModel(9);
    EXPECT_EQ(RateList, 0);
    EXPECT_EQ(main->VScroll5->Max(), 25);
    SelectRate(25);
    EXPECT_EQ(RateCode, 33);

    // A position beyond the list in use (the scroll range of the other list,
    // left by a model the layout does not know) takes the list's last entry
    // instead of reading past it.
    UseModel(0);
    main->VScroll5->setMax(26);
    SelectRate(26);
    EXPECT_EQ(RatePos, 25);
    EXPECT_EQ(RateCode, 33);
    EXPECT_EQ(main->Text5->Text(), "1hz");
}

TEST_F(AcquisitionSettings, UnchangedPositionKeepsChannelAvailabilityButRedoesTheRest)
{
    UseModel(13);
    SelectRate(2);
    ASSERT_EQ(RateCode, 4);
    ASSERT_EQ(ChannelAvailable[0], 1);
    TriggerWords[0] = "11111111";

    // A mark in the availability survives an unchanged position: it is not
    // recomputed. The memory list and the trigger table are rebuilt.
    ChannelAvailable[0] = 0;
    params->Combo3[0].Clear();
    ApplySampleRate();
    EXPECT_EQ(ChannelAvailable[0], 0);
    EXPECT_EQ(params->Combo3[0].ListCount(), 3);
    EXPECT_EQ(std::string(TriggerPatternText + 36, 8), "xxxxxxxx");
    EXPECT_FALSE(main->Text6[0].Visible());

    // Another code recomputes it.
    SelectRate(3);
    EXPECT_EQ(RateCode, 5);
    EXPECT_EQ(ChannelAvailable[0], 1);
    EXPECT_EQ(std::string(TriggerPatternText + 36, 8), "11111111");
    EXPECT_TRUE(main->Text6[0].Visible());
}

TEST_F(AcquisitionSettings, WordBoxesOfBoardOneFollowTheAvailableChannelBlocks)
{
    struct Case {
        uint8_t model;
        int code;
        std::array<bool, 5> panel, params;
    };
    const Case cases[] = {
        // Channels 0-15 and 32-39 available, 16-31 switched off.
        {6, 3, {true, true, false, false, false}, {true, true, false, false, true}},
        {13, 4, {true, true, true, false, false}, {true, true, true, true, true}},
        {13, 0, {true, false, true, false, false}, {true, false, true, false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " code " + std::to_string(c.code));
        UseModel(c.model);
        SelectRate(PositionOf(c.code));
        ASSERT_EQ(RateCode, c.code);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(main->Text6[k].Visible(), c.panel[k]) << "panel box " << k;
            EXPECT_EQ(params->Text2[k].Visible(), c.params[k]) << "Parameters box " << k;
        }
    }

    // No model: no channel, no box.
    UseModel(0);
    ApplySampleRate();
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(main->Text6[k].Visible());
        EXPECT_FALSE(params->Text2[k].Visible());
    }
}

TEST(TriggerWordBoxes, ShownForEveryAvailableBlockUpToTheLastRow)
{
    struct Case {
        uint8_t model;
        uint8_t code;
        int lastRow;
        std::array<int, 20> shown;
    };
    const Case cases[] = {
        // Two boards at code 3: blocks 16-31 of each board switched off.
        {7, 3, 87, {1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Four boards: the last row reaches channel 160, which has no box.
        {15, 4, 167, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {15, 0, 167, {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1}},
        {6, 5, 47, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    tk::EnsureApplication();
    for (const Case &c : cases) {
        ModelCode = c.model;
        RateCode = c.code;
        LastRow = c.lastRow;
        SetChannelAvailability();
        const std::array<bool, 20> shown = TriggerWordBoxesShown();
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(shown[k], c.shown[k] == 1) << "model " << int(c.model) << " box " << k;
    }
}

// A rate kept across a change of list: the same code where the other list
// has it, else the next slower entry.
TEST(RatePositionFor, SameCodeOrTheNextSlowerEntry)
{
    struct Case {
        uint8_t list, code;
        int32_t position;
    };
    const Case cases[] = {
        {0, 4, 1}, {1, 4, 2}, {0, 5, 2},   {1, 5, 3},   {0, 0, 0},  {0, 2, 0},
        {1, 3, 2}, {1, 1, 1}, {0, 33, 25}, {1, 33, 26}, {0, 12, 9}, {1, 20, 14},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RatePositionFor(c.list, c.code), c.position) << int(c.list) << " " << int(c.code);
}

// ---------------------------------------------------------------- texts

namespace {

void UseCode(int code)
{
    RateCode = static_cast<uint8_t>(code);
    const char *text = nullptr;
    double period = 0;
    ASSERT_TRUE(RateTableRow(code, &text, &period)) << code;
    SamplePeriod = period;
}

} // namespace

TEST(FormatTime, UnitsByBandAndMagnitude)
{
    struct Case {
        int code;
        double count;
        const char *text;
    };
    const Case cases[] = {
        {0, 4, "8.ns"},
        {0, 1000, "2.us"},
        {0, 0, ".ns"},
        {0, -4, "-8.ns"},
        {0, 499.9995, "999.999ns"},
        {0, 500, "1.us"},
        {1, 4, "10.ns"},
        {2, 3, "12.ns"},
        {10, 1000000, "1. s"},
        {10, 999999, "999.999ms"},
        {10, 1e9, ""},
        {11, 1, "2.us"},
        {22, 5000, "1. s"},
        {24, 1e8, "100.Ks"},
        {25, 1, "2.ms"},
        {33, 1, "1. s"},
        {33, 3600, "3.6Ks"},
        {33, -3600, "-3.6Ks"},
        {33, 1e8, "100.Ms"},
        {33, 1e9, ""},
    };
    for (const Case &c : cases) {
        UseCode(c.code);
        EXPECT_EQ(FormatTime(c.count), c.text) << "code " << c.code << " count " << c.count;
    }
    // Codes without a band give no text.
    RateCode = 34;
    EXPECT_EQ(FormatTime(1), "");
}

TEST(FormatFrequency, UnitsByBandAndRange)
{
    struct Case {
        int code;
        double count;
        const char *text;
    };
    const Case cases[] = {
        {0, 1, "500.MHz"},
        {0, 1000, "500.KHz"},
        {0, 1000000, "500. Hz"},
        {0, 3, "166.667MHz"},
        {0, 0.25, ""},                       // 2 GHz: above the first range
        {4, 1, "100.MHz"},
        {11, 1, "500.KHz"},
        {24, 1, "1.KHz"},
        {24, 1000000, "1.mHz"},
        {33, 2, "500.mHz"},
        {33, 1, "1. Hz"},
        {33, 1000000, "1.uHz"},
        {33, 1e10, ""},                      // below the last range
        {11, 1000000.0 / 2 / 999.9995, ""},  // between two ranges
        {33, 1000000.0 / 1000 / 0.9999995, ""},
        {0, 0, ""},
        {0, -1, ""},
    };
    for (const Case &c : cases) {
        UseCode(c.code);
        EXPECT_EQ(FormatFrequency(c.count), c.text) << "code " << c.code << " count " << c.count;
    }
    // Codes 34 and 35 still have a band, 36 none; a period of 0 gives none.
    SamplePeriod = 1000;
    RateCode = 35;
    EXPECT_EQ(FormatFrequency(2), "500.mHz");
    RateCode = 36;
    EXPECT_EQ(FormatFrequency(2), "");
    RateCode = 0;
    SamplePeriod = 0;
    EXPECT_EQ(FormatFrequency(1), "");
}
