/* Board access library: the exports the program and the tests call.
 *
 * Tables the caller owns and passes in:
 *   regAddrTable  RegisterAddressTable: 64 16-bit entries, entry register * 4 + board
 *   shadowTable   RegisterShadowTable: 64 bytes, same index
 *   stateBlock    the program's state block; only bytes 1007 (port code) and
 *                 1008 (link kind) are written here
 */
#ifndef QUINTAR_HW_QUINTARHW_H
#define QUINTAR_HW_QUINTARHW_H

#include <stdint.h>

#if defined(__GNUC__)
#define QUINTARHW_API __attribute__((visibility("default")))
#else
#define QUINTARHW_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- detection ---- */

/* Searches the USB bridge, then the parallel ports in EPP and SPP mode, and
 * returns the board code (0 when no board answers). `platform` is the
 * platform family (0, 1 or 2; 2 = USB only). Writes the port tried last or
 * found to *port, sets *foundFlag to 1, and stateBlock[1007] (0 none,
 * 1 0x378, 2 0x278, 3 0x3BC, 4 USB) and stateBlock[1008] (0 none, 1 EPP,
 * 2 SPP, 3 USB full speed, 4 USB high speed). */
QUINTARHW_API uint8_t FindBoard1(uint16_t *port, uint16_t *regAddrTable, uint8_t *shadowTable,
                                 int32_t regBase, uint8_t *foundFlag, uint8_t modelCode,
                                 int32_t platform, uint8_t *stateBlock);

/* The board-level search over whatever transport is installed. */
QUINTARHW_API uint8_t FindBoard(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable,
                                int32_t regBase, uint8_t *foundFlag, uint8_t modelCode);

/* Writes "Quintar" to name and "DLL ver 0.100000" to version; returns 0.1. */
QUINTARHW_API double GetDLLVersion(char *name, char *version);

/* lengths[plane]; stores it; lengths[plane] - min(offset, 128), at least 0. */
QUINTARHW_API int32_t GetBufLenFull(int32_t *lengths, uint8_t plane);
QUINTARHW_API void SetBufLenFull(int32_t *lengths, uint8_t plane, int32_t value);
QUINTARHW_API int32_t GetBufLenDisp(uint8_t plane, int32_t *lengths, int32_t offset);

/* ---- capture set-up and arm ---- */

/* Sample period in ns: clock mode 0 the period of the rate code (10 above
 * code 33), clock mode 5 10, every other clock mode 0. */
QUINTARHW_API double GetRateNS(uint8_t clockMode, uint8_t rateCode);

/* Programs the synthesiser, the dividers and the clock source of the boards
 * for one capture start (nothing when `skip` is nonzero); returns 1.
 * qualifierTerms: 16 terms of 9 bytes, 8 characters for the external lines
 * 7 down to 0 ('1', '0', else don't care) and a separator. */
QUINTARHW_API int32_t SetClock(uint8_t outputMode, uint8_t memVariant, uint16_t port, uint16_t *regAddrTable,
                               uint8_t *shadowTable, uint8_t rateCode, uint8_t modelCode, uint8_t clockMode,
                               uint8_t qualifierPolarity, const uint8_t *qualifierTerms, uint8_t skip);

/* Programs every board for one acquisition and arms it; returns 1.
 *   planes           plane 0 of the data set; plane p lies p * 0x40000 further
 *   plane1..plane5   not used
 *   transport        9: the bridge's port handling (port 1, a closing write)
 *   boards           1, 2 or 4
 *   memVariant       memory-depth index 0, 1 or 3
 *   modelCode        board code from detection
 *   podMode          lane modes, 5b + k: 0 pattern output, 1 input
 *   laneCount        lane modes used (5, 10 or 20)
 *   outputFlag       output data is loaded when *outputFlag is nonzero, then cleared
 *   unused17         not used
 *   trigPos          trigger position in samples
 *   outputMode       0 once, 1 until trigger, 2 continuous
 *   clockMode        0 internal, 1 rising, 2 falling, 3 to 7 external with qualifier
 *   rateCode         0 to 33
 *   qualifier        0 duration at least, 1 duration at most, 2 occurrences, 3 off
 *   planesPerBoard   5
 *   planeLengths     24 byte counts, one per plane
 *   triggerText      16 words x 4 boards x 46 characters
 *   skip             nonzero: only the trigger-status deadline is set
 *   triggerSequence  16 levels: 0 unused, n word n - 1
 *   triggerCount     1 to 255
 *   qualifierPolarity, qualifierTerms  the external clock qualifier (see SetClock)
 *   trigPolarity     trigger polarity flag
 *   thresholds       12 values, three per board (low byte used)
 *   unused33         not used */
