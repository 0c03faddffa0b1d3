// The text export of one board at the 512k depth (524,288 lines of 71
// characters, give or take the few positions at the ends that the capture
// does not hold: the "lines" counter) beside one std::ofstream writing the
// same bytes, in the same run ("ratio": the formatting must not cost more
// than the writing). The data set is filled and recorded as a download of
// four code-15 boards at the 512k depth leaves it: each byte group in two
// planes (the per-board layout).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/capture.h"
#include "core/memdepth.h"
#include "core/state.h"
#include "core/rate.h"
#include "tools/textexport.h"
#include "views/viewstate.h"

namespace {

using namespace quintar;

std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("quintar-bench-txt-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    LastBuffer = 1;
    ModelCode = 15;
    BoardReturnCode = 15;
    ByteGroupCount = 20;
    for (uint8_t &m : PodMode)
        m = 1;   // every lane captures
    ClockSource = 0;
    RateCode = 0;
    SetMemoryDepth(1);   // "512k" at rate code 0
    CaptureData.Create(LastBuffer);
    uint8_t *set = CaptureData.DataSet(0);
    for (std::size_t i = 0; i < kDataSetBytes; ++i)
        set[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    ViewBuffer[0] = 0;
    BufferInfo[0][0] = 0;
    RecordDataSet(0, ArmCapture(ClockSource, RateCode));
}

// Position lines of an export at the 512k depth: all but the few at the
// ends a capture does not hold.
constexpr int32_t kFullDepthLines = 524288 - 64;

void BM_TextExport(benchmark::State &state)
{
    Prepare();
    const std::string path = (Folder() / "export.txt").string();
    const std::string reference = (Folder() / "reference.txt").string();
    const TextExportResult first = WriteTextExport(path, 1, 0);
    if (!first.ok || ABuflen != 524288 || first.lines < kFullDepthLines) {
        state.SkipWithError("the export does not cover a 512k capture");
        return;
    }
    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    const std::string content = bytes.str();

    double exportSeconds = 0, writeSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const TextExportResult r = WriteTextExport(path, 1, 0);
        auto t1 = std::chrono::steady_clock::now();
        {
            std::ofstream out(reference, std::ios::binary | std::ios::trunc);
            out.write(content.data(), static_cast<std::streamsize>(content.size()));
        }
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(r.lines);
        exportSeconds += std::chrono::duration<double>(t1 - t0).count();
        writeSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["export_ms"] = 1000 * exportSeconds / static_cast<double>(state.iterations());
    state.counters["write_ms"] = 1000 * writeSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = exportSeconds / writeSeconds;
    state.counters["lines"] = first.lines;
    state.SetBytesProcessed(static_cast<int64_t>(content.size()) * state.iterations());
}
BENCHMARK(BM_TextExport)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
