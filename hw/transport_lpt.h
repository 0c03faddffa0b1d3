// Parallel-port transport: SPP cycles, EPP cycles and raw port access.
//
// Port registers: data at port + 0, control at port + 2, EPP address at
// port + 3, EPP data at port + 4.
#pragma once

#include <cstdint>

#include "hw/transport.h"

namespace quintar::hw {

QUINTARHW_INTERNAL void SppWriteReg(uint16_t port, uint16_t reg, uint8_t value);
QUINTARHW_INTERNAL uint8_t SppReadReg(uint16_t port, uint16_t reg);
QUINTARHW_INTERNAL void SppBlockRead(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest);

QUINTARHW_INTERNAL void EppWriteReg(uint16_t port, uint16_t reg, uint8_t value);
QUINTARHW_INTERNAL uint8_t EppReadReg(uint16_t port, uint16_t reg);
QUINTARHW_INTERNAL void EppBlockRead(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest);
QUINTARHW_INTERNAL void EppBlockRead16(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest);
QUINTARHW_INTERNAL void EppBlockRead32(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest);

// Raw port access: `reg` is the I/O port number, `port` is ignored.
QUINTARHW_INTERNAL void PortWriteDirect(uint16_t port, uint16_t reg, uint8_t value);
QUINTARHW_INTERNAL uint8_t PortReadDirect(uint16_t port, uint16_t reg);
QUINTARHW_INTERNAL void PortBlockReadDirect(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest);

// Bus address the two write routines send: the low 8 bits of the entry
// unchanged when it has bit 6 or 7 set (the direct configuration addresses),
// else the bus address of the entry.
constexpr uint8_t LptWriteAddress(uint16_t reg) {
    return (reg & 0xC0) != 0 ? static_cast<uint8_t>(reg) : BusAddress(reg);
}

// Whether the library may drive I/O ports at all (see transport_lpt.cpp),
// and the only two calls through which it does.
QUINTARHW_INTERNAL bool PortAccessAllowed();
QUINTARHW_INTERNAL uint8_t LptIn(uint16_t port);
QUINTARHW_INTERNAL void LptOut(uint16_t port, uint8_t value);

// Register loopback test on register 1 of board 0 (bus address 0x21)
// through the installed routines: four trials; true when all pass.
QUINTARHW_INTERNAL bool PortLoopbackTest(uint16_t port);

}  // namespace quintar::hw
