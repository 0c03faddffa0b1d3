// Levels of the display rows at the three cursors of a timing view.
#pragma once

namespace quintar {

// For view CurView and its data set: reads the level of every display row
// at cursor T, A and B (plus the data set's trigger offset) into RowBitsT,
// RowBitsA and RowBitsB, and, while the view's Timing menu item is checked,
// writes the levels of the shown rows, in order, into LabelTrig, LabelV1 and
// LabelV2 (at most 48 of each). Group rows read 0.
void UpdateCursorValues();

} // namespace quintar
