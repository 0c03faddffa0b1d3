// The text export of one board at the 512k depth (524,288 lines of 71
// characters) beside one std::ofstream writing the same bytes, in the same
// run ("ratio": the formatting must not cost more than the writing).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/capture.h"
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
    CaptureData.Create(LastBuffer);
    uint8_t *set = CaptureData.DataSet(0);
    for (std::size_t i = 0; i < kDataSetBytes; ++i)
        set[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    ABuflen = 524288;
    RateCode = 0;
    ViewBuffer[0] = 0;
    BufferInfo[0][0] = 0;
}

void BM_TextExport(benchmark::State &state)
{
    Prepare();
    const std::string path = (Folder() / "export.txt").string();
    const std::string reference = (Folder() / "reference.txt").string();
    WriteTextExport(path, 1, 0);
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
    state.SetBytesProcessed(static_cast<int64_t>(content.size()) * state.iterations());
}
BENCHMARK(BM_TextExport)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
