// The oscilloscope engine of libquintargx.so: board access over the bridge or
// a parallel port, the front end, calibration, capture start, read-out.
//
// The engine keeps only transport state of its own (the two port routines,
// the write queue, and through hw/transport*.cpp its own bridge handle).
// Everything else lives in the caller's two records, passed on every call:
// the state block (bytes) and the hardware record (32-bit elements). Their
// fields are named below; nothing else of them is touched.
//
// Names declared here are visible outside the library only so that its own
// tests can drive them; the program uses quintargx.h alone.
#pragma once

#include <cstddef>
#include <cstdint>

#define QUINTARGX_INTERNAL __attribute__((visibility("default")))

namespace qgx::scope {

// ------------------------------------------------------- state block bytes

inline constexpr std::size_t kStateBlockBytes = 8478720;

inline constexpr int kControlShadow = 29;     // last value written to the control port
inline constexpr int kParallelMode = 32;      // 0 none, 1 parallel board, 2 read through EPP
inline constexpr int kUnitStatusByte = 33;    // last status byte of ReadUnitStatus
inline constexpr int kScopeLink = 34;         // ScopeLink values below
inline constexpr int kCalibrateNow = 65;
inline constexpr int kCalibrated = 66;        // 0x55 after the first calibration decision
inline constexpr int kNeverCalibrate = 82;
inline constexpr int kCalCodes = 84;          // 84-91: codes of engine channels at the last calibration
inline constexpr int kCalTimebase = 92;       // timebase at the last calibration or clearing
inline constexpr int kAttenuationClass = 93;  // 93-100 per engine channel
inline constexpr int kRepeatCount = 101;
inline constexpr int kExtraSamples = 103;
inline constexpr int kReadyValue = 104;
inline constexpr int kClearBuffers = 105;
inline constexpr int kAltRegisterPath = 106;  // always 0 (see scope_access.cpp)
inline constexpr int kRegA = 107;             // 107 + u: register A shadow of unit u
inline constexpr int kReg7 = 111;
inline constexpr int kReg8 = 115;
inline constexpr int kReg9 = 119;
inline constexpr int kFrontHigh = 131;        // 131 + u: FrontEndWord high byte
inline constexpr int kFrontHighSent = 135;
inline constexpr int kFrontLow = 139;
inline constexpr int kFrontLowSent = 143;
inline constexpr int kSavedHigh = 147;        // 147-150 while BeginCapture calibrates
inline constexpr int kSavedRegA = 151;        // CalibrationCapture
inline constexpr int kSavedLow = 152;         // 152-155
inline constexpr int kSavedReg9 = 156;
inline constexpr int kChannelMap = 157;       // 157-164: engine channel -> caller's index
inline constexpr int kOptionBit1 = 173;       // 0 or 2
inline constexpr int kCalInterleave = 174;
inline constexpr int kSynthIndex = 175;       // 255: none programmed
inline constexpr int kScopeModel = 176;
inline constexpr int kGainCorrection = 1000;
inline constexpr int kInterleaveMode = 1001;
inline constexpr int kOptionBit1Copy = 1003;  // 0 or 2
inline constexpr int kOptionBit2 = 1005;      // 0 or 4
inline constexpr int kTestMode = 1006;
inline constexpr int kPortCode = 1007;        // 0 none, 1 0x378, 2 0x278, 3 0x3BC, 4 USB
inline constexpr int kLinkKind = 1008;        // 0 none, 1 EPP, 2 SPP, 3 USB full, 4 USB high speed
inline constexpr int kRecalibrate = 1009;
inline constexpr int kOptionBit0 = 1010;      // 0 or 1
inline constexpr int kDelayMode = 1011;
inline constexpr int kOptionBit3 = 1012;      // 0 or 8
inline constexpr int kLinearTable = 1024;     // 16 x 256: 1024 + 1024u + 512c + 256h
inline constexpr int kCrossingList = 9216;    // 256 fractional positions, then their count
inline constexpr int kCrossingCount = 9216 + 256;
inline constexpr int kSampleBuffers = 10240;  // six internal buffers of 0x100000 bytes
inline constexpr int kSampleBufferBytes = 0x100000;
// Scratch of the bridge's block reads and of interleaving (2 x record
// length): after the six internal buffers, so it never overlaps one.
inline constexpr int kScratch = kSampleBuffers + 6 * kSampleBufferBytes;
inline constexpr int kScratchBytes = static_cast<int>(kStateBlockBytes) - kScratch;

// ScopeLink values.
inline constexpr uint8_t kLinkBidirectional = 0;
inline constexpr uint8_t kLinkEpp = 1;
inline constexpr uint8_t kLinkUsb = 3;

// ------------------------------------------------- hardware record elements

inline constexpr int kPortData = 28;          // parallel base + 0 (0x3BC.. over the bridge)
inline constexpr int kPortStatus = 29;        // base + 1
inline constexpr int kPortControl = 30;       // base + 2
inline constexpr int kPortEppAddress = 31;    // base + 3
inline constexpr int kPortEppData = 32;       // base + 4
inline constexpr int kStatusDeadline = 36;
inline constexpr int kLastCalTick = 37;
inline constexpr int kOsFlag = 91;            // 2: no direct port I/O
inline constexpr int kOffsetCorrection = 93;  // 93 + u + 8c (+4 for the outer set)
inline constexpr int kCalDeadline = 109;
inline constexpr int kSkip = 110;
inline constexpr int kEquivStart = 111;
inline constexpr int kRecordLength = 112;
inline constexpr int kOffsetDacWord = 113;    // 113 + u channel A, 117 + u channel B
inline constexpr int kLevelWord = 121;        // 121 + u
inline constexpr int kSumSlot = 126;          // reads that keep no sum (logic bytes)
inline constexpr int kChannelSum = 127;       // 127 + 6u + 3c + h; mean at 129 + 6u + 3c
inline constexpr int kSumsCentre = 151;       // 151-174: sums 127-150 at the centre position
inline constexpr int kSumsUpper = 175;        // 175-198: at the upper position
inline constexpr int kCrossings = 209;        // crossing positions
inline constexpr int kSumCount = 24;          // elements 127-150

inline constexpr int32_t kSumPreset = 0xFB00;  // sums before any calibration read
inline constexpr int32_t kHalfSamples = 502;   // bytes summed per half at record length 1024

// --------------------------------------------------------------- records

// The caller's two records as one handle.
struct Records {
    int32_t *hw;
    uint8_t *sb;

