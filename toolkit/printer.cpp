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

QPainter &QtPrinter::Painter()
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        painter_->begin(&printer_);
        // Twips from here on: the device's resolution per inch over 1,440.
        const double scale = printer_.resolution() / kTwipsPerInch;
        painter_->scale(scale, scale);
    }
    return *painter_;
}

void QtPrinter::Print(const std::string &text)
{
    QPainter &p = Painter();
    QFont font = p.font();
    // Point sizes in twips, the painter's unit.
    font.setPixelSize(std::max(1, static_cast<int>(fontSize_ * kTwipsPerPoint)));
    p.setFont(font);
    const QFontMetricsF metrics(font);
    p.drawText(QPointF(x_, y_ + metrics.ascent()), QString::fromStdString(text));
    y_ += metrics.lineSpacing();
    x_ = 0;
}

void QtPrinter::PaintPicture(const QImage &picture, double x, double y, double width, double height)
{
    Painter().drawImage(QRectF(x, y, width, height), picture);
}

void QtPrinter::EndDoc()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

QPrinter &ProgramPrinter()
{
    // Never destroyed: it lives as long as the program, like the design's printer object.
    static QPrinter *printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

} // namespace tk
