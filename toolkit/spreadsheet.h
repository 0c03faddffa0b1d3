// The spreadsheet application as the program drives it: made visible, a new
// workbook added, then cell after cell selected by its A1 address and given
// a value through the active cell, and finally released, which leaves the
// workbook open for the user.
//
// The program's application (XlsxSpreadsheet) keeps the active sheet in
// memory; at its release it writes a real .xlsx workbook into a new
// temporary folder and opens it with the desktop's program for it. Tests
// use RecordingSpreadsheet, which keeps the sheet and every call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tk {

// "B12" -> row 11, column 1 (0-based); false for anything but column
// letters A to XFD followed by a row number 1 to 1,048,576.
bool ParseA1(const std::string &address, int *row, int *column);

struct SheetCell {
    bool number = false;
    double value = 0;
    std::string text;   // UTF-8
    bool operator==(const SheetCell &) const = default;
};

// The cells of one worksheet, by (row, column), 0-based.
using SheetCells = std::map<std::pair<int, int>, SheetCell>;

class SpreadsheetApp {
public:
    virtual ~SpreadsheetApp() = default;
    // Each call answers false when the application failed it.
    virtual bool SetVisible(bool visible) = 0;
    virtual bool AddWorkbook() = 0;
    // Range(address).Select: the cell becomes the active cell.
    virtual bool Select(const std::string &address) = 0;
    virtual bool SetActiveCellNumber(double value) = 0;
    virtual bool SetActiveCellText(const std::string &utf8) = 0;
    // Lets go of the application; the workbook stays open for the user.
    virtual bool Release() = 0;
};

// Keeps the active sheet of the last workbook added, and a line per call.
class RecordingSpreadsheet : public SpreadsheetApp {
public:
    bool SetVisible(bool visible) override;
    bool AddWorkbook() override;
    bool Select(const std::string &address) override;
    bool SetActiveCellNumber(double value) override;
    bool SetActiveCellText(const std::string &utf8) override;
    bool Release() override;

    const SheetCells &cells() const { return cells_; }
    // The cell at an A1 address; nullptr when nothing was written there.
    const SheetCell *at(const std::string &address) const;
    bool visible() const { return visible_; }
    int workbooks() const { return workbooks_; }
    bool released() const { return released_; }
    std::size_t calls() const { return calls_; }
    // Fails every call from the n-th on (0-based); -1 never.
    int failFrom = -1;

protected:
    bool Call();

    SheetCells cells_;
    bool visible_ = false;
    int workbooks_ = 0;
    bool released_ = false;
    bool hasActive_ = false;
    std::pair<int, int> active_{0, 0};
    std::size_t calls_ = 0;
};

// Writes the cells as the one worksheet of a new .xlsx workbook at `path`
// (numbers as numeric cells, texts as text cells); false with `error` when
// it cannot be written.
bool WriteXlsxWorkbook(const SheetCells &cells, const std::string &path, std::string *error);

// The program's spreadsheet application: at its release the workbook is
// written into a new temporary folder and handed to `open` (by default the
// desktop's program for .xlsx files, through QDesktopServices).
class XlsxSpreadsheet : public RecordingSpreadsheet {
public:
    XlsxSpreadsheet();
    bool Release() override;

    std::function<bool(const std::string &path)> open;
    // The workbook written at the release, and why it could not be.
    const std::string &path() const { return path_; }
    const std::string &error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

} // namespace tk
