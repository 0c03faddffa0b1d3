// DrawLa against a plain per-sample drawing of the same rows, on a capture
// where every density of change occurs, at every zoom index: the fast scans
// of the library must draw exactly the pixels and texts the rule gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "viewlib/viewlib_test_support.h"

namespace {

using namespace viewlib_test;

constexpr uint32_t kPen = 0x0000FF;
constexpr uint32_t kDot = 0x00FF00;
constexpr uint32_t kTextColor = 0xC0C0C0;
constexpr int kFactor[13] = {50, 20, 10, 5, 2, 1, 2, 5, 10, 20, 50, 100, 200};

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }

// Bit j of every plane flips at a sample with probability 2^-(2j + 1):
// bit 0 about every other sample, bit 7 about every 32,768. Besides, bit j
// has a one-sample pulse with probability 2^-(j + 4), so that short pulses
// fall at every place of the quiet stretches.
Capture &BusyCapture() {
    static Capture cap = [] {
        Capture c;
        uint64_t x = 0x9E3779B97F4A7C15ull;
        for (int p = 0; p < kPlanes; ++p) {
            uint8_t b = static_cast<uint8_t>(p * 37);
            for (int64_t s = 0; s < kPlane; ++s) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                const uint64_t y = x * 0x9E3779B97F4A7C15ull;  // a second draw for the pulses
                uint8_t pulse = 0;
                for (int j = 0; j < 8; ++j) {
                    if (((x >> (5 * j)) & ((2ull << (2 * j)) - 1)) == 0) b ^= uint8_t(1u << j);
                    if (((y >> (6 * j + 16)) & ((16u << j) - 1)) == 0) pulse |= uint8_t(1u << j);
                }
                c.bytes[p * kPlane + s] = b ^ pulse;
            }
        }
        // A pulse on the last sample that each samples-per-pixel zoom shows
        // in the "mid plane" placement below (plane 9, first sample 100001,
        // 257 pixels).
        for (int zoom = 6; zoom <= 12; ++zoom) c.at(9, 100000 + 257 * kFactor[zoom]) ^= 0x80;
        return c;
    }();
    return cap;
}

// Samples the byte group of `plane` holds: one plane in the packed layout;
// in the per-board layout (0) two for groups 0, 2 and 4 and none for the
// planes of groups 1 and 3 (they carry the second half of groups 0 and 2).
int64_t Run(int plane, uint8_t layout)
{
    if (layout != 0)
        return kPlane;
    return plane % 6 % 2 == 1 ? 0 : 2 * kPlane;
}

// Level of a channel bit at sample s of the byte group in `plane`; past the
// group's run, outside the 24 planes and before sample 0 it reads 0.
int Level(const Capture &cap, int plane, uint8_t layout, int bit, int64_t s)
{
    const int64_t o = int64_t{plane} * kPlane + s;
    if (s < 0 || s >= Run(plane, layout) || o >= kPlane * kPlanes)
        return 0;
    return (cap.bytes[o] >> bit) & 1;
}

struct Geometry {
    int32_t first;
    int zoom;
    int shift;
    int width;
    int top;
    int S;
};

void ReferenceChannel(qsys::Raster &r, const Capture &cap, int plane, int bit, const Geometry &q) {
    const int g = kFactor[q.zoom];
    auto level = [&](int64_t s) { return Level(cap, plane, Row{}.layout, bit, s); };
    auto y = [&](int l) { return q.top + (l ? q.S : 3 * q.S); };
    if (q.zoom <= 5) {  // pixel x shows sample first + (x - shift) div g
        auto shown = [&](int x) { return level(q.first + FloorDiv(x - q.shift, g)); };
        int cur = shown(0);
        r.setPixel(0, y(cur), kDot);
        r.moveTo(0, y(cur));
        for (int x = 1; x < q.width; ++x) {
            if (shown(x) == cur) continue;
            r.lineTo(x, y(cur));
            cur = shown(x);
            r.lineTo(x, y(cur));
        }
        r.lineTo(q.width, y(cur));
        return;
    }
    for (int x = 0; x < q.width; ++x) {  // samples first - 1 + xg .. first - 1 + xg + g
        const int64_t s0 = q.first - 1 + int64_t{x} * g;
        bool same = true;
        for (int i = 1; i <= g; ++i) same = same && level(s0 + i) == level(s0);
        if (same) {
            r.setPixel(x, y(level(s0)), kDot);
        } else {
            r.moveTo(x, q.top + q.S);
            r.lineTo(x, q.top + 3 * q.S + 1);
        }
    }
}

