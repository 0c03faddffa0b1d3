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

// Form2.Combo2 shows ClockSource: entries 0 to 3 through the list (its click
// handler runs when the entry changes); the user-defined modes 5 and 6 show
// entry 3, "User define", without running the handler, so that the external
// clock dialog stays closed and ClockSource keeps its mode. ReArm is set
// for them as for a changed entry.
void ShowClockSource();

} // namespace quintar
