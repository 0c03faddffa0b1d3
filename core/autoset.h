// The automatic set-up path for the older oscilloscope boards that the view
// library's engine serves: test acquisitions through the engine, the trace
// of the trigger channel measured with TestAd, and from the measurements the
// channel's volts/div code, its vertical offset and the sample rate; then an
// acquisition is started. The "Autoset" key runs it only while
// AutosetEnabled is non-zero, and nothing in the program sets it.
//
// The path reaches the engine through ScopeEngine and the windows through
// AutosetServices, so tests drive it with fakes or the simulated boards.
#pragma once

#include <cstdint>

namespace quintar {

extern uint8_t AutosetEnabled;       // the "Autoset" key works only while non-zero
extern int16_t TestResult[13];       // the last TestAd record
extern int32_t TrigPairA, TrigPairB; // the trigger pair of the trigger channel, handed to the engine
extern uint8_t LevelBytes[4];        // handed to the engine; nothing writes them
// The offsets record the engine's status poll and finish write (elements 0
// to 7 and 36 to 39; element 0 the trigger point's display offset, which
// the filled data set then takes). A record of its own: the engine writes
// 40 elements, more than a data set's BufferInfo column holds.
inline constexpr int kScopeOutputElements = 40;
extern int32_t ScopeOutput[kScopeOutputElements];

// The 34 arguments of the engine's capture, GetTrigStat and EndCapture.
struct ScopeCaptureArgs {
    uint8_t *buffers[6] = {};
    int32_t recordLength = 0;
    uint8_t counterMode = 0;
    uint8_t modelCode = 0;
    int32_t *hardwareRecord = nullptr;
    uint8_t *stateBlock = nullptr;
    const uint8_t *voltsDiv = nullptr;
    int32_t timebase = 0;
    int32_t triggerSource = 0;
    const uint8_t *triggerSlope = nullptr;
    int32_t trigger[8] = {};
    uint8_t levels[4] = {};
    const uint8_t *coupling = nullptr;
    const uint8_t *probe = nullptr;
    int32_t triggerDelay = 0;
    const int32_t *position = nullptr;
    int32_t clockMode = 0;
    const uint8_t *channelEnable = nullptr;
};

class ScopeEngine {
public:
    virtual ~ScopeEngine() = default;
    virtual void Capture(const ScopeCaptureArgs &args) = 0;
    virtual uint8_t GetTrigStat(const ScopeCaptureArgs &args) = 0;
    virtual void EndCapture(const ScopeCaptureArgs &args) = 0;
    virtual void ForceTrigger(int32_t *hardwareRecord, uint8_t *stateBlock) = 0;
    virtual void TestAd(const uint8_t *buffer, int32_t start, int16_t reference, uint8_t threshold,
                        int16_t *record, int32_t length) = 0;
};

// The engine of libquintargx.so.
class ProgramScopeEngine : public ScopeEngine {
public:
    void Capture(const ScopeCaptureArgs &args) override;
    uint8_t GetTrigStat(const ScopeCaptureArgs &args) override;
    void EndCapture(const ScopeCaptureArgs &args) override;
    void ForceTrigger(int32_t *hardwareRecord, uint8_t *stateBlock) override;
    void TestAd(const uint8_t *buffer, int32_t start, int16_t reference, uint8_t threshold, int16_t *record,
                int32_t length) override;
};

// What the path does to the windows.
class AutosetServices {
public:
    virtual ~AutosetServices() = default;
    virtual uint32_t TickCount() = 0;
    // Lets pending events run once.
    virtual void DoEvents() = 0;
    // The trigger-delay list of the Parameters window to "NO".
    virtual void SetDelayListNo() = 0;
    // The memory list's position, and setting it back.
    virtual int32_t MemoryListPosition() = 0;
    virtual void SelectMemoryListPosition(int32_t position) = 0;
    // The rate list in use selects this entry.
    virtual void SelectRateListPosition(int32_t position) = 0;
    // Timer1 restarts with this interval (its tick redraws the views once).
    virtual void RestartRedrawTimer(int32_t ms) = 0;
    virtual void RedrawAllTimingViews() = 0;
    // ApplyMemoryDepth, then ApplySettingsToViews.
    virtual void ApplyDepthAndViews() = 0;
    // The acquisition starts as if "go" were pressed.
    virtual void PressGo() = 0;
};

// The combined volts/div code of probe factor f (0..3) and gain step s
// (0..7): s + 3f; any other pair leaves `code` as it was.
void CombineSelectorCodes(int32_t f, int32_t s, uint8_t &code);

// The entry of the rate list in use that holds `rateCode`; -1 when none does.
int32_t RateListPositionOf(int32_t rateCode);

// One test acquisition of data set CurView through the engine, and the
// measurement of the trigger channel's trace in that data set into TestResult.
void TestCapture(ScopeEngine &engine, AutosetServices &services);
// The vertical offset and gain search of channel ch.
void AutoLevelSearch(ScopeEngine &engine, AutosetServices &services, int32_t ch);
// The whole path ("Autoset" with AutosetEnabled set).
void Autoset0(ScopeEngine &engine, AutosetServices &services);

} // namespace quintar
