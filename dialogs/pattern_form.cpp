/*
 * Builds the pattern editor window and connects it to the capture data. The bars and options
 * choose a view, ShowPatternRows fills the five text boxes from it, and typing sends all five back
 * through StorePatternRows. BusyFill at 33 marks a fill by the program, so that the boxes' change
 * handler does not store it as typing. The copy and magnify buttons read their number boxes, check
 * that the target can be written, edit the data and then refresh both the timing views and the
 * rows.
 */
#include "dialogs/pattern_form.h"

#include <algorithm>
#include <string>

#include "core/capture.h"
#include "core/forms.h"
#include "core/state.h"
#include "toolkit/msgbox.h"
#include "views/redraw.h"
#include "views/windows.h"

namespace quintar {

pattern::pattern() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("pattern");
    Label1 = std::make_unique<tk::Label>(*this, "Channel");
    Label1->Move(120, 120, 615, 255);
    Label11 = std::make_unique<tk::Label>(*this, "0");
    Label11->Move(1080, 120, 615, 255);
    VScroll1 = std::make_unique<tk::ScrollBar>(*this, tk::Orientation::Vertical);
    VScroll1->setMin(0);
    // The ranges start as those of the binary view, matching the option selected below;
    // ApplyViewRanges replaces them when the view changes.
    VScroll1->setMax(PatternChannelMax(true));
    VScroll1->Move(1800, 0, 255, 375);
    Label9 = std::make_unique<tk::Label>(*this, " Copy to");
    Label9->Move(120, 480, 735, 255);
    Label10 = std::make_unique<tk::Label>(*this, "1");
    Label10->Move(1080, 480, 615, 255);
    VScroll2 = std::make_unique<tk::ScrollBar>(*this, tk::Orientation::Vertical);
    VScroll2->setMin(0);
    VScroll2->setMax(PatternChannelMax(true));
    VScroll2->Move(1800, 480, 255, 375);
    Label12 = std::make_unique<tk::Label>(*this, "Offset");
    Label12->Move(240, 840, 615, 255);
    Text6 = std::make_unique<tk::TextBox>(*this, "0");
    Text6->Move(1080, 840, 735, 285);
    Command1 = std::make_unique<tk::CommandButton>(*this, "Copy");
    Command1->Move(120, 1320, 1215, 255);
    Command2 = std::make_unique<tk::CommandButton>(*this, "Magnify");
    Command2->Move(120, 1680, 1215, 255);

    Frame2 = std::make_unique<tk::Frame>(*this, "Channel mode");
    Frame2->Move(120, 2040, 2055, 975);
    Option1.Load(0, *Frame2, "1 Channel (binary)").Move(240, 240, 1755, 255);
    Option1.Load(1, *Frame2, "8 Channel (hex)").Move(240, 600, 1755, 255);
    Option1[0].setValue(true);

    for (int r = 0; r < kPatternRows; ++r) {
        Label2.Load(r, *this, "0").Move(2280, 360 + 360 * r, 615, 255);
        tk::TextBox &row = Text1.Load(r, *this, "0000000000000000");
        // Sixteen characters fill a row in both views: 16 binary samples, or 8 bytes of two
        // digits.
        row.setMaxLength(16);
        row.Move(3000, 360 + 360 * r, 1695, 375);
    }
    // Offsets reach 130992, more than a 16-bit bar position can hold.
    ScrollBar1 = std::make_unique<tk::ScrollBar>(*this, tk::Orientation::Vertical, tk::ScrollRange::Int32);
    ScrollBar1->setMin(0);
    ScrollBar1->setMax(PatternOffsetMax(true));
    ScrollBar1->setSmallChange(1);
    // 64 samples are four rows in the binary view and eight in the hex view, so in hex a large
    // step passes over samples that were not shown.
    ScrollBar1->setLargeChange(64);
    ScrollBar1->Move(4920, 360, 255, 1815);

