/*
 * Models a spreadsheet driven by calls: a workbook is added, a cell is selected by its address,
 * and a value goes into the active cell. The recording class keeps the sheet in a map and counts
 * the calls, and can be told to fail from a given call on. The derived class reuses all of that
 * and adds work at Release() alone, where the map is written to a temporary .xlsx file and passed
 * to the open function.
 */
#include "toolkit/spreadsheet.h"

#include <stdlib.h>

#include <QDesktopServices>
#include <QDir>
#include <QString>
#include <QUrl>

#include <filesystem>

#include <xlsxwriter.h>

namespace tk {

// Letters are digits in base 26 with A as 1, so "AA" is 27, column index 26, and "XFD" is 16384,
// the last one allowed. A fourth letter or a lowercase one fails as a non-digit or a missing
// column. The outputs are written on success only.
bool ParseA1(const std::string &address, int *row, int *column)
{
    std::size_t i = 0;
    long col = 0;
    while (i < address.size() && address[i] >= 'A' && address[i] <= 'Z' && i < 3) {
        col = col * 26 + (address[i] - 'A' + 1);
        ++i;
    }
    if (i == 0 || col > 16384 || i == address.size() || address[i] == '0')
        return false;
    long r = 0;
    for (; i < address.size(); ++i) {
        if (address[i] < '0' || address[i] > '9')
            return false;
        r = r * 10 + (address[i] - '0');
        // Checked after each digit, so a long row of digits cannot overflow r.
        if (r > 1048576)
            return false;
    }
    *row = static_cast<int>(r - 1);
    *column = static_cast<int>(col - 1);
    return true;
}

// Each operation calls this first, so failed calls count too. With failFrom 2, calls 0 and 1
// succeed and the later ones fail.
bool RecordingSpreadsheet::Call()
{
    const bool ok = failFrom < 0 || calls_ < static_cast<std::size_t>(failFrom);
    ++calls_;
    return ok;
}

bool RecordingSpreadsheet::SetVisible(bool visible)
{
    if (!Call())
        return false;
    visible_ = visible;
    return true;
}

bool RecordingSpreadsheet::AddWorkbook()
{
    if (!Call())
        return false;
    ++workbooks_;
    cells_.clear();
    // Writes fail until a cell of the new sheet is selected.
    hasActive_ = false;
    return true;
}

bool RecordingSpreadsheet::Select(const std::string &address)
{
    int r = 0, c = 0;
    // A failed selection leaves the previous active cell in place.
    if (!Call() || workbooks_ == 0 || !ParseA1(address, &r, &c))
        return false;
    active_ = {r, c};
    hasActive_ = true;
    return true;
}

bool RecordingSpreadsheet::SetActiveCellNumber(double value)
{
    if (!Call() || !hasActive_)
        return false;
    cells_[active_] = SheetCell{true, value, {}};
    return true;
}

bool RecordingSpreadsheet::SetActiveCellText(const std::string &utf8)
{
    if (!Call() || !hasActive_)
        return false;
    // An empty text removes the cell, so at() returns nullptr for it as for a cell never written.
    if (utf8.empty())
        cells_.erase(active_);
    else
        cells_[active_] = SheetCell{false, 0, utf8};
    return true;
}

bool RecordingSpreadsheet::Release()
{
    if (!Call())
        return false;
    released_ = true;
    return true;
}

const SheetCell *RecordingSpreadsheet::at(const std::string &address) const
{
    int r = 0, c = 0;
    if (!ParseA1(address, &r, &c))
        return nullptr;
    const auto it = cells_.find({r, c});
    return it == cells_.end() ? nullptr : &it->second;
}

bool WriteXlsxWorkbook(const SheetCells &cells, const std::string &path, std::string *error)
{
    lxw_workbook *book = workbook_new(path.c_str());
    if (book == nullptr) {
        if (error)
            *error = "the workbook cannot be created";
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_error failed = sheet == nullptr ? LXW_ERROR_MEMORY_MALLOC_FAILED : LXW_NO_ERROR;
    for (auto it = cells.begin(); failed == LXW_NO_ERROR && it != cells.end(); ++it) {
        const auto row = static_cast<lxw_row_t>(it->first.first);
        const auto col = static_cast<lxw_col_t>(it->first.second);
        failed = it->second.number ? worksheet_write_number(sheet, row, col, it->second.value, nullptr)
                                   : worksheet_write_string(sheet, row, col, it->second.text.c_str(), nullptr);
    }
    // Closing writes the file and frees the book, so it runs after a failed cell as well; the
    // first error is the one reported.
    const lxw_error closed = workbook_close(book);
    if (failed == LXW_NO_ERROR)
        failed = closed;
    if (failed != LXW_NO_ERROR) {
        if (error)
            *error = lxw_strerror(failed);
        return false;
    }
    return true;
}

XlsxSpreadsheet::XlsxSpreadsheet()
{
    open = [](const std::string &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
}

bool XlsxSpreadsheet::Release()
{
    if (!RecordingSpreadsheet::Release())
        return false;
    // Without a workbook there is nothing to write, and the release succeeds.
    if (workbooks_ == 0)
        return true;
    // A folder of its own, so that no other user can slip a file under the name.
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error_ = "no temporary folder: " + ec.message();
        return false;
    }
    std::string folder = (temp / "quintar-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so folder holds the real name afterwards.
    if (::mkdtemp(folder.data()) == nullptr) {
        error_ = "no temporary folder";
        return false;
    }
    path_ = (std::filesystem::path(folder) / "Book1.xlsx").string();
    if (!WriteXlsxWorkbook(cells_, path_, &error_))
        return false;
    // The workbook is already written at this point, so a failed opening sets error() but
    // Release() still answers true.
    if (open && !open(path_))
        error_ = "no program opens " + path_;
    return true;
}

} // namespace tk
