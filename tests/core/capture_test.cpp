#include <gtest/gtest.h>

#include <vector>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/state.h"
#include "toolkit/base.h"
#include "core/mirrors.h"

using namespace quintar;

namespace {

// Channels switched on at (model, rate), as ranges [from, to].
struct AvailabilityCase {
    uint8_t model;
    uint8_t rate;
    std::vector<std::pair<int, int>> on;
    uint8_t halving;
};

std::vector<int> Expected(const AvailabilityCase &c)
{
    std::vector<int> v(kChannelSlots, 0);
    for (auto [a, b] : c.on)
        for (int n = a; n <= b; ++n)
            v[n] = 1;
    return v;
}

} // namespace

TEST(ChannelAvailability, FollowsModelAndRate)
{
    tk::EnsureApplication();
    const AvailabilityCase cases[] = {
        {6, 3, {{0, 15}, {32, 39}}, 1},
        {6, 4, {{0, 39}}, 0},
        {7, 3, {{0, 15}, {32, 55}, {72, 79}}, 1},
        {8, 0, {{0, 7}, {32, 39}}, 1},
        {9, 0, {{0, 7}, {32, 47}, {72, 79}}, 1},
        {10, 2, {{0, 15}, {32, 55}, {72, 95}, {112, 135}, {152, 159}}, 1},
        {10, 5, {{0, 159}}, 0},
        {13, 0, {{0, 7}, {16, 23}, {32, 39}}, 1},
        {13, 3, {{0, 39}}, 0},
        {14, 2, {{0, 79}}, 0},
        {15, 0, {{0, 7}, {16, 23}, {32, 47}, {56, 63}, {72, 87}, {96, 103}, {112, 127}, {136, 143}, {152, 159}}, 1},
        {11, 5, {}, 0},
        {0, 0, {}, 0},
    };
    for (const auto &c : cases) {
        ModelCode = c.model;
        RateCode = c.rate;
        SetChannelAvailability();
        EXPECT_EQ(std::vector<int>(ChannelAvailable, ChannelAvailable + kChannelSlots), Expected(c))
            << "model " << int(c.model) << " rate " << int(c.rate);
        EXPECT_EQ(HalvingActive, c.halving) << "model " << int(c.model) << " rate " << int(c.rate);
    }
}

