// The simulated oscilloscope board (see sim/scope.h and sim/README.md).
#include "sim/scope.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qsim {
namespace {

bool Bit(uint32_t v, int bit) {
    return ((v >> bit) & 1u) != 0;
}

bool Rising(uint8_t old, uint8_t now, int bit) {
    return !Bit(old, bit) && Bit(now, bit);
}

bool Falling(uint8_t old, uint8_t now, int bit) {
    return Bit(old, bit) && !Bit(now, bit);
}

// Gain stages of the front end, chosen by the attenuator pattern of the low
// byte of the relay word (channel A bits 0-2, channel B bits 4-6).
struct GainStage {
    // Of the eight possible 3-bit patterns, 5, 6 and 7 select no stage; DecodeRange then finds no
    // match.
    uint8_t pattern;
    double millivoltsPerDiv;  // at input attenuator x1
    // The offset DAC: the word that puts the trace at mid-scale and the
    // converter codes one DAC step moves it (the DAC is summed after the
    // input attenuator, so only the gain stage scales it).
    double zeroWord;
    // Codes per step of the DAC word, positive in every stage: a larger word moves the trace up.
    double codesPerStep;
};

constexpr GainStage kGainStages[5] = {
    {0x3, 10, 206, 221.0 / 142.0},
    {0x1, 20, 206, 221.0 / 142.0},
    {0x4, 50, 413, 218.0 / 284.0},
    {0x2, 100, 825, 217.0 / 568.0},
    {0x0, 200, 825, 217.0 / 568.0},
};

// Turns a sensitivity into a code size: 10 mV per division gives 0.4 mV per converter code.
constexpr double kCodesPerDiv = 25.0;

// High digits A to D select units 0 to 3 and the low digit is the register: 0xB6 is register 6 of
// unit 1. Other commands give -1, which callers have to check before indexing.
int UnitOf(uint8_t command) {
    const int hi = command >> 4;
    return hi >= 0xA && hi <= 0xD ? hi - 0xA : -1;
}

}  // namespace

ScopeBoard::ScopeBoard(const ScopeSetup& setup) : setup_(setup) {
    // The unit state is held for four units and loops run up to this count, so it is limited
    // before anything uses it.
    setup_.units = std::clamp(setup_.units, 0, 4);
}

void ScopeBoard::Note(ScopeEvent::Kind kind, int u, uint32_t a, uint32_t b, uint32_t c) {
    events.push_back(ScopeEvent{kind, u, a, b, c});
}

