/*
 * Turns differences of cursor positions into label captions. UpdateCursorReadouts walks the
 * checked views that have a window, takes their positions from ViewPos and hands each pair to
 * FormatCursorDelta, which asks the main form's three display items what to write. TimeText picks
 * the unit for the time form.
 */
#include "views/readouts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/state.h"
#include "views/form1.h"
#include "views/redraw.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

// The time text of a - b, or false when the time is beyond the table.
bool TimeText(double a, double b, std::string &text)
{
    const bool positive = a - b > 0;
    const double t = (positive ? a - b : b - a) * SamplePeriodPs;
    const char *sign = positive ? "" : "-";
    if (t < 999.9) {
        text = (positive ? "" : "-0") + Format(t, "###.##") + "pS";
        return true;
    }
    struct Row {
        double below, scale;
        const char *picture, *unit;
    };
    // The limits rise in picoseconds and the first one above t wins: 25000 is under 999900, so it
    // is divided by 1000 and shown as 25 with nS. The last three rows share the scale of seconds
    // and differ in the number picture.
    static constexpr Row kRows[] = {
        {999900.0, 1e3, "#####.##", "nS"},
        {999900000.0, 1e6, "#####.##", "uS"},
        {999900000000.0, 1e9, "#####.##", "mS"},
        {999900000000000.0, 1e12, "#####.##", "S"},
        {9.999e17, 1e12, "########", "S"},
        {9.999e20, 1e12, "##########", "S"},
    };
    for (const Row &r : kRows)
        if (t < r.below) {
            text = sign + Format(t / r.scale, r.picture) + r.unit;
            return true;
        }
    return false;
}

} // namespace

void FormatCursorDelta(double a, double b, tk::Label &label)
{
    Velmar &main = DefaultForm<Velmar>();
    if (main.displaytime->Checked()) {
        std::string text;
        if (TimeText(a, b, text))
            label.setCaption(text);
    }
    if (main.displaysample->Checked())
        label.setCaption(CStr(a - b));
    if (main.displayFrequency->Checked()) {
        // The sign is dropped, so the order of the two cursors does not matter; a zero distance
        // has no frequency and gets dashes instead of reaching FormatFrequency.
        double q = std::fabs(a - b);
        label.setCaption(q == 0 ? std::string("----") : FormatFrequency(q));
    }
}

void UpdateCursorReadouts()
{
    const int32_t saved = CurView;
    // LastBuffer is capped so that v stays within the kViews entries.
    const int32_t last = std::min(LastBuffer, kViews - 1);
    for (int32_t v = 0; v <= last; ++v) {
        CurView = v;
        if (!TimingChecked(v) || !TimingViews[v])
            continue;
        form1 &w = *TimingViews[v];
        const double a = ViewPos[v][0];
        const double b = ViewPos[v][1];
        FormatCursorDelta(a, b, *w.Label17);
        // Starting from a double keeps the subtractions out of integer arithmetic. With the delay
        // on, a position of 5000, a bar maximum of 1000 and an offset of 44 give 5000 - 1000 - 256
        // - 44 = 3700.
        const double t = TrigDelayOn == 0
                             ? static_cast<double>(ViewPos[v][2])
                             : static_cast<double>(ViewPos[v][7]) - w.HScroll7->Max() - 256.0 - TrigDelayOffset;
        FormatCursorDelta(a, t, *w.Label18);
        FormatCursorDelta(b, t, *w.Label19);
    }
    CurView = saved;
}

} // namespace quintar
