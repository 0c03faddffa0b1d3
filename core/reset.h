// "&Reset" and the "Save Data after capture" choices of the main window.
//
// "&Reset" stops a running acquisition and repeats the hardware part of
// start-up: the boards are looked for again (the "Reset Hardware" box), the
// start-up dialog asks for a demo model when none answers, the model tables
// and the capture data are built afresh (every data set loses its samples),
// the Parameters window and the views are laid out again, data set 0 gets
// the reset pattern and the views are redrawn. Window layout, number of data
// sets, view positions, colours and acquisition settings stay as they are.
//
// The items of "Save Data after capture" (menutime 0 to 3) choose how many
// captures the acquisition loop saves: 10, 100, 1000 or 10000.
#pragma once

#include <cstdint>

namespace quintar {

// The save limit of menutime item k: 10, 100, 1000, 10000.
int32_t SaveLimitOf(int item);

// Writes the reset pattern into planes 0 to 9 of data set 0: sample n
// holds n div 128 for n from 0 to 4223, sample 4224 holds 32; the samples
// after it are left as they are.
void ResetPattern();

} // namespace quintar
