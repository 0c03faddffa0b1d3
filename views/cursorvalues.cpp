/*
 * Reads the levels under the three cursors of the current view and shows them beside the rows.
 * Each pass fills the shared RowBits through GetVbarData, copies it to the cursor's own array and
 * then writes the labels. The copy has to be made within the pass, because the next one overwrites
 * RowBits.
 */
#include "views/cursorvalues.h"

#include <algorithm>
#include <cstring>

#include "core/capture.h"
#include "core/gxcalls.h"
#include "core/numtext.h"
#include "views/drawdriver.h"
#include "views/form1.h"
#include "views/redraw.h"
#include "views/viewstate.h"

namespace quintar {

void UpdateCursorValues()
{
    const int32_t v = CurView;
    if (v < 0 || v >= kViews || !TimingViews[v])
        return;
    form1 &w = *TimingViews[v];
    const int32_t d = ViewBuffer[v];
    struct Pass {
        int kind;
        uint8_t *copy;
        tk::ControlArray<tk::Label> *labels;
    };
    // Cursor B comes last, so RowBits and FirstSample are left with its values.
    const Pass passes[3] = {{2, RowBitsT, &w.LabelTrig}, {0, RowBitsA, &w.LabelV1}, {1, RowBitsB, &w.LabelV2}};
    const bool shown = TimingChecked(v);
    for (const Pass &pass : passes) {
        uint8_t *planes = CaptureData.DataSet(d);
        FirstSample = ViewPos[v][pass.kind] + BufferInfo[d][0];
        gx::GetVbarData(&TrackSource[v][0], ViewLayoutCode(d), ModelCode, planes, planes + kPlaneBytes,
                        planes + 2 * kPlaneBytes, planes + 3 * kPlaneBytes, planes + 4 * kPlaneBytes, FirstSample,
                        RowBits, VbarArg);
        // A cursor on a position whose sample the data set does not hold
        // reads no level.
        const bool data = PositionIsData(d, ViewPos[v][pass.kind]);
        if (!data)
            std::memset(RowBits, 0, kRows);
        std::memcpy(pass.copy, RowBits, kRows);
        // The copies above are refreshed even for an unchecked view; only the labels are skipped.
        if (!shown)
            continue;
        const int32_t first = w.VScroll1->Value();
        const int32_t last = std::min(first + w.VScroll2->Value(), LastRow);
        // Label i counts shown rows while r counts all rows, so a hidden row uses up no label:
        // with rows 4 to 6 in range and 5 hidden, row 6 goes to label 1.
        int i = 0;
        for (int32_t r = std::max(first, 0); r <= last && r < kRows && i < 48; ++r) {
            if (!RowShown(v, r))
                continue;
            (*pass.labels)[i].setCaption(data ? CStr(static_cast<long long>(RowBits[r])) : std::string());
            ++i;
        }
    }
}

} // namespace quintar