QUINTARHW_API int32_t StartCapture1(uint8_t *planes, uint8_t *plane1, uint8_t *plane2, uint8_t *plane3,
                                    uint8_t *plane4, uint8_t *plane5, int32_t transport, uint16_t port,
                                    uint16_t *regAddrTable, uint8_t *shadowTable, int32_t boards,
                                    uint8_t memVariant, uint8_t modelCode, const uint8_t *podMode,
                                    uint8_t laneCount, uint8_t *outputFlag, uint8_t *unused17, int32_t trigPos,
                                    uint8_t outputMode, uint8_t clockMode, uint8_t rateCode, uint8_t qualifier,
                                    int32_t planesPerBoard, const int32_t *planeLengths,
                                    const uint8_t *triggerText, uint8_t skip, const uint8_t *triggerSequence,
                                    uint8_t triggerCount, int32_t qualifierPolarity, const uint8_t *qualifierTerms,
                                    uint8_t trigPolarity, const int16_t *thresholds, int32_t unused33);

/* The worker of StartCapture1: its arguments 7 to 24, the 24 plane
 * addresses, then its arguments 25 to 33. */
QUINTARHW_API int32_t StartCapture(int32_t transport, uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable,
                                   int32_t boards, uint8_t memVariant, uint8_t modelCode, const uint8_t *podMode,
                                   uint8_t laneCount, uint8_t *outputFlag, uint8_t *unused17, int32_t trigPos,
                                   uint8_t outputMode, uint8_t clockMode, uint8_t rateCode, uint8_t qualifier,
                                   int32_t planesPerBoard, const int32_t *planeLengths, uint8_t *const *planes,
                                   const uint8_t *triggerText, uint8_t skip, const uint8_t *triggerSequence,
                                   uint8_t triggerCount, int32_t qualifierPolarity, const uint8_t *qualifierTerms,
                                   uint8_t trigPolarity, const int16_t *thresholds, int32_t unused33);

/* ---- trigger status, forced trigger, download ---- */

/* Acquisition phase of an armed capture: 0 before the trigger deadline
 * (the boards are not asked), 2 waiting for the trigger, 1 triggered and
 * filling, 3 done, data ready. A status read that fails on the transport
 * gives 2; once every read for two seconds has failed (the boards no longer
 * answer), 4. */
QUINTARHW_API uint8_t GetTrigStat1(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable);
QUINTARHW_API uint8_t GetTrigStat(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable);

/* Triggers board 0 now, whatever the trigger condition. Over the bridge the
 * register write leaves the host with the next status poll. */
QUINTARHW_API void ForceTrigger1(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable);
QUINTARHW_API void ForceTrigger(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable);

