#include "views/drawdriver.h"

#include <algorithm>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/gxcalls.h"
#include "core/memdepth.h"
#include "core/numtext.h"
#include "core/state.h"
#include "dialogs/grouptables.h"
#include "views/cursors.h"
#include "views/cursorvalues.h"
#include "views/form1.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

constexpr int32_t kListLines = kStateListLines;
constexpr int32_t kListColumns = kStateListColumns;
// Pixels per sample of the zoom indexes 0 to 5, samples per pixel of 6 to 12.
constexpr int kZoomFactor[kZoomEntries] = {50, 20, 10, 5, 2, 1, 2, 5, 10, 20, 50, 100, 200};
constexpr int kLastMagnifiedZoom = 5;

int32_t DrawingWidth(form1 &w)
{
    return static_cast<int32_t>(w.ScaleWidth()) - w.Picture1->Left() - 2;
}

bool ValidGroup(int32_t g) { return g >= 0 && g < kGroups; }

void DrawStateListing(form1 &w, int32_t v, int32_t d, const uint8_t *planes)
{
    tk::PictureBox &pic = *w.Picture1;
    pic.setForeColor(static_cast<uint32_t>(White));
    // The header starts a line of its own at RowY: whatever was drawn last
    // (the box that clears the rows past the data's end) left CurrentX at
    // the right edge, where Tab would begin a new line below RowY.
    pic.setCurrentX(0);
    pic.setCurrentY(RowY);
    pic.Tab(5);
    pic.Print("Position", false);

    tk::ScrollBar &bar = *w.ScrollBar1;
    bar.setMax(w.HScroll1->Max());
    bar.setLargeChange(w.HScroll1->LargeChange());
    bar.setTop(RowY);
    bar.setLeft(0);
    w.Command3->Move(0, bar.Top() + bar.Height());
    w.Command2->Move(0, w.Command3->Top() + w.Command3->Height());
    w.Command1->Move(0, w.Command2->Top() + w.Command2->Height());

    int32_t positions[kListColumns + 1];
    StateColumnPositions(v, positions);
    for (int32_t c = 0; c < kListColumns; ++c) {
        const int32_t g = StateColumnGroup[v][c];
        if (StateColumnHidden[v][c] != 0 || !ValidGroup(g))
            continue;
        pic.Tab(positions[c]);
        pic.Print(GroupName[g], false);
    }
    pic.Print("", true);

    FirstSample = bar.Value() + BufferInfo[d][0];
    gx::statedraw(ViewLayoutCode(d), &ModelCode, FirstSample, HardwareRecord, StateBlock.data(),
                  &MnemonicConditionBits[0][0][0], &StateSymbol[0][0], &StateColumnHidden[v][0], GroupBase, GroupTopBit,
                  &GroupChannel[0][0], &StateValue[0][0][0], &StateBits[0][0][0], planes, planes + kPlaneBytes,
                  planes + 2 * kPlaneBytes);

    const DataPositionRange data = DataPositions(d);
    for (int32_t m = 0; m < kListLines; ++m) {
        pic.setCurrentY(RowY + 20 * (m + 1));
        pic.Tab(5);
        pic.Print(Str(static_cast<long long>(bar.Value()) + m), false);
        // A position whose sample the data set does not hold lists no value.
        for (int32_t c = 0; c < kListColumns && data.Contains(static_cast<int64_t>(bar.Value()) + m); ++c) {
            const int32_t g = StateColumnGroup[v][c];
            if (StateColumnHidden[v][c] != 0 || !ValidGroup(g))
                continue;
            pic.Tab(positions[c]);
            pic.Print(StateListingText(g, m), false);
        }
        pic.Print("", true);
    }
}

} // namespace

void DrawTimingView()
{
    const int32_t v = CurView;
    if (v < 0 || v >= kViews || !TimingViews[v])
        return;
    form1 &w = *TimingViews[v];
    const int32_t d = ViewBuffer[v];
    const uint8_t *planes = CaptureData.DataSet(d);
    tk::PictureBox &pic = *w.Picture1;

    DrawWidth = DrawingWidth(w);
    // The rows end with the last position that is data: pixel x shows
    // position ViewPos(3) + x / g magnified, and the g positions up to
    // ViewPos(3) + (x + 1)g - 1 compressed.
    const int64_t shown = DataPositions(d).end - ViewPos[v][3];
    const int g = kZoomFactor[std::min<int>(ViewZoom[v], kZoomEntries - 1)];
    const int64_t end = ViewZoom[v] <= kLastMagnifiedZoom ? shown * g : (shown >= 0 ? shown / g : -1);
    DataEndX = static_cast<int32_t>(std::clamp<int64_t>(end, 0, std::min(DrawWidth, kMaxRowWidth)));
    if (ClearOnDraw == 1 && Persistence == 0)
        pic.Cls();
    pic.setDrawStyle(0);
    BufferInfo[d][3] = 0;
    FirstSample = ViewPos[v][3] + BufferInfo[d][0];
    RowY = -5;

    for (const TimingRow &row : TimingRows(v, w.VScroll1->Value(), w.VScroll2->Value())) {
        const int32_t r = row.row;
        pic.setForeColor(static_cast<uint32_t>(ColorTable[r + 6]));
        RowY = row.top;
        gx::DrawLa(pic.hDC(), planes + static_cast<std::size_t>(row.plane) * kPlaneBytes, FirstSample, row.bit,
                   ViewZoom[v], BufferInfo[d], static_cast<int8_t>(TrackHeight[v][r]), pic.ForeColor(),
                   static_cast<int16_t>(std::max(DataEndX, 1)), static_cast<int16_t>(RowY), ViewLayoutCode(d), &ModelCode,
                   HardwareRecord, StateBlock.data(), &MnemonicConditionBits[0][0][0], &StateSymbol[0][0],
                   &StateColumnHidden[v][0], GroupBase, GroupTopBit, &GroupChannel[0][0], &StateValue[0][0][0],
                   &StateBits[0][0][0], &TrackSource[v][r], MnemonicChars, planes);
        RowY += 4 * TrackHeight[v][r] + 18;
    }
    // Bus rows run on past the width they are given, and a row is given one
    // pixel at least: past the data's end the rows show nothing.
    if (DataEndX < pic.ScaleWidth() && RowY > 0)
        pic.Box(DataEndX, 0, pic.ScaleWidth(), RowY, pic.BackColor(), true);
    RowY += 18;

    Velmar *main = LoadedForm<Velmar>();
    if (main && main->munsTATEview->Checked())
        DrawStateListing(w, v, d, planes);
    UpdateCursorValues();
}

void RefreshTimingView()
{
    if (Dragging == 1 && DragMoveCount <= 20)
        return;
    const int32_t v = CurView;
    if (v < 0 || v >= kViews || !TimingViews[v])
        return;
    form1 &w = *TimingViews[v];
    const bool mapped = Data2Timing != 0 || Data2TimingByAuto != 0;
    const int32_t set = mapped ? ViewBuffer[v] : 0;
    const double time = set >= 0 && set < kViewSlots ? LastDataTime[set] : 0;
    w.setCaption(w.Caption().substr(0, 15) + "   time of last data=" + Str(time) + "ms");
    DrawWidth = DrawingWidth(w);
    if (LastCursorPos == 0)
        LastCursorPos = w.HScroll1->Width();
    ++ViewDraws[v];
    DrawTimingView();
    DrawCursorA(v);
    DrawCursorB(v);
    DrawCursorT(v);
    DrawScreenMarker(v);
    DragMoveCount = 0;
}

} // namespace quintar
