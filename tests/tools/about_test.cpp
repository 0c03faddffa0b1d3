// The About box and the Help menu: captions per model, the help page's
// address, which addresses may reach the browser, and the commands through
// the real menu items with a recording URL opener.
#include <gtest/gtest.h>

#include <QUrl>

#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/settings.h"
#include "toolkit/base.h"
#include "toolkit/urlopener.h"
#include "tools/abouttexts.h"
#include "tools/frmabout.h"
#include "tools/weburl.h"

using namespace quintar;

namespace {

TEST(AboutCaption, ModelNameOrProduct)
{
    const struct {
        int code;
        const char *caption;
    } cases[] = {{6, "QM-A"},  {7, "QM-B"},  {8, "QM-C"},     {9, "QM-D"},     {10, "QM-E"},    {13, "QM-F"},
                 {14, "QM-G"}, {15, "QM-H"}, {0, "Quintar"},  {11, "Quintar"}, {12, "Quintar"}, {255, "Quintar"}};
    for (const auto &c : cases)
        EXPECT_EQ(AboutCaption(c.code), c.caption) << c.code;
}

// The address is a real file URL: a URL parser gives back the start folder
// and "manual.htm", whatever the folder's name holds.
TEST(HelpPageUrl, FileUrlOfManualInTheStartFolder)
{
    const struct {
        const char *folder;
        const char *url;
    } cases[] = {
        {"/home/ann/quintar", "file:///home/ann/quintar/manual.htm"},
        {"/tmp/my folder", "file:///tmp/my%20folder/manual.htm"},
        {"/opt/q/", "file:///opt/q/manual.htm"},
        {"/", "file:///manual.htm"},
        {"/data/a#1?b%c", "file:///data/a%231%3Fb%25c/manual.htm"},
        {"/home/J\xC3\xBCrgen", "file:///home/J%C3%BCrgen/manual.htm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string url = HelpPageUrl(c.folder);
        EXPECT_EQ(url, c.url);
        const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
        ASSERT_TRUE(parsed.isValid());
        std::string folder = c.folder;
        if (folder.back() != '/')
            folder += '/';
        EXPECT_EQ(parsed.toLocalFile().toStdString(), folder + "manual.htm");
    }
    // Not an absolute folder: nothing to open.
    EXPECT_EQ(HelpPageUrl(""), "");
    EXPECT_EQ(HelpPageUrl("relative/dir"), "");
}

TEST(WebAddress, OnlyHttpAndHttpsWithAHost)
{
    const struct {
        const char *address;
        bool web;
    } cases[] = {
        {kMakerWebAddress, true},
        {"http://www.orlend.example", true},
        {"HTTPS://www.orlend.example:8443/support?x=1#top", true},
        {"ftp://www.orlend.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"www.orlend.example", false},
        {"https://", false},
        {"https:///path", false},
        {"https://www.orlend.example /x", false},
        {"https://www.orlend.example/\n", false},
        {"https://-x.example/", false},
        {"https://user@www.orlend.example/", false},
        {"https://www.orlend.example:/", false},
        {"https://www.orlend.example:99999x/", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

class HelpMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        tk::EnsureApplication();
        main = &DefaultForm<Velmar>();
    }
    Velmar *main = nullptr;
    tk::RecordingUrlOpener opener;
};

// The Help menu in its order, with a plain separator line.
TEST_F(HelpMenu, HelpMenuItems)
{
    EXPECT_EQ(main->menuhelp->Caption(), "&Help");
    const QList<QAction *> items = main->menuhelp->menu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], main->Help_Topics->action());
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_TRUE(items[1]->text().isEmpty());
    EXPECT_EQ(items[2]->text(), "&About LA...");
    EXPECT_EQ(items[3]->text(), "&Orlend website");
}

// "&Help Topics" opens the start folder's manual as a URL, also with a blank
// in the folder's name; nothing is run through a shell.
TEST_F(HelpMenu, HelpTopicsOpensTheManualOfTheStartFolder)
{
    EXPECT_EQ(main->Help_Topics->Caption(), "&Help Topics");
    StartDir = "/home/ann/Logic Analyser";
    main->Help_Topics->simulateClick();
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0], "file:///home/ann/Logic%20Analyser/manual.htm");
    EXPECT_EQ(QUrl(QString::fromStdString(opener.urls[0])).toLocalFile().toStdString(),
              "/home/ann/Logic Analyser/manual.htm");
}

// The website command and the About box's address line open the same page;
// an address line that is not a web address opens nothing.
TEST_F(HelpMenu, WebsiteCommandAndAddressLineOpenTheMakersPage)
{
    main->Orlendwebsite->simulateClick();
    ModelCode = 15;
    main->About_dso->simulateClick();
    frmAbout *about = LoadedForm<frmAbout>();
    ASSERT_NE(about, nullptr);
    about->Label8->simulateClick();
    ASSERT_EQ(opener.urls.size(), 2u);
    EXPECT_EQ(opener.urls[0], kMakerWebAddress);
    EXPECT_EQ(opener.urls[1], kMakerWebAddress);

    about->Label8->setCaption("file:///etc/passwd");
    about->Label8->simulateClick();
    EXPECT_EQ(opener.urls.size(), 2u);
}

// The box shows the model's name (or the product) and is made afresh after
// "OK"; opening it again while it is open only sets the caption.
TEST_F(HelpMenu, AboutBoxCaptionLinesAndOk)
{
    ModelCode = 14;
    main->About_dso->simulateClick();
    frmAbout *about = LoadedForm<frmAbout>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->Visible());
    EXPECT_EQ(about->Caption(), "QM-G");
    EXPECT_EQ(about->Label2->Caption(), "Version 02.14.2007.");
    EXPECT_EQ(about->Label8->Caption(), kMakerWebAddress);
    EXPECT_EQ(about->Label8->ForeColor(), tk::vbRed);
    EXPECT_EQ(about->picIcon->Picture().size(), QSize(35, 25));
    EXPECT_EQ(about->picIcon->Picture().depth(), 24);
    EXPECT_EQ(about->cmdOK->Caption(), "OK");
    EXPECT_EQ(about->cmdOK->Left(), 2280);
    EXPECT_EQ(about->cmdOK->Top(), 3960);
    EXPECT_EQ(about->cmdOK->Width(), 1260);
    EXPECT_EQ(about->cmdOK->Height(), 345);
    // Every maker line lies inside the window.
    for (const tk::Label *l : {about->Label1.get(), about->Label3.get(), about->Label7.get(), about->Label8.get()})
        EXPECT_LE(l->Left() + l->Width(), about->ScaleWidth());
    EXPECT_LE(about->cmdOK->Top() + about->cmdOK->Height(), about->ScaleHeight());

    ModelCode = 0;
    main->About_dso->simulateClick();
    EXPECT_EQ(LoadedForm<frmAbout>(), about);
    EXPECT_EQ(about->Caption(), "Quintar");

    about->cmdOK->simulatePress();
    EXPECT_EQ(LoadedForm<frmAbout>(), nullptr);
    EXPECT_FALSE(about->window()->isVisible());

    ModelCode = 6;
    main->About_dso->simulateClick();
    frmAbout *again = LoadedForm<frmAbout>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Visible());
    EXPECT_EQ(again->Caption(), "QM-A");
}

} // namespace
