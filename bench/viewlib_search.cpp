// SearchVdata over the largest capture (512k samples, four boards, the
// layout of six planes per board) with no match anywhere, beside a plain pass
// that reads the same 20 byte streams once. Counter "ratio" = search time /
// reference pass time, both measured in this run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "viewlib/quintargx.h"

namespace {

constexpr int64_t kPlane = 0x40000;
constexpr int32_t kLength = 524288;
constexpr int32_t kOffset = 62;  // the trigger offset when no edge was found

struct Capture {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kPlane * 24);
    Capture() {
        uint32_t x = 2463534242u;
        for (uint8_t &b : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = uint8_t(x);
        }
    }
    const uint8_t *plane(int p) const { return bytes.data() + p * kPlane; }
};

const Capture &Data() {
    static const Capture c;
    return c;
}

// A pattern no sample of the random data holds: all 40 bits of all four
// boards compared with 0x5A bytes.
void NoMatchPattern(int32_t *words) {
    for (int b = 0; b < 4; ++b) {
        words[4 * b] = 0x5A5A5A;
        words[4 * b + 1] = 0x5A5A;
        words[4 * b + 2] = 0;
        words[4 * b + 3] = 0;
    }
}

// One plain pass over the bytes the search compares: plane 6b + k from the
// trigger offset on, for every board b and byte k, over the record.
uint64_t ReferencePass() {
    const Capture &c = Data();
    uint64_t sum = 0;
    for (int b = 0; b < 4; ++b) {
        for (int k = 0; k < 5; ++k) {
            const uint8_t *p = c.plane(6 * b + k) + kOffset;
            const int64_t n = std::min<int64_t>(kLength - 1, kPlane * 24 - (6 * b + k) * kPlane - kOffset);
            for (int64_t i = 0; i < n; ++i) sum += p[i];
        }
    }
    return sum;
}

// The fastest of repeated reference passes (at least 20, for at least 50 ms).
double ReferenceNs() {
    static const double ns = [] {
        double best = 1e30, total = 0;
        for (int round = 0; round < 20 || total < 5e7; ++round) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(ReferencePass());
            const auto t1 = std::chrono::steady_clock::now();
            const double one = std::chrono::duration<double, std::nano>(t1 - t0).count();
            best = std::min(best, one);
            total += one;
        }
        return best;
    }();
    return ns;
}

void BM_ReferencePass(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReferencePass());
}
BENCHMARK(BM_ReferencePass)->Unit(benchmark::kMicrosecond);

void BM_SearchNoMatch(benchmark::State &state) {
    const Capture &c = Data();
    int32_t words[16];
    NoMatchPattern(words);
    const uint8_t direction = static_cast<uint8_t>(state.range(0));
    const int32_t offset = kOffset;
    int32_t record[7] = {1000, 0, 0, 0, 0, 0, 0};
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        SearchVdata(0, 15, c.plane(0), c.plane(1), c.plane(2), c.plane(3), c.plane(4), words, 0,
                    direction, &offset, record, kLength);
        benchmark::DoNotOptimize(record);
    }
    const auto t1 = std::chrono::steady_clock::now();
    if (record[3] != 1000) state.SkipWithError("unexpected match");
    const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / state.iterations();
    state.counters["ratio"] = ns / ReferenceNs();
}
BENCHMARK(BM_SearchNoMatch)->Arg(0)->Arg(1)->ArgName("backward")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
