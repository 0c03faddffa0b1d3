/*
 * Builds the external clock window, fills it from the stored settings in OpenExtClockDialog and
 * writes it back in Command1_Click. That handler stores the terms as typed, packs them, sets
 * ClockSource and only then calls the two functions that follow it. The mode shown at opening
 * comes from the caller, not from ClockSource.
 */
#include "dialogs/extclock_form.h"

#include "app/velmar.h"
#include "core/forms.h"
#include "core/mirrors.h"
#include "core/state.h"
#include "views/windows.h"

namespace quintar {

namespace {

constexpr int kTermLeft = 66;
constexpr int kTermTop = 10;
constexpr int kTermStepX = 90;
constexpr int kTermStepY = 28;

std::unique_ptr<tk::Label> MakeLabel(ext &f, const char *caption, int left, int top, int width)
{
    auto l = std::make_unique<tk::Label>(f, caption);
    l->Move(left, top, width, 17);
    return l;
}

} // namespace

ext::ext() : tk::Form(nullptr, tk::ScaleMode::Pixels)
{
    setCaption("External clock");
    Label1 = MakeLabel(*this, "Logic  =", 8, kTermTop + 2, 56);
    // Four terms to a row, a "+" after every term but the last.
    for (int i = 0; i < 16; ++i) {
        const int x = kTermLeft + (i % 4) * kTermStepX;
        const int y = kTermTop + (i / 4) * kTermStepY;
        tk::TextBox &t = Text1.Load(i, *this, "XXXXXXXX");
        // Packing reads eight characters, so nothing typed beyond them could count.
        t.setMaxLength(8);
        t.setFontName("Courier");
        t.setToolTipText("Ext7-0");
        t.Move(x, y, 72, 20);
        if (i < 15)
            Label2.Load(i, *this, "+").Move(x + 76, y + 2, 10, 17);
    }
    const int row = kTermTop + 4 * kTermStepY + 8;
    Label3 = MakeLabel(*this, "Result =", 8, row + 2, 56);
    Combo1 = std::make_unique<tk::ComboBox>(*this, tk::ComboStyle::DropDownList);
    Combo1->AddItem("Positive");
    Combo1->AddItem("Negative");
    Combo1->Move(kTermLeft, row, 100, 21);
    Label4 = MakeLabel(*this, "Logic", 182, row - 6, 70);
    Label5 = MakeLabel(*this, "Combination", 182, row + 9, 70);
    Combo2 = std::make_unique<tk::ComboBox>(*this, tk::ComboStyle::DropDownList);
    Combo2->AddItem("Normal");
    Combo2->AddItem("Latched 100mhz");
    Combo2->AddItem("Rising and falling");
    Combo2->Move(256, row, 150, 21);
    const int example = row + 34;
    Label6 = MakeLabel(*this, "Example:(1XXX0XX1)+(XXXX101X)", 8, example, 240);
    Label7 = MakeLabel(*this, "= (ext7 and /ext3 and ext0)", 8, example + 18, 240);
    Label8 = MakeLabel(*this, "or (ext3 and /ext2 and ext1)", 8, example + 36, 240);
    Command1 = std::make_unique<tk::CommandButton>(*this, "Update");
    Command1->Move(326, example + 10, 80, 28);
    Command1->Click = [this] { Command1_Click(); };
    // Client area 420 x 276 pixels, with the frame of a tool window.
    Move(Left(), Top(), 420 * 15 + 120, (example + 58) * 15 + 450);
}

ext::~ext() = default;

void ext::Command1_Click()
{
    ReArm = 1;
    // Without a selection ListIndex is -1, which the cast would turn into 255; the test keeps the
    // old polarity instead.
    if (Combo1->ListIndex() >= 0)
        ExtClockPolarity = static_cast<uint8_t>(Combo1->ListIndex());
    for (int i = 0; i < 16; ++i)
        ExtClockTerms[i] = Text1[i].Text();
    // Packs the strings just stored, so it has to follow the loop. A short term is padded only in
    // the bytes; ExtClockTerms keeps it as typed, and the next opening shows it that way.
    PackExtClockTerms(ExtClockTerms, ExtClockTermBytes);
    // An index of -1 falls to the default case there and leaves ClockSource as it is.
    ClockSource = ClockSourceOfMode(Combo2->ListIndex(), ClockSource);
    // Also when another source was chosen while the dialog stayed open.
    DefaultForm<Velmar>().FollowClockSource();
    FollowPlaneLayout();
}

void OpenExtClockDialog(int mode)
{
    ext &dialog = DefaultForm<ext>();
    // The stored polarity is itself the list index, 0 or 1.
    dialog.Combo1->setListIndex(ExtClockPolarity);
    for (int i = 0; i < 16; ++i)
        dialog.Text1[i].setText(ExtClockTerms[i]);
    // Only the list changes here; ClockSource follows it when "Update" is clicked.
    dialog.Combo2->setListIndex(mode);
    SetFormTopmost(dialog, 100, 120, -1);
    dialog.Show();
}

} // namespace quintar
