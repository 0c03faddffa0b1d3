/*
 * Opens URLs through one replaceable opener: a null `installed` selects the desktop's, and
 * SetUrlOpener returns the previous pointer so that the caller can put it back.
 */
#include "toolkit/urlopener.h"

#include "toolkit/base.h"

#include <QDesktopServices>
#include <QUrl>

namespace tk {

namespace {
UrlOpener *installed = nullptr;
}

bool DesktopUrlOpener::Open(const std::string &url) {
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    // Without a scheme, "manual.html" parses as relative and is refused.
    if (!u.isValid() || u.isRelative()) return false;
    return QDesktopServices::openUrl(u);
}

UrlOpener &ProgramUrlOpener() {
    static DesktopUrlOpener desktop;
    return installed != nullptr ? *installed : desktop;
}

UrlOpener *SetUrlOpener(UrlOpener *opener) {
    UrlOpener *before = installed;
    installed = opener;
    return before;
}

}  // namespace tk
