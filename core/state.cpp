/*
 * Holds the storage for the flags, library buffers, colours and acquisition settings that the rest
 * of the program shares. Most of it is plain data with no locking or change notice, so code that
 * writes a value must also refresh what depends on it.
 */
#include "core/state.h"

#include "core/runtime.h"

namespace quintar {

uint8_t BusyFill = 0;
uint8_t ReArm = 0;
uint8_t StopRequest = 0;

// Takes no heap memory until first accessed, then stays allocated, zero-filled, at a fixed
// address.
HeapBlock<kStateBlockBytes> StateBlock;
int32_t HardwareRecord[2049] = {};
uint16_t HwRegAddr[64] = {};
uint8_t HwShadow[64] = {};
uint16_t HwPort[4] = {};
uint8_t HwFoundFlag[4] = {};

int32_t ColorTable[1001] = {};
int32_t ColorTableEdit[1001] = {};
int32_t White = 0;

uint8_t CaptureMode = 0;
uint8_t ClockSource = 0;
uint8_t PodMode[20] = {};
uint8_t ThresholdPos[12] = {};
uint8_t PatternOutputMode = 0;
uint8_t OutputReload[1] = {};
uint8_t TrigDelayOn = 0;
int32_t TrigDelayScale = 0;
int32_t TrigDelayOffset = 0;
int32_t TrigWd1A = 0, TrigWd2A = 0, TrigWd3A = 0, TrigWd4A = 0;
int32_t TrigWd1B = 0, TrigWd2B = 0, TrigWd3B = 0, TrigWd4B = 0;
uint8_t TrigCh = 0;
int32_t TrigPos[10] = {};
int32_t AutoDataSet = 0;
int32_t SaveCounter = 0;
int32_t SaveLimit = 0;
int32_t SaveAfterItem = -1;

int32_t Edition = 0;
int32_t ColorBoard = 0;
int32_t CurrentViewEdit = 0;
int32_t CurrentChannelEdit = 0;
int32_t PatternOffset = 0;
int32_t PatternRow = 0;
int32_t PatternCopyTo = 0;
int32_t PatternBinaryMode = 0;
uint8_t ClearOnDraw = 0;

uint8_t ProbeFactor[51] = {};
int32_t ChannelOffset[51] = {};
uint8_t GainStep[51] = {};
uint8_t VoltCode[51] = {};
uint8_t CouplingCode[51] = {};
uint8_t ChannelEnable[51] = {};

// Entries 11 to 50 are not touched, and ChannelEnable is not set here.
void SetScopeChannelDefaults()
{
    for (int c = 0; c <= 10; ++c) {
        ProbeFactor[c] = 1;
        ChannelOffset[c] = 128;
        GainStep[c] = 3;
        VoltCode[c] = 6;
        CouplingCode[c] = 1;
    }
}
int32_t Trans[40] = {};

// HeapBlock's operator[] goes on to index the block after this call, so the bounds check relies on
// RuntimeError not returning.
void BlockIndexError() { RuntimeError(kErrSubscriptRange); }

} // namespace quintar
