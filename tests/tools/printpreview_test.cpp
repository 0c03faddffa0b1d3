// The print preview and the print road: the page geometry, the preview
// window over a real capture, a second capture while it is open, printing
// through "Print" (recorded, and once into a PDF checked with poppler's
// tools), an empty picture, and "P&rint Setup...".
#include <gtest/gtest.h>

#include "print_fixture.h"

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "toolkit/printer.h"
#include "tools/previewpage.h"
#include "tools/printfit.h"

using namespace printtest;

namespace {

TEST(PreviewGeometry, PageBoxWindowAndControls)
{
    const PreviewLayout l = PreviewFormLayout(285);
    EXPECT_EQ(l.pageWidth, 4455);
    EXPECT_EQ(l.pageHeight, 3150);
    EXPECT_EQ(l.pageLeft, 250);
    EXPECT_EQ(l.pageTop, 250);
    EXPECT_EQ(l.formWidth, 4955);
    EXPECT_EQ(l.formHeight, 3150 + 1000 + 285);
    EXPECT_EQ(l.textLeft, 0);
    EXPECT_EQ(l.textTop, 4435 - 285 - 500);
    EXPECT_EQ(l.printLeft, 2728);   // 2477.5 + 250, half to even
    EXPECT_EQ(l.exitLeft, 3578);
    EXPECT_EQ(l.buttonTop, 4435 - 285 - 400);
}

TEST(PreviewGeometry, PictureOnThePage)
{
    const struct {
        const char *name;
        double boxW, boxH;
        bool picture;
        double w, h;
    } cases[] = {
        {"wide view 900 x 300 pixels: the full width", 900 * 15, 300 * 15, true, 3855, 3855 / 3.0},
        {"screen 1024 x 768 pixels: the full height", 1024 * 15, 768 * 15, true, 2550 * 4 / 3.0, 2550},
        {"view 600 x 400 pixels: the full height", 600 * 15, 400 * 15, true, 2550 * 1.5, 2550},
        {"tall: the full height", 100 * 15, 1000 * 15, true, 255, 2550},
        {"no picture", 0, 0, false, 0, 0},
        {"no width", 0, 400, false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewDrawing d = PreviewPageDrawing(4455, 3150, c.boxW, c.boxH);
        EXPECT_EQ(d.frameLeft, 150);
        EXPECT_EQ(d.frameTop, 150);
        EXPECT_EQ(d.frameRight, 4455 - 150);
        EXPECT_EQ(d.frameBottom, 3150 - 150);
        EXPECT_EQ(d.hasPicture, c.picture);
        if (c.picture) {
            EXPECT_EQ(d.pictureLeft, 300);
            EXPECT_EQ(d.pictureTop, 300);
            EXPECT_NEAR(d.pictureWidth, c.w, 1e-9);
            EXPECT_NEAR(d.pictureHeight, c.h, 1e-9);
        }
    }
}

// The bounding box (pixels) of what is not white inside the page's frame.
QRect DrawnInsideFrame(const QImage &page)
{
    QRect box;
    for (int y = 11; y < 200; ++y)
        for (int x = 11; x < 287; ++x)
            if ((page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(PrintProgram, PreviewShowsTheCaptureOnTheDrawnPage)
{
    Start();
    main->mnuPrintOut[2].simulateClick();
    frmPrintPreview *preview = LoadedForm<frmPrintPreview>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->Visible());
    EXPECT_EQ(preview->Caption(), "Preview");
    EXPECT_NEAR(preview->Width(), 4955, 15);
    EXPECT_NEAR(preview->Height(), 4435, 15);
    // Twips snap to whole pixels: 250 is 16.7 pixels.
    EXPECT_NEAR(preview->picPreview->Left(), 250, 15);
    EXPECT_NEAR(preview->picPreview->Top(), 250, 15);
    EXPECT_EQ(preview->picPreview->Width(), 4455);
    EXPECT_EQ(preview->picPreview->Height(), 3150);
    EXPECT_EQ(preview->Text1->Text(), main->Caption());
    EXPECT_EQ(preview->Command1->Caption(), "Print");
    EXPECT_EQ(preview->cmdExit->Caption(), "Exit(&X)");
    EXPECT_NEAR(preview->Command1->Left(), 2728, 15);
    EXPECT_NEAR(preview->cmdExit->Left(), 3578, 15);
    EXPECT_LE(preview->cmdExit->Left() + preview->cmdExit->Width(), preview->ScaleWidth());

    const QImage &page = preview->picPreview->image();
    ASSERT_EQ(page.size(), QSize(297, 210));
    // The margin frame from (150, 150) to (W - 150, H - 150) twips.
    for (const QPoint p : {QPoint(10, 10), QPoint(287, 10), QPoint(10, 200), QPoint(287, 200), QPoint(150, 10),
                           QPoint(10, 100)})
        EXPECT_EQ(page.pixel(p) & 0xFFFFFF, 0u) << p.x() << "," << p.y();
    EXPECT_EQ(page.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    // The picture 300 twips from the left and top, 3855 twips wide or 2550
    // twips high, whichever keeps all of it on the page.
    const QImage &picture = Captured();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(preview->PreviewPicture(), picture);
    const QRect drawn = DrawnInsideFrame(page);
    EXPECT_EQ(drawn.left(), 20);
    EXPECT_EQ(drawn.top(), 20);
    const double k = std::min(257.0 / picture.width(), 170.0 / picture.height());
    EXPECT_NEAR(drawn.right(), 20 + std::lround(k * picture.width()) - 1, 1);
    EXPECT_NEAR(drawn.bottom(), 20 + std::lround(k * picture.height()) - 1, 1);
}

// While the preview stays open a new capture is not drawn, but "Print"
// prints it, under the title as edited; each press prints one page.
TEST_F(PrintProgram, ASecondCaptureWhileOpenPrintsTheNewPictureUnderTheEditedTitle)
{
    Start();
    main->mnuPrintOut[2].simulateClick();
    frmPrintPreview *preview = LoadedForm<frmPrintPreview>();
    ASSERT_NE(preview, nullptr);
    const QImage viewPicture = Captured();
    const QImage page = preview->picPreview->image().copy();

    preview->Text1->setText("");
    preview->Text1->simulateTyping("Bus A, second capture");
    EXPECT_EQ(preview->picPreview->image(), page) << "the title is not drawn on the page";

    main->mnuPrintOut[0].simulateClick();
    EXPECT_EQ(LoadedForm<frmPrintPreview>(), preview);
    EXPECT_EQ(preview->picPreview->image(), page);
    EXPECT_EQ(preview->PreviewPicture(), viewPicture);
    ASSERT_EQ(Captured().size(), QSize(tk::ScreenPixelWidth(), tk::ScreenPixelHeight()));

    tk::RecordingPrinter printer;
    DefaultForm<frmPrint>().setPrinter(&printer);
    preview->Command1->simulatePress();
    preview->Command1->simulatePress();
    ASSERT_EQ(printer.pages().size(), 2u);
    EXPECT_EQ(printer.endDocs(), 2);
    const auto &sheet = printer.pages()[0];
    ASSERT_EQ(sheet.texts.size(), 1u);
    EXPECT_EQ(sheet.texts[0].text, "Bus A, second capture");
    ASSERT_EQ(sheet.pictures.size(), 1u);
    EXPECT_EQ(sheet.pictures[0].size, Captured().size());
    EXPECT_EQ(sheet.orientation, PictureOrientation(Captured().width(), Captured().height()));
}

// "Exit(&X)" closes the preview; the next print command opens it afresh
// and draws the new capture.
TEST_F(PrintProgram, ExitThenPrintAgainDrawsTheNewCapture)
{
    Start();
    main->mnuPrintOut[2].simulateClick();
    frmPrintPreview *preview = LoadedForm<frmPrintPreview>();
    ASSERT_NE(preview, nullptr);
    preview->cmdExit->simulatePress();
    EXPECT_EQ(LoadedForm<frmPrintPreview>(), nullptr);
    EXPECT_FALSE(preview->window()->isVisible());

    main->mnuPrintOut[0].simulateClick();
    frmPrintPreview *again = LoadedForm<frmPrintPreview>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Visible());
    EXPECT_EQ(again->PreviewPicture().size(), QSize(tk::ScreenPixelWidth(), tk::ScreenPixelHeight()));
}

// Without a picture (the only capture asked for was of a hidden view) the
// preview opens with the frame alone, and "Print" sends no page.
TEST_F(PrintProgram, WithoutAPictureOnlyTheFrameAndNoPage)
{
    Start();
    ASSERT_FALSE(TimingViews[1]->Visible());
    main->mnuPrintOut[3].simulateClick();
    EXPECT_TRUE(Captured().isNull());
    frmPrintPreview *preview = LoadedForm<frmPrintPreview>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->Visible());
    const QImage &page = preview->picPreview->image();
    EXPECT_EQ(page.pixel(10, 10) & 0xFFFFFF, 0u);
    EXPECT_TRUE(DrawnInsideFrame(page).isEmpty());

    tk::RecordingPrinter printer;
    DefaultForm<frmPrint>().setPrinter(&printer);
    preview->Command1->simulatePress();
    EXPECT_TRUE(printer.pages().empty());
    EXPECT_EQ(printer.endDocs(), 1);
}

std::string RunCommand(const std::string &command)
{
    std::string out;
    if (std::FILE *pipe = ::popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe) != nullptr)
            out += line;
        ::pclose(pipe);
    }
    return out;
}

// The whole road into a PDF: the program's printer set to a PDF file (as
// "Print to File (PDF)" in the printer dialog does), a view captured,
// "Print" pressed: one landscape page with the title and the picture.
TEST_F(PrintProgram, PrintingAViewIntoAPdfFile)
{
    for (const char *tool : {"/usr/bin/pdfinfo", "/usr/bin/pdftotext", "/usr/bin/pdfimages"})
        if (::access(tool, X_OK) != 0)
            GTEST_SKIP() << tool << " (poppler-utils) is not installed";
    Start();
    const std::string pdf = (folder / "view.pdf").string();
    QPrinter &printer = tk::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));

    main->mnuPrintOut[2].simulateClick();
    const QImage picture = Captured();
    ASSERT_GT(picture.width(), picture.height());
    frmPrintPreview *preview = LoadedForm<frmPrintPreview>();
    ASSERT_NE(preview, nullptr);
    preview->Text1->setText("Timing view 1 printout");
    preview->Command1->simulatePress();
    ASSERT_TRUE(std::filesystem::exists(pdf));

    const std::string info = RunCommand("/usr/bin/pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    double w = 0, h = 0;
    const std::size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h), 2) << info;
    EXPECT_GT(w, h) << "landscape";
    EXPECT_NE(RunCommand("/usr/bin/pdftotext '" + pdf + "' -").find("Timing view 1 printout"), std::string::npos);
    // One image on page 1, the capture at its own size.
    std::istringstream images(RunCommand("/usr/bin/pdfimages -list '" + pdf + "'"));
    std::string line;
    int count = 0;
    while (std::getline(images, line)) {
        std::istringstream fields(line);
        int page = 0, num = 0, width = 0, height = 0;
        std::string type;
        if (fields >> page >> num >> type >> width >> height) {
            ++count;
            EXPECT_EQ(page, 1);
            EXPECT_EQ(width, picture.width());
            EXPECT_EQ(height, picture.height());
        }
    }
    EXPECT_EQ(count, 1);
}

