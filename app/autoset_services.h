// The windows as the automatic set-up path uses them.
#pragma once

#include "core/autoset.h"

namespace quintar {

class ProgramAutosetServices : public AutosetServices {
public:
    uint32_t TickCount() override;
    void DoEvents() override;
    void SetDelayListNo() override;
    int32_t MemoryListPosition() override;
    void SelectMemoryListPosition(int32_t position) override;
    void SelectRateListPosition(int32_t position) override;
    void RestartRedrawTimer(int32_t ms) override;
    void RedrawAllTimingViews() override;
    void ApplyDepthAndViews() override;
    void PressGo() override;
};

// The "Autoset" key: the automatic set-up path when AutosetEnabled is set,
// else nothing at all.
void AutosetCommand();

} // namespace quintar
