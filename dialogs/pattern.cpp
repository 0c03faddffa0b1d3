/*
 * Reads and edits the samples of data set 0 for the pattern editor, as text rows or through the
 * copy and magnify operations. Each access turns the channel into a byte plane with ChannelPlane,
 * where nullptr means there is nothing to read or write. Edits change the plane in place, moving
 * one bit or a whole byte, and then report the written sample range through Edited. Nothing here
 * redraws, so the caller refreshes the views after an edit.
 */
#include "dialogs/pattern.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/capture.h"
#include "core/numread.h"
#include "core/numtext.h"

namespace quintar {

int32_t PatternHexMode = 0;

namespace {

constexpr int32_t kBoardChannels = 40;
constexpr int32_t kBoards = 4;

// Channel 57 is on board 1 (57 / 40), in group 2 (17 / 8), and its mask is 0x02 (57 % 8 = 1). The
// mask can use the channel number directly because 40 is a multiple of 8.
int BoardOf(int32_t channel) { return channel / kBoardChannels; }
int GroupOf(int32_t channel) { return channel % kBoardChannels / 8; }

// Whether channel c is one of the four boards' and there is data to show.
bool ChannelInside(int32_t channel)
{
    return channel >= 0 && channel < kBoards * kBoardChannels && CaptureData.Exists();
}

// The plane where data set 0 holds the channel's byte group, in the layout
// it is held in; nullptr outside the data and for a group it does not hold.
uint8_t *ChannelPlane(int32_t channel)
{
    // The channel is checked first, so that the board and group are worked out only for numbers
    // from 0 to 159.
    if (!ChannelInside(channel) || !GroupHasPlanes(kPatternDataSet, GroupOf(channel)))
        return nullptr;
    return CaptureData.Plane(BoardBytePlane(kPatternDataSet, BoardOf(channel), GroupOf(channel)), kPatternDataSet);
}

uint8_t ChannelMask(int32_t channel) { return static_cast<uint8_t>(1u << (channel % 8)); }

// What an edit wrote into the channel's byte group, samples [first, end),
// is data from then on: the views show it, as the boards are sent it.
void Edited(int32_t channel, int64_t first, int64_t end) { HoldEdited(kPatternDataSet, channel / 8, first, end); }

bool InRange(int32_t s) { return s >= 0 && s <= kPatternLastSample; }

// Moves the channel's bit (binary) or the whole byte (hex) of one sample;
// a source group that is not held (src nullptr) reads 0.
struct SampleMover {
    const uint8_t *src;
    uint8_t *dst;
    uint8_t srcMask, dstMask;
    bool binary;
    void operator()(int32_t from, int32_t to) const
    {
        // The source is read before the target is written, so src and dst may be the same plane.
        // The masks matter only in binary mode, where the other seven bits of the target byte are
        // kept.
        const uint8_t v = src ? src[from] : 0;
        if (!binary) {
            dst[to] = v;
        } else if (v & srcMask) {
            dst[to] = static_cast<uint8_t>(dst[to] | dstMask);
        } else {
            dst[to] = static_cast<uint8_t>(dst[to] & ~dstMask);
        }
    }
};

// The characters of a row as typed (UTF-8 sequences kept whole).
std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and stay with its first byte, so
        // an accented letter counts as one sample and does not shift those after it. The pieces
        // point into text, which must outlive them.
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}


bool ViewInside(const PatternView &view)
{
    // The offset may be any sample, not just a multiple of the row length, provided all five rows
    // fit. The row loops rely on this and do no bounds check of their own.
    return ChannelInside(view.channel) && view.offset >= 0 &&
           view.offset <= kPatternSamples - kPatternRows * PatternRowLength(view.binary);
}

} // namespace

int PatternRowLength(bool binary) { return binary ? 16 : 8; }

int32_t PatternOffsetMax(bool binary) { return kPatternSamples - kPatternRows * PatternRowLength(binary); }

int32_t PatternChannelStep(bool binary) { return binary ? 1 : 8; }

// LastRow lies 8 above the last channel. With LastRow 47 the binary maximum is channel 39 and the
// hex maximum is 32, the first channel of the group 32 to 39.
int32_t PatternChannelMax(bool binary) { return std::max<int32_t>(0, LastRow - (binary ? 8 : 15)); }

std::string PatternRowLabel(int32_t offset, int row, bool binary)
{
    // Added in 64 bits, so that no offset can overflow the sum.
    return std::to_string(static_cast<int64_t>(offset) + static_cast<int64_t>(row) * PatternRowLength(binary));
}

PatternRows PatternRowTexts(const PatternView &view)
{
    PatternRows rows;
    if (!ViewInside(view))
        return rows;
    static const char kHex[] = "0123456789ABCDEF";
    const uint8_t *plane = ChannelPlane(view.channel);
    const uint8_t mask = ChannelMask(view.channel);
    const int length = PatternRowLength(view.binary);
    int32_t s = view.offset;
    for (std::string &row : rows) {
        for (int k = 0; k < length; ++k, ++s) {
            // Past the view check, a null plane means the group is not held, and its samples read
            // as 0. The sample counter runs on from row to row.
            const uint8_t v = plane ? plane[s] : 0;
            if (view.binary) {
                row += (v & mask) ? '1' : '0';
            } else {
                row += kHex[v >> 4];
                row += kHex[v & 15];
            }
        }
    }
    return rows;
}