std::vector<ScopeEvent> ScopeBoard::Events(ScopeEvent::Kind kind) const {
    std::vector<ScopeEvent> out;
    for (const ScopeEvent& e : events) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

// Includes writes to units that are not fitted, because Data logs before it checks for presence.
std::vector<uint8_t> ScopeBoard::WritesTo(uint8_t command) const {
    std::vector<uint8_t> out;
    for (const ScopeWrite& w : writes) {
        if (w.command == command) out.push_back(w.value);
    }
    return out;
}

// ------------------------------------------------------------------ bus side

void ScopeBoard::Address(uint8_t command) {
    address_ = command;
    const int u = UnitOf(command);
    // Selecting register 6 rewinds the read-out of that unit to its first sample, so addressing it
    // again reads the record from the start.
    if (u >= 0 && (command & 0x0F) == 6) units_[static_cast<std::size_t>(u)].readPos = 0;
}

void ScopeBoard::Data(ScopeLink link, uint8_t value) {
    const int u = UnitOf(address_);
    const int reg = address_ & 0x0F;
    // Only registers 7 to 10 can be written; anything else is dropped and not logged either.
    if (u < 0 || reg < 7 || reg > 10) return;  // status and unknown commands take nothing
    if (logWrites) writes.push_back(ScopeWrite{link, address_, value});
    if (present(u)) WriteRegister(u, reg, value, link);
}

uint8_t ScopeBoard::Read(ScopeRead cycle) {
    const int u = UnitOf(address_);
    if (u < 0 || (address_ & 0x0F) != 6 || !present(u)) return 0xFF;
    ScopeUnitState& s = units_[static_cast<std::size_t>(u)];
    // Register A decides what register 6 returns: bit 0 clear with bit 4 set and bit 3 clear reads
    // the record, and every other setting reads the status.
    const bool readOut = !Bit(s.regA, 0) && (s.regA & 0x18) == 0x10;
    if (!readOut) {
        // The byte is formed before StatusRead runs, so a read reports the state it found and any
        // change shows in the next one. Only unit 0 moves the acquisition on.
        const uint8_t v = StatusByte(u);
        if (u == 0) StatusRead();
        return v;
    }
    if (!ReadPathOpen(u, cycle)) {
        static const char* const kCycles[3] = {"bridge", "EPP", "strobed"};
        std::string what = "read-out of unit " + std::to_string(u) + " by a " +
                           kCycles[static_cast<int>(cycle)] + " read with register A bits 4-2 of unit 0 at " +
                           std::to_string((units_[0].regA >> 2) & 7) + ", of the unit at " +
                           std::to_string((s.regA >> 2) & 7);
        // A block read would repeat the same message for every byte, so equal messages in a row
        // are kept once. The read position does not move on a refused read.
        if (protocolErrors.empty() || protocolErrors.back() != what) protocolErrors.push_back(what);
        return 0xFF;
    }
    const int64_t i = static_cast<int64_t>(s.readPos++);
    const int source = s.regA >> 6;          // 0 channel A, 1 channel B, 2 and 3 the logic byte
    // Bit 3 of register 8 set selects half 0, clear selects half 1. The two halves hold the even
    // and the odd samples.
    const int half = Bit(s.reg8, 3) ? 0 : 1;
    // The third read (i = 2) of half 1 returns sample 5.
    const int64_t t = 2 * i + half;
    if (source >= 2) {
        const std::vector<uint8_t> &trace = setup_.logicTrace[static_cast<std::size_t>(u)];
        // Past the end of the trace, or with no trace at all, the unit's constant logic byte is
        // returned.
        return t < static_cast<int64_t>(trace.size()) ? trace[static_cast<std::size_t>(t)]
                                                      : setup_.logic[static_cast<std::size_t>(u)];
    }
    return SampleByte(u, source, half, t);
}

bool ScopeBoard::ReadPathOpen(int u, ScopeRead cycle) const {
    const uint8_t clock = units_[0].regA & 0x1C;
    // Unit 0 has to match for every unit's read-out: bits 4-2 at 101 for strobed reads and at 100
    // for bridge and EPP reads.
    if (clock != (cycle == ScopeRead::Strobed ? 0x14 : 0x10)) return false;
    if (u == 0) return true;
    // The other units follow a different rule from unit 0: 100 for the bridge but 101 for both EPP
    // and strobed reads.
    return (units_[static_cast<std::size_t>(u)].regA & 0x1C) == (cycle == ScopeRead::Bridge ? 0x10 : 0x14);
}

void ScopeBoard::PortLatch(uint8_t value) {
    // Recorded under command 0xFF, the address the bridge uses for this latch. Of the value, only
    // bit 2 has an effect.
    if (logWrites) writes.push_back(ScopeWrite{ScopeLink::Usb, 0xFF, value});
    SetPower(Bit(value, 2));
}

void ScopeBoard::SetPower(bool on) {
    // An event is noted only on a change, since the parallel port calls this on every control
    // write. Registers and acquisition state survive a power change.
    if (on == powered_) return;
    powered_ = on;
    Note(ScopeEvent::Power, 0, on ? 1u : 0u);
}

uint8_t ScopeBoard::StatusByte(int u) const {
    const ScopeUnitState& s = units_.at(static_cast<std::size_t>(u));
    uint8_t v = setup_.optionBits & 0x0F;
    // Bits 4 and 5 echo bit 6 of register A. Bits 6 and 7 are not set together because the board
    // is in one phase at a time, and an armed board shows neither.
    if (Bit(s.regA, 6)) v |= 0x30;
    if (phase_ == Phase::Triggered) v |= 0x40;
    if (phase_ == Phase::Done) v |= 0x80;
    return v;
}

uint8_t ScopeBoard::StatusPort(uint8_t dataLatch) {
    if (!powered_ || setup_.units == 0) return 0x07;
    const ScopeUnitState& s = units_[0];
    uint8_t v = 0x07;
    if (!setup_.presenceLow) v |= 0x08;
    // Data bit 0 comes back on status bit 4 only while bit 0 of register 9 is set.
    if (Bit(s.reg9, 0) && Bit(dataLatch, 0)) v |= 0x10;
    bool flag;
    if (!Bit(s.regA, 0)) {
        // Gives the inverse of register A bit 6 and leaves the acquisition alone, so an echo test
        // does not count as a status poll.
        flag = !Bit(s.regA, 6);  // echo test
    } else {
        // Bit 0 of register 9 selects the question, triggered or done. The flag is taken before
        // StatusRead, so a change caused by this poll appears in the next one.
        flag = Bit(s.reg9, 0) ? phase_ == Phase::Triggered : phase_ == Phase::Done;
        StatusRead();
    }
    if (flag) v |= 0x80;
    return v;
}

// ----------------------------------------------------------------- registers

void ScopeBoard::WriteRegister(int u, int reg, uint8_t value, ScopeLink link) {
    ScopeUnitState& s = units_[static_cast<std::size_t>(u)];
    switch (reg) {
    case 7:
        s.reg7 = value;
        // Over USB, a write to register 7 of unit 0 also clocks the divider, provided bit 5 of
        // register A is clear. On the parallel port DividerStrobe does this, so register 7 alone
        // has no such effect there.
        if (u == 0 && link == ScopeLink::Usb && !Bit(units_[0].regA, 5)) DividerByte(value);
        break;
    case 8: {
        const uint8_t old = s.reg8;
        s.reg8 = value;
        Register8(u, old, value);
        break;
    }
    case 9: {
        const uint8_t old = s.reg9;
        s.reg9 = value;
        // Falling bit 7 forces a trigger only while armed; in the other phases the edge is
        // ignored.
        if (u == 0 && Falling(old, value, 7) && phase_ == Phase::Armed) {
            Note(ScopeEvent::Force, 0);
            Trigger(true);
        }
        // One edge on unit 0 clocks every unit whose register A bits 4-2 are 001, each taking its
        // own bit 0 as data. Several units can be loaded together this way.
        if (u == 0 && Rising(old, value, 0)) {
            for (int v = 0; v < setup_.units; ++v) {
                ScopeUnitState& w = units_[static_cast<std::size_t>(v)];
                if ((w.regA & 0x1C) != 0x04) continue;
                w.loadShift = (w.loadShift << 1) | (w.regA & 1u);
                ++w.loadBits;
            }
        }
        break;
    }
    case 10: {
        const uint8_t old = s.regA;
        s.regA = value;
        // Leaving the load setting ends the stream. The old value is compared so that rewriting
        // register A between data bits does not cut it short.
        if ((old & 0x1C) == 0x04 && (value & 0x1C) != 0x04) EndLoad(u);
        // Arming works from any phase and restarts both poll counters, so an unfinished
        // acquisition is dropped.
        if (u == 0 && Rising(old, value, 1)) {
            phase_ = Phase::Armed;
            ++arms_;
            waitingReads_ = 0;
            fillingReads_ = 0;
            Note(ScopeEvent::Arm, 0);
        }
        break;
    }
    default:
        break;
    }
}

void ScopeBoard::EndLoad(int u) {
    ScopeUnitState& s = units_[static_cast<std::size_t>(u)];
    // Bits 1, 0, 1 are noted as count 3 and value 5. Passing through the load setting without a
    // clock leaves no event.
    if (s.loadBits > 0) Note(ScopeEvent::Load, u, s.loadBits, s.loadShift);
    s.loadBits = 0;
    s.loadShift = 0;
}

void ScopeBoard::DividerStrobe(uint8_t value) {
    if (present(0) && !Bit(units_[0].regA, 5)) DividerByte(value);
}

// The divider chip takes a command byte (0x6C or 0x6E) and the two data
// bytes after it; other bytes are ignored.
void ScopeBoard::DividerByte(uint8_t value) {
    // Checked before the command values, so a data byte that happens to be 0x6C is taken as data
    // and does not start a new command.
    if (dividerData_ > 0) {
        --dividerData_;
        Note(ScopeEvent::Divider, 0, value);
    } else if (value == 0x6C || value == 0x6E) {
        dividerData_ = 2;
        Note(ScopeEvent::Divider, 0, value);
    }
}

// The synthesiser stream: control words of 14 bits (least significant
// first); after 0x1E05 the 22-bit word, a zero stuffed after every third 1
// in a row; otherwise eight bits that start no control word are the clock
// word (most significant first).
void ScopeBoard::SynthBit(bool bit) {
    static constexpr uint32_t kControls[3] = {0x1E05, 0x1E04, 0x1E00};
    if (synthData_) {
        // After three 1s the next bit is dropped whatever its value, and it does not count towards
        // the 22.
        if (synthOnes_ == 3) {  // the stuffed zero
            synthOnes_ = 0;
            return;
        }
        synthOnes_ = bit ? synthOnes_ + 1 : 0;
        synthBits_.push_back(bit);
        // The run of 1s is cleared as well, so no stuffed bit is expected after a word that ends
        // in 111.
        if (synthBits_.size() == 22) {
            uint32_t w = 0;
            for (std::size_t i = 0; i < 22; ++i) w |= (synthBits_[i] ? 1u : 0u) << i;
            Note(ScopeEvent::SynthWord, 0, w);
            synthBits_.clear();
            synthData_ = false;
            synthOnes_ = 0;
        }
        return;
    }
    synthBits_.push_back(bit);
    const std::size_t n = synthBits_.size();
    uint32_t lsbFirst = 0;
    for (std::size_t i = 0; i < n; ++i) lsbFirst |= (synthBits_[i] ? 1u : 0u) << i;
    bool prefix = false;
    // Asks whether the bits so far could still be the start of a control word. At eight bits this
    // separates the two kinds: only low bytes 0x05, 0x04 and 0x00 keep waiting for 14 bits.
    for (uint32_t c : kControls) prefix = prefix || (c & ((1u << n) - 1)) == lsbFirst;
    if (n == 14 && prefix) {
        Note(ScopeEvent::SynthControl, 0, lsbFirst);
        synthBits_.clear();
        // Only 0x1E05 switches to the 22-bit word; after the other two the next bits are again a
        // control or clock word.
        synthData_ = lsbFirst == 0x1E05;
        synthOnes_ = 0;
    } else if (n == 8 && !prefix) {
        uint32_t msbFirst = 0;
        // Bits arriving as 0,0,0,0,0,0,1,1 give clock word 3.
        for (std::size_t i = 0; i < 8; ++i) msbFirst = (msbFirst << 1) | (synthBits_[i] ? 1u : 0u);
        Note(ScopeEvent::ClockWord, 0, msbFirst);
        synthBits_.clear();
    }
}

void ScopeBoard::Register8(int u, uint8_t old, uint8_t now) {
    ScopeUnitState& s = units_[static_cast<std::size_t>(u)];
    if (u == 0) {
        // Either edge of bit 7 starts the synthesiser stream afresh, so a half-sent word cannot
        // run into the next one.
        if (Bit(old ^ now, 7)) {
            synthBits_.clear();
            synthData_ = false;
            synthOnes_ = 0;
        }
        // Bit 6 is the data line shared by all the serial chains, and a separate clock bit picks
        // the receiver: 5 for the synthesiser, 4 for the relays, 0 for the DACs.
        if (Rising(old, now, 5) && Bit(now, 7)) SynthBit(Bit(now, 6));
    }
    if (Rising(old, now, 4)) {
        // The relay chain has no frame: it holds the last 16 bits clocked in, and older ones fall
        // off the top.
        s.relayWord = static_cast<uint16_t>((s.relayWord << 1) | (Bit(now, 6) ? 1u : 0u));
        ++s.relayClocks;
    }
    // Bit 7 falling opens a DAC frame and rising closes it; DAC bits count only in between.
    if (Falling(old, now, 7)) {
        s.dacShift = 0;
        s.dacBits = 0;
    }
    if (Rising(old, now, 0) && !Bit(now, 7)) {
        s.dacShift = (s.dacShift << 1) | (Bit(now, 6) ? 1u : 0u);
        ++s.dacBits;
    }
    if (Rising(old, now, 7)) {
        // A frame is three 12-bit words, level first, then channel A, then channel B. Any other
        // length is noted as a DacFrame and leaves the DACs unchanged; an empty frame leaves no
        // trace.
        if (s.dacBits == 36) {
            s.levelWord = static_cast<uint16_t>((s.dacShift >> 24) & 0xFFF);
            s.dacA = static_cast<uint16_t>((s.dacShift >> 12) & 0xFFF);
            s.dacB = static_cast<uint16_t>(s.dacShift & 0xFFF);
            s.dacsLoaded = true;
            Note(ScopeEvent::Dacs, u, s.levelWord, s.dacA, s.dacB);
        } else if (s.dacBits != 0) {
            Note(ScopeEvent::DacFrame, u, s.dacBits);
        }
        s.dacBits = 0;
    }
}

// --------------------------------------------------------------- acquisition

void ScopeBoard::StatusRead() {
    if (phase_ == Phase::Armed) {
        // With triggerAfter at 2, the first two polls find 0 and 1 and the third triggers. A
        // negative value waits until a trigger is forced.
        if (setup_.triggerAfter >= 0 && waitingReads_++ >= setup_.triggerAfter) Trigger(false);
    } else if (phase_ == Phase::Triggered) {
        if (setup_.doneAfter >= 0 && fillingReads_++ >= setup_.doneAfter) Finish();
    }
}

void ScopeBoard::Trigger(bool forced) {
    phase_ = Phase::Triggered;
    Note(ScopeEvent::Trigger, 0, forced ? 1u : 0u);
    // With doneAfter at 0 the record completes inside the trigger itself, so no status read sees
    // the triggered phase.
    if (setup_.doneAfter == 0) Finish();
}

void ScopeBoard::Finish() {
    phase_ = Phase::Done;
    for (int u = 0; u < 4; ++u) {
        const ScopeUnitState& s = units_[static_cast<std::size_t>(u)];
        // The settings are copied at completion, so moving relays or DACs afterwards does not
        // alter the record being read out.
        frozen_[static_cast<std::size_t>(u)] = Frozen{s.relayWord, s.dacA, s.dacB};
    }
    // The first record has shift 0. With a drift of 0.25 the records start at 0, 0.25, 0.5, 0.75
    // and then 0 again, because only the fraction is kept.
    const double shift = static_cast<double>(records_++) * setup_.drift;
    inputShift_ = shift - std::floor(shift);
    Note(ScopeEvent::Done, 0);
}

// ----------------------------------------------------------------- converter

ScopeRange ScopeBoard::DecodeRange(uint16_t relayWord, int channel) {
    // Relay word 0x4003 gives channel A attenuator x1, coupling 0 and pattern 3, the 10 mV stage.
    const uint8_t hi = static_cast<uint8_t>(relayWord >> 8);
    const uint8_t lo = static_cast<uint8_t>(relayWord);
    ScopeRange r;
    uint8_t pattern;
    if (channel == 0) {
        pattern = lo & 0x07;
        const int att = (hi >> 5) & 3;
        // Exactly one of the two attenuator relays has to be set; with none or both the result is
        // 0, which the users of the range treat as no input.
        r.attenuator = att == 2 ? 1 : att == 1 ? 10 : 0;
        r.coupling = Bit(hi, 4) ? 2 : Bit(hi, 7) ? 1 : 0;
    } else {
        pattern = (lo >> 4) & 0x07;
        const bool x1 = Bit(hi, 0), x10 = Bit(hi, 2);
        r.attenuator = x1 && !x10 ? 1 : x10 && !x1 ? 10 : 0;
        r.coupling = Bit(hi, 3) ? 2 : Bit(hi, 1) ? 1 : 0;
    }
    for (int g = 0; g < 5; ++g) {
        // An unknown pattern leaves gainStage at its default; the code below takes a negative
        // stage as no stage.
        if (kGainStages[g].pattern == pattern) r.gainStage = g;
    }
    return r;
}

double ScopeBoard::NominalCode(const ScopeRange& r, double millivolts) {
    // Without a usable direct path the answer is mid-scale. Otherwise 50 mV on the 10 mV stage at
    // x1 gives 128 + 50 / 0.4 = 253.
    if (r.gainStage < 0 || r.attenuator == 0 || r.coupling != 0) return 128.0;
    const double mvPerCode = kGainStages[r.gainStage].millivoltsPerDiv * r.attenuator / kCodesPerDiv;
    return 128.0 + millivolts / mvPerCode;
}

// Low for the first half of every period, high for the second; a ramp
// edge starts where the step would be.
double ScopeBoard::SquareLevel(const ScopeInput& in, double t) {
    const double period = in.squarePeriod;
    const double half = static_cast<double>(in.squarePeriod / 2);
    // Using floor keeps the phase between 0 and the period for negative times too. The period has
    // to be positive, which SampleByte checks first.
    const double phase = t - std::floor(t / period) * period;
    const double edge = in.squareEdge;
    // With period 10 and edge 2, time 6 is one sample into the rising ramp and gives 0.5; time 1
    // gives 0.5 on the falling ramp.
    if (phase >= half) return edge > 0 && phase < half + edge ? (phase - half) / edge : 1.0;
    return edge > 0 && phase < edge ? 1.0 - phase / edge : 0.0;
}

uint8_t ScopeBoard::SampleByte(int u, int c, int h, int64_t t) const {
    // Uses the settings frozen by Finish, not the live registers.
    const Frozen& f = frozen_.at(static_cast<std::size_t>(u));
    const ScopeRange r = DecodeRange(f.relayWord, c);
    // Inputs and converters are stored two to a unit, so channel B of unit 1 is entry 3.
    const std::size_t k = static_cast<std::size_t>(2 * u + c);
    double v = 128.0;
    if (r.gainStage >= 0) {
        const GainStage& g = kGainStages[r.gainStage];
        // On the 10 mV stage word 206 leaves the trace at 128, and word 277 lifts it by 71 * 221 /
        // 142 = 110.5 codes.
        v += g.codesPerStep * ((c == 0 ? f.dacA : f.dacB) - g.zeroWord);
        // Without an attenuator, or with coupling 2, the signal is cut off but the DAC offset
        // still applies.
        if (r.attenuator != 0 && r.coupling != 2) {
            const ScopeInput& in = setup_.inputs[k];
            double mv = r.coupling == 1 ? 0.0 : in.dcMillivolts;
            if (in.squarePeriod > 0) {
                const double high = SquareLevel(in, static_cast<double>(t) + inputShift_);
                // Coupling 1 removes the constant part: a 100 mV square wave swings from -50 to
                // +50 mV instead of 0 to 100.
                mv += (r.coupling == 1 ? high - 0.5 : high) * in.squareMillivolts;
            }
            v += mv / (g.millivoltsPerDiv * r.attenuator / kCodesPerDiv);
        }
    }
    const ScopeConverter& conv = setup_.converters[k];
    // A small deterministic dither (mean 0 over eight samples of a half), as
    // the noise of a real converter, so that sums see fractions of a code.
    const double dither = (static_cast<double>((t / 2) % 8) - 3.5) / 8.0;
    // The converter's gain error acts around mid-scale, and each half has its own gain and offset,
    // so the even and odd samples can differ for the same input.
    const double raw = 128.0 + conv.gain[static_cast<std::size_t>(h)] * (v - 128.0) +
                       conv.offset[static_cast<std::size_t>(h)] + dither;
    // Limited before the cast, so an overdriven input sticks at 0 or 255 instead of wrapping
    // around.
    return static_cast<uint8_t>(std::clamp(std::lround(raw), 0L, 255L));
}

}  // namespace qsim
