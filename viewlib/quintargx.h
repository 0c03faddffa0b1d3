/* libquintargx.so: the view library.
 *
 * Timing-row drawing, the state listing, row levels at a cursor, the pattern
 * search and the data file, all working on the sample planes the program
 * owns. Nothing here keeps state between calls or allocates memory that is
 * handed back.
 *
 * Sample planes: one data set is 24 planes of 0x40000 bytes, plane p at
 * p * 0x40000 bytes after plane 0; byte s of a plane is sample s, bit j of it
 * one channel. Every sample read stays inside the data set whose plane 0 is
 * passed; a sample outside it (a negative sample number, or a byte past the
 * 24th plane) reads as 0.
 *
 * Layout code: 0 reads channel n from plane n/8 + n/40 (six planes per
 * board), any other value from plane n/8 (five per board). The arguments
 * are named for the rate code, which selects the layout at 0; the program
 * passes the layout its data set was filled in (0 or 5), which the rate
 * code alone does not tell.
 *
 * The program loads the library by name and calls these functions through
 * pointers typed with decltype of the declarations below.
 */
#ifndef QUINTAR_VIEWLIB_QUINTARGX_H
#define QUINTAR_VIEWLIB_QUINTARGX_H

#include <stdint.h>

#include "platform/dc.h"

/* The library is built with hidden visibility; these are its only exports. */
#define QUINTARGX_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Draws one display row of a timing view.
 *  dc            drawing context; lines use its current pen, texts its font
 *  plane         plane holding the channel (channel rows)
 *  firstSample   sample shown at pixel 0
 *  bit           bit of the channel in its plane, 0..7 (channel rows)
 *  zoom          0..5: 50, 20, 10, 5, 2, 1 pixels per sample;
 *                6..12: 2, 5, 10, 20, 50, 100, 200 samples per pixel
 *  bufferInfo    the data set's column; element 3 is the pixel shift
 *  heightCode    level step S = heightCode + 6
 *  color         colour (0x00BBGGRR) of single pixels set by the call
 *  width         pixels to draw, at most 2800 (more is clamped)
 *  top           y of the row's top
 *  layout        rate code: 0 six planes per board, else five (group rows)
 *  conditionBits mnemonic conditions, byte i + 24e + 6144t
 *  groupBase, groupTopBit, groupChannel  the 30 group tables
 *  rowCode       0..29 a group, 30 and above the channel given by plane/bit
 *  mnemonicChars mnemonic texts, 8 bytes at 2048t + 8e
 *  planes        plane 0 of the data set
 * modelCode, hardwareRecord, stateBlock, stateSymbol, stateColumnHidden,
 * stateValue and stateBits are accepted and not used. */
QUINTARGX_API void DrawLa(QxDc *dc, const uint8_t *plane, int32_t firstSample, int32_t bit,
                          uint8_t zoom, const int32_t *bufferInfo, int8_t heightCode,
                          uint32_t color, int16_t width, int16_t top, uint8_t layout,
                          const uint8_t *modelCode, const int32_t *hardwareRecord,
                          const uint8_t *stateBlock, const uint8_t *conditionBits,
                          const int32_t *stateSymbol, const int32_t *stateColumnHidden,
                          const int32_t *groupBase, const int32_t *groupTopBit,
                          const int32_t *groupChannel, const uint8_t *stateValue,
                          const uint8_t *stateBits, const uint8_t *rowCode,
                          const uint8_t *mnemonicChars, const uint8_t *planes);

/* Decodes 20 samples from firstSample on for the state listing:
 * stateValue (4 bytes per group and line, k + 4g + 120m, least significant
 * first), stateBits ('1'/'0' per member bit, i + 32g + 960m; bits above the
 * top bit untouched) and stateSymbol (g + 30m, mnemonic groups only: the
 * matching entry or 1000). Returns 0. */
QUINTARGX_API int32_t statedraw(uint8_t layout, const uint8_t *modelCode, int32_t firstSample,
                                const int32_t *hardwareRecord, const uint8_t *stateBlock,
                                const uint8_t *conditionBits, int32_t *stateSymbol,
                                const int32_t *stateColumnHidden, const int32_t *groupBase,
                                const int32_t *groupTopBit, const int32_t *groupChannel,
                                uint8_t *stateValue, uint8_t *stateBits, const uint8_t *planes,
                                const uint8_t *plane1, const uint8_t *plane2);

/* Level (0 or 1) of each of the 168 display rows at one sample: group rows
 * and codes naming no channel (190 and above) give 0. Returns 0. */
QUINTARGX_API int32_t GetVbarData(const uint8_t *rowCodes, uint8_t layout, uint8_t modelCode,
                                  const uint8_t *planes, const uint8_t *plane1,
                                  const uint8_t *plane2, const uint8_t *plane3,
                                  const uint8_t *plane4, int32_t sample, uint8_t *levels,
                                  const uint8_t *unusedTable);

