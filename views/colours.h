// Colours of the timing-view windows' controls from the colour table.
#pragma once

namespace quintar {

// Pushes ColorTable into every shown view window and, once per shown view,
// into the Parameters window (created when needed): backgrounds from entry 0,
// the cursor captions, positions, overview markers and row levels of cursor
// A, B and T from entries 1, 2 and 3, the level labels, row name boxes and
// picture on entry 542, row name box i in the colour of display row i
// (entry 6 + i); the Parameters window's trigger-word boxes stay black. With
// no view shown nothing changes. BusyFill is 33 meanwhile and ends at 0;
// CurView keeps its value.
void ApplyViewColours();

} // namespace quintar
