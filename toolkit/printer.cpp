#include "toolkit/printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace tk {

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;
} // namespace

void RecordingPrinter::Print(const std::string &text)
{
    current_.texts.push_back(Text{x_, y_, fontSize_, text});
    drawn_ = true;
    y_ += fontSize_ * kTwipsPerPoint * 1.2;
    x_ = 0;
}

void RecordingPrinter::PaintPicture(const QImage &picture, double x, double y, double width, double height)
{
    current_.pictures.push_back(Picture{picture.size(), x, y, width, height});
    drawn_ = true;
}

void RecordingPrinter::EndDoc()
{
    ++endDocs_;
    if (drawn_) {
        current_.orientation = orientation_;
        pages_.push_back(current_);
    }
    current_ = Page{};
    drawn_ = false;
}

QtPrinter::QtPrinter(QPrinter &printer) : printer_(printer) {}

QtPrinter::~QtPrinter()
{
    if (painter_)
        painter_->end();
}

int QtPrinter::Orientation() const
{
    return printer_.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

void QtPrinter::setOrientation(int orientation)
{
    // Only before the page is begun: the page keeps the orientation it started with.
    if (!painter_)
        printer_.setPageOrientation(orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

double QtPrinter::ScaleWidth() const
{
    return printer_.pageRect(QPrinter::Inch).width() * kTwipsPerInch;
}

double QtPrinter::ScaleHeight() const
{
    return printer_.pageRect(QPrinter::Inch).height() * kTwipsPerInch;
}

QPainter *QtPrinter::Painter()
{
    if (ended_) {
        // A new document.
        ended_ = false;
        failure_ = Failure::None;
    }
    if (!painter_ && failure_ == Failure::None) {
        // A PDF printer without a file name is where QPrinter ends up when
        // the computer has no printer. Beginning a page on it fails and
        // leaves it busy, so that not even the printer dialog could change
        // it any more: it is not begun.
        const bool nowhere = printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName().isEmpty()
                                                                            : printer_.printerName().isEmpty();
        if (nowhere) {
            failure_ = Failure::NowhereToPrint;
            return nullptr;
        }
        auto painter = std::make_unique<QPainter>();
        if (!painter->begin(&printer_)) {
            failure_ = Failure::Refused;
            return nullptr;
        }
        // Twips from here on: the device's resolution per inch over 1,440.
        const double scale = printer_.resolution() / kTwipsPerInch;
        painter->scale(scale, scale);
        painter_ = std::move(painter);
    }
    return painter_.get();
}

void QtPrinter::Print(const std::string &text)
{
    QPainter *p = Painter();
    // Point sizes in twips, the painter's unit.
    QFont font = p ? p->font() : QFont();
    font.setPixelSize(std::max(1, static_cast<int>(fontSize_ * kTwipsPerPoint)));
    const QFontMetricsF metrics(font);
    if (p) {
        p->setFont(font);
        p->drawText(QPointF(x_, y_ + metrics.ascent()), QString::fromStdString(text));
    }
    y_ += metrics.lineSpacing();
    x_ = 0;
}

void QtPrinter::PaintPicture(const QImage &picture, double x, double y, double width, double height)
{
    if (QPainter *p = Painter())
        p->drawImage(QRectF(x, y, width, height), picture);
}

void QtPrinter::EndDoc()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    ended_ = true;
}

QPrinter &ProgramPrinter()
{
    // Never destroyed: it lives as long as the program, like the design's printer object.
    static QPrinter *printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

} // namespace tk
