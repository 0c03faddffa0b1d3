// Board detection: the search over the bridge and the parallel ports, and
// the board-level search that composes the board code.
#include <cstdint>

#include "hw/quintarhw.h"
#include "hw/registers.h"
#include "hw/transport.h"
#include "hw/transport_lpt.h"
#include "hw/transport_usb.h"

namespace quintar::hw {
namespace {

// State block bytes written by the search.
constexpr int kPortCodeByte = 1007;
constexpr int kLinkKindByte = 1008;

enum PortCode : uint8_t { kPortNone = 0, kPort378 = 1, kPort278 = 2, kPort3BC = 3, kPortUsb = 4 };
enum LinkKind : uint8_t { kLinkNone = 0, kLinkEpp = 1, kLinkSpp = 2, kLinkUsbFull = 3, kLinkUsbHigh = 4 };

// The synthesiser word every stop position of the chain test is given.
constexpr uint16_t kSearchWordLow = 0x7C08;
constexpr uint16_t kSearchWordHigh = 0x2D;

void SetLink(uint8_t *stateBlock, uint8_t portCode, uint8_t linkKind) {
    if (stateBlock == nullptr) return;
    stateBlock[kPortCodeByte] = portCode;
    stateBlock[kLinkKindByte] = linkKind;
}

// Board-chain test of board k: bit 7 of register 1 must follow bit 0.
bool ChainAnswers(const Regs &r, int board) {
    WriteReg(r, 1, board, 0);
    if ((ReadReg(r, 1, board) & 0x80) != 0) return false;
    WriteReg(r, 1, board, 1);
    return (ReadReg(r, 1, board) & 0x80) != 0;
}

// Where the chain test stopped: clear the board's clock slots and give it the
// search synthesiser word through its registers 4, 2 and 0.
void ParkBoard(const Regs &r, int p) {
    for (int slot : {11, 10, 2, 8, 4}) r.Slot(slot, p) = 0;
    LoadSynthWord(r, 0, r.Entry(4, p), r.Entry(2, p), 0, r.Entry(0, p), 0, 0, 0, kSearchWordLow, kSearchWordHigh);
}

// Echo probe of a port's data register (never on the USB-only family).
bool EchoProbe(uint16_t port) {
    if (driverKind == kDriverStillImage || !PortAccessAllowed()) return false;
    LptOut(port, 0x55);
    if (LptIn(port) != 0x55) return false;
    LptOut(port, 0xAA);
    return LptIn(port) == 0xAA;
}

// The routines of the search's first step: EPP, or none on the USB-only family.
void InstallSearchRoutines() {
    if (driverKind == kDriverStillImage) {
        InstallRoutines(Routines::NoPort);
    } else {
        InstallRoutines(Routines::Epp);
    }
    ioMode = kModeEpp;
}

}  // namespace
}  // namespace quintar::hw

using namespace quintar::hw;

extern "C" QUINTARHW_API uint8_t FindBoard(uint16_t port, uint16_t *regAddrTable, uint8_t *shadowTable,
                                           int32_t regBase, uint8_t *foundFlag, uint8_t modelCode) {
    if (foundFlag != nullptr) *foundFlag = 0;
    TestBoardLoopback(port, regAddrTable, shadowTable, regBase, foundFlag, modelCode);
    const Regs r{port, regAddrTable, shadowTable};

    for (int j = 0; j < kBoards; ++j) {
        r.Slot(3, j) |= 0x01;
        WriteSlot(r, 3, j);
        WriteReg(r, 11, 0, 0x36);
        r.Slot(kSlotLatchB, j) |= 0xF8;
        WriteLatchB(r, modelCode, r.Slot(kSlotLatchB, j), j);
        WriteReg(r, 13, j, r.Slot(kSlotLatchB, j));
    }

    // Variant bit: register 1 bit 5 of board 0 after a known configuration.
    int v = 1;
    r.Slot(kSlotPairFirst, 0) &= 0xEF;
    r.Slot(kSlotPairSecond, 0) = 3;
    WriteConfigPair(r, r.Slot(kSlotPairFirst, 0), r.Slot(kSlotPairSecond, 0), 0);
    r.Slot(kSlotLatchA, 0) = static_cast<uint8_t>((r.Slot(kSlotLatchA, 0) & 0x17) | 0x20);
    WriteReg(r, 0, 0, r.Slot(kSlotLatchA, 0));
    WriteReg(r, 2, 0, static_cast<uint8_t>(r.Slot(2, 0) & 0xFD));
    WriteReg(r, 2, 0, static_cast<uint8_t>(r.Slot(2, 0) | 0x02));
    if ((ReadReg(r, 1, 0) & 0x20) == 0) v = 2;

    r.Slot(kSlotPairFirst, 0) |= 0x10;
    r.Slot(kSlotPairSecond, 0) = 0;

    // Chain test: boards 0, 1, 2 in turn; four boards stop at 2 and 3.
    uint8_t code = 0;
    int stops[2] = {0, -1};
    if (ChainAnswers(r, 0)) {
        code = v == 1 ? 1 : 3;
        stops[0] = 1;
        if (ChainAnswers(r, 1)) {
            code = v == 1 ? 2 : 4;
            stops[0] = 2;
            if (ChainAnswers(r, 2)) {
                code = 5;
                stops[1] = 3;
            }
        }
    }
    for (int p : stops) {
        if (p >= 0) ParkBoard(r, p);
    }

    // Board 0 into a known state before the variant bits of register 2.
    r.Slot(4, 0) |= 0x07;
    WriteSlot(r, 4, 0);
    r.Slot(kSlotLatchB, 0) |= 0xF8;
    WriteLatchB(r, modelCode, r.Slot(kSlotLatchB, 0), 0);
    r.Slot(kSlotLatchA, 0) = static_cast<uint8_t>((r.Slot(kSlotLatchA, 0) & 0xEA) | 0x08);
    WriteLatchA(r, modelCode, r.Slot(kSlotLatchA, 0), 0);
    r.Slot(2, 0) |= 0x40;
    WriteSlot(r, 2, 0);
    r.Slot(5, 0) |= 0x40;
    WriteSlot(r, 5, 0);

    if ((ReadReg(r, 2, 0) & 0x80) == 0 && code >= 1 && code <= 5) code += 5;
    if ((ReadReg(r, 2, 0) & 0x40) != 0 && code >= 6 && code <= 10) code += 5;
    if (ioMode != kModeRaw) {
        if (code == 6) code = 11;
        if (code == 7) code = 12;
    }

    for (int j = 0; j < kBoards; ++j) {
        ParkBoard(r, modelCode, j);
        r.Slot(kSlotLatchA, j) |= 0x15;
        WriteLatchA(r, modelCode, r.Slot(kSlotLatchA, j), j);
        r.Slot(2, j) &= 0xBF;
        WriteSlot(r, 2, j);
    }

    if (foundFlag != nullptr) *foundFlag = 1;
    return code;
}

