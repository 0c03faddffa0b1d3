/*
 * Passes message-box requests to the platform layer and supplies a hook that answers them with a
 * Qt dialog. MsgBox settles the caption and hands the button value on unchanged. The hook takes
 * icon, buttons and default answer from that one value, runs the dialog, and translates the
 * clicked button back into an id.
 */
#include "toolkit/msgbox.h"

#include "platform/msgbox.h"
#include "toolkit/base.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace tk {

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    std::string caption = title;
    // The application's name is looked up only when an application object exists; without one an
    // empty title stays empty.
    if (caption.empty() && QCoreApplication::instance() != nullptr) {
        caption = FromQString(QCoreApplication::applicationName());
    }
    return qsys::MessageBox(prompt.c_str(), caption.c_str(), static_cast<unsigned>(buttons));
}

void InstallQtMessageBoxHook() {
    qsys::SetMessageBoxHook([](const char* text, const char* caption, unsigned type) -> int {
        QMessageBox box;
        box.setWindowTitle(QString::fromLocal8Bit(caption));
        box.setText(QString::fromLocal8Bit(text));
        switch (type & qsys::MB_ICONMASK) {
        case qsys::MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
        case qsys::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case qsys::MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
        case qsys::MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        // This must come before exec, because changing a window flag hides a widget that is
        // already shown.
        box.setWindowFlag(Qt::WindowStaysOnTopHint, (type & qsys::MB_TOPMOST) != 0);
        const std::vector<int> ids = qsys::MessageBoxButtons(type);
        const int def = qsys::MessageBoxDefaultAnswer(type);
        std::vector<std::pair<QAbstractButton*, int>> map;
        bool hasCancel = false;
        for (int id : ids) {
            QMessageBox::StandardButton sb = QMessageBox::Ok;
            switch (id) {
            case qsys::IDOK: sb = QMessageBox::Ok; break;
            case qsys::IDCANCEL: sb = QMessageBox::Cancel; hasCancel = true; break;
            case qsys::IDABORT: sb = QMessageBox::Abort; break;
            case qsys::IDRETRY: sb = QMessageBox::Retry; break;
            case qsys::IDIGNORE: sb = QMessageBox::Ignore; break;
            case qsys::IDYES: sb = QMessageBox::Yes; break;
            case qsys::IDNO: sb = QMessageBox::No; break;
            default: break;
            }
            QAbstractButton* b = box.addButton(sb);
            // The pairs keep the order of ids and let the button pointer from clickedButton be
            // turned back into the id the caller expects.
            map.emplace_back(b, id);
            if (id == def) box.setDefaultButton(static_cast<QPushButton*>(b));
        }
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        for (const auto& [b, id] : map) {
            if (b == clicked) return id;
        }
        // Reached when the clicked button matches no pair, for example when there is none. Cancel
        // is the answer if it was offered, otherwise the default; a Yes/No box therefore returns
        // its default here.
        return hasCancel ? qsys::IDCANCEL : def;
    });
}

}  // namespace tk
