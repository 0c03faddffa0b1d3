/*
 * Defines the shared state of the timing views and the small helpers that work on it. The tables
 * start zeroed except that view 0 is marked shown, so SetStartViewPositions must run for a view
 * before its cursors, row span and zoom hold usable values. The helpers write only these tables
 * and redraw nothing.
 */
#include "views/viewstate.h"

#include "core/capture.h"
#include "core/state.h"

namespace quintar {

int32_t CurView = 0;
int32_t ViewBuffer[kViewSlots] = {};
int32_t ViewPos[kViewSlots][9] = {};
int32_t ViewPosPrev[kViewSlots][9] = {};
uint8_t ViewZoom[kViewSlots] = {};
float PixelsPerSample[kViewSlots] = {};
uint8_t ZoomAnchor[kViewSlots] = {};
std::string ViewShown[kViewSlots];
double LastDataTime[kViewSlots] = {};
uint8_t Data2Timing = 0;
uint8_t Data2TimingByAuto = 0;
uint8_t TimingShown[kViews] = {1};
int32_t TrigDelayMax = 16777216;
int32_t BufferInfo[kViews][4] = {};
int32_t BufferInfoM[kViews] = {};

uint8_t TrackSource[kViews][kRows] = {};
std::string TrackName[kViews][kRows];
uint8_t TrackHeight[kViews][kRows] = {};
uint8_t TrackHidden[kViews][kRows] = {};

uint8_t ScrollGuard = 0;
uint8_t Dragging = 0;
int32_t DragMoveCount = 0;
int32_t DrawWidth = 0;
int32_t RowY = 0;
uint8_t Persistence = 0;
uint8_t RowBitsT[169] = {}, RowBitsA[169] = {}, RowBitsB[169] = {};

uint32_t ViewDraws[kViews] = {};

int32_t DataEndX = 0;
int32_t FirstSample = 0;
uint8_t RowBits[169] = {};
uint8_t VbarArg[1] = {};
uint8_t StateValue[20][30][4] = {};
uint8_t StateBits[20][30][32] = {};
int32_t StateSymbol[20][30] = {};

// The range test comes first because TimingShown has kViews entries, fewer than the kViewSlots
// window slots; a v outside it counts as not shown.
bool TimingChecked(int32_t v) { return v >= 0 && v < kViews && TimingShown[v] != 0; }

double ZoomSamplesPerPixel(int index)
{
    return index >= 0 && index < kZoomEntries ? kZoomSamplesPerPixel[index] : 0.0;
}

void SetStartViewPositions(int32_t v)
{
    ViewPos[v][0] = 80;
    ViewPos[v][1] = 560;
    ViewPos[v][2] = 320;
    ViewPos[v][3] = 0;
    ViewPos[v][6] = 0;
    ViewPos[v][8] = 47;
    ViewZoom[v] = 5;
    ZoomAnchor[v] = 2;
}

void AssignDataSetsAuto()
{
    if (Data2TimingByAuto == 0)
        return;
    const int32_t last = LastBuffer < kViewSlots - 1 ? LastBuffer : kViewSlots - 1;
    // c is the data set before the next one to hand out, and -1 makes the next one 0. With
    // LastBuffer 3 and AutoDataSet 1, views 0 to 3 get 2, 3, 0, 1. Views above last keep their
    // data set.
    int32_t c = AutoDataSet >= last ? -1 : AutoDataSet;
    for (int32_t v = 0; v <= last; ++v) {
        ViewBuffer[v] = c + 1;
        ++c;
        if (c >= last)
            c = -1;
    }
}

} // namespace quintar
