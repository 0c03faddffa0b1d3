// The boards on one bus: address decode, registers, and the decoders of the
// latches, shift paths, counter chip and serial register.
#include <cstddef>
#include <cstdint>

#include "sim/sim.h"

namespace qsim {
namespace {

// Bus offsets 0-7 are registers 0-7, offsets 8-11 registers 12-15, offsets
// 12-15 registers 8-11.
constexpr int kOffsetToRegister[16] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 8, 9, 10, 11};

// Direct configuration pairs: high nibble of the address per board.
constexpr uint8_t kPairNibble[4] = {0xE, 0xD, 0xC, 0xB};

bool Bit(uint8_t v, int bit) {
    return ((v >> bit) & 1) != 0;
}

void Shift22(ShiftWord& w, bool bit) {
    w.word = (w.word >> 1) | (bit ? (1u << 21) : 0u);
    ++w.bits;
}

}  // namespace

BoardsSetup BoardsSetup::ForCode(int code) {
    BoardsSetup s;
    if (code <= 0 || code > 15) {
        s.count = 0;
        return s;
    }
    const int base = (code - 1) % 5 + 1;  // 1-5
    const int plus = (code - 1) / 5;      // 0: 1-5, 1: 6-10, 2: 11-15
    s.count = base == 5 ? 4 : (base == 2 || base == 4) ? 2 : 1;
    s.reg1Bit5 = base == 1 || base == 2 || base == 5;
    s.reg2Bit7 = plus == 0;
    s.reg2Bit6 = plus == 2;
    s.generation = code >= 6 ? 2 : 1;
    s.directConfig = true;
    s.code = code;
    return s;
}

Bus::Bus(Machine* machine, int id, const BoardsSetup& setup) : machine_(machine), id_(id), setup_(setup) {}

Target Bus::Decode(uint8_t address, int* board, int* reg) const {
    *board = -1;
    *reg = -1;
    if (address >= 0x20 && address <= 0x5F) {
        const int b = (address - 0x20) >> 4;
        if (b >= setup_.count) return Target::None;
        *board = b;
        *reg = kOffsetToRegister[address & 0x0F];
        return Target::Register;
    }
    if ((address & 0x0E) == 0) {
        for (int b = 0; b < 4; ++b) {
            if ((address >> 4) != kPairNibble[b]) continue;
            if (b >= setup_.count || !setup_.directConfig) return Target::None;
            *board = b;
            return (address & 1) ? Target::PairFirst : Target::PairSecond;
        }
    }
    return Target::None;
}

uint8_t Bus::Read(Link link, uint16_t port, uint8_t address) {
    int b = -1, r = -1;
    const Target t = Decode(address, &b, &r);
    uint8_t v = 0xFF;
    if (t == Target::Register) {
        v = ReadRegister(b, r);
    } else if (t == Target::PairFirst) {
        v = boards_[static_cast<std::size_t>(b)].pairFirst;
    } else if (t == Target::PairSecond) {
        v = boards_[static_cast<std::size_t>(b)].pairSecond;
    }
    machine_->LogCycle(BusCycle{link, port, address, t, b, r, v, false});
    return v;
}

void Bus::Write(Link link, uint16_t port, uint8_t address, uint8_t value) {
    int b = -1, r = -1;
    const Target t = Decode(address, &b, &r);
    machine_->LogCycle(BusCycle{link, port, address, t, b, r, value, true});
    if (t == Target::Register) {
        WriteRegister(b, r, value);
    } else if (t == Target::PairFirst) {
        BoardState& s = boards_[static_cast<std::size_t>(b)];
        const uint8_t old = s.pairFirst;
        s.pairFirst = value;
        PairFirstChanged(b, old);
    } else if (t == Target::PairSecond) {
        BoardState& s = boards_[static_cast<std::size_t>(b)];
        s.pairSecond = value;
        Note(b, Unit::PairDirect, static_cast<uint32_t>(s.pairFirst) << 8 | value);
    }
}

void Bus::Note(int b, Unit unit, uint32_t value, uint32_t arg) {
    machine_->LogLatched(Latched{id_, b, unit, value, arg});
}

