// The arguments of one capture start as the program hands them over, with
// settings that arm a plain internal-clock acquisition, and the test's own
// reading of the trigger pattern text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hw/quintarhw.h"

namespace hwtest {

inline constexpr int32_t kPlaneSize = 0x40000;

// Trigger pattern text: word w, board b, byte group g (channels 8g + 7 down
// to 8g) at w * 184 + b * 46 + 36 - 9g, highest channel first.
inline std::size_t GroupOffset(int word, int board, int group) {
    return static_cast<std::size_t>(word * 184 + board * 46 + 36 - 9 * group);
}

// Whether byte `value` on a group meets 8 pattern characters ('1' high,
// '0' low, anything else don't care; first character channel 8g + 7).
inline bool GroupMeets(const uint8_t *chars, int value) {
    for (int i = 0; i < 8; ++i) {
        const bool high = ((value >> (7 - i)) & 1) != 0;
        if (chars[i] == '1' && !high) return false;
        if (chars[i] == '0' && high) return false;
    }
    return true;
}

struct StartArgs {
    std::vector<uint8_t> planes = std::vector<uint8_t>(static_cast<std::size_t>(24) * kPlaneSize);
    int32_t transport = 0;
    uint16_t port = 0;
    int32_t boards = 1;
    uint8_t variant = 0;
    uint8_t model = 15;
    uint8_t podMode[20];
    uint8_t laneCount = 5;
    uint8_t outputFlag = 0;
    uint8_t unused17 = 0;
    int32_t trigPos = 1000;
    uint8_t outputMode = 1;
    uint8_t clockMode = 0;
    uint8_t rate = 5;
    uint8_t qualifier = 0;
    int32_t planesPerBoard = 5;
    int32_t planeLengths[25];
    uint8_t text[2945];
    uint8_t skip = 0;
    uint8_t sequence[16] = {};
    uint8_t count = 1;
    int32_t qualifierPolarity = 0;
    uint8_t qualifierTerms[16 * 9];
    uint8_t trigPolarity = 0;
    int16_t thresholds[12];

    StartArgs() {
        std::memset(podMode, 1, sizeof podMode);
        for (int32_t &n : planeLengths) n = 8192;
        std::memset(text, 'x', sizeof text);
        std::memset(qualifierTerms, 'X', sizeof qualifierTerms);
        for (int16_t &t : thresholds) t = 98;
    }

    // Sets group `group` of word `word`, board `board` (8 characters).
    void Word(int word, int board, int group, const char *chars) {
        std::memcpy(text + GroupOffset(word, board, group), chars, 8);
    }
    uint8_t *Plane(int p) { return planes.data() + static_cast<std::size_t>(p) * kPlaneSize; }

    int32_t Start(uint16_t *table, uint8_t *shadow) {
        uint8_t *p0 = planes.data();
        return StartCapture1(p0, Plane(1), Plane(2), Plane(3), Plane(4), Plane(5), transport, port, table, shadow,
                             boards, variant, model, podMode, laneCount, &outputFlag, &unused17, trigPos,
                             outputMode, clockMode, rate, qualifier, planesPerBoard, planeLengths, text, skip,
                             sequence, count, qualifierPolarity, qualifierTerms, trigPolarity, thresholds, 0);
    }
};

}  // namespace hwtest
