// The spreadsheet transfer of 65,534 rows x all 15 value columns through
// the dialog's "OK" (cell by cell through the program's spreadsheet
// application, events run after every row, the .xlsx workbook written at
// the release) beside libxlsxwriter alone writing the same cells, in the
// same run ("ratio": the transfer must stay under 3 times the writing).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <xlsxwriter.h>

#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "toolkit/base.h"
#include "toolkit/spreadsheet.h"
#include "tools/excel.h"
#include "tools/frmexcel.h"
#include "views/viewstate.h"

namespace {

using namespace quintar;

// The address range has both ends in it, so a span of kExcelMaxSpan makes one row more: addresses
// 0 to 65,533 are 65,534 rows.
constexpr int32_t kRows = kExcelMaxSpan + 1;

std::filesystem::path Folder()
{
    // Made at the first call; the process id in the name keeps two runs at the same time apart.
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("quintar-bench-xl-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

// Sets up the capture and the dialog once; later calls hand back the same dialog. SameCells reads
// the capture filled here, so this has to run before it.
frmExcel &Prepare()
{
    static frmExcel *dialog = nullptr;
    if (dialog != nullptr)
        return *dialog;
    tk::EnsureApplication();
    LastBuffer = 1;
    CaptureData.Create(LastBuffer);
    uint8_t *set = CaptureData.DataSet(0);
    // The cast keeps bits 13 to 20 of the product, so the bytes look mixed yet come out the same
    // in each run: i = 1 gives 187, i = 2 gives 119.
    for (std::size_t i = 0; i < kDataSetBytes; ++i)
        set[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    ABuflen = 262144;
    LastCursorPos = ABuflen - 32;
    CurView = 0;
    ViewBuffer[0] = 0;
    BufferInfo[0][0] = 0;
    dialog = &DefaultForm<frmExcel>();
    dialog->Show();
    for (int k = 0; k < kExcelGroups; ++k)
        for (int f = 0; f < kExcelForms; ++f)
            dialog->FormBox(k, f).setValue(1);
    dialog->TxtAdds[0].setText("0");
    dialog->TxtAdds[1].setText(std::to_string(kRows - 1));
    return *dialog;
}

// The cells the transfer writes, in row order, for the reference.
struct Cell {
    lxw_row_t row;
    lxw_col_t column;
    bool number;
    double value;
    // Set for text cells alone and not owned: the string behind it has to outlive the vector.
    const char *text;
};

std::vector<Cell> SameCells()
{
    std::vector<Cell> cells;
    cells.push_back({1, 0, false, 0, "Buffer( )"});
    static const char *const kLabels[kExcelGroups] = {"L1", "L2", "L3", "L4", "L5"};
    for (int k = 0; k < kExcelGroups; ++k) {
        // A group takes three columns, after the address column 0: k = 2 starts at column 7, and
        // its form f = 1 lands in column 8.
        cells.push_back({0, static_cast<lxw_col_t>(1 + 3 * k), false, 0, kLabels[k]});
        for (int f = 0; f < kExcelForms; ++f)
            cells.push_back({1, static_cast<lxw_col_t>(1 + 3 * k + f), false, 0, kExcelFormNames[f]});
    }
    for (int32_t t = 0; t < kRows; ++t) {
        const auto row = static_cast<lxw_row_t>(t + kExcelFirstRow);
        cells.push_back({row, 0, true, static_cast<double>(t), nullptr});
        for (int k = 0; k < kExcelGroups; ++k) {
            const uint8_t b = CaptureData.Sample(k, t, 0);
            for (int f = 0; f < kExcelForms; ++f) {
                const ExcelCell &c = ExcelCellValue(f, b);
                // An empty text makes no cell here; pushing one would add to the count compared
                // after the timed loop.
                if (!c.number && c.text.empty())
                    continue;
                cells.push_back({row, static_cast<lxw_col_t>(1 + 3 * k + f), c.number, c.value,
                                 c.number ? nullptr : c.text.c_str()});
            }
        }
    }
    return cells;
}

// Times both writers within one iteration, t0 to t1 for the dialog and t1 to t2 for the library.
// The benchmark's own time covers the two together, so the counters are what tells them apart.
void BM_ExcelTransfer(benchmark::State &state)
{
    frmExcel &dialog = Prepare();
    const std::vector<Cell> cells = SameCells();
    std::shared_ptr<tk::XlsxSpreadsheet> app;
    // The shared pointer kept in app leaves the object readable after the press, for its path and
    // its cells.
    CreateSpreadsheetApp = [&app]() -> std::shared_ptr<tk::SpreadsheetApp> {
        app = std::make_shared<tk::XlsxSpreadsheet>();
        // Reports success without opening anything, so no viewer adds to the transfer time.
        app->open = [](const std::string &) { return true; };
        return app;
    };
    const std::string reference = (Folder() / "reference.xlsx").string();

    double transferSeconds = 0, writeSeconds = 0;
    std::size_t written = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        dialog.cmdOk->simulatePress();
        auto t1 = std::chrono::steady_clock::now();
        lxw_workbook *book = workbook_new(reference.c_str());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        for (const Cell &c : cells) {
            if (c.number)
                worksheet_write_number(sheet, c.row, c.column, c.value, nullptr);
            else
                worksheet_write_string(sheet, c.row, c.column, c.text, nullptr);
        }
        // Closing assembles the .xlsx file and frees the book, so it has to lie inside the timed
        // span for the library's writing to count in full.
        const lxw_error closed = workbook_close(book);
        auto t2 = std::chrono::steady_clock::now();
        if (!app || app->path().empty() || closed != LXW_NO_ERROR) {
            state.SkipWithError("a workbook was not written");
            break;
        }
        written = app->cells().size();
        // Removes the whole folder the workbook lies in, after t2 so that neither counter includes
        // it.
        std::filesystem::remove_all(std::filesystem::path(app->path()).parent_path());
        transferSeconds += std::chrono::duration<double>(t1 - t0).count();
        writeSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Compares the number of cells from the last pass, not their contents.
    if (written != cells.size())
        state.SkipWithError("the transfer wrote other cells than the reference");
    state.counters["cells"] = static_cast<double>(written);
    state.counters["transfer_ms"] = 1000 * transferSeconds / static_cast<double>(state.iterations());
    state.counters["libxlsxwriter_ms"] = 1000 * writeSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = transferSeconds / writeSeconds;
}
BENCHMARK(BM_ExcelTransfer)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The dialog needs a window system; none has to be on the screen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Folder() creates the folder even if no benchmark used it, for instance under a filter, and
    // it is then removed here as well.
    std::filesystem::remove_all(Folder());
    return 0;
}
