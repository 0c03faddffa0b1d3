// Register model: the address and shadow tables, and the primitives that
// write the parts of a board reached through strobes and shift paths
// (latches A to E, the configuration pair, the counter chip, the serial
// register, the synthesiser word) and the board loopback test.
//
// Register n of board b is table entry n * 4 + b; slot n of board b is the
// shadow byte of the same index. Slots 0-7 shadow registers 0-7, slot 8 is
// latch A, slot 9 latch B, slots 10 and 11 the configuration pair. Writing
// "register n from its slot" sends the shadow byte; values written "not
// stored" leave the shadow as it is.
#pragma once

#include <cstdint>

#include "hw/transport.h"

namespace quintar::hw {

inline constexpr int kBoards = 4;
inline constexpr int kRegisters = 16;
inline constexpr int kTableEntries = kBoards * kRegisters;  // 64

// Shadow slots with a meaning of their own.
inline constexpr int kSlotLatchA = 8;
inline constexpr int kSlotLatchB = 9;
inline constexpr int kSlotPairFirst = 10;
inline constexpr int kSlotPairSecond = 11;

// The caller's tables and port, handed to every primitive.
struct Regs {
    uint16_t port = 0;
    uint16_t *table = nullptr;  // RegisterAddressTable
    uint8_t *shadow = nullptr;  // RegisterShadowTable

    uint16_t Entry(int reg, int board) const { return table[reg * 4 + board]; }
    uint8_t &Slot(int slot, int board) const { return shadow[slot * 4 + board]; }
};

// Model codes 6 to 15 have latches A and B as registers 12 and 13 and the
// threshold DACs behind the serial register.
constexpr bool HasLatchRegisters(uint8_t model) {
    return model >= 6 && model <= 15;
}

// Table building. Board b's base is base + 0x400 * b; registers 0-7 at
// base + 0-7, registers 12-15 at base + 8-11, registers 8-11 at base + 12-15.
QUINTARHW_INTERNAL void BuildBoardRegTable(uint16_t *table, int32_t base, int board);
QUINTARHW_INTERNAL void BuildRegTable(uint16_t *table, int32_t base, int32_t boardBase[4]);

// Plain access through the installed routines.
QUINTARHW_INTERNAL void WriteReg(const Regs &r, int reg, int board, uint8_t value);  // not stored
QUINTARHW_INTERNAL void WriteSlot(const Regs &r, int reg, int board);                 // from its slot
QUINTARHW_INTERNAL uint8_t ReadReg(const Regs &r, int reg, int board);
// A read of register 0 of board 0 whose result is ignored.
QUINTARHW_INTERNAL void Pause(const Regs &r);

QUINTARHW_INTERNAL void WriteLatchA(const Regs &r, uint8_t model, uint8_t value, int board);
QUINTARHW_INTERNAL void WriteLatchB(const Regs &r, uint8_t model, uint8_t value, int board);
// Leaves board `board` idle after a search or a download: clock and latch
// bits set, acquisition bits cleared, each register written from its slot.
QUINTARHW_INTERNAL void ParkBoard(const Regs &r, uint8_t model, int board);
QUINTARHW_INTERNAL void WriteConfigPair(const Regs &r, uint8_t first, uint8_t second, int board);
QUINTARHW_INTERNAL void ShiftByte(const Regs &r, uint8_t value, int board);
QUINTARHW_INTERNAL void ShiftControlByte(const Regs &r, uint8_t value, int board);
QUINTARHW_INTERNAL void ShiftDataByte(const Regs &r, uint8_t value, int board);
QUINTARHW_INTERNAL void WriteLatchC(const Regs &r, uint8_t value, int board);
QUINTARHW_INTERNAL void WriteLatchD(const Regs &r, uint8_t value, int board);
QUINTARHW_INTERNAL void WriteLatchE(const Regs &r, uint8_t value, int board);
QUINTARHW_INTERNAL void LoadCounter(const Regs &r, uint16_t count, int board);
QUINTARHW_INTERNAL void WriteSerialRegister(const Regs &r, uint16_t target, uint8_t value, int board);

// Shifts a 22-bit synthesiser word, least significant bit first, through a
// data register (bit 3), a latch-data register and a strobe register (bit 1
// of each), after a configuration pair to board 0. The registers are table
// entries.
QUINTARHW_INTERNAL void LoadSynthWord(const Regs &r, uint8_t dataInit, uint16_t dataReg, uint16_t strobeReg,
                                      uint8_t latchInit, uint16_t latchReg, uint8_t strobeInit, uint8_t pairFirst,
                                      uint8_t pairSecond, uint16_t wordLow, uint16_t wordHigh);

// Builds the table from `base`, then four trials on register 1 of board 0:
// bit 1 must follow bit 0 written. directBoard := 1 when all four pass, else
// 0; returns directBoard.
QUINTARHW_INTERNAL uint8_t TestBoardLoopback(uint16_t port, uint16_t *table, uint8_t *shadow, int32_t base,
                                             uint8_t *foundFlag, uint8_t model);

}  // namespace quintar::hw
