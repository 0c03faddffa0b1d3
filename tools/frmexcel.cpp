#include "tools/frmexcel.h"

#include <cstdlib>
#include <exception>

#include "core/capture.h"
#include "core/forms.h"
#include "core/memdepth.h"
#include "toolkit/msgbox.h"
#include "toolkit/spreadsheet.h"
#include "views/viewstate.h"
#include "views/windows.h"

namespace quintar {

std::function<std::shared_ptr<tk::SpreadsheetApp>()> CreateSpreadsheetApp = [] {
    return std::make_shared<tk::XlsxSpreadsheet>();
};

namespace {

const char *const kGroupCaptions[kExcelGroups] = {"D7-D0", "D15-D8", "D23-D16", "D31-D24", "D39-D32"};
const int kGroupLeft[kExcelGroups] = {180, 1800, 3360, 4920, 6480};
const int kGroupWidth[kExcelGroups] = {1095, 975, 1095, 1095, 1095};
const int kFrameLeft[kExcelGroups] = {120, 1740, 3360, 4920, 6480};
const int kFormTop[kExcelForms] = {240, 540, 840};   // in a frame
// A form box reaches almost to its frame's right edge: room for "HexDecimal"
// in the widest face the program may fall back on.
constexpr int kFormWidth = 1335;
// ChkLA indices of groups 2..4, in the order Decimal, HexDecimal, Ascii.
const int kLaIndex[3][kExcelForms] = {{0, 1, 2}, {7, 6, 5}, {11, 10, 9}};

// The folder the program's application makes its temporary folder in.
std::string TemporaryFolder()
{
    for (const char *name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
        if (const char *v = std::getenv(name); v != nullptr && *v != '\0')
            return v;
    return "/tmp";
}

// Writes one cell through the application: selects it, sets the value.
bool PutCell(tk::SpreadsheetApp &app, int row, int column, const ExcelCell &cell)
{
    if (!app.Select(ExcelAddress(row, column)))
        return false;
    return cell.number ? app.SetActiveCellNumber(cell.value) : app.SetActiveCellText(cell.text);
}

bool PutText(tk::SpreadsheetApp &app, int row, int column, const std::string &text)
{
    return app.Select(ExcelAddress(row, column)) && app.SetActiveCellText(text);
}

bool PutNumber(tk::SpreadsheetApp &app, int row, int column, double value)
{
    return app.Select(ExcelAddress(row, column)) && app.SetActiveCellNumber(value);
}

enum class Outcome { Done, Stopped, Failed, DataGone };

// The rows of every pass, From..To, from data set d read at address +
// offset. After each row the running flag is tested, then events run.
Outcome WriteSheet(tk::SpreadsheetApp &app, const std::vector<ExcelGroupPass> &passes, int32_t from, int32_t to,
                   int32_t d, int32_t offset)
{
    if (!PutText(app, 1, 0, "Buffer( )"))
        return Outcome::Failed;
    for (const ExcelGroupPass &pass : passes) {
        const std::string label{'L', static_cast<char>('1' + pass.group)};
        if (!PutText(app, 0, pass.firstColumn, label))
            return Outcome::Failed;
        for (std::size_t i = 0; i < pass.forms.size(); ++i)
            if (!PutText(app, 1, pass.firstColumn + static_cast<int>(i),
                         kExcelFormNames[pass.forms[i]]))
                return Outcome::Failed;
        // A group without forms whose pass leaves column A alone writes
        // nothing in its rows.
        if (pass.forms.empty() && !pass.writesAddress)
            continue;
        for (int64_t t = from; t <= to; ++t) {
            const int row = static_cast<int>(t - from) + kExcelFirstRow;
            if (pass.writesAddress && !PutNumber(app, row, 0, static_cast<double>(t)))
                return Outcome::Failed;
            // Events may have re-created the capture data: ask for it anew.
            if (!CaptureData.Exists() || d > CaptureData.LastSet())
                return Outcome::DataGone;
            // Board 1's group k lies in plane k in both layouts; in the
            // per-board one it runs on into the next plane, and groups 1
            // and 3 are not captured (their planes hold that second half).
            const uint8_t b = GroupHasPlanes(d, pass.group)
                                  ? CaptureData.Plane(BoardBytePlane(d, 0, pass.group), d)[t + offset]
                                  : uint8_t{0};
            for (std::size_t i = 0; i < pass.forms.size(); ++i)
                if (!PutCell(app, row, pass.firstColumn + static_cast<int>(i), ExcelCellValue(pass.forms[i], b)))
                    return Outcome::Failed;
            if (TransferRunning == 0)
                return Outcome::Stopped;
            tk::DoEvents();
        }
    }
    return Outcome::Done;
}

// Lets go of the application, which writes the workbook, and tells the user
// when it could not be written or no program opened it.
void ReleaseAndReport(tk::SpreadsheetApp &app)
{
    auto *xlsx = dynamic_cast<tk::XlsxSpreadsheet *>(&app);
    const bool released = app.Release();
    const std::string error = xlsx != nullptr ? xlsx->error() : std::string();
    const std::string path = xlsx == nullptr ? std::string() : xlsx->path();
    if (!released) {
        std::string text = "The workbook could not be written";
        if (!path.empty())
            text += ":\n" + path;
        else if (xlsx != nullptr)
            text += " into a new folder in " + TemporaryFolder();
        text += error.empty() ? "." : ".\n" + error;
        tk::MsgBox(text, tk::vbOKOnly | tk::vbExclamation);
    } else if (!error.empty()) {
        tk::MsgBox("The workbook was written, but no program opened it. It is here:\n" + path,
                   tk::vbOKOnly | tk::vbInformation);
    }
}

} // namespace

frmExcel::frmExcel() : tk::Form(nullptr, tk::ScaleMode::Twips), alive_(std::make_shared<bool>(true))
{
    setCaption("Data Output Option");
    for (int k = 0; k < kExcelGroups; ++k) {
        tk::CheckBox &box = ChkCh.Load(k, *this, kGroupCaptions[k]);
        box.Move(kGroupLeft[k], 240, kGroupWidth[k], 255);
        box.setValue(1);
    }
    for (int k = 0; k < kExcelGroups; ++k)
        Frame1.Load(k, *this, "").Move(kFrameLeft[k], 420, 1455, 1515);
    // The forms of D7-D0 and D15-D8 lie on the form, over their frames.
    for (int f = 0; f < kExcelForms; ++f) {
        ChkA1.Load(f, *this, kExcelFormNames[f]).Move(180, 420 + kFormTop[f], kFormWidth, 255);
        ChkA2.Load(f, *this, kExcelFormNames[f]).Move(1800, 420 + kFormTop[f], kFormWidth, 255);
    }
    for (int k = 2; k < kExcelGroups; ++k)
        for (int f = 0; f < kExcelForms; ++f)
            ChkLA.Load(kLaIndex[k - 2][f], Frame1[k], kExcelFormNames[f]).Move(60, kFormTop[f], kFormWidth, 255);
    ChkA1[0].setValue(1);
    ChkA2[1].setValue(1);

    Frame2 = std::make_unique<tk::Frame>(*this, "Buffer");
    Frame2->Move(120, 2100, 2475, 615);
    // The labels reach up to their text boxes, so that their words are not
    // cut in a wider face than the dialog was drawn for.
    Label1 = std::make_unique<tk::Label>(*Frame2, "From");
    Label1->Move(90, 300, 435, 195);
    TxtAdds.Load(0, *Frame2, "0").Move(540, 240, 735, 285);
    Label2 = std::make_unique<tk::Label>(*Frame2, "to");
    Label2->Move(1380, 300, 225, 195);
    TxtAdds.Load(1, *Frame2, "100").Move(1620, 240, 735, 285);

    cmdAbort = std::make_unique<tk::CommandButton>(*this, "Abort");
    cmdAbort->Move(2880, 2220, 795, 435);
    cmdOk = std::make_unique<tk::CommandButton>(*this, "OK");
    cmdOk->Move(3960, 2220, 795, 435);
    cmdAbort->Click = [this] { cmdAbort_Click(); };
    cmdOk->Click = [this] { cmdOk_Click(); };

    // Client area 8352 x 2772 twips.
    Move(Left(), Top(), 8352 + 120, 2772 + 450);
    window()->setWindowModality(Qt::ApplicationModal);
    Unload = [this](int &cancel) { Form_Unload(cancel); };
}

frmExcel::~frmExcel() { *alive_ = false; }

tk::CheckBox &frmExcel::FormBox(int k, int f)
{
    if (k == 0)
        return ChkA1[f];
    if (k == 1)
        return ChkA2[f];
    return ChkLA[kLaIndex[k - 2][f]];
}

ExcelChoice frmExcel::Choice()
{
    ExcelChoice c;
    for (int k = 0; k < kExcelGroups; ++k) {
        c.group[static_cast<std::size_t>(k)] = ChkCh[k].Value() == 1;
        for (int f = 0; f < kExcelForms; ++f)
            c.form[static_cast<std::size_t>(k)][static_cast<std::size_t>(f)] = FormBox(k, f).Value() == 1;
    }
    return c;
}

void frmExcel::cmdAbort_Click() { TransferRunning = 0; }

void frmExcel::Form_Unload(int &)
{
    // Closing the dialog ends its transfer as "Abort" does.
    if (transferring_)
        TransferRunning = 0;
}

void frmExcel::cmdOk_Click()
{
    if (transferring_)
        return;
    int32_t from = 0, to = 0;
    if (!ParseExcelAddress(TxtAdds[0].Text(), &from) || !ParseExcelAddress(TxtAdds[1].Text(), &to)) {
        tk::MsgBox("\"From\" and \"to\" must be sample numbers.", tk::vbOKOnly | tk::vbExclamation);
        return;
    }
    to = ClampExcelTo(from, to, LastCursorPos);
    TxtAdds[1].setText(std::to_string(to));

    const int32_t d = CurView >= 0 && CurView < kViewSlots ? ViewBuffer[CurView] : -1;
    if (!CaptureData.Exists() || d < 0 || d >= kViews || d > CaptureData.LastSet()) {
        tk::MsgBox("There is no captured data to transfer.", tk::vbOKOnly | tk::vbExclamation);
        return;
    }
    // Only the addresses whose sample board 1 holds are transferred, up to
    // the capture length: the range shrinks to them, and the fields show
    // what is transferred.
    const int32_t offset = BufferInfo[d][0];
    const layout::SampleSpan held = CaptureData.Held(d, 5);
    const int64_t end = std::min<int64_t>(held.end, static_cast<int64_t>(ABuflen) + offset);
    if (held.Empty() || !ClipExcelRange(from, to, offset, held.first, end)) {
        tk::MsgBox(ExcelRangeMessage(from, to, offset, LastCursorPos, end, held.first),
                   tk::vbOKOnly | tk::vbExclamation);
        return;
    }
    TxtAdds[0].setText(std::to_string(from));
    TxtAdds[1].setText(std::to_string(to));
    const std::vector<ExcelGroupPass> passes = ExcelLayout(Choice());

    std::shared_ptr<tk::SpreadsheetApp> app = CreateSpreadsheetApp ? CreateSpreadsheetApp() : nullptr;
    if (!app || !app->SetVisible(true) || !app->AddWorkbook()) {
        tk::MsgBox("The spreadsheet application cannot be started.", tk::vbOKOnly | tk::vbExclamation);
        return;
    }
    if (passes.empty()) {
        ReleaseAndReport(*app);
        return;
    }

    // From here on events run between rows: this form may be closed and
    // even destroyed before the transfer returns, so only `alive` tells
    // whether it may be touched again.
    const std::shared_ptr<bool> alive = alive_;
    transferring_ = true;
    cmdOk->setEnabled(false);
    TransferRunning = 1;
    const Outcome outcome = WriteSheet(*app, passes, from, to, d, offset);
    TransferRunning = 0;
    if (*alive) {
        transferring_ = false;
        cmdOk->setEnabled(true);
    }
    if (outcome == Outcome::Failed)
        tk::MsgBox("The transfer stopped: the spreadsheet application failed.", tk::vbOKOnly | tk::vbExclamation);
    else if (outcome == Outcome::DataGone)
        tk::MsgBox("The transfer stopped: the captured data was replaced.", tk::vbOKOnly | tk::vbExclamation);
    ReleaseAndReport(*app);
}

void ShowExcelDialog()
{
    frmExcel &f = DefaultForm<frmExcel>();
    SetFormTopmost(f, 400, 200, -1);
    f.Show();
}

} // namespace quintar
