// The simulated oscilloscope board: one to four acquisition units behind a
// parallel port or the USB bridge (see sim/README.md, "Oscilloscope boards").
//
// Each unit has a status register (command low nibble 6) and four write-only
// registers 7, 8, 9 and A (low nibbles 7-A); the high nibble A, B, C or D of
// the command names unit 0, 1, 2 or 3. The board logs every register write,
// decodes the relay word, the offset DAC chain and the level word that
// register 8 clocks in, and answers reads with the status byte or, after an
// acquisition, with the samples of a converter model whose two halves per
// channel have their own offset and gain errors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/export.h"

namespace qsim {

// The analog input of one channel: a DC level plus an optional square wave
// (period in samples; 0 = none), in millivolts at the probe tip. The square
// wave's edges are steps, or linear ramps `squareEdge` samples long, so that
// a level is crossed between two samples.
struct ScopeInput {
    double dcMillivolts = 0;
    double squareMillivolts = 0;
    int32_t squarePeriod = 0;
    double squareEdge = 0;
};

// The converter of one channel: per half (the two phases that take every
// second sample) an offset in codes and a gain factor, applied around the
// mid-scale code 128.
struct ScopeConverter {
    std::array<double, 2> offset{0, 0};
    std::array<double, 2> gain{1, 1};
};

struct ScopeSetup {
    int units = 1;                 // 1 to 4 units answer
    uint8_t optionBits = 0;        // status byte bits 0-3
    bool presenceLow = false;      // fault: status port bit 3 stays low
    std::array<ScopeConverter, 8> converters{};  // engine channel 2u + c
    std::array<ScopeInput, 8> inputs{};
    std::array<uint8_t, 4> logic{};              // logic byte of each unit
    // Logic bytes that change over the record: unit u answers
    // logicTrace[u][t] at sample t while t lies inside it, else logic[u].
    std::array<std::vector<uint8_t>, 4> logicTrace{};
    // Acquisition script: status reads of unit 0 while armed before the
    // trigger comes by itself (-1: only a forced trigger), and while
    // triggered before the record is complete (-1: never).
    int triggerAfter = 0;
    int doneAfter = 0;
    // The inputs are not locked to the sample clock: record n (counted from
    // the board's creation) sees them frac(n x drift) samples earlier, as a
    // signal of its own clock drifts against the sample clock from one
    // acquisition to the next. 0: every record sees them alike.
    double drift = 0;
};

// How a read cycle reaches the board: a read cycle of the bridge, an EPP
// read cycle, or a read strobed by the control lines of a bidirectional
// parallel port.
enum class ScopeRead : uint8_t { Bridge, Epp, Strobed };

enum class ScopeLink : uint8_t { Usb, Parallel };

// One register write that reached a unit (or the bridge's port latch).
struct ScopeWrite {
    ScopeLink link = ScopeLink::Usb;
    uint8_t command = 0;   // 0xA7..0xDA; 0xFF: the port latch over the bridge
    uint8_t value = 0;
};

// What a unit took from its register 8 chains.
struct ScopeEvent {
    enum Kind : uint8_t {
        Dacs, DacFrame, Arm, Force, Trigger, Done, Power,
        SynthControl,  // a: 14-bit control word of the clock synthesiser
        SynthWord,     // a: 22-bit synthesiser word (stuffed zeros removed)
        ClockWord,     // a: 8-bit clock word
        Divider,       // a: divider byte taken (command 0x6C or 0x6E and its two data bytes)
        Load,          // unit: a: bits shifted, b: the last 32 of them (trigger and counter words)
    };
    Kind kind = Dacs;
    int unit = 0;
    uint32_t a = 0;   // Dacs: level word; DacFrame: bits seen; Power: 1 on
    uint32_t b = 0;   // Dacs: channel A word
    uint32_t c = 0;   // Dacs: channel B word
};

struct ScopeUnitState {
    uint8_t regA = 0, reg7 = 0, reg8 = 0, reg9 = 0;
    // Relay chain: register 8 bit 4 rising shifts in bit 6; the relays
    // follow the last 16 bits shifted in (high byte first in time).
    uint16_t relayWord = 0;
    uint32_t relayClocks = 0;
    // DAC chain: while register 8 bit 7 is low, bit 0 rising shifts in
    // bit 6; bit 7 rising latches a 36-bit frame.
    uint64_t dacShift = 0;
    uint32_t dacBits = 0;
    uint16_t levelWord = 0, dacA = 0, dacB = 0;
    bool dacsLoaded = false;
    // Read-out.
    std::size_t readPos = 0;
    // Serial load: while register A bits 4-2 are 001, each rise of register
    // 9 bit 0 of unit 0 shifts in register A bit 0.
    uint32_t loadBits = 0;
    uint32_t loadShift = 0;
};

// Range of one channel as the relays set it: the gain stage (from the low
// byte) and the input attenuator and coupling (from the high byte).
struct ScopeRange {
    int gainStage = -1;       // 0..4: 10, 20, 50, 100, 200 mV/div; -1 none
    int attenuator = 0;       // 1 or 10; 0: input open
    int coupling = 0;         // 0 DC, 1 AC (DC level removed), 2 grounded
};

class QSYS_API ScopeBoard {
public:
    explicit ScopeBoard(const ScopeSetup& setup);

