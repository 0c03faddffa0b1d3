// The simulated machine: USB bridges, parallel ports and the logic-analyser
// boards behind them, as the platform's device back end.
//
// It answers the device calls of platform/device.h the way the hardware does
// (see sim/README.md for the behaviour and the QUINTAR_SIM grammar), logs every
// USB request, every port access and every bus cycle, and decodes what the
// boards latch (latches A to E, the configuration pair, the counter chip, the
// serial register, the synthesiser words, and what a capture start loads:
// trigger and clock-qualifier RAMs, register 7 latches, capture counter,
// output data, arm and force edges), so that tests can assert on what
// reached the boards. It also runs the acquisition (armed, triggered, done,
// by script, by force or by the trigger RAM on a test signal) and holds the
// sample memory the download reads.
//
// Tests build a MachineSetup, install it with InstallMachine() and inspect the
// returned Machine. The program gets one from QUINTAR_SIM through the
// platform's factory hook.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/export.h"
#include "sim/scope.h"

namespace qsim {

// ------------------------------------------------------------------ set-up

// The boards on one bus (behind a bridge or on a parallel port).
struct BoardsSetup {
    int count = 0;              // boards answering: 0, 1, 2 or 4 (3 is allowed too)
    int generation = 2;         // 1: model codes 1-5, 2: model codes 6-15 (see README)
    bool directConfig = true;   // register 1 loops bit 0 back to bit 1; pairs 0xE1/0xE0 ... 0xB1/0xB0
    bool reg1Bit5 = true;       // detection variant bit (register 1 bit 5)
    bool reg2Bit7 = false;      // detection variant bits (register 2 bits 7 and 6)
    bool reg2Bit6 = true;
    bool chainWorks = true;     // register 1 bit 7 follows bit 0 on every board present
    // Fault: the n-th read (0-based) of register 1 of a board answers bit 1
    // inverted; -1 never.
    int loopbackGlitchRead = -1;
    // Board code (set by ForCode; 0 for boards described bit by bit). It
    // decides how the sample memory is organised (see BankMemory) and how
    // latch B selects a memory lane.
    int code = 0;

    // The boards that answer with board code `code` (1 to 15; 0 = none):
    // number of boards and variant bits as detection composes the code,
    // generation 2 from code 6 on, direct configuration on.
    static BoardsSetup ForCode(int code);

    // Sample memory in byte groups and banks, selected through register 5
    // (codes 11 to 15, and 6 and 7 with direct configuration); otherwise in
    // lanes selected through latch B. Without a code: generation 2 boards
    // whose register 2 bit 6 reads 1.
    bool BankMemory() const;
    // Latch B bits (7 to 3) a lane select clears on lane-memory boards: one
    // bit per lane, two for lanes 1 and 3 of codes 6 to 10.
    uint8_t LaneSelectMask(int lane) const;
};

// Fault injection on a bridge. Each counter: 0 off, n > 0 the next n times,
// -1 always.
struct BridgeFaults {
    int failDataRead = 0;       // request 0x84 fails
    int failBulkSetup = 0;      // request 0x82 fails
    int failBulk = 0;           // ReadFile/WriteFile fails
    int shortBulk = 0;          // ReadFile/WriteFile moves half the bytes and says so
    int bulkFaultAfter = 0;     // bulk transfers that go through before failBulk/shortBulk apply
    int failIdentity = 0;       // the identity call fails
    bool brokenLoopback = false;  // status bit 4 stuck at 0
    // Device calls (register requests and bulk transfers) the bridge answers
    // before it stops answering: every later call fails. -1: it never stops.
    int answerCalls = -1;
};

struct BridgeSetup {
    bool fullSpeed = false;     // request 0x8E answers bit 3 set
    BoardsSetup boards;
    BridgeFaults faults;        // the faults it starts with
    // An oscilloscope board behind the bridge instead of the analyser boards.
    std::optional<ScopeSetup> scope;
};

// One entry of the USB device table: "\\.\Geneusb<index>" (driver kind 1) or
// "\\.\Usbscan<index>" (driver kind 2) opens bridge `bridge` and reports
// `vendor`/`product` as its identity.
struct DeviceEntry {
    int driverKind = 1;
    int index = 0;
    uint16_t vendor = 0x05E3;
    uint16_t product = 0x013C;
    int bridge = 0;
};

// A parallel port that is present. Ports not listed read 0xFF.
struct PortSetup {
    uint16_t base = 0x378;      // 0x378, 0x278 or 0x3BC
    bool epp = true;            // EPP address/data registers at base + 3 and + 4
    BoardsSetup boards;
    // An oscilloscope board on the port instead of the analyser boards.
    std::optional<ScopeSetup> scope;
};

struct MachineSetup {
    std::vector<BridgeSetup> bridges;
    std::vector<DeviceEntry> devices;
    std::vector<PortSetup> ports;
    // Whether the process may drive ports (HasPorts, and so the platform
    // family). Default: when any port is present.
    std::optional<bool> portAccess;

