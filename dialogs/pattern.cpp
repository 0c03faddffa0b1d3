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

// Plane of data set 0 that holds channel c, or nullptr when there is none.
uint8_t *ChannelPlane(int32_t channel)
{
    if (channel < 0 || channel >= 8 * kPlaneCount || !CaptureData.Exists())
        return nullptr;
    return CaptureData.Plane(channel / 8, kPatternDataSet);
}

uint8_t ChannelMask(int32_t channel) { return static_cast<uint8_t>(1u << (channel % 8)); }

bool InRange(int32_t s) { return s >= 0 && s <= kPatternLastSample; }

// Moves the channel's bit (binary) or the whole byte (hex) of one sample.
struct SampleMover {
    const uint8_t *src;
    uint8_t *dst;
    uint8_t srcMask, dstMask;
    bool binary;
    void operator()(int32_t from, int32_t to) const
    {
        if (!binary) {
            dst[to] = src[from];
        } else if (src[from] & srcMask) {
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
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}


bool ViewInside(const PatternView &view)
{
    return ChannelPlane(view.channel) != nullptr && view.offset >= 0 &&
           view.offset <= kPatternSamples - kPatternRows * PatternRowLength(view.binary);
}

} // namespace

int PatternRowLength(bool binary) { return binary ? 16 : 8; }

int32_t PatternOffsetMax(bool binary) { return kPatternSamples - kPatternRows * PatternRowLength(binary); }

int32_t PatternChannelStep(bool binary) { return binary ? 1 : 8; }

int32_t PatternChannelMax(bool binary) { return std::max<int32_t>(0, LastRow - (binary ? 8 : 15)); }

std::string PatternRowLabel(int32_t offset, int row, bool binary)
{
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
            const uint8_t v = plane[s];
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

void StorePatternRowTexts(const PatternView &view, const PatternRows &rows)
{
    if (!ViewInside(view))
        return;
    uint8_t *plane = ChannelPlane(view.channel);
    const uint8_t mask = ChannelMask(view.channel);
    const int width = view.binary ? 1 : 2;
    int32_t s = view.offset;
    for (const std::string &row : rows) {
        const std::vector<std::string_view> chars = Characters(row);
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
}

uint8_t PatternHexValue(std::string_view piece) { return static_cast<uint8_t>(LeadingHexValue(piece) & 0xFF); }

bool CopyPatternRange(int32_t channel, bool binary, int32_t start, int32_t last, int32_t to, int32_t loopTo)
{
    uint8_t *plane = ChannelPlane(channel);
    if (!plane || !InRange(start) || !InRange(last) || !InRange(to) || !InRange(loopTo))
        return false;
    const SampleMover move{plane, plane, ChannelMask(channel), ChannelMask(channel), binary};
    int32_t s = start;
    for (int32_t d = to; d <= loopTo; ++d) {
        move(s, d);
        if (++s > last)
            s = start;
    }
    return true;
}

bool MagnifyPattern(int32_t channel, bool binary)
{
    uint8_t *plane = ChannelPlane(channel);
    if (!plane)
        return false;
    const SampleMover move{plane, plane, ChannelMask(channel), ChannelMask(channel), binary};
    for (int32_t i = kPatternLastSample; i >= 1; i -= 2) {
        move(i / 2, i);
        move(i / 2, i - 1);
    }
    return true;
}

bool CopyPatternChannel(int32_t from, int32_t to, bool binary, int32_t offset)
{
    const uint8_t *src = ChannelPlane(from);
    uint8_t *dst = ChannelPlane(to);
    if (!src || !dst || !InRange(offset))
        return false;
    const SampleMover move{src, dst, ChannelMask(from), ChannelMask(to), binary};
    int32_t d = offset;
    for (int32_t i = 0; i < kPatternSamples; ++i) {
        move(i, d);
        if (++d >= kPatternSamples)
            d = 0;
    }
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
