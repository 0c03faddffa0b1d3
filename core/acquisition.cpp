#include "core/acquisition.h"

#include <cstring>

#include "core/capture.h"
#include "core/hwcalls.h"
#include "core/memdepth.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/trigword.h"
#include "dialogs/extclock.h"
#include "views/viewstate.h"

namespace quintar {

uint8_t AutoTrigTimeout = 0;
int32_t CaptureCount = 0;
int32_t LaneLength[kLaneLengthSlots] = {};
int16_t ThresholdArg[12] = {};
uint8_t TriggerTableArg[kTriggerTableArgBytes] = {};
int32_t TrigPolarity = 0;
int32_t CaptureSkip = 0;
int32_t PlaneTriggerOffset[kLaneLengthSlots] = {};

namespace {

// Argument 17 of StartCapture1: a byte that holds 0.
uint8_t UnusedByte = 0;

bool ByAuto() { return Data2TimingByAuto != 0; }

} // namespace

// ---------------------------------------------------------------- procedures

int32_t ViewTriggerPosition(int32_t v)
{
    if (TrigDelayOn == 1) {
        const double max = TrigDelayMax;
        const double scale = TrigDelayScale != 0 ? TrigDelayScale : 1;
        return CLng(32767.0 - (max - ViewPos[v][7]) / scale - DepthStep);
    }
    return ViewPos[v][2];
}

void PrepareCaptureArguments()
{
    for (int i = 0; i <= 23; ++i)
        LaneLength[i] = ABuflen;
    CaptureSkip = 0;
    for (int i = 0; i <= 11; ++i)
        ThresholdArg[i] = ThresholdPos[i];
    const bool orMode = TriggerLogic != 0;
    if (orMode)
        TrigPolarity = TrigSlop[0] == 0 ? 1 : 0;
    else
        TrigPolarity = TrigSlop[0] == 0 ? 0 : 1;
    for (int i = 0; i < kTriggerPatternBytes; ++i) {
        uint8_t c = static_cast<uint8_t>(TriggerPatternText[i]);
        if (orMode) {
            if (c == '1')
                c = '0';
            else if (c == '0')
                c = '1';
        }
        TriggerTableArg[i] = c;
    }
}

StartCaptureArgs MarshalStartCapture(int32_t d, int32_t boards, const CaptureRecord &capture)
{
    StartCaptureArgs a;
    // The start reads the planes only for the pattern output data, which
    // the capture-data editor writes into data set 0, whichever data set
    // this capture fills. The boards take lane k of board b from plane
    // 5b + k. A data set 0 held per-board (a capture at the fastest rates)
    // is handed over as a packed copy of what the editor and the views show
    // (groups 1 and 3, not captured, as 0), so that data set 0 itself keeps
    // every sample; the copy lasts until the next start is marshalled. It is
    // made only when this start loads output data: an output lane and
    // OutputReload(0) set.
    static std::vector<uint8_t> packedPattern;
    uint8_t *planes = CaptureData.DataSet(kPatternDataSet);
    const bool outputLane = layout::OutputLaneAmong(capture.origin.podMode, capture.laneCount);
    if (outputLane && OutputReload[0] != 0 && CaptureData.PerBoard(kPatternDataSet)) {
        packedPattern.assign(planes, planes + kDataSetBytes);
        MovePlanesToLayout(packedPattern.data(), true, false);
        planes = packedPattern.data();
    } else {
        std::vector<uint8_t>().swap(packedPattern);
    }
    a.planes = planes;
    a.plane1 = planes + 1 * static_cast<std::size_t>(kPlaneBytes);
    a.plane2 = planes + 2 * static_cast<std::size_t>(kPlaneBytes);
    a.plane3 = planes + 3 * static_cast<std::size_t>(kPlaneBytes);
    a.plane4 = planes + 4 * static_cast<std::size_t>(kPlaneBytes);
    a.plane5 = planes + 5 * static_cast<std::size_t>(kPlaneBytes);
    a.transport = 0;
    a.port = HwPort[0];
    a.regAddrTable = HwRegAddr;
    a.shadowTable = HwShadow;
    a.boards = boards;
    a.memVariant = capture.memVariant;
    a.modelCode = static_cast<uint8_t>(BoardReturnCode);
    a.podMode = capture.origin.podMode;
    a.laneCount = static_cast<uint8_t>(capture.laneCount);
    a.outputFlag = OutputReload;
    a.unused17 = &UnusedByte;
    a.trigPos = TrigPos[d];
    a.outputMode = PatternOutputMode;
    a.clockMode = capture.origin.clockSource;
    a.rateCode = capture.origin.rateCode;
    a.qualifier = TriggerQualifier;
    a.planesPerBoard = 5;
    a.planeLengths = LaneLength;
    a.triggerText = TriggerTableArg;
    a.skip = static_cast<uint8_t>(CaptureSkip);
    a.triggerSequence = TriggerSequence;
    a.triggerCount = TriggerCount;
    a.qualifierPolarity = ExtClockPolarity;
    a.qualifierTerms = ExtClockTermBytes;
    a.trigPolarity = static_cast<uint8_t>(TrigPolarity);
    a.thresholds = ThresholdArg;
    a.unused33 = 0;
    return a;
}

EndCaptureArgs MarshalEndCapture(int32_t d, int32_t boards, const CaptureRecord &capture)
{
    EndCaptureArgs a;
    a.planes = CaptureData.DataSet(d);
    a.plane1 = CaptureData.Plane(1, d);
    a.plane2 = CaptureData.Plane(2, d);
    a.plane3 = CaptureData.Plane(3, d);
    a.plane4 = CaptureData.Plane(4, d);
    a.plane5 = CaptureData.Plane(5, d);
    a.transport = 0;
    a.memVariant = capture.memVariant;
    a.port = HwPort[0];
    a.regAddrTable = HwRegAddr;
    a.shadowTable = HwShadow;
    a.outputMode = PatternOutputMode;
    a.podMode = capture.origin.podMode;
    a.laneCount = static_cast<uint8_t>(capture.laneCount);
    a.boards = boards;
    a.clockMode = capture.origin.clockSource;
    a.rateCode = capture.origin.rateCode;
    a.planesPerBoard = 5;
    a.modelCode = static_cast<uint8_t>(BoardReturnCode);
    a.planeLengths = LaneLength;
    a.triggerSequence = TriggerSequence;
    a.triggerText = TriggerTableArg;
    a.trigPos = TrigPos[d];
    a.triggerCount = TriggerCount;
    a.qualifier = TriggerQualifier;
    a.trigPolarity = static_cast<uint8_t>(TrigPolarity);
    a.planeTriggerOffset = PlaneTriggerOffset;
    a.abortFlag = static_cast<uint8_t>(CaptureSkip);
    return a;
}

int32_t AutoTriggerInterval(int rateCode)
{
    int32_t ms = 200;
    if (rateCode > 13)
        ms = 400;
    if (rateCode > 22)
        ms = 800;
    return ms;
}

std::string SaveAfterCaptureName(int32_t n) { return "savedata" + Str(n) + ".dso"; }

std::string CompanionSettingsPath(const std::string &dataPath)
{
    const std::size_t keep = dataPath.size() >= 3 ? dataPath.size() - 3 : 0;
    std::string companion = dataPath.substr(0, keep) + "cfg";
    // A data file whose name ends in "cfg" would be its own companion: the
    // settings would overwrite the data.
    if (companion == dataPath)
        companion += ".cfg";
    return companion;
}

// ---------------------------------------------------------------- the real library and services

int32_t ProgramCaptureLibrary::StartCapture1(const StartCaptureArgs &a)
{
    return hw::StartCapture1(a.planes, a.plane1, a.plane2, a.plane3, a.plane4, a.plane5, a.transport, a.port,
                             a.regAddrTable, a.shadowTable, a.boards, a.memVariant, a.modelCode, a.podMode,
                             a.laneCount, a.outputFlag, a.unused17, a.trigPos, a.outputMode, a.clockMode,
                             a.rateCode, a.qualifier, a.planesPerBoard, a.planeLengths, a.triggerText, a.skip,
                             a.triggerSequence, a.triggerCount, a.qualifierPolarity, a.qualifierTerms,
                             a.trigPolarity, a.thresholds, a.unused33);
}

uint8_t ProgramCaptureLibrary::GetTrigStat1(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable)
{
    return hw::GetTrigStat1(port, regAddrTable, shadowTable);
}

void ProgramCaptureLibrary::ForceTrigger1(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable)
{
    hw::ForceTrigger1(port, regAddrTable, shadowTable);
}

bool ProgramCaptureLibrary::EndCapture1(const EndCaptureArgs &a)
{
    // The library answers -1 when a block read failed.
    return hw::EndCapture1(a.planes, a.plane1, a.plane2, a.plane3, a.plane4, a.plane5, a.transport, a.memVariant,
                           a.port, a.regAddrTable, a.shadowTable, a.outputMode, a.podMode, a.laneCount, a.boards,
                           a.clockMode, a.rateCode, a.planesPerBoard, a.modelCode, a.planeLengths,
                           a.triggerSequence, a.triggerText, a.trigPos, a.triggerCount, a.qualifier,
                           a.trigPolarity, a.planeTriggerOffset, a.abortFlag) >= 0;
}

// ---------------------------------------------------------------- the loop

AcquisitionController::AcquisitionController(CaptureLibrary &library, AcquisitionServices &services)
    : library_(library), services_(services)
{
}

AcquisitionController::~AcquisitionController() = default;

void AcquisitionController::SelectTarget()
{
    const int32_t d = ViewBuffer[CurView];
    TrigPos[d] = ViewTriggerPosition(CurView);
    target_ = d;
    if (ByAuto()) {
        services_.AssignDataSetsAuto();
        target_ = AutoDataSet;
        const int32_t pos = ViewTriggerPosition(0);
        for (int32_t i = 0; i <= LastBuffer && i < 10; ++i)
            TrigPos[i] = pos;
    }
}

void AcquisitionController::Go()
{
    ++generation_;
    StopRequest = 0;
    CaptureCount = 1;
    SelectTarget();
    status_ = 0;
    failed_ = false;
    phase_ = AcquisitionPhase::Arming;
    if (eventDriven_)
        Schedule();
}

void AcquisitionController::Stop()
{
    if (ByAuto())
        AutoDataSet = 0;
    AutoTrigTimeout = 0;
    SetStatus("");
    StopRequest = 1;
}

void AcquisitionController::SetStatus(const std::string &text) { services_.ShowStatus(text); }

void AcquisitionController::Force() { library_.ForceTrigger1(HwPort[0], HwRegAddr, HwShadow); }

void AcquisitionController::AutoTriggerTimeout()
{
    AutoTrigTimeout = 1;
    services_.SetAutoTriggerInterval(0);
}

bool AcquisitionController::Waiting() const { return StopRequest == 0 && ReArm == 0; }

// One status poll. When the library says the boards no longer answer, the
// loop ends: the status field says so, a box tells the user once, and the
// pass is neither counted nor downloaded. False then.
bool AcquisitionController::Poll()
{
    status_ = library_.GetTrigStat1(HwPort[0], HwRegAddr, HwShadow);
    if (status_ != kTrigStatNoAnswer)
        return true;
    StopRequest = 1;
    AutoTrigTimeout = 0;
    services_.SetAutoTriggerInterval(0);
    SetStatus(kStatusNoAnswer);
    Finish();
    services_.ReportNoAnswer();
    return false;
}

void AcquisitionController::Start()
{
    PrepareCaptureArguments();
    // What this capture stores is fixed here, with the settings the boards
    // are armed with; the download reads by the same record.
    pass_ = ArmCapture(ClockSource, RateCode);
    passBoards_ = BoardCount;
    const uint32_t g = generation_;
    library_.StartCapture1(MarshalStartCapture(target_, passBoards_, pass_));
    // The library may have shown a box, in which "go" started afresh.
    if (g != generation_)
        return;
    if (!Poll())
        return;
    // StopRequest is left as it is: a "stop" given while the start ran
    // (its box open) ends this pass.
    ReArm = 0;
    services_.ShowGoPressed(true);
    SelectTarget();
    ReArm = 0;
    failed_ = false;
    phase_ = AcquisitionPhase::PreTrigger;
}

void AcquisitionController::Complete()
{
    const int32_t d = target_;
    const double now = services_.TickCount();
    if (Data2Timing != 0 || Data2TimingByAuto != 0)
        LastDataTime[d] = now;
    else
        LastDataTime[0] = now;
    for (int i = 0; i <= 23; ++i)
        LaneLength[i] = pass_.length;

    // The data set is kept aside, so that a failed download leaves the
    // capture it held before.
    kept_.assign(CaptureData.DataSet(d), CaptureData.DataSet(d) + kDataSetBytes);
    const CaptureArray::Record kept = CaptureData.Kept(d);
    // The planes of lanes driving a pattern keep their contents through the
    // download: the data set moves into the layout the download writes
    // first, so that those lanes keep their own byte groups.
    MoveToLayout(d, pass_.perBoard);
    // Outside data set 0 the planes of those lanes hold no pattern: they
    // read 0, also to the download's trigger-edge search, never as an
    // earlier capture's bytes.
    if (d != kPatternDataSet)
        for (int32_t lane = 0; lane < pass_.laneCount && lane < kLaneGroups; ++lane)
            if (pass_.origin.podMode[lane] == 0)
                std::memset(CaptureData.Plane(layout::LanePlane(pass_.perBoard, lane / 5, lane % 5), d), 0,
                            kPlaneBytes);
    const uint32_t g = generation_;
    const bool ok = library_.EndCapture1(MarshalEndCapture(d, passBoards_, pass_));
    if (!ok) {
        std::memcpy(CaptureData.DataSet(d), kept_.data(), kDataSetBytes);
        CaptureData.PutBack(d, kept);
        failed_ = true;
        return;
    }
    BufferInfo[d][0] = PlaneTriggerOffset[0];
    // Every reader of the data set takes what the capture armed stores, where
    // this download put it.
    RecordDataSet(d, pass_);
    services_.RedrawAllTimingViews();
    if (g != generation_)
        return;

    if (SaveCounter != SaveLimit && SaveAfterItem >= 0) {
        FilePath = SaveAfterCaptureName(SaveCounter);
        CfgPath = CompanionSettingsPath(FilePath);
        // Only a save that reached the disk counts towards the limit.
        if (services_.SaveDataPair(FilePath, d))
            ++SaveCounter;
    }
    if (SaveCounter == SaveLimit) {
        SaveAfterItem = -1;
        services_.ShowSaveChoice();
    }
}

void AcquisitionController::EndPass()
{
    const bool counted = ReArm == 0 && !failed_;
    if (counted) {
        target_ = ViewBuffer[CurView];
        if (ByAuto()) {
            AutoDataSet = AutoDataSet == LastBuffer ? 0 : AutoDataSet + 1;
            target_ = AutoDataSet;
        }
    }
    if (CaptureMode != 0 && ByAuto())
        services_.AssignDataSetsAuto();
    if (failed_) {
        services_.ShowStatus(kStatusDownloadFailed);
    } else {
        services_.ShowCount(CStr(static_cast<long long>(CaptureCount)));
        services_.ShowStatus(kStatusCompleted);
    }
    if (counted)
        ++CaptureCount;
    if (CaptureMode == 0)
        CaptureCount = 0;
}

void AcquisitionController::Finish()
{
    phase_ = AcquisitionPhase::Idle;
    services_.ShowGoPressed(false);
}

bool AcquisitionController::Step()
{
    if (stepping_)
        return Running();
    stepping_ = true;
    const uint32_t g = generation_;
    bool yield = false;
    while (!yield && phase_ != AcquisitionPhase::Idle) {
        switch (phase_) {
        case AcquisitionPhase::Idle:
            break;
        case AcquisitionPhase::Arming:
            if (StopRequest != 0 || CaptureCount <= 0) {
                Finish();
                break;
            }
            Start();
            if (g != generation_)
                yield = true;
            break;
        case AcquisitionPhase::PreTrigger:
            if (status_ == 0 && Waiting()) {
                if (Poll())
                    SetStatus(kStatusPreTrigger);
                yield = true;
                break;
            }
            AutoTrigTimeout = 0;
            services_.SetAutoTriggerInterval(AutoTriggerInterval(RateCode));
            phase_ = AcquisitionPhase::TriggerWait;
            break;
        case AcquisitionPhase::TriggerWait:
            if (status_ == 2 && Waiting()) {
                if (CaptureMode == 2 && AutoTrigTimeout == 1)
                    Force();
                if (Poll())
                    SetStatus(kStatusTriggerWait);
                yield = true;
                break;
            }
            phase_ = AcquisitionPhase::Fill;
            break;
        case AcquisitionPhase::Fill:
            if (status_ != 3 && Waiting()) {
                if (!Poll()) {
                    yield = true;
                    break;
                }
                if (status_ == 2 && CaptureMode == 2 && AutoTrigTimeout == 1)
                    Force();
                SetStatus(kStatusFilling);
                yield = true;
                break;
            }
            phase_ = AcquisitionPhase::Download;
            break;
        case AcquisitionPhase::Download:
            if (status_ == 3 && Waiting())
                Complete();
            if (g != generation_) {
                yield = true;
                break;
            }
            phase_ = AcquisitionPhase::PassEnd;
            break;
        case AcquisitionPhase::PassEnd:
            EndPass();
            phase_ = AcquisitionPhase::Arming;
            yield = true;
            break;
        }
    }
    stepping_ = false;
    return Running();
}

void AcquisitionController::Schedule()
{
    if (stepPosted_)
        return;
    stepPosted_ = true;
    services_.PostStep([this] {
        stepPosted_ = false;
        if (Step())
            Schedule();
        else
            eventDriven_ = false;
    });
}

void AcquisitionController::RunFromEventLoop()
{
    eventDriven_ = true;
    if (Running())
        Schedule();
}

} // namespace quintar