    Frame1 = std::make_unique<tk::Frame>(*this, "COPY");
    Frame1->Move(120, 3120, 4575, 1695);
    Command3 = std::make_unique<tk::CommandButton>(*Frame1, "Copy");
    Command3->Move(1680, 240, 735, 255);
    Label3 = std::make_unique<tk::Label>(*Frame1, "Copy");
    Label3->Move(360, 480, 615, 255);
    Label5 = std::make_unique<tk::Label>(*Frame1, "Start");
    Label5->Move(360, 840, 495, 255);
    Text2 = std::make_unique<tk::TextBox>(*Frame1, "0");
    Text2->Move(840, 840, 855, 285);
    Label6 = std::make_unique<tk::Label>(*Frame1, "Last");
    Label6->Move(360, 1200, 495, 255);
    Text3 = std::make_unique<tk::TextBox>(*Frame1, "31");
    Text3->Move(840, 1200, 855, 285);
    Label4 = std::make_unique<tk::Label>(*Frame1, "Copy to");
    Label4->Move(2760, 480, 735, 375);
    Label7 = std::make_unique<tk::Label>(*Frame1, "Start");
    Label7->Move(2280, 840, 495, 255);
    Text4 = std::make_unique<tk::TextBox>(*Frame1, "0");
    Text4->Move(3120, 840, 855, 285);
    Label8 = std::make_unique<tk::Label>(*Frame1, "Loop to");
    Label8->Move(2280, 1200, 615, 255);
    Text5 = std::make_unique<tk::TextBox>(*Frame1, "131071");
    Text5->Move(3120, 1200, 855, 285);

