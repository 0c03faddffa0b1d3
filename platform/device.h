// Devices: the USB bridge behind Windows-like device calls, and the parallel
// ports as byte I/O by port number.
//
// USB bridge
// ----------
// The bridge is opened by name, as on Windows: "\\.\Geneusb0" ... (the bridge
// vendor's driver) or "\\.\Usbscan0" ... (the still-image USB driver); the C
// string literal is "\\\\.\\Geneusb%d". CreateFile() returns a handle, or
// INVALID_HANDLE_VALUE when there is no such device (always so without a
// device back end: the platform has no real USB devices and never touches the
// file system).
//
// DeviceIoControl() keeps the Windows argument list and adds one argument:
// `writeData`. Register requests carry the 16-byte request block IoBlock as
// their input. On Windows the block's third field is the 32-bit address of
// the data buffer; a 64-bit pointer does not fit there, so the field is kept
// (always 0 here) and the buffer travels beside the block:
//
//   code                       in                      out                     writeData
//   IOCTL_READ_REGISTERS       IoBlock, 16 bytes       the data read,          unused (nullptr)
//     0x8000200C                                       outSize = block length
//   IOCTL_WRITE_REGISTERS      IoBlock, 16 bytes       none (nullptr, 0)       the data to write,
//     0x80002010                                                               block length bytes
//   IOCTL_GENEUSB_DESCRIPTOR   none (nullptr, 0)       18-byte USB device      unused
//     0x80002000 (vendor driver)                       descriptor: vendor at
//                                                      bytes 8-9, product 10-11
//   IOCTL_GET_DEVICE_IDS       UsbDeviceIds, 8 bytes   UsbDeviceIds, 8 bytes   unused
//     0x80002018 (still-image driver)                  (may be the same buffer as in)
//
// Of the block, the request code and the length count in their low 8 bits;
// the index field is passed as set by the caller. The platform routes every
// call unchanged to the device back end that opened the handle; what a
// request does is the back end's. `returned` (may be null) is set to 0 and
// then receives the byte count the device reports; ReadFile/WriteFile treat
// their `done` count the same way.
//
// ReadFile() and WriteFile() are the synchronous bulk transfers that follow a
// bulk set-up request; the overlapped record of the Windows call is dropped.
//
// Parallel ports
// --------------
// PortIn()/PortOut() read and write one byte at an x86 I/O port number
// (0x378, 0x278 or 0x3BC and the registers above them). PortsAvailable()
// tells whether the machine has ports the program may drive; when it is
// false, callers must not touch ports at all.
// With a back end installed, the back end owns every port: each port call
// goes to it (so a simulator also sees calls it should never get), and its
// HasPorts() answers PortsAvailable(). Without a back end, real port I/O is
// done only for the ranges 0x378-0x37F, 0x278-0x27F and 0x3BC-0x3C3, and only
// where ioperm() granted them (tried once, at the first port call, on x86
// only); any other read gives 0xFF and any other write is dropped, without
// touching the hardware.
//
// Back ends and the simulator
// ---------------------------
// Everything above is carried by a DeviceBackend. Tests install their own
// with SetDeviceBackend(). The simulator (sim/, compiled into this library)
// registers a factory at static initialisation with RegisterBackendFactory();
// at the first device call (CreateFile, a port call, PortsAvailable, or
// GetVersionEx for the family), if no back end was set explicitly before and
// the environment variable QUINTAR_SIM is set and not empty, the platform
// calls the factory with its value (for example "15" or "epp:15") and
// installs what it returns. The environment is read only this once.
//
// Handles remember the back end that opened them: calls on a handle keep
// going to that back end after another one was installed, until the handle
// is closed.
//
// One thread drives the devices (the program's main thread); the handle table
// is guarded, but the back ends are called without a lock held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/export.h"

