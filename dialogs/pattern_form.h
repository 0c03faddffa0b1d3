// The capture-data editor "pattern": five rows of data set 0's samples of
// one channel in binary or of one byte group in hexadecimal. Every edit of
// a row is stored at once and the views are redrawn; the three operations
// (range copy, Magnify, channel copy) work on the channel shown. Closing
// the window marks the pattern data for reload at the next start
// (OutputReload(0)); typing alone does not.
#pragma once

#include <memory>

#include "dialogs/pattern.h"
#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/scrollbar.h"

namespace quintar {

class pattern : public tk::Form {
public:
    pattern();
    ~pattern() override;

    std::unique_ptr<tk::Label> Label1, Label11;   // "Channel", the channel shown
    std::unique_ptr<tk::ScrollBar> VScroll1;      // channel shown
    std::unique_ptr<tk::Label> Label9, Label10;   // " Copy to", the destination channel
    std::unique_ptr<tk::ScrollBar> VScroll2;      // destination of the channel copy
    std::unique_ptr<tk::Label> Label12;           // "Offset"
    std::unique_ptr<tk::TextBox> Text6;           // offset of the channel copy
    std::unique_ptr<tk::CommandButton> Command1;  // "Copy" (channel)
    std::unique_ptr<tk::CommandButton> Command2;  // "Magnify"
    std::unique_ptr<tk::Frame> Frame2;            // "Channel mode"
    tk::ControlArray<tk::OptionButton> Option1;   // "1 Channel (binary)", "8 Channel (hex)"
    tk::ControlArray<tk::Label> Label2;           // first sample of each row
    tk::ControlArray<tk::TextBox> Text1;          // the five rows
    std::unique_ptr<tk::ScrollBar> ScrollBar1;    // first sample shown
    std::unique_ptr<tk::Frame> Frame1;            // "COPY"
    std::unique_ptr<tk::CommandButton> Command3;  // "Copy" (range)
    std::unique_ptr<tk::Label> Label3, Label5, Label6, Label4, Label7, Label8;
    std::unique_ptr<tk::TextBox> Text2, Text3;    // source "Start", "Last"
    std::unique_ptr<tk::TextBox> Text4, Text5;    // destination "Start", "Loop to"

    bool BinaryView() const { return Option1[0].Value(); }
    PatternView View() const;
    // The scroll ranges of the view: ScrollBar1's maximum, the channel bars'
    // steps and maxima (their values follow into the new ranges).
    void ApplyViewRanges();
    // Label2(r) := the first sample of row r.
    void ShowRowLabels();

    void Option1_Click(int index);
    void ScrollBar1_Change();
    void VScroll1_Change();
    void VScroll2_Change();
    void Text1_Change(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Form_Unload(int &cancel);
};

// The board mode dialog's "Edit": the editor filled from the view, channels
// and offset it had last time, placed topmost at (100, 120) and shown.
void OpenPatternEditor();

// The five rows from data set 0 (BusyFill 33 while they are written, 0
// after); locked while the channel's byte group is one data set 0 does not
// hold (PatternChannelHeld).
void ShowPatternRows();
// The five rows into data set 0, then every shown view redrawn; when the
// group is not held the rows are refilled instead.
void StorePatternRows();

// The operations of the editor's buttons, on what its controls hold. Each
// refuses, with a message, a number box that is no sample number 0..131071
// ("Loop to" above the range is first written back as "131071") and a
// channel to write that data set 0 does not hold (PatternNotHeldText), then
// redraws the views and refills the rows.
void PatternCopyRange();
void PatternMagnify();
void PatternCopyChannel();

} // namespace quintar
