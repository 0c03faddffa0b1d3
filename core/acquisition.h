// The acquisition cycle: the toolbar commands "go", "stop" and "Forcetrig",
// the loop that arms the boards, polls the trigger status, forces the
// trigger in capture mode "Auto", downloads every capture into a data set,
// redraws the views and saves the capture when "Save Data after capture" is
// chosen, and the auto-trigger timeout (the main window's handlers, in
// app/velmar.cpp, call these).
//
// The loop is an AcquisitionController with explicit phases, stepped from
// the event loop by a zero-interval timer: each step does the work between
// two points where the window events may run (one status poll, or the
// download of a completed capture), so the windows stay responsive and
// "stop", "&Reset", "Forcetrig", parameter changes (ReArm), timer ticks and a
// second "go" are handled between two steps. A second "go" while the loop
// runs starts the pass afresh instead of running a loop inside the loop.
//
// The controller knows no window: it reaches the board library, the clock,
// the two timers, the main window's status, count and "go" button, the view
// refresh and the files through CaptureLibrary and AcquisitionServices, and
// reads the menu choices from their state variables (Data2Timing,
// Data2TimingByAuto, SaveAfterItem). Tests drive it step by step with
// fakes; the program uses ProgramCaptureLibrary and the services of
// app/acquisition_services.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/capture.h"

