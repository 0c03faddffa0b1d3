// The program started offscreen in demo mode, for the capture, preview and
// print tests: one-monitor layout (child views) unless the test asks for
// top-level views. View 0 is shown; the other views exist but are hidden.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include "app/velmar.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "support/program_fixture.h"
#include "toolkit/base.h"
#include "toolkit/capture.h"
#include "tools/frmprint.h"
#include "tools/frmprintpreview.h"
#include "views/form1.h"
#include "views/viewstate.h"

namespace printtest {

using namespace quintar;

template <class Base = ::testing::Test>
class PrintProgramT : public testing_support::ProgramFixtureT<Base> {
protected:
    void Start(bool topLevelViews = false)
    {
        main = &this->StartDemo([topLevelViews](MDI_SDI &d) {
            if (topLevelViews)
                d.Option1[1].simulateClick();
        });
        main->Show();
        tk::DoEvents();
    }
    void TearDown() override
    {
        tk::SetScreenDepthForTest(0);
        tk::SetScreenGrabRefusedForTest(false);
        testing_support::ProgramFixtureT<Base>::TearDown();
    }
    static const QImage &Captured() { return DefaultForm<frmPrint>().Picture1->Picture(); }

    Velmar *main = nullptr;
};

using PrintProgram = PrintProgramT<>;

// The share of the pixels of `part` placed at `at` inside `whole` (the
// part may reach past its edges) that equal those of `whole`.
inline double Matching(const QImage &whole, const QImage &part, QPoint at)
{
    const QImage a = whole.convertToFormat(QImage::Format_RGB32);
    const QImage b = part.convertToFormat(QImage::Format_RGB32);
    long same = 0, all = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            if (!a.rect().contains(p))
                continue;
            ++all;
            same += (a.pixel(p) & 0xFFFFFF) == (b.pixel(x, y) & 0xFFFFFF);
        }
    }
    return all < b.width() * b.height() / 4 ? 0 : static_cast<double>(same) / static_cast<double>(all);
}

} // namespace printtest
