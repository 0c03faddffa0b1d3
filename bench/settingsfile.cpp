// Saving and loading a full settings file (44,112 lines) beside plain
// references of the same run, each one buffered stream:
//  - saving: formatting the record, writing it to a temporary file and
//    renaming that over the file, against one std::ofstream writing the same
//    bytes at once ("ratio");
//  - loading: reading the file, checking every line and converting it into
//    the record, against one std::ifstream reading the same lines with
//    std::getline ("ratio"), and against one std::ifstream reading all the
//    bytes at once ("ratio_bulk", a bare copy out of the page cache).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/settingsfile.h"

namespace {

using namespace quintar;

// A record as a program that ran a while would save it.
const SettingsRecord &Record()
{
    // Built at the first call and const from then on, so the saving benchmark and the reference
    // bytes work from equal contents.
    static const std::unique_ptr<SettingsRecord> record = [] {
        auto r = std::make_unique<SettingsRecord>();
        r->AutoSaveSetting = 1;
        r->VelmarWidth = 14400;
        r->VelmarHeight = 10200;
        r->Form2Left = 7500;
        r->TrigSlop = 1;
        std::fill(std::begin(r->ThresholdPos), std::end(r->ThresholdPos), 98);
        r->CaptureMode = 2;
        r->Rate = 7;
        r->Rate1 = 7;
        for (int v = 0; v < kSettingsViews; ++v) {
            SettingsView &view = r->Views[v];
            view.ZoomAnchor = 2;
            view.ViewZoom = 5;
            const int32_t positions[7] = {80, 560, 320, 0, 3, 3, 0};
            std::copy(positions, positions + 7, view.ViewPos);
            for (int row = 0; row < kSettingsRows; ++row)
                view.TrackName[row] = "B1 Ch " + std::to_string(row);
            // Replaces the plain name of row 1 with one that holds a comma and a two-byte UTF-8
            // letter. The h after \xA4 is no hex digit and so ends the escape; a letter from a to
            // f there would be read as part of it.
            view.TrackName[1] = "Z\xC3\xA4hler, low";
        }
        // Seven colours in turn, from 0 at i = 0 to 0x60C120 at i = 6, then 0 again at i = 7.
        for (int i = 0; i < 48; ++i)
            r->UserColor[i] = 0x102030 * (i % 7);
        for (std::string &w : r->TriggerWords)
            w = "XXXXXXXX";
        r->ViewShown[0] = "True";
        std::fill(std::begin(r->PodMode), std::end(r->PodMode), 1);
        r->TriggerSequence[0] = 1;
        r->TriggerQualifier = 3;
        for (int g = 0; g < 30; ++g) {
            r->Groups[g].Name = "Group " + std::to_string(g);
            // The index of the highest of the 24 bits filled below, 0 to 23.
            r->Groups[g].TopBit = 23;
            for (int b = 0; b < 24; ++b)
                r->Groups[g].Channel[b] = b;
        }
        for (auto &entries : r->Mnemonics)
            for (SettingsMnemonic &m : entries) {
                m.Condition = std::string(24, 'X');
                std::fill(std::begin(m.ConditionBits), std::end(m.ConditionBits), 255);
            }
        std::fill(std::begin(r->MnemonicChars), std::end(r->MnemonicChars), 32);
        for (int s = 0; s < 4; ++s)
            for (int w = 0; w < 16; ++w) {
                // One slot number for all 16 words of a set: 12 for s = 0 up to 15 for s = 3.
                r->WordGroupSlot[s][w] = static_cast<uint8_t>(12 + s);
                r->WordGroupValue[s][w] = "XX";
            }
        for (int k = 0; k < 4; ++k) {
            r->SearchWord[k] = std::string(40, 'X');
            r->SearchGroupValue[k] = "XX";
        }
        for (int n = 0; n < kSettingsRows; ++n)
            r->ChannelName[n] = "B1 Ch " + std::to_string(n);
        // Rows 0 to 7 take their own number as source, later rows continue from 30: row 8 gives 30
        // and row 9 gives 31.
        for (int v = 0; v < kSettingsTrackViews; ++v)
            for (int row = 0; row < kSettingsRows; ++row)
                r->TrackSource[v][row] = static_cast<uint8_t>(row < 8 ? row : 30 + row - 8);
        return r;
    }();
    return *record;
}

// The first call pays for the formatting and later ones return the stored string. In BestNs that
// first, slower round drops out, as the minimum is taken.
const std::string &Bytes()
{
    static const std::string bytes = FormatSettings(Record());
    return bytes;
}

// The process id keeps parallel runs apart, and the name passed in keeps the benchmarks of one run
// off each other's files.
std::string PathOf(const char *name)
{
    return (std::filesystem::temp_directory_path() / ("quintar-bench-" + std::to_string(::getpid()) + name)).string();
}

// The stream is flushed and closed as it goes out of scope, so a caller that times this function
// times that too.
void WriteReference(const std::string &path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(Bytes().data(), static_cast<std::streamsize>(Bytes().size()));
}

// Sizes its buffer from Bytes(), not from the file, so the file has to hold just those bytes.
// Filling the new string with zeros is part of the measured time. The count returned is what was
// really read, less than the size if the file is short.
std::size_t ReadReference(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(Bytes().size(), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<std::size_t>(in.gcount());
}

// Splits the file into lines without checking or converting them, the least that a loader working
// line by line has to do. One string is reused for all lines, and a last line without a newline is
// counted too.
std::size_t ReadLinesReference(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line))
        ++lines;
    return lines;
}

