// The spreadsheet transfer: a range of samples of board 1 written into a new
// workbook, one column per chosen form (decimal, hexadecimal, character) of
// each chosen 8-channel group. This is the part without windows: the
// running flag, the sample range, the column layout and the cell values.
// The dialog "Data Output Option" (tools/frmexcel.h) drives it.
//
// The sheet: A2 "Buffer( )"; column A from row 3 the sample addresses
// From..To; from column B the groups D7-D0 .. D39-D32 that are checked,
// each with its label "L1".."L5" in row 1 above its first column and one
// column per checked form, the form's name in row 2.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quintar {

// 1 while a transfer writes rows; "Abort" (and closing the dialog) sets 0.
extern int16_t TransferRunning;

inline constexpr int kExcelGroups = 5;                  // D7-D0 .. D39-D32 of board 1, planes 0..4
inline constexpr int kExcelForms = 3;                   // Decimal, HexDecimal, Ascii
inline constexpr int32_t kExcelMaxSpan = 65533;         // To - From at most (rows 3 to 65,536)
inline constexpr int kExcelFirstRow = 2;                // 0-based sheet row of From (row 3)
extern const char *const kExcelFormNames[kExcelForms];  // "Decimal", "HexDecimal", "Ascii"

// The dialog's boxes: which groups, and which forms of each group.
struct ExcelChoice {
    std::array<bool, kExcelGroups> group{};
    std::array<std::array<bool, kExcelForms>, kExcelGroups> form{};
};

// One transferred group: its pass over the rows.
struct ExcelGroupPass {
    int group = 0;                // 0..4: sample plane and label "L<group + 1>"
    int firstColumn = 1;          // 0-based sheet column of its label and first value column
    std::vector<int> forms;       // the checked forms in column order
    bool writesAddress = false;   // column A is (re)written in this pass
};

// The passes for the checked groups in order D7-D0 .. D39-D32. Each group's
// columns follow the previous group's; a group without a checked form has
// no columns, so the next group's label lands on the same cell. Column A is
// written by the pass of D7-D0, or by every pass when D7-D0 is not chosen.
std::vector<ExcelGroupPass> ExcelLayout(const ExcelChoice &choice);

// A "From" or "to" text as a sample address: the whole text a decimal
// number (blanks around it, a sign, a fraction or an exponent allowed),
// rounded to the nearest whole number, halves to the even one. False for
// anything else and for values outside the signed 32-bit range.
bool ParseExcelAddress(const std::string &text, int32_t *value);

// The last address transferred: at most kExcelMaxSpan after `from`, and
// below lastCursorPos - 1 (the last usable position).
int32_t ClampExcelTo(int32_t from, int32_t to, int32_t lastCursorPos);

// True when every sample the rows from..to read (address + offset, the
// data set's trigger offset) lies inside the samples the data set holds
// (laneSamples: the end of CaptureArray::Held of core/capture.h, what its
// download or data file wrote); true for no rows.
bool ExcelRangeInside(int32_t from, int32_t to, int32_t offset, int64_t laneSamples = 0x40000);
// Narrows from..to to the addresses whose sample (address + offset) board
// 1's byte groups hold, samples [firstSample, endSample): the rows before
// the data's first sample and past its last are not transferred. False,
// with from and to as they were, when no address of the range is left.
bool ClipExcelRange(int32_t &from, int32_t &to, int32_t offset, int64_t firstSample, int64_t endSample);
// The box text for a range that lies outside the data, with the range that
// can be transferred: from the first address whose sample the data holds
// (firstSample) to the last one that also lies below lastCursorPos - 1 (the
// "to" clamp). The addresses are named as the dialog's fields ("From",
// "to"): they are positions, not samples.
std::string ExcelRangeMessage(int32_t from, int32_t to, int32_t offset, int32_t lastCursorPos,
                              int64_t laneSamples = 0x40000, int64_t firstSample = 0);

// The value of a cell of form `form` for the byte b: Decimal the number b,
// HexDecimal its upper-case hexadecimal text without leading zeros, Ascii
// the character of code b in Windows-1252 as UTF-8 (byte 0 an empty text).
struct ExcelCell {
    bool number = false;
    double value = 0;
    std::string text;   // UTF-8
};
const ExcelCell &ExcelCellValue(int form, uint8_t b);

// A 0-based (row, column) as an A1 address ("A1", "P65536").
std::string ExcelAddress(int row, int column);

} // namespace quintar
