// DrawLa: one display row of a timing view, either the trace of one channel
// or a bus group drawn as two lines that cross at every change of the group
// value, with the value written between them where there is room.
#include <algorithm>
#include <array>
#include <cstring>

#include "viewlib/quintargx.h"
#include "viewlib/samples.h"

namespace {

using namespace qgx;

// Pixels per sample (zoom 0..5) or samples per pixel (zoom 6..12).
constexpr int kZoomFactor[13] = {50, 20, 10, 5, 2, 1, 2, 5, 10, 20, 50, 100, 200};
constexpr int kLastMagnifiedZoom = 5;
constexpr int kMaxWidth = 2800;     // widest row: with the overrun and one step, 3,000 positions
constexpr int kGroupOverrun = 150;  // group rows are drawn this far past the width
constexpr int kMaxGroupSteps = 3072;

struct Pen {
    const QxDc *dc;
    int32_t y0;
    uint32_t color;
    void Pixel(int32_t x, int32_t y) const { dc->set_pixel(dc->self, x, y0 + y, color); }
    void MoveTo(int32_t x, int32_t y) const { dc->move_to(dc->self, x, y0 + y); }
    void LineTo(int32_t x, int32_t y) const { dc->line_to(dc->self, x, y0 + y); }
    void Text(int32_t x, int32_t y, const char *bytes, int32_t n) const {
        dc->text_out(dc->self, x, y0 + y, bytes, n);
    }
};

// ---------------------------------------------------------------------------
// Channel rows

// A stretch of one channel: samples read through `set` from the run at
// `start`, the channel being the bits of `mask`.
struct Channel {
    const DataSet *set;
    int64_t start;
    uint8_t mask;
    int64_t directFirst, directEnd;  // samples readable straight from memory

