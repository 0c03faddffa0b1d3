/*
 * Works out what a spreadsheet transfer writes without touching a workbook: column passes from the
 * checked boxes, addresses from typed text, and cell values from a table built once. An address
 * plus the trigger offset gives the sample it reads, so the range functions convert between the
 * two before comparing with sample limits, in 64 bits to avoid overflow. A range with from > to
 * means no rows and is accepted.
 */
#include "tools/excel.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/capture.h"
#include "core/numtext.h"
#include "core/settingsfile.h"

namespace quintar {

int16_t TransferRunning = 0;

const char *const kExcelFormNames[kExcelForms] = {"Decimal", "HexDecimal", "Ascii"};

std::vector<ExcelGroupPass> ExcelLayout(const ExcelChoice &choice)
{
    std::vector<ExcelGroupPass> passes;
    int next = 1;   // column B
    for (int k = 0; k < kExcelGroups; ++k) {
        if (!choice.group[static_cast<std::size_t>(k)])
            continue;
        ExcelGroupPass pass;
        pass.group = k;
        pass.firstColumn = next;
        for (int f = 0; f < kExcelForms; ++f)
            if (choice.form[static_cast<std::size_t>(k)][static_cast<std::size_t>(f)])
                pass.forms.push_back(f);
        pass.writesAddress = k == 0 || !choice.group[0];
        // Two forms in group 0, none in group 1 and one in group 2 give first columns 1, 3 and 3.
        next += static_cast<int>(pass.forms.size());
        passes.push_back(std::move(pass));
    }
    return passes;
}

bool ParseExcelAddress(const std::string &text, int32_t *value)
{
    std::size_t i = 0, end = text.size();
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    // sign? digits [. digits] [e sign? digits], at least one digit before the exponent
    std::size_t p = i;
    if (p < end && (text[p] == '+' || text[p] == '-'))
        ++p;
    int digits = 0;
    while (p < end && text[p] >= '0' && text[p] <= '9')
        ++p, ++digits;
    if (p < end && text[p] == '.') {
        ++p;
        while (p < end && text[p] >= '0' && text[p] <= '9')
            ++p, ++digits;
    }
    // "5." and ".5" pass; "." and "e3" do not.
    if (digits == 0)
        return false;
    if (p < end && (text[p] == 'e' || text[p] == 'E')) {
        ++p;
        if (p < end && (text[p] == '+' || text[p] == '-'))
            ++p;
        int exponentDigits = 0;
        while (p < end && text[p] >= '0' && text[p] <= '9')
            ++p, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    // The scan must reach the end because strtod alone would stop quietly at trailing text and
    // also take "inf" or hexadecimal.
    if (p != end)
        return false;
    const std::string number = text.substr(i, end - i);
    const double x = std::strtod(number.c_str(), nullptr);
    // A coarse bound keeps huge values such as 1e400 away from the rounding; the exact check must
    // follow it, since 2147483647.5 passes here but rounds to 2147483648.
    if (!(x > -3e9 && x < 3e9))
        return false;
    const int64_t rounded = RoundHalfEven(x);
    if (rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max())
        return false;
    *value = static_cast<int32_t>(rounded);
    return true;
}

int32_t ClampExcelTo(int32_t from, int32_t to, int32_t lastCursorPos)
{
    int64_t t = to;
    // From 10 to 70000 becomes 10 to 65543.
    if (t - from > kExcelMaxSpan)
        t = static_cast<int64_t>(from) + kExcelMaxSpan;
    // The result can fall below `from`: from 50 with lastCursorPos 40 gives 39, which the range
    // functions take as no rows.
    if (t >= static_cast<int64_t>(lastCursorPos) - 1)
        t = static_cast<int64_t>(lastCursorPos) - 1;
    return static_cast<int32_t>(t);
}

bool ExcelRangeInside(int32_t from, int32_t to, int32_t offset, int64_t laneSamples)
{
    if (from > to)
        return true;
    const int64_t first = static_cast<int64_t>(from) + offset;
    const int64_t last = static_cast<int64_t>(to) + offset;
    return first >= 0 && last < laneSamples;
}

bool ClipExcelRange(int32_t &from, int32_t &to, int32_t offset, int64_t firstSample, int64_t endSample)
{
    if (from > to)
        return true;
    // The sample limits are turned back into addresses: 0 to 100 with offset -20 and samples [0,
    // 50) narrows to 20 to 69.
    const int64_t lo = std::max<int64_t>(from, firstSample - offset);
    const int64_t hi = std::min<int64_t>(to, endSample - 1 - offset);
    if (lo > hi)
        return false;
    // Both values lie within the old from..to, so the casts lose nothing.
    from = static_cast<int32_t>(lo);
    to = static_cast<int32_t>(hi);
    return true;
}

std::string ExcelRangeMessage(int32_t from, int32_t to, int32_t offset, int32_t lastCursorPos,
                              int64_t laneSamples, int64_t firstSample)
{
    // With offset -20, samples 0 to 999 and lastCursorPos 5000, the message offers 20 to 1019.
    const int64_t lowest = firstSample - static_cast<int64_t>(offset);
    const int64_t highest = std::min(static_cast<int64_t>(lastCursorPos) - 1, laneSamples - 1 - offset);
    // "From" and "to" are positions, as the dialog's fields name them; the
    // sample each reads lies the trigger offset further.
    std::string text = "Nothing transferred: \"From\" " + std::to_string(from) + " and \"to\" " +
                       std::to_string(to) + " reach outside the captured data.\nWith this data set's trigger offset (" +
                       std::to_string(offset) + ") ";
    if (lowest > highest)
        return text + "nothing can be transferred.";
    return text + "\"From\" and \"to\" can be " + std::to_string(lowest) + " to " + std::to_string(highest) + ".";
}

namespace {

struct CellTable {
    ExcelCell cells[kExcelForms][256];
    CellTable()
    {
        static const char kDigits[] = "0123456789ABCDEF";
        for (int b = 0; b < 256; ++b) {
            cells[0][b] = ExcelCell{true, static_cast<double>(b), {}};
            std::string hex;
            // The high digit is left out when zero: 10 gives "A", 31 gives "1F".
            if (b >= 16)
                hex += kDigits[b >> 4];
            hex += kDigits[b & 15];
            cells[1][b] = ExcelCell{false, 0, hex};
            const std::string byte(1, static_cast<char>(b));
            cells[2][b] = ExcelCell{false, 0, b == 0 ? std::string() : Windows1252ToUtf8(byte)};
        }
    }
};

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A form out of range reads as Decimal.
const ExcelCell &ExcelCellValue(int form, uint8_t b)
{
    static const CellTable table;
    return table.cells[form < 0 || form >= kExcelForms ? 0 : form][b];
}

std::string ExcelAddress(int row, int column)
{
    char letters[4];
    int n = 0;
    // Column letters have no zero digit, hence the c - 1 in each step: column 26 starts at c = 27,
    // gives 'A', then c = 1 gives 'A' again, so "AA". The letters come out last first and are
    // reversed below.
    for (int c = column + 1; c > 0 && n < 4; c = (c - 1) / 26)
        letters[n++] = static_cast<char>('A' + (c - 1) % 26);
    std::string address;
    address.reserve(static_cast<std::size_t>(n) + 8);
    while (n > 0)
        address += letters[--n];
    address += std::to_string(row + 1);
    return address;
}

} // namespace quintar
