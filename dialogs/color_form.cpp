/*
 * Builds the colour window and moves colours between its controls and the colour table.
 * ColorInitial loads the controls and ColorTableEdit from ColorTable; from then on the controls'
 * own fore and back colours are the working copy, until ColorOk_Click writes them back and redraws
 * the views. Row colours take a shorter way: a palette click writes those of the page shown to
 * ColorTable and then refreshes ColorTableEdit, from which a page switch reloads. ColorBoard names
 * the page the 48 row elements stand for and must agree with them whenever StoreRowColours runs.
 */
#include "dialogs/color_form.h"

#include <algorithm>
#include <string>

#include "core/capture.h"
#include "core/forms.h"
#include "core/state.h"
#include "dialogs/colorchooser.h"
#include "toolkit/base.h"
#include "views/colours.h"
#include "views/layout.h"
#include "views/redraw.h"
#include "views/viewstate.h"
#include "views/windows.h"

namespace quintar {

namespace {

constexpr int kScreen = 0;
constexpr int kTiming = 542;

// A colour as the views draw it: a system colour (the design's button-face
// palette entry) taken as the colour it shows.
uint32_t Shown(uint32_t colour)
{
    // Bit 31 marks a system colour: 0x8000000F is looked up, while 0x000080FF passes unchanged.
    return (colour & 0x80000000u) ? tk::FromQColor(tk::ToQColor(colour)) : colour;
}

uint32_t Rgb(int32_t colour) { return static_cast<uint32_t>(colour); }

// The name of display row 48 page + i of view 0 ("" past the last row).
std::string RowCaption(int page, int i)
{
    const int row = 48 * page + i;
    return row < kRows ? TrackName[0][row] : std::string();
}

} // namespace

Color::Color() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("Color Setup");

    ColorSys.Load(kScreen, *this, "Screen Background").Move(120, 120, 1800, 285);
    ColorSys.Load(kTiming, *this, "Timing Background").Move(120, 450, 1800, 285);
    static const char *const kCursors[3] = {"Cursor A", "Cursor B", "Trigger Bar"};
    for (int k = 1; k <= 3; ++k)
        ColorSys.Load(k, *this, kCursors[k - 1]).Move(120, 780 + (k - 1) * 330, 1800, 285);
    for (int i = 0; i < kRowElements; ++i)
        ColorSys.Load(6 + i, *this).Move(2100 + (i / 12) * 1620, 120 + (i % 12) * 300, 1560, 285);

    for (int k = 0; k < 4; ++k)
        Check1.Load(k, *this, "Board" + std::to_string(k + 1)).Move(120, 1920 + k * 300, 1200, 285);
    Check1[0].setValue(1);

    const int paletteTop = 3900;
    for (int i = 0; i < 48; ++i) {
        tk::CommandButton &b = CommandColor.Load(i, *this);
        // Six buttons a row, as the palette is ordered.
        b.Move(120 + (i % 6) * 420, paletteTop + (i / 6) * 300, 375, 255);
        b.setBackColor(DesignPaletteColor(i));
    }
    Check.Load(8, *this, "Edit user color").Move(2880, paletteTop, 1800, 285);
    ColorOk = std::make_unique<tk::CommandButton>(*this, "UPDATE");
    ColorOk->Move(2880, paletteTop + 480, 1400, 420);

    Move(Left(), Top(), 8900, 6900);

    // Attached last, so no value set while building can reach the handlers.
    Check1.Click = [this](int i) { Check1_Click(i); };
    CommandColor.Click = [this](int i) { CommandColor_Click(i); };
    ColorOk->Click = [this] { ColorOk_Click(); };
}

Color::~Color() = default;

void Color::ColorInitial()
{
    for (int k = 1; k < 4; ++k)
        Check1[k].setVisible(false);
    for (int k = 0; k < 4; ++k)
        if (BoardBoxOffered(k, LastRow))
            Check1[k].setVisible(true);

    std::copy(std::begin(ColorTable), std::end(ColorTable), ColorTableEdit);
    White = static_cast<int32_t>(tk::RGB(255, 255, 255));
    for (int i = 0; i < 48; ++i)
        CommandColor[i].setBackColor(Rgb(UserColor[i]));

    for (int e : {kScreen, kTiming}) {
        ColorSys[e].setForeColor(Rgb(White));
        ColorSys[e].setBackColor(Rgb(ColorTable[e]));
    }

    int b = ColorBoard;
    // The highest ticked box decides the page; with none ticked the earlier ColorBoard stays.
    for (int k = 0; k < 4; ++k)
        if (Check1[k].Value() == 1)
            b = k;
    ColorBoard = b;

    for (int k = 1; k <= 3; ++k) {
        ColorSys[k].setBackColor(Rgb(ColorTable[kTiming]));
        ColorSys[k].setForeColor(Rgb(ColorTable[k]));
    }
    for (int i = 0; i < kRowElements; ++i) {
        tk::OptionButton &row = RowElement(i);
        row.setBackColor(Rgb(ColorTable[kTiming]));
        // On page 1, element 5 shows row 53 and takes its colour from entry 59.
        row.setForeColor(Rgb(ColorTable[RowColorIndex(b, i)]));
        row.setCaption(RowCaption(b, i));
    }
}

