// Colours of the view windows and the Parameters window from the colour
// table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/form2.h"
#include "view_window_fixture.h"
#include "views/colours.h"

using namespace quintar;

namespace {

// Compares control colours with the colour table after ApplyViewColours has run. Places lists what
// to look at: a name for the failure message, a getter and the expected table entry. One test
// changes the table between two runs and walks that list for both views; the other calls the
// function with no view shown and expects the colours to stay. Both work on the globals
// ColorTable, CurView and BusyFill, which must be set before the call.
class Colours : public viewtest::BothWindows {};

// Lies outside the table's indexes, so it has to be tested for before an entry is looked up.
constexpr int kBlack = -1;

struct Place {
    std::string what;
    // A getter rather than a stored value, so the colour is read when the check runs. The getters
    // built below hold references to the two forms, which must outlive the list.
    std::function<uint32_t()> colour;
    int entry;   // ColorTable entry, or kBlack
};

// Every coloured property of view `w` and of the Parameters window.
std::vector<Place> Places(form1 &w, Form2 &p)
{
    std::vector<Place> t = {
        {"view", [&w] { return w.BackColor(); }, 0},
        {"Parameters", [&p] { return p.BackColor(); }, 0},
        {"Parameters Label5", [&p] { return p.Label5->BackColor(); }, 0},
        {"Parameters Label3", [&p] { return p.Label3->BackColor(); }, 0},
        {"Parameters Label35", [&p] { return p.Label35->BackColor(); }, 0},
        {"Parameters Combo1(1)", [&p] { return p.Combo1[1].BackColor(); }, 0},
        {"Parameters Combo3(0)", [&p] { return p.Combo3[0].BackColor(); }, 0},
        {"Parameters Label1(2)", [&p] { return p.Label1[2].BackColor(); }, 0},
        {"Parameters Combo7", [&p] { return p.Combo7->BackColor(); }, 0},
        {"Parameters Combo2", [&p] { return p.Combo2->BackColor(); }, 0},
        {"zoom list", [&w] { return w.Combo2->BackColor(); }, 0},
        {"Label11", [&w] { return w.Label11->BackColor(); }, 0},
        {"Label19", [&w] { return w.Label19->BackColor(); }, 0},
        {"Label1 back", [&w] { return w.Label1->BackColor(); }, 0},
        {"Label1", [&w] { return w.Label1->ForeColor(); }, 1},
        {"Label6", [&w] { return w.Label6->ForeColor(); }, 1},
        {"Line2", [&w] { return w.Line2->BorderColor(); }, 1},
        {"Label7", [&w] { return w.Label7->ForeColor(); }, 2},
        {"Line3", [&w] { return w.Line3->BorderColor(); }, 2},
        {"Label3", [&w] { return w.Label3->ForeColor(); }, 3},
        {"Line4", [&w] { return w.Line4->BorderColor(); }, 3},
        {"Picture1", [&w] { return w.Picture1->BackColor(); }, 542},
    };
    // The index is captured by value, because the loop variable is gone by the time the getter is
    // called.
    for (int i = 0; i < 5; ++i)
        t.push_back({"Text2(" + std::to_string(i) + ")", [&p, i] { return p.Text2[i].BackColor(); }, kBlack});
    // The first and last rows and one in between stand for the whole control arrays.
    for (int i : {0, 31, 47}) {
        const std::string n = "(" + std::to_string(i) + ")";
        t.push_back({"LabelV1" + n, [&w, i] { return w.LabelV1[i].ForeColor(); }, 1});
        t.push_back({"LabelV2" + n, [&w, i] { return w.LabelV2[i].ForeColor(); }, 2});
        t.push_back({"LabelTrig" + n, [&w, i] { return w.LabelTrig[i].ForeColor(); }, 3});
        t.push_back({"LabelTrig back" + n, [&w, i] { return w.LabelTrig[i].BackColor(); }, 542});
        t.push_back({"LabelV1 back" + n, [&w, i] { return w.LabelV1[i].BackColor(); }, 542});
        t.push_back({"Text1 back" + n, [&w, i] { return w.Text1[i].BackColor(); }, 542});
        // The name's text colour is the one that differs by row: row 0 takes entry 6, row 31 entry
        // 37 and row 47 entry 53.
        t.push_back({"Text1" + n, [&w, i] { return w.Text1[i].ForeColor(); }, 6 + i});
    }
    return t;
}

} // namespace

TEST_P(Colours, EveryListedControlTakesItsEntry)
{
    Show({0, 1});
    Form2 &p = DefaultForm<Form2>();
    ColorTable[0] = static_cast<int32_t>(tk::vbWhite);   // Text2 stays black all the same
    // View 1 is made current so that the check after the call shows that walking the views leaves
    // the selection as it was.
    CurView = 1;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The second round changes two entries and applies again, which fails if colours are set
        // just the first time. Entry 542 is a background and entry 1 a text and line colour, so
        // both kinds are covered.
        if (round == 1) {
            ColorTable[1] = static_cast<int32_t>(tk::RGB(1, 2, 3));
            ColorTable[542] = static_cast<int32_t>(tk::RGB(4, 5, 6));
        }
        ApplyViewColours();
        for (int v : {0, 1})
            for (const Place &place : Places(View(v), p)) {
                SCOPED_TRACE(place.what);
                const uint32_t want = place.entry == kBlack ? tk::vbBlack : static_cast<uint32_t>(ColorTable[place.entry]);
                EXPECT_EQ(place.colour(), want);
            }
        EXPECT_EQ(CurView, 1);
        EXPECT_EQ(BusyFill, 0);
    }
}

TEST_P(Colours, WithoutShownViewsNothingChanges)
{
    form1 &w = View();
    const uint32_t before = w.BackColor(), picture = w.Picture1->BackColor(), name = w.Text1[3].ForeColor();
    // Noted beforehand because the call must not bring the Parameters window into being when there
    // is nothing to colour.
    const bool parametersExisted = LoadedForm<Form2>() != nullptr;
    CurView = 1;
    // Starts from a value other than 0, so the 0 expected below proves that the call resets it
    // even with no view shown.
    BusyFill = 33;
    ApplyViewColours();
    EXPECT_EQ(w.BackColor(), before);
    EXPECT_EQ(w.Picture1->BackColor(), picture);
    EXPECT_EQ(w.Text1[3].ForeColor(), name);
    EXPECT_EQ(LoadedForm<Form2>() != nullptr, parametersExisted);
    EXPECT_EQ(CurView, 1);
    EXPECT_EQ(BusyFill, 0);
}

// Runs every test of the suite twice, with the parameter false and true.
INSTANTIATE_TEST_SUITE_P(Designs, Colours, ::testing::Bool(), viewtest::WindowKindName);
