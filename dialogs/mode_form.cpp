/*
 * Builds the dialog for the modes and levels of the twelve pods and the pattern output mode.
 * FillPodDialog loads the shared state into the controls; picking a mode or moving a bar then
 * rescales and relabels that pod, while PodMode and ThresholdPos wait for "Update". Command2_Click
 * stores all pods together and then carries board 1 over to the Parameters window and the main
 * panel.
 */
#include "dialogs/mode_form.h"

#include <string>

#include "app/velmar.h"
#include "core/forms.h"
#include "core/mirrors.h"
#include "core/state.h"
#include "dialogs/form2.h"
#include "dialogs/pattern_form.h"

namespace quintar {

namespace {

// Layout in twips: a row per board, a column per pod.
constexpr int kRowTop = 480, kRowStep = 600;
constexpr int kColumnLeft = 1080, kColumnStep = 2880;

} // namespace

mode::mode() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("Mode");
    const char *const boards[4] = {"Board1", "Board2", "Board3", "Board4"};
    // Pointers to the label members let one loop create and place them; the pod labels run in
    // reverse, Label3 standing over the first column.
    std::unique_ptr<tk::Label> *boardLabels[4] = {&Label4, &Label5, &Label6, &Label7};
    for (int b = 0; b < 4; ++b) {
        *boardLabels[b] = std::make_unique<tk::Label>(*this, boards[b]);
        (*boardLabels[b])->Move(120, kRowTop + b * kRowStep + 30, 855, 255);
    }
    const char *const pods[3] = {"Channel 0-15", "Channel 16-31", "Channel 32-39"};
    std::unique_ptr<tk::Label> *podLabels[3] = {&Label3, &Label2, &Label1};
    for (int p = 0; p < 3; ++p) {
        *podLabels[p] = std::make_unique<tk::Label>(*this, pods[p]);
        (*podLabels[p])->Move(kColumnLeft + p * kColumnStep, 120, 1455, 255);
    }
    for (int i = 0; i < kPodCount; ++i) {
        // Pod 4 is row 1, column 1: left 1080 + 2880 = 3960, top 480 + 600 = 1080.
        const int left = kColumnLeft + (i % 3) * kColumnStep;
        const int top = kRowTop + (i / 3) * kRowStep;
        tk::ComboBox &list = Combo1.Load(i, *this, tk::ComboStyle::DropDownList);
        for (const char *entry : kPodModeEntries)
            list.AddItem(entry);
        list.Move(left, top, 1575, 315);
        tk::ScrollBar &bar = VScroll2.Load(i, *this, tk::Orientation::Vertical);
        // Starts with the full range; set_threshold1 narrows it when the pod's mode asks for that.
        bar.setMin(0);
        bar.setMax(255);
        bar.setValue(98);
        bar.Move(left + 1635, top - 60, 255, 495);
        Label8.Load(i, *this, "").Move(left + 1950, top + 30, 855, 255);
    }
    Label9 = std::make_unique<tk::Label>(*this, "Pattern mode");
    Label9->Move(120, 2970, 1215, 255);
    for (int m = 0; m < 3; ++m)
        Option1.Load(m, *this, kPatternModeCaptions[m]).Move(1440 + m * 1680, 2940, 1575, 315);
    Option1[1].setValue(true);
    Command1 = std::make_unique<tk::CommandButton>(*this, "Edit");
    Command1->Move(1440, 3480, 1215, 375);
    Command2 = std::make_unique<tk::CommandButton>(*this, "Update");
    Command2->Move(6960, 3480, 1215, 375);

    Combo1.Change = [this](int i) { Combo1_Change(i); };
    Combo1.Click = [this](int i) { Combo1_Click(i); };
    VScroll2.Change = [this](int i) { VScroll2_Change(i); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };

    // Client area 9840 x 4080 twips, at its place on the screen.
    Move(1800, 1800, 9840 + 120, 4080 + 450);
}

mode::~mode() = default;

void mode::Combo1_Change(int index) { set_threshold1(index); }

void mode::Combo1_Click(int index) { set_threshold1(index); }

// Muted while BusyFill is 33, unlike the two list handlers, which always pass the change on.
void mode::VScroll2_Change(int index)
{
    if (BusyFill == 33)
        return;
    set_threshold1(index);
}

void mode::set_threshold1(int &index)
{
    if (index < 0 || index >= kPodCount)
        return;
    const int choice = Combo1[index].ListIndex();
    const LevelScale scale = PodScale(choice);
    // Only this dialog's bar: the Parameters window and the panel take a
    // new range at "Update", together with the mode it belongs to.
    tk::ScrollBar &bar = VScroll2[index];
    bar.setMax(scale.max);
    bar.setMin(scale.min);
    // The bar is read after its range has been set, so the text belongs to the position it holds
    // then.
    Label8[index].setCaption(PodLevelText(choice, bar.Value()));
}

void mode::Command1_Click() { OpenPatternEditor(); }

void mode::Command2_Click()
{
    int32_t positions[kPodCount];
    int choices[kPodCount];
    // Everything is read from the controls first, so StorePods gets one consistent set before any
    // other window is touched.
    for (int i = 0; i < kPodCount; ++i) {
        positions[i] = VScroll2[i].Value();
        choices[i] = Combo1[i].ListIndex();
    }
    StorePods(positions, choices);
    // A lane driving a pattern changes how many samples rate code 0 keeps.
    FollowPlaneLayout();

    // Board 1's levels into the Parameters window and the panel: first the
    // ranges of the modes just stored, then the positions (their handlers
    // store the same levels again and show their voltages).
    for (int g = 0; g < 3; ++g)
        ShowThresholdVoltage(g);
    Form2 &params = DefaultForm<Form2>();
    Velmar &main = DefaultForm<Velmar>();
    for (int g = 0; g < 3; ++g)
        params.VScroll2[g].setValue(VScroll2[g].Value());
    main.VScroll1->setValue(VScroll2[0].Value());

    // "Once" also forces the capture mode to Single, in the panel, the list and the setting.
    // CaptureMode is assigned directly because Combo4_Click returns early while BusyFill is 33.
    if (Option1[0].Value()) {
        PatternOutputMode = 0;
        main.VScroll3->setValue(0);
        params.Combo4->setListIndex(0);
        CaptureMode = 0;
    }
    if (Option1[1].Value())
        PatternOutputMode = 1;
    if (Option1[2].Value())
        PatternOutputMode = 2;

    ReArm = 1;
    OutputReload[0] = 1;
    ShowThresholdVoltage(0);
}

namespace {

void FillPodDialog(mode &f)
{
    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < 3; ++p)
            f.Combo1[3 * b + p].setListIndex(PodMode[5 * b + 2 * p]);
    for (int i = 0; i < kPodCount; ++i)
        f.VScroll2[i].setValue(ThresholdPos[i]);
    // There are three buttons, so a larger value would index past them; in that case the present
    // choice stays.
    if (PatternOutputMode <= 2)
        f.Option1[PatternOutputMode].setValue(true);
}

} // namespace

void ShowPodDialog()
{
    mode &f = DefaultForm<mode>();
    // Filled on each opening, so choices left from last time without "Update" give way to the
    // stored state.
    FillPodDialog(f);
    f.Show();
}

// Refills the dialog only if it is loaded, and does not show it.
void RefreshOpenModeDialog()
{
    if (mode *f = LoadedForm<mode>())
        FillPodDialog(*f);
}

} // namespace quintar
