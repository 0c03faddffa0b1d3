// Cursor difference readouts of the timing views.
#pragma once

namespace quintar {

// Writes the A-B, A-T and B-T readouts of every shown view.
void UpdateCursorReadouts();

} // namespace quintar
