// Captions of the Parameters window's row labels and of the main window's
// Timing menu, with the view-to-data-set map they announce.
#pragma once

namespace quintar {

// Writes the Parameters window's row label captions (creating the window
// when needed), then for views 0..LastBuffer the Timing menu captions and
// ViewBuffer: with "Data1-10 to timing by &point" or "... by &auto" checked
// view i shows data set i ("Timing 1 <--data 1"), otherwise every view shows
// data set 0 ("Timing 1 <--data1").
void SetParameterCaptions();

} // namespace quintar