    uint8_t &RegA(int u) const { return sb[kRegA + u]; }
    uint8_t &Reg7(int u) const { return sb[kReg7 + u]; }
    uint8_t &Reg8(int u) const { return sb[kReg8 + u]; }
    uint8_t &Reg9(int u) const { return sb[kReg9 + u]; }
    bool Usb() const { return sb[kScopeLink] == kLinkUsb; }
    bool Calibrating() const { return sb[kCalibrateNow] == 1; }
    bool Interleaved() const { return sb[kInterleaveMode] == 1; }
    int Map(int k) const { return sb[kChannelMap + k]; }
};

// -------------------------------------------------------- board access

using ReadPortFn = uint8_t (*)(int32_t port);
using WritePortFn = void (*)(int32_t port, uint8_t value);
QUINTARGX_INTERNAL extern ReadPortFn ReadPort;
QUINTARGX_INTERNAL extern WritePortFn WritePort;

QUINTARGX_INTERNAL uint8_t ReadPortDirect(int32_t port);
QUINTARGX_INTERNAL void WritePortDirect(int32_t port, uint8_t value);
QUINTARGX_INTERNAL uint8_t ReadPortNone(int32_t port);
QUINTARGX_INTERNAL void WritePortNone(int32_t port, uint8_t value);
QUINTARGX_INTERNAL uint8_t UsbReadPort(int32_t port);
QUINTARGX_INTERNAL void UsbWritePort(int32_t port, uint8_t value);

// The write queue of the bridge: (address, value) pairs. Its count is 16
// bits wide; a pair that would overflow the count or the buffer sends the
// queue first.
inline constexpr uint32_t kWriteQueueBytes = 100000;
inline constexpr uint32_t kWriteQueueLimit = 65534;  // highest even count a 16-bit count holds
inline constexpr uint32_t kWritePacket = 64;
QUINTARGX_INTERNAL extern uint8_t WriteQueue[kWriteQueueBytes];
QUINTARGX_INTERNAL extern uint16_t WriteQueueCount;
QUINTARGX_INTERNAL void UsbFlushWriteQueue();
QUINTARGX_INTERNAL void UsbReadBlock(uint8_t statusCommand, uint32_t length, uint8_t *destination);
QUINTARGX_INTERNAL void DelayMs(uint32_t ms);

// Unit commands: high nibble 0xA + unit, low nibble the register.
constexpr uint8_t Command(int unit, int reg) {
    return static_cast<uint8_t>(((0xA + unit) << 4) | reg);
}
constexpr uint8_t StatusCommand(int unit) {
    return Command(unit, 6);
}

QUINTARGX_INTERNAL void WriteControl(Records r, uint8_t value);
QUINTARGX_INTERNAL void SelectUnitRegister(uint8_t command, Records r);
QUINTARGX_INTERNAL void WriteUnitRegA(int unit, Records r);
QUINTARGX_INTERNAL void WriteUnitReg7(int unit, Records r);
QUINTARGX_INTERNAL void WriteUnitReg8(int unit, Records r);
QUINTARGX_INTERNAL void WriteUnitReg9(int unit, Records r);
QUINTARGX_INTERNAL uint8_t ReadUnitStatus(int unit, int portElement, int readMode, Records r);
QUINTARGX_INTERNAL void ProbePortMode(Records r);
QUINTARGX_INTERNAL uint8_t ReadOptionBits(Records r);
QUINTARGX_INTERNAL int CountChannels(Records r);
QUINTARGX_INTERNAL uint8_t TestParallelBoard(Records r);
// Status port read (element 29); over the bridge unit 0's status byte.
QUINTARGX_INTERNAL uint8_t ReadStatusPort(Records r);

// ------------------------------------------------ front end and calibration

// The capture arguments (the 34 of `capture`) as the engine passes them down.
struct CaptureArgs {
    uint8_t *buffers[6] = {};
    int32_t recordLength = 0;
    uint8_t counterMode = 0;
    uint8_t model = 0;
    const uint8_t *voltsDiv = nullptr;
    int32_t timebase = 0;
    int32_t triggerSource = 0;
    const uint8_t *triggerSlope = nullptr;
    int32_t trig[8] = {};             // arguments 16-23
    uint8_t levels[4] = {};           // arguments 24-27
    const uint8_t *coupling = nullptr;
    const uint8_t *probe = nullptr;
    int32_t triggerDelay = 0;
    const int32_t *position = nullptr;
    int32_t clockMode = 0;
    const uint8_t *enable = nullptr;
};

QUINTARGX_INTERNAL void BuildFrontEndBytes(const uint8_t *codes, const uint8_t *probe, const uint8_t *coupling,
                                           Records r);
QUINTARGX_INTERNAL void WriteFrontEndRelays(Records r);
QUINTARGX_INTERNAL int32_t ComputeOffsetDac(const uint8_t *codes, Records r, int position, int index,
                                            const uint8_t *probe);
QUINTARGX_INTERNAL void WriteOffsetDacs(Records r, const uint8_t levels[4]);
QUINTARGX_INTERNAL uint16_t LevelWordOf(uint8_t level);
QUINTARGX_INTERNAL void CheckCalibration(Records r, int32_t timebase, const uint8_t *codes);
QUINTARGX_INTERNAL void Calibrate(const CaptureArgs &a, Records r);
// One step; returns the out flag (1: another step is needed).
QUINTARGX_INTERNAL int CalibrateStep(const CaptureArgs &a, Records r);
QUINTARGX_INTERNAL void AdjustOffset(int32_t sum, Records r, int unit, int channel);
QUINTARGX_INTERNAL void CalibrationCapture(const CaptureArgs &a, Records r);
QUINTARGX_INTERNAL void BuildLinearTable(Records r, int tableOffset, int32_t mid, int32_t span, int32_t reference,
                                         uint8_t attClass);

// ------------------------------------------------------- capture start

QUINTARGX_INTERNAL void SetRecordLength(uint8_t model, int32_t timebase, int32_t delay, Records r,
                                        uint8_t counterMode);
QUINTARGX_INTERNAL void WriteTriggerWord(Records r, uint32_t word, int unit);
QUINTARGX_INTERNAL void ShiftOut17(Records r, uint32_t word, int unit);

// ----------------------------------------------------------- read-out

// The buffer set of a read: slots 0-7 analog buffers (engine channel k uses
// slot ChannelMap[k]), 36-39 the logic bytes of units 0-3. A null slot is a
// buffer the caller did not provide: its reads are skipped.
inline constexpr int kBufferSetSlots = 50;
inline constexpr int kLogicSlot = 36;

// Length class of one read for record length `length`.
QUINTARGX_INTERNAL int32_t ReadClass(uint8_t model, int32_t length);
QUINTARGX_INTERNAL void ReadAllUnits(uint8_t model, Records r, int32_t length, int32_t timebase,
                                     uint8_t *const *bufferSet, const uint8_t *enable);
QUINTARGX_INTERNAL void ReadUnit(uint8_t model, Records r, int32_t length, uint8_t *bufA, uint8_t *bufB,
                                 uint8_t *logic, int unit, int32_t timebase, const uint8_t *enable);
QUINTARGX_INTERNAL void ReadChannel(uint8_t model, Records r, int32_t length, uint8_t *buffer, int unit,
                                    int32_t timebase, int kind, const uint8_t *enable);
QUINTARGX_INTERNAL int32_t ReadSampleMemory(uint8_t model, Records r, int32_t length, uint8_t *buffer, int unit,
                                            int offset, int kind, int half, const uint8_t *enable);
// The internal buffer set of a calibration capture (six internal buffers in
// slots 0-3, 36 and 37).
QUINTARGX_INTERNAL void InternalBufferSet(Records r, uint8_t *set[kBufferSetSlots]);

}  // namespace qgx::scope

