// Shared state of the timing views: the view windows, the view each event
// works on, per-view positions, zoom and display rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quintar {

inline constexpr int kViewSlots = 20;   // TimingViews(0 To 19)
inline constexpr int kViews = 10;       // views 0..9 of the per-view tables
inline constexpr int kRows = 168;       // display rows 0..167 of a view

extern int32_t CurView;                 // the view an event works on

extern int32_t ViewBuffer[kViewSlots];  // data set shown by each view
// Per view: 0 cursor A, 1 cursor B, 2 cursor T, 3 first shown sample,
// 4 and 5 value positions, 6 first shown row, 7 trigger delay, 8 shown row span.
extern int32_t ViewPos[kViewSlots][9];
extern int32_t ViewPosPrev[kViewSlots][9];   // the positions last taken, same kinds as ViewPos
extern uint8_t ViewZoom[kViewSlots];        // zoom list index 0..12
extern float PixelsPerSample[kViewSlots];
extern uint8_t ZoomAnchor[kViewSlots];      // 0 A, 1 B, 2 T, 3 screen, 4 cursors into the window
extern std::string ViewShown[kViewSlots];   // "True"/"False": the view's Timing menu check
extern double LastDataTime[kViewSlots];
// Menu choices the views and the acquisition loop read (the Timing menu's
// check marks mirror them): 1 while "Data1-n to timing by &point"
// (data2timing) or "Data1-n to timing by &auto" (data2timingbyauto) is checked.
extern uint8_t Data2Timing;
extern uint8_t Data2TimingByAuto;
// 1 while view v's Timing menu item (munTiming) is checked: the view is shown.
extern uint8_t TimingShown[kViews];

// The thirteen entries of a view window's zoom list ("Magnify 50" to
// "Magnify 1/200"), whose index ViewZoom keeps.
inline constexpr int kZoomEntries = 13;
// Samples per pixel of each zoom index: the step that turns a distance in
// pixels into samples (the cursor labels and the anchors use it).
inline constexpr double kZoomSamplesPerPixel[kZoomEntries] = {1.0 / 50, 1.0 / 20, 1.0 / 10, 1.0 / 5, 1.0 / 2,
                                                              1,        2,        5,        10,      20,
                                                              50,       100,      200};
// Samples per pixel of a zoom list index; 0 for an index outside the list.
double ZoomSamplesPerPixel(int index);

// True while view v's Timing menu item is checked (the view is shown).
bool TimingChecked(int32_t v);
// Max of every view's trigger-delay bar (HScroll7).
extern int32_t TrigDelayMax;
// Per data set: element 0 the trigger offset added when drawing, 3 a pixel shift.
extern int32_t BufferInfo[kViews][4];
// Per view: a second offset that is only saved and loaded with the settings.
extern int32_t BufferInfoM[kViews];

// Display rows, element [v][r]: row r of view v.
extern uint8_t TrackSource[kViews][kRows];   // 0..29 a group, 30 + n channel n
extern std::string TrackName[kViews][kRows];
extern uint8_t TrackHeight[kViews][kRows];   // 0..5: rows of 4 x code + 18 pixels
extern uint8_t TrackHidden[kViews][kRows];

extern uint8_t ScrollGuard;     // 0 idle, 99 screen written, 55 cursor handled, 33 drag
extern uint8_t Dragging;
extern int32_t DragMoveCount;
extern int32_t DrawWidth;
extern int32_t RowY;
extern uint8_t Persistence;     // 255 while "&Persistence" is checked
extern uint8_t RowBitsT[169], RowBitsA[169], RowBitsB[169];

// Pictures drawn of each view (DrawTimingView runs) since the program
// started: what a command costs in redraws.
extern uint32_t ViewDraws[kViews];

// Drawing state of the last draw (the drawing driver and the cursor values).
extern int32_t DataEndX;        // pixels drawn per row
extern int32_t FirstSample;     // sample at pixel 0, or the first listed or read sample
extern uint8_t RowBits[169];    // levels read by GetVbarData, rows 0..167
extern uint8_t VbarArg[1];      // passed through to GetVbarData
// The state listing's 20 lines as statedraw writes them, indexed [line][group]...
extern uint8_t StateValue[20][30][4];   // value bytes, least significant first
extern uint8_t StateBits[20][30][32];   // '1'/'0' per member bit
extern int32_t StateSymbol[20][30];     // mnemonic entry, 1000 for none

// The positions view v starts with: cursors A, B and T at 80, 560 and 320,
// the first sample and the first row 0, a span of 47 rows, zoom index 5
// anchored at cursor T. Start-up gives them to every view.
void SetStartViewPositions(int32_t v);

// While "Data1-10 to timing by &auto" is checked (Data2TimingByAuto): view v
// shows data set (AutoDataSet + 1 + v) mod (LastBuffer + 1), or v when
// AutoDataSet is above LastBuffer. AutoDataSet keeps its value; nothing is
// redrawn.
void AssignDataSetsAuto();

} // namespace quintar
