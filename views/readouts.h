// Cursor difference readouts of the timing views: A-B (Label17), A-T
// (Label18) and B-T (Label19), as a time, a number of samples or a
// frequency by the View menu's "S&amples or time" choice.
#pragma once

namespace tk {
class Label;
}

namespace quintar {

// Writes the three readouts of every view whose Timing menu item is checked.
// CurView walks the views and gets its value back. With the trigger delay on
// A-T and B-T measure to the delayed trigger position
// ViewPos(v, 7) - HScroll7.Max - 256 - TrigDelayOffset instead of cursor T.
void UpdateCursorReadouts();
// Writes a - b (positions in samples) into `label` for each checked display
// choice in the order time, samples, frequency, so the last of them shows;
// with none checked, or a time beyond the table, the label keeps its text.
void FormatCursorDelta(double a, double b, tk::Label &label);

} // namespace quintar