    // One bridge with boards of `code`, reachable as \\.\Geneusb0 and
    // \\.\Usbscan0 with the identity 0x05E3/0x013C.
    static MachineSetup Usb(int code, bool fullSpeed = false);
    // One port with boards of `code`.
    static MachineSetup Port(uint16_t base, bool epp, int code);
    // Nothing at all (no bridge, no port).
    static MachineSetup Empty();
    // One bridge (as Usb()) or one port with an oscilloscope board.
    static MachineSetup ScopeUsb(const ScopeSetup& scope, bool fullSpeed = false);
    static MachineSetup ScopePort(uint16_t base, bool epp, const ScopeSetup& scope);
};

// Parses a QUINTAR_SIM value (grammar in sim/README.md). On error returns
// nullopt and, when `error` is given, says why.
QSYS_API std::optional<MachineSetup> ParseSimConfig(const std::string& text, std::string* error = nullptr);

// ------------------------------------------------------------------- logs

enum class Link : uint8_t { Usb, Epp, Spp };

// Where a bus address lands.
enum class Target : uint8_t {
    Register,    // register `reg` of board `board`
    PairFirst,   // direct configuration pair, first byte (odd address) of `board`
    PairSecond,  // direct configuration pair, second byte (even address)
    Pause,       // bridge pair with address 0xF0
    None,        // nothing answers (reads 0xFF)
};

struct BusCycle {
    Link link = Link::Usb;
    uint16_t port = 0;          // port base, 0 on the bridge
    uint8_t address = 0;        // bus address
    Target target = Target::None;
    int board = -1;
    int reg = -1;               // 0-15 for Target::Register
    uint8_t value = 0;            // block reads: the first byte
    bool write = false;
    uint32_t count = 1;           // bytes moved: more than 1 for a block read of the sample memory
};

struct UsbEvent {
    enum Kind : uint8_t { Open, Close, Identity, Request, BulkRead, BulkWrite };
    Kind kind = Request;
    int device = -1;            // open device id
    int driverKind = 0;         // of the table entry
    int entryIndex = 0;         // device name index of the table entry
    uint32_t ioctl = 0;         // control code (identity and register requests)
    uint8_t code = 0;           // request code (low 8 bits of the block)
    uint8_t length = 0;         // length field (low 8 bits)
    uint32_t index = 0;         // index field
    std::vector<uint8_t> data;  // written payload, or the bytes answered
    uint32_t size = 0;          // bulk transfers: bytes asked for
    uint32_t done = 0;          // bulk transfers: bytes reported
    bool ok = true;
};

struct PortAccess {
    uint16_t port = 0;
    uint8_t value = 0;
    bool out = false;
};

// What a board latched.
enum class Unit : uint8_t {
    LatchA,          // value
    LatchB,          // value
    LatchC,          // value
    LatchD,          // value
    LatchE,          // value
    ControlByte,     // value: byte taken into the control-byte latch
    DataByte,        // value: byte taken into the data-byte latch
    PairDirect,      // value: first << 8 | second (on the write of the second byte)
    PairSerial,      // value: first << 8 | second
    CounterControl,  // value: control word
    CounterLoad,     // arg: counter 0-2, value: 16-bit count
    SerialRegister,  // arg: 16-bit target, value: byte
    SerialFrame,     // a frame that did not carry 24 bits: value = bits seen
    Reg7Latch,       // value: register 7, arg: load mode (register 2 bits 3-4 of board 0)
    CaptureCounter,  // value: the 18-bit capture counter, arg: bits shifted
    Arm,             // value: register 3 at the start strobe (register 5 bit 1 rising)
    Force,           // value: register 3 written with bit 6 set and bit 5 clear
};

struct Latched {
    int bus = 0;                // bus id (Machine::BusOf...)
    int board = 0;
    Unit unit = Unit::LatchA;
    uint32_t value = 0;
    uint32_t arg = 0;
    bool operator==(const Latched&) const = default;
};

// ------------------------------------------------------------ board state

// A 22-bit synthesiser word shifted in least significant bit first: each
// clock moves the register one place down and puts the new bit at bit 21.
struct ShiftWord {
    uint32_t word = 0;
    uint32_t bits = 0;          // clocks since power-up
};

struct CounterState {
    uint16_t count = 0;
    uint8_t mode = 0;
    uint8_t access = 0;         // read/write field of the last control word
    bool loaded = false;
    bool highNext = false;      // low byte written, high byte awaited
    uint8_t low = 0;
};

struct BoardState {
    std::array<uint8_t, 16> reg{};          // last byte written to each register
    uint8_t latchA = 0, latchB = 0;
    uint8_t latchC = 0, latchD = 0, latchE = 0;
    uint8_t pairFirst = 0, pairSecond = 0;  // the configuration pair as last latched
    uint8_t byteShift = 0;                  // shift path clocked by register 6 bit 7
    uint8_t controlLatch = 0xFF;            // strobes are active low: idle high
    uint8_t dataLatch = 0;
    std::array<CounterState, 3> counter{};
    std::map<uint16_t, uint8_t> serial;     // serial register: target -> last value
    ShiftWord synthLatchA;                  // clocked by latch A bit 1
    ShiftWord synthRate;                    // clocked by register 6 bit 2
    std::deque<uint8_t> reg0Stream;         // bytes register 0 answers, in order
    uint8_t reg0Idle = 0;                   // register 0 once the stream is used up
    std::size_t reg1Reads = 0;

