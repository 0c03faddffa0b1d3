/*
 * Checks drawing into a picture box by reading its image back pixel by pixel, straight after each
 * call. Drawing goes through the function table from hDC() or through the picture's own methods,
 * and both change the same image. The fixture draws white on black, so inked() can find whatever
 * was drawn. The last test draws a line shape on the form and renders the form's surface to see
 * it.
 */
#include <QFontMetrics>

#include "fixture.h"

namespace {

class ToolkitPicture : public tktest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        pic_ = std::make_unique<tk::PictureBox>(form(), tk::ScaleMode::Pixels);
        pic_->Move(0, 0, 200, 100);
        pic_->setBackColor(tk::vbBlack);
        pic_->setForeColor(tk::vbWhite);
    }
    QColor at(int x, int y) const { return pic_->image().pixelColor(x, y); }
    // Bounding box of the pixels that are not the back colour.
    QRect inked() const {
        // Starts as a null rectangle and grows by one pixel at a time, so a blank picture gives an
        // empty result.
        QRect r;
        const QImage& img = pic_->image();
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (img.pixelColor(x, y) != QColor(Qt::black)) r |= QRect(x, y, 1, 1);
            }
        }
        return r;
    }
    std::unique_ptr<tk::PictureBox> pic_;
};

TEST_F(ToolkitPicture, DcLineLeavesOutItsEndPointAndUsesForeColor) {
    // Colours hold red in the low byte and blue in the third: 0x000000FF is red and 0x00FF0000 is
    // blue.
    pic_->setForeColor(0x000000FF);
    QxDc* dc = pic_->hDC();
    dc->move_to(dc->self, 0, 0);
    // Paints x from 0 to 4 and moves the current point to (5, 0), which stays unpainted until the
    // next line starts there.
    dc->line_to(dc->self, 5, 0);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(at(x, 0), QColor(255, 0, 0)) << x;
    EXPECT_EQ(at(5, 0), QColor(Qt::black));
    dc->line_to(dc->self, 5, 3);  // continues from the moved-to end
    EXPECT_EQ(at(5, 0), QColor(255, 0, 0));
    EXPECT_EQ(at(5, 2), QColor(255, 0, 0));
    EXPECT_EQ(at(5, 3), QColor(Qt::black));
    dc->set_pixel(dc->self, 7, 7, 0x00FF0000);
    EXPECT_EQ(at(7, 7), QColor(0, 0, 255));
    dc->set_pixel(dc->self, -1, 500, 0x00FF0000);  // outside: ignored
    // Nothing is checked after this; a line that leaves the picture just has to return.
    dc->line_to(dc->self, -100, 1000);
}

TEST_F(ToolkitPicture, DcTextHasItsTopLeftCornerAtThePoint) {
    QxDc* dc = pic_->hDC();
    dc->text_out(dc->self, 20, 30, "HM", 2);
    const QRect r = inked();
    // Stops here when nothing was drawn, since the edges of an empty rectangle would say nothing
    // about the text position.
    ASSERT_FALSE(r.isEmpty());
    EXPECT_GE(r.left(), 20);
    EXPECT_LE(r.left(), 21);
    EXPECT_GE(r.top(), 30);
    EXPECT_LE(r.top(), 33);
    EXPECT_LE(r.bottom(), 30 + 12);
    // Two letters in cells of at most 7 pixels span 14.
    EXPECT_LE(r.right(), 20 + 14);
    // Transparent: the cell around the letters keeps the back colour.
    EXPECT_EQ(at(20, 30), QColor(Qt::black));
}

TEST_F(ToolkitPicture, DrawFontIsFixedPitchWithinTheValueTextCell) {
    const QFontMetrics m(tk::PictureBox::DrawFont());
    EXPECT_LE(m.horizontalAdvance(QLatin1Char('0')), 7);
    // Equal advances for the narrowest and widest letters show a fixed pitch, which column
    // positions rely on.
    EXPECT_EQ(m.horizontalAdvance(QLatin1Char('i')), m.horizontalAdvance(QLatin1Char('W')));
    EXPECT_GE(m.height(), 12);
    EXPECT_LE(m.height(), 13);
}

