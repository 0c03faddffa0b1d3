// Shared module-level state of the acquisition core: the flags every
// subsystem of the program tests, the buffers and tables handed to the two
// libraries, the colour table, and the start values of the settings that
// start-up gives before the settings file is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quintar {

// A zero-filled byte block on the heap, allocated at its first use; indices
// outside it are a run-time error.
template <std::size_t N> class HeapBlock {
public:
    static constexpr std::size_t size() { return N; }
    uint8_t *data();
    uint8_t &operator[](std::size_t i);

private:
    std::unique_ptr<uint8_t[]> bytes_;
};

// ---------------------------------------------------------------- flags

extern uint8_t BusyFill;      // 33 while code fills controls (44 in the channel dialog)
extern uint8_t ReArm;         // 1 after an acquisition parameter changed
extern uint8_t StopRequest;   // 1 after "stop" or "&Reset"

// ---------------------------------------------------------------- library buffers

inline constexpr std::size_t kStateBlockBytes = 8478720;
extern HeapBlock<kStateBlockBytes> StateBlock;   // bytes 1007 PortCode, 1008 LinkKind from detection
extern int32_t HardwareRecord[2049];
extern uint16_t HwRegAddr[64];    // register x 4 + board
extern uint8_t HwShadow[64];
extern uint16_t HwPort[4];        // element 0: the board port
extern uint8_t HwFoundFlag[4];

// ---------------------------------------------------------------- colours

extern int32_t ColorTable[1001];      // 0 background, 1..3 cursors, 6 + r rows, 541, 542 picture
extern int32_t ColorTableEdit[1001];  // working copy of the colour setup
extern int32_t White;

// ---------------------------------------------------------------- acquisition settings

extern uint8_t CaptureMode;          // 0 "Single", 1 "Normal", 2 "Auto"
extern uint8_t ClockSource;          // 0 internal, 1 rising, 2 falling, 3/5/6 user-defined
extern uint8_t PodMode[20];          // 5b + k: 0 pattern output, 1 analyser input
extern uint8_t ThresholdPos[12];     // 3b + g
extern uint8_t PatternOutputMode;    // 0 "Once", 1 "out until trig", 2 "continuous"
extern uint8_t OutputReload[1];
extern uint8_t TrigDelayOn;          // 1: the trigger delay stands in for cursor T
extern int32_t TrigDelayScale;       // 512
extern int32_t TrigDelayOffset;      // 28 after detection
extern int32_t TrigWd1A, TrigWd2A, TrigWd3A, TrigWd4A;
extern int32_t TrigWd1B, TrigWd2B, TrigWd3B, TrigWd4B;   // only saved and loaded
extern uint8_t TrigCh;               // trigger channel of the automatic set-up path (0..3)
extern int32_t TrigPos[10];          // trigger position per data set
extern int32_t AutoDataSet;
extern int32_t SaveCounter;
extern int32_t SaveLimit;
extern int32_t SaveAfterItem;        // the checked "Save Data after capture" item (menutime) 0..3, -1 none

// ---------------------------------------------------------------- start values of other windows

extern int32_t Edition;
extern int32_t ColorBoard;
extern int32_t CurrentViewEdit;
extern int32_t CurrentChannelEdit;
extern int32_t PatternOffset;
extern int32_t PatternRow;
extern int32_t PatternCopyTo;
extern int32_t PatternBinaryMode;
extern uint8_t ClearOnDraw;

// Tables of the automatic set-up path, per channel 0..50: the bytes the
// oscilloscope engine takes by address, and the vertical positions 3..253.
extern uint8_t ProbeFactor[51];
extern int32_t ChannelOffset[51];
extern uint8_t GainStep[51];
extern uint8_t VoltCode[51];
extern uint8_t CouplingCode[51];
extern uint8_t ChannelEnable[51];
// The start values of channels 0 to 10: probe factor 1, position 128, gain
// step 3, volts/div code 6, coupling 1.
void SetScopeChannelDefaults();
extern int32_t Trans[40];

// ---------------------------------------------------------------- template

template <std::size_t N> uint8_t *HeapBlock<N>::data()
{
    if (!bytes_)
        bytes_ = std::make_unique<uint8_t[]>(N);
    return bytes_.get();
}

void BlockIndexError();

template <std::size_t N> uint8_t &HeapBlock<N>::operator[](std::size_t i)
{
    if (i >= N)
        BlockIndexError();
    return data()[i];
}

} // namespace quintar
