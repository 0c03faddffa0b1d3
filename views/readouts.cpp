#include "views/readouts.h"

namespace quintar {

void UpdateCursorReadouts()
{
    // The readouts (A-B, A-T, B-T in time, samples or frequency) are written
    // here with the cursor-readout work of the timing views.
}

} // namespace quintar
