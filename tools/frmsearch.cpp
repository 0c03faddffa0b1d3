/*
 * Runs the pattern search dialog, whose word boxes are the working copy of the pattern. Presets,
 * cursor levels and group rows fill the boxes; Text2Searchdata then turns the boxes into
 * SearchPattern, which the search reads, so it has to run first. Group choices, values and radix
 * go to shared state as they change, and Check2_Click reads them back into a new dialog. A search
 * moves one cursor of the current view in ViewPos and then passes the positions to that view's
 * labels and scroll bars.
 */
#include "tools/frmsearch.h"

#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <string>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "dialogs/grouptables.h"
#include "views/form1.h"
#include "views/viewstate.h"
#include "views/windows.h"
#include "views/zoom.h"

namespace quintar {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr const char *kWordDesignText = "XXXXXXXXXXXXXXXXXXXXXXXX0000XXXX11111111";
constexpr const char *kCursorPresets[3] = {"Cursor A data", "Cursor B data", "Trigger bar data"};

} // namespace

frmSearch::frmSearch() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("Search data");

    Frame2 = std::make_unique<tk::Frame>(*this, "Search data");
    Frame2->Move(120, 60, 7680, 2820);
    lbQualify.Load(2, *Frame2, "D39--D0").Move(1320, 240, 1500, 255);
    for (int b = 0; b < kSearchWords; ++b) {
        tk::TextBox &box = TextSearch.Load(b, *Frame2, kWordDesignText);
        box.setMaxLength(kSearchWordLength);
        box.setToolTipText("Edit Trigger word");
        box.setFontName("Courier New");
        box.Move(1320, 480 + b * 345, 5400, 315);
    }
    lbQualify.Load(1, *Frame2, "Search by").Move(120, 1950, 1080, 255);
    static const char *const kCursors[3] = {"Cursor A", "Cursor B", "Trigger Cursor"};
    for (int i = 0; i < 3; ++i)
        optVbar.Load(i, *Frame2, kCursors[i]).Move(1320 + i * 1500, 1920, i == 2 ? 1800 : 1400, 285);
    optVbar[0].setValue(true);
    cmdSearch.Load(0, *Frame2, "Forward").Move(1320, 2310, 1300, 375);
    cmdSearch.Load(1, *Frame2, "Backward").Move(2760, 2310, 1300, 375);
    Check2 = std::make_unique<tk::CheckBox>(*Frame2, "Search group");
    Check2->Move(4320, 2355, 1620, 285);
    Command4 = std::make_unique<tk::CommandButton>(*Frame2, "Group Edit");
    Command4->Move(6060, 2310, 1440, 375);

    Frame1 = std::make_unique<tk::Frame>(*this, "D39--D0");
    Frame1->Move(120, 2940, 7680, 1380);
    for (int p = 0; p < 4; ++p) {
        // The caption is the pattern itself: cmdTrans_Click copies it into the first word box.
        tk::OptionButton &o = OptData.Load(p, *Frame1, kSearchPresets[p]);
        o.setFontName("Courier New");
        o.Move(120, 270 + p * 255, 5400, 255);
    }
    for (int p = 4; p < 7; ++p) {
        tk::OptionButton &o = OptData.Load(p, *Frame1, kCursorPresets[p - 4]);
        o.setFontName("Courier New");
        o.Move(5640, 270 + (p - 4) * 255, 1920, 255);
    }
    cmdTrans = std::make_unique<tk::CommandButton>(*Frame1, "=>");
    cmdTrans->Move(5640, 1020, 720, 315);

    Frame3 = std::make_unique<tk::Frame>(*this, "Search edit by group");
    Frame3->Move(120, 4380, 7680, 1380);
    for (int k = 0; k < kSearchWords; ++k) {
        Combo4.Load(k, *Frame3, tk::ComboStyle::DropDownList).Move(120 + k * 1440, 300, 1380, 315);
        tk::TextBox &value = Text1.Load(k, *Frame3, "");
        value.setMaxLength(8);
        value.Move(120 + k * 1440, 720, 1380, 315);
    }
    Option1.Load(0, *Frame3, "Hex").Move(5940, 270, 1500, 255);
    Option1.Load(1, *Frame3, "Decimal").Move(5940, 540, 1500, 255);
    Command2 = std::make_unique<tk::CommandButton>(*Frame3, "Upate");
    Command2->Move(5940, 870, 1500, 375);
    Frame3->setVisible(false);

    Move(Left(), Top(), 8040, 6300);

    // Attached after the boxes are built, so that filling them with empty text cannot run
    // Text1_Change and wipe the saved group values.
    cmdSearch.Click = [this](int i) { cmdSearch_Click(i); };
    cmdTrans->Click = [this] { cmdTrans_Click(); };
    Check2->Click = [this] { Check2_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Combo4.Change = [this](int i) { Combo4_Change(i); };
    Combo4.Click = [this](int i) { Combo4_Click(i); };
    Text1.Change = [this](int i) { Text1_Change(i); };
    Option1.Click = [this](int i) { Option1_Click(i); };
    Command2->Click = [this] { Command2_Click(); };
}