struct Group {
    int32_t base;  // 0 hexadecimal, 1 decimal
    std::vector<int> channels;
};

void ReferenceGroup(qsys::Raster &r, const Capture &cap, const Group &grp, uint8_t layout,
                    const Geometry &q) {
    const int g = kFactor[q.zoom];
    const int d = q.zoom <= 5 ? g : 1;
    const int perStep = q.zoom <= 5 ? 1 : g;
    const int top = static_cast<int>(grp.channels.size()) - 1;
    const int lastX = q.width + 149;
    auto value = [&](int64_t k) {
        uint32_t v = 0;
        for (int i = 0; i <= top; ++i) {
            const int n = grp.channels[i];
            const int plane = n / 8 + (layout == 0 ? n / 40 : 0);
            v |= uint32_t(Level(cap, plane, layout, n % 8, q.first - 1 + k * perStep)) << i;
        }
        return v;
    };
    auto step = [&](int x) { return FloorDiv(x + d - q.shift, d); };
    // The toggle flips at every change of the value, from value 0 before the
    // step ahead of pixel 0's.
    const int64_t k0 = step(0) - 1;
    std::vector<uint32_t> values;
    std::vector<int> toggles;
    uint32_t previous = 0;
    int t = 0;
    for (int64_t k = k0; k <= step(lastX); ++k) {
        values.push_back(value(k));
        t ^= values.back() != previous;
        previous = values.back();
        toggles.push_back(t);
    }
    const int minWidth = grp.base == 0 ? 7 * (top / 4 + 1) : 7 * (top / 4 + 2);
    for (int line = 0; line < 2; ++line) {
        auto level = [&](int x) { return (2 * (toggles[step(x) - k0] ^ line) + 1) * q.S; };
        int cur = level(0);
        r.setPixel(0, q.top + cur, kDot);
        r.moveTo(0, q.top + cur);
        int segmentStart = 0;
        for (int x = 1; x <= lastX; ++x) {
            if (level(x) == cur) continue;
            r.lineTo(x, q.top + cur);
            cur = level(x);
            r.lineTo(x, q.top + cur);
            if (line == 0 && x - segmentStart > minWidth) {
                char text[16];
                const uint32_t v = values[step(segmentStart) - k0];
                const int n = grp.base == 0
                                  ? std::snprintf(text, sizeof text, "%0*X", top / 4 + 1, v)
                                  : std::snprintf(text, sizeof text, "%u", v);
                r.textOut(segmentStart + 2, q.top + 2 * q.S - 6, text, n);
            }
            segmentStart = x;
        }
        r.lineTo(lastX + 1, q.top + cur);
    }
}

// "" when both rasters hold the same pixels and text runs, else the first difference.
std::string Difference(const qsys::Raster &got, const qsys::Raster &want) {
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            if (got.pixel(x, y) != want.pixel(x, y)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(got.pixel(x, y)) + ", wants " +
                       std::to_string(want.pixel(x, y));
            }
        }
    }
    const auto &a = got.texts();
    const auto &b = want.texts();
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || a[i].x != b[i].x || a[i].y != b[i].y ||
            a[i].bytes != b[i].bytes || a[i].color != b[i].color) {
            const std::string wanted =
                i < b.size() ? " (\"" + b[i].bytes + "\" at x " + std::to_string(b[i].x) + ")" : "";
            return "text run " + std::to_string(i) + " of " + std::to_string(a.size()) +
                   ", wants " + std::to_string(b.size()) + wanted;
        }
    }
    return "";
}

