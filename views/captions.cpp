/*
 * Captions the Parameters window's rows, then sets each view's menu caption together with the
 * ViewBuffer entry it announces, so the two cannot disagree.
 */
#include "views/captions.h"

#include <algorithm>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "dialogs/form2.h"
#include "views/viewstate.h"

namespace quintar {

void SetParameterCaptions()
{
    Form2 &f = DefaultForm<Form2>();
    f.Label32->setCaption("Voltage");
    f.Label33->setCaption("Logic");
    f.Label34->setCaption("Trig Word");
    f.Label35->setCaption("Mode");
    f.Label6->setCaption("Delay");
    f.Label2->setCaption("Memory");
    Velmar &main = DefaultForm<Velmar>();
    const bool mapped = Data2Timing != 0 || Data2TimingByAuto != 0;
    // The cap keeps i within the views. A negative LastBuffer skips the loop and leaves the menu
    // captions and ViewBuffer as they were.
    const int32_t last = std::min(LastBuffer, kViews - 1);
    for (int32_t i = 0; i <= last; ++i) {
        if (mapped) {
            main.munTiming[i].setCaption("Timing" + Str(i + 1) + " <--data" + Str(i + 1));
            ViewBuffer[i] = i;
        } else {
            main.munTiming[i].setCaption("Timing" + Str(i + 1) + " <--data1");
            ViewBuffer[i] = 0;
        }
    }
}

} // namespace quintar
