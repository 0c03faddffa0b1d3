// Waveform display and measurement for the oscilloscope boards: 8-bit
// traces (0 to 255, larger values lower on the screen) drawn across an
// 851-column window, zoomed traces, the X-Y figure, the grid, the display
// buffer, smoothing and the measurement of one trace. Nothing is kept
// between calls.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "viewlib/quintargx.h"

namespace {

// Drawing goes through the callbacks of a QxDc, while the other functions fill buffers or a record
// that the caller owns. Drawzoom stretches or compresses samples into a work area per channel in
// the zoom buffer and draws from there. DrawXY plots two of those areas against each other, so
// they must be filled before it runs. Filter rewrites samples in place, so a draw or measurement
// made afterwards sees the smoothed trace. No function is told the size of its sample buffer, so
// callers must supply every sample the loops reach, including those just past the window.
constexpr int kLastColumn = 850;             // columns 0..850
// Channel c owns bytes 2000 * c to 2000 * c + 1999. The maximum area follows at 8000, so the zoom
// buffer needs 10000 bytes.
constexpr int kZoomArea = 2000;              // bytes per work area of the zoom buffer
constexpr int kMaxArea = 4 * kZoomArea;      // the maximum area of a compressed trace
// Must stay above the largest magnification, 50: with no shift the last column's line reads
// position w + 50, and positions up to w + 51 are built.
constexpr int kMagnifyLead = 52;             // positions built past the width when magnifying
constexpr int kZoomFactor[13] = {50, 20, 10, 5, 2, 1, 2, 5, 10, 20, 50, 100, 200};
constexpr int kDisplayRow = 1024;
// Eight logic rows of 1024 bytes fill 8192 bytes, so the first block ends exactly where the second
// starts. Only the first 851 bytes of a row are written.
constexpr int kLogicRows1 = 8192;
constexpr int kLogicRows2 = 16384;

// Models with four analogue channels and two logic streams.
bool FourChannels(uint8_t model) { return model == 29 || model == 35 || model == 39 || model == 43; }

void Line(QxDc *dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    dc->move_to(dc->self, x0, y0);
    dc->line_to(dc->self, x1, y1);
}

void DisplayRow(const uint8_t *src, uint8_t *row) {
    for (int x = 0; x <= kLastColumn; ++x) row[x] = src[x];
}

void LogicRows(const uint8_t *src, uint8_t *rows) {
    for (int x = 0; x <= kLastColumn; ++x) {
        // A set bit gives 0 and a clear bit 12, so high levels lie higher on the screen. Byte 5
        // puts 0 in rows 0 and 2 and 12 in the other six.
        for (int j = 0; j < 8; ++j) rows[kDisplayRow * j + x] = ((src[x] >> j) & 1) != 0 ? 0 : 12;
    }
}

// The first sample of channel `channel` in a zoomed draw.
const uint8_t *ZoomSource(const uint8_t *base, uint8_t channel, const int32_t *offsets, int32_t extra) {
    // Channels 0 and 1 share the first offset. Element 3 is no channel's offset: Drawzoom uses it
    // as the shift of a magnified trace.
    const int32_t element = channel <= 1 ? 0 : channel == 2 ? 1 : 2;
    return base + extra + offsets[element];
}

}  // namespace

extern "C" QUINTARGX_API void SetPixeltest(QxDc *dc, const uint8_t *buffer, int32_t start, uint32_t color) {
    if (dc == nullptr || buffer == nullptr) return;
    for (int x = 0; x <= kLastColumn; ++x) dc->set_pixel(dc->self, x, buffer[start + x], color);
}

extern "C" QUINTARGX_API void linedraw(QxDc *dc, const uint8_t *buffer, int32_t start) {
    if (dc == nullptr || buffer == nullptr) return;
    for (int i = 0; i <= kLastColumn; ++i) {
        const int a = buffer[start + i];
        // At the last column this reads one sample past the window, so 852 samples are needed from
        // start on.
        const int b = buffer[start + i + 1];
        // A clipped sample, or a step the pixels already join.
        if (a <= 2 || a >= 253 || std::abs(a - b) <= 1) continue;
        // A rising value starts one row further on, as the pixel at a belongs to the previous
        // column: 100 to 104 draws from 101 to 104.
        Line(dc, i + 1, a < b ? a + 1 : a, i + 1, b);
    }
}

