// Every test of a test program starts from the process as it was loaded, as
// it does when CTest runs it alone: fresh_process.cpp, linked into the test
// programs of the program's folders, runs these before each test.
#pragma once

namespace quintar::testing_support {

// The program's module-level variables back at the values they load with,
// and the platform's test settings (clock, device back end, overrides)
// cleared.
void ResetProgramState();

// Test programs with windows: the view windows and the forms' default
// instances destroyed (their unload handlers do not run), the windows'
// deferred deletions done and the toolkit's test settings cleared.
void DiscardProgramWindows();

} // namespace quintar::testing_support
