// The dialog "Data Output Option": transfers a range of board 1's samples
// from the current view's data set into a new spreadsheet workbook. "OK"
// runs the transfer (tools/excel.h) cell by cell through a spreadsheet
// application, letting events run after every row; "Abort", or closing the
// dialog, ends it after the next row. "OK" stays disabled while a transfer
// runs. The dialog is modal and comes back fresh at every opening.
#pragma once

#include <functional>
#include <memory>

#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "tools/excel.h"

namespace tk {
class SpreadsheetApp;
}

namespace quintar {

class frmExcel : public tk::Form {
public:
    frmExcel();
    ~frmExcel() override;

    tk::ControlArray<tk::CheckBox> ChkCh;    // the five groups D7-D0 .. D39-D32
    tk::ControlArray<tk::Frame> Frame1;      // a frame behind each group's forms
    tk::ControlArray<tk::CheckBox> ChkA1;    // D7-D0: Decimal, HexDecimal, Ascii (over Frame1(0))
    tk::ControlArray<tk::CheckBox> ChkA2;    // D15-D8 (over Frame1(1))
    // D23-D16: 0, 1, 2; D31-D24: 7, 6, 5; D39-D32: 11, 10, 9 (in Frame1(2..4)).
    tk::ControlArray<tk::CheckBox> ChkLA;
    std::unique_ptr<tk::Frame> Frame2;       // "Buffer"
    std::unique_ptr<tk::Label> Label1, Label2;
    tk::ControlArray<tk::TextBox> TxtAdds;   // 0 "From", 1 "to"
    std::unique_ptr<tk::CommandButton> cmdAbort, cmdOk;

    // The format box of form f (0 Decimal, 1 HexDecimal, 2 Ascii) of group k.
    tk::CheckBox &FormBox(int k, int f);
    // The boxes as they stand.
    ExcelChoice Choice();

    void cmdOk_Click();
    void cmdAbort_Click();
    void Form_Unload(int &cancel);

private:
    bool transferring_ = false;
    // Cleared when the form is destroyed: a transfer that let events run
    // checks it before it touches the form again.
    std::shared_ptr<bool> alive_;
};

// Makes the spreadsheet application for a transfer: by default the
// program's, which writes an .xlsx workbook and opens it with the
// desktop's program; tests put a recording one here.
extern std::function<std::shared_ptr<tk::SpreadsheetApp>()> CreateSpreadsheetApp;

// "Transfer data to &Excel": the dialog placed topmost at (400, 200) and
// shown modal.
void ShowExcelDialog();

} // namespace quintar