extern "C" QUINTARGX_API void linedrawlogic(int32_t top, QxDc *dc, const uint8_t *buffer, int32_t start) {
    if (dc == nullptr || buffer == nullptr) return;
    const uint8_t *s = buffer + start;
    dc->move_to(dc->self, 1, top + s[0]);
    for (int i = 0; i <= kLastColumn; ++i) {
        // Only changes produce lines, so a level held for many columns becomes one horizontal
        // line, drawn when it ends, followed by the vertical step.
        if (s[i] != s[i + 1]) {
            dc->line_to(dc->self, i + 1, top + s[i]);
            dc->line_to(dc->self, i + 1, top + s[i + 1]);
        } else if (i == kLastColumn) {
            // Without a change at the last column, the level still pending has to be drawn out to
            // the right edge.
            dc->line_to(dc->self, kLastColumn + 1, top + s[kLastColumn]);
        }
    }
}

extern "C" QUINTARGX_API void buffer2display(const uint8_t *base, uint8_t model, int32_t channel1,
                                             int32_t channel2, int32_t channel3, int32_t channel4,
                                             int32_t logic1, int32_t logic2, uint8_t *display,
                                             const int32_t *startPosition) {
    if (base == nullptr || display == nullptr || startPosition == nullptr) return;
    const int32_t s = *startPosition;
    DisplayRow(base + channel1 + s, display);
    DisplayRow(base + channel2 + s, display + kDisplayRow);
    LogicRows(base + logic1 + s, display + kLogicRows1);
    // For other models the rows of channels 3 and 4 and the second logic block keep their previous
    // contents.
    if (FourChannels(model)) {
        DisplayRow(base + channel3 + s, display + 2 * kDisplayRow);
        DisplayRow(base + channel4 + s, display + 3 * kDisplayRow);
        LogicRows(base + logic2 + s, display + kLogicRows2);
    }
}

extern "C" QUINTARGX_API void Grid(QxDc *dc, uint32_t color, int16_t width) {
    if (dc == nullptr || width < 0) return;
    for (int r = 0; r <= 10; ++r) {
        // Horizontal dotted lines lie at y = 3, 28 and so on to 253. The division drops a partial
        // step, so width 857 ends at x = 850.
        for (int x = 10; x <= 10 * (width / 10); x += 10) dc->set_pixel(dc->self, x, 3 + 25 * r, color);
    }
    for (int c = 0; c <= width / 50; ++c) {
        for (int k = 0; k <= 48; ++k) dc->set_pixel(dc->self, 50 * c, 8 + 5 * k, color);
    }
}

