// Bringing the controls that show settings into line with the settings
// variables: after a settings file was read, when the Parameters window is
// switched on, and in the automatic set-up path.
#pragma once

namespace quintar {

// Copies the per-view positions, row scroll values and zoom choices into
// every shown view, rebuilds the row column, sets the Parameters window's
// lists and scroll bars (their handlers run as on a user's change), rebuilds
// the memory-depth list for the model and rate, and refreshes the readouts,
// captions, threshold texts and views. CurView keeps its value; BusyFill ends
// at 0.
void ApplySettingsToViews();

// Form2.Combo2 shows ClockSource (ClockSourceListEntry) through the list:
// its click handler runs when the entry changes, and passes over "User
// define" for the user-defined modes 3, 5 and 6, so that the external clock
// dialog stays closed and ClockSource keeps its mode.
void ShowClockSource();

} // namespace quintar