    // The handlers are attached after the controls have their first values, so building the form
    // neither writes the saved view variables nor stores the placeholder rows.
    Option1.Click = [this](int i) { Option1_Click(i); };
    ScrollBar1->Change = [this] { ScrollBar1_Change(); };
    VScroll1->Change = [this] { VScroll1_Change(); };
    VScroll2->Change = [this] { VScroll2_Change(); };
    Text1.Change = [this](int i) { Text1_Change(i); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Unload = [this](int &cancel) { Form_Unload(cancel); };

    // Client area 5412 x 5028 twips.
    Move(Left(), Top(), 5412 + 120, 5028 + 450);
}

pattern::~pattern() = default;

PatternView pattern::View() const { return {VScroll1->Value(), ScrollBar1->Value(), BinaryView()}; }

void pattern::ApplyViewRanges()
{
    // Both channel bars get the same step and limit, because a hex copy moves whole byte groups
    // and its target must start on one too.
    const bool binary = BinaryView();
    ScrollBar1->setMax(PatternOffsetMax(binary));
    for (tk::ScrollBar *bar : {VScroll1.get(), VScroll2.get()}) {
        bar->setSmallChange(PatternChannelStep(binary));
        bar->setLargeChange(PatternChannelStep(binary));
        bar->setMax(PatternChannelMax(binary));
    }
}

void pattern::ShowRowLabels()
{
    for (int r = 0; r < kPatternRows; ++r)
        Label2[r].setCaption(PatternRowLabel(ScrollBar1->Value(), r, BinaryView()));
}

void pattern::Option1_Click(int)
{
    // The index of the click is not used: both states are read back from the buttons and saved as
    // -1 or 0, the form in which OpenPatternEditor restores them.
    PatternBinaryMode = Option1[0].Value() ? -1 : 0;
    PatternHexMode = Option1[1].Value() ? -1 : 0;
    ApplyViewRanges();
    // Rounds down to the first channel of the group, so 13 becomes 8. This has to come before the
    // rows are shown, since they are read from the bar's position.
    if (!BinaryView()) {
        // Whole byte groups only.
        VScroll1->setValue(VScroll1->Value() / 8 * 8);
        VScroll2->setValue(VScroll2->Value() / 8 * 8);
    }
    ShowRowLabels();
    ShowPatternRows();
}

void pattern::ScrollBar1_Change()
{
    ShowRowLabels();
    // Saves the position for the next opening of the editor; the rows themselves are read from the
    // bar through View.
    PatternOffset = ScrollBar1->Value();
    ShowPatternRows();
}

void pattern::VScroll1_Change()
{
    PatternRow = VScroll1->Value();
    Label11->setCaption(std::to_string(PatternRow));
    ShowPatternRows();
}

void pattern::VScroll2_Change()
{
    // Only the target of a channel copy changes here, so the rows shown need no refill.
    PatternCopyTo = VScroll2->Value();
    Label10->setCaption(std::to_string(PatternCopyTo));
}

void pattern::Text1_Change(int)
{
    // A fill sets the boxes one after another. Without this test the first change would store all
    // five boxes while the later ones still held the text of the previous view.
    if (BusyFill == 33)
        return;
    StorePatternRows();
}

void pattern::Command1_Click() { PatternCopyChannel(); }

void pattern::Command2_Click() { PatternMagnify(); }

void pattern::Command3_Click() { PatternCopyRange(); }

// Requests the reload on each unload, whether or not anything was edited, and leaves the cancel
// argument alone so that closing goes ahead.
void pattern::Form_Unload(int &) { OutputReload[0] = 1; }

void OpenPatternEditor()
{
    pattern &f = DefaultForm<pattern>();
    // Keeps the text handler from storing while the options, ranges and bars are being set and the
    // boxes do not yet match the view.
    BusyFill = 33;
    f.Option1[0].setValue(PatternBinaryMode != 0);
    f.Option1[1].setValue(PatternHexMode != 0);
    // Comes after the options, which decide the view, and before the clamping below, which uses
    // the new bar limits.
    f.ApplyViewRanges();
    f.ShowRowLabels();
    // The saved channels and offset, inside the ranges of the view (the
    // model may have fewer channels than when they were saved).
    PatternRow = std::clamp(PatternRow, 0, f.VScroll1->Max());
    PatternCopyTo = std::clamp(PatternCopyTo, 0, f.VScroll2->Max());
    PatternOffset = std::clamp(PatternOffset, 0, f.ScrollBar1->Max());
    // The bars' change handlers write these same variables, so the values to restore are held in
    // locals that no handler can alter between the steps.
    const int32_t row = PatternRow, copyTo = PatternCopyTo, offset = PatternOffset;
    f.VScroll1->setValue(row);
    // The captions are set directly, so they are right even when the bar already stood at this
    // value and reports no change.
    f.Label11->setCaption(std::to_string(row));
    f.VScroll2->setValue(copyTo);
    f.Label10->setCaption(std::to_string(copyTo));
    f.ScrollBar1->setValue(offset);
    ShowPatternRows();
    SetFormTopmost(f, 100, 120, -1);
    f.Show();
    BusyFill = 0;
}

// Refills the five rows from data set 0 for the current view, and does nothing when the editor is
// not loaded. It is called after each change of view or data.
void ShowPatternRows()
{
    pattern *f = LoadedForm<pattern>();
    if (!f)
        return;
    BusyFill = 33;
    const PatternView view = f->View();
    const PatternRows rows = PatternRowTexts(view);
    // A byte group data set 0 does not capture shows 0 and takes no typing.
    const bool held = PatternChannelHeld(view.channel);
    for (int r = 0; r < kPatternRows; ++r) {
        f->Text1[r].setText(rows[static_cast<std::size_t>(r)]);
        // The lock is set again on every fill, because a new channel or a new capture can change
        // whether the group is held.
        f->Text1[r].setLocked(!held);
    }
    BusyFill = 0;
}

// Any change in one box writes all five rows back, 80 samples in the binary view or 40 in hex, and
// then redraws the timing views.
void StorePatternRows()
{
    pattern *f = LoadedForm<pattern>();
    if (!f)
        return;
    PatternRows rows;
    for (int r = 0; r < kPatternRows; ++r)
        rows[static_cast<std::size_t>(r)] = f->Text1[r].Text();
    if (!StorePatternRowTexts(f->View(), rows)) {
        // Data set 0 no longer holds the group shown (a capture since the
        // rows were filled): the rows show what it holds instead.
        ShowPatternRows();
        return;
    }
    RedrawAllTimingViews();
}

namespace {

// A number box of the operations as a sample number; a box that holds none
// in 0..131071 is refused with a message naming it.
bool ReadBox(const tk::TextBox &box, const char *name, int32_t *sample)
{
    // On failure the caller's value is left as it was and the user has already been told, so the
    // caller just returns.
    if (ReadPatternSample(box.Text(), sample))
        return true;
    tk::MsgBox(std::string(name) + " must be a sample number from 0 to " + std::to_string(kPatternLastSample) + ".",
               tk::vbOKOnly | tk::vbExclamation, "pattern");
    return false;
}

// The channel an operation writes must be held in data set 0; otherwise a
// message says which channels cannot be edited.
bool Writable(int32_t channel)
{
    // Asked before an operation runs, because the operations themselves only return false and
    // would leave the user without a reason.
    if (PatternChannelHeld(channel))
        return true;
    tk::MsgBox(PatternNotHeldText(channel), tk::vbOKOnly | tk::vbExclamation, "pattern");
    return false;
}

void Finish()
{
    RedrawAllTimingViews();
    ShowPatternRows();
}

} // namespace

// Repeats samples Start to Last over the target range on the channel shown. With the initial box
// values 0, 31, 0 and 131071, the first 32 samples are repeated through the whole data: sample 32
// receives sample 0, and sample 33 receives sample 1.
void PatternCopyRange()
{
    pattern *f = LoadedForm<pattern>();
    if (!f)
        return;
    // Done before the boxes are read: an entry such as 200000 is cut to the last sample instead of
    // being refused like an excess value in the other boxes.
    if (LoopToBeyondRange(f->Text5->Text()))
        f->Text5->setText(kLoopToLimitText);
    int32_t start = 0, last = 0, to = 0, loopTo = 0;
    // Reading stops at the first box that is refused, so the user gets one message at a time and
    // nothing has been written yet.
    if (!ReadBox(*f->Text2, "\"Start\"", &start) || !ReadBox(*f->Text3, "\"Last\"", &last) ||
        !ReadBox(*f->Text4, "\"Start\" under \"Copy to\"", &to) || !ReadBox(*f->Text5, "\"Loop to\"", &loopTo))
        return;
    if (!Writable(f->VScroll1->Value()))
        return;
    // The result can be ignored, because the box ranges and the held channel, the conditions this
    // function refuses on, were checked above.
    CopyPatternRange(f->VScroll1->Value(), f->BinaryView(), start, last, to, loopTo);
    Finish();
}

void PatternMagnify()
{
    pattern *f = LoadedForm<pattern>();
    // The form is tested first, since the second half reads its bar. The whole channel is
    // stretched at once, without a number box or a confirmation.
    if (!f || !Writable(f->VScroll1->Value()))
        return;
    MagnifyPattern(f->VScroll1->Value(), f->BinaryView());
    Finish();
}

void PatternCopyChannel()
{
    pattern *f = LoadedForm<pattern>();
    if (!f)
        return;
    int32_t offset = 0;
    // Only the target channel on VScroll2 must be held. A source that is not held is allowed and
    // copies as zeros, matching what its rows show.
    if (!ReadBox(*f->Text6, "\"Offset\"", &offset) || !Writable(f->VScroll2->Value()))
        return;
    CopyPatternChannel(f->VScroll1->Value(), f->VScroll2->Value(), f->BinaryView(), offset);
    Finish();
}

} // namespace quintar
