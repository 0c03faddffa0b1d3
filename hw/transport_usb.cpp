// USB bridge transport.
#include "hw/transport_usb.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quintar::hw {

// Reaches the board through a USB bridge driver: a device is opened by numbered name and matched
// by its ids, and all later traffic goes through the one handle kept here. Register writes are
// only appended to a queue, while a register or block read first flushes that queue, so the board
// sees writes and reads in program order. Small requests share one register block, and bulk data
// moves in chunks that are each announced by a small request. Failed reads are recorded in
// transferFailed, since the read routines have no error result of their own.
const BridgeIdentity kBridgeIdentities[kBridgeIdentityCount] = {
    {0x05E3, 0x013C}, {0x05E3, 0x0185}, {0x05E3, 0x0181}, {0x05E3, 0x0180}, {0x05E3, 0x0182},
    {0x05E3, 0x0183}, {0x05E3, 0x0184}, {0x05E3, 0x0186}, {0x05E3, 0x0187}, {0x05E3, 0x0188},
    {0x05E3, 0x0189}, {0x3195, 0x0020}, {0x0010, 0x0100},
};

qsys::Handle deviceHandle = qsys::INVALID_HANDLE_VALUE;
// Shared by all requests: code and length are set again before each driver call, while index keeps
// the value last stored in it.
qsys::IoBlock registerBlock;
uint8_t usbQueue[kUsbQueueSize];
uint32_t usbQueueLen = 0;
uint32_t usbBulkDone = 0;

// The length goes out low byte first whatever the host's byte order: 61440 (0xF000) becomes 00 F0
// 00 00 in bytes 4 to 7.
void BulkSetup::Encode(uint8_t out[8]) const {
    out[0] = direction;
    out[1] = 0;
    out[2] = value;
    out[3] = 0;
    out[4] = static_cast<uint8_t>(length);
    out[5] = static_cast<uint8_t>(length >> 8);
    out[6] = static_cast<uint8_t>(length >> 16);
    out[7] = static_cast<uint8_t>(length >> 24);
}

// ---------------------------------------------------------------- opening

bool UsbDeviceOpen() {
    return deviceHandle != qsys::INVALID_HANDLE_VALUE;
}

// At most one device is open: one left open by an earlier search is closed
// first, so that a repeated search does not leak it.
uint8_t UsbOpenDevice(uint16_t vendor, uint16_t product, int32_t *kind) {
    UsbCloseDevice();
    const bool stillImage = kind != nullptr && *kind == kDriverStillImage;
    char name[32];
    // Device numbers can have gaps, so a name that does not open is skipped and does not end the
    // search.
    for (int i = 0; i <= kDeviceNameLast; ++i) {
        std::snprintf(name, sizeof name, stillImage ? "\\\\.\\Usbscan%d" : "\\\\.\\Geneusb%d", i);
        const qsys::Handle h = qsys::CreateFile(name);
        if (h == qsys::INVALID_HANDLE_VALUE) continue;
        // Stored before the match because UsbMatchIds queries through the shared handle, not
        // through a parameter.
        deviceHandle = h;
        if (UsbMatchIds(vendor, product, kind) != 0) return 1;
        qsys::CloseHandle(h);
        // Without this reset, UsbDeviceOpen would report the closed handle as open once the names
        // run out.
        deviceHandle = qsys::INVALID_HANDLE_VALUE;
    }
    return 0;
}

// The driver call's own result is not looked at: a failed call leaves the
// cleared fields, which fail the comparison.
int32_t UsbMatchIds(uint16_t vendor, uint16_t product, int32_t *kind) {
    uint32_t returned = 0;
    if (kind != nullptr && *kind == kDriverStillImage) {
        // With the still-image driver, a pair of zeros matches whatever device was opened; the
        // other driver has no such wildcard.
        if (vendor == 0 && product == 0) return 1;
        qsys::UsbDeviceIds ids;
        qsys::DeviceIoControl(deviceHandle, qsys::IOCTL_GET_DEVICE_IDS, &ids, sizeof ids, &ids, sizeof ids,
                              &returned);
        return ids.vendor == vendor && ids.product == product ? 1 : 0;
    }
    uint8_t desc[qsys::kUsbDeviceDescriptorSize] = {};
    qsys::DeviceIoControl(deviceHandle, qsys::IOCTL_GENEUSB_DESCRIPTOR, nullptr, 0, desc, sizeof desc, &returned);
    // Descriptor words are stored low byte first: bytes E3 05 give 0x05E3.
    const uint16_t v = static_cast<uint16_t>(desc[qsys::kUsbDescriptorVendorOffset] |
                                             desc[qsys::kUsbDescriptorVendorOffset + 1] << 8);
    const uint16_t p = static_cast<uint16_t>(desc[qsys::kUsbDescriptorProductOffset] |
                                             desc[qsys::kUsbDescriptorProductOffset + 1] << 8);
    return v == vendor && p == product ? 1 : 0;
}

