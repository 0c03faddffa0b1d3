// A 48-row timing view (40 channel rows, 8 group rows) 1600 pixels wide over
// a 512k capture (rate code 0, six planes per board), drawn with DrawLa at
// every zoom index, beside a plain pass over the sample bytes the shown range
// covers: the five byte groups the rows read, from the sample before the
// first to the last one a pixel examines.
//
// Counters: "ratio" = view time / reference pass time (both from this run);
// "ns_per_row_pixel" = view time / (48 rows x 1600 pixels); "calls" = drawing
// calls one view makes (the same for every implementation of the rule).
// Two captures: "mixed" (counters, a clock divider, sparse toggles, an idle
// byte) and "idle" (nothing changes: every channel row must read every
// sample it covers).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "viewlib/quintargx.h"

namespace {

constexpr int64_t kPlane = 0x40000;
constexpr int64_t kSamples = 524288;
constexpr int16_t kWidth = 1600;
constexpr int32_t kFirst = 100000;  // the shown range stays inside the capture at every zoom
constexpr int kFactor[13] = {50, 20, 10, 5, 2, 1, 2, 5, 10, 20, 50, 100, 200};
constexpr int kByteGroupPlanes[5] = {0, 2, 4, 6, 8};  // channels 0-7, 16-23, 32-39, 40-47, 56-63

struct Row {
    uint8_t code;
    int plane;
    int bit;
};

struct View {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kPlane * 24, 0);
    int32_t groupBase[30] = {};
    int32_t groupTop[30];
    int32_t groupChannel[30 * 32] = {};
    uint8_t conditions[4 * 6144] = {};
    uint8_t chars[4 * 2048] = {};
    std::vector<Row> rows;

    uint8_t *plane(int p) { return bytes.data() + p * kPlane; }

    void group(int g, int32_t base, std::initializer_list<int> channels) {
        groupBase[g] = base;
        groupTop[g] = static_cast<int32_t>(channels.size()) - 1;
        int i = 0;
        for (int n : channels) groupChannel[32 * g + i++] = n;
    }

    explicit View(bool mixed) {
        for (int32_t &t : groupTop) t = -1;
        // Rate code 0 keeps channels 0-7, 16-23 and 32-39 of every board.
        const int channels[5][2] = {{0, 7}, {16, 23}, {32, 39}, {40, 47}, {56, 63}};
        for (auto [from, to] : channels) {
            for (int n = from; n <= to; ++n) rows.push_back({uint8_t(30 + n), n / 8 + n / 40, n % 8});
        }
        group(0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36, 37, 38, 39});
        group(1, 0, {40, 41, 42, 43, 44, 45, 46, 47});
        group(2, 1, {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23});
        group(3, 2, {16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36, 37, 38, 39});
        group(4, 3, {0, 1, 2, 3, 4, 5, 6, 7});
        group(5, 4, {0, 1, 2, 3});
        group(6, 0, {56, 57, 58, 59, 60, 61, 62, 63, 40, 41, 42, 43, 44, 45, 46, 47});
        group(7, 1, {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36, 37, 38, 39});
        for (int g = 0; g < 8; ++g) rows.push_back({uint8_t(g), 0, 0});
        // Mnemonic table 0: one entry per 4-bit value, the last few left blank.
        for (int e = 0; e < 12; ++e) {
            for (int i = 0; i < 4; ++i) conditions[i + 24 * e] = ((e >> i) & 1) ? 49 : 48;
            for (int i = 0; i < 8; ++i) chars[8 * e + i] = uint8_t('A' + e);
        }
        if (!mixed) return;
        uint32_t x = 2463534242u;
        uint8_t sparse = 0;
        for (int64_t s = 0; s < kSamples; ++s) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            if (x % 2000 < 8) sparse ^= uint8_t(1u << (x % 2000));
            plane(0)[s] = uint8_t(s >> 4);   // counter, one step per 16 samples
            plane(2)[s] = uint8_t(s >> 12);  // slow counter
            plane(4)[s] = sparse;            // rare toggles
            plane(6)[s] = uint8_t(s);        // clock divider: bit j toggles every 2^j
            plane(8)[s] = 0x3C;              // idle
        }
    }
};

View &Mixed() {
    static View v(true);
    return v;
}

View &Idle() {
    static View v(false);
    return v;
}

// A drawing context that only counts the calls: the benchmark measures the
// library, not a surface.
struct Counter {
    uint64_t calls = 0;
};
void CountPixel(void *self, int32_t, int32_t, uint32_t) { ++static_cast<Counter *>(self)->calls; }
void CountMove(void *self, int32_t, int32_t) { ++static_cast<Counter *>(self)->calls; }
void CountText(void *self, int32_t, int32_t, const char *, int32_t) {
    ++static_cast<Counter *>(self)->calls;
}

void DrawView(View &v, uint8_t zoom, QxDc *dc) {
    int32_t bufferInfo[4] = {0, 0, 0, 0};
    uint8_t model = 15;
    int16_t y = -5;
    for (const Row &r : v.rows) {
        DrawLa(dc, v.plane(r.plane), kFirst, r.bit, zoom, bufferInfo, 0, 0xFFFFFF, kWidth, y, 0,
               &model, nullptr, nullptr, v.conditions, nullptr, nullptr, v.groupBase, v.groupTop,
               v.groupChannel, nullptr, nullptr, &r.code, v.chars, v.plane(0));
        y = int16_t(y + 18);
    }
}

// Samples the shown range covers at a zoom index.
int64_t Covered(uint8_t zoom) {
    const int g = kFactor[zoom];
    return zoom <= 5 ? kWidth / g + 2 : int64_t{kWidth} * g + 1;
}

uint64_t ReferencePass(View &v, uint8_t zoom) {
    const int64_t n = Covered(zoom);
    uint64_t sum = 0;
    for (int p : kByteGroupPlanes) {
        const uint8_t *b = v.plane(p) + kFirst - 1;
        for (int64_t i = 0; i < n; ++i) sum += b[i];
    }
    return sum;
}

// The fastest of repeated runs (at least 20, for at least 50 ms).
template <class F>
double BestNs(F f) {
    double best = 1e30, total = 0;
    for (int round = 0; round < 20 || total < 5e7; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(f());
        const auto t1 = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        best = std::min(best, ns);
        total += ns;
    }
    return best;
}

void Run(benchmark::State &state, View &v) {
    const auto zoom = static_cast<uint8_t>(state.range(0));
    Counter counter;
    QxDc dc{&counter, &CountPixel, &CountMove, &CountMove, &CountText};
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        DrawView(v, zoom, &dc);
        benchmark::DoNotOptimize(counter.calls);
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / state.iterations();
    const double ref = BestNs([&] { return ReferencePass(v, zoom); });
    state.counters["samples"] = double(Covered(zoom));
    state.counters["ref_us"] = ref / 1000;
    state.counters["ratio"] = ns / ref;
    state.counters["ns_per_row_pixel"] = ns / (double(v.rows.size()) * kWidth);
    state.counters["calls"] = double(counter.calls) / double(state.iterations());
}

void BM_ViewMixed(benchmark::State &state) { Run(state, Mixed()); }
void BM_ViewIdle(benchmark::State &state) { Run(state, Idle()); }
BENCHMARK(BM_ViewMixed)->DenseRange(0, 12)->ArgName("zoom")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewIdle)->DenseRange(0, 12)->ArgName("zoom")->Unit(benchmark::kMicrosecond);

void BM_ReferencePassWidestZoom(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReferencePass(Mixed(), 12));
}
BENCHMARK(BM_ReferencePassWidestZoom)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