namespace qsys {

// Device handles. Valid handles are positive multiples of 4.
using Handle = std::intptr_t;
inline constexpr Handle INVALID_HANDLE_VALUE = -1;

// Control codes of the bridge drivers.
inline constexpr uint32_t IOCTL_GENEUSB_DESCRIPTOR = 0x80002000;  // vendor driver: 18-byte device descriptor
inline constexpr uint32_t IOCTL_READ_REGISTERS = 0x8000200C;      // both drivers: register read
inline constexpr uint32_t IOCTL_WRITE_REGISTERS = 0x80002010;     // both drivers: register write
inline constexpr uint32_t IOCTL_GET_DEVICE_IDS = 0x80002018;      // still-image driver: vendor/product

// The 16-byte request block of the register requests: four little-endian
// 32-bit fields.
struct IoBlock {
    uint32_t code = 0;     // bridge request code; low 8 bits used
    uint32_t length = 0;   // data length in bytes; low 8 bits used
    uint32_t address = 0;  // the data buffer's address on Windows; unused here, always 0
    uint32_t index = 0;    // index field (set only by the indexed request)
};
static_assert(sizeof(IoBlock) == 16, "the request block is 16 bytes");

// The still-image driver's identity record (8 bytes).
struct UsbDeviceIds {
    uint16_t vendor = 0;
    uint16_t product = 0;
    uint16_t bcdDevice = 0;
    uint16_t language = 0;
};
static_assert(sizeof(UsbDeviceIds) == 8, "the identity record is 8 bytes");

// The standard USB device descriptor (18 bytes) the vendor driver returns.
inline constexpr std::size_t kUsbDeviceDescriptorSize = 18;
inline constexpr std::size_t kUsbDescriptorVendorOffset = 8;   // 16-bit little-endian
inline constexpr std::size_t kUsbDescriptorProductOffset = 10;  // 16-bit little-endian

// Opens a device by name. Returns INVALID_HANDLE_VALUE when there is none.
// (Read/write access, shared, existing device only: the only way it is used.)
QSYS_API Handle CreateFile(const char* name);
// See the table above. False for an unknown handle or a failed request.
QSYS_API bool DeviceIoControl(Handle device, uint32_t code, const void* in, uint32_t inSize, void* out,
                              uint32_t outSize, uint32_t* returned, const void* writeData = nullptr);
QSYS_API bool ReadFile(Handle device, void* buffer, uint32_t size, uint32_t* done);
QSYS_API bool WriteFile(Handle device, const void* buffer, uint32_t size, uint32_t* done);
// False for an unknown handle (and INVALID_HANDLE_VALUE).
QSYS_API bool CloseHandle(Handle device);
// Number of handles open now (for tests: no handle is left open).
QSYS_API std::size_t OpenHandleCount();

QSYS_API bool PortsAvailable();
QSYS_API uint8_t PortIn(uint16_t port);
QSYS_API void PortOut(uint16_t port, uint8_t value);

// The machine behind the calls above. Every member has a "nothing there"
// default, so a back end overrides only what it provides.
class QSYS_API DeviceBackend {
public:
    virtual ~DeviceBackend();

    // Opens the device called `name`: a device id of the back end's choosing
    // (0 or more), or -1 when there is no such device.
    virtual int Open(const std::string& name);
    // The calls on an open device, with the arguments of the platform calls.
    virtual bool Control(int device, uint32_t code, const void* in, uint32_t inSize, void* out,
                         uint32_t outSize, uint32_t* returned, const void* writeData);
    virtual bool Read(int device, void* buffer, uint32_t size, uint32_t* done);
    virtual bool Write(int device, const void* buffer, uint32_t size, uint32_t* done);
    virtual void Close(int device);

    // Whether this machine has parallel ports the program may drive.
    virtual bool HasPorts() const;
    virtual uint8_t PortIn(uint16_t port);  // default 0xFF
    virtual void PortOut(uint16_t port, uint8_t value);
};

// Installs `backend` (shared ownership); nullptr removes it. Handles already
// open stay with the back end that opened them.
QSYS_API void SetDeviceBackend(std::shared_ptr<DeviceBackend> backend);
// Installs a back end the caller owns and keeps alive while it is installed.
QSYS_API void SetDeviceBackend(DeviceBackend* backend);
QSYS_API void SetDeviceBackend(std::nullptr_t);
QSYS_API void ClearDeviceBackend();
// The back end now installed (after the QUINTAR_SIM choice), or null.
QSYS_API std::shared_ptr<DeviceBackend> CurrentDeviceBackend();
// For tests: removes the back end and forgets that the choice was made, so
// that the next device call reads QUINTAR_SIM again. Open handles stay.
QSYS_API void ResetDeviceBackendChoice();

// The simulator's entry. `config` is the value of QUINTAR_SIM; the factory
// returns the back end to install, or null to run without devices (after
// telling the user why on stderr). A later registration replaces an earlier;
// the one replaced is returned (so a test can put it back).
using BackendFactory = std::shared_ptr<DeviceBackend> (*)(const char* config);
QSYS_API BackendFactory RegisterBackendFactory(BackendFactory factory);

// Name of the environment variable that selects the simulator.
inline constexpr const char* kSimulatorEnvVar = "QUINTAR_SIM";

}  // namespace qsys