    // What the arm sequence loads (see README, "What a capture start loads").
    std::array<uint8_t, 256> qualifierRam{};               // clock qualifier: 0/1 per line state
    std::size_t qualifierRamWrites = 0;
    std::array<std::array<uint8_t, 256>, 16> triggerRam{};  // [level address][entry] = entry byte
    std::array<std::size_t, 16> triggerRamWrites{};         // strobes per level address
    uint8_t levelAddress = 0;               // register 7 taken in load mode 0
    uint8_t countLatch = 0;                 // register 7 taken in load mode 1 (the inverted count)
    uint32_t captureCounter = 0;            // 18-bit X of the last load
    uint8_t captureLead = 0;                // the bit shifted just before X
    uint32_t captureBits = 0;               // bits shifted in the last load
    std::array<std::vector<uint8_t>, 5> outputData;  // per lane (generation 2: pair j, j + 1 at j = 0, 2, 4)

    // Sample memory, filled when an acquisition is done (see README, "The
    // acquisition"): unit group * 4 + bank on bank-memory boards, lane j on
    // the others. A fall of register 3 bit 0 selects a unit (register 5
    // bits 2-3 group and 4-5 bank, or the lane latch B selects) and starts
    // its register-0 stream from address 0; register 3 bit 0 high ends it.
    std::array<std::vector<uint8_t>, 12> memory;
    bool memoryFilled = false;
    int memoryUnit = -1;                    // -1: the select named no unit
    bool memoryStreaming = false;
    std::size_t memoryPos = 0;
    std::size_t memorySelects = 0;
    // Register 1 answers these bytes first, in order (raw status values).
    std::deque<uint8_t> reg1Answers;

    uint8_t ClockSourceField() const { return static_cast<uint8_t>(latchA >> 5); }

