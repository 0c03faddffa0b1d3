// Cursor difference readouts: the texts of one difference and the three
// readouts of every shown view.
#include <gtest/gtest.h>

#include <string>

#include "drawing_fixture.h"
#include "views/readouts.h"

using namespace quintar;
using drawtest::DrawingFixture;

namespace {

// Difference readouts of views 0 and 1, of which the later tests treat view 0 as shown and view 1
// as unchecked.
class Readouts : public DrawingFixture {
protected:
    void SetUp() override { Stage(2); }
    // Sets all three menu checks on each call, so no choice from an earlier case stays on.
    void Display(bool time, bool samples, bool frequency)
    {
        main->displaytime->setChecked(time);
        main->displaysample->setChecked(samples);
        main->displayFrequency->setChecked(frequency);
    }
};

TEST_F(Readouts, DifferenceTexts)
{
    // The values are bit flags, so one row can combine choices (T | S) or check none of them (0).
    enum Show { T = 1, S = 2, F = 4 };
    struct Case {
        int show;
        double a, b, periodPs;
        const char *want; // nullptr: the label keeps its text
    };
    // A time is (a - b) times the period in ps: 250 samples of 2000 ps are 500000 ps, shown as
    // "500.nS". 3 x 123.456 = 370.368 ps is rounded to two decimals.
    const Case cases[] = {
        {T, 250, 0, 2000, "500.nS"},
        {T, 0, 250, 2000, "-500.nS"},
        {T, 1, 0, 1e12, "1.S"},
        {T, 2000, 0, 1e12, "2000S"},
        {T, 7, 7, 2000, "-0.pS"},
        {T, 0, 1, 500, "-0500.pS"},
        {T, 3, 0, 123.456, "370.37pS"},
        {T, 5, 0, 1e9, "5.mS"},
        {T, 1e6, 0, 1e12, "1000000S"},
        {T, 1e9, 0, 1e12, nullptr},      // 10^21 ps: beyond the table
        {S, 10, 130, 2000, "-120"},
        {S, 130, 10, 2000, "120"},
        {F, 42, 42, 2000, "----"},
        {T | S, 250, 0, 2000, "250"},    // the last checked choice shows
        {0, 250, 0, 2000, nullptr},
    };
    tk::Label &label = *View(0).Label17;
    for (const Case &c : cases) {
        // A known old text makes it visible when FormatCursorDelta leaves the label alone.
        label.setCaption("old");
        Display(c.show & T, c.show & S, c.show & F);
        SamplePeriodPs = c.periodPs;
        FormatCursorDelta(c.a, c.b, label);
        EXPECT_EQ(label.Caption(), c.want ? c.want : "old") << c.a << " - " << c.b << " at " << c.periodPs;
    }
}

TEST_F(Readouts, FrequencyTextOfTheDistance)
{
    Display(false, false, true);
    RateCode = 4;
    SamplePeriod = 20;   // ns
    double q = 5;
    const std::string want = FormatFrequency(q);
    ASSERT_FALSE(want.empty());
    // The difference is -5 while the expected text was built for 5, so the order of the two
    // cursors must not change the frequency shown.
    FormatCursorDelta(100, 105, *View(0).Label17);
    EXPECT_EQ(View(0).Label17->Caption(), want);
}

TEST_F(Readouts, EveryShownViewMeasuresToCursorTOrTheDelayedTrigger)
{
    Display(false, true, false);
    const std::string designText = View(1).Label17->Caption();
    // With A = 100, B = 50 and T = 70 the expected readouts are A - B = 50, A - T = 30 and B - T =
    // -20. Both views get the same positions, so only the menu check can tell them apart.
    for (int v = 0; v < 2; ++v) {
        ViewPos[v][0] = 100;
        ViewPos[v][1] = 50;
        ViewPos[v][2] = 70;
        ViewPos[v][7] = 16777216 - 1000;
    }
    // The unchecked view is made current, so the test also proves that the walk over the views
    // puts CurView back.
    CurView = 1;
    UpdateCursorReadouts();
    form1 &w = View(0);
    EXPECT_EQ(w.Label17->Caption(), "50");
    EXPECT_EQ(w.Label18->Caption(), "30");
    EXPECT_EQ(w.Label19->Caption(), "-20");
    EXPECT_EQ(View(1).Label17->Caption(), designText) << "an unchecked view keeps its readouts";
    EXPECT_EQ(CurView, 1);

    // Trigger delay on: T' = 16776216 - 16777216 - 256 - 28 = -1284.
    TrigDelayOn = 1;
    // A - T' = 100 + 1284 = 1384 and B - T' = 50 + 1284 = 1334, while A - B does not involve the
    // trigger and stays 50.
    TrigDelayOffset = 28;
    // The expected T' counts on 16777216 as this bar's maximum; another range would make the
    // numbers below meaningless, so the test stops here.
    ASSERT_EQ(w.HScroll7->Max(), 16777216);
    UpdateCursorReadouts();
    EXPECT_EQ(w.Label17->Caption(), "50");
    EXPECT_EQ(w.Label18->Caption(), "1384");
    EXPECT_EQ(w.Label19->Caption(), "1334");
}

} // namespace
