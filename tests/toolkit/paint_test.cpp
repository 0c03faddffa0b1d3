// What reaches the window: drawing into a picture is batched into one
// repaint of the area it touched, line shapes repaint their old and new
// places, and surfaces paint only what is dirty. Checked on the pixels the
// window really shows (the offscreen platform's backing store), not on a
// fresh rendering of the widget.
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <vector>

#include "fixture.h"

namespace {

// Records the paint events of a widget.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* w) : w_(w) { w->installEventFilter(this); }
    ~PaintLog() override {
        if (w_) w_->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(e)->region().boundingRect());
        return false;
    }
    std::vector<QRect> rects;

private:
    QPointer<QWidget> w_;
};

class ToolkitPaint : public tktest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        form().setBackColor(tk::vbBlack);
        pic_ = std::make_unique<tk::PictureBox>(form(), tk::ScaleMode::Pixels);
        pic_->Move(100, 50, 200, 100);
        pic_->setBackColor(tk::RGB(0, 0, 128));
        pic_->setForeColor(tk::vbWhite);
        Settle();
    }
    void TearDown() override {
        pic_.reset();
        ToolkitFixture::TearDown();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) tk::DoEvents();
    }
    // The pixels the window shows, in coordinates of `w`.
    static QImage OnScreen(QWidget* w) {
        QWidget* top = w->window();
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage();
        return shot.copy(QRect(w->mapTo(top, QPoint(0, 0)), w->size()));
    }
    static QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }
    std::unique_ptr<tk::PictureBox> pic_;
};

TEST_F(ToolkitPaint, DrawingIsReadAtOnceAndShownAfterOneRepaintOfTheTouchedArea) {
    PaintLog log(pic_->widget());
    QxDc* dc = pic_->hDC();
    dc->move_to(dc->self, 10, 20);
    dc->line_to(dc->self, 30, 20);
    dc->set_pixel(dc->self, 40, 25, 0x0000FF);
    pic_->PSet(45, 26, 0x00FF00);
    // Read back before any event ran.
    EXPECT_EQ(pic_->Point(10, 20), tk::vbWhite);
    EXPECT_EQ(pic_->Point(40, 25), 0x0000FFu);
    EXPECT_EQ(pic_->Point(45, 26), 0x00FF00u);
    EXPECT_EQ(pic_->image().pixelColor(29, 20), QColor(Qt::white));
    EXPECT_TRUE(log.rects.empty());

    Settle();
    ASSERT_EQ(log.rects.size(), 1u);
    EXPECT_TRUE(log.rects[0].contains(QRect(QPoint(10, 20), QPoint(45, 26))));
    EXPECT_TRUE(QRect(0, 0, 60, 40).contains(log.rects[0])) << "only the touched area is repainted";
    const QImage shown = OnScreen(pic_->widget());
    EXPECT_EQ(At(shown, 10, 20), QColor(Qt::white));
    EXPECT_EQ(At(shown, 29, 20), QColor(Qt::white));
    EXPECT_EQ(At(shown, 30, 20), QColor(0, 0, 128));
    EXPECT_EQ(At(shown, 40, 25), QColor(255, 0, 0));
    EXPECT_EQ(At(shown, 45, 26), QColor(0, 255, 0));

    // EndDraw asks for the repaint at once; Cls repaints the whole picture.
    pic_->Line(5, 90, 5, 95, tk::vbRed);
    pic_->EndDraw();
    pic_->widget()->repaint(QRect());  // nothing of its own
    Settle();
    EXPECT_EQ(At(OnScreen(pic_->widget()), 5, 92), QColor(255, 0, 0));
    pic_->Cls();
    log.rects.clear();
    Settle();
    ASSERT_EQ(log.rects.size(), 1u);
    EXPECT_EQ(log.rects[0], pic_->widget()->rect());
    EXPECT_EQ(At(OnScreen(pic_->widget()), 10, 20), QColor(0, 0, 128));
}

