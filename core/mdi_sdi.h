// State of the start-up dialog "MDI_SDI selection" (the form is
// core/mdi_sdi_form.h): the layout chosen, the demo model, the dialog's
// result, and the texts of its memory lines.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

extern int32_t DemoModelChoice;      // index of the model box that changed last
extern bool MdiMode;                 // true: one monitor, child-window views
extern std::string StartDialogResult; // "OK" once OK ran

// The model code of a demo-model box index, 0 for any other index.
uint8_t DemoModelCode(int32_t choice);
// The box index of a model code (the inverse), -1 for a model without a box.
int32_t DemoModelBox(uint8_t model);

// Texts of the dialog's memory lines.
std::string TotalMemoryText(uint64_t totalBytes);
std::string FreeMemoryText(uint32_t loadPercent);
std::string MoreDataSetsText(int32_t lastBuffer);

// OK of the dialog: ModelCode from the demo choice when no board answered,
// LastBuffer 1 when more data sets were not chosen (`moreDataSets` false),
// the capture data and model row, StartDialogResult "OK".
void AcceptStartDialog(bool moreDataSets);

} // namespace quintar
