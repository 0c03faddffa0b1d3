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
