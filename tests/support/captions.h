// Whether a control shows its caption whole, and the faces to check it in:
// the program's own font (the first of its faces found) and the widest face
// it may fall back on.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

#include "toolkit/base.h"
#include "toolkit/controls.h"

namespace quintar::testing_support {

// Measured in the control's own font.
inline ::testing::AssertionResult ShownWhole(tk::Label &label)
{
    QLabel *l = label.label();
    const int need = l->fontMetrics().horizontalAdvance(l->text());
    const int room = l->contentsRect().width();
    if (need <= room)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << label.Caption() << "\" needs " << need << " px, has " << room;
}

// Measured in the control's own font.
inline ::testing::AssertionResult ShownWhole(tk::CheckBox &box)
{
    auto *b = static_cast<QCheckBox *>(box.widget());
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    const int need = b->fontMetrics().horizontalAdvance(b->text());
    const int room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, b).width();
    if (need <= room)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << box.Caption() << "\" needs " << need << " px, has " << room;
}

// Runs check() once in each face, with the application's font set to it
// (controls made before take it when the events are next processed); the
// font before is put back afterwards.
template <typename Check> void InEachFaceOfTheProgram(Check check)
{
    QApplication &app = tk::EnsureApplication();
    const QFont before = QApplication::font();
    tk::UseDesignFont(app);
    QFont fallback = app.font();
    fallback.setFamilies({"DejaVu Sans"});
    for (const QFont &font : {app.font(), fallback}) {
        SCOPED_TRACE(QFontInfo(font).family().toStdString());
        app.setFont(font);
        QCoreApplication::processEvents();
        check();
    }
    QApplication::setFont(before);
}

} // namespace quintar::testing_support