// Register writes still queued belong to the device being closed; they are
// dropped with it rather than sent to the next device opened.
void UsbCloseDevice() {
    if (deviceHandle != qsys::INVALID_HANDLE_VALUE) qsys::CloseHandle(deviceHandle);
    deviceHandle = qsys::INVALID_HANDLE_VALUE;
    usbQueueLen = 0;
}

// --------------------------------------------------------------- requests

bool UsbReadRequest(uint8_t code, uint8_t length, void *buffer) {
    registerBlock.code = code;
    registerBlock.length = length;
    uint32_t returned = 0;
    return qsys::DeviceIoControl(deviceHandle, qsys::IOCTL_READ_REGISTERS, &registerBlock, sizeof registerBlock,
                                 buffer, length, &returned);
}

bool UsbWriteRequest(uint8_t code, uint8_t length, const void *buffer) {
    registerBlock.code = code;
    registerBlock.length = length;
    uint32_t returned = 0;
    // The payload travels as the extra last argument; the output buffer stays empty because a
    // write returns no data.
    return qsys::DeviceIoControl(deviceHandle, qsys::IOCTL_WRITE_REGISTERS, &registerBlock, sizeof registerBlock,
                                 nullptr, 0, &returned, buffer);
}

bool UsbWriteRequestIndexed(uint8_t code, uint32_t index, uint8_t length, const void *buffer) {
    // Must be set before the call below, which hands the whole block to the driver.
    registerBlock.index = index;
    return UsbWriteRequest(code, length, buffer);
}

bool UsbWriteData(uint8_t value) {
    return UsbWriteRequest(kReqDataLine, 1, &value);
}

bool UsbWriteAddress(uint8_t address) {
    return UsbWriteRequest(kReqAddress, 1, &address);
}

bool UsbWriteIndexed(uint32_t index, uint8_t value) {
    return UsbWriteRequestIndexed(kReqIndexed, index, 1, &value);
}

// The result is wider than a byte so that -1 stays distinct from a valid 0xFF.
int32_t UsbReadStatus() {
    uint8_t b = 0;
    return UsbReadRequest(kReqStatus, 1, &b) ? b : -1;
}

int32_t UsbReadData() {
    uint8_t b = 0;
    return UsbReadRequest(kReqData, 1, &b) ? b : -1;
}

// Returns 0 and leaves *speed untouched when the request fails; a null speed is accepted.
uint8_t UsbGetSpeed(int32_t *speed) {
    uint8_t b = 0;
    if (!UsbReadRequest(kReqState, 1, &b)) return 0;
    if (speed != nullptr) *speed = (b & 0x08) ? 1 : 2;
    return 1;
}

bool UsbWriteStream(const uint8_t *bytes, uint32_t length) {
    // Anything past 64 bytes is cut off, not sent in a further packet, so longer data must be
    // split by the caller as UsbFlushQueue does.
    return UsbWriteRequest(kReqAddress, static_cast<uint8_t>(std::min(length, kUsbPacket)), bytes);
}

// ------------------------------------------------------------------- bulk

namespace {

// Splits a transfer into announced chunks: 100000 bytes go as 61440 and then 38560. The end test
// comes last, so a length of 0 still sends one setup record and one empty transfer. The caller's
// setup->length is overwritten and ends as the size of the last chunk tried.
template <class Buffer, class Transfer>
int32_t Chunks(Buffer buffer, uint32_t length, BulkSetup *setup, Transfer transfer) {
    uint32_t left = length;
    int32_t result = 0;
    usbBulkDone = 0;
    for (;;) {
        const uint32_t chunk = std::min(left, kBulkChunk);
        setup->length = chunk;
        uint8_t record[8];
        setup->Encode(record);
        if (!UsbWriteRequest(kReqBulkSetup, sizeof record, record)) return 0;
        uint32_t done = 0;
        if (!transfer(deviceHandle, buffer, chunk, &done)) return 0;
        // Sums what the driver reports, not what was asked for, which lets UsbBlockRead notice a
        // short transfer. After a failure it holds the bytes of the chunks completed before.
        usbBulkDone += done;
        result = 1;
        buffer += chunk;
        left -= chunk;
        if (left == 0) return result;
    }
}

}  // namespace

// The byte count the driver reports is not compared with the request.
int32_t UsbBulkReadChunks(uint8_t *buffer, uint32_t length, BulkSetup *setup) {
    return Chunks(buffer, length, setup, [](qsys::Handle h, uint8_t *p, uint32_t n, uint32_t *done) {
        return qsys::ReadFile(h, p, n, done);
    });
}

