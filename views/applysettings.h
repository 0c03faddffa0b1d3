// Bringing the controls that show settings into line with the settings
// variables: after a settings file was read, when the Parameters window is
// switched on, and in the automatic set-up path.
#pragma once

namespace quintar {

// What a refill does with an open board mode dialog: after a settings file
// was read it shows the loaded pods (Refill); showing the Parameters window
// and the automatic set-up change no pod, so the dialog keeps what its user
// has not applied yet (Keep).
enum class OpenPodDialog { Refill, Keep };

// Copies the per-view positions, row scroll values and zoom choices into
// every shown view, rebuilds the row column, sets the Parameters window's
// lists and scroll bars (their handlers run as on a user's change), rebuilds
// the memory-depth list for the model and rate, and refreshes the readouts,
// captions, threshold texts and views; then, with Refill, an open board mode
// dialog is filled again from the pods (RefreshOpenModeDialog). CurView keeps
// its value; BusyFill ends at 0.
void ApplySettingsToViews(OpenPodDialog podDialog = OpenPodDialog::Refill);

// Form2.Combo2 shows ClockSource (ClockSourceListEntry) through the list:
// its click handler runs when the entry changes, and passes over "User
// define" for the user-defined modes 3, 5 and 6, so that the external clock
// dialog stays closed and ClockSource keeps its mode. The Source menu's
// marks stay as they are: they change where a source is chosen (the Source
// menu, a pick in the list, the external clock dialog's "Update", a
// settings file read).
void ShowClockSource();

} // namespace quintar
