// The dialog "Data Output Option" driven through its widgets: the sheet a
// transfer writes, the "to" clamp, Abort and closing during a transfer,
// refused ranges, and real workbooks read back by an independent reader.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "platform/msgbox_recorder.h"
#include "toolkit/base.h"
#include "toolkit/spreadsheet.h"
#include "tools/excel.h"
#include "tools/frmexcel.h"
#include "views/viewstate.h"
#include "support/captions.h"
#include "support/scratch_folder.h"

using namespace quintar;

namespace {

// Keeps the sheet and the order of the selected cells.
class LoggingSheet : public tk::RecordingSpreadsheet {
public:
    bool Select(const std::string &address) override
    {
        selected.push_back(address);
        return RecordingSpreadsheet::Select(address);
    }
    std::vector<std::string> selected;
};

class ExcelDialog : public ::testing::Test {
protected:
    static constexpr int32_t kOffset = 7;   // data set 1's trigger offset

    void SetUp() override
    {
        tk::EnsureApplication();
        folder = testing_support::ScratchFolder("xl");
        LastBuffer = 1;
        CaptureData.Create(LastBuffer);
        SetDepth(8192);
        CurView = 0;
        ViewBuffer[0] = 1;
        BufferInfo[1][0] = kOffset;
        for (int p = 0; p < 5; ++p)
            for (int n = 0; n < kPlaneBytes; ++n)
                CaptureData.Sample(p, n, 1) = Byte(p, n);
        saved = CreateSpreadsheetApp;
        CreateSpreadsheetApp = [this]() -> std::shared_ptr<tk::SpreadsheetApp> {
            ++made;
            sheet = std::make_shared<LoggingSheet>();
            return sheet;
        };
    }
    void TearDown() override
    {
        CreateSpreadsheetApp = saved;
        std::filesystem::remove_all(folder);
    }

    // Sample n of plane p in data set 1.
    static uint8_t Byte(int p, int n) { return static_cast<uint8_t>(p * 51 + n * 7 + n / 256); }
    static void SetDepth(int32_t samples)
    {
        ABuflen = samples;
        LastCursorPos = samples - 32;
    }
    static frmExcel &Open()
    {
        frmExcel &f = DefaultForm<frmExcel>();
        f.Show();
        return f;
    }
    // The user replaces the text of a box by typing.
    static void Type(tk::TextBox &box, const std::string &text)
    {
        box.setSelStart(0);
        box.setSelLength(static_cast<int>(box.Text().size()));
        box.simulateTyping(text);
        ASSERT_EQ(box.Text(), text);
    }
    static std::pair<int, int> At(const std::string &a1)
    {
        int r = -1, c = -1;
        EXPECT_TRUE(tk::ParseA1(a1, &r, &c)) << a1;
        return {r, c};
    }
    static tk::SheetCell Text(const std::string &t) { return tk::SheetCell{false, 0, t}; }
    static tk::SheetCell Number(double v) { return tk::SheetCell{true, v, {}}; }
    static std::string Hex(int b)
    {
        char text[4];
        std::snprintf(text, sizeof text, "%X", b);
        return text;
    }
    long Count(const std::string &address) const
    {
        return std::count(sheet->selected.begin(), sheet->selected.end(), address);
    }

