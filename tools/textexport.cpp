#include "tools/textexport.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/capture.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

constexpr int kBlanks = 11;
constexpr std::size_t kChunkLines = 8192;   // lines formatted before each write

// "00".."FF" for every byte value.
constexpr std::array<std::array<char, 2>, 256> MakeHex()
{
    std::array<std::array<char, 2>, 256> t{};
    constexpr char digits[] = "0123456789ABCDEF";
    for (int v = 0; v < 256; ++v)
        t[static_cast<std::size_t>(v)] = {digits[v >> 4], digits[v & 15]};
    return t;
}
constexpr auto kHex = MakeHex();

} // namespace

TextExportResult WriteTextExport(const std::string &path, int32_t board, int32_t dataSet)
{
    TextExportResult result;
    if (board < 0 || board > 3 || dataSet < 0 || dataSet > LastBuffer || !CaptureData.Exists()) {
        result.error = "no data to export";
        return result;
    }
    qsys::AtomicFileWriter file;
    if (!file.Open(path)) {
        result.error = file.error();
        return result;
    }
    const std::string header = std::string(kTextExportHeader) + "\r\n";
    if (!file.Write(header.data(), header.size())) {
        result.error = file.error();
        return result;
    }

    // The five planes of the board in column order (D39-32 first), and the
    // range of positions whose sample lies inside all of them. A byte group
    // the data set does not hold (groups 1 and 3 in the per-board layout,
    // whose planes carry the second half of groups 0 and 2) reads 00.
    static const uint8_t kNotHeld[kPlaneBytes * 2] = {};
    const uint8_t *set = CaptureData.DataSet(dataSet);
    const uint8_t *planes[5];
    for (int c = 0; c < 5; ++c) {
        if (!BoardByteHeld(dataSet, board, 4 - c)) {
            planes[c] = kNotHeld;
            continue;
        }
        const int32_t p = BoardBytePlane(dataSet, board, 4 - c);
        planes[c] = set + static_cast<int64_t>(p) * kPlaneBytes;
    }
    // The positions that are data, up to the capture length.
    const int64_t offset = BufferInfo[dataSet][0];
    const DataPositionRange data = DataPositions(dataSet);
    const int64_t first = data.first;
    const int64_t end = std::min<int64_t>(ABuflen, data.end);

    // One line: "000000", then per column 11 blanks and two digits.
    constexpr std::size_t kLine = kTextExportLineLength + 2;
    std::vector<char> chunk(kChunkLines * kLine);
    for (std::size_t l = 0; l < kChunkLines; ++l) {
        char *line = chunk.data() + l * kLine;
        std::memset(line, ' ', kTextExportLineLength);
        line[kTextExportLineLength] = '\r';
        line[kTextExportLineLength + 1] = '\n';
    }
    for (int64_t i = first; i < end;) {
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(kChunkLines), end - i);
        for (int64_t l = 0; l < n; ++l, ++i) {
            char *line = chunk.data() + l * static_cast<int64_t>(kLine);
            int64_t v = i;
            for (int d = 5; d >= 0; --d, v /= 10)
                line[d] = static_cast<char>('0' + v % 10);
            const int64_t a = i + offset;
            for (int c = 0; c < 5; ++c) {
                const auto &hex = kHex[planes[c][a]];
                char *at = line + 6 + kBlanks + c * (2 + kBlanks);
                at[0] = hex[0];
                at[1] = hex[1];
            }
        }
        if (!file.Write(chunk.data(), static_cast<std::size_t>(n) * kLine)) {
            result.error = file.error();
            return result;
        }
        result.lines += static_cast<int32_t>(n);
    }
    if (!file.Commit()) {
        result.lines = 0;
        result.error = file.error();
        return result;
    }
    result.ok = true;
    return result;
}

void Savetxt(const std::string &path, int16_t board)
{
    const TextExportResult r = WriteTextExport(path, board, ViewBuffer[CurView]);
    std::string text;
    if (!r.ok)
        text = "Text file not saved: " + path + "\n" + r.error;
    else if (r.lines < ABuflen)
        text = "Text file saved with " + std::to_string(r.lines) + " of " + std::to_string(ABuflen) +
               " positions: the rest lies outside the captured data.\n" + path;
    if (!text.empty())
        qsys::MessageBox(text.c_str(), "quintar", qsys::MB_OK | qsys::MB_ICONEXCLAMATION);
}

} // namespace quintar
