// Printing a captured picture: the orientation and fit rules, what reaches
// the printer, and one real PDF page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QPrinter>

#include <cstdio>
#include <filesystem>
#include <string>

#include "toolkit/base.h"
#include "toolkit/printer.h"
#include "tools/printfit.h"
#include "tools/printing.h"

using namespace quintar;

namespace {

// These tests go from arithmetic to real output. The first calls the orientation and fit functions
// on bare numbers, the second sends images through PrintPictureToFitPage into a recording printer
// and reads back the pages it kept, and the third writes a file through Qt and lets pdfinfo
// describe it. Both printing tests call EndDoc before they look at any result.
TEST(PrintFit, OrientationAndSize)
{
    // The smaller of the two scales decides the fit: 100 x 400 in 10000 x 14000 allows 100 across
    // but 35 down, so 3500 x 14000. The last row keeps zero sizes at portrait and 0 x 0.
    struct Case {
        const char *name;
        double w, h, areaW, areaH;
        int orientation;
        double fitW, fitH;
    } cases[] = {
        {"square: portrait, full width", 100, 100, 10000, 14000, 1, 10000, 10000},
        {"tall: portrait, full height", 100, 400, 10000, 14000, 1, 3500, 14000},
        {"wide: landscape, full width", 400, 100, 14000, 10000, 2, 14000, 3500},
        {"just wider than the area: full width", 1401, 1000, 14000, 10000, 2, 14000, 14000 / 1.401},
        {"just narrower: full height", 1399, 1000, 14000, 10000, 2, 13990, 10000},
        {"empty picture", 0, 0, 14000, 10000, 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureOrientation(c.w, c.h), c.orientation);
        const PictureFit fit = FitPicture(c.w, c.h, c.areaW, c.areaH);
        EXPECT_NEAR(fit.width, c.fitW, 1e-6);
        EXPECT_NEAR(fit.height, c.fitH, 1e-6);
    }
}

// The title at (10, 200) twips in 18 point, the picture below it inside the
// printable area, the document ended once; an empty picture sends no page.
TEST(Printing, TheTitleAndThePictureBelowItOnOnePage)
{
    tk::RecordingPrinter printer(11520, 15120);
    // The pixels are left unset, since only sizes and positions are checked.
    const QImage tall(300, 600, QImage::Format_RGB32);
    PrintPictureToFitPage(printer, tall, "Timing view 1");
    printer.EndDoc();
    ASSERT_EQ(printer.pages().size(), 1u);
    const auto &page = printer.pages()[0];
    EXPECT_EQ(page.orientation, tk::kPortrait);
    ASSERT_EQ(page.texts.size(), 1u);
    EXPECT_EQ(page.texts[0].text, "Timing view 1");
    EXPECT_EQ(page.texts[0].x, 10);
    EXPECT_EQ(page.texts[0].y, 200);
    EXPECT_EQ(page.texts[0].fontSize, 18);
    ASSERT_EQ(page.pictures.size(), 1u);
    const auto &pic = page.pictures[0];
    EXPECT_EQ(pic.x, 0);
    EXPECT_EQ(pic.y, 800);
    // 300 x 600 is half as wide as high, so a height of 14320 gives a width of 7160, well inside
    // 11520.
    EXPECT_NEAR(pic.height, 15120 - 800, 1e-6);   // fills the height below the title
    EXPECT_NEAR(pic.width, (15120 - 800) / 2.0, 1e-6);
    EXPECT_LE(pic.y + pic.height, 15120);

    tk::RecordingPrinter wide;
    PrintPictureToFitPage(wide, QImage(800, 300, QImage::Format_RGB32), "w");
    wide.EndDoc();
    ASSERT_EQ(wide.pages().size(), 1u);
    EXPECT_EQ(wide.pages()[0].orientation, tk::kLandscape);
    // Here the width is the limit: 800 x 300 at 15120 wide is only 5670 high.
    EXPECT_NEAR(wide.pages()[0].pictures[0].width, 15120, 1e-6);

    tk::RecordingPrinter empty;
    PrintPictureToFitPage(empty, QImage(), "nothing");
    empty.EndDoc();
    EXPECT_TRUE(empty.pages().empty());
    EXPECT_EQ(empty.endDocs(), 1);
}

// One real page printed to a PDF file: one page, landscape for a wide picture.
TEST(Printing, AWidePicturePrintsOneLandscapePdfPage)
{
    if (::access("/usr/bin/pdfinfo", X_OK) != 0)
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    tk::EnsureApplication();
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::filesystem::path pdf =
        std::filesystem::temp_directory_path() / ("quintar-print-" + std::to_string(::getpid()) + ".pdf");
    {
        // The inner block destroys both printer objects before the file is read; the wrapper,
        // declared later, goes before the QPrinter it was given.
        QPrinter qprinter(QPrinter::HighResolution);
        qprinter.setOutputFormat(QPrinter::PdfFormat);
        qprinter.setOutputFileName(QString::fromStdString(pdf.string()));
        tk::QtPrinter printer(qprinter);
        QImage picture(800, 400, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        PrintPictureToFitPage(printer, picture, "Screen");
        printer.EndDoc();
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string command = "/usr/bin/pdfinfo '" + pdf.string() + "'";
    std::FILE *pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        out += line;
    ::pclose(pipe);
    // Removed before the checks on the text, so a failure there leaves no file behind.
    std::filesystem::remove(pdf);
    // The line end in the pattern keeps a count such as 10 from matching.
    EXPECT_NE(out.find("Pages:           1\n"), std::string::npos) << out;
    // "Page size: W x H pts": landscape is wider than tall.
    double w = 0, h = 0;
    const std::size_t at = out.find("Page size:");
    ASSERT_NE(at, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "Page size: %lf x %lf", &w, &h), 2) << out;
    EXPECT_GT(w, h);
}

} // namespace