TEST_F(ToolkitPicture, PrintClsAndTab) {
    const double line = pic_->TextHeight();
    pic_->setCurrentY(40);
    // With false the line is not ended, so X stays after the text. The next Print ends it, setting
    // X to 0 and moving Y down one line.
    pic_->Print("Position", false);
    EXPECT_EQ(pic_->CurrentY(), 40);
    EXPECT_EQ(pic_->CurrentX(), pic_->TextWidth("Position"));
    pic_->Print("x");
    EXPECT_EQ(pic_->CurrentX(), 0);
    EXPECT_EQ(pic_->CurrentY(), 40 + line);
    const QRect r = inked();
    EXPECT_GE(r.top(), 40);
    pic_->Tab(5);
    // Columns count from 1, so column 5 starts after four character widths.
    EXPECT_EQ(pic_->CurrentX(), 4 * pic_->TextWidth("0"));
    pic_->Tab(2);  // already past column 2: next line
    EXPECT_EQ(pic_->CurrentY(), 40 + 2 * line);
    pic_->Cls();
    EXPECT_TRUE(inked().isEmpty());
    EXPECT_EQ(pic_->CurrentX(), 0);
    EXPECT_EQ(pic_->CurrentY(), 0);
}

TEST_F(ToolkitPicture, LineMethodStylesAndBackColor) {
    pic_->setDrawStyle(2);  // dot: three on, three off
    pic_->Line(0, 10, 12, 10, 0x0000FF00);
    const bool on[] = {true, true, true, false, false, false, true, true, true, false, false, false};
    for (int x = 0; x < 12; ++x) EXPECT_EQ(at(x, 10) == QColor(0, 255, 0), on[x]) << x;
    // The end of the line becomes the current point.
    EXPECT_EQ(pic_->CurrentX(), 12);
    pic_->setDrawStyle(0);
    pic_->setDrawWidth(3);
    pic_->Line(50, 50, 60, 50);
    // A width of 3 is centred on the line, covering y from 49 to 51. With no colour given,
    // ForeColor is used.
    EXPECT_EQ(at(55, 49), QColor(Qt::white));
    EXPECT_EQ(at(55, 51), QColor(Qt::white));
    pic_->setBackColor(tk::RGB(128, 128, 128));  // clears the picture
    EXPECT_EQ(at(55, 50), QColor(128, 128, 128));
    EXPECT_EQ(pic_->Point(1, 1), tk::RGB(128, 128, 128));
}

TEST_F(ToolkitPicture, PictureInTwipsConvertsMethodCoordinates) {
    tk::PictureBox p(form(), tk::ScaleMode::Twips);
    p.setBackColor(tk::vbBlack);
    p.Move(0, 0, 100, 100);  // the form is in pixels
    // Twips are divided by 15, so (150, 300) lands on pixel (10, 20). In the same way the 100
    // pixel width reads as 1500.
    p.PSet(150, 300, tk::vbRed);
    EXPECT_EQ(p.image().pixelColor(10, 20), QColor(255, 0, 0));
    EXPECT_EQ(p.ScaleWidth(), 1500);
}

TEST_F(ToolkitPicture, LineShapeIsDrawnOnItsContainer) {
    tk::LineShape line(form());
    line.setX1(300);
    line.setY1(200);
    line.setX2(300);
    line.setY2(220);
    line.setBorderColor(0x000000FF);
    form().setBackColor(tk::vbBlack);
    // grab() renders the widget directly, so no event has to run after the property writes.
    const QImage shot = form().surface()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(300, 210), QColor(255, 0, 0));
    // A line shape includes its end point, unlike line_to on the drawing context.
    EXPECT_EQ(shot.pixelColor(300, 220), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(301, 210), QColor(Qt::black));
    line.setVisible(false);
    EXPECT_EQ(form().surface()->grab().toImage().pixelColor(300, 210), QColor(Qt::black));
}

}  // namespace
