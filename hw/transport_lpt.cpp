// Parallel-port transport.
//
// Port access: every byte the library moves to or from an I/O port goes
// through LptIn() and LptOut(), and they move nothing unless the platform
// says that this process may drive the ports (qsys::PortsAvailable(): a
// device back end with ports, such as the simulator, or port permission
// granted by ioperm). Without it no port I/O is attempted at all: reads
// answer 0xFF, as an absent port does, and writes are dropped; prt_dect
// reports no port. On top of that, the board search installs the no-port
// routines on the USB-only family, as it always did.
#include "hw/transport_lpt.h"

#include "platform/device.h"

namespace quintar::hw {
namespace {

uint8_t In(uint16_t port) {
    return LptIn(port);
}

void Out(uint16_t port, uint8_t value) {
    LptOut(port, value);
}

// SPP: each byte is written twice in a row; the second write is the only
// timing margin of the cycle.
void Out2(uint16_t port, uint8_t value) {
    Out(port, value);
    Out(port, value);
}

// Control register values of the SPP cycles: 0xC5 idle (write direction),
// 0xCD address strobe, 0xC7 data strobe, 0xE6 data lines in and data strobe
// (read), 0xE4 data lines in without strobe.
constexpr uint8_t kIdle = 0xC5;
constexpr uint8_t kAddrStrobe = 0xCD;
constexpr uint8_t kWriteStrobe = 0xC7;
constexpr uint8_t kReadStrobe = 0xE6;
constexpr uint8_t kReadRelease = 0xE4;

uint16_t Data(uint16_t port) {
    return port;
}
uint16_t Control(uint16_t port) {
    return static_cast<uint16_t>(port + 2);
}
uint16_t EppAddress(uint16_t port) {
    return static_cast<uint16_t>(port + 3);
}
uint16_t EppData(uint16_t port) {
    return static_cast<uint16_t>(port + 4);
}

// Wide EPP reads address board k, register n as n + 16k.
uint8_t WideAddress(uint16_t reg) {
    return static_cast<uint8_t>((reg & 0x3F) | (((reg >> 8) & 0x0C) << 2));
}

void EppWideRead(uint16_t port, uint16_t reg, uint32_t bytes, uint8_t *dest) {
    Out(Control(port), 0x04);
    Out(Control(port), 0x0F);
    Out(Control(port), 0x00);
    Out(EppAddress(port), WideAddress(reg));
    // One string input from the EPP data register; the platform moves bytes,
    // and a wide input of the port is that many byte cycles.
    for (uint32_t i = 0; i < bytes; ++i) dest[i] = In(EppData(port));
    Out(Control(port), 0x00);
    Out(Control(port), 0x0B);
    Out(Control(port), 0x00);
}

}  // namespace

bool PortAccessAllowed() {
    return qsys::PortsAvailable();
}

uint8_t LptIn(uint16_t port) {
    return PortAccessAllowed() ? qsys::PortIn(port) : 0xFF;
}

void LptOut(uint16_t port, uint8_t value) {
    if (PortAccessAllowed()) qsys::PortOut(port, value);
}

// ------------------------------------------------------------------- SPP

void SppWriteReg(uint16_t port, uint16_t reg, uint8_t value) {
    Out2(Data(port), LptWriteAddress(reg));
    Out2(Control(port), kIdle);
    Out2(Control(port), kAddrStrobe);
    Out2(Control(port), kIdle);
    Out2(Data(port), value);
    Out2(Control(port), kWriteStrobe);
    Out2(Control(port), kIdle);
}

uint8_t SppReadReg(uint16_t port, uint16_t reg) {
    Out2(Data(port), BusAddress(reg));
    Out2(Control(port), kIdle);
    Out2(Control(port), kAddrStrobe);
    Out2(Control(port), kIdle);
    Out2(Control(port), kReadStrobe);
    In(Data(port));
    const uint8_t value = In(Data(port));
    Out2(Control(port), kIdle);
    return value;
}

// One address cycle, then data strobes only. The first byte stored is read
// before the first strobe (the data lines still read back the address);
// every later byte is the one strobed at the end of the step before.
void SppBlockRead(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest) {
    Out(Data(port), BusAddress(reg));
    Out(Control(port), kAddrStrobe);
    Out(Control(port), kIdle);
    for (int32_t i = 0; i < count; ++i) {
        dest[i] = In(Data(port));
        Out(Control(port), kReadRelease);
        Out(Control(port), kReadStrobe);
    }
    Out(Control(port), kIdle);
}

// ------------------------------------------------------------------- EPP

void EppWriteReg(uint16_t port, uint16_t reg, uint8_t value) {
    Out(EppAddress(port), LptWriteAddress(reg));
    Out(EppData(port), value);
}

uint8_t EppReadReg(uint16_t port, uint16_t reg) {
    Out(EppAddress(port), BusAddress(reg));
    return In(EppData(port));
}

// A count below 1 reads nothing (the callers always ask for at least one).
void EppBlockRead(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest) {
    Out(EppAddress(port), BusAddress(reg));
    for (int32_t i = 0; i < count; ++i) dest[i] = In(EppData(port));
}

// The word count is 16 bits wide: counts of 65536 bytes or more are not
// supported (the count wraps).
void EppBlockRead16(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest) {
    const uint16_t words = static_cast<uint16_t>(count / 2);
    EppWideRead(port, reg, static_cast<uint32_t>(words) * 2, dest);
}

void EppBlockRead32(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest) {
    const uint16_t words = static_cast<uint16_t>(count / 4);
    EppWideRead(port, reg, static_cast<uint32_t>(words) * 4, dest);
}

// ------------------------------------------------------------------- raw

void PortWriteDirect(uint16_t, uint16_t reg, uint8_t value) {
    Out(reg, value);
}

uint8_t PortReadDirect(uint16_t, uint16_t reg) {
    return In(reg);
}

void PortBlockReadDirect(uint16_t, uint16_t reg, int32_t count, uint8_t *dest) {
    for (int32_t i = 0; i < count; ++i) dest[i] = In(reg);
}

// -------------------------------------------------------------- loopback

bool PortLoopbackTest(uint16_t port) {
    constexpr uint16_t kReg1Board0 = 1;  // bus address 0x21
    int passes = 0;
    for (int trial = 0; trial < 4; ++trial) {
        writeRegFn(port, kReg1Board0, 0);
        const bool low = (readRegFn(port, kReg1Board0) & 0x02) == 0;
        writeRegFn(port, kReg1Board0, 1);
        const bool high = (readRegFn(port, kReg1Board0) & 0x02) != 0;
        if (low && high) ++passes;
    }
    return passes == 4;
}

}  // namespace quintar::hw