int32_t UsbBulkWriteChunks(const uint8_t *buffer, uint32_t length, BulkSetup *setup) {
    return Chunks(buffer, length, setup, [](qsys::Handle h, const uint8_t *p, uint32_t n, uint32_t *done) {
        return qsys::WriteFile(h, p, n, done);
    });
}

int32_t UsbBulkRead(uint8_t *buffer, uint32_t length, uint8_t value) {
    BulkSetup setup;
    setup.direction = 0;
    setup.value = value;
    return UsbBulkReadChunks(buffer, length, &setup);
}

int32_t UsbBulkWrite(const uint8_t *buffer, uint32_t length, uint8_t value) {
    BulkSetup setup;
    setup.direction = 1;
    setup.value = value;
    return UsbBulkWriteChunks(buffer, length, &setup);
}

// ------------------------------------------------------------------ queue

void UsbQueuePair(uint8_t address, uint8_t value) {
    if (usbQueueLen + 2 > kUsbQueueSize) UsbFlushQueue();
    usbQueue[usbQueueLen++] = address;
    usbQueue[usbQueueLen++] = value;
}

// Packets hold 64 bytes, an even number, so queued pairs stay whole within a packet only while
// single bytes are added in even numbers.
void UsbQueueByte(uint8_t value) {
    if (usbQueueLen + 1 > kUsbQueueSize) UsbFlushQueue();
    usbQueue[usbQueueLen++] = value;
}

// Full packets while more than one packet remains, then the rest in one.
// Request failures are ignored.
uint8_t UsbFlushQueue() {
    uint32_t sent = 0;
    // The strict comparison leaves a last full packet to the line after the loop: 128 bytes go as
    // 64 and 64, 130 as 64, 64 and 2.
    while (usbQueueLen - sent > kUsbPacket) {
        UsbWriteStream(usbQueue + sent, kUsbPacket);
        sent += kUsbPacket;
    }
    if (usbQueueLen > sent) UsbWriteStream(usbQueue + sent, usbQueueLen - sent);
    usbQueueLen = 0;
    return 1;
}

// ------------------------------------------------------ transport routines

void UsbWriteReg(uint16_t, uint16_t reg, uint8_t value) {
    UsbQueuePair(UsbWriteAddressOf(reg), value);
}

// Register 0 of a board is read only to pass time: it costs one queued pause
// pair and answers 0. A failed read answers 0xFF.
uint8_t UsbReadReg(uint16_t, uint16_t reg) {
    const uint8_t address = BusAddress(reg);
    if ((address & 0x0F) == 0) {
        // Queued, not sent at once, so the pause keeps its place among the register writes around
        // it.
        UsbQueuePair(kPauseAddress, 0x00);
        return 0;
    }
    // Queued writes must go out before the address is set: they use the same request code, and the
    // read must see their effect.
    UsbFlushQueue();
    const bool addressed = UsbWriteAddress(address);
    const int32_t v = UsbReadData();
    // 0xFF is also a valid register value, so this flag is what tells a failure apart. It is only
    // set here, not cleared.
    if (!addressed || v < 0) transferFailed = true;
    return v < 0 ? 0xFF : static_cast<uint8_t>(v);
}

void UsbBlockRead(uint16_t, uint16_t reg, int32_t count, uint8_t *dest) {
    UsbFlushQueue();
    const bool addressed = UsbWriteAddress(BusAddress(reg));
    // A negative count becomes 0; converted directly it would turn into a huge unsigned length.
    const uint32_t n = count > 0 ? static_cast<uint32_t>(count) : 0u;
    // UsbBulkRead has to stay the first operand, because it sets the usbBulkDone that the last one
    // compares.
    if (UsbBulkRead(dest, n, 0) == 0 || !addressed || usbBulkDone != n) transferFailed = true;
}

// ------------------------------------------------------------- board test

// The first status read of each pair is discarded. A failed status read
// fails the test.
bool UsbBoardLoopback() {
    UsbWriteData(0xFF);
    UsbReadStatus();
    const int32_t high = UsbReadStatus();
    UsbWriteData(0x00);
    UsbReadStatus();
    const int32_t low = UsbReadStatus();
    // The sign checks are needed: -1 has all bits set, so a failed read would otherwise pass as a
    // high line.
    return high >= 0 && (high & 0x10) != 0 && low >= 0 && (low & 0x10) == 0;
}

BridgeSearch UsbFindBridge(int first) {
    for (int i = first; i < kBridgeIdentityCount; ++i) {
        // UsbOpenDevice closes whatever is open first, so searching again after a failed board
        // test drops that device.
        if (UsbOpenDevice(kBridgeIdentities[i].vendor, kBridgeIdentities[i].product, &driverKind) == 0) continue;
        return UsbBoardLoopback() ? BridgeSearch::Passed : BridgeSearch::Failed;
    }
    return BridgeSearch::NoDevice;
}

}  // namespace quintar::hw