// Makes the four check boxes act as one choice and loads the chosen page. The page being left
// needs no saving, because CommandColor_Click has already stored its row colours.
void Color::Check1_Click(int index)
{
    if (BusyFill == 33)
        return;
    // Setting the boxes below may call this handler again; the 33 makes such a call return at
    // once, before it can load another page.
    BusyFill = 33;
    for (int i = 0; i < kRowElements; ++i) {
        RowElement(i).setCaption(RowCaption(index, i));
        RowElement(i).setForeColor(Rgb(ColorTableEdit[RowColorIndex(index, i)]));
    }
    for (int k = 0; k < 4; ++k)
        Check1[k].setValue(0);
    Check1[index].setValue(1);
    ColorBoard = index;
    BusyFill = 0;
}

void Color::StoreRowColours(int page)
{
    // On page 1 this writes entries 54 to 93 and ignores the last eight elements; on pages 2 and 3
    // it writes nothing.
    for (int i = 0; i < StoredRowElements(page); ++i)
        ColorTable[RowColorIndex(page, i)] = static_cast<int32_t>(RowElement(i).ForeColor());
}

void Color::CommandColor_Click(int index)
{
    tk::CommandButton &button = CommandColor[index];
    // In edit mode the click recolours the button and leaves PaletteColor alone; UserColor
    // receives the new colour only in ColorOk_Click.
    if (Check[8].Value() == 1) {
        // A cancelled colour dialog leaves the button as it was.
        uint32_t chosen = 0;
        if (ChooseColor(Shown(button.BackColor()), chosen))
            button.setBackColor(chosen);
    } else {
        PaletteColor = Shown(button.BackColor());
    }
    White = static_cast<int32_t>(tk::RGB(255, 255, 255));

    for (int e : {kScreen, kTiming})
        if (ColorSys[e].Value()) {
            ColorSys[e].setBackColor(PaletteColor);
            ColorSys[e].setForeColor(Rgb(White));
        }
    // Read after the loop above, so a new timing background reaches the cursor and row elements
    // within the same click.
    PreviewBackColor = ColorSys[kTiming].BackColor();

    for (int k = 1; k <= 3; ++k) {
        if (ColorSys[k].Value())
            ColorSys[k].setForeColor(PaletteColor);
        ColorSys[k].setBackColor(PreviewBackColor);
    }
    for (int i = 0; i < kRowElements; ++i) {
        if (RowElement(i).Value())
            RowElement(i).setForeColor(PaletteColor);
        RowElement(i).setBackColor(PreviewBackColor);
    }

    // Store first, then copy: the other way round ColorTableEdit would keep the old row colours,
    // and a page switch or ColorOk_Click would bring them back.
    StoreRowColours(ColorBoard);
    std::copy(std::begin(ColorTable), std::end(ColorTable), ColorTableEdit);
}

void Color::ColorOk_Click()
{
    // Must come before the stores below, which would otherwise be overwritten with the older
    // values in ColorTableEdit.
    std::copy(std::begin(ColorTableEdit), std::end(ColorTableEdit), ColorTable);
    for (int i = 0; i < 48; ++i)
        UserColor[i] = static_cast<int32_t>(CommandColor[i].BackColor());
    ColorTable[kScreen] = static_cast<int32_t>(ColorSys[kScreen].BackColor());
    // Cursor colours are foregrounds; the screen and timing entries are taken from backgrounds.
    for (int k = 1; k <= 3; ++k)
        ColorTable[k] = static_cast<int32_t>(ColorSys[k].ForeColor());
    StoreRowColours(ColorBoard);
    ColorTable[kTiming] = static_cast<int32_t>(ColorSys[kTiming].BackColor());
    ApplyViewColours();
    ArrangeChannelRows();
    RedrawAllTimingViews();
}

void ShowColorSetup()
{
    Color &f = DefaultForm<Color>();
    // Filling at each opening drops cursor, background and palette changes that never reached
    // "UPDATE".
    f.ColorInitial();
    SetWindowTopmost(f, 50, 50, -1);
    f.Show();
}

} // namespace quintar