extern "C" QUINTARGX_API void Drawzoom(uint8_t channel, QxDc *dc, const uint8_t *base, uint8_t *zoom,
                                       uint8_t zoomIndex, const int32_t *offsets, int32_t extra,
                                       uint32_t color, uint8_t lineFlag, int16_t width) {
    if (dc == nullptr || base == nullptr || zoom == nullptr || offsets == nullptr || width < 0) return;
    channel &= 3;
    const uint8_t *src = ZoomSource(base, channel, offsets, extra);
    uint8_t *line = zoom + kZoomArea * channel;
    // All channels share this area, so a compressed draw overwrites the maxima of the one before.
    // The minima stay in the channel's own area.
    uint8_t *high = zoom + kMaxArea;
    // Above index 12 the line flag doubles as the compression factor. The lower limit of 1 keeps
    // the columns advancing through the samples when the flag is 0.
    const int n = zoomIndex <= 12 ? kZoomFactor[zoomIndex] : std::max<int>(lineFlag, 1);
    int w = width;

    if (zoomIndex == 5) {
        // 1:1. The work area holds width + 1 samples.
        w = std::min(w, kZoomArea - 1);
        for (int x = 0; x <= w; ++x) line[x] = src[x];
        for (int x = 0; x < w; ++x) dc->set_pixel(dc->self, x, line[x], color);
        if (lineFlag != 0) {
            for (int x = 1; x <= w; ++x) Line(dc, x, line[x - 1], x, line[x]);
        }
        return;
    }

    if (zoomIndex < 5) {
        // Magnified n times: each sample pair is joined by n - 1 steps.
        w = std::min(w, kZoomArea - kMagnifyLead);
        const int built = w + kMagnifyLead;
        for (int j = 0, k = 0; k < built; ++j, k += n) {
            const int p = src[j];
            const int q = src[j + 1];
            line[k] = static_cast<uint8_t>(p);
            // The division truncates towards zero: from 100 to 103 with n = 5 the positions hold
            // 100, 100, 101, 101, 102, and the next sample supplies 103.
            for (int m = 1; m < n && k + m < built; ++m) line[k + m] = static_cast<uint8_t>(p + m * (q - p) / n);
        }
        const int shift = offsets[3];
        // Positions outside the built part of the work line are not drawn.
        auto inside = [&](int at) { return at >= 0 && at < built; };
        for (int x = 0; x < w; ++x) {
            // Column 0 starts at the second sample when the shift is 0. A positive shift moves the
            // trace right: with n = 5 and shift 2, that sample, at position 5, appears in column
            // 2.
            const int at = x + n - shift;
            if (inside(at)) dc->set_pixel(dc->self, x, line[at], color);
            if (lineFlag != 0 && inside(at) && inside(at + 1)) Line(dc, x + 1, line[at], x + 1, line[at + 1]);
        }
        return;
    }

    // Compressed n times: each column spans the minimum to the maximum of
    // its n samples.
    w = std::min(w, kZoomArea - 1);
    for (int x = 0; x <= w; ++x) {
        const uint8_t *col = src + static_cast<int64_t>(x) * n;
        const auto [lo, hi] = std::minmax_element(col, col + n);
        line[x] = *lo;
        high[x] = *hi;
    }
    for (int x = 0; x < w; ++x) {
        for (int y = line[x]; y <= high[x]; ++y) dc->set_pixel(dc->self, x, y, color);
    }
    if (lineFlag != 0) {
        for (int x = 1; x <= w; ++x) {
            // Joins the facing ends of separate columns: 100..120 followed by 60..80 draws from
            // 100 to 80, and the reverse order draws from 80 to 100.
            if (line[x - 1] > high[x]) {
                Line(dc, x, line[x - 1], x, high[x]);
            } else {
                Line(dc, x, high[x - 1], x, line[x]);
            }
        }
    }
}

extern "C" QUINTARGX_API void DrawXY(QxDc *dc, const uint8_t *channels, const uint8_t *zoom,
                                     const int32_t *offsets, uint32_t color) {
    if (dc == nullptr || channels == nullptr || zoom == nullptr || offsets == nullptr) return;
    const int cx = channels[0] & 3;
    const int cy = channels[1] & 3;
    const uint8_t *xs = zoom + kZoomArea * cx;
    const uint8_t *ys = zoom + kZoomArea * cy;
    // Only the low 16 bits count, taken as signed, so 0xFFFF means -1. The offsets are indexed by
    // channel number here, unlike in Drawzoom.
    const int ox = static_cast<int16_t>(offsets[cx] & 0xFFFF);
    const int oy = static_cast<int16_t>(offsets[cy] & 0xFFFF);
    for (int j = 0; j < 512; ++j) {
        // A sample equal to its offset lands on the centre, 128. Larger x samples move the point
        // left, larger y samples move it down.
        const int x = ox - xs[j] + 128;
        const int y = ys[j] - oy + 128;
        dc->set_pixel(dc->self, x, y, color);
        if (j == 0) dc->move_to(dc->self, x, y);
        dc->line_to(dc->self, x, y);
    }
}

extern "C" QUINTARGX_API void Filter(uint8_t *buffer1, uint8_t *buffer2, uint8_t *buffer3, uint8_t *buffer4,
                                     int32_t length, uint8_t model) {
    // (1, 2, 1) / 4, in place and in order: element i is already smoothed
    // when element i + 1 is.
    auto smooth = [length](uint8_t *b) {
        if (b == nullptr) return;
        // Element 0 is never changed, and the last step reads b[length + 1], so the buffer needs
        // length + 2 bytes. For 0, 100, 100, 100 the second becomes 75 and the third (75 + 200 +
        // 100) / 4 = 93.
        for (int32_t i = 0; i < length; ++i) b[i + 1] = static_cast<uint8_t>((b[i] + 2 * b[i + 1] + b[i + 2]) / 4);
    };
    smooth(buffer1);
    smooth(buffer2);
    if (FourChannels(model)) {
        smooth(buffer3);
        smooth(buffer4);
    }
}

