// "&Reset" as the main window runs it (core/reset.h has its pattern and the
// "Save Data after capture" choice).
//
// "&Reset" stops a running acquisition and repeats the hardware part of
// start-up: the boards are looked for again (the "Reset Hardware" box), the
// start-up dialog asks for a demo model when none answers, the model tables
// and the capture data are built afresh (every data set loses its samples),
// the Parameters window and the views are laid out again, data set 0 gets
// the reset pattern and the views are redrawn. Window layout, number of data
// sets, view positions, colours and acquisition settings stay as they are.
#pragma once

namespace quintar {

class Velmar;

void ResetCommand(Velmar &main);

} // namespace quintar
