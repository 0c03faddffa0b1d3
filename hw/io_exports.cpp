// The transport exports of the board access library: the explicit choice of
// a transport, the port search and two stubs. They live apart from the
// transport module because libquintargx.so compiles that module too and must
// not export them.
#include "hw/transport.h"
#include "hw/transport_lpt.h"
#include "hw/transport_usb.h"

using namespace quintar::hw;

extern "C" QUINTARHW_API void LAPower(void) {}

extern "C" QUINTARHW_API uint8_t StartCaptureDLL(void) {
    return 1;
}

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

extern "C" QUINTARHW_API uint8_t prt_dect(void) {
    if (!PortAccessAllowed()) return 0;
    struct Candidate {
        uint16_t port;
        uint8_t bit;
    };
    constexpr Candidate kPorts[] = {{0x3BC, 0x01}, {0x378, 0x02}, {0x278, 0x04}};
    uint8_t mask = 0;
    for (const Candidate &c : kPorts) {
        LptOut(c.port, 0xAA);
        if (LptIn(c.port) != 0xAA) continue;
        LptOut(c.port, 0x55);
        if (LptIn(c.port) != 0x55) continue;
        mask |= c.bit;
    }
    return mask;
}
