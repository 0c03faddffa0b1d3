/*
 * Builds the start-up dialog and hands its answers to AcceptStartDialog. Clicking a model box only
 * records its index in DemoModelChoice; the choices take effect in Command1_Click, which both the
 * OK button and the unloading of the form run.
 */
#include "core/mdi_sdi_form.h"

#include <QLabel>

#include "core/capture.h"
#include "core/mirrors.h"

namespace quintar {

std::function<void(MDI_SDI &)> StartDialogShownHook;

MDI_SDI::MDI_SDI() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("MDI_SDI selection");
    static const char *const kModels[5] = {"QM-A", "QM-B", "QM-F", "QM-G", "QM-H"};
    // Left, top, width and height in twips, in the order Move takes them; the first two models
    // form the left column.
    static const int kPlace[5][4] = {{480, 120, 1695, 255},
                                     {480, 480, 1695, 255},
                                     {2520, 120, 1695, 255},
                                     {2520, 480, 1575, 255},
                                     {2520, 840, 1815, 255}};
    for (int i = 0; i < 5; ++i) {
        tk::CheckBox &box = Check1.Load(i, *this, kModels[i]);
        box.Move(kPlace[i][0], kPlace[i][1], kPlace[i][2], kPlace[i][3]);
        // Hidden at first because the choice counts only in demo mode: AcceptStartDialog ignores
        // it when ModelCode is not 0.
        box.setVisible(false);
    }
    Check1.Click = [this](int i) { Check1_Click(i); };
    Command1 = std::make_unique<tk::CommandButton>(*this, "OK");
    Command1->Move(3000, 1560, 1152, 492);
    Command1->Click = [this] { Command1_Click(); };
    Option1.Load(0, *this, "One monitor(MDI form)").Move(300, 1680, 2472, 312);
    Option1.Load(1, *this, "More than one monitor(SDI form)").Move(300, 2280, 2892, 432);
    // One monitor is preselected, so pressing OK without touching the visible options sets MdiMode
    // to true.
    Option1[0].setValue(true);
    Label1 = std::make_unique<tk::Label>(*this, "Label1");
    Label1->Move(240, 3120, 4455, 255);
    Label4 = std::make_unique<tk::Label>(*this, "Label4");
    Label4->Move(240, 3480, 4455, 255);
    Label2 = std::make_unique<tk::Label>(*this, "Label2");
    Label2->Move(240, 3840, 4575, 375);
    Label3 = std::make_unique<tk::Label>(*this, "Label3");
    Label3->Move(240, 4320, 4575, 615);
    Label3->label()->setWordWrap(true);
    Check2 = std::make_unique<tk::CheckBox>(*this, "Open two timings when available memory is less");
    // Wider than drawn at first, and the window with it: the caption start-up
    // gives it (" Open  10 timings when it has enough available memory.")
    // is shown whole in the program's font and in the faces it falls back on.
    Check2->Move(240, 4920, 5040, 255);
    // Client area 5400 x 5172 twips.
    Move(Left(), Top(), 5400 + 120, 5172 + 450);
    Unload = [this](int &cancel) { Form_Unload(cancel); };
}

MDI_SDI::~MDI_SDI() = default;

void MDI_SDI::Check1_Click(int index) { DemoModelChoice = index; }

void MDI_SDI::Command1_Click()
{
    // More data sets are refused only when Check2 is visible and unticked; LastBuffer then becomes
    // 1, which leaves buffers 0 and 1. A hidden Check2 counts as consent and leaves LastBuffer as
    // it was.
    AcceptStartDialog(!(Check2->Visible() && Check2->Value() == 0));
    ShowModel();
    // With the layout options hidden, MdiMode keeps the value it had before the dialog.
    if (Option1[0].Visible())
        MdiMode = Option1[0].Value();
}

// The cancel argument is left untouched, so this handler does not stop the form from closing.
void MDI_SDI::Form_Unload(int &) { Command1_Click(); }

} // namespace quintar