namespace quintar {

// ---------------------------------------------------------------- module state

inline constexpr int kLaneLengthSlots = 25;        // LaneLength(0 To 24), 24 used
inline constexpr int kTriggerTableArgBytes = 2945; // TriggerTableArg(0 To 2944), 2944 used

extern uint8_t AutoTrigTimeout;     // 1: Timer3 ran out since the current trigger wait began
extern int32_t CaptureCount;        // number of the current pass, 1 at "go"; 0 ends the loop
extern int32_t LaneLength[kLaneLengthSlots];       // plane lengths handed to the library
extern int16_t ThresholdArg[12];                    // copy of ThresholdPos made before every start
extern uint8_t TriggerTableArg[kTriggerTableArgBytes];  // TriggerPatternText as handed to the library
extern int32_t TrigPolarity;        // trigger polarity flag of the current start
extern int32_t CaptureSkip;         // skip / abort byte of both library calls: 0
// Written by EndCapture1 for every lane entry with the same value: the
// trigger-edge offset of the last download, 62 when no edge was found.
extern int32_t PlaneTriggerOffset[kLaneLengthSlots];

// Status texts of the parameter panel's Text21.
inline constexpr const char *kStatusPreTrigger = "Filling pre_Trigger";
inline constexpr const char *kStatusTriggerWait = "Waiting for  Trigger";
inline constexpr const char *kStatusFilling = "Trigger Filling Buffer";
inline constexpr const char *kStatusCompleted = "Completed";
inline constexpr const char *kStatusDownloadFailed = "Download failed";
inline constexpr const char *kStatusNoAnswer = "Boards do not answer";
inline constexpr const char *kNoAnswerMessage =
    "The boards do not answer. Check the cable and the power, then choose Reset.";

// GetTrigStat1 answers 4 when every status read of the last two seconds
// failed: the boards no longer answer.
inline constexpr uint8_t kTrigStatNoAnswer = 4;

// ---------------------------------------------------------------- library calls

// The 33 arguments of StartCapture1, in order.
struct StartCaptureArgs {
    uint8_t *planes = nullptr;          // 1: plane 0 of the target data set
    uint8_t *plane1 = nullptr;          // 2-6: planes 1 to 5 (not used by the library)
    uint8_t *plane2 = nullptr;
    uint8_t *plane3 = nullptr;
    uint8_t *plane4 = nullptr;
    uint8_t *plane5 = nullptr;
    int32_t transport = 0;              // 7
    uint16_t port = 0;                  // 8: HwPort(0)
    uint16_t *regAddrTable = nullptr;   // 9: HwRegAddr
    uint8_t *shadowTable = nullptr;     // 10: HwShadow
    int32_t boards = 0;                 // 11: BoardCount of the pass
    uint8_t memVariant = 0;             // 12: DepthIndex
    uint8_t modelCode = 0;              // 13: BoardReturnCode
    const uint8_t *podMode = nullptr;   // 14: PodMode
    uint8_t laneCount = 0;              // 15: ByteGroupCount
    uint8_t *outputFlag = nullptr;      // 16: OutputReload
    uint8_t *unused17 = nullptr;        // 17: a byte holding 0
    int32_t trigPos = 0;                // 18: TrigPos(d)
    uint8_t outputMode = 0;             // 19: PatternOutputMode
    uint8_t clockMode = 0;              // 20: ClockSource of the pass
    uint8_t rateCode = 0;               // 21: RateCode of the pass
    uint8_t qualifier = 0;              // 22: TriggerQualifier
    int32_t planesPerBoard = 0;         // 23: 5
    const int32_t *planeLengths = nullptr;   // 24: LaneLength
    const uint8_t *triggerText = nullptr;    // 25: TriggerTableArg
    uint8_t skip = 0;                   // 26: CaptureSkip
    const uint8_t *triggerSequence = nullptr; // 27: TriggerSequence
    uint8_t triggerCount = 0;           // 28: TriggerCount
    int32_t qualifierPolarity = 0;      // 29: ExtClockPolarity
    const uint8_t *qualifierTerms = nullptr; // 30: ExtClockTermBytes
    uint8_t trigPolarity = 0;           // 31: TrigPolarity
    const int16_t *thresholds = nullptr;     // 32: ThresholdArg
    int32_t unused33 = 0;               // 33
};

// The 28 arguments of EndCapture1, in order.
struct EndCaptureArgs {
    uint8_t *planes = nullptr;          // 1-6 as for StartCapture1
    uint8_t *plane1 = nullptr;
    uint8_t *plane2 = nullptr;
    uint8_t *plane3 = nullptr;
    uint8_t *plane4 = nullptr;
    uint8_t *plane5 = nullptr;
    int32_t transport = 0;              // 7
    uint8_t memVariant = 0;             // 8: DepthIndex
    uint16_t port = 0;                  // 9: HwPort(0)
    uint16_t *regAddrTable = nullptr;   // 10: HwRegAddr
    uint8_t *shadowTable = nullptr;     // 11: HwShadow
    uint8_t outputMode = 0;             // 12: PatternOutputMode
    const uint8_t *podMode = nullptr;   // 13: PodMode
    uint8_t laneCount = 0;              // 14: ByteGroupCount
    int32_t boards = 0;                 // 15: BoardCount of the pass
    uint8_t clockMode = 0;              // 16: ClockSource of the pass
    uint8_t rateCode = 0;               // 17: RateCode of the pass
    int32_t planesPerBoard = 0;         // 18: 5
    uint8_t modelCode = 0;              // 19: BoardReturnCode
    const int32_t *planeLengths = nullptr;    // 20: LaneLength
    const uint8_t *triggerSequence = nullptr; // 21: TriggerSequence
    const uint8_t *triggerText = nullptr;     // 22: TriggerTableArg
    int32_t trigPos = 0;                // 23: TrigPos(d)
    uint8_t triggerCount = 0;           // 24: TriggerCount
    uint8_t qualifier = 0;              // 25: TriggerQualifier
    uint8_t trigPolarity = 0;           // 26: TrigPolarity
    int32_t *planeTriggerOffset = nullptr;    // 27: PlaneTriggerOffset (filled by the library)
    uint8_t abortFlag = 0;              // 28: CaptureSkip
};

// The board library as the loop calls it.
class CaptureLibrary {
public:
    virtual ~CaptureLibrary() = default;
    virtual int32_t StartCapture1(const StartCaptureArgs &args) = 0;
    virtual uint8_t GetTrigStat1(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable) = 0;
    virtual void ForceTrigger1(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable) = 0;
    // Downloads into args.planes; false when the library reports that the
    // download failed (the samples it delivered are not a capture).
    virtual bool EndCapture1(const EndCaptureArgs &args) = 0;
};

// The rest of the program as the loop uses it.
class AcquisitionServices {
public:
    virtual ~AcquisitionServices() = default;
    // The millisecond tick (LastDataTime).
    virtual uint32_t TickCount() = 0;
    // Writes Timer3.Interval: the auto-trigger timer starts counting anew
    // (0 stops it).
    virtual void SetAutoTriggerInterval(int32_t ms) = 0;
    // Runs `step` once from the event loop, after the events waiting now
    // (the zero-interval stepping timer).
    virtual void PostStep(std::function<void()> step) = 0;
    // The status field (Text21) and the capture count (Text22).
    virtual void ShowStatus(const std::string &text) = 0;
    virtual void ShowCount(const std::string &text) = 0;
    // The "go" button pressed (the loop runs) or up.
    virtual void ShowGoPressed(bool pressed) = 0;
    // SaveAfterItem changed: the "Save Data after capture" marks follow.
    virtual void ShowSaveChoice() = 0;
    virtual void RedrawAllTimingViews() = 0;
    virtual void AssignDataSetsAuto() = 0;
    // Writes the companion settings file of `path`, then data set `dataSet`
    // to `path`; false when either was not written (the user has been told;
    // no data file follows a companion that failed).
    virtual bool SaveDataPair(const std::string &path, int32_t dataSet) = 0;
    // The boards stopped answering during a trigger wait: the user is told
    // once, with a box.
    virtual void ReportNoAnswer() = 0;
};

// The real board library (late-bound exports of libquintarhw.so).
class ProgramCaptureLibrary : public CaptureLibrary {
public:
    int32_t StartCapture1(const StartCaptureArgs &args) override;
    uint8_t GetTrigStat1(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable) override;
    void ForceTrigger1(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable) override;
    bool EndCapture1(const EndCaptureArgs &args) override;
};

// ---------------------------------------------------------------- procedures

// The trigger position of view v: with the trigger delay on, 32767 -
// (TrigDelayMax, the delay bar's Max, - ViewPos(v, 7)) / TrigDelayScale -
// DepthStep, rounded half to even; otherwise cursor T, ViewPos(v, 2).
int32_t ViewTriggerPosition(int32_t v);

// The arguments of the two library calls for data set d: the settings the
// capture was armed with (its record: clock, rate, memory variant, lane
// modes and count; the pass's BoardCount), the rest from the module state
// as it stands. The start's planes are those of kPatternDataSet, the
// pattern output data; the download's those of d. The record must outlive
// the call (the lane modes are handed over by address).
StartCaptureArgs MarshalStartCapture(int32_t d, int32_t boards, const CaptureRecord &capture);
EndCaptureArgs MarshalEndCapture(int32_t d, int32_t boards, const CaptureRecord &capture);

// Preparation of a start: LaneLength(0..23) := ABuflen, CaptureSkip := 0,
// ThresholdArg from ThresholdPos, TriggerTableArg and TrigPolarity from
// TriggerPatternText, TrigSlop(0) and TriggerLogic (in OR mode '1' and '0'
// exchanged and the polarity inverted).
void PrepareCaptureArguments();

// Interval of the auto-trigger timer at a rate code: 200 ms up to code 13,
// 400 ms up to 22, 800 ms above.
int32_t AutoTriggerInterval(int rateCode);

// The file name of save number n: "savedata", n with a blank for its sign,
// ".dso" ("savedata 0.dso").
std::string SaveAfterCaptureName(int32_t n);
// The companion settings file of a data file: its name with the last three
// characters replaced by "cfg" ("run1.Dso" -> "run1.cfg", "abc" -> "cfg");
// a name that already ends in "cfg" gets ".cfg" appended instead.
std::string CompanionSettingsPath(const std::string &dataPath);

// ---------------------------------------------------------------- the loop

enum class AcquisitionPhase {
    Idle,        // no loop runs
    Arming,      // next step: the loop test, then a new start
    PreTrigger,  // status 0: pre-trigger memory filling
    TriggerWait, // status 2: waiting for the trigger
    Fill,        // status 1: filling after the trigger
    Download,    // status 3: the capture is read and shown
    PassEnd,     // the pass ends; the events run before the loop test
};

class AcquisitionController {
public:
    AcquisitionController(CaptureLibrary &library, AcquisitionServices &services);
    ~AcquisitionController();
    AcquisitionController(const AcquisitionController &) = delete;
    AcquisitionController &operator=(const AcquisitionController &) = delete;

