// The channel / state / timing edit dialog "Channel / State / Timing Edit":
// the name of each channel, and per timing view the 16 columns of the state
// listing and the display rows ("timing tracks": source, name, height, shown
// or hidden). Every edit goes into the tables at once; source and name
// changes re-arrange the rows of the shown views, the rest shows at the next
// redraw ("Refresh Screen"). Modeless, above the other windows; filled again
// at every opening (OpenChannelDialog).
#pragma once

#include <memory>

#include "dialogs/channel.h"
#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/lists.h"
#include "toolkit/scrollbar.h"

namespace quintar {

class channel : public tk::Form {
public:
    channel();
    ~channel() override;

    std::unique_ptr<tk::ScrollBar> VScroll1;       // the view, 0..LastBuffer
    std::unique_ptr<tk::Frame> Frame1;             // "Timing View n": the per-view controls
    std::unique_ptr<tk::Label> Label15;            // "Channel Edit"
    std::unique_ptr<tk::ScrollBar> VScroll5;       // the channel, 0..LastRow - 8
    std::unique_ptr<tk::Label> Label6;             // "B1 Ch 0" ..
    std::unique_ptr<tk::TextBox> Text5;            // the channel's name
    std::unique_ptr<tk::ScrollBar> VScroll3;       // the state column, 0..15
    tk::ControlArray<tk::Label> Label14;           // (0) "State c", (1) "Timing Track t"
    std::unique_ptr<tk::ComboBox> Combo6;          // the column's group
    tk::ControlArray<tk::ComboBox> Combo3;         // (0) the column "Turn On" / "Turn Off"
    std::unique_ptr<tk::ScrollBar> VScroll4;       // the track, 0..LastRow
    std::unique_ptr<tk::ComboBox> Combo7;          // the track's source: groups, then channels
    std::unique_ptr<tk::TextBox> Text4;            // the track's name (channel sources only)
    std::unique_ptr<tk::ComboBox> Combo8;          // "Height 16" .. "Height 36"
    std::unique_ptr<tk::ComboBox> Combo9;          // the track "Turn On" / "Turn Off"
    std::unique_ptr<tk::CommandButton> Command2;   // "Refresh Screen"
    std::unique_ptr<tk::CommandButton> Command4;   // "Group Edit"

    void VScroll1_Change();
    void VScroll5_Change();
    void VScroll3_Change();
    void VScroll4_Change();
    void Text5_Change();
    void Text4_Change();
    void Combo3_Change(int index);
    void Combo3_Click(int index);
    void Combo6_Change();
    void Combo6_Click();
    void Combo7_Change();
    void Combo7_Click();
    void Combo8_Change();
    void Combo8_Click();
    void Combo9_Change();
    void Combo9_Click();
    void Command2_Click();
    void Command4_Click();

    // Track t of view CurrentViewEdit into the track controls.
    void ShowTrack(int t);
    // State column c of view CurrentViewEdit into the column controls.
    void ShowStateColumn(int c);
    // Entries 0..29 of Combo6 and the source list: the group names, then
    // the channel names of the model; the selection stays.
    void FillGroupList();
    void FillSourceList();

private:
    // The source steps of Combo7_Change without the re-arranging; false when
    // the list has no selection.
    bool StoreTrackSource();
    // The rows of the shown views arranged again and redrawn, so that the
    // names and the traces show the same rows.
    void RowsChanged();
    // True while ShowTrack sets the track's lists: the source handler then
    // keeps the track's own name. (BusyFill cannot say so: the re-arranging
    // of the rows that the source handler runs sets it back to 0.)
    bool loadingTrack_ = false;
};

// "Channel/State/Timing setup" (Velmar.munsTATETIMING_Click): fills the
// dialog from the tables, CurrentViewEdit and CurrentChannelEdit, places it
// at (100, 120) above the other windows and shows it.
void OpenChannelDialog();

} // namespace quintar
