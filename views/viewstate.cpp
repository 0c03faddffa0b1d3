#include "views/viewstate.h"

#include "views/form1.h"

namespace quintar {

form1 *TimingViews[kViewSlots] = {};
int32_t CurView = 0;
int32_t ViewLoopIndex = 0;
int32_t ViewBuffer[kViewSlots] = {};
int32_t ViewPos[kViewSlots][9] = {};
int32_t ViewPosPrev[kViewSlots][9] = {};
uint8_t ViewZoom[kViewSlots] = {};
float PixelsPerSample[kViewSlots] = {};
uint8_t ZoomAnchor[kViewSlots] = {};
std::string ViewShown[kViewSlots];
double LastDataTime[kViewSlots] = {};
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

int32_t DataEndX = 0;
int32_t FirstSample = 0;
uint8_t RowBits[169] = {};
uint8_t VbarArg[1] = {};
uint8_t StateValue[20][30][4] = {};
uint8_t StateBits[20][30][32] = {};
int32_t StateSymbol[20][30] = {};

} // namespace quintar