TEST_F(ToolkitPaint, ACopyOfTheImageKeepsWhatItHeld) {
    QxDc* dc = pic_->hDC();
    dc->set_pixel(dc->self, 1, 1, tk::vbRed);
    const QImage before = pic_->image();
    dc->set_pixel(dc->self, 2, 2, tk::vbRed);
    dc->move_to(dc->self, 0, 5);
    dc->line_to(dc->self, 50, 5);
    pic_->Print("X");
    EXPECT_EQ(before.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(before.pixelColor(2, 2), QColor(0, 0, 128));
    EXPECT_EQ(before.pixelColor(20, 5), QColor(0, 0, 128));
    EXPECT_EQ(pic_->Point(2, 2), tk::vbRed);
    EXPECT_EQ(pic_->Point(20, 5), tk::vbWhite);

    // The same with text that takes the painter's way (a control byte) and
    // a filled box, around a copy.
    dc->text_out(dc->self, 0, 30, "\x01W", 2);
    const QImage second = pic_->image();
    dc->move_to(dc->self, 0, 80);
    dc->line_to(dc->self, 50, 80);
    dc->text_out(dc->self, 0, 70, "\x01W", 2);
    pic_->Box(0, 50, 40, 60, tk::vbGreen, true);
    for (const QPoint p : {QPoint(20, 55), QPoint(20, 80)}) {
        EXPECT_EQ(second.pixelColor(p), QColor(0, 0, 128)) << p.x() << "," << p.y();
        EXPECT_NE(pic_->image().pixelColor(p), QColor(0, 0, 128)) << p.x() << "," << p.y();
    }
    int ink = 0;
    for (int y = 68; y < 84; ++y)
        for (int x = 0; x < 20; ++x) ink += second.pixelColor(x, y) != QColor(0, 0, 128);
    EXPECT_EQ(ink, 0);
}

// Text of the drawing context has exactly the pixels the painter gives the
// drawing font, for every drawable Latin-1 character, also where the text
// runs off the picture's edges.
TEST_F(ToolkitPaint, TextHasThePaintersPixels) {
    std::string all;
    for (int c = 0x20; c < 0x100; ++c) {
        if (c < 0x7F || c >= 0xA0) all += static_cast<char>(c);
    }
    const QFont font = tk::PictureBox::DrawFont();
    const QFontMetrics m(font);
    struct Case {
        std::string text;
        int x, y;
    };
    const Case cases[] = {
        {all.substr(0, 24), 3, 4}, {all.substr(24, 24), 3, 20}, {all.substr(48, 24), 3, 36},
        {all.substr(72, 24), 3, 52}, {all.substr(96), 3, 68},     {"7F 1A 00 ff", -9, 84},
        {"Wide edge", 150, 95},      {"AVAWATTo", 60, -4},
    };
    pic_->setForeColor(tk::RGB(10, 200, 100));
    QImage want(pic_->image().size(), QImage::Format_RGB32);
    want.fill(QColor(0, 0, 128));
    {
        QPainter p(&want);
        p.setFont(font);
        p.setPen(QColor(10, 200, 100));
        for (const Case& c : cases)
            p.drawText(QPoint(c.x, c.y + m.ascent()), QString::fromLatin1(c.text.data(), c.text.size()));
    }
    QxDc* dc = pic_->hDC();
    for (const Case& c : cases) dc->text_out(dc->self, c.x, c.y, c.text.data(), static_cast<int32_t>(c.text.size()));
    const QImage got = pic_->image().convertToFormat(QImage::Format_RGB32);
    int differ = 0;
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) differ += got.pixel(x, y) != want.pixel(x, y);
    }
    EXPECT_EQ(differ, 0);
    Settle();
    EXPECT_EQ(OnScreen(pic_->widget()), got);
}

TEST_F(ToolkitPaint, LineShapeRepaintsItsOldAndNewPlaceOnlyWhenItChanges) {
    tk::LineShape line(form());
    line.setBorderColor(tk::vbRed);
    line.setX1(20);
    line.setY1(10);
    line.setX2(20);
    line.setY2(30);
    Settle();
    QImage shown = OnScreen(form().surface());
    EXPECT_EQ(At(shown, 20, 10), QColor(255, 0, 0));
    EXPECT_EQ(At(shown, 20, 30), QColor(255, 0, 0));

    PaintLog log(form().surface());
    line.setX1(20);  // the same values: nothing to repaint
    line.setX2(20);
    line.setBorderColor(tk::vbRed);
    line.setVisible(true);
    Settle();
    EXPECT_TRUE(log.rects.empty());

    line.setX1(50);
    line.setX2(50);
    Settle();
    ASSERT_FALSE(log.rects.empty());
    for (const QRect& r : log.rects) EXPECT_LE(r.width() * r.height(), 2 * 21 * 31) << "no whole-form repaint";
    shown = OnScreen(form().surface());
    EXPECT_EQ(At(shown, 50, 20), QColor(255, 0, 0));
    EXPECT_EQ(At(shown, 20, 20), QColor(Qt::black)) << "no stale line at the old place";
    for (int y = 10; y <= 30; ++y) EXPECT_EQ(At(shown, 20, y), QColor(Qt::black)) << y;

    // A line over a picture shows over the picture's pixels, and leaves
    // them intact when it moves off.
    tk::LineShape over(*pic_);
    over.setBorderColor(tk::vbGreen);
    over.setX1(5);
    over.setY1(5);
    over.setX2(60);
    over.setY2(5);
    pic_->PSet(70, 5, tk::vbRed);
    Settle();
    shown = OnScreen(pic_->widget());
    EXPECT_EQ(At(shown, 30, 5), QColor(0, 255, 0));
    EXPECT_EQ(At(shown, 70, 5), QColor(255, 0, 0));
    over.setVisible(false);
    Settle();
    shown = OnScreen(pic_->widget());
    EXPECT_EQ(At(shown, 30, 5), QColor(0, 0, 128));
    EXPECT_EQ(At(shown, 70, 5), QColor(255, 0, 0));
}

TEST_F(ToolkitPaint, UnchangedPropertiesRepaintNothing) {
    tk::Label label(form(), "Cursor A");
    label.Move(10, 200, 80, 20);
    label.setForeColor(tk::vbRed);
    Settle();
    PaintLog labelLog(label.widget());
    PaintLog picLog(pic_->widget());
    label.setCaption("Cursor A");
    label.setForeColor(tk::vbRed);
    // The picture's ForeColor is its pen: writing it repaints nothing.
    pic_->setForeColor(tk::vbGreen);
    pic_->setForeColor(tk::vbYellow);
    Settle();
    EXPECT_TRUE(labelLog.rects.empty());
    EXPECT_TRUE(picLog.rects.empty());
    label.setCaption("Cursor B");
    Settle();
    EXPECT_FALSE(labelLog.rects.empty());
}

}  // namespace
