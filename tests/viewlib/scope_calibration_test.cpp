// Oscilloscope front end and calibration: offset DAC words, linearisation
// tables, the calibration decision, and a whole calibration against the
// simulated converters over each link.
#include <cmath>
#include <numeric>
#include <ostream>

#include "scope_fixture.h"

namespace {

using namespace scopetest;

class ScopeFrontEnd : public ScopeTest {
protected:
    void SetUp() override {
        ScopeTest::SetUp();
        for (int k = 0; k < 8; ++k) sb[gx::kChannelMap + k] = static_cast<uint8_t>(k);
    }
    uint8_t codes[8] = {};
    uint8_t probe[8] = {};
};

TEST_F(ScopeFrontEnd, ComputeOffsetDacTable) {
    struct Row {
        const char* name;
        uint8_t code, probeFactor;
        int position, index;
        int32_t correction;  // at the element the index uses
        int32_t word;
        uint8_t attClass;
    };
    const Row rows[] = {
        {"range 0 at 0: base", 0, 0, 0, 0, 0, 291, 10},
        {"range 0 at the centre", 0, 0, 128, 0, 0, 206, 10},
        {"range 1", 1, 0, 128, 1, 0, 206, 20},
        {"range 2 at 0", 2, 0, 0, 2, 0, 583, 50},
        {"range 2 at the centre", 2, 0, 128, 3, 0, 413, 50},
        {"range 3 at 0", 3, 0, 0, 4, 0, 1166, 0},
        {"range 4 at the centre", 4, 0, 128, 5, 0, 825, 0},
        {"range 5 through the probe factor", 8, 1, 128, 6, 0, 413, 0},
        {"range 7 through the probe factor", 13, 2, 128, 7, 0, 825, 0},
        {"correction moves the word", 0, 0, 128, 0, 30, 196, 10},
        {"negative a adds", 0, 0, 0, 0, -30, 301, 10},
        {"outer set, channel B of unit 0", 0, 0, 234, 9, 4, 134, 10},
        {"past the low end held at 0", 0, 0, 255, 0, 600, 0, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int k = row.index % 8, u = k / 2, c = k % 2;
        const int element = gx::kOffsetCorrection + u + 8 * c + (row.index >= 8 ? 4 : 0);
        std::fill(hw.begin() + gx::kOffsetCorrection, hw.begin() + gx::kOffsetCorrection + 16, 999);
        hw[element] = row.correction;
        codes[k] = row.code;
        probe[k] = row.probeFactor;
        sb[gx::kAttenuationClass + k] = 77;
        EXPECT_EQ(gx::ComputeOffsetDac(codes, R(), row.position, row.index, probe), row.word);
        EXPECT_EQ(hw[gx::kOffsetDacWord + u + 4 * c], row.word);
        EXPECT_EQ(sb[gx::kAttenuationClass + k], row.attClass);
    }
    // No range (code below 3 x probe factor): the stored word stays.
    hw[gx::kOffsetDacWord] = 1234;
    codes[0] = 2;
    probe[0] = 1;
    EXPECT_EQ(gx::ComputeOffsetDac(codes, R(), 128, 0, probe), 1234);
}

TEST_F(ScopeFrontEnd, LevelWordIsHeldAt12Bits) {
    EXPECT_EQ(gx::LevelWordOf(0), 0);
    EXPECT_EQ(gx::LevelWordOf(40), 2047);
    EXPECT_EQ(gx::LevelWordOf(80), 4095);
    EXPECT_EQ(gx::LevelWordOf(81), 4095);   // would be 4146, wrapping to 50
    EXPECT_EQ(gx::LevelWordOf(255), 4095);  // would be 13052, wrapping to 764
}

std::vector<int> Table(const std::vector<uint8_t>& sb, int offset) {
    return std::vector<int>(sb.begin() + offset, sb.begin() + offset + 256);
}

TEST_F(ScopeFrontEnd, BuildLinearTableTable) {
    const int t = gx::kLinearTable + 256;
    const int32_t c = 128 * 502;
    sb[gx::kGainCorrection] = 1;

    // Nominal span and no offset: identity inside 3..253.
    gx::BuildLinearTable(R(), t, c, 221 * 502, c, 10);
    for (int i = 3; i <= 253; ++i) EXPECT_EQ(sb[t + i], i) << i;
    EXPECT_EQ(Table(sb, t)[0], 3);
    EXPECT_EQ(Table(sb, t)[1], 3);
    EXPECT_EQ(Table(sb, t)[254], 253);
    EXPECT_EQ(Table(sb, t)[255], 253);

    // A span of 0 keeps the table.
    std::fill(sb.begin() + t, sb.begin() + t + 256, 0x5A);
    gx::BuildLinearTable(R(), t, c, 0, c, 10);
    EXPECT_EQ(Table(sb, t), std::vector<int>(256, 0x5A));

    struct Row {
        const char* name;
        int32_t span, offset;  // span in half sums, offset (reference - mid)
        uint8_t cls;
        int i, expect;
    };
    const Row rows[] = {
        {"gain below: stretched", 210 * 502, 0, 10, 200, 72 * 221 / 210 + 128},
        {"span limited to 206", 100 * 502, 0, 10, 160, 32 * 221 / 206 + 128},
        {"span limited to 222", 300 * 502, 0, 20, 200, 72 * 221 / 222 + 128},
        {"class 50 nominal 218", 218 * 502, 0, 50, 60, 128 - 68 * 218 / 218},
        {"class 0 nominal 217", 210 * 502, 0, 0, 60, 128 - 68 * 217 / 210},
        {"offset rounds down at 251", 217 * 502, 5 * 502 + 251, 0, 100, 105},
        {"offset rounds up past 251", 217 * 502, 5 * 502 + 252, 0, 100, 106},
        {"negative offset rounds away from zero", 217 * 502, -(5 * 502 + 252), 0, 100, 94},
        {"near the top held at 253", 217 * 502, 3 * 502, 0, 251, 253},
        {"past the top with a positive offset", 217 * 502, 10 * 502, 0, 250, 253},
        {"past the bottom with a negative offset", 217 * 502, -10 * 502, 0, 5, 3},
        {"near the bottom held at 3", 217 * 502, -3 * 502, 0, 4, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gx::BuildLinearTable(R(), t, c, row.span, c + row.offset, row.cls);
        EXPECT_EQ(sb[t + row.i], row.expect);
    }

    // Gain correction off: the table corrects the offset only.
    sb[gx::kGainCorrection] = 0;
    gx::BuildLinearTable(R(), t, c, 206 * 502, c + 4 * 502, 10);
    EXPECT_EQ(sb[t + 60], 64);
    EXPECT_EQ(sb[t + 200], 204);
    // The smoothed entries.
    EXPECT_EQ(sb[t + 127], (sb[t + 126] + sb[t + 128]) / 2);
    EXPECT_EQ(sb[t + 1], (sb[t + 0] + sb[t + 2]) / 2);
}

TEST_F(ScopeFrontEnd, AdjustOffsetRoundsTheAverage) {
    struct Row {
        int32_t sum;
        bool interleave;
        int32_t change;
    };
    const Row rows[] = {
        {256 * 502, false, 0},      {256 * 502 + 251, false, 0}, {256 * 502 + 252, false, 1},
        {250 * 502, false, -6},     {260 * 1004, true, 4},       {256 * 1004 + 502, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sum);
        sb[gx::kInterleaveMode] = row.interleave ? 1 : 0;
        hw[gx::kOffsetCorrection + 1 + 8] = 10;
        gx::AdjustOffset(row.sum, R(), 1, 1);
        EXPECT_EQ(hw[gx::kOffsetCorrection + 1 + 8], 10 + row.change);
    }
}

TEST_F(ScopeFrontEnd, CheckCalibrationDecisions) {
    qsys::SetTestClock(5000, 0);
    const auto check = [&](int32_t timebase) {
        gx::CheckCalibration(R(), timebase, codes);
        const uint8_t now = sb[gx::kCalibrateNow];
        sb[gx::kCalibrateNow] = 0;  // taken
        return now;
    };
    codes[3] = 6;

    // Never calibrate wins over everything.
    sb[gx::kNeverCalibrate] = 1;
    EXPECT_EQ(check(5), 0);
    EXPECT_NE(sb[gx::kCalibrated], 0x55);
    sb[gx::kNeverCalibrate] = 0;

    // The first decision calibrates and records the conditions.
    sb[gx::kInterleaveMode] = 0;
    sb[gx::kCalInterleave] = 9;
    EXPECT_EQ(check(5), 1);
    EXPECT_EQ(sb[gx::kCalibrated], 0x55);
    EXPECT_EQ(sb[gx::kCalCodes + 3], 6);
    EXPECT_EQ(sb[gx::kCalTimebase], 5);
    EXPECT_EQ(sb[gx::kCalInterleave], 0);
    EXPECT_EQ(hw[gx::kLastCalTick], 5000);

    struct Step {
        const char* name;
        uint32_t advance;
        int32_t timebase;
        uint8_t code3;
        uint8_t interleave;
        uint8_t expect;
    };
    const Step steps[] = {
        {"nothing changed", 1000, 5, 6, 0, 0},
        {"timebase among 0-7", 0, 2, 6, 0, 0},
        {"timebase 7", 0, 7, 6, 0, 0},
        {"timebase from 7 to 8", 0, 8, 6, 0, 1},
        {"timebase from 8 to 3", 0, 3, 6, 0, 1},
        {"code of channel 3", 0, 3, 7, 0, 1},
        {"interleave differs from the last calibration", 0, 3, 7, 1, 1},
        {"599,999 ms later", 599999, 3, 7, 0, 0},
        {"600,000 ms after the last calibration", 1, 3, 7, 0, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        qsys::StepTestClock(s.advance);
        codes[3] = s.code3;
        sb[gx::kInterleaveMode] = s.interleave;
        const uint32_t now = qsys::PeekTickCount();
        const int32_t lastTick = hw[gx::kLastCalTick];
        EXPECT_EQ(check(s.timebase), s.expect);
        if (s.expect == 1) {
            EXPECT_EQ(hw[gx::kLastCalTick], static_cast<int32_t>(now));
            EXPECT_EQ(sb[gx::kCalTimebase], s.timebase);
            EXPECT_EQ(sb[gx::kCalCodes + 3], s.code3);
        } else {
            EXPECT_EQ(hw[gx::kLastCalTick], lastTick);
        }
    }
    // A requested calibration (already 1) records the conditions too.
    qsys::StepTestClock(10);
    sb[gx::kCalibrateNow] = 1;
    gx::CheckCalibration(R(), 4, codes);
    EXPECT_EQ(sb[gx::kCalibrateNow], 1);
    EXPECT_EQ(sb[gx::kCalTimebase], 4);
    EXPECT_EQ(hw[gx::kLastCalTick], static_cast<int32_t>(qsys::PeekTickCount()));
}

// --------------------------------------------------------- whole calibration

struct Link {
    const char* name;
    bool usb;
    bool epp;
};
// The link's name in test listings (the bytes of its pointer would change
// from one build to the next).
void PrintTo(const Link& l, std::ostream* os) { *os << l.name; }

class ScopeCalibration : public ScopeTest, public testing::WithParamInterface<Link> {
protected:
    // Two units; each converter half with its own offset and gain error.
    qsim::ScopeSetup Converters() {
        qsim::ScopeSetup s = Board(2);
        const double offsets[4][2] = {{6, -2}, {-5, 3}, {9, 4}, {-8, -3}};
        const double gains[4][2] = {{0.97, 0.99}, {0.98, 0.96}, {0.995, 0.975}, {0.985, 0.97}};
        for (int k = 0; k < 4; ++k) {
            for (int h = 0; h < 2; ++h) {
                s.converters[static_cast<std::size_t>(k)].offset[static_cast<std::size_t>(h)] = offsets[k][h];
                s.converters[static_cast<std::size_t>(k)].gain[static_cast<std::size_t>(h)] = gains[k][h];
            }
        }
        return s;
    }

    void SetUp() override {
        ScopeTest::SetUp();
        const Link link = GetParam();
        Install(link.usb ? qsim::MachineSetup::ScopeUsb(Converters())
                         : qsim::MachineSetup::ScopePort(0x378, link.epp, Converters()));
        Find();
        ASSERT_EQ(result, 29);
        board = link.usb ? m->BridgeScope() : m->PortScope(0x378);
        args.model = 29;
        args.voltsDiv = codes;
        args.probe = probe;
        args.coupling = coupling;
        args.enable = enable;
        args.timebase = 20;
        args.counterMode = 9;
        args.levels[0] = 40;
        args.levels[1] = 200;  // past 80: held at 4095
    }

    qsim::ScopeBoard* board = nullptr;
    gx::CaptureArgs args;
    // Ranges 0, 2, 3 and 1 on engine channels 0-3 (10, 50, 100, 20 mV/div).
    uint8_t codes[8] = {0, 2, 3, 1, 0, 0, 0, 0};
    uint8_t probe[8] = {};
    uint8_t coupling[8] = {};
    uint8_t enable[50] = {1, 1, 1, 1, 1, 1, 1, 1};
};

TEST_P(ScopeCalibration, ConvergesAndReadsKnownInputs) {
    // Relay words as the tables give them: unit 0 ranges 0 and 2, unit 1
    // ranges 3 and 1, all at the x1 input.
    gx::BuildFrontEndBytes(codes, probe, coupling, R());
    EXPECT_EQ(board->unit(0).relayWord, 0x4108 | 0x03 | 0x40);
    EXPECT_EQ(board->unit(1).relayWord, 0x4108 | 0x02 | 0x10);

    gx::CheckCalibration(R(), args.timebase, codes);
    ASSERT_EQ(sb[gx::kCalibrateNow], 1);
    const std::size_t capturesBefore = board->Events(qsim::ScopeEvent::Done).size();
    gx::Calibrate(args, R());
    EXPECT_EQ(sb[gx::kCalibrateNow], 0);
    EXPECT_TRUE(board->protocolErrors.empty());

    // At most five steps before the step that confirms, then the upper and
    // lower positions: never the full five plus three.
    const std::size_t captures = board->Events(qsim::ScopeEvent::Done).size() - capturesBefore;
    EXPECT_GE(captures, 4u);
    EXPECT_LT(captures, 5u + 1u + 2u);
    // Both inputs grounded during the calibration.
    EXPECT_EQ(board->unit(0).relayWord >> 8, 0x18);
    EXPECT_EQ(board->unit(1).relayWord >> 8, 0x18);
    // The centre sums ended within limits.
    for (int k = 0; k < 4; ++k) {
        const int32_t mean = hw[gx::kSumsCentre + 3 * k + 2] / gx::kHalfSamples;
        EXPECT_GE(mean, 126) << k;
        EXPECT_LE(mean, 130) << k;
    }
    // The DAC chain carried the words of the lower position and the levels.
    const auto dacs = board->Events(qsim::ScopeEvent::Dacs);
    ASSERT_GE(dacs.size(), 4u);
    for (int u = 0; u < 2; ++u) {
        EXPECT_EQ(board->unit(u).levelWord, u == 0 ? 2047 : 4095);
        EXPECT_EQ(board->unit(u).dacA, hw[gx::kOffsetDacWord + u]);
        EXPECT_EQ(board->unit(u).dacB, hw[gx::kOffsetDacWord + 4 + u]);
    }
    EXPECT_EQ(sb[gx::kAttenuationClass + 0], 10);
    EXPECT_EQ(sb[gx::kAttenuationClass + 1], 50);
    EXPECT_EQ(sb[gx::kAttenuationClass + 3], 20);

    // Known inputs at the centre position read back as their nominal codes.
    // (+60, -50, +75, +50 codes. At 10 and 20 mV/div one offset-DAC step
    // moves the trace 1.56 codes and the gain table truncates towards
    // mid-scale, so there a reading below the centre may land up to about
    // 1.3 codes high; the inputs there lie above the centre.)
    const double millivolts[4] = {24, -100, 300, 40};
    for (int k = 0; k < 4; ++k) board->mutableSetup().inputs[static_cast<std::size_t>(k)].dcMillivolts = millivolts[k];
    gx::BuildFrontEndBytes(codes, probe, coupling, R());
    for (int i = 0; i < 4; ++i) gx::ComputeOffsetDac(codes, R(), 128, i, probe);
    gx::WriteOffsetDacs(R(), args.levels);
    gx::CalibrationCapture(args, R());
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const qsim::ScopeRange range = qsim::ScopeBoard::DecodeRange(board->unit(k / 2).relayWord, k % 2);
        const double nominal = qsim::ScopeBoard::NominalCode(range, millivolts[k]);
        const uint8_t* buffer = sb.data() + gx::kSampleBuffers + k * gx::kSampleBufferBytes;
        double sum[2] = {0, 0};
        for (int i = 20; i < 1020; ++i) sum[i % 2] += buffer[i];
        // The record reads its nominal code. Each converter half (raw codes
        // 5 to 11 apart) stays within the table's whole-code offset step.
        EXPECT_NEAR((sum[0] + sum[1]) / 1000, nominal, 1.0);
        EXPECT_NEAR(sum[0] / 500, nominal, 1.5);
        EXPECT_NEAR(sum[1] / 500, nominal, 1.5);
    }
}

TEST_P(ScopeCalibration, CaptureCalibratesWhenDueAndRestoresTheFrontEnd) {
    uint8_t* buffers[6] = {};
    int32_t position[8] = {127, 127, 127, 127, 127, 127, 127, 127};
    uint8_t slope[40] = {};
    const auto start = [&] {
        return capture(buffers[0], buffers[1], buffers[2], buffers[3], buffers[4], buffers[5], 1000, 9, 29, hw.data(),
                       sb.data(), codes, 20, 0, slope, 128, 0, 0, 0, 0, 0, 0, 0, 40, 40, 0, 0, coupling, probe, 100,
                       position, 0, enable, 0);
    };
    const std::size_t capturesBefore = board->Events(qsim::ScopeEvent::Done).size();
    start();
    if (GetParam().usb) gx::UsbFlushWriteQueue();
    EXPECT_EQ(sb[gx::kCalibrated], 0x55);
    EXPECT_EQ(sb[gx::kCalibrateNow], 0);
    EXPECT_GE(board->Events(qsim::ScopeEvent::Done).size() - capturesBefore, 4u);
    // The relays are back at the channels' own settings, recorded as sent.
    EXPECT_EQ(board->unit(0).relayWord, 0x414B);
    EXPECT_EQ(board->unit(1).relayWord, 0x411A);
    EXPECT_EQ(sb[gx::kFrontHighSent], 0x41);
    // A second start with the same settings does not calibrate again: the
    // DACs of the two units are loaded once.
    board->events.clear();
    start();
    if (GetParam().usb) gx::UsbFlushWriteQueue();
    EXPECT_EQ(board->Events(qsim::ScopeEvent::Dacs).size(), 2u);
    // A recalibration request is taken at the next start and cleared.
    board->events.clear();
    sb[gx::kRecalibrate] = 1;
    start();
    if (GetParam().usb) gx::UsbFlushWriteQueue();
    EXPECT_EQ(sb[gx::kRecalibrate], 0);
    EXPECT_GT(board->Events(qsim::ScopeEvent::Dacs).size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Links, ScopeCalibration,
                         testing::Values(Link{"usb", true, false}, Link{"epp", false, true},
                                         Link{"bidirectional", false, false}),
                         [](const testing::TestParamInfo<Link>& i) { return std::string(i.param.name); });

}  // namespace