// Answers the printer dialog once it shows (the program opens it modal):
// polls for it while the test's click runs its own event loop, at most 5 s.
class WhenPrintDialogShows {
public:
    explicit WhenPrintDialogShows(std::function<void(QPrintDialog &)> answer)
    {
        poll_.setInterval(20);
        QObject::connect(&poll_, &QTimer::timeout, [this, answer = std::move(answer)] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (dialog)
                answer(*dialog);
            if (dialog || ++tries_ > 250)
                poll_.stop();
        });
        poll_.start();
    }

private:
    QTimer poll_;
    int tries_ = 0;
};

// "P&rint Setup..." shows the printer dialog on the program's printer; a
// cancelled dialog changes nothing.
TEST_F(PrintProgram, PrintSetupShowsThePrinterDialogOnTheProgramsPrinter)
{
    Start();
    QPrinter &printer = tk::ProgramPrinter();
    const QString before = printer.outputFileName();
    const QPrinter::OutputFormat format = printer.outputFormat();
    bool seen = false;
    WhenPrintDialogShows poll([&](QPrintDialog &dialog) {
        seen = dialog.printer() == &printer;
        dialog.reject();
    });
    main->fileprintsetup->simulateClick();
    EXPECT_TRUE(seen);
    EXPECT_EQ(printer.outputFileName(), before);
    EXPECT_EQ(printer.outputFormat(), format);
}

