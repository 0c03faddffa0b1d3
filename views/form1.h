// The timing-view window. One class serves both designs: the child window
// of the main window (form1, one-monitor layout) and the top-level window
// (sdiform1, several-monitor layout); they have the same controls and
// differ only in the text colours of rows 44 to 47 and in the handlers that
// ViewWindowKind names. Both store the row names typed into their boxes.
//
// The window's Tag holds its view number as text once the code that shows
// it has set it. Every handler that acts on the view first returns while
// BusyFill is 33 (except the state-listing controls, resize and unload),
// hides a window whose tag is still empty, and takes CurView from the tag.
// ScrollGuard tells the scroll-bar handlers who is writing: 0 idle, 99 the
// screen position is being written (all ignore it), 55 a cursor or delay
// handler runs (the cursor handlers only redraw), 33 a mouse drag writes the
// bars (all ignore it; the trigger and delay bars still set ReArm).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/lineshape.h"
#include "toolkit/lists.h"
#include "toolkit/picturebox.h"
#include "toolkit/scrollbar.h"
#include "views/viewstate.h"

namespace quintar {

// The handlers in which the two window designs differ.
struct ViewWindowKind {
    // HScroll1 follows its thumb while it is dragged (Scroll runs the screen
    // handler); otherwise the screen moves at the end of the drag only.
    bool screenFollowsThumb;
    // HScroll3's Scroll sets ScrollGuard to 0 before the cursor handler, so
    // that cursor A follows its thumb even while the guard is held.
    bool cursorAThumbClearsGuard;
    // The "Screen" label (anchor 4) leaves ZoomAnchor at 4 instead of
    // restoring the anchor chosen before.
    bool screenLabelKeepsAnchor;
};
inline constexpr ViewWindowKind kChildViewKind{true, true, false};
inline constexpr ViewWindowKind kTopLevelViewKind{false, false, true};

class form1 : public tk::Form {
public:
    // mdiParent: the main window for a child view, nullptr for a top-level view
    // (which then behaves as the top-level design).
    explicit form1(tk::MdiForm *mdiParent);
    ~form1() override;

    const ViewWindowKind &Kind() const { return kind_; }

    bool IsTopLevelView() const { return !IsMdiChild(); }

    std::unique_ptr<tk::PictureBox> Picture1;
    tk::ControlArray<tk::TextBox> Text1;
    tk::ControlArray<tk::Label> LabelV1, LabelV2, LabelTrig;
    std::unique_ptr<tk::ScrollBar> HScroll1, HScroll3, HScroll5, HScroll6, HScroll7, ScrollBar1;
    std::unique_ptr<tk::ScrollBar> VScroll1, VScroll2;
    std::unique_ptr<tk::CommandButton> Command1, Command2, Command3;
    std::unique_ptr<tk::ComboBox> Combo1, Combo2;
    std::unique_ptr<tk::Label> Label1, Label2, Label3, Label6, Label7, Label8, Label11, Label12;
    std::unique_ptr<tk::Label> Label13, Label14, Label15, Label17, Label18, Label19;
    std::unique_ptr<tk::LineShape> Line1, Line2, Line3, Line4;

    void Form_Resize();
    void Form_Unload(int &cancel);
    void Form_Paint() {}

    // Screen, cursor and delay scroll bars.
    void HScroll1_Change();
    void HScroll1_Scroll();
    void HScroll3_Change();
    void HScroll3_Scroll();
    void HScroll5_Change();
    void HScroll5_Scroll();
    void HScroll6_Change();
    void HScroll6_Scroll();
    void HScroll7_Change();
    // Cursor into the window (20, 200, 400 pixels), window to a cursor, all
    // cursors into the window.
    void Label1_Click();
    void Label2_Click();
    void Label3_Click();
    void Label6_Click();
    void Label7_Click();
    void Label8_Click();
    void Label11_Click();
    // Zoom anchor and zoom lists; Combo2_Click is also called by other code.
    void Combo1_Click();
    void Combo2_Click();
    // Rows: first shown row, shown row span, edited row names.
    void VScroll1_Change();
    void VScroll2_Change();
    void Text1_Change(int index);
    // State listing: to cursor T, B, A; its own scroll bar.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void ScrollBar1_Change();
    // Mouse: in the picture cursor A, B or T is dragged near its line and the
    // data panned elsewhere; on the window surface the overview bracket and
    // markers are dragged; the right button opens the Parameters window.
    void Picture1_MouseDown(int button, int shift, float x, float y);
    void Picture1_MouseMove(int button, int shift, float x, float y);
    void Picture1_MouseUp(int button, int shift, float x, float y);
    void Form_MouseDown(int button, int shift, float x, float y);
    void Form_MouseMove(int button, int shift, float x, float y);

    // Design text colour of row name box Text1(k) of a child (false) or
    // top-level (true) view window.
    static uint32_t DesignRowColor(int k, bool topLevel);

protected:
    form1(tk::MdiForm *mdiParent, const ViewWindowKind &kind);

private:
    // The common start of the view handlers: false (return at once) while
    // BusyFill is 33 or when the tag is empty (the window hides itself);
    // otherwise CurView := the tag's view.
    bool EnterHandler();
    // The same without the BusyFill test (the mouse handlers).
    bool EnterWithoutBusyTest();
    // The cursor and delay scroll bars' change handling (k 0, 1, 2, 7).
    void CursorBarChange(int k);
    void CursorIntoWindow(tk::ScrollBar &bar, double pixels, bool allowed);
    void WindowToAnchor(uint8_t anchor);
    // The anchor list Combo1 shows ZoomAnchor of CurView (no selection for
    // anchor 4), without its handler acting.
    void ShowAnchorInForce();
    void RowBarsChanged(bool spanChanged);
    void StateListingTo(int k);
    // The right button, pressed anywhere: the Parameters window is shown.
    bool RightButtonOpensParameters(int button);
    // Pixels per sample of the selected zoom entry (entry 0 without one).
    double ZoomScale() const;
    // Paints cursor k's line (0 A, 1 B, 2 T) over in the picture background.
    void EraseCursorLine(int k);
    void WireHandlers();
    // Redraws this view once the pending window events have run (the picture
    // took a new size); several requests before then give one redraw, and
    // none when the view was drawn after the last request (at its new size).
    void RedrawWhenSettled();

    ViewWindowKind kind_;
    bool redrawPosted_ = false;
    uint32_t drawsAtRequest_ = 0;   // ViewDraws of this view at the last request
};

// The top-level twin of the several-monitor layout.
class sdiform1 : public form1 {
public:
    sdiform1() : form1(nullptr, kTopLevelViewKind) {}
};

// The view windows; element v is the window of view v (child or top-level).
// Created at start-up and kept until the process ends.
extern form1 *TimingViews[kViewSlots];

// Design maximum of the screen and cursor scroll bars: the last position of
// the 8k depth (8192 - 32 - 1).
inline constexpr int32_t kDesignPositionMax = 8159;

// Zoom list entries: item data / 1000 is the scale in pixels per sample.
inline constexpr int32_t kZoomItemData[13] = {50000, 20000, 10000, 5000, 2000, 1000, 500,
                                              200,   100,   50,    20,   10,   5};

} // namespace quintar
