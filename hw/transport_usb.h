// USB bridge transport: opening and identifying the bridge, its requests,
// the queue of register writes, single reads and bulk transfers.
#pragma once

#include <cstdint>

#include "hw/transport.h"
#include "platform/device.h"

namespace quintar::hw {

// Bridge requests (the request code of the register block).
enum BridgeRequest : uint8_t {
    kReqBulkSetup = 0x82,  // write 8: announces the next bulk chunk
    kReqAddress = 0x83,    // write 1-64: one bus address, or (address, value) pairs
    kReqData = 0x84,       // read 1: the register last addressed
    kReqStatus = 0x86,     // read 1: bit 4 = the board's loopback line
    kReqDataLine = 0x88,   // write 1: drives the line the board loops back
    kReqIndexed = 0x8C,    // write 1 with the index field
    kReqState = 0x8E,      // read 1: bit 3 set = full-speed link
};

inline constexpr uint32_t kUsbQueueSize = 1000000;
inline constexpr uint32_t kUsbPacket = 64;          // bytes per 0x83 packet
inline constexpr uint32_t kBulkChunk = 61440;       // bytes per bulk chunk
inline constexpr uint8_t kPauseAddress = 0xF0;      // queued for a read of register 0
inline constexpr int kDeviceNameLast = 126;         // device names 0 to 126

struct BridgeIdentity {
    uint16_t vendor;
    uint16_t product;
};
// The bridges, in the order the board search tries them.
inline constexpr int kBridgeIdentityCount = 13;
QUINTARHW_INTERNAL extern const BridgeIdentity kBridgeIdentities[kBridgeIdentityCount];

// The 8-byte record of request 0x82.
struct BulkSetup {
    uint8_t direction = 0;  // 1 host to board, 0 board to host
    uint8_t value = 0;
    uint32_t length = 0;
    void Encode(uint8_t out[8]) const;
};

QUINTARHW_INTERNAL extern qsys::Handle deviceHandle;
QUINTARHW_INTERNAL extern qsys::IoBlock registerBlock;
QUINTARHW_INTERNAL extern uint8_t usbQueue[kUsbQueueSize];
QUINTARHW_INTERNAL extern uint32_t usbQueueLen;
// Bytes the driver reported for the last bulk transfer, over all its chunks.
QUINTARHW_INTERNAL extern uint32_t usbBulkDone;

// Opening and identity.
QUINTARHW_INTERNAL uint8_t UsbOpenDevice(uint16_t vendor, uint16_t product, int32_t *kind);
QUINTARHW_INTERNAL int32_t UsbMatchIds(uint16_t vendor, uint16_t product, int32_t *kind);
QUINTARHW_INTERNAL void UsbCloseDevice();
QUINTARHW_INTERNAL bool UsbDeviceOpen();

// Requests.
QUINTARHW_INTERNAL bool UsbReadRequest(uint8_t code, uint8_t length, void *buffer);
QUINTARHW_INTERNAL bool UsbWriteRequest(uint8_t code, uint8_t length, const void *buffer);
QUINTARHW_INTERNAL bool UsbWriteRequestIndexed(uint8_t code, uint32_t index, uint8_t length, const void *buffer);
QUINTARHW_INTERNAL bool UsbWriteData(uint8_t value);
QUINTARHW_INTERNAL bool UsbWriteAddress(uint8_t address);
QUINTARHW_INTERNAL bool UsbWriteIndexed(uint32_t index, uint8_t value);
QUINTARHW_INTERNAL int32_t UsbReadStatus();  // 0-255, -1 on failure
QUINTARHW_INTERNAL int32_t UsbReadData();    // 0-255, -1 on failure
QUINTARHW_INTERNAL uint8_t UsbGetSpeed(int32_t *speed);  // speed 1 full, 2 high
QUINTARHW_INTERNAL bool UsbWriteStream(const uint8_t *bytes, uint32_t length);

// Bulk transfers in chunks of 61440 bytes, each announced by request 0x82.
QUINTARHW_INTERNAL int32_t UsbBulkRead(uint8_t *buffer, uint32_t length, uint8_t value);
QUINTARHW_INTERNAL int32_t UsbBulkWrite(const uint8_t *buffer, uint32_t length, uint8_t value);
QUINTARHW_INTERNAL int32_t UsbBulkReadChunks(uint8_t *buffer, uint32_t length, BulkSetup *setup);
QUINTARHW_INTERNAL int32_t UsbBulkWriteChunks(const uint8_t *buffer, uint32_t length, BulkSetup *setup);

// The queue. Appending never overflows it: a full queue is flushed first.
QUINTARHW_INTERNAL void UsbQueuePair(uint8_t address, uint8_t value);
QUINTARHW_INTERNAL void UsbQueueByte(uint8_t value);
QUINTARHW_INTERNAL uint8_t UsbFlushQueue();

// Transport routines (the port argument is ignored).
QUINTARHW_INTERNAL void UsbWriteReg(uint16_t port, uint16_t reg, uint8_t value);
QUINTARHW_INTERNAL uint8_t UsbReadReg(uint16_t port, uint16_t reg);
QUINTARHW_INTERNAL void UsbBlockRead(uint16_t port, uint16_t reg, int32_t count, uint8_t *dest);

// Bus address UsbWriteReg queues: the eight direct configuration addresses
// pass unchanged, everything else is a register entry.
constexpr uint8_t UsbWriteAddressOf(uint16_t reg) {
    switch (reg) {
    case 0xB0: case 0xB1: case 0xC0: case 0xC1:
    case 0xD0: case 0xD1: case 0xE0: case 0xE1:
        return static_cast<uint8_t>(reg);
    default:
        return BusAddress(reg);
    }
}

// The board test behind the bridge: the line of request 0x88 must come back
// in status bit 4, high and then low.
QUINTARHW_INTERNAL bool UsbBoardLoopback();

// Tries the bridge identities in order from `first` on; the first identity
// that opens a device is the only one used, and the board test is run on it.
// The device stays open in both outcomes after opening; the caller decides.
enum class BridgeSearch { NoDevice, Passed, Failed };
QUINTARHW_INTERNAL BridgeSearch UsbFindBridge(int first);

}  // namespace quintar::hw
