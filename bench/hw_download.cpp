// EndCapture1 of four boards of model 15 at 512k samples per lane through the
// simulated USB bridge, on the plain path (20 lanes, one bank each) and the
// fast path (lanes 0, 2 and 4 of every board over four banks, de-interleaved
// into planes 6b + k), each beside a memcpy of the bytes it downloads.
// Counter "ratio" = download time / memcpy time of the same bytes, both
// measured in this run; the simulator's cost is part of the download.
//
// Build and run: cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
// -DQUINTAR_BENCH=ON && cmake --build build-bench -j --target hw_download &&
// build-bench/bin/hw_download
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "hw/quintarhw.h"
#include "sim/sim.h"

namespace {

constexpr int64_t kPlane = 0x40000;
constexpr int32_t kLength = 524288;

struct Path {
    uint8_t rate;
    uint8_t variant;
    int64_t bytes;  // downloaded per call
};
constexpr Path kPlain{5, 1, 20LL * kLength};
constexpr Path kFast{0, 1, 12LL * kLength};

// Four boards of code 15 behind the bridge, found, holding one capture.
class Rig {
public:
    Rig() {
        m_ = qsim::InstallMachine(qsim::MachineSetup::Usb(15));
        m_->logBusCycles = false;
        m_->logPorts = false;
        uint8_t state[2048] = {};
        uint8_t found = 0;
        ok_ = FindBoard1(&port_, table_, shadow_, 0, &found, 0, 2, state) == 15;
        uint32_t x = 2463534242u;
        for (auto &board : m_->BridgeBus().acquisition().samples) {
            for (std::vector<uint8_t> &lane : board) {
                lane.resize(kLength + 4);
                for (uint8_t &b : lane) {
                    x ^= x << 13;
                    x ^= x >> 17;
                    x ^= x << 5;
                    b = static_cast<uint8_t>(x);
                }
            }
        }
        std::memset(podMode_, 1, sizeof podMode_);
        std::memset(text_, 'x', sizeof text_);
        std::memset(terms_, 'X', sizeof terms_);
        for (int32_t &n : lengths_) n = kLength;
    }

    // Arms with the path's settings (no trigger condition: triggered at
    // once) and waits for the data.
    bool Arm(const Path &p) {
        if (!ok_) return false;
        if (armed_ == &p) return true;
        uint8_t outputFlag = 0, unused = 0;
        int16_t thresholds[12] = {};
        StartCapture1(Planes(), nullptr, nullptr, nullptr, nullptr, nullptr, 0, port_, table_, shadow_, 4,
                      p.variant, 15, podMode_, 20, &outputFlag, &unused, 1000, 1, 0, p.rate, 3, 5, lengths_, text_, 0,
                      sequence_, 1, 0, terms_, 0, thresholds, 0);
        for (int i = 0; i < 100000 && GetTrigStat1(port_, table_, shadow_) != 3; ++i) {
        }
        armed_ = &p;
        m_->ClearLogs();
        return m_->BridgeBus().acquisition().phase == qsim::Phase::Done;
    }

    int32_t Download(const Path &p) {
        const int32_t r = EndCapture1(Planes(), nullptr, nullptr, nullptr, nullptr, nullptr, 0, p.variant, port_,
                                      table_, shadow_, 1, podMode_, 20, 4, 0, p.rate, 5, 15, lengths_, sequence_,
                                      text_, 1000, 1, 3, 0, offsets_, 0);
        m_->ClearLogs();
        return r;
    }

    // Lane 2 of board 3 at sample 4097, where the path puts it.
    bool InTimeOrder(const Path &p) {
        const int plane = &p == &kFast ? 6 * 3 + 2 : 5 * 3 + 2;
        return planes_[static_cast<std::size_t>(plane * kPlane + 4097)] ==
               m_->BridgeBus().acquisition().samples[3][2][4097];
    }

private:
    uint8_t *Planes() { return planes_.data(); }

    std::shared_ptr<qsim::Machine> m_;
    bool ok_ = false;
    const Path *armed_ = nullptr;
    uint16_t port_ = 0;
    uint16_t table_[64] = {};
    uint8_t shadow_[64] = {};
    std::vector<uint8_t> planes_ = std::vector<uint8_t>(static_cast<std::size_t>(24 * kPlane));
    int32_t lengths_[25] = {};
    uint8_t podMode_[20] = {};
    uint8_t text_[2945] = {};
    uint8_t terms_[16 * 9] = {};
    uint8_t sequence_[16] = {};
    int32_t offsets_[20] = {};
};

Rig &TheRig() {
    static Rig rig;
    return rig;
}

struct Copy {
    std::vector<uint8_t> from, to;
    explicit Copy(int64_t n) : from(static_cast<std::size_t>(n), 0x5A), to(static_cast<std::size_t>(n), 0) {}
    void Run() {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
};

// The fastest of repeated copies of `bytes` (at least 20, for at least 50 ms).
double MemcpyNs(int64_t bytes) {
    Copy c(bytes);
    double best = 1e30, total = 0;
    for (int round = 0; round < 20 || total < 5e7; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        c.Run();
        const auto t1 = std::chrono::steady_clock::now();
        const double one = std::chrono::duration<double, std::nano>(t1 - t0).count();
        best = std::min(best, one);
        total += one;
    }
    return best;
}

void Download(benchmark::State &state, const Path &p) {
    Rig &rig = TheRig();
    if (!rig.Arm(p)) {
        state.SkipWithError("the simulated boards did not complete a capture");
        return;
    }
    const double reference = MemcpyNs(p.bytes);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(rig.Download(p));
    const auto t1 = std::chrono::steady_clock::now();
    if (!rig.InTimeOrder(p)) state.SkipWithError("samples not in time order");
    const double ns =
        std::chrono::duration<double, std::nano>(t1 - t0).count() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * p.bytes);
    state.counters["ratio"] = ns / reference;
}

void Memcpy(benchmark::State &state, const Path &p) {
    Copy c(p.bytes);
    for (auto _ : state) c.Run();
    state.SetBytesProcessed(state.iterations() * p.bytes);
}

void BM_EndCapturePlain512k(benchmark::State &state) { Download(state, kPlain); }
void BM_MemcpyPlain512k(benchmark::State &state) { Memcpy(state, kPlain); }
void BM_EndCaptureFast512k(benchmark::State &state) { Download(state, kFast); }
void BM_MemcpyFast512k(benchmark::State &state) { Memcpy(state, kFast); }

BENCHMARK(BM_EndCapturePlain512k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyPlain512k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndCaptureFast512k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFast512k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
