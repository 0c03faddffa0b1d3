// The end of the program and the first start values of the shared settings
// (core/startup_forms.h holds start-up and shut-down, which use them).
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