extern "C" QUINTARGX_API void TestAd(const uint8_t *buffer, int32_t start, int16_t reference, uint8_t threshold,
                                     int16_t *record, int32_t length) {
    if (buffer == nullptr || record == nullptr || length <= 0) return;
    const uint8_t *s = buffer + start;
    const int32_t L = length;
    const int r = reference;
    const int d = threshold;

    int lo = 255, hi = 0;
    int64_t sum = 0, distance = 0;
    for (int32_t i = 0; i < L; ++i) {
        lo = std::min<int>(lo, s[i]);
        hi = std::max<int>(hi, s[i]);
        sum += s[i];
        distance += std::abs(s[i] - r);
    }
    const int pp = hi - lo;
    // Small samples lie high on the screen, so subtracting from 255 turns the minimum into the
    // highest level. The midpoint in record[12] is not inverted.
    record[0] = static_cast<int16_t>(255 - lo);
    record[1] = static_cast<int16_t>(255 - hi);
    record[2] = static_cast<int16_t>(255 - sum / L);
    record[3] = static_cast<int16_t>(pp);
    record[4] = static_cast<int16_t>(distance / L);
    record[12] = static_cast<int16_t>((hi + lo) / 2);
    // With so little swing the timing fields, record[5] to record[10], are left as the caller
    // passed them.
    if (pp <= 10) return;

    // Period: skip the phase the trace starts in, then count the next two.
    {
        int32_t i = 0;
        const bool startsHigh = s[0] > d;
        auto run = [&](bool above) {
            int32_t n = 0;
            while (i < L && (s[i] > d) == above) {
                ++i;
                ++n;
            }
            return i < L ? n : 0;   // a phase cut by the end counts 0
        };
        // The calls share i, so their order matters. With 3 samples above the threshold, 4 not
        // above and 5 above, the first run is dropped and the others give 4 and 5, a period of 9.
        run(startsHigh);
        const int32_t first = run(!startsHigh);
        const int32_t second = run(startsHigh);
        const int32_t low = startsHigh ? first : second;
        const int32_t high = startsHigh ? second : first;
        record[8] = static_cast<int16_t>(low);
        record[9] = static_cast<int16_t>(high);
        if (low != 0 && high != 0) {
            const int32_t period = low + high;
            record[10] = static_cast<int16_t>(period);
            int64_t dist = 0;
            // After the third run i stands just past the second counted phase, so the period
            // before it covers exactly the two counted phases.
            for (int32_t k = i - period; k < i; ++k) dist += std::abs(s[k] - r);
            record[5] = static_cast<int16_t>(dist / period);
        } else {
            record[10] = 0;
            record[5] = -1;
        }
    }

    // Edges between the 10 % and 90 % levels.
    {
        // For samples between 50 and 150 the levels are 60 and 140.
        const int low = lo + pp / 10;
        const int high = hi - pp / 10;
        int32_t i = 0;
        auto wait = [&](auto until) {
            while (i < L && !until(s[i])) ++i;
            return i < L;
        };
        // Counts from the current position up to, but not including, the sample that meets the
        // condition. For 130, 100, 70, 50 and a level of 60 that is 3.
        auto count = [&](auto until, int16_t *field) {
            int32_t n = 0;
            while (i < L && !until(s[i])) {
                ++i;
                ++n;
            }
            *field = i < L ? static_cast<int16_t>(n) : int16_t{-1};
            return i < L;
        };
        auto above = [](int level) { return [level](int v) { return v > level; }; };
        auto below = [](int level) { return [level](int v) { return v < level; }; };
        bool ok = true;
        if (s[0] > d) {
            // Waiting for a sample beyond the 90 % level first ensures that the edge is measured
            // from its start, not from partway down.
            ok = wait(above(high)) && wait(below(high)) && count(below(low), &record[6]);
            // A failed wait skips count, so the field has not been written yet and needs its -1
            // here. The failure also carries over to the second edge.
            if (!ok) record[6] = -1;
            ok = ok && wait(above(low)) && count(above(high), &record[7]);
            if (!ok) record[7] = -1;
        } else {
            // The mirrored order for a trace that starts at or below the threshold: the edge with
            // rising sample values is measured first, then the falling one.
            ok = wait(below(low)) && wait(above(low)) && count(above(high), &record[7]);
            if (!ok) record[7] = -1;
            ok = ok && wait(below(high)) && count(below(low), &record[6]);
            if (!ok) record[6] = -1;
        }
    }
}