bool StorePatternRowTexts(const PatternView &view, const PatternRows &rows)
{
    uint8_t *plane = ChannelPlane(view.channel);
    if (!ViewInside(view) || !plane)
        return false;
    const uint8_t mask = ChannelMask(view.channel);
    const int width = view.binary ? 1 : 2;
    int32_t s = view.offset;
    for (const std::string &row : rows) {
        const std::vector<std::string_view> chars = Characters(row);
        // Sixteen characters in steps of one or two give 16 or 8 samples, the same as
        // PatternRowLength. The sample counter advances even where a row is too short, so later
        // rows keep their place. A hex row "A5F" stores A5, 0F and then six zeros.
        for (int i = 0; i <= 15; i += width, ++s) {
            std::string piece;
            for (int k = i; k < i + width && k < static_cast<int>(chars.size()); ++k)
                piece += chars[static_cast<std::size_t>(k)];
            if (!view.binary)
                plane[s] = PatternHexValue(piece);
            else if (piece == "0")
                plane[s] = static_cast<uint8_t>(plane[s] & ~mask);
            else
                plane[s] = static_cast<uint8_t>(plane[s] | mask);
        }
    }
    // The counter now stands one past the last sample written, which is the exclusive end Edited
    // expects.
    Edited(view.channel, view.offset, s);
    return true;
}

bool PatternChannelHeld(int32_t channel) { return ChannelPlane(channel) != nullptr; }

std::string PatternNotHeldText(int32_t channel)
{
    // Channel 50 gives first 48 and group 1 of the second board, so the text reads "Channels 48 to
    // 55 (board 2, D15-D8)".
    const int32_t first = channel / 8 * 8;
    const int k = GroupOf(channel);
    return "Channels " + std::to_string(first) + " to " + std::to_string(first + 7) + " (board " +
           std::to_string(BoardOf(channel) + 1) + ", D" + std::to_string(8 * k + 7) + "-D" + std::to_string(8 * k) +
           ") are not captured at the rate data set 0 was captured with, so they cannot be edited. "
           "A capture with a pod set to \"Pattern gen.\", with the external clock or at a slower rate keeps them.";
}

uint8_t PatternHexValue(std::string_view piece) { return static_cast<uint8_t>(LeadingHexValue(piece) & 0xFF); }

bool CopyPatternRange(int32_t channel, bool binary, int32_t start, int32_t last, int32_t to, int32_t loopTo)
{
    uint8_t *plane = ChannelPlane(channel);
    if (!plane || !InRange(start) || !InRange(last) || !InRange(to) || !InRange(loopTo))
        return false;
    const SampleMover move{plane, plane, ChannelMask(channel), ChannelMask(channel), binary};
    int32_t s = start;
    // With start 0, last 1, to 4 and loopTo 8, samples 4 to 8 receive samples 0, 1, 0, 1, 0. If to
    // is above loopTo, no sample is copied and the result is still true.
    for (int32_t d = to; d <= loopTo; ++d) {
        move(s, d);
        if (++s > last)
            s = start;
    }
    Edited(channel, to, static_cast<int64_t>(loopTo) + 1);
    return true;
}

bool MagnifyPattern(int32_t channel, bool binary)
{
    uint8_t *plane = ChannelPlane(channel);
    if (!plane)
        return false;
    const SampleMover move{plane, plane, ChannelMask(channel), ChannelMask(channel), binary};
    // Runs downwards so that each source sample is read before it is overwritten: i = 5 copies
    // sample 2 to 5 and 4, and sample 2 itself changes only at i = 3. Going upwards, sample 1
    // would already hold sample 0 when it is read. The old upper half is lost.
    for (int32_t i = kPatternLastSample; i >= 1; i -= 2) {
        move(i / 2, i);
        move(i / 2, i - 1);
    }
    Edited(channel, 0, static_cast<int64_t>(kPatternLastSample) + 1);
    return true;
}

bool CopyPatternChannel(int32_t from, int32_t to, bool binary, int32_t offset)
{
    const uint8_t *src = ChannelPlane(from);   // nullptr reads 0 when the group is not held
    uint8_t *dst = ChannelPlane(to);
    // A null source alone does not refuse the copy, since a group that is not held reads 0; the
    // source channel is therefore checked separately for being inside the data.
    if (!ChannelInside(from) || !dst || !InRange(offset))
        return false;
    const SampleMover move{src, dst, ChannelMask(from), ChannelMask(to), binary};
    int32_t d = offset;
    for (int32_t i = 0; i < kPatternSamples; ++i) {
        move(i, d);
        // The target wraps at the end: with offset 131070, sample 2 goes to sample 0.
        if (++d >= kPatternSamples)
            d = 0;
    }
    Edited(to, 0, kPatternSamples);
    return true;
}

namespace {

double ReadBoxNumber(std::string_view text)
{
    std::string compact;
    for (char c : text)
        if (c != ' ')
            compact += c;
    return Val(compact);
}

} // namespace

bool ReadPatternSample(std::string_view text, int32_t *sample)
{
    const double x = ReadBoxNumber(text);
    // Written as a negated test so that a NaN is refused as well, and made before rounding so that
    // huge values never reach the integer conversion. The second test is still needed: 131071.5
    // passes here but rounds to 131072, while -0.5 rounds to 0 and is accepted.
    if (!(x >= -0.5 && x <= kPatternLastSample + 0.5))
        return false;
    const int64_t r = RoundHalfEven(x);
    if (r < 0 || r > kPatternLastSample)
        return false;
    *sample = static_cast<int32_t>(r);
    return true;
}

bool LoopToBeyondRange(std::string_view text) { return ReadBoxNumber(text) >= kPatternSamples; }

} // namespace quintar
