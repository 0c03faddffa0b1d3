// Oscilloscope sample read-out: every unit's two channels, each in its two
// converter halves translated through the half's linearisation table, and
// the unit's logic byte; while calibrating only the sums of the halves.
#include <algorithm>
#include <cstring>

#include "viewlib/scope.h"

namespace qgx::scope {
namespace {

bool Wide(uint8_t model) {
    return model == 42 || model == 43;
}

bool Slow(int32_t timebase) {
    return timebase >= 11 && timebase <= 15;
}

bool Special(int32_t timebase) {
    return timebase == 36 || timebase == 37;
}

// Units read on each model: unit 0 always, 1 to 3 on the models that have them.
bool HasUnit(uint8_t model, int unit) {
    switch (unit) {
    case 0:
        return true;
    case 1:
        for (int m : {29, 30, 31, 35, 36, 37, 39, 40, 41, 43}) {
            if (m == model) return true;
        }
        return false;
    case 2:
        for (int m : {30, 31, 36, 37, 40, 41}) {
            if (m == model) return true;
        }
        return false;
    default:
        return model == 31 || model == 37 || model == 41;
    }
}

// Register A bits 2-4 := `select` (101 = 0x14, 100 = 0x10), written.
void SetReadSelect(Records r, int unit, uint8_t select) {
    // `select` is ORed in unmasked, so it must hold no bit outside 0x1C; a stray bit would stay
    // set in the stored register value.
    r.RegA(unit) = static_cast<uint8_t>((r.RegA(unit) & ~0x1C) | select);
    WriteUnitRegA(unit, r);
}

}  // namespace

// Rounds a record length up to the size that is really read: 5000 gives 8192, and zero or less
// gives 1024. On models 42 and 43 a length from 8193 to 0x20000 gives 0x10000 instead. Lengths
// above 0x80000 are capped at 0x100000. A sample buffer has to be sized for this class, not for
// the requested length.
int32_t ReadClass(uint8_t model, int32_t length) {
    if (length <= 1024) return 1024;
    if (length <= 8192) return 8192;
    if (length <= 0x20000) return Wide(model) ? 0x10000 : 0x20000;
    if (length <= 0x40000) return 0x40000;
    if (length <= 0x80000) return 0x80000;
    return 0x100000;
}

// Slots that get no buffer stay null, which makes ReadSampleMemory skip their reads outside
// calibration. The six buffers lie one after another inside the state block, so they live as long
// as that block and must not be freed separately.
void InternalBufferSet(Records r, uint8_t *set[kBufferSetSlots]) {
    std::fill(set, set + kBufferSetSlots, nullptr);
    uint8_t *base = r.sb + kSampleBuffers;
    for (int k = 0; k < 4; ++k) set[k] = base + k * kSampleBufferBytes;
    set[kLogicSlot] = base + 4 * kSampleBufferBytes;
    set[kLogicSlot + 1] = base + 5 * kSampleBufferBytes;
}

// Puts all four units into the read state first, then calls ReadUnit for those the model has. The
// register set-up covers absent units too. `bufferSet` is indexed through r.Map for the channels
// but directly for logic.
void ReadAllUnits(uint8_t model, Records r, int32_t length, int32_t timebase, uint8_t *const *bufferSet,
                  const uint8_t *enable) {
    r.Reg9(0) &= static_cast<uint8_t>(~0x80);
    WriteUnitReg9(0, r);
    for (int u = 0; u < 4; ++u) {
        r.RegA(u) &= static_cast<uint8_t>(~0x01);
        WriteUnitRegA(u, r);
        r.Reg9(u) |= 0x60;
        WriteUnitReg9(u, r);
    }
    for (int u = 0; u < 4; ++u) {
        r.Reg8(u) |= 0x04;
        WriteUnitReg8(u, r);
        // Every unit: 101 on the parallel port, in both read modes; 100 over USB.
        SetReadSelect(r, u, r.Usb() ? 0x10 : 0x14);
        // 0xFD leaves bit 1 untouched; together with bit 3 it later picks the converter half.
        r.Reg8(u) |= 0xFD;
        WriteUnitReg8(u, r);
    }
    r.RegA(0) &= static_cast<uint8_t>(~0x02);
    WriteUnitRegA(0, r);
    if (!r.Usb()) {
        WriteControl(r, 0x07);
        WriteControl(r, 0x07);
        WriteControl(r, 0x06);
        WriteControl(r, 0x06);
    }
    for (int u = 0; u < 4; ++u) {
        if (!HasUnit(model, u)) continue;
        uint8_t *a = bufferSet[r.Map(2 * u)];
        uint8_t *b = bufferSet[r.Map(2 * u + 1)];
        uint8_t *logic = bufferSet[kLogicSlot + u];
        // Calibration reads only add up bytes and store none, so one shared pointer can stand for
        // all three buffers.
        if (r.Calibrating()) a = b = logic = bufferSet[r.Map(0)];
        ReadUnit(model, r, length, a, b, logic, u, timebase, enable);
    }
}

// Reads the first channel, the second and then logic, choosing among them with Reg A bits 6-7 (00,
// 01, 11). Reg 9 bit 0 goes low for each read and high again afterwards. The order matters: the
// sums of both channels must exist before the mean is final, and both channels must be in memory
// before they are merged.
void ReadUnit(uint8_t model, Records r, int32_t length, uint8_t *bufA, uint8_t *bufB, uint8_t *logic, int unit,
              int32_t timebase, const uint8_t *enable) {
    const int u = unit;
    r.RegA(u) &= 0x3E;
    WriteUnitRegA(u, r);
    r.Reg9(u) &= static_cast<uint8_t>(~0x01);
    WriteUnitReg9(u, r);
    // Unit 0 clocks the reads, so its bit goes low as well whichever unit is being read.
    r.Reg9(0) &= static_cast<uint8_t>(~0x01);
    WriteUnitReg9(0, r);
    ReadChannel(model, r, length, bufA, u, timebase, 0, enable);

    r.Reg9(u) |= 0x01;
    WriteUnitReg9(u, r);
    r.RegA(u) = static_cast<uint8_t>((r.RegA(u) & 0x3F) | 0x40);
    WriteUnitRegA(u, r);
    r.Reg9(u) &= static_cast<uint8_t>(~0x01);
    WriteUnitReg9(u, r);
    ReadChannel(model, r, length, bufB, u, timebase, 1, enable);
    r.Reg9(u) |= 0x01;
    WriteUnitReg9(u, r);

    const bool merge = r.Interleaved() && !r.Calibrating();
    const int32_t skip = r.sb[kExtraSamples] == 1 ? r.hw[kSkip] : 0;
    // The scratch area holds 2 x record length bytes.
    const int32_t n = std::clamp(length, 0, kScratchBytes / 2);
    uint8_t *scratch = r.sb + kScratch;
    // Weaves both channels into bufA, which needs room for skip + 2n bytes. With bufB first the
    // result is B0 A0 B1 A1. The detour through the scratch area is needed because writing in
    // place would overwrite samples of bufA not yet read.
    if (merge && bufA != nullptr && bufB != nullptr) {
        const bool aFirst = Wide(model) && timebase >= 11;
        for (int32_t i = 0; i < n; ++i) {
            scratch[2 * i] = aFirst ? bufA[skip + i] : bufB[skip + i];
            scratch[2 * i + 1] = aFirst ? bufB[skip + i] : bufA[skip + i];
        }
        std::memcpy(bufA + skip, scratch, 2 * static_cast<std::size_t>(n));
    }

    r.Reg8(u) = static_cast<uint8_t>((r.Reg8(u) & 0xFD) | 0x0C);
    WriteUnitReg8(u, r);
    r.RegA(u) |= 0xC0;
    WriteUnitRegA(u, r);
    r.Reg9(u) &= static_cast<uint8_t>(~0x01);
    WriteUnitReg9(u, r);

    const bool option1 = r.sb[kOptionBit1] != 0;
    // The logic bytes are shifted against the index by `band`. At timebase 20 without option bit 1
    // the halves start at 3 - 6 = -3 and 4 - 6 = -2, so the first fills 1, 3, 5 and the second 0,
    // 2, 4; negative indices are dropped.
    const int band = timebase <= 10 ? 4 : Slow(timebase) ? 5 : -6;
    const int first = (option1 ? 3 : (Slow(timebase) || Special(timebase)) ? 4 : 3) + band;
    ReadSampleMemory(model, r, length, logic, u, first, 2, 0, enable);
    r.Reg8(u) = static_cast<uint8_t>((r.Reg8(u) & 0xF7) | 0x06);
    WriteUnitReg8(u, r);
    if (!Wide(model)) {
        int second;
        if (option1) {
            second = r.sb[kScopeLink] == kLinkBidirectional ? 6 : 4;
        } else {
            second = (Slow(timebase) || Special(timebase)) ? 3 : 4;
        }
        ReadSampleMemory(model, r, length, logic, u, second + band, 2, 1, enable);
    }
    // Merging doubled the channel record, so each logic byte is written twice to keep the same
    // index for the same moment.
    if (merge && logic != nullptr) {
        for (int32_t i = 0; i < n; ++i) scratch[2 * i] = scratch[2 * i + 1] = logic[skip + i];
        std::memcpy(logic + skip, scratch, 2 * static_cast<std::size_t>(n));
    }
    r.Reg9(u) |= 0x01;
    WriteUnitReg9(u, r);
}

// Reads both converter halves of one channel into alternate bytes of the buffer. The two start
// offsets always differ in parity, so neither half overwrites the other. Reg 8 bit 3 marks the
// first half and bit 1 the second, and must be written before the read.
void ReadChannel(uint8_t model, Records r, int32_t length, uint8_t *buffer, int unit, int32_t timebase, int kind,
                 const uint8_t *enable) {
    const int u = unit;
    const bool option1 = r.sb[kOptionBit1] != 0;
    const bool bidirectional = r.sb[kScopeLink] == kLinkBidirectional;
    r.Reg8(u) = static_cast<uint8_t>((r.Reg8(u) & 0xFC) | 0x0C);
    WriteUnitReg8(u, r);
    int first = Slow(timebase) ? 3 : 0;
    if (option1) first = bidirectional ? 0 : 1;
    // This test comes last on purpose: timebases 36 and 37 override option bit 1, which in turn
    // overrides the offsets for 11 to 15.
    if (Special(timebase)) first = bidirectional ? 2 : 3;
    ReadSampleMemory(model, r, length, buffer, u, first, kind, 0, enable);

    r.Reg8(u) = static_cast<uint8_t>((r.Reg8(u) & 0xF6) | 0x06);
    WriteUnitReg8(u, r);
    int second = Slow(timebase) ? 2 : 1;
    if (option1) second = bidirectional ? 1 : 0;
    if (Special(timebase)) second = bidirectional ? 3 : 2;
    const int half0 = kChannelSum + 6 * u + 3 * kind;
    if (Wide(model)) {
        // These models read a single half; copying its sum keeps the averages below valid.
        r.hw[half0 + 1] = r.hw[half0];
    } else {
        ReadSampleMemory(model, r, length, buffer, u, second, kind, 1, enable);
    }
    int32_t *hw = r.hw;
    const int s = kChannelSum + 6 * u;
    // Each unit has six slots: two half sums and a mean per channel. Interleaved, one mean covers
    // all four sums, so it is final only after the call for the second channel.
    if (r.Interleaved()) {
        const int32_t mean = (hw[s] + hw[s + 1] + hw[s + 3] + hw[s + 4]) >> 2;
        hw[s + 2] = mean;
        hw[s + 5] = mean;
    } else {
        hw[s + 2] = (hw[s] + hw[s + 1]) >> 1;
        hw[s + 5] = (hw[s + 3] + hw[s + 4]) >> 1;
    }
}

// Reads one converter half, or logic for kind 2, storing every w-th byte from k + offset. With a
// positive offset the last index passes the class size: offset 9 and n = 1024 end at k + 1022 + 9,
// so buffers need that margin. Returns the sum when calibrating, otherwise 0.
int32_t ReadSampleMemory(uint8_t model, Records r, int32_t length, uint8_t *buffer, int unit, int offset, int kind,
                         int half, const uint8_t *enable) {
    const bool calibrating = r.Calibrating();
    const int enableIndex = kind == 2 ? kLogicSlot + unit : 2 * unit + kind;
    // A read nobody asked for, or into a buffer the caller did not provide,
    // is skipped (calibration reads keep no samples and are never skipped).
    if (!calibrating && (enable == nullptr || enable[enableIndex] != 1 || buffer == nullptr)) return 0;

    const int32_t n = ReadClass(model, length);
    const int32_t w = Wide(model) ? 1 : 2;
    const int32_t k = (r.sb[kExtraSamples] == 1 && !calibrating) ? r.hw[kSkip] : 0;
    const uint8_t link = r.sb[kScopeLink];
    // Tables are 256 bytes per half: unit 1, second channel, first half starts at 1024 + 512.
    // Logic bytes are stored as read.
    const uint8_t *table = kind == 2 ? nullptr : r.sb + kLinearTable + 1024 * unit + 512 * kind + 256 * half;

    // Unit 0 clocks the reads: 101 on the bidirectional link, 100 on EPP and USB.
    SetReadSelect(r, 0, link == kLinkBidirectional ? 0x14 : 0x10);
    if (link != kLinkUsb) SelectUnitRegister(StatusCommand(unit), r);

    int64_t sum = 0;
    const auto take = [&](int32_t index, uint8_t byte, bool counted) {
        if (calibrating) {
            if (counted) sum += byte;
        } else {
            buffer[index] = table != nullptr ? table[byte] : byte;
        }
    };
    if (link == kLinkUsb) {
        const int32_t count = n / w;
        uint8_t *block = r.sb + kScratch;
        UsbReadBlock(StatusCommand(unit), static_cast<uint32_t>(count), block);
        for (int32_t j = 0; j < count; ++j) {
            const int32_t index = k + j * w + offset;
            if (index < 0) continue;
            // The last 20 / w bytes stay out of the sum. For n = 1024 and w = 2 that leaves 502 of
            // 512, as many as the port path sums after dropping its first ten.
            take(index, block[j], j < count - 20 / w);
        }
    } else {
        uint8_t &control = r.sb[kControlShadow];
        if (link == kLinkBidirectional) control |= 0x22;
        for (int32_t c = k; c < k + n; c += w) {
            const int32_t index = c + offset;
            // Discarded bytes are still read and clocked, which keeps the memory position in step
            // with the index.
            const bool discard = (calibrating && c - k < 20) || index < 0;
            uint8_t byte;
            if (link == kLinkBidirectional) {
                control ^= 0x01;
                byte = ReadPort(r.hw[discard ? kPortEppData : kPortData]);
                WritePort(r.hw[kPortControl], control);
            } else {
                byte = ReadPort(r.hw[kPortEppData]);
            }
            if (!discard) take(index, byte, true);
        }
    }
    if (!calibrating) return 0;
    // Stride 1 adds up twice as many bytes (1004 against 502 for n = 1024), so halving brings the
    // sum to the common scale.
    if (Wide(model)) sum /= 2;
    const int32_t result = static_cast<int32_t>(sum);
    r.hw[kind == 2 ? kSumSlot : kChannelSum + 6 * unit + 3 * kind + half] = result;
    return result;
}

}  // namespace qgx::scope
