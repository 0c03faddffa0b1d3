#include "tools/search.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/capture.h"
#include "core/gxcalls.h"
#include "core/memdepth.h"
#include "core/numread.h"
#include "dialogs/grouptables.h"
#include "views/viewstate.h"

namespace quintar {

std::string SearchWord[kSearchWords];
int32_t SearchGroup[kSearchWords] = {};
int32_t SearchRadix[1] = {};
std::string SearchGroupValue[kSearchWords];
int32_t SearchPattern[16] = {};

bool ValidSearchGroup(int32_t g) { return g >= 0 && g < kGroups; }

std::string NormaliseSearchWord(std::string_view text)
{
    std::string word(kSearchWordLength, 'x');
    const std::size_t n = std::min<std::size_t>(text.size(), kSearchWordLength);
    for (std::size_t c = 0; c < n; ++c)
        if (text[c] == '1' || text[c] == '0')
            word[c] = text[c];
    return word;
}

std::array<int32_t, 4> PackSearchWord(std::string_view word)
{
    // Character c (0-based) stands for channel D(39 - c): characters 0..15
    // are D39..D24, 16..39 are D23..D0.
    uint32_t value[2] = {}, mask[2] = {};
    const std::size_t n = std::min<std::size_t>(word.size(), kSearchWordLength);
    for (std::size_t c = 0; c < n; ++c) {
        const int channel = kSearchWordLength - 1 - static_cast<int>(c);
        const int half = channel >= 24 ? 1 : 0;
        const uint32_t bit = 1u << (channel - 24 * half);
        if (word[c] == '1')
            value[half] |= bit;
        else if (word[c] == 'x' || word[c] == 'X')
            mask[half] |= bit;
    }
    return {static_cast<int32_t>(value[0]), static_cast<int32_t>(value[1]), static_cast<int32_t>(mask[0]),
            static_cast<int32_t>(mask[1])};
}

void Text2Searchdata(SearchWordTexts &words)
{
    for (int i = 0; i < kSearchWords; ++i) {
        std::string &word = words[static_cast<std::size_t>(i)];
        word = NormaliseSearchWord(word);
        const std::array<int32_t, 4> packed = PackSearchWord(word);
        std::copy(packed.begin(), packed.end(), SearchPattern + 4 * i);
    }
}

void GroupsToSearchWords()
{
    const int32_t radix = SearchRadix[0];
    if (radix != 0 && radix != 1)
        return;
    for (int i = 0; i < kSearchWords; ++i) {
        const int32_t g = SearchGroup[i];
        if (!ValidSearchGroup(g))
            continue;
        const std::optional<uint32_t> value = ReadGroupValue(SearchGroupValue[i], radix);
        if (!value)
            continue;
        const int32_t top = std::min(GroupTopBit[g], 31);
        for (int32_t b = 0; b <= top; ++b) {
            const int32_t ch = GroupChannel[g][b];
            if (ch < 0 || ch >= kSearchChannels)
                continue;
            std::string &word = SearchWord[ch / kSearchWordLength];
            if (word.size() < static_cast<std::size_t>(kSearchWordLength))
                word.resize(kSearchWordLength, 'X');
            word[static_cast<std::size_t>(kSearchWordLength - 1 - ch % kSearchWordLength)] =
                (*value >> b) & 1u ? '1' : '0';
        }
    }
}

SearchWordTexts CursorLevelWords(const uint8_t levels[168])
{
    SearchWordTexts words;
    for (int r = 47; r >= 8; --r)
        for (int i = 0; i < kSearchWords; ++i)
            words[static_cast<std::size_t>(i)] += levels[r + 40 * i] != 0 ? '1' : '0';
    return words;
}

namespace {

// Plane 0 of the data set view v shows, or nullptr when there is none.
uint8_t *ViewDataSet(int32_t v, int32_t *d)
{
    if (v < 0 || v >= kViews || !CaptureData.Exists())
        return nullptr;
    *d = ViewBuffer[v];
    if (*d < 0 || *d > CaptureData.LastSet() || *d >= kViews)
        return nullptr;
    return CaptureData.DataSet(*d);
}

} // namespace

void ReadCursorLevels(int32_t v, int k, uint8_t levels[168])
{
    std::fill(levels, levels + kRows, uint8_t{0});
    int32_t d = 0;
    uint8_t *planes = ViewDataSet(v, &d);
    if (!planes || k < 0 || k > 2 || !PositionIsData(d, ViewPos[v][k]))
        return;
    const int32_t sample = ViewPos[v][k] + BufferInfo[d][0];
    uint8_t unused[1] = {};
    gx::GetVbarData(&TrackSource[v][0], ViewLayoutCode(d), ModelCode, planes, planes + kPlaneBytes,
                    planes + 2 * kPlaneBytes, planes + 3 * kPlaneBytes, planes + 4 * kPlaneBytes, sample, levels,
                    unused);
}

int32_t SearchFromCursor(int32_t v, int k, int direction)
{
    int32_t d = 0;
    uint8_t *planes = ViewDataSet(v, &d);
    if (!planes || k < 0 || k > 2)
        return v >= 0 && v < kViewSlots && k >= 0 && k <= 2 ? ViewPos[v][k] : 0;
    // Elements 0 to 2 the cursors' start positions (only the chosen one is
    // filled), 3 the result, 4 to 6 written by the library and not used.
    int32_t record[14] = {};
    // The record ends where the data set's samples end: no position past
    // them is read or reported. A position where a byte group the pattern
    // compares holds no sample of its own (it reads 0 there) is no match.
    DataPositionRange data = DataPositions(d);
    const int boards = ModelCode == 10 || ModelCode == 15 ? 4 : ModelCode == 7 || ModelCode == 9 || ModelCode == 14 ? 2 : 1;
    for (int b = 0; b < boards; ++b)
        for (int g = 0; g < 5; ++g) {
            const int32_t mask = g < 3 ? SearchPattern[4 * b + 2] >> (8 * g) : SearchPattern[4 * b + 3] >> (8 * (g - 3));
            if ((mask & 0xFF) == 0xFF)
                continue;
            const DataPositionRange group = GroupPositions(d, b, g);
            data.first = std::max(data.first, group.first);
            data.end = std::max(std::min(data.end, group.end), data.first);
        }
    // The library looks at positions 0 to length - 1 and stops at the
    // first match: it is handed the positions from the data's first on
    // (data.first becomes its 0), so that a position before the data, which
    // reads 0 (sample 0 of an interleaved capture read with offset 0), is
    // never taken for a match that ends the search.
    const int64_t first = data.first;
    int32_t offset = static_cast<int32_t>(BufferInfo[d][0] + first);
    // A cursor before the data looks on from the data's first (forwards)
    // or from its last (backwards), as if it stood just before the first.
    record[k] = static_cast<int32_t>(std::max<int64_t>(ViewPos[v][k] - first, -1));
    const auto length = static_cast<int32_t>(std::min<int64_t>(LastCursorPos, data.end) - first);
    gx::SearchVdata(ViewLayoutCode(d), ModelCode, planes, planes + kPlaneBytes, planes + 2 * kPlaneBytes,
                    planes + 3 * kPlaneBytes, planes + 4 * kPlaneBytes, SearchPattern, static_cast<uint8_t>(k),
                    static_cast<uint8_t>(direction != 0 ? 1 : 0), &offset, record, length);
    const int64_t found = record[3] + first;
    return data.Contains(found) ? static_cast<int32_t>(found) : ViewPos[v][k];
}

} // namespace quintar
