#include "views/drawdriver.h"

#include <algorithm>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/gxcalls.h"
#include "core/memdepth.h"
#include "core/numtext.h"
#include "core/rate.h"
#include "core/state.h"
#include "dialogs/grouptables.h"
#include "views/cursors.h"
#include "views/cursorvalues.h"
#include "views/form1.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

constexpr int32_t kListLines = 20;
constexpr int32_t kListColumns = 16;

int32_t DrawingWidth(form1 &w)
{
    return static_cast<int32_t>(w.ScaleWidth()) - w.Picture1->Left() - 2;
}

std::string Hex2(uint8_t b)
{
    static const char kDigits[] = "0123456789ABCDEF";
    return {kDigits[b >> 4], kDigits[b & 15]};
}

bool ValidGroup(int32_t g) { return g >= 0 && g < kGroups; }

void DrawStateListing(form1 &w, int32_t v, int32_t d, const uint8_t *planes)
{
    tk::PictureBox &pic = *w.Picture1;
    pic.setForeColor(static_cast<uint32_t>(White));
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
    gx::statedraw(RateCode, &ModelCode, FirstSample, HardwareRecord, StateBlock.data(), &MnemonicConditionBits[0][0][0],
                  &StateSymbol[0][0], &StateColumnHidden[v][0], GroupBase, GroupTopBit, &GroupChannel[0][0],
                  &StateValue[0][0][0], &StateBits[0][0][0], planes, planes + kPlaneBytes, planes + 2 * kPlaneBytes);

    for (int32_t m = 0; m < kListLines; ++m) {
        pic.setCurrentY(RowY + 20 * (m + 1));
        pic.Tab(5);
        pic.Print(Str(static_cast<long long>(bar.Value()) + m), false);
        for (int32_t c = 0; c < kListColumns; ++c) {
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

bool RowShown(int32_t v, int32_t r)
{
    if (v < 0 || v >= kViews || r < 0 || r >= kRows || TrackHidden[v][r] != 0)
        return false;
    const int32_t s = TrackSource[v][r];
    if (s < 30)
        return true;
    const int32_t n = s - 30;
    return n < kChannelSlots && ChannelAvailable[n] == 1;
}

int32_t ChannelPlane(int32_t n, int32_t rateCode)
{
    int32_t plane = n / 8;
    if (rateCode == 0 && n < 160)
        plane += n / 40;
    return plane;
}

std::vector<TimingRow> TimingRows(int32_t v, int32_t first, int32_t span)
{
    std::vector<TimingRow> rows;
    const int32_t last = std::min({first + span, LastRow, kRows - 1});
    int32_t top = -5;
    for (int32_t r = std::max(first, 0); r <= last; ++r) {
        if (!RowShown(v, r))
            continue;
        const int32_t s = TrackSource[v][r];
        TimingRow row{r, 0, 0, top};
        if (s >= 30) {
            row.plane = ChannelPlane(s - 30, RateCode);
            row.bit = (s - 30) % 8;
        }
        rows.push_back(row);
        top += 4 * TrackHeight[v][r] + 18;
    }
    return rows;
}

void StateColumnPositions(int32_t v, int32_t positions[17])
{
    positions[0] = 17;
    for (int32_t c = 0; c < kListColumns; ++c) {
        const int32_t g = StateColumnGroup[v][c];
        if (StateColumnHidden[v][c] != 0 || !ValidGroup(g)) {
            positions[c + 1] = positions[c];
            continue;
        }
        const bool wideBinary = GroupBase[g] == 3 && GroupTopBit[g] > 8;
        positions[c + 1] = positions[c] + (wideBinary ? GroupTopBit[g] + 7 : 12);
    }
}

std::string StateListingText(int32_t g, int32_t m)
{
    if (!ValidGroup(g) || m < 0 || m >= kListLines)
        return {};
    const int32_t top = GroupTopBit[g];
    const uint8_t *b = StateValue[m][g];
    std::string text;
    switch (GroupBase[g]) {
    case 0:
        if (top >= 16)
            text += Hex2(b[2]);
        if (top > 7)
            text += Hex2(b[1]);
        text += Hex2(b[0]);
        break;
    case 1:
        return Str(static_cast<long long>(b[0]) + (top > 7 ? 256LL * b[1] : 0) + (top >= 16 ? 65536LL * b[2] : 0));
    case 2:
        for (int k : {2, 1, 0}) {
            if ((k == 2 && top < 16) || (k == 1 && top <= 7))
                continue;
            if (b[k] >= 20)
                text += static_cast<char>(b[k]);
        }
        break;
    case 3:
        for (int32_t i = std::min(top, 31); i >= 0; --i)
            text += static_cast<char>(StateBits[m][g][i]);
        break;
    case 4:
    case 5:
    case 6:
    case 7: {
        const int32_t symbol = StateSymbol[m][g];
        if (symbol >= 0 && symbol < 256)
            text = MnemonicText[GroupBase[g] - 4][symbol];
        break;
    }
    default:
        break;
    }
    return text;
}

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
    const double end =
        (static_cast<double>(ABuflen) - w.HScroll1->Value()) * PixelsPerSample[v] - BufferInfo[d][0] - 10;
    DataEndX = std::max(std::min({CLng(end), DrawWidth, kMaxRowWidth}), 1);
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
                   static_cast<int16_t>(DataEndX), static_cast<int16_t>(RowY), RateCode, &ModelCode, HardwareRecord,
                   StateBlock.data(), &MnemonicConditionBits[0][0][0], &StateSymbol[0][0], &StateColumnHidden[v][0],
                   GroupBase, GroupTopBit, &GroupChannel[0][0], &StateValue[0][0][0], &StateBits[0][0][0],
                   &TrackSource[v][r], MnemonicChars, planes);
        RowY += 4 * TrackHeight[v][r] + 18;
    }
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
    DrawTimingView();
    DrawCursorA(v);
    DrawCursorB(v);
    DrawCursorT(v);
    DrawScreenMarker(v);
    DragMoveCount = 0;
}

} // namespace quintar