/* Searches forwards (direction 0) or backwards from record[cursor] for a
 * sample matching the 40-bit value/don't-care mask of every compared board
 * (four for model codes 10 and 15, two for 7, 9 and 14, else one), wrapping
 * at length - 1. pattern: per board b, words 4b..4b+3 = value D23-D0,
 * value D39-D24, mask D23-D0, mask D39-D24 (mask bit 1 = don't care).
 * *triggerOffset is added to every position read. Writes record[3] = the
 * match or the start, record[4] / record[5] = board 1's D23-D0 / D39-D24 at
 * that position, record[6] = the model code. Returns the model code. */
QUINTARGX_API int32_t SearchVdata(uint8_t layout, uint8_t modelCode, const uint8_t *planes,
                                  const uint8_t *plane1, const uint8_t *plane2,
                                  const uint8_t *plane3, const uint8_t *plane4,
                                  const int32_t *pattern, uint8_t cursor, uint8_t direction,
                                  const int32_t *triggerOffset, int32_t *record, int32_t length);

/* Writes the data file: `length` bytes of each plane, 24 planes for the
 * four-board configurations 10 and 15, else 12; bytes past the data set are
 * written as 0. The file is written through a temporary file in the same
 * folder, flushed and renamed, so a failed save leaves the file that was
 * there. Returns 0 on success, non-zero when the length is negative or the
 * file could not be created or written. */
QUINTARGX_API int32_t vc_savedata(const uint8_t *planes, int32_t length, const char *path,
                                  int32_t config);

/* Reads block `plane` (bytes plane * length onwards) of the data file into
 * destination; a short file leaves the rest of the destination as it was.
 * Returns 0 on success, non-zero (destination untouched) when the file is
 * not a regular file or cannot be opened or positioned. */
QUINTARGX_API int32_t vc_loaddata(uint8_t *destination, int32_t length, const char *path,
                                  int32_t plane);

/* ---- oscilloscope traces: display and measurement ----
 * Traces are 8-bit samples, 0 to 255, drawn with y = the sample value
 * (larger values lower). The fixed-width functions draw columns 0 to 850;
 * lines use the context's current pen, single pixels the given colour. */

/* One pixel per column x = 0..850 at y = buffer[start + x]. */
QUINTARGX_API void SetPixeltest(QxDc *dc, const uint8_t *buffer, int32_t start, uint32_t color);
/* Vertical connectors between neighbouring samples (none for a clipped
 * sample, 2 or less or 253 or more, or a step of at most 1). */
QUINTARGX_API void linedraw(QxDc *dc, const uint8_t *buffer, int32_t start);
/* The step trace of a logic row whose levels are top + sample. */
QUINTARGX_API void linedrawlogic(int32_t top, QxDc *dc, const uint8_t *buffer, int32_t start);
/* Fills the display buffer (24,576 bytes: analogue rows of 1,024 bytes at
 * 0..3072, logic rows at 8192 + 1024j and 16384 + 1024j, 0 for a 1 bit and
 * 12 for a 0 bit) with 851 columns from base + offset + *startPosition;
 * channels 3 and 4 and logic stream 2 only for model codes 29, 35, 39, 43. */
QUINTARGX_API void buffer2display(const uint8_t *base, uint8_t model, int32_t channel1,
                                  int32_t channel2, int32_t channel3, int32_t channel4,
                                  int32_t logic1, int32_t logic2, uint8_t *display,
                                  const int32_t *startPosition);
/* The dotted grid of the trace window. */
QUINTARGX_API void Grid(QxDc *dc, uint32_t color, int16_t width);
/* The zoomed trace of channel 0..3 (zoom index as for DrawLa; above 12 the
 * line flag is the compression factor). zoom: five work areas of 2,000
 * bytes (channels 0..3, then the maximum area); offsets: elements 0..2 the
 * start offsets (channels 0 and 1, 2, 3), element 3 a pixel shift. The
 * width is clamped to what the work areas hold (1,948 magnified, else
 * 1,999). */
QUINTARGX_API void Drawzoom(uint8_t channel, QxDc *dc, const uint8_t *base, uint8_t *zoom,
                            uint8_t zoomIndex, const int32_t *offsets, int32_t extra,
                            uint32_t color, uint8_t lineFlag, int16_t width);
/* The X-Y figure of 512 points of the channels channels[0] (x) and
 * channels[1] (y) from the zoom work areas, offset by the low 16 bits of
 * their offsets elements. */
QUINTARGX_API void DrawXY(QxDc *dc, const uint8_t *channels, const uint8_t *zoom,
                          const int32_t *offsets, uint32_t color);