// The program's printer put back as it was found when the test ends.
class KeptPrinterChoice {
public:
    KeptPrinterChoice() : format_(tk::ProgramPrinter().outputFormat()), file_(tk::ProgramPrinter().outputFileName()) {}
    ~KeptPrinterChoice()
    {
        tk::ProgramPrinter().setOutputFormat(format_);
        tk::ProgramPrinter().setOutputFileName(file_);
    }

private:
    QPrinter::OutputFormat format_;
    QString file_;
};

// With nowhere to print (no print queue and no PDF file chosen, which is
// how the printer starts on a computer without printers), "Print" says so
// in a box naming the way out as the menu and the dialog read. Taking it,
// "P&rint Setup..." with "Print to File (PDF)" and a file name, its accept
// button reading "OK" (it prints nothing), the next "Print" writes the file.
TEST_F(PrintProgram, WithoutAPrinterABoxNamesPrintSetupAndItsPdfFileChoice)
{
    Start();
    KeptPrinterChoice kept;
    QPrinter &printer = tk::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    main->mnuPrintOut[2].simulateClick();
    frmPrintPreview *preview = LoadedForm<frmPrintPreview>();
    ASSERT_NE(preview, nullptr);
    boxes.clear();
    preview->Command1->simulatePress();
    EXPECT_EQ(boxes.count(), 1u);
    const std::string said = boxes.count() > 0 ? boxes.at(0).text : std::string();
    EXPECT_NE(said.find("\"Print Setup...\""), std::string::npos) << said;
    EXPECT_NE(said.find("\"Print to File (PDF)\""), std::string::npos) << said;
    EXPECT_EQ(said.find('&'), std::string::npos) << said;

    const QString pdf = QString::fromStdString((folder / "way out.pdf").string());
    QString accept;
    WhenPrintDialogShows poll([&](QPrintDialog &dialog) {
        auto *printers = dialog.findChild<QComboBox *>("printers");
        auto *file = dialog.findChild<QLineEdit *>("filename");
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        if (printers && file && buttons) {
            printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
            file->setText(pdf);
            accept = buttons->button(QDialogButtonBox::Ok)->text();
            buttons->button(QDialogButtonBox::Ok)->click();
        } else {
            dialog.reject();
        }
    });
    main->fileprintsetup->simulateClick();
    EXPECT_EQ(accept.toStdString(), "OK");
    EXPECT_EQ(printer.outputFileName().toStdString(), pdf.toStdString());

    boxes.clear();
    preview->Command1->simulatePress();
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_TRUE(std::filesystem::exists(pdf.toStdString()));
}

// A PDF file that cannot be written: the box names it and the way out.
TEST_F(PrintProgram, APdfFileThatCannotBeWrittenIsNamedInTheBox)
{
    Start();
    KeptPrinterChoice kept;
    QPrinter &printer = tk::ProgramPrinter();
    const std::string pdf = (folder / "no such folder" / "view.pdf").string();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    main->mnuPrintOut[2].simulateClick();
    boxes.clear();
    LoadedForm<frmPrintPreview>()->Command1->simulatePress();
    ASSERT_EQ(boxes.count(), 1u);
    const std::string said = boxes.at(0).text;
    EXPECT_NE(said.find("\"" + pdf + "\""), std::string::npos) << said;
    EXPECT_NE(said.find("\"Print Setup...\""), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

} // namespace
