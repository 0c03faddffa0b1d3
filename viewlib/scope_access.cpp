// Oscilloscope board access: the two port routines, the parallel-port
// register cycles, their emulation over the USB bridge with its write queue,
// the unit tests of the search, and the exports FindHardware, FindPort,
// PowerOn and PowerOff.
//
// The bridge requests, the device search and the port I/O are the board
// library's transport module (hw/transport*.cpp), compiled into this library
// as its own copy: this library opens its own bridge handle.
//
// Register writes go to the whole shadow byte of the register in the state
// block; callers change bits in the shadow and then call the write.
//
// The state block's byte 106 once chose a second register path (one write of
// the command byte to port 1 as the address cycle, the data port without
// strobes as the data cycle). Nothing sets it; the search writes it with 0
// and the register cycles below do not look at it.
#include <cstring>

#include "hw/transport.h"
#include "hw/transport_lpt.h"
#include "hw/transport_usb.h"
#include "platform/tick.h"
#include "viewlib/quintargx.h"
#include "viewlib/scope.h"

namespace qgx::scope {

namespace hw = quintar::hw;

// Until FindHardware installs a pair, the "none" routines answer: nothing is
// touched and every read gives 1, as on the USB-only family.
ReadPortFn ReadPort = ReadPortNone;
WritePortFn WritePort = WritePortNone;

uint8_t WriteQueue[kWriteQueueBytes];
uint16_t WriteQueueCount = 0;

// ------------------------------------------------------------- port routines

uint8_t ReadPortDirect(int32_t port) {
    return hw::LptIn(static_cast<uint16_t>(port));
}

void WritePortDirect(int32_t port, uint8_t value) {
    hw::LptOut(static_cast<uint16_t>(port), value);
}

uint8_t ReadPortNone(int32_t) {
    return 1;
}

void WritePortNone(int32_t, uint8_t) {}

namespace {

bool IsStatusCommand(int32_t c) {
    return c == 0xA6 || c == 0xB6 || c == 0xC6 || c == 0xD6;
}

void QueuePair(uint8_t address, uint8_t value) {
    // The count is 16 bits wide: send the queue before it would overflow the
    // count or the buffer, so that no write is lost.
    if (static_cast<uint32_t>(WriteQueueCount) + 2 > kWriteQueueLimit) UsbFlushWriteQueue();
    WriteQueue[WriteQueueCount++] = address;
    WriteQueue[WriteQueueCount++] = value;
}

void DropWriteQueue() {
    WriteQueueCount = 0;
}

}  // namespace

// Over the bridge a port write is one queued pair; a port number above 255
// (the parallel port's own registers) is queued as 255.
void UsbWritePort(int32_t port, uint8_t value) {
    QueuePair(port > 255 || port < 0 ? 0xFF : static_cast<uint8_t>(port), value);
}

// A read sends the queue behind a pair that addresses a status command (unit
// 0's for any other port number) and reads the byte; bits 6 and 7 come back
// inverted. A failed read reads 0xFF before the inversion.
uint8_t UsbReadPort(int32_t port) {
    const uint8_t command = IsStatusCommand(port) ? static_cast<uint8_t>(port) : StatusCommand(0);
    QueuePair(command, 0);
    UsbFlushWriteQueue();
    const int32_t v = hw::UsbReadData();
    return static_cast<uint8_t>((v < 0 ? 0xFF : v) ^ 0xC0);
}

// Full pieces of 64 bytes, then the rest of 1 to 64 bytes.
void UsbFlushWriteQueue() {
    const uint32_t n = WriteQueueCount;
    uint32_t sent = 0;
    while (n - sent > kWritePacket) {
        hw::UsbWriteStream(WriteQueue + sent, kWritePacket);
        sent += kWritePacket;
    }
    if (n > sent) hw::UsbWriteStream(WriteQueue + sent, n - sent);
    WriteQueueCount = 0;
}

// A failed or short transfer leaves 0xFF where no byte arrived, as an idle
// port reads.
void UsbReadBlock(uint8_t statusCommand, uint32_t length, uint8_t *destination) {
    UsbFlushWriteQueue();
    std::memset(destination, 0xFF, length);
    hw::UsbWriteAddress(IsStatusCommand(statusCommand) ? statusCommand : StatusCommand(0));
    hw::UsbBulkRead(destination, length, 0);
}

void DelayMs(uint32_t ms) {
    const uint32_t until = qsys::GetTickCount() + ms;
    while (!qsys::TickReached(qsys::GetTickCount(), until)) {
    }
}

// ---------------------------------------------------------- register cycles

void WriteControl(Records r, uint8_t value) {
    r.sb[kControlShadow] = value;
    WritePort(r.hw[kPortControl], value);
}

void SelectUnitRegister(uint8_t command, Records r) {
    WritePort(r.hw[kPortData], command);
    WriteControl(r, 0x0C);
    WriteControl(r, 0x04);
    WriteControl(r, 0x04);
}

namespace {

void WriteUnitRegister(uint8_t command, uint8_t value, Records r) {
    if (r.Usb()) {
        WritePort(command, value);  // one queued pair
        return;
    }
    SelectUnitRegister(command, r);
    WritePort(r.hw[kPortData], value);
    WriteControl(r, 0x06);
    WriteControl(r, 0x04);
    WriteControl(r, 0x04);
}

// Read of the addressed register in the given mode: bidirectional (data
// port, `strobes` writes of 0x26 first) or EPP (the EPP data port).
uint8_t ReadAddressed(Records r, int portElement, int readMode, int strobes) {
    if (readMode == 0) {
        for (int i = 0; i < strobes; ++i) WriteControl(r, 0x26);
    }
    return ReadPort(r.hw[portElement]);
}

}  // namespace

void WriteUnitRegA(int unit, Records r) {
    WriteUnitRegister(Command(unit, 0xA), r.RegA(unit), r);
}

void WriteUnitReg7(int unit, Records r) {
    WriteUnitRegister(Command(unit, 7), r.Reg7(unit), r);
}

void WriteUnitReg8(int unit, Records r) {
    WriteUnitRegister(Command(unit, 8), r.Reg8(unit), r);
}

void WriteUnitReg9(int unit, Records r) {
    WriteUnitRegister(Command(unit, 9), r.Reg9(unit), r);
}

uint8_t ReadStatusPort(Records r) {
    return ReadPort(r.hw[kPortStatus]);
}

// ------------------------------------------------------------- unit tests

// Echo test: status bit 4 must follow register A bit 6, ten times.
uint8_t ReadUnitStatus(int unit, int portElement, int readMode, Records r) {
    for (int pass = 0; pass < 10; ++pass) {
        r.RegA(unit) |= 0x41;
        WriteUnitRegA(unit, r);
        r.Reg9(unit) &= 0xFE;
        WriteUnitReg9(unit, r);

        SelectUnitRegister(StatusCommand(unit), r);
        uint8_t v = ReadAddressed(r, portElement, readMode, 1);
        WriteControl(r, 0x04);
        WriteControl(r, 0x04);
        if ((v & 0x10) == 0) return 1;

        r.RegA(unit) &= static_cast<uint8_t>(~0x40);
        WriteUnitRegA(unit, r);
        SelectUnitRegister(StatusCommand(unit), r);
        v = ReadAddressed(r, portElement, readMode, 2);
        WriteControl(r, 0x04);
        WriteControl(r, 0x04);
        r.sb[kUnitStatusByte] = v;
        if ((v & 0x10) != 0) return 1;
    }
    return 0;
}

void ProbePortMode(Records r) {
    r.sb[kScopeLink] = kLinkBidirectional;
    if (ReadUnitStatus(0, kPortEppData, 1, r) == 0) r.sb[kScopeLink] = kLinkEpp;
}

uint8_t ReadOptionBits(Records r) {
    r.RegA(0) |= 0x01;
    WriteUnitRegA(0, r);
    uint8_t v;
    if (r.Usb()) {
        r.Reg9(0) &= 0xFE;
        WriteUnitReg9(0, r);
        v = ReadPort(StatusCommand(0));
    } else if (r.sb[kScopeLink] == kLinkBidirectional) {
        SelectUnitRegister(StatusCommand(0), r);
        v = ReadAddressed(r, kPortData, 0, 2);
    } else {
        v = r.sb[kUnitStatusByte];
    }
    r.sb[kOptionBit2] = v & 4;
    r.sb[kOptionBit1] = v & 2;
    r.sb[kOptionBit3] = v & 8;
    r.sb[kOptionBit1Copy] = v & 2;
    r.sb[kOptionBit0] = v & 1;
    return v & 1;
}

int CountChannels(Records r) {
    if (r.Usb()) {
        int channels = 0;
        for (int u = 0; u < 4; ++u) {
            r.Reg9(u) &= 0xFE;
            WriteUnitReg9(u, r);
            r.RegA(u) |= 0x01;
            bool answers = true;
            for (int attempt = 0; attempt < 4 && answers; ++attempt) {
                r.RegA(u) |= 0x40;
                WriteUnitRegA(u, r);
                answers = (ReadPort(StatusCommand(u)) & 0x20) != 0;
                if (!answers) break;
                r.RegA(u) &= static_cast<uint8_t>(~0x40);
                WriteUnitRegA(u, r);
                answers = (ReadPort(StatusCommand(u)) & 0x20) == 0;
            }
            if (answers) channels += 2;
        }
        return channels;
    }
    WriteControl(r, 0x06);
    WriteControl(r, 0x06);
    const bool epp = r.sb[kScopeLink] == kLinkEpp;
    int highest = 0;
    for (int u = 1; u < 4; ++u) {
        if (ReadUnitStatus(u, epp ? kPortEppData : kPortData, epp ? 1 : 0, r) == 0) highest = u;
    }
    return 2 * (highest + 1);
}

uint8_t TestParallelBoard(Records r) {
    PowerOn(r.hw, r.sb);
    WriteControl(r, 0x04);
    WriteControl(r, 0x04);
    r.Reg9(0) |= 0x01;
    for (int u = 1; u < 4; ++u) r.Reg9(u) = r.Reg9(0);
    for (int u = 0; u < 4; ++u) WriteUnitReg9(u, r);
    for (int pass = 0; pass < 4; ++pass) {
        WritePort(r.hw[kPortData], 0xFF);
        ReadStatusPort(r);
        if ((ReadStatusPort(r) & 0x10) == 0) return 0;
        WritePort(r.hw[kPortData], 0x00);
        if ((ReadStatusPort(r) & 0x10) != 0) return 0;
    }
    return (ReadStatusPort(r) & 0x08) != 0 ? 1 : 0;
}

namespace {

void SetPortElements(Records r, int32_t first, int32_t base) {
    for (int e = first; e <= 35; ++e) r.hw[e] = base + (e - kPortData);
}

// The model from the option bits when option bit 1 is set (x/y: y when a
// further channel count gives 4); 0: keep the code.
uint8_t OptionModel(Records r) {
    const bool b3 = r.sb[kOptionBit3] != 0, b2 = r.sb[kOptionBit2] != 0, b0 = r.sb[kOptionBit0] != 0;
    struct Row {
        bool b3, b2, b0;
        uint8_t x, y;
    };
    constexpr Row kRows[] = {
        {false, false, false, 42, 43}, {false, false, true, 28, 29}, {false, true, false, 38, 39},
        {false, true, true, 28, 29},   {true, false, true, 28, 29},  {true, true, true, 34, 35},
    };
    for (const Row &row : kRows) {
        if (row.b3 == b3 && row.b2 == b2 && row.b0 == b0) return CountChannels(r) == 4 ? row.y : row.x;
    }
    return 0;
}

}  // namespace

}  // namespace qgx::scope

