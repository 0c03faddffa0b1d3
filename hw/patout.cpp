// Pattern output data load.
#include "hw/patout.h"

#include <algorithm>

#include "hw/clock.h"
#include "hw/lanes.h"
#include "hw/transport.h"
#include "hw/transport_usb.h"

namespace quintar::hw {

namespace {

// Register 4 bit that strobes lane j (also its output enable).
uint8_t StrobeBit(int lane) {
    return lane <= 1 ? 0x40 : lane <= 3 ? 0x80 : 0x20;
}

// Latch B bit that selects lane j (cleared to select).
uint8_t SelectBit(int lane) {
    return static_cast<uint8_t>(0x80 >> lane);
}

// Lane j's enable: slot 6 bit 5 (lanes 0, 1), bit 6 (lanes 2, 3), slot 1
// bit 2 (lane 4); set it and write its register.
void EnableLane(const Regs &r, int board, int lane) {
    if (lane <= 1) {
        r.Slot(6, board) |= 0x20;
        WriteSlot(r, 6, board);
    } else if (lane <= 3) {
        r.Slot(6, board) |= 0x40;
        WriteSlot(r, 6, board);
    } else if (lane == 4) {
        r.Slot(1, board) |= 0x04;
        WriteSlot(r, 1, board);
    }
}

void DisableLanes(const Regs &r, int board) {
    r.Slot(6, board) &= 0x9F;
    WriteSlot(r, 6, board);
    r.Slot(1, board) &= 0xFB;
    WriteSlot(r, 1, board);
}

// One lane's plane and the samples that may be read from it: the plane
// length, but never more than the plane holds.
struct LanePlane {
    const uint8_t *bytes = nullptr;
    int32_t count = 0;
    uint8_t At(int32_t i) const { return i < count ? bytes[i] : 0; }
};

LanePlane PlaneOf(const uint8_t *const planes[], const int32_t *planeLengths, int index) {
    LanePlane p;
    if (planes == nullptr || index < 0 || index >= kPlanes) return p;
    p.bytes = planes[index];
    if (p.bytes != nullptr && planeLengths != nullptr) p.count = std::clamp<int32_t>(planeLengths[index], 0, kPlaneBytes);
    return p;
}

// Boards without latch registers: one lane at a time, a byte through
// register 0 and the lane's strobe per sample.
void LoadLanesByStrobe(const Regs &r, int b, int32_t planesPerBoard, const uint8_t *podMode,
                       const int32_t *planeLengths, const uint8_t *const planes[], uint8_t model) {
    for (int j = 0; j < planesPerBoard; ++j) {
        const int index = b * planesPerBoard + j;
        DisableLanes(r, b);
        EnableLane(r, b, j);
        WriteLatchB(r, model, static_cast<uint8_t>(r.Slot(kSlotLatchB, b) & ~SelectBit(j)), b);
        if (podMode[index] != kLaneOutput) continue;
        const LanePlane plane = PlaneOf(planes, planeLengths, index);
        const uint8_t s4 = r.Slot(4, b);
        for (int32_t i = 0; i < plane.count; ++i) {
            ReadReg(r, 0, b);
            WriteReg(r, 0, b, plane.bytes[i]);
            WriteReg(r, 4, b, static_cast<uint8_t>(s4 & ~StrobeBit(j)));
            WriteReg(r, 4, b, s4);
        }
        WriteLatchB(r, model, r.Slot(kSlotLatchB, b), b);
    }
    WriteLatchB(r, model, r.Slot(kSlotLatchB, b), b);
    r.Slot(6, b) |= 0x60;
    WriteSlot(r, 6, b);
    r.Slot(1, b) |= 0x04;
    WriteSlot(r, 1, b);
}

// Sends what the queue holds as one announced bulk write to the register
// the bridge addresses, and empties the queue.
void SendQueuedData() {
    if (usbQueueLen == 0) return;
    UsbBulkWrite(usbQueue, usbQueueLen, 0);
    usbQueueLen = 0;
}

// Boards with latch registers: lanes j and j + 1 together through register
// 14, j = 0, 2, 4. Over the bridge the samples go as plain data in bulk
// writes: lanes j and j + 1 interleaved, lane 4 one byte per sample. A pair
// longer than the queue goes in several bulk writes.
void LoadLanePairs(const Regs &r, int b, int32_t planesPerBoard, const uint8_t *podMode,
                   const int32_t *planeLengths, const uint8_t *const planes[], uint8_t model) {
    const bool usb = InstalledRoutines() == Routines::Usb;
    for (int j = 0; j < planesPerBoard && j <= 4; j += 2) {
        const int index = b * planesPerBoard + j;
        DisableLanes(r, b);
        EnableLane(r, b, j);
        WriteReg(r, 4, b, static_cast<uint8_t>(r.Slot(4, b) & ~StrobeBit(j)));

        if (podMode[index] == kLaneOutput) {
            const LanePlane lane = PlaneOf(planes, planeLengths, index);
            const bool single = j == 4;
            // Lane j + 1 goes with lane j's length.
            LanePlane next;
            if (!single && lane.count > 0 && index + 1 < kPlanes && planes[index + 1] != nullptr) {
                next = LanePlane{planes[index + 1], lane.count};
            }
            WriteLatchB(r, model, static_cast<uint8_t>(r.Slot(kSlotLatchB, b) & ~SelectBit(j)), b);
            WriteReg(r, 15, b, 0);
            if (usb) {
                WriteReg(r, 15, b, 0xFF);
                UsbFlushQueue();
                UsbWriteAddress(BusAddress(r.Entry(14, b)));
                for (int32_t i = 0; i < lane.count; ++i) {
                    if (usbQueueLen + 2 > kUsbQueueSize) SendQueuedData();
                    usbQueue[usbQueueLen++] = lane.bytes[i];
                    if (!single) usbQueue[usbQueueLen++] = next.At(i);
                }
                SendQueuedData();
            } else {
                if (j == 0 && directBoard == 1) {
                    WriteReg(r, 14, b, lane.At(0));
                    WriteReg(r, 14, b, next.At(0));
                }
                for (int32_t i = 0; i < lane.count; ++i) {
                    WriteReg(r, 14, b, lane.bytes[i]);
                    if (directBoard == 1) {
                        WriteReg(r, 14, b, single ? lane.bytes[i] : next.At(i));
                    } else {
                        WriteReg(r, 0, b, lane.bytes[i]);
                        ReadReg(r, 0, b);
                    }
                }
            }
        }
        WriteSlot(r, 4, b);
    }
    WriteLatchB(r, model, r.Slot(kSlotLatchB, b), b);
}

}  // namespace

void LoadOutputData(const Regs &r, uint8_t *outputFlag, uint8_t model, int32_t boards, int32_t planesPerBoard,
                    const uint8_t *podMode, const int32_t *planeLengths, const uint8_t *const planes[]) {
    const int nBoards = std::clamp<int32_t>(boards, 0, kBoards);
    const uint8_t field = HoldClockSource(r, model);

    for (int b = 0; b < nBoards; ++b) {
        r.Slot(kSlotLatchB, b) |= 0xF8;
        WriteLatchB(r, model, r.Slot(kSlotLatchB, b), b);
        r.Slot(4, b) |= 0xE0;
        WriteSlot(r, 4, b);
        r.Slot(kSlotLatchA, b) |= 0x15;
        WriteLatchA(r, model, r.Slot(kSlotLatchA, b), b);
        r.Slot(2, b) &= 0xBF;
        WriteSlot(r, 2, b);
        r.Slot(5, b) &= 0xBF;
        WriteSlot(r, 5, b);

        uint8_t &pair = r.Slot(kSlotPairFirst, b);
        const uint8_t second = r.Slot(kSlotPairSecond, b);
        pair &= 0xFD;
        WriteConfigPair(r, pair, second, b);
        WriteConfigPair(r, static_cast<uint8_t>(pair | 0x08), second, b);
        Pause(r);
        WriteConfigPair(r, static_cast<uint8_t>(pair & 0xF7), second, b);
        if (HasLatchRegisters(model)) {
            Pause(r);
            Pause(r);
        } else {
            ReadReg(r, 0, b);
        }

        r.Slot(6, b) |= 0x08;
        WriteSlot(r, 6, b);
        r.Slot(3, b) |= 0x01;
        WriteSlot(r, 3, b);

        if (podMode == nullptr) continue;
        if (HasLatchRegisters(model)) {
            LoadLanePairs(r, b, planesPerBoard, podMode, planeLengths, planes, model);
        } else {
            LoadLanesByStrobe(r, b, planesPerBoard, podMode, planeLengths, planes, model);
        }
    }

    SetClockSourceField(r, field, model);
    if (outputFlag != nullptr) *outputFlag = 0;
}

}  // namespace quintar::hw
