// The main window and the Parameters window, offscreen, with a model laid
// out as the Parameters window's layout does it; rate and memory chosen
// through the panel's scroll bars, whose handlers apply them.
#pragma once

#include <gtest/gtest.h>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"
#include "core/rate.h"
#include "core/state.h"
#include "dialogs/form2.h"
#include "toolkit/base.h"
#include "core/mirrors.h"

namespace quintar::testing {

class AcquisitionSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        tk::EnsureApplication();
        main = &DefaultForm<Velmar>();
        params = &DefaultForm<Form2>();
        TrigDelayScale = 512;
    }

    // ModelCode and its table row, then the Parameters window's layout
    // (rate list, scroll range, channel availability).
    void UseModel(uint8_t model)
    {
        ModelCode = model;
        const ModelRow *row = FindModelRow(model);
        LastRow = row ? row->lastRow : 0;
        BoardCount = row ? row->boardCount : 0;
        LayoutParameterWindow();
    }

    // The rate scroll bar at `position`; its change handler applies the rate
    // (an unchanged position is applied directly).
    void SelectRate(int position)
    {
        if (main->VScroll5->Value() != position)
            main->VScroll5->setValue(position);
        else
            ApplySampleRate();
    }

    // The position of `code` in the rate list in use.
    int PositionOf(int code) const
    {
        const tk::ComboBox &list = params->Combo1[RateList];
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.ItemData(i) == code)
                return i;
        ADD_FAILURE() << "rate code " << code << " is not in list " << int(RateList);
        return 0;
    }

    Velmar *main = nullptr;
    Form2 *params = nullptr;
};

} // namespace quintar::testing
