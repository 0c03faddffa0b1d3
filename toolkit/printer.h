// The printer as the program prints through it: the calls of the design's
// printer object, in twips (1,440 per inch). Orientation is set before the
// page is measured; PaintPicture draws an image into a rectangle; EndDoc
// sends the page (a document without any drawing sends nothing).
//
// The program prints through one QPrinter kept for its whole life
// (ProgramPrinter(), also what "P&rint Setup..." configures); tests use
// RecordingPrinter.
#pragma once

#include <QImage>

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace tk {

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

class Printer {
public:
    virtual ~Printer() = default;
    virtual int Orientation() const = 0;
    virtual void setOrientation(int orientation) = 0;
    // The printable area in twips, for the orientation set.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setCurrentX(double twips) = 0;
    virtual void setCurrentY(double twips) = 0;
    // One line of text at the current position; the position moves to the next line.
    virtual void Print(const std::string &text) = 0;
    virtual void PaintPicture(const QImage &picture, double x, double y, double width, double height) = 0;
    virtual void EndDoc() = 0;
};

// Records every call; its page is `pageWidth` x `pageHeight` twips in
// portrait (exchanged in landscape).
class RecordingPrinter : public Printer {
public:
    struct Text {
        double x, y, fontSize;
        std::string text;
    };
    struct Picture {
        QSize size;
        double x, y, width, height;
    };
    struct Page {
        int orientation;
        std::vector<Text> texts;
        std::vector<Picture> pictures;
    };

    RecordingPrinter(double pageWidth = 11520, double pageHeight = 15120)
        : pageWidth_(pageWidth), pageHeight_(pageHeight)
    {
    }
    int Orientation() const override { return orientation_; }
    void setOrientation(int orientation) override { orientation_ = orientation; }
    double ScaleWidth() const override { return orientation_ == kLandscape ? pageHeight_ : pageWidth_; }
    double ScaleHeight() const override { return orientation_ == kLandscape ? pageWidth_ : pageHeight_; }
    void setFontSize(double points) override { fontSize_ = points; }
    void setCurrentX(double twips) override { x_ = twips; }
    void setCurrentY(double twips) override { y_ = twips; }
    void Print(const std::string &text) override;
    void PaintPicture(const QImage &picture, double x, double y, double width, double height) override;
    void EndDoc() override;

    // The pages sent so far, and how often EndDoc ran.
    const std::vector<Page> &pages() const { return pages_; }
    int endDocs() const { return endDocs_; }

private:
    double pageWidth_, pageHeight_;
    int orientation_ = kPortrait;
    double fontSize_ = 10;
    double x_ = 0, y_ = 0;
    Page current_{};
    bool drawn_ = false;
    std::vector<Page> pages_;
    int endDocs_ = 0;
};

// Prints on a QPrinter (a real printer or a PDF file). The page begins with
// the first drawing. When there is nowhere to print (neither a printer nor
// a PDF file chosen, as on a computer without printers) or the printer or
// the file refuses the page, nothing is drawn and failure() tells which.
class QtPrinter : public Printer {
public:
    enum class Failure { None, NowhereToPrint, Refused };

    explicit QtPrinter(QPrinter &printer);
    ~QtPrinter() override;
    int Orientation() const override;
    void setOrientation(int orientation) override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    void setFontSize(double points) override { fontSize_ = points; }
    void setCurrentX(double twips) override { x_ = twips; }
    void setCurrentY(double twips) override { y_ = twips; }
    void Print(const std::string &text) override;
    void PaintPicture(const QImage &picture, double x, double y, double width, double height) override;
    void EndDoc() override;

    // Why the document begun last (or ended last) draws nothing.
    Failure failure() const { return failure_; }

private:
    // The page's painter, begun at the first call; null when it cannot be.
    QPainter *Painter();

    QPrinter &printer_;
    std::unique_ptr<QPainter> painter_;
    Failure failure_ = Failure::None;
    bool ended_ = false;
    double fontSize_ = 10;
    double x_ = 0, y_ = 0;
};

// The program's printer, kept for its whole life.
QPrinter &ProgramPrinter();

} // namespace tk