extern "C" QUINTARHW_API uint8_t FindBoard1(uint16_t *port, uint16_t *regAddrTable, uint8_t *shadowTable,
                                            int32_t regBase, uint8_t *foundFlag, uint8_t modelCode,
                                            int32_t platform, uint8_t *stateBlock) {
    uint16_t portValue = port != nullptr ? *port : 0;
    const auto setPort = [&](uint16_t p) {
        portValue = p;
        if (port != nullptr) *port = p;
    };

    driverKind = platform;
    InstallSearchRoutines();
    SetLink(stateBlock, kPortNone, kLinkNone);

    // The bridge: the first identity that opens a device is the only one used.
    if (UsbFindBridge(0) == BridgeSearch::Passed) {
        InstallRoutines(Routines::Usb);
        UsbWriteIndexed(0x10, 4);
        int32_t speed = 0;
        UsbGetSpeed(&speed);
        SetLink(stateBlock, kPortUsb, speed == 1 ? kLinkUsbFull : kLinkUsbHigh);
        const uint8_t code = FindBoard(portValue, regAddrTable, shadowTable, regBase, foundFlag, modelCode);
        if (code != 0) {
            ioMode = kModeUsb;
            return code;
        }
        UsbCloseDevice();
        InstallSearchRoutines();
    } else {
        UsbCloseDevice();  // a bridge without a board behind it is not kept
    }

    // EPP at 0x378 and 0x278.
    struct Place {
        uint16_t port;
        uint8_t code;
    };
    constexpr Place kEppPorts[] = {{0x378, kPort378}, {0x278, kPort278}};
    for (const Place &pl : kEppPorts) {
        setPort(pl.port);
        if (!EchoProbe(pl.port)) continue;
        if (driverKind == kDriverVendor) LptOut(static_cast<uint16_t>(pl.port + 2), 0xC4);
        if (TestBoardLoopback(pl.port, regAddrTable, shadowTable, regBase, foundFlag, modelCode) == 0) continue;
        const uint8_t code = FindBoard(pl.port, regAddrTable, shadowTable, regBase, foundFlag, modelCode);
        if (code == 0) continue;
        SetLink(stateBlock, pl.code, kLinkEpp);
        ioMode = kModeEpp;
        return code;
    }

    // SPP at 0x3BC, 0x378 and 0x278.
    InstallRoutines(driverKind == kDriverStillImage ? Routines::NoPort : Routines::Spp);
    ioMode = kModeSpp;
    constexpr Place kSppPorts[] = {{0x3BC, kPort3BC}, {0x378, kPort378}, {0x278, kPort278}};
    for (const Place &pl : kSppPorts) {
        setPort(pl.port);
        if (TestBoardLoopback(pl.port, regAddrTable, shadowTable, regBase, foundFlag, modelCode) == 0) continue;
        const uint8_t code = FindBoard(pl.port, regAddrTable, shadowTable, regBase, foundFlag, modelCode);
        if (code == 0) continue;
        SetLink(stateBlock, pl.code, kLinkSpp);
        return code;
    }
    return 0;
}
