// Start-up and shut-down of the program. Start-up is the main window's load
// event (Velmar::MDIForm_Load); closing the main window (Velmar::
// MDIForm_Unload) or "E&xit" (Velmar::fileexit_Click) writes the default
// settings file into the start folder and ends the program at once.
#pragma once

#include <functional>

namespace quintar {

// Ends the program at once: no further events run and no other window is
// asked. Tests replace the ending with EndHook.
[[noreturn]] void EndProgram();
void End();
extern std::function<void()> EndHook;
extern bool ProgramEnded;

// The first start values of the shared settings (step 1 of start-up).
void SetStartDefaults();

} // namespace quintar
