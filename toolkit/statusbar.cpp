#include "toolkit/statusbar.h"

#include "toolkit/form.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace tk {

StatusBar::StatusBar(MdiForm& form) {
    bar_ = new QStatusBar;
    label_ = new QLabel;
    bar_->addWidget(label_, 1);
    form.mainWindow()->setStatusBar(bar_);
    bar_->setVisible(visible_);  // also when the window is shown already
}

StatusBar::~StatusBar() = default;  // the main window owns the bar

void StatusBar::setVisible(bool v) {
    visible_ = v;
    if (bar_) bar_->setVisible(v);
}

void StatusBar::setSimpleText(const std::string& t) {
    text_ = t;
    if (label_) label_->setText(ToQString(t));
}

}  // namespace tk
