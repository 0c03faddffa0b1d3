// The one line rasteriser of every drawing surface (in-memory raster,
// picture surface, printer picture), so that a line has the same pixels
// wherever it is drawn.
//
// ForEachLinePixel(x0, y0, x1, y1, plot) calls plot(x, y) for the pixels of
// the line from (x0, y0) towards (x1, y1), in that order, leaving out the end
// point, as a GDI LineTo does: (0,0)-(5,0) visits x = 0 to 4, and a line of
// zero length visits nothing. It is a Bresenham line: with n the larger of
// |x1 - x0| and |y1 - y0|, it visits n pixels, one per step along the major
// axis (x when |dx| >= |dy|); at step i the minor coordinate has moved by
// round(i * dminor / n), where an exact half rounds towards the start point.
//
// ForEachLinePixelIn(..., left, top, right, bottom, plot) visits exactly the
// pixels of the same line that lie inside [left, right) x [top, bottom),
// without walking the parts outside, so a line far longer than the surface
// costs only its visible part.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qsys {
namespace line_detail {

__extension__ typedef __int128 Wide;  // exact products of two 33-bit values

constexpr Wide FloorDiv(Wide a, Wide b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

constexpr Wide CeilDiv(Wide a, Wide b) {  // b > 0
    return -FloorDiv(-a, b);
}

struct Line {
    int64_t a0 = 0, b0 = 0;  // start on the major and minor axes
    int64_t sa = 1, sb = 1;  // step directions
    int64_t dm = 0;          // |minor extent|
    int64_t n = 0;           // |major extent| = number of pixels
    bool xMajor = true;
};

constexpr Line Setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const int64_t ax = dx < 0 ? -dx : dx;
    const int64_t ay = dy < 0 ? -dy : dy;
    Line l;
    l.xMajor = ax >= ay;
    if (l.xMajor) {
        l.a0 = x0, l.b0 = y0, l.n = ax, l.dm = ay;
        l.sa = dx < 0 ? -1 : 1, l.sb = dy < 0 ? -1 : 1;
    } else {
        l.a0 = y0, l.b0 = x0, l.n = ay, l.dm = ax;
        l.sa = dy < 0 ? -1 : 1, l.sb = dx < 0 ? -1 : 1;
    }
    return l;
}

// Visits steps first..last (inclusive) of the line. The minor offset at step
// i is floor((2 * dm * i + n - 1) / (2 * n)).
template <class Plot>
void Walk(const Line& l, int64_t first, int64_t last, Plot& plot) {
    if (l.n <= 0 || first > last) return;
    const int64_t twoN = 2 * l.n;
    const int64_t twoDm = 2 * l.dm;
    const Wide num = Wide{twoDm} * first + l.n - 1;
    int64_t q = static_cast<int64_t>(num / twoN);
    int64_t r = static_cast<int64_t>(num - Wide{q} * twoN);
    int64_t a = l.a0 + l.sa * first;
    for (int64_t i = first;; ++i) {
        const int64_t b = l.b0 + l.sb * q;
        if (l.xMajor) {
            plot(static_cast<int32_t>(a), static_cast<int32_t>(b));
        } else {
            plot(static_cast<int32_t>(b), static_cast<int32_t>(a));
        }
        if (i == last) break;
        a += l.sa;
        r += twoDm;
        if (r >= twoN) {
            ++q;
            r -= twoN;
        }
    }
}

}  // namespace line_detail

template <class Plot>
void ForEachLinePixel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot&& plot) {
    const line_detail::Line l = line_detail::Setup(x0, y0, x1, y1);
    line_detail::Walk(l, 0, l.n - 1, plot);
}

template <class Plot>
void ForEachLinePixelIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t left, int32_t top,
                        int32_t right, int32_t bottom, Plot&& plot) {
    using line_detail::CeilDiv;
    using line_detail::FloorDiv;
    using line_detail::Wide;
    if (left >= right || top >= bottom) return;
    const line_detail::Line l = line_detail::Setup(x0, y0, x1, y1);
    if (l.n == 0) return;

    // Inclusive bounds on the major (a) and minor (b) axes.
    const int64_t aMin = l.xMajor ? left : top;
    const int64_t aMax = (l.xMajor ? int64_t{right} : int64_t{bottom}) - 1;
    const int64_t bMin = l.xMajor ? top : left;
    const int64_t bMax = (l.xMajor ? int64_t{bottom} : int64_t{right}) - 1;

    // Steps whose major coordinate is inside.
    int64_t lo = 0, hi = l.n - 1;
    if (l.sa > 0) {
        lo = std::max(lo, aMin - l.a0);
        hi = std::min(hi, aMax - l.a0);
    } else {
        lo = std::max(lo, l.a0 - aMax);
        hi = std::min(hi, l.a0 - aMin);
    }
    if (lo > hi) return;

    // Steps whose minor offset k = m(i) lies in [kLo, kHi]; m grows with i.
    const int64_t kLo = l.sb > 0 ? bMin - l.b0 : l.b0 - bMax;
    const int64_t kHi = l.sb > 0 ? bMax - l.b0 : l.b0 - bMin;
    if (kLo > kHi) return;
    const Wide twoN = Wide{2} * l.n;
    if (l.dm == 0) {
        if (kLo > 0 || kHi < 0) return;  // the minor offset is always 0
    } else {
        const Wide twoDm = Wide{2} * l.dm;
        // m(i) >= kLo  <=>  2*dm*i + n - 1 >= 2*n*kLo
        const Wide first = CeilDiv(twoN * kLo - l.n + 1, twoDm);
        // m(i) <= kHi  <=>  2*dm*i + n - 1 <= 2*n*(kHi + 1) - 1
        const Wide last = FloorDiv(twoN * (Wide{kHi} + 1) - l.n, twoDm);
        if (first > lo) lo = first > hi ? hi + 1 : static_cast<int64_t>(first);
        if (last < hi) hi = last < lo ? lo - 1 : static_cast<int64_t>(last);
    }
    line_detail::Walk(l, lo, hi, plot);
}

}  // namespace qsys
