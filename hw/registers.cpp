// Register model and the configuration write path.
#include "hw/registers.h"

#include <initializer_list>

namespace quintar::hw {
namespace {

// Direct configuration pair of each board: the first byte goes to the odd
// address, the second to the even one.
constexpr uint16_t kPairOdd[kBoards] = {0xE1, 0xD1, 0xC1, 0xB1};

// Board indexes outside 0-3 have no table entries: primitives do nothing.
bool ValidBoard(int board) {
    return board >= 0 && board < kBoards;
}

// Returns a changed copy, so the caller decides whether it also goes into a shadow slot.
// WithBit(0xE0, 3, true) gives 0xE8.
uint8_t WithBit(uint8_t v, int bit, bool set) {
    return set ? static_cast<uint8_t>(v | (1u << bit)) : static_cast<uint8_t>(v & ~(1u << bit));
}

// The strobe of the latch-A/B path: register 2 with `bit` clear, set, clear.
void PulseReg2(const Regs &r, int board, int bit) {
    // The other seven bits come from the shadow, which stays unchanged. With slot 2 at 0x10 and
    // bit 1, the register sees 0x10, 0x12, 0x10.
    const uint8_t s2 = r.Slot(2, board);
    WriteReg(r, 2, board, WithBit(s2, bit, false));
    WriteReg(r, 2, board, WithBit(s2, bit, true));
    WriteReg(r, 2, board, WithBit(s2, bit, false));
}

// Slots 8 and 9 are not updated here. A caller that wants the latch value remembered stores it
// first, as ParkBoard does.
void WriteLatch(const Regs &r, uint8_t model, uint8_t value, int board, int latchReg, int strobeBit) {
    if (!ValidBoard(board)) return;
    if (HasLatchRegisters(model)) {
        WriteReg(r, latchReg, board, value);
        return;
    }
    // The value must stand on register 0 before the strobe rises. Slot 0 keeps its earlier value.
    WriteReg(r, 0, board, value);
    PulseReg2(r, board, strobeBit);
}

// Shifts one byte, most significant bit first, into the board's byte shift
// path with register 6 bit 7 as clock; shadows not stored.
void ShiftThroughPath(const Regs &r, uint8_t value, int board) {
    // The clock starts low whatever level the shadow holds, so the first bit also gets a rising
    // edge.
    WriteReg(r, 6, board, static_cast<uint8_t>(r.Slot(6, board) & 0x7F));
    for (int bit = 7; bit >= 0; --bit) {
        WriteReg(r, 4, board, WithBit(r.Slot(4, board), 3, (value >> bit) & 1));
        WriteReg(r, 6, board, static_cast<uint8_t>(r.Slot(6, board) | 0x80));
        WriteReg(r, 6, board, static_cast<uint8_t>(r.Slot(6, board) & 0x7F));
    }
}

// The data byte goes first and gets its own strobe, because the control bytes then travel through
// the same shift path. For control 0xCF the control bytes are 0xCF, 0xCB, 0xCF, so bit 2 strobes
// low.
void LatchThroughControl(const Regs &r, uint8_t value, int board, uint8_t control) {
    ShiftDataByte(r, value, board);
    ShiftControlByte(r, control, board);
    ShiftControlByte(r, static_cast<uint8_t>(control & ~0x04), board);
    ShiftControlByte(r, control, board);
}

}  // namespace

// ------------------------------------------------------------------ tables

void BuildBoardRegTable(uint16_t *table, int32_t base, int board) {
    if (!ValidBoard(board)) return;
    // With base 0x300, board 1 starts at 0x700: its register 12 is entry 49 at 0x708, and its
    // register 8 is entry 33 at 0x70C.
    const int32_t b = base + 0x400 * board;
    for (int n = 0; n < 8; ++n) table[n * 4 + board] = static_cast<uint16_t>(b + n);
    for (int n = 12; n < 16; ++n) table[n * 4 + board] = static_cast<uint16_t>(b + n - 4);
    for (int n = 8; n < 12; ++n) table[n * 4 + board] = static_cast<uint16_t>(b + n + 4);
}

void BuildRegTable(uint16_t *table, int32_t base, int32_t boardBase[4]) {
    for (int board = 0; board < kBoards; ++board) {
        BuildBoardRegTable(table, base, board);
        if (boardBase != nullptr) boardBase[board] = base + 0x400 * board;
    }
}

// ------------------------------------------------------------ plain access

void WriteReg(const Regs &r, int reg, int board, uint8_t value) {
    // Neither the board nor the register is range-checked here, so callers must pass a board from
    // 0 to 3.
    writeRegFn(r.port, r.Entry(reg, board), value);
}

// Entry and slot share an index only for registers 0-7; slots 8-11 hold latch and pair values
// instead.
void WriteSlot(const Regs &r, int reg, int board) {
    writeRegFn(r.port, r.Entry(reg, board), r.Slot(reg, board));
}

uint8_t ReadReg(const Regs &r, int reg, int board) {
    return readRegFn(r.port, r.Entry(reg, board));
}

void Pause(const Regs &r) {
    ReadReg(r, 0, 0);
}

// ------------------------------------------------------------- primitives

void WriteLatchA(const Regs &r, uint8_t model, uint8_t value, int board) {
    WriteLatch(r, model, value, board, 12, 1);
}

void WriteLatchB(const Regs &r, uint8_t model, uint8_t value, int board) {
    WriteLatch(r, model, value, board, 13, 2);
}

// Works on the slots directly without a range check, so the board must be 0-3. Each step changes
// only its own bits in the shadow. Register 4 is written three times: a slot of 0x10 goes to 0x17,
// 0xF7 and finally 0xE7.
void ParkBoard(const Regs &r, uint8_t model, int board) {
    r.Slot(4, board) |= 0x07;
    WriteSlot(r, 4, board);
    r.Slot(kSlotLatchB, board) |= 0xF8;
    WriteLatchB(r, model, r.Slot(kSlotLatchB, board), board);
    r.Slot(4, board) |= 0xE0;
    WriteSlot(r, 4, board);
    r.Slot(kSlotLatchA, board) |= 0x15;
    WriteLatchA(r, model, r.Slot(kSlotLatchA, board), board);
    r.Slot(5, board) &= 0xBF;
    WriteSlot(r, 5, board);
    r.Slot(6, board) |= 0x60;
    WriteSlot(r, 6, board);
    r.Slot(1, board) |= 0x04;
    WriteSlot(r, 1, board);
    r.Slot(4, board) &= 0xEF;
    WriteSlot(r, 4, board);
}

// Uses the same data and clock lines as ShiftThroughPath, but stores each step. Afterwards slot 6
// has the clock bit high and slot 4 holds the last data bit.
void ShiftByte(const Regs &r, uint8_t value, int board) {
    if (!ValidBoard(board)) return;
    for (int bit = 7; bit >= 0; --bit) {
        r.Slot(4, board) = WithBit(r.Slot(4, board), 3, (value >> bit) & 1);
        WriteSlot(r, 4, board);
        r.Slot(6, board) = WithBit(r.Slot(6, board), 7, false);
        WriteSlot(r, 6, board);
        r.Slot(6, board) = WithBit(r.Slot(6, board), 7, true);
        WriteSlot(r, 6, board);
    }
}

void WriteConfigPair(const Regs &r, uint8_t first, uint8_t second, int board) {
    if (!ValidBoard(board)) return;
    // Boards that passed the loopback test take the pair at fixed addresses, without the register
    // table or shadows. Board 2 gets the first byte at 0xC1 and the second at 0xC0.
    if (directBoard == 1) {
        writeRegFn(r.port, kPairOdd[board], first);
        writeRegFn(r.port, static_cast<uint16_t>(kPairOdd[board] - 1), second);
        return;
    }
    r.Slot(6, board) = WithBit(r.Slot(6, board), 4, false);
    WriteSlot(r, 6, board);
    ShiftByte(r, first, board);
    // This pulse separates the two bytes, which use the same lines, so it must come before the
    // second shift.
    for (bool level : {false, true, false}) {
        r.Slot(5, board) = WithBit(r.Slot(5, board), 7, level);
        WriteSlot(r, 5, board);
    }
    ShiftByte(r, second, board);
    // Bit 0 is also the frame line of WriteSerialRegister, which expects it high between frames.
    r.Slot(6, board) |= 0x05;
    WriteSlot(r, 6, board);
}

void ShiftControlByte(const Regs &r, uint8_t value, int board) {
    if (!ValidBoard(board)) return;
    ShiftThroughPath(r, value, board);
    PulseReg2(r, board, 0);
}

void ShiftDataByte(const Regs &r, uint8_t value, int board) {
    if (!ValidBoard(board)) return;
    ShiftThroughPath(r, value, board);
    // The strobe is bit 5 and ends low even when the slot has it set. A slot of 0xE0 gives 0xC0,
    // 0xE0, 0xC0.
    const uint8_t s4 = r.Slot(4, board);
    WriteReg(r, 4, board, static_cast<uint8_t>(s4 & 0xDF));
    WriteReg(r, 4, board, static_cast<uint8_t>(s4 | 0x20));
    WriteReg(r, 4, board, static_cast<uint8_t>(s4 & 0xDF));
}

// Control bytes: bits 5-4 select the latch (C 0, D 1, E 2), bit 2 strobes it.
void WriteLatchC(const Regs &r, uint8_t value, int board) {
    LatchThroughControl(r, value, board, 0xCF);
}

void WriteLatchD(const Regs &r, uint8_t value, int board) {
    LatchThroughControl(r, value, board, 0xDF);
}

void WriteLatchE(const Regs &r, uint8_t value, int board) {
    LatchThroughControl(r, value, board, 0xEF);
}

// Counter 2 of the counter chip, low then high byte, square wave (0xB6);
// control bytes with bit 6 as the chip's write strobe, bits 5-4 its address
// (3 control word, 2 counter 2).
void LoadCounter(const Regs &r, uint16_t count, int board) {
    if (!ValidBoard(board)) return;
    // The control word must precede the count. A count of 1000 (0x03E8) sends 0xB6, 0xE8, 0x03.
    const uint8_t bytes[3] = {0xB6, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
    for (int i = 0; i < 3; ++i) {
        const uint8_t control = i == 0 ? 0xFF : 0xEF;
        ShiftDataByte(r, bytes[i], board);
        ShiftControlByte(r, control, board);
        // Only bit 6 drops, 0xFF to 0xBF or 0xEF to 0xAF. Bit 2 stays high, so latches C to E are
        // not strobed.
        ShiftControlByte(r, static_cast<uint8_t>(control & ~0x40), board);
        ShiftControlByte(r, control, board);
    }
}

// Frame on register 6 bit 0 (low during the frame), clock on bit 1, data on
// register 4 bit 3: the 16 bits of the target, then the 8 of the value.
void WriteSerialRegister(const Regs &r, uint16_t target, uint8_t value, int board) {
    if (!ValidBoard(board)) return;
    r.Slot(6, board) = WithBit(r.Slot(6, board), 0, false);
    WriteSlot(r, 6, board);
    // Target 0x1234 and value 0x56 make 0x123456, sent from bit 23 down.
    const uint32_t frame = static_cast<uint32_t>(target) << 8 | value;
    for (int bit = 23; bit >= 0; --bit) {
        r.Slot(4, board) = WithBit(r.Slot(4, board), 3, (frame >> bit) & 1);
        WriteSlot(r, 4, board);
        // Ending each pulse low means the next data bit changes while the clock is low.
        for (bool level : {false, true, false}) {
            r.Slot(6, board) = WithBit(r.Slot(6, board), 1, level);
            WriteSlot(r, 6, board);
        }
    }
    r.Slot(6, board) = WithBit(r.Slot(6, board), 0, true);
    WriteSlot(r, 6, board);
}

void LoadSynthWord(const Regs &r, uint8_t dataInit, uint16_t dataReg, uint16_t strobeReg, uint8_t latchInit,
                   uint16_t latchReg, uint8_t strobeInit, uint8_t pairFirst, uint8_t pairSecond, uint16_t wordLow,
                   uint16_t wordHigh) {
    WriteConfigPair(r, pairFirst, static_cast<uint8_t>(pairSecond & 0xFC), 0);
    // Only bits 0-21 are sent, so the upper ten bits of wordHigh have no effect.
    const uint32_t word = static_cast<uint32_t>(wordHigh) * 65536u + wordLow;
    const uint8_t strobeLow = WithBit(strobeInit, 1, false);
    const uint8_t strobeHigh = WithBit(strobeInit, 1, true);
    // Data stays steady while the strobe rises twice, first with the latch-data bit clear, then
    // with it set. These writes bypass the shadow, so the init bytes supply the remaining bits.
    for (int bit = 0; bit < 22; ++bit) {
        writeRegFn(r.port, dataReg, WithBit(dataInit, 3, (word >> bit) & 1));
        writeRegFn(r.port, latchReg, WithBit(latchInit, 1, false));
        writeRegFn(r.port, strobeReg, strobeLow);
        writeRegFn(r.port, strobeReg, strobeHigh);
        writeRegFn(r.port, latchReg, WithBit(latchInit, 1, true));
        writeRegFn(r.port, strobeReg, strobeLow);
        writeRegFn(r.port, strobeReg, strobeHigh);
    }
}

// All four trials run; the boards loop back when every one passes.
uint8_t TestBoardLoopback(uint16_t port, uint16_t *table, uint8_t *shadow, int32_t base, uint8_t *, uint8_t) {
    BuildRegTable(table, base, nullptr);
    const Regs r{port, table, shadow};
    // Clearing this first keeps an earlier pass from surviving a failed test; WriteConfigPair
    // chooses its path by it.
    directBoard = 0;
    int passes = 0;
    for (int trial = 0; trial < 4; ++trial) {
        // Both levels are needed to reject constant answers: 0 from NullRead and 1 from NoPortRead
        // fail the high check, and 0xFF from a failed bridge read fails the low one.
        WriteReg(r, 1, 0, 0);
        const bool low = (ReadReg(r, 1, 0) & 0x02) == 0;
        WriteReg(r, 1, 0, 1);
        const bool high = (ReadReg(r, 1, 0) & 0x02) != 0;
        if (low && high) ++passes;
    }
    if (passes == 4) directBoard = 1;
    return directBoard;
}

}  // namespace quintar::hw