frmSearch::~frmSearch() = default;

int frmSearch::ChosenCursor() const
{
    for (int k = 0; k < 3; ++k)
        if (optVbar[k].Value())
            return k;
    return 0;
}

// A typed 10 comes back as 10 followed by 38 x, and an empty box, shown or hidden, becomes 40 x,
// which compares nothing on that board. The member hides the free function of the same name, so
// the call needs its quintar:: qualifier.
void frmSearch::Text2Searchdata()
{
    SearchWordTexts words;
    for (int i = 0; i < kSearchWords; ++i)
        words[static_cast<std::size_t>(i)] = TextSearch[i].Text();
    quintar::Text2Searchdata(words);
    for (int i = 0; i < kSearchWords; ++i)
        TextSearch[i].setText(words[static_cast<std::size_t>(i)]);
}

// Index 0 searches forwards and 1 backwards. SearchFromCursor returns the old position when
// nothing matches, so the cursor then stays put while the view is still brought to it.
void frmSearch::cmdSearch_Click(int index)
{
    Text2Searchdata();
    const int k = ChosenCursor();
    const int32_t v = CurView;
    if (v < 0 || v >= kViews || !TimingViews[v])
        return;
    ViewPos[v][k] = SearchFromCursor(v, k, index);

    // Each bar write that changes its value runs the view's cursor handler,
    // which redraws the view and the cursor line.
    form1 &w = *TimingViews[v];
    w.Label6->setCaption(CStr(static_cast<long long>(ViewPos[v][0])));
    w.HScroll3->setValue(ViewPos[v][0]);
    w.Label7->setCaption(CStr(static_cast<long long>(ViewPos[v][1])));
    w.HScroll5->setValue(ViewPos[v][1]);
    w.Label8->setCaption(CStr(static_cast<long long>(ViewPos[v][2])));
    w.HScroll6->setValue(ViewPos[v][2]);
    ZoomAnchor[v] = static_cast<uint8_t>(k);
    ApplyViewZoom();
    w.ScrollBar1->setValue(ViewPos[v][k]);
}

// Starts from empty boxes, so a preset fills the first word and the other three end as don't care.
// With no option chosen, all four do.
void frmSearch::cmdTrans_Click()
{
    for (int i = 0; i < kSearchWords; ++i)
        TextSearch[i].setText("");
    int p = -1;
    for (int i = 0; i < 7; ++i)
        if (OptData[i].Value())
            p = i;
    if (p >= 0 && p <= 3) {
        TextSearch[0].setText(OptData[p].Caption());
    } else if (p >= 4) {
        uint8_t levels[kRows];
        // Option 5 reads cursor 1, that is B. ReadCursorLevels leaves the levels at 0 where the
        // cursor has no data, so the boxes then hold forty 0s each, which is a pattern to match
        // and not don't care.
        ReadCursorLevels(CurView, p - 4, levels);
        const SearchWordTexts words = CursorLevelWords(levels);
        for (int i = 0; i < kSearchWords; ++i)
            TextSearch[i].setText(words[static_cast<std::size_t>(i)]);
    }
    Text2Searchdata();
}