    bool Level(int64_t s) const { return (set->Sample(start, s) & mask) != 0; }
};

typedef uint64_t Lanes __attribute__((vector_size(16)));

template <class Word>
inline Word LoadWord(const uint8_t *p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// 0 or 1 when the bits of `mask` in the n bytes at p (n at most 201) all
// read that level, 2 when they differ. The bytes are folded into "any" (OR)
// and "all" (AND) without branching on the data; the first and the last
// word overlap the others, so nothing past p + n is read.
template <int n>
inline int ExamineDirect(const uint8_t *p, uint8_t mask) {
    const uint64_t rep = 0x0101010101010101ull * mask;
    uint64_t any, all;
    if constexpr (n >= 16) {
        const Lanes a = LoadWord<Lanes>(p), b = LoadWord<Lanes>(p + n - 16);
        Lanes anyv = a | b, allv = a & b;
        int i = 16;
        for (; i + 64 < n; i += 64) {
            const Lanes c = LoadWord<Lanes>(p + i), d = LoadWord<Lanes>(p + i + 16);
            const Lanes e = LoadWord<Lanes>(p + i + 32), f = LoadWord<Lanes>(p + i + 48);
            anyv |= (c | d) | (e | f);
            allv &= (c & d) & (e & f);
        }
        for (; i + 16 < n; i += 16) {
            const Lanes c = LoadWord<Lanes>(p + i);
            anyv |= c;
            allv &= c;
        }
        any = (anyv[0] | anyv[1]) & rep;
        all = (allv[0] & allv[1]) & rep;
    } else if constexpr (n >= 8) {
        const uint64_t a = LoadWord<uint64_t>(p), b = LoadWord<uint64_t>(p + n - 8);
        any = (a | b) & rep;
        all = (a & b) & rep;
    } else if constexpr (n >= 4) {
        const uint32_t a = LoadWord<uint32_t>(p), b = LoadWord<uint32_t>(p + n - 4);
        any = (a | b) & rep;
        all = ((a & b) & rep) | (rep << 32);
    } else {
        uint8_t o = 0, x = 0xFF;
        for (int i = 0; i < n; ++i) {
            o |= p[i];
            x &= p[i];
        }
        any = o & mask;
        all = (x & mask) ? rep : 0;
    }
    if (any != 0 && all != rep) return 2;
    return any != 0 ? 1 : 0;
}

// The same for samples s .. s + n - 1 of a channel, inside the data set or not.
int ExamineChecked(const Channel &ch, int64_t s, int n) {
    const bool first = ch.Level(s);
    for (int i = 1; i < n; ++i) {
        if (ch.Level(s + i) != first) return 2;
    }
    return first ? 1 : 0;
}

// g pixels per sample: a line at the two levels with a vertical stroke at the
// first pixel of every sample whose level differs from the one before.
// Pixel x shows step floor((x + g - shift) / g), that is sample
// firstSample - 1 + step; step k covers pixels (k - 1)g + shift to kg + shift - 1.
void DrawChannelMagnified(const Pen &pen, const Channel &ch, int64_t firstSample, int g,
                          int64_t shift, int width, int S) {
    const int64_t firstStep = FloorDiv(g - shift, g);
    int32_t level = ch.Level(firstSample - 1 + firstStep) ? S : 3 * S;
    pen.Pixel(0, level);
    pen.MoveTo(0, level);
    if (width > 0) {
        const int64_t lastStep = FloorDiv(width - 1 + g - shift, g);
        for (int64_t k = firstStep + 1; k <= lastStep; ++k) {
            const int32_t next = ch.Level(firstSample - 1 + k) ? S : 3 * S;
            if (next == level) continue;
            const auto x = static_cast<int32_t>((k - 1) * g + shift);
            pen.LineTo(x, level);
            pen.LineTo(x, next);
            level = next;
        }
    }
    pen.LineTo(width, level);
}

// g samples per pixel: pixel x examines the g + 1 samples from
// firstSample - 1 + x * g on; a change among them is a full-height stroke,
// otherwise a single pixel at the level. Every sample is read so that no
// change is lost.
template <int g>
void DrawChannelCompressed(const Pen &pen, const Channel &ch, int64_t firstSample, int width,
                           int S) {
    constexpr int n = g + 1;
    for (int x = 0; x < width; ++x) {
        const int64_t s = firstSample - 1 + static_cast<int64_t>(x) * g;
        const int r = (s >= ch.directFirst && s + n <= ch.directEnd)
                          ? ExamineDirect<n>(ch.set->base + ch.start + s, ch.mask)
                          : ExamineChecked(ch, s, n);
        if (r == 2) {
            pen.MoveTo(x, S);
            pen.LineTo(x, 3 * S + 1);  // the stroke includes y0 + 3S
        } else {
            pen.Pixel(x, r ? S : 3 * S);
        }
    }
}

void DrawChannelCompressed(const Pen &pen, const Channel &ch, int64_t firstSample, int g,
                           int width, int S) {
    switch (g) {  // one loop per zoom step, its run length known when compiled
        case 2: return DrawChannelCompressed<2>(pen, ch, firstSample, width, S);
        case 5: return DrawChannelCompressed<5>(pen, ch, firstSample, width, S);
        case 10: return DrawChannelCompressed<10>(pen, ch, firstSample, width, S);
        case 20: return DrawChannelCompressed<20>(pen, ch, firstSample, width, S);
        case 50: return DrawChannelCompressed<50>(pen, ch, firstSample, width, S);
        case 100: return DrawChannelCompressed<100>(pen, ch, firstSample, width, S);
        default: return DrawChannelCompressed<200>(pen, ch, firstSample, width, S);
    }
}

// ---------------------------------------------------------------------------
// Group rows

// Text of a group value in its base; 0 when the base writes none.
int GroupText(int base, int top, uint32_t value, const uint8_t *conditionBits,
              const uint8_t *mnemonicChars, char *out) {
    static const char kDigits[] = "0123456789ABCDEF";
    switch (base) {
        case 0: {  // hexadecimal, leading zeros
            const int n = top / 4 + 1;
            for (int i = 0; i < n; ++i) out[i] = kDigits[(value >> (4 * (n - 1 - i))) & 15u];
            return n;
        }
        case 1: {  // decimal, no leading zeros
            char tmp[12];
            int n = 0;
            do {
                tmp[n++] = kDigits[value % 10];
                value /= 10;
            } while (value != 0);
            for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
            return n;
        }
        case 2: {  // the low bytes as characters, most significant first
            const int n = top / 8 + 1;
            for (int i = 0; i < n; ++i) {
                out[i] = static_cast<char>((value >> (8 * (n - 1 - i))) & 255u);
            }
            return n;
        }
        case 3: {  // binary, leading zeros
            const int n = top + 1;
            for (int i = 0; i < n; ++i) out[i] = ((value >> (n - 1 - i)) & 1u) ? '1' : '0';
            return n;
        }
        case 4: case 5: case 6: case 7: {
            const int e = MatchMnemonic(conditionBits, base - 4, top, value);
            if (e < 0 || mnemonicChars == nullptr) return 0;
            std::memcpy(out, mnemonicChars + 2048 * (base - 4) + 8 * e, 8);
            return 8;
        }
        default:
            return 0;
    }
}

// A segment must be wider than this for its value text; -1: no texts.
int MinimumTextWidth(int base, int top) {
    switch (base) {
        case 0: return 7 * (top / 4 + 1);
        case 1: return 7 * (top / 4 + 2);
        case 2: return 7 * (top / 8 + 1);
        case 3: return 7 * (top + 1);
        case 4: case 5: case 6: case 7: return 56;
        default: return -1;
    }
}

struct GroupRow {
    int base;
    int top;
    const uint8_t *conditionBits;
    const uint8_t *mnemonicChars;
};

// Steps: one sample over g pixels (zoom 0..5) or one pixel per g samples
// (zoom 6..12); step k starts at pixel k * d and reads sample
// firstSample - 1 + k * (samples per step). Pixel x shows step
// floor((x + d - shift) / d), so step k covers pixels (k - 1)d + shift to
// kd + shift - 1. Every step a pixel of this row shows is taken from the
// row's own samples, up to the last pixel the lines read.
void DrawGroup(const Pen &pen, const GroupReader &reader, const GroupRow &row,
               int64_t firstSample, uint8_t zoom, int64_t shift, int width, int S) {
    const int g = kZoomFactor[zoom];
    const int d = zoom <= kLastMagnifiedZoom ? g : 1;
    const int64_t samplesPerStep = zoom <= kLastMagnifiedZoom ? 1 : g;
    const int lastX = width + kGroupOverrun - 1;
    const int64_t firstStep = FloorDiv(d - shift, d);
    const int64_t lastStep = FloorDiv(lastX + d - shift, d);

    // The toggle flips at every change of the value, starting from value 0
    // one step before the first step shown.
    const int64_t k0 = firstStep - 1;
    std::array<uint32_t, kMaxGroupSteps> value;
    std::array<uint8_t, kMaxGroupSteps> toggle;
    uint32_t previous = 0;
    uint8_t t = 0;
    for (int64_t k = k0; k <= lastStep; ++k) {
        const uint32_t v = reader.ValueAt(firstSample - 1 + k * samplesPerStep);
        t ^= v != previous;
        previous = v;
        value[k - k0] = v;
        toggle[k - k0] = t;
    }

    const int minWidth = MinimumTextWidth(row.base, row.top);
    for (int line = 0; line < 2; ++line) {
        // Line A lies at (2t + 1)S, line B at (3 - 2t)S.
        auto levelOf = [&](int64_t k) { return (2 * (toggle[k - k0] ^ line) + 1) * S; };
        int32_t level = levelOf(firstStep);
        pen.Pixel(0, level);
        pen.MoveTo(0, level);
        int32_t segmentStart = 0;
        int64_t segmentStep = firstStep;
        for (int64_t k = firstStep + 1; k <= lastStep; ++k) {
            const int32_t next = levelOf(k);
            if (next == level) continue;
            const auto x = static_cast<int32_t>((k - 1) * d + shift);
            pen.LineTo(x, level);
            pen.LineTo(x, next);
            level = next;
            // Line A writes the value of the segment that ends here; the
            // segment still running at the row's end gets none.
            if (line == 0 && minWidth >= 0 && x - segmentStart > minWidth) {
                char text[32];
                const int n = GroupText(row.base, row.top, value[segmentStep - k0],
                                        row.conditionBits, row.mnemonicChars, text);
                if (n > 0) pen.Text(segmentStart + 2, 2 * S - 6, text, n);
            }
            segmentStart = x;
            segmentStep = k;
        }
        pen.LineTo(lastX + 1, level);
    }
}

}  // namespace

extern "C" QUINTARGX_API void DrawLa(
    QxDc *dc, const uint8_t *plane, int32_t firstSample, int32_t bit, uint8_t zoom,
    const int32_t *bufferInfo, int8_t heightCode, uint32_t color, int16_t width, int16_t top,
    uint8_t layout, const uint8_t * /*modelCode*/, const int32_t * /*hardwareRecord*/,
    const uint8_t * /*stateBlock*/, const uint8_t *conditionBits,
    const int32_t * /*stateSymbol*/, const int32_t * /*stateColumnHidden*/,
    const int32_t *groupBase, const int32_t *groupTopBit, const int32_t *groupChannel,
    const uint8_t * /*stateValue*/, const uint8_t * /*stateBits*/, const uint8_t *rowCode,
    const uint8_t *mnemonicChars, const uint8_t *planes) {
    if (dc == nullptr || rowCode == nullptr) return;
    zoom = std::min<uint8_t>(zoom, 12);
    const int w = std::clamp<int>(width, 0, kMaxWidth);
    const int S = heightCode + 6;
    const int64_t shift = bufferInfo != nullptr ? bufferInfo[3] : 0;
    const Pen pen{dc, top, color};
    DataSet set{planes};

    if (*rowCode < kGroupCount) {
        const int grp = *rowCode;
        const GroupMembers members = ResolveGroup(groupTopBit, groupChannel, grp, layout);
        const GroupReader reader(set, members);
        const GroupRow row{groupBase != nullptr ? groupBase[grp] : -1, members.top,
                           conditionBits, mnemonicChars};
        DrawGroup(pen, reader, row, firstSample, zoom, shift, w, S);
        return;
    }

    Channel ch{&set, set.OffsetOf(plane),
               static_cast<uint8_t>(bit >= 0 && bit < 8 ? 1u << bit : 0u), 0, 0};
    set.DirectRange(ch.start, ch.directFirst, ch.directEnd);
    const int g = kZoomFactor[zoom];
    if (zoom <= kLastMagnifiedZoom) {
        DrawChannelMagnified(pen, ch, firstSample, g, shift, w, S);
    } else {
        DrawChannelCompressed(pen, ch, firstSample, g, w, S);
    }
}