struct Placement {
    const char *what;
    int plane;  // channel rows; groups read from plane 0 on
    int32_t first;
    int shift;
    int8_t heightCode;
    int width;
};

TEST(GxDrawLaReference, EveryZoomDrawsWhatThePerSampleRuleDraws) {
    Capture &cap = BusyCapture();
    const Placement placements[] = {
        {"from sample 0", 0, 0, 0, 0, 300},
        {"odd start", 3, 4093, 3, 2, 301},
        {"mid plane", 9, 100001, -2, 5, 257},  // pulses at its ends: see BusyCapture
        {"last plane, running off the data set", 23, int32_t(kPlane - 1201), 7, 1, 300},
        {"starting before the capture", 1, -2501, 0, 0, 40},
        {"one pixel", 5, 77777, 1, 3, 1},
    };
    const Group groups[] = {
        {0, {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 46, 49, 52, 55, 58, 61, 64,
             67, 70}},  // every third channel from 1 to 70
        {0, {7, 15, 23, 31}},  // the slowest bits: wide segments with texts
        {1, {2, 3, 11}},
    };
    Tables t;
    for (int g = 0; g < 3; ++g) {
        t.base[g] = groups[g].base;
        t.top[g] = static_cast<int32_t>(groups[g].channels.size()) - 1;
        for (size_t i = 0; i < groups[g].channels.size(); ++i) {
            t.channel[32 * g + i] = groups[g].channels[i];
        }
    }
    const int top = 3;
    for (uint8_t zoom = 0; zoom <= 12; ++zoom) {
        for (const Placement &p : placements) {
            const Geometry q{p.first, zoom, p.shift, p.width, top, p.heightCode + 6};
            // Draws the row with DrawLa and the reference on two rasters alike.
            auto compare = [&](const Row &row, auto reference) {
                const int w = p.width + 160, h = top + 3 * q.S + 4;
                qsys::Raster got(w, h), want(w, h);
                for (qsys::Raster *r : {&got, &want}) {
                    r->setPen(kPen);
                    r->setTextColor(kTextColor);
                }
                Draw(got, cap, t, row);
                reference(want);
                return Difference(got, want);
            };
            Row row;
            row.firstSample = p.first;
            row.zoom = zoom;
            row.shift = p.shift;
            row.heightCode = p.heightCode;
            row.color = kDot;
            row.width = static_cast<int16_t>(p.width);
            row.top = top;
            row.plane = cap.plane(p.plane);
            for (int bit = 0; bit < 8; ++bit) {
                SCOPED_TRACE(testing::Message() << "zoom " << int(zoom) << ", " << p.what
                                                << ", channel bit " << bit);
                row.bit = bit;
                auto reference = [&](qsys::Raster &r) {
                    ReferenceChannel(r, cap, p.plane, bit, q);
                };
                ASSERT_EQ(compare(row, reference), "");
            }
            // Groups read from plane 0 on; on the last plane's placement the
            // row reaches the end of its members' byte groups half-way along
            // (one plane, or two in the per-board layout): from there on
            // they read 0, not the next group's samples.
            for (int g = 0; g < 3; ++g) {
                for (uint8_t layout : {uint8_t{0}, uint8_t{3}}) {
                    Geometry gq = q;
                    if (p.plane == 23) {
                        const int factor = kFactor[zoom];
                        const int span = zoom <= 5 ? (p.width + 150) / factor : (p.width + 150) * factor;
                        gq.first = int32_t((layout == 0 ? 2 : 1) * kPlane - span / 2);
                    }
                    row.firstSample = gq.first;
                    SCOPED_TRACE(testing::Message() << "zoom " << int(zoom) << ", " << p.what
                                                    << ", group " << g << ", layout "
                                                    << int(layout));
                    row.rowCode = static_cast<uint8_t>(g);
                    row.layout = layout;
                    auto reference = [&](qsys::Raster &r) {
                        ReferenceGroup(r, cap, groups[g], layout, gq);
                    };
                    ASSERT_EQ(compare(row, reference), "");
                }
            }
        }
    }
}

}  // namespace
