// The three transport routines every board access goes through, the
// transport mode and the process-wide choices of the board search.
//
// Everything declared in the internal headers of hw/ (transport*.h,
// registers.h) is visible outside the library only so that the library's
// own tests can drive it; the program uses quintarhw.h alone.
//
// The transport module (transport.cpp, transport_lpt.cpp, transport_usb.cpp)
// is also the bridge and port code of libquintargx.so; it holds no export.
#pragma once

#include <cstdint>

// The library's own exports; the view library's copy of the module does not
// see them (it has same-named exports of its own).
#if !defined(QUINTAR_TRANSPORT_PRIVATE)
#include "hw/quintarhw.h"
#endif

// libquintargx.so compiles the transport module (transport*.cpp) as its own
// private copy: there every name of the module stays hidden, so that each
// library keeps its own device handle and queue and neither can bind to the
// other's.
#if defined(QUINTAR_TRANSPORT_PRIVATE)
#define QUINTARHW_INTERNAL __attribute__((visibility("hidden")))
#else
#define QUINTARHW_INTERNAL __attribute__((visibility("default")))
#endif

namespace quintar::hw {

// port: the board's parallel-port base (ignored by the bridge); reg: an entry
// of the register address table, or an I/O port number for raw port access.
using WriteRegFn = void (*)(uint16_t port, uint16_t reg, uint8_t value);
using ReadRegFn = uint8_t (*)(uint16_t port, uint16_t reg);
using BlockReadFn = void (*)(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest);

// ioMode values.
enum TransportMode : uint8_t {
    kModeRequest = 0x01,  // SetupIO only: parallel port, then the bridge
    kModeSpp = 0x02,
    kModeEpp = 0x04,
    kModeRaw = 0x08,
    kModeUsb = 0x09,
    kModeNone = 0x10,
    kModeEpp16 = 0x20,
    kModeEpp32 = 0x40,
};

// driverKind values (also the platform family handed to FindBoard1).
enum DriverKind : int32_t {
    kDriverVendor = 1,      // "\\.\Geneusb%d"
    kDriverStillImage = 2,  // "\\.\Usbscan%d"; no I/O port may be touched
};

// The routine sets the slots can hold.
enum class Routines { Spp, Epp, Epp16, Epp32, Raw, Usb, None, NoPort };

QUINTARHW_INTERNAL extern WriteRegFn writeRegFn;
QUINTARHW_INTERNAL extern ReadRegFn readRegFn;
QUINTARHW_INTERNAL extern BlockReadFn blockReadFn;
QUINTARHW_INTERNAL extern uint8_t ioMode;
QUINTARHW_INTERNAL extern int32_t driverKind;
QUINTARHW_INTERNAL extern uint8_t directBoard;
// Set by a transport routine whose transfer failed, which only the bridge
// can tell: a register read whose requests failed (it answers 0xFF, like a
// register that reads 0xFF), a block read that failed or delivered fewer
// bytes than asked. Never cleared by the routines: a caller that checks an
// access clears it first.
QUINTARHW_INTERNAL extern bool transferFailed;

// Fills the three slots (ioMode is the caller's).
QUINTARHW_INTERNAL void InstallRoutines(Routines set);
// The set now in the slots (for tests).
QUINTARHW_INTERNAL Routines InstalledRoutines();

// Sends the register writes queued for the bridge when the bridge routines
// are installed; nothing on the parallel port, where writes are not queued.
QUINTARHW_INTERNAL void FlushWrites();

// Bus address of a register entry: board k, register offset n gives
// 0x20 + 16k + n.
constexpr uint8_t BusAddress(uint16_t reg) {
    return static_cast<uint8_t>((reg & 0x0F) + 0x20 + (reg >> 6));
}

// The "none" routines: writes and block reads do nothing, reads give 0.
QUINTARHW_INTERNAL void NullWrite(uint16_t port, uint16_t reg, uint8_t value);
QUINTARHW_INTERNAL uint8_t NullRead(uint16_t port, uint16_t reg);
QUINTARHW_INTERNAL void NullBlockRead(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest);
// The routines where no port may be touched: reads give 1.
QUINTARHW_INTERNAL void NoPortWrite(uint16_t port, uint16_t reg, uint8_t value);
QUINTARHW_INTERNAL uint8_t NoPortRead(uint16_t port, uint16_t reg);
QUINTARHW_INTERNAL void NoPortBlockRead(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest);

}  // namespace quintar::hw
