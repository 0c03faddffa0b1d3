// Shared fixtures of the view library tests: one data set of sample planes,
// allocated at exactly its size so that AddressSanitizer sees any read past
// either end, and the group and mnemonic tables the program passes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster.h"
#include "viewlib/quintargx.h"

namespace viewlib_test {

inline constexpr int64_t kPlane = 0x40000;
inline constexpr int kPlanes = 24;

struct Capture {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kPlane * kPlanes, 0);

    uint8_t *planes() { return bytes.data(); }
    uint8_t *plane(int p) { return bytes.data() + p * kPlane; }
    uint8_t &at(int p, int64_t s) { return bytes.at(p * kPlane + s); }
    // Sets or clears channel n's bit (packed layout: plane n / 8) at samples [from, to).
    void setChannel(int plane, int bit, int64_t from, int64_t to, bool level = true) {
        for (int64_t s = from; s < to; ++s) {
            if (level) at(plane, s) |= uint8_t(1u << bit);
            else at(plane, s) &= uint8_t(~(1u << bit));
        }
    }
    // Writes the 24-bit value of channels 0..23 (planes 0..2) at samples [from, to).
    void setLow24(int64_t from, int64_t to, uint32_t value) {
        for (int64_t s = from; s < to; ++s) {
            for (int k = 0; k < 3; ++k) at(k, s) = uint8_t(value >> (8 * k));
        }
    }
};

struct Tables {
    int32_t base[30] = {};
    int32_t top[30];
    int32_t channel[30 * 32] = {};
    uint8_t conditions[4 * 6144] = {};
    uint8_t chars[4 * 2048] = {};

    Tables() {
        for (int32_t &t : top) t = -1;
    }
    // Group g of bits 0..topBit on channels first, first + 1, ...
    void group(int g, int32_t groupBase, int32_t topBit, int32_t firstChannel = 0) {
        base[g] = groupBase;
        top[g] = topBit;
        for (int i = 0; i <= topBit; ++i) channel[32 * g + i] = firstChannel + i;
    }
    // Mnemonic entry e of table t: condition characters for bits topBit..0
    // ("1", "0", "X"; a byte other than these is stored as it stands) and 8 text bytes.
    void mnemonic(int t, int e, const std::string &conditionHighFirst, const std::string &text) {
        const int n = static_cast<int>(conditionHighFirst.size());
        for (int i = 0; i < n; ++i) {
            const char c = conditionHighFirst[n - 1 - i];
            conditions[i + 24 * e + 6144 * t] =
                c == '1' ? 49 : c == '0' ? 48 : c == 'X' ? 0 : static_cast<uint8_t>(c);
        }
        for (int i = 0; i < 8; ++i) chars[2048 * t + 8 * e + i] = static_cast<uint8_t>(text.at(i));
    }
};

// The arguments of one DrawLa call that the tests vary.
struct Row {
    uint8_t rowCode = 30;  // a channel row
    const uint8_t *plane = nullptr;
    int32_t firstSample = 0;
    int32_t bit = 0;
    uint8_t zoom = 5;
    int32_t shift = 0;
    int8_t heightCode = 0;  // S = 6: levels at top + 6 and top + 18
    uint32_t color = 0x00FF00;
    int16_t width = 10;
    int16_t top = 0;
    uint8_t layout = 3;
};

inline void Draw(qsys::Raster &r, Capture &cap, const Tables &t, const Row &row) {
    int32_t bufferInfo[4] = {0, 0, 0, row.shift};
    uint8_t model = 15;
    uint8_t code = row.rowCode;
    DrawLa(r.dc(), row.plane != nullptr ? row.plane : cap.planes(), row.firstSample, row.bit,
           row.zoom, bufferInfo, row.heightCode, row.color, row.width, row.top, row.layout,
           &model, nullptr, nullptr, t.conditions, nullptr, nullptr, t.base, t.top, t.channel,
           nullptr, nullptr, &code, t.chars, cap.planes());
}

// The rows of column x that are not background (0), top to bottom.
inline std::vector<int> Column(const qsys::Raster &r, int x) {
    std::vector<int> ys;
    for (int y = 0; y < r.height(); ++y) {
        if (r.pixel(x, y) != 0) ys.push_back(y);
    }
    return ys;
}

inline std::vector<int> Span(int from, int to) {  // from..to inclusive
    std::vector<int> v;
    for (int y = from; y <= to; ++y) v.push_back(y);
    return v;
}

}  // namespace viewlib_test