namespace qgx::scope {

// ------------------------------------------------ capture start and finish

// One row of the clock tables; a field the tables leave without a value is
// unset, and what it would program keeps its previous state.
struct TimebaseEntry {
    int32_t synthWord = -1;     // 22 bits; -1 unset
    int32_t clockWord = 1;      // K
    int divider = -1;           // 1 none, 0 or 2 with divider bytes; -1 unset
    int32_t p = -1, q = -1, rByte = 0x40, sByte = 0;  // -1 unset
    int bits65 = -1;            // register 9 bits 6 and 5 (bit 6 = 2, bit 5 = 1); -1 unset
};
QUINTARGX_INTERNAL TimebaseEntry TimebaseTable(uint8_t model, bool optionBit1, bool interleave, int32_t timebase);
QUINTARGX_INTERNAL double TimebaseNs(int32_t clockMode, int32_t timebase);
// Extra pre-trigger samples of a timebase (0: not repetitive).
QUINTARGX_INTERNAL int32_t ExtraSamples(uint8_t model, bool interleave, int32_t timebase);
// Phases Z, bin width P and target Q of a repetitive timebase (Z = 0: none).
struct Repetition {
    int32_t z = 0, p = 0, q = 0;
};
QUINTARGX_INTERNAL Repetition RepetitionOf(uint8_t model, bool interleave, int32_t timebase);
// Hit counters of the repetitive phases in the buffer of engine channel 0.
inline constexpr int32_t kHitCounters = 788995;
// Longest equivalent-time record (from element 111 up to the counters).
QUINTARGX_INTERNAL int32_t EquivalentLimit(const int32_t *hw);
QUINTARGX_INTERNAL void ShiftOut14(Records r, uint32_t word);
QUINTARGX_INTERNAL void SetTimebase(uint8_t model, Records r, int32_t clockMode, int32_t timebase);
QUINTARGX_INTERNAL void SetupTrigger(Records r, int32_t source, const int32_t trig[8], uint8_t slope,
                                     int32_t timebase);
QUINTARGX_INTERNAL uint32_t BeginCapture(const CaptureArgs &a, Records r);
// The buffer set of a start, status or finish: the caller's buffers at
// timebase 8 and above, else the internal ones, in slots 0-3, 36, 37.
QUINTARGX_INTERNAL void CaptureBufferSet(const CaptureArgs &a, Records r, uint8_t *set[kBufferSetSlots]);
QUINTARGX_INTERNAL CaptureArgs ArgsOf(uint8_t *b1, uint8_t *b2, uint8_t *b3, uint8_t *b4, uint8_t *b5, uint8_t *b6,
                                       int32_t length, uint8_t counterMode, uint8_t model, const uint8_t *voltsDiv,
                                       int32_t timebase, int32_t source, const uint8_t *slope, const int32_t trig[8],
                                       const uint8_t levels[4], const uint8_t *coupling, const uint8_t *probe,
                                       int32_t delay, const int32_t *position, int32_t clockMode,
                                       const uint8_t *enable);
// Phase (0 to Z) of a repetitive acquisition whose trigger crossing has the
// fractional position `fraction` (0 to R).
QUINTARGX_INTERNAL int32_t RepetitivePhase(uint8_t model, bool interleave, int32_t timebase, int32_t fraction);
QUINTARGX_INTERNAL void SmoothWaveform(uint8_t *x, int32_t length, int32_t timebase, Records r, int stepLimit);
// Trigger-point search; returns the display offset L.
QUINTARGX_INTERNAL int32_t FinishCapture(const CaptureArgs &a, Records r, uint8_t *const *set, int32_t length,
                                         bool repetitive, bool *extreme);

}  // namespace qgx::scope
