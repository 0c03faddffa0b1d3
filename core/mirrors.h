// The form-tier halves of the acquisition settings: each procedure runs the
// pure half of its state header (core/rate.h, core/memdepth.h, ...) and
// writes the result into the controls that show it, in the design's order,
// so the handlers those writes run see what they saw in the design.
#pragma once

namespace quintar {

// ApplyModelRow, then the main window's caption and the board text-export
// items of the model (ShowModel).
void ApplyModelTable();
void ShowModel();
// UpdateChannelAvailability; the views rebuild their rows when the halving
// changed.
void SetChannelAvailability();

// The rate from VScroll5 and the list in use (SelectSampleRate), and
// everything that depends on it: channel availability (when the code
// changed), the memory list, the period and the panel text, the
// trigger-word boxes, the memory depth and the trigger word table.
void ApplySampleRate();

// Rebuilds the Parameters window's memory list Combo3(0) (MemoryDepthChoices),
// sets VScroll4's range, and puts the memory position back into the list
// (its click handler runs unless BusyFill is 33) and into VScroll4. Used
// after every rate change and when loaded settings are applied.
void RebuildMemoryDepthList();
// SetMemoryDepth at VScroll4's position; Text4, and the shown views'
// cursors, scroll ranges and labels follow.
void ApplyMemoryDepth();
// After the user changes the clock source or a lane's mode: at rate code 0
// these decide how many samples a byte group holds (MemoryDepthChoices), so
// the memory list and the depth are rebuilt and applied when the list or
// the panel's depth text no longer says what the settings give.
void FollowPlaneLayout();
// The trigger-word boxes of the panel and the Parameters window (and an
// open trigger dialog's) shown by the channels of the current rate.
void ShowTriggerWordBoxes();
// After a change of the memory depth, the clock or a lane mode: the
// channels the next capture stores (UpdateChannelAvailability) and,
// when they changed, the views' rows, the trigger-word boxes and the
// trigger word table that follow them.
void FollowStoredChannels();
// Text3 := CaptureModeText().
void ShowCaptureMode();

// Form2.VScroll2(0) := ThresholdPos(0).
void InitThresholdScroll();
// Ranges and voltage text of group g (0..2) of board 1: the Parameters
// window's level bar and label, and for group 0 the panel's VScroll1 range
// and Text1; the working scale (SetThresholdScale) in between.
void ShowThresholdVoltage(int g);

// SetTriggerEdgeText, and the panel's Text2 shows it.
void ShowTriggerEdge();

// Asks the board library for boards (FindBoards) until one answers (a
// "Reset Hardware" box with OK) or the user cancels the Retry/Cancel box;
// the start-up dialog's model boxes follow each attempt.
void DetectHardware();

} // namespace quintar
