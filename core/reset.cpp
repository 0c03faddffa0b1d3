/*
 * Holds the data side of the reset and of the save-after-capture choice: one function fills data
 * set 0 with a staircase pattern, the others keep the chosen item, its counter and its limit in
 * step.
 */
#include "core/reset.h"

#include "core/capture.h"
#include "core/state.h"

namespace quintar {

int32_t SaveLimitOf(int item)
{
    static const int32_t kLimits[4] = {10, 100, 1000, 10000};
    return item >= 0 && item < 4 ? kLimits[item] : 0;
}

void ResetPattern()
{
    uint8_t *set0 = CaptureData.DataSet(0);
    // Neighbouring runs share one sample: sample 128 gets 0 first, then 1 from the next k.
    for (int k = 0; k <= 32; ++k)
        for (int s = 128 * k; s <= 128 * k + 128; ++s)
            for (int p = 0; p <= 9; ++p)
                set0[static_cast<std::size_t>(p) * kPlaneBytes + static_cast<std::size_t>(s)] =
                    static_cast<uint8_t>(k);
}

void ChooseSaveAfter(int item)
{
    SaveAfterItem = SaveAfterItem == item ? -1 : item;
    SaveCounter = 0;
    if (SaveAfterItem >= 0)
        SaveLimit = SaveLimitOf(SaveAfterItem);
}

} // namespace quintar
