// Runs before each test of a test program of the program's folders: the
// state a test leaves behind (module-level variables, windows, the simulated
// machine, the test clock) never reaches the next test of the same process.
// A new module-level variable gets its line in ResetProgramState, with the
// value of its definition.
#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/acquisition.h"
#include "core/autoset.h"
#include "core/capture.h"
#include "core/datafile.h"
#include "core/detect.h"
#include "core/mdi_sdi.h"
#include "core/memdepth.h"
#include "core/rate.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/threshold.h"
#include "core/trigword.h"
#include "dialogs/color.h"
#include "dialogs/extclock.h"
#include "dialogs/grouptables.h"
#include "dialogs/parameters.h"
#include "dialogs/pattern.h"
#include "dialogs/trigedit.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/sysinfo.h"
#include "platform/tick.h"
#include "tools/excel.h"
#include "tools/search.h"
#include "views/mouse.h"
#include "views/viewstate.h"

namespace quintar::testing_support {

namespace {

// A variable (or every element of an array) back at its value-initialised
// start: 0, empty, nullptr.
template <class T> void Fresh(T &x) { x = T{}; }
// An array argument matches both overloads, and the compiler picks this one as the more
// specialised. It is needed because an array cannot be assigned as a whole, so x = T{} would not
// compile for it.
template <class T, std::size_t N> void Fresh(T (&a)[N])
{
    // An element that is itself an array comes back to this overload, so any number of dimensions
    // works: an int[4][5] gives four calls with int[5], each making five single assignments.
    for (T &e : a)
        Fresh(e);
}
// For arrays whose start value is not zero. V is deduced apart from T, so a plain 1 will do for
// any element type it converts to. One dimension only, since a row cannot be assigned.
template <class T, std::size_t N, class V> void Fill(T (&a)[N], V value)
{
    std::fill(std::begin(a), std::end(a), value);
}

} // namespace

// Works by plain assignment to the live variables, so a variable missing here carries its value
// into the next test. A pointer given to Fresh is only set to null; what it pointed to is not
// freed.
void ResetProgramState()
{
    // These settings sit behind qsys functions, out of reach of Fresh. ProgramFixtureT clears some
    // of them in its TearDown as well; clearing them here also covers tests built on other
    // fixtures.
    qsys::ClearTestClock();
    qsys::ClearDeviceBackend();
    qsys::ResetDeviceBackendChoice();
    qsys::ClearMemoryStatusOverride();
    qsys::ClearPlatformFamilyOverride();
    qsys::SetNamedTemporaryFilesOverride(false);

    // core/state
    Fresh(BusyFill), Fresh(ReArm), Fresh(StopRequest);
    // Zeroed in place, so the block keeps its size and storage. size() serves as the byte count,
    // which holds only while the elements are one byte wide.
    std::memset(StateBlock.data(), 0, StateBlock.size());
    Fresh(HardwareRecord), Fresh(HwRegAddr), Fresh(HwShadow), Fresh(HwPort), Fresh(HwFoundFlag);
    Fresh(ColorTable), Fresh(ColorTableEdit), Fresh(White);
    Fresh(CaptureMode), Fresh(ClockSource), Fresh(PodMode), Fresh(ThresholdPos), Fresh(PatternOutputMode);
    Fresh(OutputReload), Fresh(TrigDelayOn), Fresh(TrigDelayScale), Fresh(TrigDelayOffset);
    Fresh(TrigWd1A), Fresh(TrigWd2A), Fresh(TrigWd3A), Fresh(TrigWd4A);
    Fresh(TrigWd1B), Fresh(TrigWd2B), Fresh(TrigWd3B), Fresh(TrigWd4B);
    Fresh(TrigCh), Fresh(TrigPos), Fresh(AutoDataSet), Fresh(SaveCounter), Fresh(SaveLimit);
    // Starts at -1, which Fresh would turn into 0.
    SaveAfterItem = -1;
    Fresh(Edition), Fresh(ColorBoard), Fresh(CurrentViewEdit), Fresh(CurrentChannelEdit);
    Fresh(PatternOffset), Fresh(PatternRow), Fresh(PatternCopyTo), Fresh(PatternBinaryMode), Fresh(ClearOnDraw);
    Fresh(ProbeFactor), Fresh(ChannelOffset), Fresh(GainStep), Fresh(VoltCode), Fresh(CouplingCode);
    Fresh(ChannelEnable), Fresh(Trans);

    // core
    Fresh(AutoTrigTimeout), Fresh(CaptureCount), Fresh(LaneLength), Fresh(ThresholdArg), Fresh(TriggerTableArg);
    Fresh(TrigPolarity), Fresh(CaptureSkip), Fresh(PlaneTriggerOffset);
    Fresh(AutosetEnabled), Fresh(TestResult), Fresh(TrigPairA), Fresh(TrigPairB), Fresh(LevelBytes);
    Fresh(ScopeOutput);
    CaptureData.Release();
    Fresh(LastBuffer), Fresh(ABuflen), Fresh(ModelCode), Fresh(BoardReturnCode), Fresh(LastRow);
    Fresh(BoardCount), Fresh(ByteGroupCount), Fresh(ChannelAvailable), Fresh(HalvingActive);
    Fresh(HalvingPrevious);
    Fill(LoadDataItem, 1);
    Fresh(WindowsPlatform), Fresh(BoardFound);
    Fresh(DemoModelChoice), Fresh(MdiMode), Fresh(StartDialogResult);
    Fresh(LastCursorPos), Fresh(Depth), Fresh(DepthIndex), Fresh(DepthCode), Fresh(DepthStep), Fresh(DepthUnit);
    Fresh(RateCode), Fresh(RatePos), Fresh(RateList), Fresh(SamplePeriod), Fresh(SamplePeriodPs);
    Fresh(AutoSaveSetting), Fresh(AutoLoadSetting), Fresh(StartDir), Fresh(FilePath), Fresh(CfgPath);
    Fresh(ProductName);
    // ProgramFixtureT sets EndHook to a lambda that holds its this pointer, so it must not outlive
    // that fixture. Emptying it here does not disturb the coming test, whose SetUp runs later and
    // installs its own.
    Fresh(EndHook), Fresh(ProgramEnded);
    Fresh(VoltScale), Fresh(ThresholdOffset), Fresh(VoltDivisor);
    Fresh(TriggerWords), Fresh(TriggerPatternText), Fresh(TriggerSequence), Fresh(TriggerQualifier);
    Fresh(TriggerCount), Fresh(TrigSlop), Fresh(TriggerLogic), Fresh(TriggerEdgeText);

    // views
    Fresh(PicGrab), Fresh(PicPressX), Fresh(BarPressX);
    BarGrab = kGrabNothing;
    Fresh(CurView), Fresh(ViewBuffer), Fresh(ViewPos), Fresh(ViewPosPrev), Fresh(ViewZoom);
    Fresh(PixelsPerSample), Fresh(ZoomAnchor), Fresh(ViewShown), Fresh(LastDataTime);
    Fresh(Data2Timing), Fresh(Data2TimingByAuto);
    Fresh(TimingShown);
    // Must come after the Fresh above, which zeroes the whole array: entry 0 ends as 1 and the
    // others as 0.
    TimingShown[0] = 1;
    TrigDelayMax = 16777216;
    Fresh(BufferInfo), Fresh(BufferInfoM), Fresh(TrackSource), Fresh(TrackName), Fresh(TrackHeight);
    Fresh(TrackHidden), Fresh(ScrollGuard), Fresh(Dragging), Fresh(DragMoveCount), Fresh(DrawWidth);
    Fresh(RowY), Fresh(Persistence), Fresh(RowBitsT), Fresh(RowBitsA), Fresh(RowBitsB), Fresh(DataEndX);
    Fresh(ViewDraws);
    Fresh(FirstSample), Fresh(RowBits), Fresh(VbarArg), Fresh(StateValue), Fresh(StateBits);
    Fresh(StateSymbol);

    // dialogs
    Fresh(UserColor), Fresh(PaletteColor), Fresh(PreviewBackColor);
    Fresh(ExtClockTerms), Fresh(ExtClockTermBytes), Fresh(ExtClockPolarity);
    Fresh(ChannelName), Fresh(StateColumnGroup), Fresh(StateColumnHidden), Fresh(GroupName), Fresh(GroupBase);
    Fresh(GroupTopBit), Fresh(GroupChannel), Fresh(CurrentGroup), Fresh(CurrentMnemonicEntry);
    Fresh(MnemonicCondition), Fresh(MnemonicConditionBits), Fresh(MnemonicText), Fresh(MnemonicChars);
    Fresh(SourceChoice);
    Fresh(PatternHexMode);
    Fresh(EditedWord), Fresh(GroupEditWord), Fresh(GroupTargetWord), Fresh(WordGroupSlot);
    Fresh(WordGroupRadix), Fresh(WordGroupValue);

    // tools
    Fresh(TransferRunning);
    Fresh(SearchWord), Fresh(SearchGroup), Fresh(SearchRadix), Fresh(SearchGroupValue), Fresh(SearchPattern);
}

namespace {

class FreshProcess : public ::testing::EmptyTestEventListener {
    // Before the fixture is made, so that its SetUp starts from a fresh process.
    void OnTestStart(const ::testing::TestInfo &) override
    {
#ifdef QUINTAR_TEST_WINDOWS
        // Goes before the variable reset because flushing events and deleting windows can still
        // run program code that changes module-level variables; the reset then wipes those changes
        // too.
        DiscardProgramWindows();
#endif
        ResetProgramState();
    }
};

// The initialiser runs while the program loads, before main, so linking this file in is enough to
// register the listener. Append takes ownership of the object, so nothing here deletes it. The
// bool exists only to give the lambda a place to run.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcess);
    return true;
}();

} // namespace

} // namespace quintar::testing_support
