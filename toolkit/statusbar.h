// Status bar: the line along the bottom of the main window (over
// QStatusBar), with one text. Visible hides or shows it; the main window's
// other contents take its room.
#pragma once

#include "toolkit/base.h"

#include <QLabel>
#include <QPointer>
#include <QStatusBar>

#include <string>


namespace tk {

class MdiForm;

class StatusBar {
public:
    explicit StatusBar(MdiForm& form);
    ~StatusBar();
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    bool Visible() const { return visible_; }
    void setVisible(bool v);
    const std::string& SimpleText() const { return text_; }
    void setSimpleText(const std::string& t);

    QStatusBar* statusBar() const { return bar_; }

private:
    QPointer<QStatusBar> bar_;
    QPointer<QLabel> label_;
    std::string text_;
    bool visible_ = true;
};

}  // namespace tk