    // decoder state
    bool pairHeld = false;
    uint8_t pairHeldByte = 0;
    uint32_t pairClocks = 0;                // byte-path clocks since the first byte was held
    uint32_t frameBits = 0;
    uint32_t frameShift = 0;
    bool counterShifting = false;
    uint64_t counterShift = 0;
    uint32_t counterShiftBits = 0;
    uint8_t outputFresh = 0;                // lanes selected since their last data byte
};

// ------------------------------------------------------------ acquisition

// Phase of the acquisition of the boards on one bus. Board 0 shows it in
// register 1: bit 4 trigger seen, bits 4 and 6 done; neither while armed and
// waiting (or idle).
enum class Phase : uint8_t { Idle, Armed, Triggered, Done };

// How an armed acquisition goes on. A status read is a read of register 1 of
// board 0 while armed or triggered.
struct AcquisitionScript {
    int triggerAfter = 0;      // waiting status reads before the trigger; -1: only a forced trigger
    int doneAfter = 0;         // status reads while filling after the trigger; -1: never done
    // Signal mode: the planted samples are a test signal on which the trigger
    // RAM loaded before the arm is evaluated (levels in address order, each
    // on a later sample than the one before; count and qualifier are not
    // modelled). The capture holds the signal from `pretrigger` samples
    // before the trigger sample on; a forced trigger without a match takes
    // it from sample 0. Without a match only a forced trigger ends the wait.
    bool signalMode = false;
    int32_t pretrigger = 0;
    int32_t length = 0;        // samples per lane a capture holds; 0: as many as planted
};

struct Acquisition {
    AcquisitionScript script;
    Phase phase = Phase::Idle;
    bool forced = false;            // the trigger of this acquisition was forced
    int64_t triggerSample = -1;     // signal mode: sample where the trigger RAM matched
    std::size_t arms = 0;
    std::size_t waitingReads = 0;   // status reads of this acquisition so far, by phase
    std::size_t fillingReads = 0;
    uint16_t levels = 0;            // trigger RAM level addresses loaded before this arm (bit per address)
    std::array<std::size_t, 16> ramWritesAtArm{};
    // Time-ordered samples per board and byte group k (channels 8k + 7 to
    // 8k): capture sample n of lane k is samples[board][k][n] (0 beyond).
    std::array<std::array<std::vector<uint8_t>, 5>, 4> samples;
};

class Machine;

// The boards on one bus.
class QSYS_API Bus {
public:
    Bus(Machine* machine, int id, const BoardsSetup& setup);

    const BoardsSetup& setup() const { return setup_; }
    int id() const { return id_; }
    BoardState& board(int b) { return boards_.at(static_cast<std::size_t>(b)); }

    // Where `address` lands on this bus (Target::None when no board answers).
    Target Decode(uint8_t address, int* board, int* reg) const;

    uint8_t Read(Link link, uint16_t port, uint8_t address);
    void Write(Link link, uint16_t port, uint8_t address, uint8_t value);
    // `n` reads of `address` in a row (a block read); a streaming sample
    // memory is copied at once and logged as one cycle.
    void ReadBlock(Link link, uint16_t port, uint8_t address, uint8_t* out, uint32_t n);

    Acquisition& acquisition() { return acq_; }
    // Capture sample n of lane k of board b as the memory is filled with it.
    uint8_t CaptureSample(int b, int k, int64_t n) const;
    // The trigger sample the loaded trigger RAM finds on the signal; -1 none.
    int64_t FindTriggerSample() const;

private:
    uint8_t ReadRegister(int b, int r);
    void WriteRegister(int b, int r, uint8_t v);
    void SetLatchA(int b, uint8_t v);
    void SetLatchB(int b, uint8_t v);
    void ControlByte(int b, uint8_t v);
    void CounterWrite(int b, int a, uint8_t v);
    void PairFirstChanged(int b, uint8_t old);
    void OutputByte(int b, int lane, uint8_t v);
    int SelectedLane(int b, bool pairsOnly) const;
    void Note(int b, Unit unit, uint32_t value, uint32_t arg = 0);
    // Acquisition (sim/acquisition.cpp).
    void Arm();
    void Trigger(bool forced);
    void Finish();
    uint8_t StatusRead();
    void SelectMemory(int b);
    uint8_t MemoryByte(int b);
    bool Streaming(int b) const;
    bool LevelMatches(int level, int64_t sample) const;