// Models 8 to 10 keep an interleaved capture in their lanes: two ways
// (rate codes 2 and 3, or the 256k depth) they store D15-D0 and D39-D32
// only, four ways D7-D0 and D39-D32; an external clock or a lane driving a
// pattern stores every group plainly. The channels follow the class the
// next capture is armed in.
TEST(ChannelAvailability, OlderBoardsOfferTheGroupsTheyStore)
{
    tk::EnsureApplication();
    struct Case {
        uint8_t model, rate, clock, variant;
        int outputLane;
        std::vector<std::pair<int, int>> on;
    } cases[] = {
        {8, 3, 0, 0, -1, {{0, 15}, {32, 39}}},
        {8, 5, 0, 3, -1, {{0, 15}, {32, 39}}},
        {8, 5, 0, 1, -1, {{0, 39}}},
        {8, 3, 1, 0, -1, {{0, 39}}},
        {9, 6, 0, 3, 2, {{0, 79}}},
        {9, 1, 0, 0, -1, {{0, 7}, {32, 47}, {72, 79}}},
        {10, 3, 2, 3, -1, {{0, 159}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " rate " + std::to_string(c.rate) + " clock " +
                     std::to_string(c.clock) + " variant " + std::to_string(c.variant));
        ModelCode = c.model;
        ByteGroupCount = 5 * FindModelRow(c.model)->boardCount;
        std::fill(std::begin(PodMode), std::end(PodMode), uint8_t{1});
        if (c.outputLane >= 0)
            PodMode[c.outputLane] = 0;
        RateCode = c.rate;
        ClockSource = c.clock;
        DepthIndex = c.variant;
        UpdateChannelAvailability();
        EXPECT_EQ(std::vector<int>(ChannelAvailable, ChannelAvailable + kChannelSlots), Expected({c.model, c.rate, c.on, 0}));
    }
}

TEST(DemoPattern, StaircaseInPlanesZeroToNine)
{
    LastBuffer = 1;
    CaptureData.Create(LastBuffer);
    DemoPattern();
    EXPECT_EQ(CaptureData.Sample(0, 0, 0), 40);
    EXPECT_EQ(CaptureData.Sample(0, 127, 0), 40);
    EXPECT_EQ(CaptureData.Sample(0, 128, 0), 41);
    EXPECT_EQ(CaptureData.Sample(0, 4224, 0), 72);
    EXPECT_EQ(CaptureData.Sample(0, 4225, 0), 0);
    EXPECT_EQ(CaptureData.Sample(1, 49, 0), 0);
    EXPECT_EQ(CaptureData.Sample(1, 50, 0), 41);
    EXPECT_EQ(CaptureData.Sample(9, 449, 0), 0);
    EXPECT_EQ(CaptureData.Sample(9, 4674, 0), 81);
    EXPECT_EQ(CaptureData.Sample(9, 4675, 0), 0);
    EXPECT_EQ(CaptureData.Sample(10, 500, 0), 0);
    // Sample n of plane p is element (n mod 1024, n div 1024, p, d).
    EXPECT_EQ(&CaptureData.Sample(3, 2050, 0), &CaptureData(2, 2, 3, 0));
    EXPECT_EQ(CaptureData.Plane(1, 1) - CaptureData.DataSet(0), static_cast<std::ptrdiff_t>(kDataSetBytes + kPlaneBytes));
    // Nothing of data set 1 is written.
    for (int p = 0; p < kPlaneCount; ++p)
        EXPECT_EQ(CaptureData.Sample(p, 60, 1), 0);
}

TEST(DataSets, MemoryRuleAtItsBoundaries)
{
    constexpr uint64_t MiB = 1048576;
    struct Case {
        uint64_t total;
        uint32_t load;
        int32_t last;
    } cases[] = {
        {200 * MiB, 0, 1},        {201 * MiB, 0, 3},        {500 * MiB, 0, 3},  {501 * MiB, 0, 9},
        {256 * MiB, 75, 3},       // 64 MiB free keeps four data sets
        {256 * MiB, 76, 1},       // 61.44 MiB free: two
        {4000 * MiB, 90, 9},      // exactly 400 MiB free keeps ten
        {1000 * MiB, 61, 3},      // 390 MiB free: a large machine ends at 3, not 1
        {1000 * MiB, 60, 9},      // exactly 400 MiB free
        {1000 * MiB, 100, 3},     // nothing free still ends at 3
        {16000 * MiB, 10, 9},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LastBufferForMemory(c.total, c.load), c.last) << c.total / MiB << " MiB, load " << c.load;
}

TEST(ModelTable, ReCreatesZeroedDataAndAppliesTheRow)
{
    tk::EnsureApplication();
    Velmar &main = DefaultForm<Velmar>();
    LastBuffer = 9;
    ModelCode = 15;
    ApplyModelTable();
    EXPECT_EQ(CaptureData.LastSet(), 9);
    EXPECT_EQ(CaptureData.Bytes(), 10 * kDataSetBytes);
    CaptureData.Sample(5, 1000, 9) = 7;
    EXPECT_EQ(main.Caption(), "QM-H");
    EXPECT_EQ(LastRow, 167);
    EXPECT_EQ(BoardCount, 4);
    EXPECT_EQ(ByteGroupCount, 20);
    EXPECT_TRUE(main.mnuSaveTxtCh[3].Visible());

    const uint32_t generation = CaptureData.Generation();
    LastBuffer = 1;
    ModelCode = 7;
    for (int i = 1; i <= 3; ++i)
        main.mnuSaveTxtCh[i].setVisible(false);
    ApplyModelTable();
    EXPECT_NE(CaptureData.Generation(), generation);
    EXPECT_EQ(CaptureData.LastSet(), 1);
    EXPECT_EQ(CaptureData.Sample(5, 1000, 1), 0);
    EXPECT_EQ(main.Caption(), "QM-B");
    EXPECT_EQ(LastRow, 87);
    EXPECT_TRUE(main.mnuSaveTxtCh[1].Visible());
    EXPECT_FALSE(main.mnuSaveTxtCh[2].Visible());

    // A code without a row re-creates the data and changes nothing else.
    ModelCode = 12;
    ApplyModelTable();
    EXPECT_EQ(main.Caption(), "QM-B");
    EXPECT_EQ(LastRow, 87);
}

TEST(CaptureDataDeathTest, IndexOutsideTheDataSetsEndsTheProgram)
{
    LastBuffer = 1;
    CaptureData.Create(1);
    EXPECT_EXIT(CaptureData.DataSet(2), ::testing::ExitedWithCode(9), "Subscript out of range");
    EXPECT_EXIT(CaptureData.Sample(24, 0, 0), ::testing::ExitedWithCode(9), "Subscript out of range");
}
