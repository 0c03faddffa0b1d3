// The main window's "Save Data after capture" items: a click chooses one
// item (or none, clicking the chosen one), the marks follow the choice, and
// the numbering starts again. The main window exists, not started.
#include <gtest/gtest.h>

#include "app/velmar.h"
#include "core/forms.h"
#include "core/state.h"
#include "toolkit/base.h"

using namespace quintar;

namespace {

TEST(SaveAfterCaptureMenu, KeepsOneItemCheckedAndRestartsTheNumbering)
{
    tk::EnsureApplication();
    Velmar &main = DefaultForm<Velmar>();
    struct Click {
        int item;
        int checked; // the only checked item afterwards, -1 none
        int32_t limit;
    };
    SaveLimit = 0;
    for (const Click c :
         {Click{0, 0, 10}, Click{1, 1, 100}, Click{1, -1, 100}, Click{3, 3, 10000}, Click{2, 2, 1000}}) {
        SCOPED_TRACE(c.item);
        SaveCounter = 5;
        main.menutime[c.item].simulateClick();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(main.menutime[k].Checked(), k == c.checked) << k;
        EXPECT_EQ(SaveAfterItem, c.checked);
        EXPECT_EQ(SaveLimit, c.limit);
        EXPECT_EQ(SaveCounter, 0);
    }
}

} // namespace
