// The spreadsheet application stand-in: A1 addresses, the active-cell
// protocol, and a written workbook read back by an independent reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "toolkit/spreadsheet.h"

namespace {

TEST(Spreadsheet, A1Addresses)
{
    struct Case {
        const char *address;
        bool ok;
        int row, column;
    } cases[] = {
        {"A1", true, 0, 0},        {"B12", true, 11, 1},      {"Z3", true, 2, 25},   {"AA1", true, 0, 26},
        {"XFD1048576", true, 1048575, 16383},                 {"XFE1", false, 0, 0}, {"A1048577", false, 0, 0},
        {"A0", false, 0, 0},       {"1A", false, 0, 0},       {"a1", false, 0, 0},   {"B", false, 0, 0},
        {"", false, 0, 0},         {"B1x", false, 0, 0},      {"ABCD1", false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        int row = -1, column = -1;
        EXPECT_EQ(tk::ParseA1(c.address, &row, &column), c.ok);
        if (c.ok) {
            EXPECT_EQ(row, c.row);
            EXPECT_EQ(column, c.column);
        }
    }
}

// Values go to the selected cell; nothing can be written before a workbook
// exists or a cell is selected, and a failing application fails every
// later call.
TEST(Spreadsheet, TheActiveCellTakesTheValues)
{
    tk::RecordingSpreadsheet app;
    EXPECT_FALSE(app.Select("A1"));
    ASSERT_TRUE(app.SetVisible(true));
    ASSERT_TRUE(app.AddWorkbook());
    EXPECT_FALSE(app.SetActiveCellNumber(1));
    ASSERT_TRUE(app.Select("C3"));
    ASSERT_TRUE(app.SetActiveCellNumber(42));
    ASSERT_TRUE(app.Select("B1"));
    ASSERT_TRUE(app.SetActiveCellText("L1"));
    ASSERT_TRUE(app.Select("B2"));
    ASSERT_TRUE(app.SetActiveCellText(""));
    EXPECT_EQ(*app.at("C3"), (tk::SheetCell{true, 42, {}}));
    EXPECT_EQ(app.at("B1")->text, "L1");
    EXPECT_EQ(app.at("B2"), nullptr);
    EXPECT_EQ(app.cells().size(), 2u);

    app.failFrom = static_cast<int>(app.calls()) + 1;
    EXPECT_TRUE(app.Select("D4"));
    EXPECT_FALSE(app.SetActiveCellNumber(7));
    EXPECT_FALSE(app.Release());
    EXPECT_EQ(app.at("D4"), nullptr);
}

// A written workbook read back with an independent reader (openpyxl):
// numbers stay numbers, texts with control characters, markup characters
// and characters above 0x7F come back as written.
TEST(Spreadsheet, AWrittenWorkbookReadsBack)
{
    const char *python = "/usr/bin/python3";
    if (::access(python, X_OK) != 0 || std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";

    tk::XlsxSpreadsheet app;
    std::string opened;
    app.open = [&](const std::string &path) {
        opened = path;
        return true;
    };
    ASSERT_TRUE(app.SetVisible(true));
    ASSERT_TRUE(app.AddWorkbook());
    const char *texts[] = {"\x01", "<a&b>", "\xC3\xA9\xC3\xBF\xE2\x82\xAC", "FF"};
    const char *textCells[] = {"B1", "B2", "B3", "B4"};
    const char *numberCells[] = {"A1", "A2", "A3", "A4"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(app.Select(textCells[i]));
        ASSERT_TRUE(app.SetActiveCellText(texts[i]));
        ASSERT_TRUE(app.Select(numberCells[i]));
        ASSERT_TRUE(app.SetActiveCellNumber(i * 100 + 0.5));
    }
    ASSERT_TRUE(app.Release()) << app.error();
    ASSERT_EQ(opened, app.path());
    ASSERT_TRUE(std::filesystem::exists(app.path()));

    // One line per cell: "<row>,<column>,<type>,<repr of the value>".
    const std::string script =
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
        "for row in ws.iter_rows():\n"
        "  for c in row:\n"
        "    if c.value is not None: print(c.row, c.column, type(c.value).__name__, ascii(c.value), sep=',')\n";
    const std::string scriptPath = std::filesystem::path(app.path()).parent_path() / "read.py";
    {
        std::FILE *f = std::fopen(scriptPath.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    const std::string command = std::string(python) + " '" + scriptPath + "' '" + app.path() + "'";
    std::FILE *pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << out;
    // A control character is stored as the workbook format's escape
    // "_x0001_", which spreadsheet programs show as the character; this
    // reader leaves the escape as it stands.
    const std::string control = out.find("'\\x01'") != std::string::npos ? "'\\x01'" : "'_x0001_'";
    EXPECT_EQ(out, "1,1,float,0.5\n"
                   "1,2,str," + control + "\n"
                   "2,1,float,100.5\n"
                   "2,2,str,'<a&b>'\n"
                   "3,1,float,200.5\n"
                   "3,2,str,'\\xe9\\xff\\u20ac'\n"
                   "4,1,float,300.5\n"
                   "4,2,str,'FF'\n");
    std::filesystem::remove_all(std::filesystem::path(app.path()).parent_path());
}

} // namespace