    const ScopeSetup& setup() const { return setup_; }
    ScopeSetup& mutableSetup() { return setup_; }
    ScopeUnitState& unit(int u) { return units_.at(static_cast<std::size_t>(u)); }
    const ScopeUnitState& unit(int u) const { return units_.at(static_cast<std::size_t>(u)); }
    bool present(int u) const { return u >= 0 && u < setup_.units; }

    // --- bus side (links call these)
    // An address cycle: selects the command for the following data and read
    // cycles; a status command also restarts the unit's read-out.
    void Address(uint8_t command);
    // A data cycle to the addressed command.
    void Data(ScopeLink link, uint8_t value);
    // A read cycle of the addressed command: the status byte, or the next
    // sample byte while the unit is in read-out (register A bit 0 clear,
    // bits 4-3 = 10) and its read path fits the cycle (ReadPathOpen). 0xFF
    // when nothing answers.
    uint8_t Read(ScopeRead cycle);
    // Register A bits 4-2 of unit 0 clock the board's read-out: 101 by the
    // strobes of a bidirectional port, 100 by read cycles (EPP, bridge).
    // Units 1 to 3 drive their samples onto the parallel port with their
    // bits 4-2 at 101 and towards the bridge at 100.
    bool ReadPathOpen(int u, ScopeRead cycle) const;
    // A divider byte strobed by control bit 0 on the parallel port (taken
    // while register A bit 5 of unit 0 is clear).
    void DividerStrobe(uint8_t value);
    // The port latch the bridge writes for address 255 (bit 2: power).
    void PortLatch(uint8_t value);
    void SetPower(bool on);
    bool powered() const { return powered_; }
    uint8_t address() const { return address_; }

    // Status byte of unit u: bits 0-3 option bits, bits 4 and 5 register A
    // bit 6, bit 6 flag A (triggered, record filling), bit 7 flag B (record
    // complete).
    uint8_t StatusByte(int u) const;
    // Status port lines on a parallel port, given the data latch.
    uint8_t StatusPort(uint8_t dataLatch);

    // --- inspection
    std::vector<ScopeWrite> writes;
    std::vector<ScopeEvent> events;
    std::vector<std::string> protocolErrors;
    bool logWrites = true;
    std::vector<ScopeEvent> Events(ScopeEvent::Kind kind) const;
    // Writes of one command, in order.
    std::vector<uint8_t> WritesTo(uint8_t command) const;

    // Range of engine channel 2u + c from a relay word.
    static ScopeRange DecodeRange(uint16_t relayWord, int channel);
    // The code an ideal converter reads for `millivolts` in range `r` at
    // mid-scale (128 + millivolts / (mV per code)), unrounded.
    static double NominalCode(const ScopeRange& r, double millivolts);
    // Converter byte of half h of channel c of unit u at sample t of the
    // record, from the front end as the record froze it.
    uint8_t SampleByte(int u, int c, int h, int64_t t) const;

    enum class Phase : uint8_t { Idle, Armed, Triggered, Done };
    Phase phase() const { return phase_; }
    std::size_t arms() const { return arms_; }

private:
    void WriteRegister(int u, int reg, uint8_t value, ScopeLink link);
    void Register8(int u, uint8_t old, uint8_t now);
    void SynthBit(bool bit);
    void EndLoad(int u);
    void StatusRead();
    void Trigger(bool forced);
    void Finish();
    void Note(ScopeEvent::Kind kind, int u, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0);

    ScopeSetup setup_;
    std::array<ScopeUnitState, 4> units_{};
    uint8_t address_ = 0;
    bool powered_ = false;
    Phase phase_ = Phase::Idle;
    std::size_t arms_ = 0;
    int waitingReads_ = 0;
    int fillingReads_ = 0;
    // Front end frozen at the end of the record.
    struct Frozen {
        uint16_t relayWord = 0;
        uint16_t dacA = 0, dacB = 0;
    };
    std::array<Frozen, 4> frozen_{};
    std::size_t records_ = 0;   // records completed
    double inputShift_ = 0;     // samples the inputs of the frozen record lead
    // The square wave of one input at record time `t` (0 to 1).
    static double SquareLevel(const ScopeInput& in, double t);
    // Synthesiser stream of unit 0 (register 8 bit 5 rising, data bit 6,
    // while bit 7 is set; a change of bit 7 starts a new stream).
    std::vector<bool> synthBits_;
    bool synthData_ = false;   // after control word 0x1E05: the 22-bit word follows
    int synthOnes_ = 0;
    int dividerData_ = 0;      // data bytes still due after a divider command byte
    void DividerByte(uint8_t value);
};

}  // namespace qsim