uint8_t Bus::ReadRegister(int b, int r) {
    BoardState& s = boards_[static_cast<std::size_t>(b)];
    switch (r) {
    case 0:
        if (Streaming(b)) return MemoryByte(b);
        if (!s.reg0Stream.empty()) {
            const uint8_t v = s.reg0Stream.front();
            s.reg0Stream.pop_front();
            return v;
        }
        return s.reg0Idle;
    case 1: {
        if (!s.reg1Answers.empty()) {
            const uint8_t v = s.reg1Answers.front();
            s.reg1Answers.pop_front();
            return v;
        }
        const uint8_t status = b == 0 ? StatusRead() : 0;
        const bool out = Bit(s.reg[1], 0);
        bool loop = setup_.directConfig && out;
        if (setup_.loopbackGlitchRead >= 0 && s.reg1Reads == static_cast<std::size_t>(setup_.loopbackGlitchRead)) {
            loop = !loop;
        }
        ++s.reg1Reads;
        const bool chain = setup_.chainWorks ? out : true;
        return static_cast<uint8_t>((loop ? 0x02 : 0) | (setup_.reg1Bit5 ? 0x20 : 0) | (chain ? 0x80 : 0) | status);
    }
    case 2:
        return static_cast<uint8_t>((setup_.reg2Bit7 ? 0x80 : 0) | (setup_.reg2Bit6 ? 0x40 : 0));
    default:
        return s.reg[static_cast<std::size_t>(r)];
    }
}

void Bus::SetLatchA(int b, uint8_t v) {
    BoardState& s = boards_[static_cast<std::size_t>(b)];
    const uint8_t old = s.latchA;
    s.latchA = v;
    Note(b, Unit::LatchA, v);
    if (!Bit(old, 1) && Bit(v, 1)) Shift22(s.synthLatchA, Bit(s.reg[4], 3));
}

// Bits 7 - j select lane j (cleared to select); a lane that becomes selected
// starts a new run of output data with its next data byte.
void Bus::SetLatchB(int b, uint8_t v) {
    BoardState& s = boards_[static_cast<std::size_t>(b)];
    for (int j = 0; j < 5; ++j) {
        if (Bit(s.latchB, 7 - j) && !Bit(v, 7 - j)) s.outputFresh = static_cast<uint8_t>(s.outputFresh | (1u << j));
    }
    s.latchB = v;
    Note(b, Unit::LatchB, v);
}

// The one lane (or, with `pairsOnly`, the one lane pair j, j + 1 at j = 0, 2,
// 4) that latch B selects; -1 when none or several are.
int Bus::SelectedLane(int b, bool pairsOnly) const {
    const BoardState& s = boards_[static_cast<std::size_t>(b)];
    int lane = -1;
    for (int j = 0; j < 5; ++j) {
        if (pairsOnly && (j & 1) != 0) continue;
        if (Bit(s.latchB, 7 - j)) continue;
        if (lane >= 0) return -1;
        lane = j;
    }
    return lane;
}

void Bus::OutputByte(int b, int lane, uint8_t v) {
    BoardState& s = boards_[static_cast<std::size_t>(b)];
    std::vector<uint8_t>& data = s.outputData[static_cast<std::size_t>(lane)];
    if (Bit(s.outputFresh, lane)) {
        data.clear();
        s.outputFresh = static_cast<uint8_t>(s.outputFresh & ~(1u << lane));
    }
    data.push_back(v);
}

// The capture counter's load mode follows the first pair byte: bit 3 set
// holds the shift register clear, bit 0 set (bit 3 clear) shifts, bit 0
// clearing again loads the counter from the last 18 bits shifted.
void Bus::PairFirstChanged(int b, uint8_t old) {
    BoardState& s = boards_[static_cast<std::size_t>(b)];
    const uint8_t now = s.pairFirst;
    if (Bit(now, 3)) {
        s.counterShifting = false;
        s.counterShift = 0;
        s.counterShiftBits = 0;
        return;
    }
    if (Bit(old, 0) && !Bit(now, 0)) {
        if (s.counterShiftBits > 0) {
            s.captureCounter = static_cast<uint32_t>(s.counterShift & 0x3FFFF);
            s.captureLead = static_cast<uint8_t>((s.counterShift >> 18) & 1);
            s.captureBits = s.counterShiftBits;
            Note(b, Unit::CaptureCounter, s.captureCounter, s.captureBits);
        }
        s.counterShifting = false;
        s.counterShift = 0;
        s.counterShiftBits = 0;
        return;
    }
    if (Bit(now, 0) && (!Bit(old, 0) || Bit(old, 3))) {
        s.counterShifting = true;
        s.counterShift = 0;
        s.counterShiftBits = 0;
    }
}