/* (1, 2, 1) / 4 smoothing in place of elements 1..length (each buffer holds
 * length + 2 bytes); buffers 3 and 4 only for model codes 29, 35, 39, 43. */
QUINTARGX_API void Filter(uint8_t *buffer1, uint8_t *buffer2, uint8_t *buffer3, uint8_t *buffer4,
                          int32_t length, uint8_t model);
/* Measures `length` samples from buffer + start against the reference level
 * and the threshold into the 13-element record (0 255 - minimum, 1 255 -
 * maximum, 2 255 - mean, 3 peak to peak, 4 mean distance from the
 * reference, 5 the same over the last period or -1, 6 fall time or -1,
 * 7 rise time or -1, 8 low phase, 9 high phase, 10 period, 12 middle
 * level). Fields 5 to 10 only when the peak to peak exceeds 10; nothing
 * for a length of 0. */
QUINTARGX_API void TestAd(const uint8_t *buffer, int32_t start, int16_t reference, uint8_t threshold,
                          int16_t *record, int32_t length);

/* ---- oscilloscope boards (an older board family on the bridge or a
 * parallel port). hardwareRecord: the caller's 32-bit record; stateBlock:
 * the caller's 8,478,720-byte state block. FindHardware must run first: it
 * installs the port routines. */

/* Searches the bridge, then the parallel ports 0x3BC, 0x378, 0x278; powers
 * and initialises the board and sets the model code (27 to 43).
 * *result = the code when a board answered, else 0. osFlag 2: no port is
 * touched (USB only). Returns 0xFB00 + the code. */
QUINTARGX_API int32_t FindHardware(uint8_t *result, int32_t *hardwareRecord, uint8_t *stateBlock,
                                   int32_t osFlag);

/* 1 when the data port at portBase reads back 0x55 and 0xAA, else 0. */
QUINTARGX_API uint8_t FindPort(int32_t portBase);

/* Sets (PowerOn) or clears (PowerOff) control bit 2, then waits 50 ms. */
QUINTARGX_API void PowerOn(int32_t *hardwareRecord, uint8_t *stateBlock);
QUINTARGX_API void PowerOff(int32_t *hardwareRecord, uint8_t *stateBlock);

/* The 34 arguments of a start, a status poll and a finish: six sample
 * buffers (used at timebase 8 and above; below, the state block's six
 * internal buffers), record length, counter mode, model code, the two
 * records, the volts/div codes, timebase index 0-37, trigger source (0-7 a
 * channel, 36/37 the logic pattern, else a raw trigger word), the slope
 * bytes, the eight trigger values, the four level bytes, coupling codes,
 * probe factors, trigger delay, channel positions, clock mode, channel
 * enables and a last argument: unused by capture, the output record (offsets
 * in elements 0-7 and 36-39) for GetTrigStat and EndCapture. */
#define QUINTARGX_CAPTURE_ARGUMENTS                                                                 \
    uint8_t *buffer1, uint8_t *buffer2, uint8_t *buffer3, uint8_t *buffer4, uint8_t *buffer5,       \
        uint8_t *buffer6, int32_t recordLength, uint8_t counterMode, uint8_t modelCode,             \
        int32_t *hardwareRecord, uint8_t *stateBlock, const uint8_t *voltsDiv, int32_t timebase,    \
        int32_t triggerSource, const uint8_t *triggerSlope, int32_t trigger16, int32_t trigger17,   \
        int32_t trigger18, int32_t trigger19, int32_t trigger20, int32_t trigger21,                 \
        int32_t trigger22, int32_t trigger23, uint8_t level0, uint8_t level1, uint8_t level2,       \
        uint8_t level3, const uint8_t *coupling, const uint8_t *probe, int32_t triggerDelay,        \
        const int32_t *position, int32_t clockMode, const uint8_t *channelEnable

/* Starts one acquisition (calibrating first when due); returns the tick
 * count it read for the status deadline. */
QUINTARGX_API int32_t capture(QUINTARGX_CAPTURE_ARGUMENTS, int32_t unused);

/* 0 not yet (or a test mode), 2 waiting, 3 the first flag set, 6 record
 * complete, 8 one repetitive acquisition added. */
QUINTARGX_API uint8_t GetTrigStat(QUINTARGX_CAPTURE_ARGUMENTS, int32_t *outputRecord);

/* Reads the record and writes the trigger point's display offset; returns
 * the ready value at once when a repetitive record was completed. */
QUINTARGX_API int32_t EndCapture(QUINTARGX_CAPTURE_ARGUMENTS, int32_t *outputRecord);

/* Forces the trigger of the armed units. */
QUINTARGX_API void ForceTrigger(int32_t *hardwareRecord, uint8_t *stateBlock);

#ifdef __cplusplus
}
#endif

#endif
