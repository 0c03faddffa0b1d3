// The data of "&Reset" (core/reset_forms.h runs the command) and the
// "Save Data after capture" choice of the main window.
//
// The items of "Save Data after capture" (menutime 0 to 3) choose how many
// captures the acquisition loop saves: 10, 100, 1000 or 10000.
#pragma once

#include <cstdint>

namespace quintar {

// The save limit of menutime item k: 10, 100, 1000, 10000.
int32_t SaveLimitOf(int item);

// A click on menutime item `item`: the item is chosen, or no item when it
// was the chosen one (SaveAfterItem); the numbering starts again
// (SaveCounter 0) and a chosen item sets SaveLimit. The check marks follow
// SaveAfterItem (Velmar::ShowSaveChoice).
void ChooseSaveAfter(int item);

// Writes the reset pattern into planes 0 to 9 of data set 0: sample n
// holds n div 128 for n from 0 to 4223, sample 4224 holds 32; the samples
// after it are left as they are.
void ResetPattern();

} // namespace quintar
