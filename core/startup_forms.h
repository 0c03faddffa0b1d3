// Start-up and shut-down of the program as the main window runs them:
// start-up is its load event (Velmar::MDIForm_Load); closing it
// (Velmar::MDIForm_Unload) or "E&xit" (Velmar::fileexit_Click) writes the
// default settings file into the start folder and ends the program at once
// (End, core/startup.h).
#pragma once

namespace quintar {

class Velmar;

// The design's start-up: defaults, detection, the start-up dialog, the
// windows, the settings file, the first redraw, the timers.
void StartUp(Velmar &main);
// Closing the main window: the views to the left and top edges, the default
// settings file written, the program ended.
void ShutDown(Velmar &main);
// "E&xit": the default settings file written, the program ended.
void ExitCommand();

} // namespace quintar
