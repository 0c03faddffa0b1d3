// The routine slots and the routine sets that fill them.
#include "hw/transport.h"

#include "hw/transport_lpt.h"
#include "hw/transport_usb.h"

namespace quintar::hw {

// Until a search or SetupIO chooses a transport, the slots hold the "none"
// routines, so that a call made too early reads 0 instead of jumping nowhere.
WriteRegFn writeRegFn = NullWrite;
ReadRegFn readRegFn = NullRead;
BlockReadFn blockReadFn = NullBlockRead;
uint8_t ioMode = kModeNone;
int32_t driverKind = 0;
uint8_t directBoard = 0;
bool transferFailed = false;

namespace {

struct RoutineSet {
    Routines set;
    WriteRegFn write;
    ReadRegFn read;
    BlockReadFn block;
};

constexpr RoutineSet kSets[] = {
    {Routines::Spp, SppWriteReg, SppReadReg, SppBlockRead},
    {Routines::Epp, EppWriteReg, EppReadReg, EppBlockRead},
    {Routines::Epp16, EppWriteReg, EppReadReg, EppBlockRead16},
    {Routines::Epp32, EppWriteReg, EppReadReg, EppBlockRead32},
    {Routines::Raw, PortWriteDirect, PortReadDirect, PortBlockReadDirect},
    {Routines::Usb, UsbWriteReg, UsbReadReg, UsbBlockRead},
    {Routines::None, NullWrite, NullRead, NullBlockRead},
    {Routines::NoPort, NoPortWrite, NoPortRead, NoPortBlockRead},
};

}  // namespace

void InstallRoutines(Routines set) {
    for (const RoutineSet &r : kSets) {
        if (r.set != set) continue;
        writeRegFn = r.write;
        readRegFn = r.read;
        blockReadFn = r.block;
        return;
    }
}

Routines InstalledRoutines() {
    for (const RoutineSet &r : kSets) {
        if (r.write == writeRegFn && r.read == readRegFn && r.block == blockReadFn) return r.set;
    }
    return Routines::None;
}

void FlushWrites() {
    if (writeRegFn == UsbWriteReg) UsbFlushQueue();
}

void NullWrite(uint16_t, uint16_t, uint8_t) {}

uint8_t NullRead(uint16_t, uint16_t) {
    return 0;
}

void NullBlockRead(uint16_t, uint16_t, int32_t, uint8_t *) {}

void NoPortWrite(uint16_t, uint16_t, uint8_t) {}

uint8_t NoPortRead(uint16_t, uint16_t) {
    return 1;
}

void NoPortBlockRead(uint16_t, uint16_t, int32_t, uint8_t *) {}

}  // namespace quintar::hw

extern "C" QUINTARHW_API void LAPower(void) {}

extern "C" QUINTARHW_API uint8_t StartCaptureDLL(void) {
    return 1;
}

using namespace quintar::hw;

// Explicit choice of a transport, for callers other than the board search.
extern "C" QUINTARHW_API void SetupIO(uint16_t portIndex, uint8_t mode, int32_t *modeResult, uint16_t *portResult,
                                      uint16_t *portTable) {
    const bool needsPort = mode == kModeRequest || mode == kModeSpp || mode == kModeEpp || mode == kModeEpp16 ||
                           mode == kModeEpp32;
    // A port index of 3 or more names no port: return without any change
    // (the process used to end here).
    if (needsPort && portIndex >= 3) return;

    if (modeResult != nullptr) *modeResult = mode;
    ioMode = mode;
    driverKind = kDriverVendor;
    const auto takePort = [&]() -> uint16_t {
        const uint16_t p = portTable != nullptr ? portTable[portIndex] : 0;
        if (portResult != nullptr) *portResult = p;
        return p;
    };

    switch (mode) {
    case kModeRaw:
        InstallRoutines(Routines::Raw);
        break;
    case kModeUsb:
        // A device that opens but fails the board test stays open and the
        // slots stay as they were.
        if (UsbFindBridge(0) == BridgeSearch::Passed) InstallRoutines(Routines::Usb);
        break;
    case kModeNone:
        InstallRoutines(Routines::None);
        break;
    case kModeRequest: {
        const uint16_t p = takePort();
        InstallRoutines(Routines::Spp);
        if (!PortLoopbackTest(p)) InstallRoutines(Routines::Epp);
        switch (UsbFindBridge(1)) {
        case BridgeSearch::Passed:
            InstallRoutines(Routines::Usb);
            ioMode = kModeUsb;
            break;
        case BridgeSearch::Failed:
            UsbCloseDevice();
            break;
        case BridgeSearch::NoDevice:
            break;
        }
        break;
    }
    case kModeSpp: {
        InstallRoutines(Routines::Spp);
        const uint16_t p = takePort();
        if (!PortLoopbackTest(p)) InstallRoutines(Routines::Epp);
        break;
    }
    case kModeEpp: {
        const uint16_t p = takePort();
        InstallRoutines(Routines::Epp);
        LptOut(static_cast<uint16_t>(p + 2), 0xC4);
        break;
    }
    case kModeEpp16:
    case kModeEpp32:
        InstallRoutines(mode == kModeEpp16 ? Routines::Epp16 : Routines::Epp32);
        takePort();
        break;
    default:
        break;
    }
}
