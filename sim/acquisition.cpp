// The acquisition of the boards on one bus: arm, trigger (scripted, forced,
// or found by the trigger RAM on a test signal), done; the sample memory
// filled at done as the boards store a capture at each sample-rate class,
// and its register-0 stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sim/sim.h"

namespace qsim {
namespace {

// Sample-rate class of a board: register 1 bits 0-1 as last written.
enum RateClass { kPlain = 0, kTwoWay = 1, kFourWay = 2 };

RateClass ClassOf(uint8_t reg1) {
    if (reg1 & 0x02) return kFourWay;
    if (reg1 & 0x01) return kTwoWay;
    return kPlain;
}

// Synthesiser words whose base clock is 50 MHz or faster. In the two-way
// class at these clocks the first bank of a lane (0 or 1) holds the later
// sample of each pair and the second bank (2 or 3) the earlier one; at slower
// clocks the other way round.
constexpr uint32_t kFastClockWords[] = {0x3FD412, 0x2D7C08, 0x08B408};

bool FastClock(uint32_t word) {
    return std::find(std::begin(kFastClockWords), std::end(kFastClockWords), word) != std::end(kFastClockWords);
}

// Lanes of a bank-memory board stored plainly: (group, bank) of lanes 0-4.
constexpr int kPlainUnit[5][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};

int MemoryUnit(int group, int bank) {
    return group * 4 + bank;
}

std::size_t UnitSize(int64_t length, int ways) {
    return static_cast<std::size_t>(length / ways + 1);
}

}  // namespace

// ------------------------------------------------------------ board kinds

bool BoardsSetup::BankMemory() const {
    if (code == 0) return generation == 2 && reg2Bit6;
    if (code >= 11 && code <= 15) return true;
    return (code == 6 || code == 7) && directConfig;
}

uint8_t BoardsSetup::LaneSelectMask(int lane) const {
    if (lane < 0 || lane > 4) return 0;
    const bool pairs = code >= 6 && code <= 10;
    if (pairs && (lane == 1 || lane == 3)) return static_cast<uint8_t>(0xC0 >> (lane - 1));
    return static_cast<uint8_t>(0x80 >> lane);
}

// ------------------------------------------------------------------ phases

void Bus::Arm() {
    acq_.phase = Phase::Armed;
    acq_.forced = false;
    acq_.triggerSample = -1;
    acq_.waitingReads = 0;
    acq_.fillingReads = 0;
    ++acq_.arms;
    // The levels loaded since the previous arm.
    const BoardState& b0 = boards_[0];
    acq_.levels = 0;
    for (int l = 0; l < 16; ++l) {
        if (b0.triggerRamWrites[static_cast<std::size_t>(l)] != acq_.ramWritesAtArm[static_cast<std::size_t>(l)]) {
            acq_.levels = static_cast<uint16_t>(acq_.levels | (1u << l));
        }
    }
    acq_.ramWritesAtArm = b0.triggerRamWrites;
    for (BoardState& s : boards_) {
        s.memoryFilled = false;
        s.memoryStreaming = false;
    }
}

void Bus::Trigger(bool forced) {
    if (acq_.script.signalMode) {
        acq_.triggerSample = FindTriggerSample();
        if (acq_.triggerSample < 0 && !forced) return;  // nothing on the signal: keep waiting
    }
    acq_.forced = forced;
    acq_.phase = Phase::Triggered;
    acq_.fillingReads = 0;
}

// The scripted progress: `triggerAfter` reads answer "waiting", then
// `doneAfter` reads answer "triggered", then "done".
uint8_t Bus::StatusRead() {
    const AcquisitionScript& sc = acq_.script;
    if (acq_.phase == Phase::Armed) {
        if (sc.triggerAfter >= 0 && acq_.waitingReads >= static_cast<std::size_t>(sc.triggerAfter)) {
            Trigger(false);
        }
        if (acq_.phase == Phase::Armed) ++acq_.waitingReads;
    }
    if (acq_.phase == Phase::Triggered) {
        if (sc.doneAfter >= 0 && acq_.fillingReads >= static_cast<std::size_t>(sc.doneAfter)) {
            Finish();
        } else {
            ++acq_.fillingReads;
        }
    }
    switch (acq_.phase) {
    case Phase::Triggered:
        return 0x10;
    case Phase::Done:
        return 0x50;
    default:
        return 0x00;
    }
}

// ------------------------------------------------------------------ memory

uint8_t Bus::CaptureSample(int b, int k, int64_t n) const {
    if (b < 0 || b > 3 || k < 0 || k > 4) return 0;
    const std::vector<uint8_t>& v = acq_.samples[static_cast<std::size_t>(b)][static_cast<std::size_t>(k)];
    int64_t at = n;
    if (acq_.script.signalMode) {
        if (n < 0 || (acq_.script.length > 0 && n >= acq_.script.length)) return 0;
        const int64_t start = acq_.triggerSample >= 0 ? acq_.triggerSample - acq_.script.pretrigger : 0;
        at = start + n;
    } else if (acq_.script.length > 0 && n >= acq_.script.length) {
        return 0;
    }
    if (at < 0 || at >= static_cast<int64_t>(v.size())) return 0;
    return v[static_cast<std::size_t>(at)];
}

// The boards store the capture by their rate class: plainly, over two banks
// (or lanes), or over four. Capture sample 0 precedes the first stored pair
// or quadruple in the interleaved classes, so there each unit begins with
// sample 1 (two-way: bank of the earlier sample) and the last stored sample
// is sample `length`.
void Bus::Finish() {
    acq_.phase = Phase::Done;
    const uint32_t word = boards_[0].synthRate.word;
    for (int b = 0; b < setup_.count && b < 4; ++b) {
        BoardState& s = boards_[static_cast<std::size_t>(b)];
        for (std::vector<uint8_t>& u : s.memory) u.clear();
        int64_t length = acq_.script.length;
        if (length <= 0) {
            for (const std::vector<uint8_t>& v : acq_.samples[static_cast<std::size_t>(b)]) {
                length = std::max<int64_t>(length, static_cast<int64_t>(v.size()));
            }
        }
        const auto fill = [&](int unit, std::size_t size, auto sampleOf) {
            std::vector<uint8_t>& u = s.memory[static_cast<std::size_t>(unit)];
            u.resize(size);
            for (std::size_t i = 0; i < size; ++i) u[i] = sampleOf(static_cast<int64_t>(i));
        };
        const RateClass cls = ClassOf(s.reg[1]);
        if (setup_.BankMemory()) {
            if (cls == kFourWay) {
                // Lanes 0, 2 and 4, each over the four banks of its group:
                // bank q holds samples 4i + 4 - q.
                for (int k = 0; k <= 4; k += 2) {
                    for (int q = 0; q < 4; ++q) {
                        fill(MemoryUnit(k / 2, q), UnitSize(length, 4),
                             [&](int64_t i) { return CaptureSample(b, k, 4 * i + 4 - q); });
                    }
                }
            } else if (cls == kTwoWay) {
                // Lane k over banks k % 2 and k % 2 + 2 of group k / 2.
                const bool fast = FastClock(word);
                for (int k = 0; k < 5; ++k) {
                    const int first = k % 2, second = first + 2;
                    const int firstOffset = fast ? 2 : 1, secondOffset = fast ? 1 : 2;
                    fill(MemoryUnit(k / 2, first), UnitSize(length, 2),
                         [&](int64_t i) { return CaptureSample(b, k, 2 * i + firstOffset); });
                    fill(MemoryUnit(k / 2, second), UnitSize(length, 2),
                         [&](int64_t i) { return CaptureSample(b, k, 2 * i + secondOffset); });
                }
            } else {
                for (int k = 0; k < 5; ++k) {
                    fill(MemoryUnit(kPlainUnit[k][0], kPlainUnit[k][1]), static_cast<std::size_t>(length),
                         [&](int64_t i) { return CaptureSample(b, k, i); });
                }
            }
        } else {
            if (cls == kFourWay) {
                // Byte group 0 over lanes 0-3 (lane j: samples 4i + 4 - j),
                // byte group 4 at a quarter of the rate in lane 4.
                for (int j = 0; j < 4; ++j) {
                    fill(j, UnitSize(length, 4), [&](int64_t i) { return CaptureSample(b, 0, 4 * i + 4 - j); });
                }
                fill(4, UnitSize(length, 4), [&](int64_t i) { return CaptureSample(b, 4, 4 * i); });
            } else if (cls == kTwoWay) {
                // Byte groups 0 and 1 over lanes j and j + 2 (lane j < 2 the
                // odd samples, j + 2 the even ones), byte group 4 at half
                // the rate in lane 4.
                for (int j = 0; j < 4; ++j) {
                    const int group = j % 2, phase = 1 - j / 2;
                    fill(j, UnitSize(length, 2),
                         [&](int64_t i) { return CaptureSample(b, group, 2 * i + phase); });
                }
                fill(4, UnitSize(length, 2), [&](int64_t i) { return CaptureSample(b, 4, 2 * i); });
            } else {
                for (int j = 0; j < 5; ++j) {
                    fill(j, static_cast<std::size_t>(length), [&](int64_t i) { return CaptureSample(b, j, i); });
                }
            }
        }
        s.memoryFilled = true;
        if (s.memoryStreaming) s.memoryPos = 0;
    }
}

void Bus::SelectMemory(int b) {
    BoardState& s = boards_[static_cast<std::size_t>(b)];
    int unit = -1;
    if (setup_.BankMemory()) {
        unit = MemoryUnit((s.reg[5] >> 2) & 3, (s.reg[5] >> 4) & 3);
    } else {
        const uint8_t cleared = static_cast<uint8_t>(~s.latchB & 0xF8);
        for (int j = 0; j < 5; ++j) {
            if (cleared == setup_.LaneSelectMask(j)) unit = j;
        }
    }
    s.memoryUnit = unit;
    s.memoryStreaming = true;
    s.memoryPos = 0;
    ++s.memorySelects;
}

bool Bus::Streaming(int b) const {
    const BoardState& s = boards_[static_cast<std::size_t>(b)];
    return s.memoryStreaming && s.memoryFilled;
}

// Past the end of a unit (or without a unit) the stream reads 0.
uint8_t Bus::MemoryByte(int b) {
    BoardState& s = boards_[static_cast<std::size_t>(b)];
    const std::size_t pos = s.memoryPos++;
    if (s.memoryUnit < 0) return 0;
    const std::vector<uint8_t>& u = s.memory[static_cast<std::size_t>(s.memoryUnit)];
    return pos < u.size() ? u[pos] : 0;
}

void Bus::ReadBlock(Link link, uint16_t port, uint8_t address, uint8_t* out, uint32_t n) {
    int b = -1, r = -1;
    const Target t = Decode(address, &b, &r);
    if (t != Target::Register || r != 0 || !Streaming(b)) {
        for (uint32_t i = 0; i < n; ++i) out[i] = Read(link, port, address);
        return;
    }
    BoardState& s = boards_[static_cast<std::size_t>(b)];
    std::size_t copied = 0;
    if (s.memoryUnit >= 0) {
        const std::vector<uint8_t>& u = s.memory[static_cast<std::size_t>(s.memoryUnit)];
        if (s.memoryPos < u.size()) {
            copied = std::min<std::size_t>(n, u.size() - s.memoryPos);
            std::memcpy(out, u.data() + s.memoryPos, copied);
        }
    }
    if (copied < n) std::memset(out + copied, 0, n - copied);
    s.memoryPos += n;
    BusCycle c{link, port, address, t, b, r, n > 0 ? out[0] : uint8_t{0}, false};
    c.count = n;
    machine_->LogCycle(c);
}

// --------------------------------------------------------------- signal

bool Bus::LevelMatches(int level, int64_t sample) const {
    for (int b = 0; b < setup_.count && b < 4; ++b) {
        const BoardState& s = boards_[static_cast<std::size_t>(b)];
        for (int g = 0; g < 5; ++g) {
            const std::vector<uint8_t>& v = acq_.samples[static_cast<std::size_t>(b)][static_cast<std::size_t>(g)];
            const uint8_t e = sample < static_cast<int64_t>(v.size()) ? v[static_cast<std::size_t>(sample)] : 0;
            if (!((s.triggerRam[static_cast<std::size_t>(level)][e] >> (3 + g)) & 1)) return false;
        }
    }
    return true;
}

int64_t Bus::FindTriggerSample() const {
    int64_t end = 0;
    for (const auto& board : acq_.samples) {
        for (const std::vector<uint8_t>& v : board) end = std::max<int64_t>(end, static_cast<int64_t>(v.size()));
    }
    int64_t from = 0, found = -1;
    bool any = false;
    for (int level = 0; level < 16; ++level) {
        if (!((acq_.levels >> level) & 1)) continue;
        any = true;
        found = -1;
        for (int64_t x = from; x < end; ++x) {
            if (LevelMatches(level, x)) {
                found = x;
                break;
            }
        }
        if (found < 0) return -1;
        from = found + 1;
    }
    return any ? found : -1;
}

}  // namespace qsim
