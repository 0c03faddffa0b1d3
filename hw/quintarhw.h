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