    std::filesystem::path folder;
    qsys::MessageBoxRecorder boxes;
    std::function<std::shared_ptr<tk::SpreadsheetApp>()> saved;
    std::shared_ptr<LoggingSheet> sheet;
    int made = 0;
};

// The dialog as it opens, From 0 to 100: the whole sheet.
TEST_F(ExcelDialog, TheDefaultBoxesWriteTheDesignedSheet)
{
    frmExcel &f = Open();
    f.cmdOk->simulatePress();

    ASSERT_EQ(made, 1);
    EXPECT_TRUE(sheet->visible());
    EXPECT_EQ(sheet->workbooks(), 1);
    EXPECT_TRUE(sheet->released());
    tk::SheetCells expected;
    expected[At("A2")] = Text("Buffer( )");
    expected[At("B1")] = Text("L1");
    expected[At("C1")] = Text("L2");
    expected[At("D1")] = Text("L5");   // the three groups without forms share the next column
    expected[At("B2")] = Text("Decimal");
    expected[At("C2")] = Text("HexDecimal");
    for (int t = 0; t <= 100; ++t) {
        const std::string row = std::to_string(t + 3);
        expected[At("A" + row)] = Number(t);
        expected[At("B" + row)] = Number(Byte(0, t + kOffset));
        expected[At("C" + row)] = Text(Hex(Byte(1, t + kOffset)));
    }
    EXPECT_EQ(sheet->cells(), expected);
    EXPECT_EQ(Count("A3"), 1);
    EXPECT_EQ(f.TxtAdds[1].Text(), "100");
    EXPECT_TRUE(f.cmdOk->Enabled());
    EXPECT_EQ(TransferRunning, 0);
    EXPECT_EQ(boxes.count(), 0u);
}

// "to" is clamped to 65,534 rows and to the capture, and shows the clamp.
TEST_F(ExcelDialog, TheRangeIsClamped)
{
    struct Case {
        int32_t depth;
        const char *from, *to;
        const char *shown;
        int lastAddress;   // -1: no rows
    } cases[] = {
        {262144, "0", "100000", "65533", 65533},
        {8192, "0", "9000", "8159", 8159},
        {8192, "50", "10", "10", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        SetDepth(c.depth);
        frmExcel &f = Open();
        for (int k = 1; k < kExcelGroups; ++k)
            f.ChkCh[k].simulateClick();
        Type(f.TxtAdds[0], c.from);
        Type(f.TxtAdds[1], c.to);
        f.cmdOk->simulatePress();
        EXPECT_EQ(f.TxtAdds[1].Text(), c.shown);
        ASSERT_TRUE(sheet && sheet->released());
        if (c.lastAddress < 0) {
            tk::SheetCells headers;
            headers[At("A2")] = Text("Buffer( )");
            headers[At("B1")] = Text("L1");
            headers[At("B2")] = Text("Decimal");
            EXPECT_EQ(sheet->cells(), headers);
        } else {
            const std::string last = std::to_string(c.lastAddress + 3);
            const std::string after = std::to_string(c.lastAddress + 4);
            ASSERT_NE(sheet->at("A" + last), nullptr);
            EXPECT_EQ(*sheet->at("A" + last), Number(c.lastAddress));
            EXPECT_EQ(*sheet->at("B" + last), Number(Byte(0, c.lastAddress + kOffset)));
            EXPECT_EQ(sheet->at("A" + after), nullptr);
            EXPECT_EQ(sheet->cells().size(), 3u + 2u * static_cast<std::size_t>(c.lastAddress + 1));
        }
        ASSERT_TRUE(UnloadForm<frmExcel>());
    }
    EXPECT_EQ(boxes.count(), 0u);
}

// Without D7-D0 each transferred group writes column A again; groups
// follow each other from column B, characters through Windows-1252.
TEST_F(ExcelDialog, WithoutTheFirstGroupEveryGroupWritesTheAddresses)
{
    const uint8_t bytes[4] = {0, 'A', 0x80, 0xE9};
    for (int t = 0; t < 4; ++t)
        CaptureData.Sample(3, t + kOffset, 1) = bytes[t];
    frmExcel &f = Open();
    for (int k = 0; k < 3; ++k)
        f.ChkCh[k].simulateClick();
    f.FormBox(3, 2).simulateClick();   // D31-D24 Ascii
    f.FormBox(4, 0).simulateClick();   // D39-D32 Decimal
    Type(f.TxtAdds[1], "3");
    f.cmdOk->simulatePress();

    ASSERT_TRUE(sheet);
    tk::SheetCells expected;
    expected[At("A2")] = Text("Buffer( )");
    expected[At("B1")] = Text("L4");
    expected[At("B2")] = Text("Ascii");
    expected[At("C1")] = Text("L5");
    expected[At("C2")] = Text("Decimal");
    const char *chars[4] = {nullptr, "A", "\xE2\x82\xAC", "\xC3\xA9"};
    for (int t = 0; t < 4; ++t) {
        const std::string row = std::to_string(t + 3);
        expected[At("A" + row)] = Number(t);
        if (chars[t])   // byte 0 is an empty text: no cell
            expected[At("B" + row)] = Text(chars[t]);
        expected[At("C" + row)] = Number(Byte(4, t + kOffset));
    }
    EXPECT_EQ(sheet->cells(), expected);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(Count("A" + std::to_string(t + 3)), 2) << t;
}

// "Abort" handled in the events after row t ends the transfer once row
// t + 1 is written; "OK" cannot start a second transfer meanwhile.
TEST_F(ExcelDialog, AbortEndsTheTransferAfterTheNextRow)
{
    frmExcel &f = Open();
    bool okEnabled = true;
    QTimer::singleShot(0, [&] {
        okEnabled = f.cmdOk->Enabled();
        f.cmdOk->simulatePress();
        f.cmdAbort->simulatePress();
    });
    f.cmdOk->simulatePress();

    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(sheet->released());
    EXPECT_NE(sheet->at("B4"), nullptr);
    EXPECT_EQ(sheet->at("A5"), nullptr);
    EXPECT_EQ(sheet->at("B5"), nullptr);
    EXPECT_EQ(sheet->at("C1"), nullptr);   // the next group never started
    EXPECT_EQ(sheet->cells().size(), 2u + 2u * 2u + 1u);
    EXPECT_TRUE(f.cmdOk->Enabled());
    EXPECT_EQ(TransferRunning, 0);

    // The next press transfers everything again.
    f.cmdOk->simulatePress();
    EXPECT_EQ(made, 2);
    EXPECT_NE(sheet->at("C103"), nullptr);
}

// Closing the dialog during a transfer acts as "Abort", even when the
// window is opened again and the closed one destroyed before the transfer
// resumes (AddressSanitizer sees any later use of it).
TEST_F(ExcelDialog, ClosingTheDialogEndsTheTransfer)
{
    frmExcel &f = Open();
    QPointer<QWidget> closed = f.window();
    frmExcel *reopened = nullptr;
    QTimer::singleShot(0, [&] {
        closed->close();   // the window's close box
        reopened = &DefaultForm<frmExcel>();
        tk::DoEvents();    // the closed window is deleted here
    });
    f.cmdOk->simulatePress();

    EXPECT_TRUE(closed.isNull());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->cmdOk->Enabled());
    EXPECT_EQ(TransferRunning, 0);
    ASSERT_TRUE(sheet->released());
    EXPECT_NE(sheet->at("B4"), nullptr);
    EXPECT_EQ(sheet->at("A5"), nullptr);
    EXPECT_EQ(boxes.count(), 0u);
}

// Every caption of the dialog is shown whole, in the program's font (the
// first of its faces found) and in the widest face it may fall back on.
TEST_F(ExcelDialog, EveryCaptionIsShownWhole)
{
    testing_support::InEachFaceOfTheProgram([this] {
        frmExcel &f = Open();
        for (tk::Label *label : {f.Label1.get(), f.Label2.get()})
            EXPECT_TRUE(testing_support::ShownWhole(*label));
        for (int k = 0; k < kExcelGroups; ++k) {
            EXPECT_TRUE(testing_support::ShownWhole(f.ChkCh[k]));
            for (int form = 0; form < kExcelForms; ++form)
                EXPECT_TRUE(testing_support::ShownWhole(f.FormBox(k, form)));
        }
        ASSERT_TRUE(UnloadForm<frmExcel>());
    });
}

// A range partly outside the data transfers the addresses whose sample
// board 1 holds, up to the capture length, and the boxes show them: before
// the first sample (an interleaved capture never holds sample 0) and past
// the last nothing is read. A range wholly outside, or unreadable texts: a
// box, no workbook.
TEST_F(ExcelDialog, RangesAreNarrowedToTheData)
{
    struct Case {
        int32_t depth, offset;
        int64_t firstHeld;   // the first sample board 1's groups hold
        const char *from, *to;
        const char *shownFrom, *shownTo;   // nullptr: refused with a box
    } cases[] = {
        // "to" clamped to from + 65533 first, then to the plane's last
        // sample: 262143 - 200000.
        {262144, 200000, 0, "0", "100000", "0", "62143"},
        {8192, 0, 0, "-5", "10", "0", "10"},
        {8192, -20, 0, "10", "30", "20", "30"},
        // Four ways interleaved: sample 0 (address -62) is not held.
        {8192, 62, 1, "-62", "-50", "-61", "-50"},
        // Past the capture length: the last address is 8192 - 1 - 62.
        {8192, 62, 1, "8100", "8150", "8100", "8129"},
        {262144, 300000, 0, "0", "10", nullptr, nullptr},
        {8192, 0, 0, "abc", "10", nullptr, nullptr},
        {8192, 0, 0, "0", "99999999999", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        SetDepth(c.depth);
        LastCursorPos = 8192 + 32;   // the "to" clamp out of the way at 8k
        if (c.depth > 8192)
            LastCursorPos = c.depth - 32;
        BufferInfo[1][0] = c.offset;
        for (int32_t g = 0; g < kLaneGroups; ++g)
            CaptureData.SetHeldGroup(1, g, {c.firstHeld, c.depth});
        boxes.clear();
        made = 0;
        frmExcel &f = Open();
        Type(f.TxtAdds[0], c.from);
        Type(f.TxtAdds[1], c.to);
        f.cmdOk->simulatePress();
        if (c.shownFrom) {
            EXPECT_EQ(boxes.count(), 0u);
            EXPECT_EQ(f.TxtAdds[0].Text(), c.shownFrom);
            EXPECT_EQ(f.TxtAdds[1].Text(), c.shownTo);
            EXPECT_EQ(made, 1);
            ASSERT_TRUE(sheet);
            const int64_t first = std::stoll(c.shownFrom), last = std::stoll(c.shownTo);
            ASSERT_NE(sheet->at("A3"), nullptr);
            EXPECT_EQ(*sheet->at("A3"), Number(static_cast<double>(first)));
            EXPECT_EQ(*sheet->at("B3"), Number(Byte(0, static_cast<int>(first + c.offset))));
            const std::string lastRow = std::to_string(last - first + 3);
            ASSERT_NE(sheet->at("A" + lastRow), nullptr);
            EXPECT_EQ(*sheet->at("A" + lastRow), Number(static_cast<double>(last)));
            EXPECT_EQ(sheet->at("A" + std::to_string(last - first + 4)), nullptr);
        } else {
            ASSERT_EQ(boxes.count(), 1u);
            // Samples 0 to 262143 lie at the positions 300000 lower.
            if (c.offset == 300000)
                EXPECT_EQ(boxes.at(0).text,
                          "Nothing transferred: \"From\" 0 and \"to\" 10 reach outside the captured data.\n"
                          "With this data set's trigger offset (300000) \"From\" and \"to\" can be -300000 to "
                          "-37857.");
            EXPECT_EQ(made, 0);
        }
        EXPECT_TRUE(f.cmdOk->Enabled());
        ASSERT_TRUE(UnloadForm<frmExcel>());
    }
}

// A data set filled in the per-board layout holds board 1's byte groups
// over two planes each (the 512k depth): rows past the first plane read
// where the group runs on, in the next plane. A packed data set has no such
// samples and the same range is refused.
TEST_F(ExcelDialog, PerBoardByteGroupsRunOnIntoTheNextPlane)
{
    SetDepth(524288);
    for (const bool perBoard : {true, false}) {
        SCOPED_TRACE(perBoard ? "per-board" : "packed");
        CaptureData.SetPerBoard(1, perBoard);
        // What a 512k download in that layout holds (a packed one holds its plane).
        for (int32_t g = 0; g < kLaneGroups; ++g)
            CaptureData.SetHeldGroup(1, g, {0, 524288});
        boxes.clear();
        made = 0;
        frmExcel &f = Open();
        for (int k = 1; k < kExcelGroups; ++k)
            f.ChkCh[k].simulateClick();
        Type(f.TxtAdds[0], "300000");
        Type(f.TxtAdds[1], "300010");
        f.cmdOk->simulatePress();
        if (perBoard) {
            ASSERT_EQ(made, 1);
            EXPECT_EQ(boxes.count(), 0u);
            for (int t : {300000, 300010}) {
                const tk::SheetCell *cell = sheet->at("B" + std::to_string(t - 300000 + 3));
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(*cell, Number(Byte(1, t + kOffset - kPlaneBytes))) << t;
            }
        } else {
            EXPECT_EQ(made, 0);
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_NE(boxes.at(0).text.find("\"From\" 300000 and \"to\" 300010 reach outside"), std::string::npos)
                << boxes.at(0).text;
        }
        ASSERT_TRUE(UnloadForm<frmExcel>());
    }
}

// In the per-board layout D15-D8 is not captured: its plane holds the
// second half of D7-D0, so the L2 column reads 0 rather than those samples.
TEST_F(ExcelDialog, PerBoardDataSetsHaveNoSecondByteGroup)
{
    CaptureData.SetPerBoard(1, true);
    frmExcel &f = Open();
    f.cmdOk->simulatePress();
    ASSERT_EQ(made, 1);
    for (int t : {0, 50, 100}) {
        const std::string row = std::to_string(t + 3);
        EXPECT_EQ(*sheet->at("B" + row), Number(Byte(0, t + kOffset))) << t;
        EXPECT_EQ(*sheet->at("C" + row), Text("0")) << t;
    }
}

// No group chosen: an empty workbook, nothing else.
TEST_F(ExcelDialog, NoGroupGivesAnEmptyWorkbook)
{
    frmExcel &f = Open();
    for (int k = 0; k < kExcelGroups; ++k)
        f.ChkCh[k].simulateClick();
    f.cmdOk->simulatePress();
    ASSERT_EQ(made, 1);
    EXPECT_EQ(sheet->workbooks(), 1);
    EXPECT_TRUE(sheet->released());
    EXPECT_TRUE(sheet->cells().empty());
    EXPECT_EQ(boxes.count(), 0u);
}

// A failing application ends the transfer with a box; what was written
// stays in the workbook.
TEST_F(ExcelDialog, AFailingApplicationStopsWithABox)
{
    CreateSpreadsheetApp = [this]() -> std::shared_ptr<tk::SpreadsheetApp> {
        ++made;
        sheet = std::make_shared<LoggingSheet>();
        sheet->failFrom = 40;
        return sheet;
    };
    Open().cmdOk->simulatePress();
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.at(0).text, "The transfer stopped: the spreadsheet application failed.");
    EXPECT_EQ(boxes.at(1).text, "The workbook could not be written.");
    EXPECT_EQ(sheet->at("A3")->value, 0);
}

// The menu item shows the dialog modal and topmost at (400, 200); closing
// it discards what the user set.
TEST_F(ExcelDialog, TheMenuItemOpensAFreshModalDialog)
{
    Velmar &main = DefaultForm<Velmar>();
    ASSERT_EQ(main.mnuExcel->Caption(), "Transfer data to &Excel");
    main.mnuExcel->simulateClick();
    frmExcel *f = LoadedForm<frmExcel>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->Caption(), "Data Output Option");
    EXPECT_EQ(f->window()->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(f->IsTopmost());
    EXPECT_EQ(f->window()->pos(), QPoint(400, 200));

    // Each group's three forms stand in its column, top to bottom.
    const int columnLeft[kExcelGroups] = {180, 1800, 3420, 4980, 6540};
    for (int k = 0; k < kExcelGroups; ++k) {
        EXPECT_EQ(f->ChkCh[k].Value(), 1) << k;
        for (int form = 0; form < kExcelForms; ++form) {
            tk::CheckBox &box = f->FormBox(k, form);
            EXPECT_EQ(box.Caption(), kExcelFormNames[form]);
            EXPECT_EQ(box.widget()->mapTo(f->surface(), QPoint(0, 0)),
                      QPoint(tk::PixelsFromTwips(columnLeft[k]), tk::PixelsFromTwips(660 + 300 * form)))
                << k << " " << form;
            EXPECT_EQ(box.Value(), (k == 0 && form == 0) || (k == 1 && form == 1) ? 1 : 0) << k << " " << form;
        }
    }
    EXPECT_EQ(f->ChkLA[7].Caption(), "Decimal");
    EXPECT_EQ(f->ChkLA[9].Caption(), "Ascii");

    f->ChkCh[2].simulateClick();
    Type(f->TxtAdds[1], "7");
    f->window()->close();
    EXPECT_EQ(LoadedForm<frmExcel>(), nullptr);
    main.mnuExcel->simulateClick();
    f = LoadedForm<frmExcel>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ChkCh[2].Value(), 1);
    EXPECT_EQ(f->TxtAdds[0].Text(), "0");
    EXPECT_EQ(f->TxtAdds[1].Text(), "100");
}