// A byte taken into the control-byte latch (generation 1). Its strobes are
// active low and act on their rising edge: bit 2 writes latch C, D or E
// (bits 5-4: 0, 1, 2) from the data-byte latch; bit 6 writes the counter
// chip at address bits 5-4.
void Bus::ControlByte(int b, uint8_t v) {
    BoardState& s = boards_[static_cast<std::size_t>(b)];
    const uint8_t old = s.controlLatch;
    s.controlLatch = v;
    Note(b, Unit::ControlByte, v);
    if (setup_.generation != 1) return;
    const int select = (v >> 4) & 3;
    if (!Bit(old, 2) && Bit(v, 2)) {
        if (select == 0) {
            s.latchC = s.dataLatch;
            Note(b, Unit::LatchC, s.dataLatch);
        } else if (select == 1) {
            s.latchD = s.dataLatch;
            Note(b, Unit::LatchD, s.dataLatch);
        } else if (select == 2) {
            s.latchE = s.dataLatch;
            Note(b, Unit::LatchE, s.dataLatch);
        }
    }
    if (!Bit(old, 6) && Bit(v, 6)) CounterWrite(b, select, s.dataLatch);
}

// The counter chip: address 3 takes control words (bits 7-6 counter, 5-4
// access, 3-1 mode), addresses 0-2 the counts.
void Bus::CounterWrite(int b, int a, uint8_t v) {
    BoardState& s = boards_[static_cast<std::size_t>(b)];
    if (a == 3) {
        const int sc = v >> 6;
        const int access = (v >> 4) & 3;
        Note(b, Unit::CounterControl, v);
        if (sc == 3 || access == 0) return;  // read-back and latch commands
        CounterState& c = s.counter[static_cast<std::size_t>(sc)];
        c.access = static_cast<uint8_t>(access);
        c.mode = static_cast<uint8_t>((v >> 1) & 7);
        c.highNext = false;
        return;
    }
    CounterState& c = s.counter[static_cast<std::size_t>(a)];
    switch (c.access) {
    case 1:
        c.count = v;
        break;
    case 2:
        c.count = static_cast<uint16_t>(v << 8);
        break;
    case 3:
        if (!c.highNext) {
            c.low = v;
            c.highNext = true;
            return;
        }
        c.count = static_cast<uint16_t>(c.low | (v << 8));
        c.highNext = false;
        break;
    default:
        return;  // no control word yet
    }
    c.loaded = true;
    Note(b, Unit::CounterLoad, c.count, static_cast<uint32_t>(a));
}

