/*
 * Works out, from the shared track, group and state tables, what a draw shows, and changes none of
 * them. RowShown decides which rows take a place; TimingRows stacks those and asks ChannelPlane
 * where a channel's bit lies. StateColumnPositions and StateListingText give the places and the
 * texts of the listing's groups.
 */
#include "views/rows.h"

#include <algorithm>

#include "core/capture.h"
#include "core/numtext.h"
#include "dialogs/grouptables.h"
#include "views/viewstate.h"

namespace quintar {

namespace {

constexpr int32_t kListLines = kStateListLines;
constexpr int32_t kListColumns = kStateListColumns;

std::string Hex2(uint8_t b)
{
    static const char kDigits[] = "0123456789ABCDEF";
    return {kDigits[b >> 4], kDigits[b & 15]};
}

bool ValidGroup(int32_t g) { return g >= 0 && g < kGroups; }

} // namespace

bool RowShown(int32_t v, int32_t r)
{
    if (v < 0 || v >= kViews || r < 0 || r >= kRows || TrackHidden[v][r] != 0)
        return false;
    // Source codes below 30 are group rows and need no further test; from 30 on the code is
    // channel number + 30.
    const int32_t s = TrackSource[v][r];
    if (s < 30)
        return true;
    const int32_t n = s - 30;
    return n < kChannelSlots && ChannelAvailable[n] == 1;
}

int32_t ChannelPlane(int32_t n, bool perBoard)
{
    int32_t plane = n / 8;
    // Every 40 channels fill five of a board's six planes, so one plane is skipped for each board
    // before: channel 45 lies in 45 / 8 + 45 / 40 = 5 + 1 = 6.
    if (perBoard && n < 160)
        plane += n / 40;
    return plane;
}

std::vector<TimingRow> TimingRows(int32_t v, int32_t first, int32_t span)
{
    std::vector<TimingRow> rows;
    // The end is inclusive and counted from `first` as given: first -2 with span 5 ends at row 3,
    // although the loop starts at 0.
    const int32_t last = std::min({first + span, LastRow, kRows - 1});
    const bool perBoard = v >= 0 && v < kViews && CaptureData.PerBoard(ViewBuffer[v]);
    int32_t top = -5;
    for (int32_t r = std::max(first, 0); r <= last; ++r) {
        // A row that is not shown still uses up one of the span's rows, but leaves no gap in the
        // picture.
        if (!RowShown(v, r))
            continue;
        const int32_t s = TrackSource[v][r];
        TimingRow row{r, 0, 0, top};
        if (s >= 30) {
            row.plane = ChannelPlane(s - 30, perBoard);
            row.bit = (s - 30) % 8;
        }
        rows.push_back(row);
        // A height code of 5 takes 38 pixels, so a first row at -5 puts the next one at 33.
        top += 4 * TrackHeight[v][r] + 18;
    }
    return rows;
}

void StateColumnPositions(int32_t v, int32_t positions[17])
{
    positions[0] = 17;
    for (int32_t c = 0; c < kListColumns; ++c) {
        const int32_t g = StateColumnGroup[v][c];
        // A group number out of range counts as hidden, which also keeps it from indexing the
        // group tables below.
        if (StateColumnHidden[v][c] != 0 || !ValidGroup(g)) {
            positions[c + 1] = positions[c];
            continue;
        }
        // GroupTopBit is the number of the highest bit, so 15 means 16 bits and a column of 22.
        const bool wideBinary = GroupBase[g] == 3 && GroupTopBit[g] > 8;
        positions[c + 1] = positions[c] + (wideBinary ? GroupTopBit[g] + 7 : 12);
    }
}

std::string StateListingText(int32_t g, int32_t m)
{
    if (!ValidGroup(g) || m < 0 || m >= kListLines)
        return {};
    const int32_t top = GroupTopBit[g];
    const uint8_t *b = StateValue[m][g];
    std::string text;
    switch (GroupBase[g]) {
    case 0:
        // The top bit decides how many bytes appear, highest first: two digits up to bit 7, four
        // up to 15, six from 16 on.
        if (top >= 16)
            text += Hex2(b[2]);
        if (top > 7)
            text += Hex2(b[1]);
        text += Hex2(b[0]);
        break;
    case 1:
        return Str(static_cast<long long>(b[0]) + (top > 7 ? 256LL * b[1] : 0) + (top >= 16 ? 65536LL * b[2] : 0));
    case 2:
        // Characters run from the highest used byte down; codes below 20 are left out, so the text
        // can be shorter than the group.
        for (int k : {2, 1, 0}) {
            if ((k == 2 && top < 16) || (k == 1 && top <= 7))
                continue;
            if (b[k] >= 20)
                text += static_cast<char>(b[k]);
        }
        break;
    case 3:
        for (int32_t i = std::min(top, 31); i >= 0; --i)
            text += static_cast<char>(StateBits[m][g][i]);
        break;
    case 4:
    case 5:
    case 6:
    case 7: {
        // Bases 4 to 7 select mnemonic tables 0 to 3; a symbol outside 0 to 255 leaves the text
        // empty.
        const int32_t symbol = StateSymbol[m][g];
        if (symbol >= 0 && symbol < 256)
            text = MnemonicText[GroupBase[g] - 4][symbol];
        break;
    }
    default:
        break;
    }
    return text;
}

} // namespace quintar