// ---------------------------------------------------------------- real workbooks

class ExcelWorkbook : public ExcelDialog {
protected:
    void SetUp() override
    {
        ExcelDialog::SetUp();
        CreateSpreadsheetApp = [this]() -> std::shared_ptr<tk::SpreadsheetApp> {
            ++made;
            xlsx = std::make_shared<tk::XlsxSpreadsheet>();
            xlsx->open = [this](const std::string &path) {
                opened = path;
                return openAnswer;
            };
            return xlsx;
        };
    }
    void TearDown() override
    {
        if (xlsx && !xlsx->path().empty())
            std::filesystem::remove_all(std::filesystem::path(xlsx->path()).parent_path());
        ExcelDialog::TearDown();
    }
    static bool HaveReader()
    {
        return ::access("/usr/bin/python3", X_OK) == 0 &&
               std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") == 0;
    }
    // Runs the reader script on the workbook; its output.
    std::string Read(const std::string &script, const std::string &argument)
    {
        const std::string scriptPath = (folder / "read.py").string();
        std::ofstream(scriptPath) << script;
        const std::string command = "/usr/bin/python3 '" + scriptPath + "' '" + xlsx->path() + "' " + argument;
        std::FILE *pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return "no reader";
        std::string out;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        if (::pclose(pipe) != 0)
            out += "reader failed";
        return out;
    }