// The fastest of repeated runs of `pass` (at least 20, for at least 50 ms).
template <class Pass> double BestNs(Pass pass)
{
    double best = 1e30, total = 0;
    // Goes on until both limits are met; total is in nanoseconds, so 5e7 is 50 ms. A pass of 1 ms
    // runs 50 times, one of 10 ms stops at 20.
    for (int round = 0; round < 20 || total < 5e7; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const auto t1 = std::chrono::steady_clock::now();
        const double one = std::chrono::duration<double, std::nano>(t1 - t0).count();
        best = std::min(best, one);
        total += one;
    }
    return best;
}

void BM_WriteReference(benchmark::State &state)
{
    const std::string path = PathOf("-write-ref.ini");
    for (auto _ : state)
        WriteReference(path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteReference)->Unit(benchmark::kMicrosecond);

// The reference is measured before the loop. The ratio sets the mean of the saves against the
// fastest plain write, so a disturbed pass raises it.
void BM_SaveSettingsFile(benchmark::State &state)
{
    const std::string path = PathOf("-save.ini");
    const std::string reference = PathOf("-save-ref.ini");
    const double referenceNs = BestNs([&] { WriteReference(reference); });
    std::string error;
    const auto t0 = std::chrono::steady_clock::now();
    // Formats the record afresh in each pass instead of taking Bytes(), so that the formatting is
    // part of the time.
    for (auto _ : state)
        if (!WriteSettingsBytes(path, FormatSettings(Record()), error))
            state.SkipWithError(error.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / state.iterations();
    state.counters["ratio"] = ns / referenceNs;
    std::filesystem::remove(path);
    std::filesystem::remove(reference);
}
BENCHMARK(BM_SaveSettingsFile)->Unit(benchmark::kMicrosecond);

void BM_ReadReference(benchmark::State &state)
{
    const std::string path = PathOf("-read-ref.ini");
    // Written before the loop, so that the passes time reading alone.
    WriteReference(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadReference(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadReference)->Unit(benchmark::kMicrosecond);

void BM_ReadLinesReference(benchmark::State &state)
{
    const std::string path = PathOf("-lines-ref.ini");
    WriteReference(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLinesReference(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadLinesReference)->Unit(benchmark::kMicrosecond);

void BM_LoadSettingsFile(benchmark::State &state)
{
    const std::string path = PathOf("-load.ini");
    WriteReference(path);
    // Both references read the very file that is loaded below, before the clock for the loading
    // starts.
    const double linesNs = BestNs([&] { benchmark::DoNotOptimize(ReadLinesReference(path)); });
    const double bulkNs = BestNs([&] { benchmark::DoNotOptimize(ReadReference(path)); });
    // One record and one byte string serve all passes, so allocating the record itself is not
    // timed.
    auto record = std::make_unique<SettingsRecord>();
    std::string bytes, error;
    SettingsError bad;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The order matters: parsing needs the bytes that the read has just put in place, and the
        // || skips it when the read fails.
        if (ReadSettingsBytes(path, bytes, error) != SettingsReadResult::Ok ||
            ParseSettings(bytes, *record, bad) != SettingsParseResult::Ok)
            state.SkipWithError("the settings file was not read");
        benchmark::DoNotOptimize(record.get());
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / state.iterations();
    // One mean loading time over two references: the first shows the cost beyond splitting lines,
    // the second beyond a bare copy of the bytes.
    state.counters["ratio"] = ns / linesNs;
    state.counters["ratio_bulk"] = ns / bulkNs;
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadSettingsFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