    // "go": StopRequest := 0, CaptureCount := 1, the target data set chosen,
    // and a new pass begins (also while a pass runs).
    void Go();
    // "stop": AutoDataSet := 0 with the auto mapping, AutoTrigTimeout := 0,
    // Text21 emptied, StopRequest := 1; the running wait ends at the next step.
    void Stop();
    // "Forcetrig": ForceTrigger1 at once, whether a loop runs or not.
    void Force();
    // Timer3 ran out: AutoTrigTimeout := 1 and the timer stops.
    void AutoTriggerTimeout();

    // Runs the loop up to its next point where events may run. False when
    // the loop has ended (or was not running).
    bool Step();
    // Steps from the event loop (AcquisitionServices::PostStep, asked again
    // after every step) until the loop ends.
    void RunFromEventLoop();

    bool Running() const { return phase_ != AcquisitionPhase::Idle; }
    AcquisitionPhase Phase() const { return phase_; }
    uint8_t Status() const { return status_; }
    // The data set the current pass downloads into.
    int32_t Target() const { return target_; }

private:
    void SelectTarget();
    void Start();
    void Complete();
    void EndPass();
    void Finish();
    bool Waiting() const;
    bool Poll();
    void Schedule();
    void SetStatus(const std::string &text);

    CaptureLibrary &library_;
    AcquisitionServices &services_;
    AcquisitionPhase phase_ = AcquisitionPhase::Idle;
    uint8_t status_ = 0;
    int32_t target_ = 0;
    bool failed_ = false;       // the library reported a failed download in this pass
    bool noAnswer_ = false;     // the boards stopped answering in this pass
    uint32_t generation_ = 0;   // counts "go", so a step abandons a pass restarted under it
    int32_t passBoards_ = 0;
    CaptureRecord pass_;        // what the capture armed in this pass stores
    bool eventDriven_ = false;
    bool stepping_ = false;
    bool stepPosted_ = false;
    std::vector<uint8_t> kept_;   // the target data set as it was before the download
};

} // namespace quintar