    std::shared_ptr<tk::XlsxSpreadsheet> xlsx;
    std::string opened;
    bool openAnswer = true;
};

// Every byte value through all three forms, read back by openpyxl: numbers
// are numbers, hexadecimal and characters are texts that come back as
// written (characters decoded as Windows-1252 by the reader itself).
TEST_F(ExcelWorkbook, AWrittenWorkbookReadsBack)
{
    if (!HaveReader())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    std::string data;
    const int bytes[] = {0x00, 0x01, '<', '&', '>', '"', 'A', 0x7F};
    std::vector<int> all(std::begin(bytes), std::end(bytes));
    for (int b = 0x80; b <= 0xFF; ++b)
        all.push_back(b);
    for (std::size_t t = 0; t < all.size(); ++t) {
        CaptureData.Sample(0, static_cast<int32_t>(t) + kOffset, 1) = static_cast<uint8_t>(all[t]);
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", all[t]);
        data += hex;
    }
    frmExcel &f = Open();
    for (int k = 1; k < kExcelGroups; ++k)
        f.ChkCh[k].simulateClick();
    f.FormBox(0, 1).simulateClick();
    f.FormBox(0, 2).simulateClick();
    Type(f.TxtAdds[1], std::to_string(all.size() - 1));
    f.cmdOk->simulatePress();

    ASSERT_EQ(boxes.count(), 0u);
    ASSERT_EQ(opened, xlsx->path());
    ASSERT_TRUE(std::filesystem::is_regular_file(opened));
    const std::string script =
        "import openpyxl, sys\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "data = bytes.fromhex(sys.argv[2])\n"
        "bad = []\n"
        "def number(v):\n"
        "    return isinstance(v, (int, float)) and not isinstance(v, bool)\n"
        "head = [ws['A2'].value, ws['B1'].value, ws['B2'].value, ws['C2'].value, ws['D2'].value]\n"
        "if head != ['Buffer( )', 'L1', 'Decimal', 'HexDecimal', 'Ascii']: bad.append(repr(head))\n"
        "for t, b in enumerate(data):\n"
        "    r = t + 3\n"
        "    a, dec, hx, ch = (ws.cell(row=r, column=c).value for c in (1, 2, 3, 4))\n"
        "    if not (number(a) and a == t): bad.append('A%d %r' % (r, a))\n"
        "    if not (number(dec) and dec == b): bad.append('B%d %r' % (r, dec))\n"
        "    if hx != format(b, 'X'): bad.append('C%d %r' % (r, hx))\n"
        "    if b == 0: want = None\n"
        "    elif b in (0x81, 0x8D, 0x8F, 0x90, 0x9D): want = chr(b)\n"
        "    else: want = bytes([b]).decode('cp1252')\n"
        "    # a control character may come back as the format's escape\n"
        "    if not (ch == want or (b < 0x20 and ch == '_x%04X_' % b)): bad.append('D%d %r for %#x' % (r, ch, b))\n"
        "if ws.cell(row=len(data) + 3, column=1).value is not None: bad.append('a row too many')\n"
        "print(len(data), 'rows')\n"
        "for line in bad: print(line)\n";
    EXPECT_EQ(Read(script, data), std::to_string(all.size()) + " rows\n");
}

// The workbook is written but no program opens it: a box tells where it is.
TEST_F(ExcelWorkbook, WithoutAProgramTheBoxNamesTheWorkbook)
{
    openAnswer = false;
    Open().cmdOk->simulatePress();
    ASSERT_TRUE(xlsx);
    ASSERT_FALSE(xlsx->path().empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(xlsx->path()));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.at(0).text, "The workbook was written, but no program opened it. It is here:\n" + xlsx->path());
}

// No folder for the workbook: a box names where it should have gone.
TEST_F(ExcelWorkbook, AWorkbookThatCannotBeWrittenGivesABox)
{
    const std::string notAFolder = (folder / "file").string();
    std::ofstream(notAFolder) << "x";
    const char *previous = std::getenv("TMPDIR");
    const std::string restore = previous ? previous : "";
    ::setenv("TMPDIR", notAFolder.c_str(), 1);
    Open().cmdOk->simulatePress();
    if (previous)
        ::setenv("TMPDIR", restore.c_str(), 1);
    else
        ::unsetenv("TMPDIR");

    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.at(0).text.rfind("The workbook could not be written into a new folder in " + notAFolder + ".\n", 0),
              0u)
        << boxes.at(0).text;
}

} // namespace
