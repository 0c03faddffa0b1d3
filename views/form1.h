// The timing-view window. One class serves both designs: the child window
// of the main window (form1, one-monitor layout) and the top-level window
// (sdiform1, several-monitor layout); they have the same controls and
// differ only in the text colours of rows 44 to 47 and in a few handlers.
//
// The window's Tag holds its view number as text once the code that shows
// it has set it; a window with an empty tag hides itself when it is closed.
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

namespace quintar {

class form1 : public tk::Form {
public:
    // mdiParent: the main window for a child view, nullptr for a top-level view.
    explicit form1(tk::MdiForm *mdiParent);
    ~form1() override;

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

    // Design text colour of row name box Text1(k) of a child (false) or
    // top-level (true) view window.
    static uint32_t DesignRowColor(int k, bool topLevel);
};

// The top-level twin of the several-monitor layout.
class sdiform1 : public form1 {
public:
    sdiform1() : form1(nullptr) {}
};

// Zoom list entries: item data / 1000 is the scale in pixels per sample.
inline constexpr int32_t kZoomItemData[13] = {50000, 20000, 10000, 5000, 2000, 1000, 500,
                                              200,   100,   50,    20,   10,   5};

} // namespace quintar