void Bus::WriteRegister(int b, int r, uint8_t v) {
    BoardState& s = boards_[static_cast<std::size_t>(b)];
    const uint8_t old = s.reg[static_cast<std::size_t>(r)];
    s.reg[static_cast<std::size_t>(r)] = v;
    const auto rise = [&](int bit) { return !Bit(old, bit) && Bit(v, bit); };
    const bool dataBit = Bit(s.reg[4], 3);

    const auto fall = [&](int bit) { return Bit(old, bit) && !Bit(v, bit); };

    switch (r) {
    case 1:
        // Bit 3 falling takes register 7: the trigger level address in load
        // mode 0 (register 2 bits 3-4 clear), the inverted count in mode 1.
        if (fall(3)) {
            const uint8_t mode = static_cast<uint8_t>(s.reg[2] & 0x18);
            if (mode == 0x00) s.levelAddress = s.reg[7];
            if (mode == 0x08) s.countLatch = s.reg[7];
            Note(b, Unit::Reg7Latch, s.reg[7], mode);
        }
        break;
    case 2:
        // Strobes of the control-byte latch and of latches A and B (the
        // latter two take the byte last written to register 0).
        if (rise(0)) ControlByte(b, s.byteShift);
        if (rise(1)) SetLatchA(b, s.reg[0]);
        if (rise(2)) SetLatchB(b, s.reg[0]);
        break;
    case 3:
        if (Bit(v, 6) && !Bit(v, 5) && !(Bit(old, 6) && !Bit(old, 5))) {
            Note(b, Unit::Force, v);
            if (b == 0 && acq_.phase == Phase::Armed) Trigger(true);
        }
        // Bit 0 falling selects a unit of the sample memory and starts its
        // register-0 stream; bit 0 rising ends the stream.
        if (fall(0)) SelectMemory(b);
        if (rise(0)) s.memoryStreaming = false;
        break;
    case 4: {
        if (rise(5)) {
            s.dataLatch = s.byteShift;
            Note(b, Unit::DataByte, s.byteShift);
        }
        if (s.counterShifting) {
            s.counterShift = (s.counterShift << 1) | (dataBit ? 1u : 0u);
            ++s.counterShiftBits;
        }
        // Trigger RAM: bit 1 rising writes the entry register 14 addresses at
        // the level address, while board 0 holds load mode 2 (register 2
        // bit 4 set, bit 3 clear).
        const BoardState& b0 = boards_[0];
        if (rise(1) && (b0.reg[2] & 0x18) == 0x10) {
            const std::size_t level = b0.levelAddress & 0x0F;
            s.triggerRam[level][s.reg[14]] = v;
            ++s.triggerRamWrites[level];
        }
        // Clock-qualifier RAM: bit 0 rising writes bit 3 while latch A
        // enables the load (bit 2) and holds the clock (field 7).
        if (rise(0) && Bit(s.latchA, 2) && (s.latchA >> 5) == 7) {
            s.qualifierRam[s.reg[14]] = dataBit ? 1 : 0;
            ++s.qualifierRamWrites;
        }
        // Output data on generation 1: the lane's strobe rising takes
        // register 0 into the one lane latch B selects.
        if (setup_.generation == 1) {
            const int lane = SelectedLane(b, false);
            const int strobe = lane < 0 ? -1 : lane <= 1 ? 6 : lane <= 3 ? 7 : 5;
            if (lane >= 0 && rise(strobe)) OutputByte(b, lane, s.reg[0]);
        }
        break;
    }
    case 5:
        // Strobe between the two bytes of a serially loaded pair.
        if (rise(7)) {
            s.pairHeld = true;
            s.pairHeldByte = s.byteShift;
            s.pairClocks = 0;
        }
        if (rise(1)) {
            Note(b, Unit::Arm, s.reg[3]);
            if (b == 0) Arm();
        }
        break;
    case 6:
        if (rise(7)) {
            // A clock of the byte shift path ends the shifting of the capture
            // counter; the register 4 write that fed it was not a counter bit.
            if (s.counterShifting) {
                s.counterShifting = false;
                if (s.counterShiftBits > 0) {
                    s.counterShift >>= 1;
                    --s.counterShiftBits;
                }
            }
            s.byteShift = static_cast<uint8_t>((s.byteShift << 1) | (dataBit ? 1 : 0));
            if (s.pairHeld) ++s.pairClocks;
        }
        // Serial register: bit 0 low frames, bit 1 clocks, bit 0 rising ends.
        if (!Bit(v, 0) && rise(1)) {
            s.frameShift = (s.frameShift << 1) | (dataBit ? 1u : 0u);
            ++s.frameBits;
        }
        if (Bit(old, 0) && !Bit(v, 0)) {
            s.frameBits = 0;
            s.frameShift = 0;
        }
        if (rise(0)) {
            if (s.frameBits == 24) {
                const uint16_t target = static_cast<uint16_t>(s.frameShift >> 8);
                const uint8_t value = static_cast<uint8_t>(s.frameShift);
                s.serial[target] = value;
                Note(b, Unit::SerialRegister, value, target);
            } else if (s.frameBits != 0) {
                Note(b, Unit::SerialFrame, s.frameBits);
            }
            s.frameBits = 0;
            s.frameShift = 0;
        }
        if (rise(2)) Shift22(s.synthRate, dataBit);
        // Serial pair: once the second byte is in the shift path (eight
        // clocks after the first was held), the held first byte and the
        // second are taken at a write with bits 0 and 2 both set.
        if (s.pairHeld && s.pairClocks >= 8 && (v & 0x05) == 0x05) {
            const uint8_t oldFirst = s.pairFirst;
            s.pairHeld = false;
            s.pairFirst = s.pairHeldByte;
            s.pairSecond = s.byteShift;
            Note(b, Unit::PairSerial, static_cast<uint32_t>(s.pairFirst) << 8 | s.pairSecond);
            PairFirstChanged(b, oldFirst);
        }
        break;
    case 8:
    case 9:
    case 10:
    case 11:
        CounterWrite(b, r - 8, v);
        break;
    case 12:
        if (setup_.generation == 2) SetLatchA(b, v);
        break;
    case 13:
        if (setup_.generation == 2) SetLatchB(b, v);
        break;
    case 14:
        // Output data on generation 2: register 14 writes go to the one lane
        // pair latch B selects (over the bridge also as a bulk write to it).
        if (setup_.generation == 2) {
            const int lane = SelectedLane(b, true);
            if (lane >= 0) OutputByte(b, lane, v);
        }
        break;
    default:
        break;
    }
}

}  // namespace qsim
