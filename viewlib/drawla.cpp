// DrawLa: one display row of a timing view, either the trace of one channel
// or a bus group drawn as two lines that cross at every change of the group
// value, with the value written between them where there is room.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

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

// The drawing calls of one row. The context's callbacks are taken once per
// row and the pen is passed by value, so that loops keep them in registers
// across the calls. Pixel, MoveTo, LineTo and Text count y from the row's
// top; the callbacks themselves take the surface's y.
struct Pen {
    void *self;
    void (*setPixel)(void *, int32_t, int32_t, uint32_t);
    void (*moveTo)(void *, int32_t, int32_t);
    void (*lineTo)(void *, int32_t, int32_t);
    void (*textOut)(void *, int32_t, int32_t, const char *, int32_t);
    int32_t y0;
    uint32_t color;

    Pen(const QxDc &dc, int32_t top, uint32_t c)
        : self(dc.self), setPixel(dc.set_pixel), moveTo(dc.move_to), lineTo(dc.line_to),
          textOut(dc.text_out), y0(top), color(c) {}
    void Pixel(int32_t x, int32_t y) const { setPixel(self, x, y0 + y, color); }
    void MoveTo(int32_t x, int32_t y) const { moveTo(self, x, y0 + y); }
    void LineTo(int32_t x, int32_t y) const { lineTo(self, x, y0 + y); }
    void Text(int32_t x, int32_t y, const char *bytes, int32_t n) const {
        textOut(self, x, y0 + y, bytes, n);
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

// Word-wide reads of sample bytes. A channel is one bit of every byte: `rep`
// holds it in each of a word's eight bytes, and a level is compared as 0 or
// rep. Wider reads use a 16-byte vector of two such words.
constexpr uint64_t kEveryByte = 0x0101010101010101ull;
typedef uint64_t Lanes __attribute__((vector_size(16)));

template <class Word>
inline Word LoadWord(const uint8_t *p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Index of the first byte, in memory order, that is not zero in d (d != 0).
inline int FirstByte(uint64_t d) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(d) >> 3;
    else return std::countl_zero(d) >> 3;
}

// 0 or 1 when the bits of `mask` in the n bytes at p (n at most 201) all
// read that level, 2 when they differ. The bytes are folded into "any" (OR)
// and "all" (AND) without branching on the data; the first and the last
// word overlap the others, so nothing past p + n is read.
template <int n>
inline int ExamineDirect(const uint8_t *p, uint8_t mask) {
    const uint64_t rep = kEveryByte * mask;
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
void DrawChannelMagnified(Pen pen, const Channel &ch, int64_t firstSample, int g,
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

// The first byte in [p, end) whose bit of `rep` differs from level kHigh,
// or end: the quiet stretches of short pixels, which span many pixels. A
// change close by is found in the first words; a long stretch is read in
// aligned blocks of 128 bytes, each folded into one vector (AND while the
// level is 1, OR while it is 0) and tested once.
template <bool kHigh>
const uint8_t *FindChange(const uint8_t *p, const uint8_t *end, uint64_t rep) {
    constexpr int kBlock = 128;
    const uint64_t level = kHigh ? rep : 0;
    if (end - p >= 16) {
        if (const uint64_t d = (LoadWord<uint64_t>(p) ^ level) & rep) return p + FirstByte(d);
        if (const uint64_t d = (LoadWord<uint64_t>(p + 8) ^ level) & rep) {
            return p + 8 + FirstByte(d);
        }
        // On from the next 16-byte boundary: the bytes before it were just tested.
        p += 16 - (reinterpret_cast<uintptr_t>(p) & 15);
        while (end - p >= kBlock) {
            const auto *a = static_cast<const uint8_t *>(__builtin_assume_aligned(p, 16));
            Lanes f[4];
            for (int j = 0; j < 4; ++j) f[j] = LoadWord<Lanes>(a + 16 * j);
            for (int j = 0; j < 4; ++j) {
                f[j] = kHigh ? f[j] & LoadWord<Lanes>(a + 64 + 16 * j)
                             : f[j] | LoadWord<Lanes>(a + 64 + 16 * j);
            }
            const Lanes v = kHigh ? (f[0] & f[1]) & (f[2] & f[3]) : (f[0] | f[1]) | (f[2] | f[3]);
            const uint64_t w = kHigh ? v[0] & v[1] : v[0] | v[1];
            if (((w ^ level) & rep) != 0) break;  // the word scan below finds it
            p += kBlock;
        }
    }
    for (; end - p >= 8; p += 8) {
        if (const uint64_t d = (LoadWord<uint64_t>(p) ^ level) & rep) return p + FirstByte(d);
    }
    for (; p < end; ++p) {
        if (((*p ^ level) & rep & 0xFF) != 0) return p;
    }
    return end;
}

// Whether the m bytes at q (m at least 16) all hold level kHigh in the bits
// of rep: the bytes are folded into two vectors (AND when the level is 1,
// OR when it is 0), the last load overlapping the others.
template <bool kHigh, int m>
inline bool AllAt(const uint8_t *q, uint64_t rep) {
    static_assert(m >= 16);
    auto fold = [](Lanes a, Lanes b) { return kHigh ? a & b : a | b; };
    Lanes f0 = LoadWord<Lanes>(q), f1 = LoadWord<Lanes>(q + m - 16);
    int i = 16;
    for (; i + 32 < m; i += 32) {
        f0 = fold(f0, LoadWord<Lanes>(q + i));
        f1 = fold(f1, LoadWord<Lanes>(q + i + 16));
    }
    if (i + 16 < m) f0 = fold(f0, LoadWord<Lanes>(q + i));
    const Lanes f = fold(f0, f1);
    const uint64_t w = kHigh ? f[0] & f[1] : f[0] | f[1];
    return ((w ^ (kHigh ? rep : 0)) & rep) == 0;
}

// Pixels that cover this many samples or more run quiet stretches pixel by
// pixel (QuietRun), fewer run them by FindChange.
constexpr int kLongPixel = 50;

// A quiet stretch from pixel x of the row's direct pixels [xa, xb), pixel x
// being at level kHigh (drawn at y): pixel x is drawn, then every next pixel
// whose samples after its first (the one before's last) all hold the level.
// The tests of one pixel are independent of the drawing calls before them,
// so the two overlap. Returns the first pixel that holds a change, or xb.
template <bool kHigh, int g>
int QuietRun(Pen pen, const uint8_t *row, int64_t xa, int64_t xb, int x, uint64_t rep, int32_t y) {
    do {
        pen.Pixel(x, y);
        ++x;
    } while (x < xb && AllAt<kHigh, g>(row + (x - xa) * g + 1, rep));
    return x;
}

// g samples per pixel: pixel x examines the g + 1 samples from
// firstSample - 1 + x * g on; a change among them is a full-height stroke,
// otherwise a single pixel at the level. Neighbouring pixels share their
// boundary sample, so a pixel whose samples all hold one level passes that
// level on to the next pixel's first sample. A pixel is examined whole
// unless a change shows in its first 16 samples; when it holds none, a
// quiet stretch follows at its level, tested against that level alone up
// to the pixel that holds the next change. Every sample a pixel examines is
// read, except those after a change already found in the same pixel.
template <int g>
void DrawChannelCompressed(Pen pen, const Channel &ch, int64_t firstSample, int width,
                           int S) {
    constexpr int n = g + 1;
    const int64_t s0 = firstSample - 1;  // the first sample pixel 0 examines
    auto checked = [&](int x) {
        const int r = ExamineChecked(ch, s0 + static_cast<int64_t>(x) * g, n);
        if (r == 2) {
            pen.MoveTo(x, S);
            pen.LineTo(x, 3 * S + 1);  // the stroke includes y0 + 3S
        } else {
            pen.Pixel(x, r ? S : 3 * S);
        }
    };
    // Pixels [xa, xb) read all their samples straight from memory.
    const int64_t xa = std::clamp<int64_t>(-FloorDiv(s0 - ch.directFirst, g), 0, width);
    const int64_t xb = std::clamp<int64_t>(FloorDiv(ch.directEnd - 1 - g - s0, g) + 1, xa, width);
    int x = 0;
    for (; x < xa; ++x) checked(x);
    if (xa < xb) {
        const uint8_t *row = ch.set->base + (ch.start + s0 + xa * g);  // pixel xa's first sample
        const uint8_t *end = row + (xb - xa) * g + 1;                   // past pixel xb - 1's last
        const uint64_t rep = kEveryByte * ch.mask;
        while (x < xb) {
            const uint8_t *p = row + (x - xa) * g;
            if constexpr (n >= 16) {  // a busy channel changes within the first 16 samples
                const uint64_t first = (*p & ch.mask) ? rep : 0;
                const uint64_t head = LoadWord<uint64_t>(p) ^ first;
                if (((head | (LoadWord<uint64_t>(p + 8) ^ first)) & rep) != 0) {
                    pen.MoveTo(x, S);
                    pen.LineTo(x, 3 * S + 1);
                    ++x;
                    continue;
                }
            }
            const int r = ExamineDirect<n>(p, ch.mask);
            if (r != 2) {  // a quiet stretch at level r, up to the pixel of the next change
                if constexpr (g >= kLongPixel) {
                    x = r ? QuietRun<true, g>(pen, row, xa, xb, x, rep, S)
                          : QuietRun<false, g>(pen, row, xa, xb, x, rep, 3 * S);
                    if (x == xb) break;
                } else {  // short pixels: scan on to the next sample of the other level
                    const uint8_t *c = r ? FindChange<true>(p + n, end, rep)
                                         : FindChange<false>(p + n, end, rep);
                    const int32_t level = r ? S : 3 * S;
                    const auto stop = static_cast<int>(c == end ? xb : xa + (c - 1 - row) / g);
                    for (; x < stop; ++x) pen.Pixel(x, level);
                    if (c == end) break;
                }
            }
            pen.MoveTo(x, S);
            pen.LineTo(x, 3 * S + 1);
            ++x;
        }
    }
    for (x = static_cast<int>(xb); x < width; ++x) checked(x);
}

void DrawChannelCompressed(Pen pen, const Channel &ch, int64_t firstSample, int g,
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
void DrawGroup(Pen pen, const GroupReader &reader, const GroupRow &row,
               int64_t firstSample, uint8_t zoom, int64_t shift, int width, int S) {
    const int g = kZoomFactor[zoom];
    const int d = zoom <= kLastMagnifiedZoom ? g : 1;
    const int64_t samplesPerStep = zoom <= kLastMagnifiedZoom ? 1 : g;
    const int lastX = width + kGroupOverrun - 1;
    const int64_t firstStep = FloorDiv(d - shift, d);
    const int64_t lastStep = FloorDiv(lastX + d - shift, d);

    // The toggle flips at every change of the value, starting from value 0
    // one step before the first step shown. Both lines cross at the same
    // pixels, those of the steps whose value differs from the step before.
    // Line A is drawn while the values are read, one per step, and keeps the
    // crossings for line B.
    auto sampleOf = [&](int64_t k) { return firstSample - 1 + k * samplesPerStep; };
    const uint32_t before = reader.ValueAt(sampleOf(firstStep - 1));
    uint32_t previous = reader.ValueAt(sampleOf(firstStep));
    const int toggle = (before != 0) ^ (previous != before);  // at the first step shown

    // Line A lies at y0 + (2t + 1)S, line B at y0 + (3 - 2t)S; every change
    // swaps them.
    const int32_t yA = pen.y0 + (2 * toggle + 1) * S;
    const int32_t ySum = 2 * pen.y0 + 4 * S;  // of the two levels
    const int minWidth = MinimumTextWidth(row.base, row.top);
    const int32_t textWidth = minWidth >= 0 ? minWidth : std::numeric_limits<int32_t>::max();
    std::array<uint16_t, kMaxGroupSteps> crossing;
    int crossings = 0;
    int32_t y = yA;
    pen.setPixel(pen.self, 0, y, pen.color);
    pen.moveTo(pen.self, 0, y);
    int32_t segmentStart = 0;
    const auto steps = static_cast<int>(lastStep - firstStep);
    // Step firstStep + i starts at pixel (firstStep + i - 1)d + shift, in 1..lastX.
    auto x = static_cast<int32_t>(firstStep * d + shift);
    std::array<uint32_t, 64> value;  // a few steps' values read ahead
    for (int i = 1; i <= steps; i += static_cast<int>(value.size())) {
        const int n = std::min(static_cast<int>(value.size()), steps + 1 - i);
        reader.ValuesAt(sampleOf(firstStep + i), samplesPerStep, n, value.data());
        for (int j = 0; j < n; ++j, x += d) {
            if (value[j] == previous) continue;
            pen.lineTo(pen.self, x, y);
            y = ySum - y;
            pen.lineTo(pen.self, x, y);
            // Line A writes the value of the segment that ends here; the
            // segment still running at the row's end gets none.
            if (x - segmentStart > textWidth) [[unlikely]] {
                char text[32];
                const int len = GroupText(row.base, row.top, previous, row.conditionBits,
                                          row.mnemonicChars, text);
                if (len > 0) pen.Text(segmentStart + 2, 2 * S - 6, text, len);
            }
            segmentStart = x;
            crossing[crossings++] = static_cast<uint16_t>(x);
            previous = value[j];
        }
    }
    pen.lineTo(pen.self, lastX + 1, y);

    y = ySum - yA;
    pen.setPixel(pen.self, 0, y, pen.color);
    pen.moveTo(pen.self, 0, y);
    for (int c = 0; c < crossings; ++c) {
        pen.lineTo(pen.self, crossing[c], y);
        y = ySum - y;
        pen.lineTo(pen.self, crossing[c], y);
    }
    pen.lineTo(pen.self, lastX + 1, y);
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
    const Pen pen(*dc, top, color);
    DataSet set{planes, layout};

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