    Machine* machine_;
    int id_;
    BoardsSetup setup_;
    std::array<BoardState, 4> boards_{};
    Acquisition acq_;
};

// ---------------------------------------------------------------- machine

class QSYS_API Machine : public qsys::DeviceBackend {
public:
    explicit Machine(MachineSetup setup);
    ~Machine() override;

    // --- DeviceBackend
    int Open(const std::string& name) override;
    bool Control(int device, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                 uint32_t* returned, const void* writeData) override;
    bool Read(int device, void* buffer, uint32_t size, uint32_t* done) override;
    bool Write(int device, const void* buffer, uint32_t size, uint32_t* done) override;
    void Close(int device) override;
    bool HasPorts() const override;
    uint8_t PortIn(uint16_t port) override;
    void PortOut(uint16_t port, uint8_t value) override;

    // --- inspection
    const MachineSetup& setup() const { return setup_; }
    Bus& BridgeBus(int bridge = 0);
    Bus* PortBus(uint16_t base);              // null when the port is absent
    // The oscilloscope board behind a bridge or on a port; null when none.
    ScopeBoard* BridgeScope(int bridge = 0);
    ScopeBoard* PortScope(uint16_t base);
    BridgeFaults& Faults(int bridge = 0);
    std::size_t OpenDevices() const;          // devices open now
    std::size_t OpenAttempts() const { return openAttempts_; }

    std::vector<UsbEvent> usbLog;
    std::vector<BusCycle> busLog;
    std::vector<PortAccess> portLog;
    std::vector<Latched> latched;
    std::vector<std::string> protocolErrors;
    bool logBusCycles = true;                 // off for long transfers
    bool logPorts = true;
    // 0: every log keeps everything (tests). n > 0: each log keeps about its
    // last n entries (the oldest half goes when it is full), so a machine
    // that runs for hours keeps its memory flat; the program's machine.
    std::size_t logLimit = 0;

    void ClearLogs();
    // Register requests of the log with request code `code`.
    std::vector<UsbEvent> Requests(uint8_t code) const;
    // Bus cycles that reached a register (or pair) of a board, in order.
    std::vector<BusCycle> BoardCycles() const;
    // Decoded events of one unit, in order.
    std::vector<Latched> Events(Unit unit) const;

    // Used by the buses.
    void LogCycle(const BusCycle& c);
    void LogLatched(const Latched& l) { Append(latched, l); }
    void ProtocolError(const std::string& what);

private:
    template <typename T>
    void Append(std::vector<T>& log, T entry) {
        if (logLimit > 0 && log.size() >= logLimit)
            log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(log.size() - logLimit / 2));
        log.push_back(std::move(entry));
    }

    struct Bridge;
    struct Port;
    struct OpenDevice {
        int entry = -1;
        bool open = false;
    };

    Bridge* BridgeOf(int device, const DeviceEntry** entry);
    Port* PortAt(uint16_t port, uint16_t* offset);
    void ControlWrite(Port& p, uint8_t value);
    void ScopeControlWrite(Port& p, uint8_t value);

    MachineSetup setup_;
    std::vector<std::unique_ptr<Bus>> buses_;
    std::vector<std::unique_ptr<Bridge>> bridges_;
    std::vector<std::unique_ptr<Port>> ports_;
    std::vector<OpenDevice> opens_;
    std::size_t openAttempts_ = 0;
};

// Creates a machine from `setup` and installs it as the platform's device
// back end (replacing any other). Handles open on an earlier back end stay
// with it.
QSYS_API std::shared_ptr<Machine> InstallMachine(const MachineSetup& setup);

// The factory the platform calls with the value of QUINTAR_SIM: the machine,
// or null (with a line on stderr) when the value does not parse.
QSYS_API std::shared_ptr<qsys::DeviceBackend> MachineFromConfig(const char* config);
// The log limit of a machine made from QUINTAR_SIM.
inline constexpr std::size_t kProgramLogLimit = 4096;

}  // namespace qsim
