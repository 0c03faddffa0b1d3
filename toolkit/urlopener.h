// Opening a document or web page in the desktop's browser: the URL goes to
// the desktop services as a URL, never through a shell or a command line.
// Tests install a RecordingUrlOpener instead.
#pragma once

#include <string>
#include <vector>

namespace tk {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands `url` to the browser; false when it could not be handed over.
    virtual bool Open(const std::string &url) = 0;
};

// QDesktopServices::openUrl of the URL parsed strictly; an invalid URL opens nothing.
class DesktopUrlOpener : public UrlOpener {
public:
    bool Open(const std::string &url) override;
};

// The opener the program uses: the desktop's unless another is installed.
UrlOpener &ProgramUrlOpener();
// Installs `opener` (not owned; nullptr: the desktop's) and returns the one before.
UrlOpener *SetUrlOpener(UrlOpener *opener);

// Records the URLs instead of opening them; installed while it lives.
class RecordingUrlOpener : public UrlOpener {
public:
    RecordingUrlOpener() : previous_(SetUrlOpener(this)) {}
    ~RecordingUrlOpener() override { SetUrlOpener(previous_); }
    RecordingUrlOpener(const RecordingUrlOpener &) = delete;
    RecordingUrlOpener &operator=(const RecordingUrlOpener &) = delete;

    bool Open(const std::string &url) override {
        urls.push_back(url);
        return true;
    }
    std::vector<std::string> urls;

private:
    UrlOpener *previous_;
};

}  // namespace tk
