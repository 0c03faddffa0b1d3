#include "core/mdi_sdi.h"

#include "core/capture.h"
#include "core/numtext.h"

#include <QLabel>

namespace quintar {

int32_t DemoModelChoice = 0;
bool MdiMode = false;
std::string StartDialogResult;
std::function<void(MDI_SDI &)> StartDialogShownHook;

namespace {

// A whole number with thousands separators, nothing for 0 ("###,###,###").
std::string Grouped(uint64_t n)
{
    if (n == 0)
        return "";
    std::string digits = std::to_string(n);
    std::string out;
    const int len = static_cast<int>(digits.size());
    for (int i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0)
            out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return out;
}

} // namespace

uint8_t DemoModelCode(int32_t choice)
{
    static const uint8_t kCodes[5] = {6, 7, 13, 14, 15};
    return choice >= 0 && choice < 5 ? kCodes[choice] : 0;
}

std::string TotalMemoryText(uint64_t totalBytes)
{
    return "System memory size is " + Grouped(totalBytes / 1024) + "KB";
}

std::string FreeMemoryText(uint32_t loadPercent)
{
    const uint32_t load = loadPercent > 100 ? 100 : loadPercent;
    return "Available memory  is " + Grouped(100 - load) + "%";
}

std::string MoreDataSetsText(int32_t lastBuffer)
{
    return " Open " + Str(lastBuffer + 1) + " timings when it has enough available memory.";
}

MDI_SDI::MDI_SDI() : tk::Form(nullptr, tk::ScaleMode::Twips)
{
    setCaption("MDI_SDI selection");
    static const char *const kModels[5] = {"QM-A", "QM-B", "QM-F", "QM-G", "QM-H"};
    static const int kPlace[5][4] = {{480, 120, 1695, 255},
                                     {480, 480, 1695, 255},
                                     {2520, 120, 1695, 255},
                                     {2520, 480, 1575, 255},
                                     {2520, 840, 1815, 255}};
    for (int i = 0; i < 5; ++i) {
        tk::CheckBox &box = Check1.Load(i, *this, kModels[i]);
        box.Move(kPlace[i][0], kPlace[i][1], kPlace[i][2], kPlace[i][3]);
        box.setVisible(false);
    }
    Check1.Click = [this](int i) { Check1_Click(i); };
    Command1 = std::make_unique<tk::CommandButton>(*this, "OK");
    Command1->Move(3000, 1560, 1152, 492);
    Command1->Click = [this] { Command1_Click(); };
    Option1.Load(0, *this, "One monitor(MDI form)").Move(300, 1680, 2472, 312);
    Option1.Load(1, *this, "More than one monitor(SDI form)").Move(300, 2280, 2892, 432);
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
    Check2->Move(240, 4920, 4455, 255);
    // Client area 5184 x 5172 twips.
    Move(Left(), Top(), 5184 + 120, 5172 + 450);
    Unload = [this](int &cancel) { Form_Unload(cancel); };
}

MDI_SDI::~MDI_SDI() = default;

void MDI_SDI::Check1_Click(int index) { DemoModelChoice = index; }

void MDI_SDI::Command1_Click()
{
    if (ModelCode == 0)
        ModelCode = DemoModelCode(DemoModelChoice);
    if (Check2->Visible() && Check2->Value() == 0)
        LastBuffer = 1;
    ApplyModelTable();
    StartDialogResult = "OK";
    if (Option1[0].Visible())
        MdiMode = Option1[0].Value();
}

void MDI_SDI::Form_Unload(int &) { Command1_Click(); }

} // namespace quintar