using namespace qgx::scope;

extern "C" QUINTARGX_API int32_t FindHardware(uint8_t *result, int32_t *hardwareRecord, uint8_t *stateBlock,
                                              int32_t osFlag) {
    const Records r{hardwareRecord, stateBlock};
    uint8_t *sb = stateBlock;
    int32_t *hw = hardwareRecord;

    sb[kGainCorrection] = 1;
    sb[kSynthIndex] = 255;
    hw[kOsFlag] = osFlag;
    for (int k = 0; k < 8; ++k) sb[kChannelMap + k] = static_cast<uint8_t>(k);
    hw[kSkip] = 0;
    hw[kEquivStart] = 0x80400;

    if (osFlag == 2) {
        ReadPort = ReadPortNone;
        WritePort = WritePortNone;
    } else {
        ReadPort = ReadPortDirect;
        WritePort = WritePortDirect;
    }
    bool found = false;
    bool viaBridge = false;
    sb[kPortCode] = 0;
    sb[kLinkKind] = 0;

    // The bridge. Writes still queued belong to the device an earlier search
    // opened; they go with it.
    DropWriteQueue();
    int32_t kind = osFlag == 2 ? quintar::hw::kDriverStillImage : quintar::hw::kDriverVendor;
    bool opened = false;
    for (const quintar::hw::BridgeIdentity &id : quintar::hw::kBridgeIdentities) {
        if (quintar::hw::UsbOpenDevice(id.vendor, id.product, &kind) != 0) {
            opened = true;
            break;
        }
    }
    if (opened) {
        sb[kScopeLink] = kLinkBidirectional;
        if (quintar::hw::UsbBoardLoopback()) {
            sb[kPortCode] = 4;
            ReadPort = UsbReadPort;
            WritePort = UsbWritePort;
            sb[kScopeLink] = kLinkUsb;
            sb[kAltRegisterPath] = 0;
            SetPortElements(r, kPortData, 0x3BC);
            found = true;
            viaBridge = true;
            quintar::hw::UsbWriteIndexed(0x10, 8);
            int32_t speed = 2;
            quintar::hw::UsbGetSpeed(&speed);
            sb[kLinkKind] = speed == 1 ? 3 : 4;
            r.Reg8(0) = 0xFF;
            WriteUnitReg8(0, r);
            r.Reg8(0) = 0x00;
            WriteUnitReg8(0, r);
            ReadPort(StatusCommand(0));
        } else {
            quintar::hw::UsbCloseDevice();
            DropWriteQueue();
        }
    }

    // The parallel ports. Every port element follows the base under test, so
    // that the board test strobes the control port of that base.
    if (!viaBridge) {
        struct Candidate {
            int32_t base;
            uint8_t code;
        };
        constexpr Candidate kBases[] = {{0x3BC, 3}, {0x378, 1}, {0x278, 2}};
        int32_t foundBase = 0x3BC;
        for (const Candidate &c : kBases) {
            sb[kParallelMode] = 0;
            SetPortElements(r, kPortData, c.base);
            WritePort(c.base + 2, 0xC4);
            if (FindPort(c.base) == 1 && TestParallelBoard(r) == 1) {
                found = true;
                sb[kPortCode] = c.code;
                foundBase = c.base;
                break;
            }
        }
        // Data and status elements keep the last base tried when none was found.
        SetPortElements(r, kPortControl, foundBase);
        // The read mode of the parallel port; a board found over the bridge
        // keeps its link.
        ProbePortMode(r);
        if (found) {
            sb[kParallelMode] = 1;
            sb[kLinkKind] = 2;
        }
        if (sb[kScopeLink] == kLinkEpp) {
            sb[kParallelMode] = 2;
            sb[kLinkKind] = 1;
        }
    }

    // Port initialisation, through whatever routines are installed.
    for (const uint8_t data : {uint8_t{0xB7}, uint8_t{0xBC}}) {
        WritePort(hw[kPortData], data);
        WritePort(hw[kPortData], data);
        for (const uint8_t c : {0x0C, 0x0C, 0x07, 0x07, 0x0C, 0x0C}) WriteControl(r, c);
    }

    uint8_t code = 27;
    if (ReadOptionBits(r) == 1) code = 28;
    if (CountChannels(r) == 4) code = 29;
    if (CountChannels(r) == 6) code = 30;
    if (CountChannels(r) == 8) code = 31;
    if (sb[kOptionBit1] != 0) {
        const uint8_t option = OptionModel(r);
        if (option != 0) code = option;
    }

    sb[kScopeModel] = code;
    if (found) sb[kAltRegisterPath] = 0;
    if (result != nullptr) *result = found ? code : 0;
    for (int e = kChannelSum; e <= 150; ++e) {
        if (e != 146) hw[e] = kSumPreset;
    }
    return kSumPreset + code;
}

extern "C" QUINTARGX_API uint8_t FindPort(int32_t portBase) {
    WritePort(portBase + 2, 0x04);
    WritePort(portBase, 0x55);
    if (ReadPort(portBase) != 0x55) return 0;
    WritePort(portBase, 0xAA);
    return ReadPort(portBase) == 0xAA ? 1 : 0;
}

extern "C" QUINTARGX_API void PowerOn(int32_t *hardwareRecord, uint8_t *stateBlock) {
    const Records r{hardwareRecord, stateBlock};
    WriteControl(r, static_cast<uint8_t>(stateBlock[kControlShadow] | 0x04));
    DelayMs(50);
}

extern "C" QUINTARGX_API void PowerOff(int32_t *hardwareRecord, uint8_t *stateBlock) {
    const Records r{hardwareRecord, stateBlock};
    WriteControl(r, static_cast<uint8_t>(stateBlock[kControlShadow] & ~0x04));
    DelayMs(50);
}