void frmSearch::Check2_Click()
{
    Frame3->setVisible(Check2->Value() != 0);
    if (Check2->Value() != 1)
        return;
    for (int k = 0; k < kSearchWords; ++k) {
        tk::ComboBox &list = Combo4[k];
        list.Clear();
        for (int g = 0; g < kGroups; ++g)
            list.AddItem(GroupName[g]);
    }
    for (int k = 0; k < kSearchWords; ++k) {
        if (ValidSearchGroup(SearchGroup[k]))
            Combo4[k].setListIndex(SearchGroup[k]);
        Text1[k].setText(SearchGroupValue[k]);
    }
    if (SearchRadix[0] == 0 || SearchRadix[0] == 1)
        Option1[SearchRadix[0]].setValue(true);
}

void frmSearch::Combo4_Change(int index)
{
    const int g = Combo4[index].ListIndex();
    // An index of -1 means no entry is chosen, as in an emptied list; the saved group is kept so
    // that Check2_Click can restore it.
    if (g != -1)
        SearchGroup[index] = g;
}

void frmSearch::Combo4_Click(int index) { Combo4_Change(index); }

void frmSearch::Text1_Change(int index) { SearchGroupValue[index] = Text1[index].Text(); }

void frmSearch::Option1_Click(int index) { SearchRadix[0] = index; }

// The words go back to X first, because GroupsToSearchWords writes just the channels of the chosen
// groups: the value 5 in a three-bit group puts 1, 0 and 1 on its bits 0, 1 and 2. Rows with an
// invalid group or an unreadable value are skipped, and where two rows share a channel the later
// one wins. SearchPattern is unchanged until the next search or transfer.
void frmSearch::Command2_Click()
{
    for (std::string &word : SearchWord)
        word = std::string(kSearchWordLength, 'X');
    GroupsToSearchWords();
    for (int k = 0; k < kSearchWords; ++k)
        TextSearch[k].setText(SearchWord[k]);
}

void frmSearch::Command4_Click() { DefaultForm<Velmar>().munsTATE_Click(); }

void ShowSearchDialog()
{
    frmSearch &f = DefaultForm<frmSearch>();
    // The first board's box is left shown; the others are hidden, then shown again where the
    // board's first channel is available, channel 80 for b = 2.
    for (int b = 1; b < kSearchWords; ++b)
        f.TextSearch[b].setVisible(false);
    for (int b = 1; b < kSearchWords; ++b)
        if (ChannelAvailable[40 * b] == 1)
            f.TextSearch[b].setVisible(true);
    f.lbQualify[2].setCaption("D39-0");

    // At the right edge of the current view window, 80 pixels below the top
    // of its waveform picture (screen pixels; the main window's top right
    // when there is no view window). A child view wider than the main
    // window's area counts up to the area's visible right edge.
    const int width = f.Width() / kTwipsPerPixel;
    int right = 0, top = 0;
    const int32_t v = CurView;
    if (v >= 0 && v < kViewSlots && TimingViews[v]) {
        const QWidget *frame = TimingViews[v]->window();
        right = frame->mapToGlobal(QPoint(frame->width(), 0)).x();
        if (const tk::MdiForm *main = TimingViews[v]->mdiParent(); main && main->mdiArea()) {
            const QWidget *area = main->mdiArea()->viewport();
            right = std::min(right, area->mapToGlobal(QPoint(area->width(), 0)).x());
        }
        top = TimingViews[v]->Picture1->widget()->mapToGlobal(QPoint(0, 0)).y();
    } else {
        const QWidget *frame = DefaultForm<Velmar>().window();
        right = frame->mapToGlobal(QPoint(frame->width(), 0)).x();
        top = frame->mapToGlobal(QPoint(0, 0)).y();
    }
    // A form 8040 twips wide is 536 pixels, so a right edge at 1920 gives x = 1384. The upper
    // bound is the largest int16_t, which keeps the casts below from changing the value.
    const int x = std::clamp(right - width, 0, 32767);
    const int y = std::clamp(top + 80, 0, 32767);
    SetFormTopmost(f, static_cast<int16_t>(x), static_cast<int16_t>(y), -1);
    f.Show();

    f.OptData[0].setValue(true);
    // SearchWord does not follow what is typed in the boxes, so typed text is replaced here, and
    // the boxes stay empty while SearchWord is.
    for (int k = 0; k < kSearchWords; ++k)
        f.TextSearch[k].setText(SearchWord[k]);
}

} // namespace quintar
