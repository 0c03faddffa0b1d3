// Run-time errors of the program.
//
// The core and the views trap no errors: an index outside an array's bounds
// or a failed memory request ends the program with the run-time message,
// as the original run time did. RuntimeError shows that message in a box
// titled "quintar" and ends the process with the error number as exit code.
#pragma once

namespace quintar {

inline constexpr int kErrOutOfMemory = 7;       // "Out of memory"
inline constexpr int kErrSubscriptRange = 9;    // "Subscript out of range"

[[noreturn]] void RuntimeError(int number);

} // namespace quintar
