/*
 * Builds a timing view window with its controls at their starting sizes and colours, then reacts
 * to resizing and unloading. Tag links the window to its view: it holds the view number as text,
 * and the handlers hide a window whose Tag is empty. A change of width stretches the picture and
 * queues one redraw, which runs from the event loop with CurView switched to this view for its
 * duration. Drawing, cursor and colour code find the window through TimingViews.
 */
#include "views/form1.h"

#include <QTimer>
#include <QWidget>

#include "app/velmar.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/state.h"
#include "views/drawdriver.h"
#include "views/viewstate.h"

namespace quintar {

// Indexed by view number. A null entry means that the view has no window, so users of the table
// test for it before dereferencing.
form1 *TimingViews[kViewSlots] = {};

namespace {

// Text colours of name boxes 0 to 43, the same for both kinds of window.
constexpr uint32_t kRowColors[44] = {
    tk::RGB(255, 255, 255), tk::RGB(192, 192, 192), tk::RGB(255, 192, 192), tk::RGB(255, 0, 0),
    tk::RGB(255, 224, 192), tk::RGB(255, 255, 192), tk::RGB(255, 255, 0),   tk::RGB(192, 255, 192),
    tk::RGB(0, 255, 0),     tk::RGB(192, 255, 255), tk::RGB(0, 255, 255),   tk::RGB(192, 192, 255),
    tk::RGB(128, 128, 255), tk::RGB(255, 192, 255), tk::RGB(255, 255, 255), tk::RGB(255, 192, 192),
    tk::RGB(255, 255, 192), tk::RGB(192, 255, 192), tk::RGB(192, 255, 255), tk::RGB(192, 192, 255),
    tk::RGB(255, 192, 255), tk::RGB(224, 224, 224), tk::RGB(255, 128, 128), tk::RGB(255, 192, 128),
    tk::RGB(192, 192, 192), tk::RGB(255, 0, 0),     tk::RGB(255, 128, 0),   tk::RGB(255, 255, 0),
    tk::RGB(0, 255, 0),     tk::RGB(0, 255, 255),   tk::RGB(192, 255, 255), tk::RGB(255, 0, 255),
    tk::RGB(224, 224, 224), tk::RGB(255, 128, 128), tk::RGB(255, 192, 128), tk::RGB(255, 255, 128),
    tk::RGB(128, 255, 128), tk::RGB(128, 255, 255), tk::RGB(192, 192, 255), tk::RGB(255, 192, 128),
    tk::RGB(255, 255, 128), tk::RGB(128, 255, 128), tk::RGB(128, 255, 255), tk::RGB(192, 192, 255),
};
// Colours of the last four boxes, 44 to 47, in a child window; a top-level window gives all four
// one colour.
constexpr uint32_t kChildRows44[4] = {tk::RGB(255, 255, 255), tk::RGB(255, 192, 192), tk::RGB(255, 255, 192),
                                      tk::RGB(192, 255, 192)};

std::unique_ptr<tk::Label> MakeLabel(tk::Form &f, const char *caption, int width, int height,
                                     const char *tip = nullptr)
{
    auto l = std::make_unique<tk::Label>(f, caption);
    l->Move(0, 0, width, height);
    if (tip)
        l->setToolTipText(tip);
    return l;
}

// Makes a horizontal bar with a 32-bit range, which the positions need: a 16-bit range would end
// at 32767, while HScroll7 starts at 4000000.
std::unique_ptr<tk::ScrollBar> MakeForms(tk::Form &f, int width, int height, const char *tip)
{
    auto s = std::make_unique<tk::ScrollBar>(f, tk::Orientation::Horizontal, tk::ScrollRange::Int32);
    s->Move(0, 0, width, height);
    if (tip)
        s->setToolTipText(tip);
    return s;
}

} // namespace

// k must lie in 0 to 47, as nothing here checks it. For example, k = 45 in a child window reads
// kChildRows44[1].
uint32_t form1::DesignRowColor(int k, bool topLevel)
{
    if (k < 44)
        return kRowColors[k];
    return topLevel ? tk::RGB(192, 192, 255) : kChildRows44[k - 44];
}

// The presence of an MDI parent alone decides which kind of window is built.
form1::form1(tk::MdiForm *mdiParent) : form1(mdiParent, mdiParent ? kChildViewKind : kTopLevelViewKind) {}

form1::form1(tk::MdiForm *mdiParent, const ViewWindowKind &kind)
    : tk::Form(mdiParent, tk::ScaleMode::Twips), kind_(kind)
{
    setCaption("Timing view 1000");
    setBackColor(tk::RGB(128, 128, 128));

    // Created before the other controls because ScrollBar1 and the three command buttons take it
    // as their parent.
    Picture1 = std::make_unique<tk::PictureBox>(*this, tk::ScaleMode::Pixels);
    Picture1->Move(1692, 1500, 12750, 15000);
    Picture1->setBackColor(tk::RGB(0, 0, 128));

    for (int k = 0; k < 48; ++k) {
        tk::TextBox &t = Text1.Load(k, *this);
        // Rows start level with the picture's top at 1500 and follow every 228 twips, so row 47
        // starts at 12216.
        t.Move(0, 1500 + 228 * k, 1092, 228);
        t.setFontName("Courier New");
        t.setToolTipText("Edit channel name");
        t.setForeColor(DesignRowColor(k, mdiParent == nullptr));
        t.setBackColor(tk::RGB(0, 0, 128));
        tk::Label &v1 = LabelV1.Load(k, *this, "1");
        tk::Label &v2 = LabelV2.Load(k, *this, "0");
        tk::Label &vt = LabelTrig.Load(k, *this, "1");
        v1.setToolTipText(k == 0 ? "Cursor A D0" : "V1bar D0");
        v2.setToolTipText("V2bar D0");
        vt.setToolTipText("Trigger D0");
        // Beside the name box, 150 twips apart, as the layout puts them; the
        // row scroll bars are placed after the last of them.
        int left = 1092;
        // The three labels start at 1092, 1242 and 1392 and end at 1542, which leaves 150 twips
        // before the picture at 1692.
        for (tk::Label *l : {&v1, &v2, &vt}) {
            l->Move(left, 1500 + 228 * k, 150, 255);
            l->setFontName("Courier New");
            left += 150;
        }
    }

    HScroll1 = MakeForms(*this, 4575, 105, "Screen Scroll");
    HScroll3 = MakeForms(*this, 1692, 96, "CursorA Scroll");
    HScroll5 = MakeForms(*this, 1692, 96, "CursorB Scroll");
    HScroll6 = MakeForms(*this, 1692, 96, "Trigger Scroll");
    // The range of the 8k depth the program starts with, so that a view
    // shown before any depth reached it still takes the start positions.
    for (tk::ScrollBar *s : {HScroll1.get(), HScroll3.get(), HScroll5.get(), HScroll6.get()})
        s->setMax(kDesignPositionMax);
    HScroll7 = MakeForms(*this, 1695, 90, "Trigger Delay Scroll(tolerance 20 clock)");
    // The limits go in before the value, so that 4000000 is set against the final range.
    HScroll7->setMax(TrigDelayMax);
    HScroll7->setMin(512);
    HScroll7->setSmallChange(512);
    HScroll7->setLargeChange(2048);
    HScroll7->setValue(4000000);
    // The state listing's scroll bar and buttons sit in the picture, left of
    // the listing; the drawing driver places them below the rows.
    ScrollBar1 = std::make_unique<tk::ScrollBar>(*Picture1, tk::Orientation::Vertical, tk::ScrollRange::Int32);
    // Measured in the picture's pixels, unlike the bars placed on the form, which are in twips: 17
    // here, 135 there.
    ScrollBar1->Move(0, 0, 17, 200);
    ScrollBar1->setVisible(false);
    VScroll1 = std::make_unique<tk::ScrollBar>(*this, tk::Orientation::Vertical);
    VScroll1->Move(0, 1500, 135, 2655);
    VScroll2 = std::make_unique<tk::ScrollBar>(*this, tk::Orientation::Vertical);
    VScroll2->Move(0, 4500, 135, 855);

    Command1 = std::make_unique<tk::CommandButton>(*Picture1, "T");
    Command2 = std::make_unique<tk::CommandButton>(*Picture1, "B");
    Command3 = std::make_unique<tk::CommandButton>(*Picture1, "A");
    for (auto *c : {Command1.get(), Command2.get(), Command3.get()}) {
        c->Move(0, 0, 17, 25);
        c->setVisible(false);
    }

    Combo1 = std::make_unique<tk::ComboBox>(*this, tk::ComboStyle::DropDownList);
    Combo1->setWidth(1575);
    Combo1->setToolTipText("Select a object to handle");
    for (const char *e : {"CursorA. zoom", "CursorB. zoom", "CursorT. zoom", "Screen zoom"})
        Combo1->AddItem(e);
    Combo2 = std::make_unique<tk::ComboBox>(*this, tk::ComboStyle::DropDownList);
    Combo2->setWidth(1575);
    Combo2->setToolTipText("Zoom factor");
    static const char *const kZoom[13] = {"Magnify 50",   "Magnify 20",   "Magnify 10",    "Magnify 5",
                                          "Magnify 2",    "Magnify 1",    "Magnify 1/2",   "Magnify 1/5",
                                          "Magnify 1/10", "Magnify 1/20", "Magnify 1/50",  "Magnify 1/100",
                                          "Magnify 1/200"};
    // The caption and item data of an entry share its index, so both tables must keep the same
    // order. It is also the order of the drawing driver's zoom factors, where index 5 is one pixel
    // per sample and index 6 is two samples per pixel.
    for (int i = 0; i < 13; ++i) {
        Combo2->AddItem(kZoom[i]);
        Combo2->setItemData(i, kZoomItemData[i]);
    }

    Label1 = MakeLabel(*this, "Cursor A", 852, 252, "CursorA to window");
    Label2 = MakeLabel(*this, "Cursor B", 732, 252, "CursorB to window");
    Label3 = MakeLabel(*this, "Trigger", 612, 252, "CursorT to window");
    // DrawCursor takes the line colours from these three labels, so they also set how the cursor
    // lines look until ApplyViewColours replaces them.
    Label1->setForeColor(tk::RGB(192, 255, 255));
    Label2->setForeColor(tk::RGB(255, 192, 255));
    Label3->setForeColor(tk::RGB(255, 0, 0));
    Label6 = MakeLabel(*this, "100", 912, 252, "Window to  CursorA ");
    Label7 = MakeLabel(*this, "300", 852, 252, "Window to  CursorB");
    Label8 = MakeLabel(*this, "200", 792, 252, "Window to  CursorT");
    Label11 = MakeLabel(*this, "Screen", 615, 255, "CursorA,B,T to window");
    Label12 = MakeLabel(*this, "0", 555, 255);
    Label13 = MakeLabel(*this, "A-B", 375, 255);
    Label14 = MakeLabel(*this, "A-T", 375, 255);
    Label15 = MakeLabel(*this, "B-T", 375, 255);
    Label17 = MakeLabel(*this, "500.0000NS", 1035, 255);
    Label18 = MakeLabel(*this, "500.0000NS", 1035, 255);
    Label19 = MakeLabel(*this, "500.0000NS", 975, 255);

    Line1 = std::make_unique<tk::LineShape>(*this);
    Line2 = std::make_unique<tk::LineShape>(*this);
    Line3 = std::make_unique<tk::LineShape>(*this);
    Line4 = std::make_unique<tk::LineShape>(*this);

    // Hooked up once the controls exist, because Form_Resize dereferences Picture1.
    Resize = [this] { Form_Resize(); };
    Unload = [this](int &cancel) { Form_Unload(cancel); };
    WireHandlers();
}

form1::~form1() = default;

// Keeps the picture reaching to the window's right edge. A change of height alone leaves the width
// equal and causes no redraw, and a window narrower than the picture's left edge keeps the old
// width.
void form1::Form_Resize()
{
    if (Tag.empty()) {
        setVisible(false);
        return;
    }
    const int w = static_cast<int>(ScaleWidth()) - Picture1->Left();
    if (w > 0 && w != Picture1->Width()) {
        Picture1->setWidth(w);
        RedrawWhenSettled();
    }
}

void form1::RedrawWhenSettled()
{
    // One redraw for all the resizes of one arrangement or drag step: it
    // runs when the event loop is back, after the layout has settled.
    const auto view = [this] { return Tag.empty() ? -1 : CLng(Val(Tag)); };
    // Recorded on every request, even with a redraw already queued. If the count is 7 at the first
    // resize, a command draws (8) and a second resize follows, 8 is stored and the queued redraw
    // still runs for the newer size.
    if (view() >= 0 && view() < kViews)
        drawsAtRequest_ = ViewDraws[view()];
    if (redrawPosted_)
        return;
    redrawPosted_ = true;
    // The window is the timer's context object, so Qt drops the call if the window is destroyed
    // first.
    QTimer::singleShot(0, window(), [this, view] {
        // Cleared before the tests below, since an early return would otherwise block all later
        // requests.
        redrawPosted_ = false;
        // The view number is read again because Tag may have changed since the request.
        const int32_t v = view();
        if (v < 0 || v >= kViews || !TimingChecked(v) || !Visible())
            return;
        // A command that redrew the view after the new size came (the end
        // of a Load Data) leaves nothing to do.
        if (ViewDraws[v] != drawsAtRequest_)
            return;
        // As RedrawAllTimingViews draws each view, for this view alone.
        const uint8_t busy = BusyFill;
        // RefreshTimingView takes no argument and works on CurView, so the caller's view is set
        // aside and put back afterwards.
        const int32_t saved = CurView;
        BusyFill = 33;
        CurView = v;
        RefreshTimingView();
        CurView = saved;
        BusyFill = busy;
    });
}

// The cancel argument is left unused, so this handler never refuses an unload. A window with a
// view number reports to the main window that the view is no longer shown, and CurView falls back
// to view 0.
void form1::Form_Unload(int &)
{
    if (Tag.empty()) {
        setVisible(false);
        return;
    }
    const int v = static_cast<int>(Val(Tag));
    // LoadedForm can return null, and then only CurView is reset.
    Velmar *main = LoadedForm<Velmar>();
    if (main && v >= 0 && v < 10)
        main->SetTimingShown(v, false);
    CurView = 0;
}

} // namespace quintar
