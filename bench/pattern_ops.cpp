// The capture-data editor's operations over their whole range (131,072
// samples of one channel or byte group) beside a memcpy of the same bytes,
// in the same run: each button press must stay far inside a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/capture.h"
#include "dialogs/pattern.h"

namespace {

using namespace quintar;

// Fills the data set once for all the benchmarks here; whatever an operation changes in it stays
// for the next pass and the next benchmark.
void Prepare()
{
    static bool done = false;
    if (done)
        return;
    CaptureData.Create(1);
    LastRow = 167;
    uint8_t *set = CaptureData.DataSet(0);
    // The same bytes in each run: the cast keeps bits 13 to 20 of the product, so i = 1 gives 187.
    for (std::size_t i = 0; i < kDataSetBytes; ++i)
        set[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    done = true;
}

void BM_Reference_Memcpy(benchmark::State &state)
{
    Prepare();
    std::vector<uint8_t> to(kPatternSamples);
    for (auto _ : state) {
        std::memcpy(to.data(), CaptureData.Plane(1, 0), kPatternSamples);
        // Marks the copy as used; without this the compiler could drop a memcpy whose result
        // nobody reads.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPatternSamples);
}
BENCHMARK(BM_Reference_Memcpy);

void BM_RangeCopy(benchmark::State &state)
{
    Prepare();
    const bool binary = state.range(0) != 0;
    for (auto _ : state) {
        CopyPatternRange(11, binary, 0, 31, 0, kPatternLastSample);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPatternSamples);
}
// Argument 1 runs the binary case and 0 the other, reported as two separate results.
BENCHMARK(BM_RangeCopy)->Arg(1)->Arg(0);

void BM_Magnify(benchmark::State &state)
{
    Prepare();
    const bool binary = state.range(0) != 0;
    for (auto _ : state) {
        MagnifyPattern(11, binary);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPatternSamples);
}
BENCHMARK(BM_Magnify)->Arg(1)->Arg(0);

void BM_ChannelCopy(benchmark::State &state)
{
    Prepare();
    const bool binary = state.range(0) != 0;
    for (auto _ : state) {
        CopyPatternChannel(11, 20, binary, 100);
        benchmark::ClobberMemory();
    }
    // One byte per sample is counted in either case, as for the other operations and the memcpy,
    // so the rates can be compared directly.
    state.SetBytesProcessed(state.iterations() * kPatternSamples);
}
BENCHMARK(BM_ChannelCopy)->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();
