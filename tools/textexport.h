// The text export of one board: a header line, then one line per position of
// the capture length with the position and the board's five bytes in upper-case
// hexadecimal, D39-32 first, every line ended by CR LF. Line i holds the
// sample the timing views draw at position i (sample i plus the data set's
// trigger offset) of the current view's data set, from the planes of the
// layout that data set was filled in (BoardBytePlane, core/capture.h).
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

inline constexpr const char *kTextExportHeader = "Position   D39-32     D31-24      D23-16    D15-8    D7-0";
inline constexpr int kTextExportLineLength = 71;   // without CR LF

struct TextExportResult {
    bool ok = false;       // the file was written (perhaps shorter than asked)
    int32_t lines = 0;     // position lines written
    std::string error;     // why not, when !ok
};

// Writes the export of board `board` (0 to 3) of data set `dataSet` to `path`
// (through a temporary file: a failed export leaves what was there). Only
// positions that are data (DataPositions, core/capture.h) are written: where
// the data set holds fewer samples past its trigger offset than the capture
// length, the export ends early, with fewer than ABuflen lines.
TextExportResult WriteTextExport(const std::string &path, int32_t board, int32_t dataSet);

// "Savetxt": the export of the current view's data set, with a box naming the
// file when it cannot be written or when it came out shorter than the
// capture length.
void Savetxt(const std::string &path, int16_t board);

} // namespace quintar