/* Reads the sample memory of every input lane into the sample planes in
 * time order and searches the trigger word's edge from trigPos on.
 * Returns the edge offset, 0 when no edge was found (or no trigger level is
 * used), and -1 when a block read failed: the samples it should have
 * delivered are then zeros and no edge is searched. Writes
 * planeTriggerOffset[0 .. laneCount - 1]: the offset, or 62 without one.
 * abortFlag nonzero: returns 0 and touches nothing. The memory is read in
 * the class the capture start armed the boards in (hw/layout.h ArmedClass:
 * with an external clock or an output lane plainly at every rate and depth);
 * the plane layout is the one hw/layout.h (PerBoardPlaneLayout) decides.
 *   planes           plane 0 of the data set; plane p lies p * 0x40000 further
 *   plane1..plane5   not used
 *   transport        9: the bridge's port handling (port 1)
 *   memVariant       memory-depth index
 *   outputMode       pattern output mode (2 continuous)
 *   podMode          lane modes, 5b + k: only lanes with value 1 are read
 *   laneCount        lane modes used
 *   boards           1, 2 or 4
 *   clockMode, rateCode
 *   planesPerBoard   5
 *   modelCode        board code from detection
 *   planeLengths     24 byte counts, one per plane
 *   triggerSequence  16 levels; the last used level's word is searched
 *   triggerText      16 words x 4 boards x 46 characters
 *   trigPos          start of the edge search
 *   triggerCount     added to the offset for the duration qualifiers
 *   qualifier        0 duration at least, 1 at most, 2 occurrences, 3 off
 *   trigPolarity     1: the edge is the first match after a mismatch
 *   planeTriggerOffset  out, one 32-bit entry per lane
 *   abortFlag        nonzero: return 0 at once */
QUINTARHW_API int32_t EndCapture1(uint8_t *planes, uint8_t *plane1, uint8_t *plane2, uint8_t *plane3,
                                  uint8_t *plane4, uint8_t *plane5, int32_t transport, uint8_t memVariant,
                                  uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable,
                                  uint8_t outputMode, const uint8_t *podMode, uint8_t laneCount, int32_t boards,
                                  uint8_t clockMode, uint8_t rateCode, int32_t planesPerBoard,
                                  uint8_t modelCode, const int32_t *planeLengths,
                                  const uint8_t *triggerSequence, const uint8_t *triggerText, int32_t trigPos,
                                  uint8_t triggerCount, uint8_t qualifier, uint8_t trigPolarity,
                                  int32_t *planeTriggerOffset, uint8_t abortFlag);

/* The worker of EndCapture1: its arguments 7 to 20, the 24 plane
 * addresses, then its arguments 21 to 28. EndCapture1 passes 0xA6 as
 * planesPerBoard with clock mode 0 at rate codes 0 and 1; only then can the
 * per-board layout (planes 6b + k) be written. */
QUINTARHW_API int32_t EndCapture(int32_t transport, uint8_t memVariant, uint16_t port, uint16_t *regAddrTable,
                                 uint8_t *shadowTable, uint8_t outputMode, const uint8_t *podMode,
                                 uint8_t laneCount, int32_t boards, uint8_t clockMode, uint8_t rateCode,
                                 int32_t planesPerBoard, uint8_t modelCode, const int32_t *planeLengths,
                                 uint8_t *const *planes, const uint8_t *triggerSequence,
                                 const uint8_t *triggerText, int32_t trigPos, uint8_t triggerCount,
                                 uint8_t qualifier, uint8_t trigPolarity, int32_t *planeTriggerOffset,
                                 uint8_t abortFlag);

/* ---- transports ---- */

/* Selects a transport explicitly: mode 1 (parallel port, then the bridge),
 * 2 SPP (EPP when the port does not loop back), 4 EPP, 8 raw port access,
 * 9 USB bridge, 0x10 none, 0x20/0x40 EPP with 16/32-bit block reads.
 * A port index of 3 or more with the modes that need a port changes nothing. */
QUINTARHW_API void SetupIO(uint16_t portIndex, uint8_t mode, int32_t *modeResult, uint16_t *portResult,
                           uint16_t *portTable);

/* Parallel ports present: bit 0 0x3BC, bit 1 0x378, bit 2 0x278 (0 without
 * port access). */
QUINTARHW_API uint8_t prt_dect(void);

/* The routines installed where no port may be touched: LAPower does
 * nothing, StartCaptureDLL answers 1. */
QUINTARHW_API void LAPower(void);
QUINTARHW_API uint8_t StartCaptureDLL(void);

#ifdef __cplusplus
}
#endif

#endif
