/*
 * Builds the About form in its constructor, with positions in twips, and opens web pages for it
 * and for the Help menu. ShowAboutBox fetches the default instance and sets its caption anew
 * before showing it; OK unloads that instance. A click on the web-address label and
 * OpenMakerWebsite both go through OpenWebAddress, which checks the address first, while
 * OpenHelpTopics hands its own URL straight to the opener.
 */
#include "tools/frmabout.h"

#include <QPainter>

#include "core/forms.h"
#include "core/settings.h"
#include "core/capture.h"
#include "toolkit/capture.h"
#include "toolkit/urlopener.h"
#include "tools/abouttexts.h"
#include "tools/weburl.h"

namespace quintar {

namespace {

constexpr int kTextLeft = 1080;
// The text ends at 1080 + 4335 = 5415, which is kClientWidth - 240, the right end of the separator
// too.
constexpr int kTextWidth = 4335;
constexpr int kClientWidth = 5655;
constexpr int kClientHeight = 4515;

// The box's icon, 35 x 25 pixels of 24 bits: two traces on a dark screen.
QImage AboutIcon()
{
    QImage icon(35, 25, QImage::Format_RGB888);
    icon.fill(QColor(0, 0, 64));
    QPainter p(&icon);
    p.setPen(QColor(0, 255, 0));
    const int clock[] = {3, 9, 15, 21, 27, 33};
    int x = 1;
    bool high = false;
    // Each step draws the level up to the edge, then the vertical stroke there: y 10 from x 1 to
    // 3, a stroke at 3, y 4 from 3 to 9, and so on until 33.
    for (int edge : clock) {
        p.drawLine(x, high ? 4 : 10, edge, high ? 4 : 10);
        p.drawLine(edge, 4, edge, 10);
        x = edge;
        high = !high;
    }
    p.setPen(QColor(255, 255, 0));
    p.drawLine(1, 20, 11, 20);
    p.drawLine(11, 14, 11, 20);
    p.drawLine(11, 14, 24, 14);
    p.drawLine(24, 14, 24, 20);
    p.drawLine(24, 20, 33, 20);
    return icon;
}

std::unique_ptr<tk::Label> TextLine(frmAbout &f, const char *text, int top)
{
    auto l = std::make_unique<tk::Label>(f, text);
    l->Move(kTextLeft, top, kTextWidth, 255);
    return l;
}

} // namespace

frmAbout::frmAbout() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("Quintar");
    picIcon = std::make_unique<tk::ImageBox>(*this, tk::ScaleMode::Twips);
    picIcon->setAutoSize(true);
    picIcon->Move(240, 240);
    picIcon->setPicture(AboutIcon());

    Label1 = TextLine(*this, kMakerNotice, 240);
    Label6 = TextLine(*this, kMakerRights, 480);
    Label2 = TextLine(*this, kAboutVersion, 1020);
    Label3 = TextLine(*this, kMakerCompany, 1260);
    Label4 = TextLine(*this, kMakerAddress1, 1500);
    Label5 = TextLine(*this, kMakerAddress2, 1740);
    Label7 = TextLine(*this, kMakerPhone, 1980);
    Label8 = TextLine(*this, kMakerWebAddress, 2280);
    Label8->setForeColor(tk::vbRed);
    Label8->widget()->setCursor(Qt::PointingHandCursor);
    Label8->Click = [this] { Label8_Click(); };

    // The etched separator: a grey line with a white one just under it.
    static const uint32_t kEtch[2] = {tk::vbWhite, tk::RGB(128, 128, 128)};
    // Index 0 is the white line, 15 twips below the grey one at index 1; both arrays must keep the
    // same order.
    static const int kEtchTop[2] = {3855, 3840};
    for (int i = 0; i < 2; ++i) {
        tk::LineShape &line = Line1.Load(i, *this);
        line.setBorderColor(kEtch[i]);
        line.setX1(240);
        line.setX2(kClientWidth - 240);
        line.setY1(kEtchTop[i]);
        line.setY2(kEtchTop[i]);
    }

    cmdOK = std::make_unique<tk::CommandButton>(*this, "OK");
    cmdOK->Move(2280, 3960, 1260, 345);
    cmdOK->Click = [this] { cmdOk_Click(); };

    // Client area kClientWidth x kClientHeight, in the middle of the screen.
    const int width = kClientWidth + 120;
    // The form gets 5655 + 120 = 5775 by 4515 + 450 = 4965 twips. On a smaller screen the max
    // calls below hold its top left corner at 0.
    const int height = kClientHeight + 450;
    Move(std::max(0, (tk::ScreenWidth() - width) / 2), std::max(0, (tk::ScreenHeight() - height) / 2), width,
         height);
}

frmAbout::~frmAbout() = default;

void frmAbout::cmdOk_Click() { tk::Unload(*this); }

void frmAbout::Label8_Click() { OpenWebAddress(Label8->Caption()); }

void ShowAboutBox()
{
    frmAbout &about = DefaultForm<frmAbout>();
    about.setCaption(AboutCaption(ModelCode));
    about.Show();
}

void OpenHelpTopics()
{
    // With an empty URL the command ends without a message.
    const std::string url = HelpPageUrl(StartDir);
    if (!url.empty())
        tk::ProgramUrlOpener().Open(url);
}

void OpenMakerWebsite() { OpenWebAddress(kMakerWebAddress); }

bool OpenWebAddress(const std::string &address)
{
    // The check must stay on the left: an address that fails it never reaches the opener.
    return IsWebAddress(address) && tk::ProgramUrlOpener().Open(address);
}

} // namespace quintar
