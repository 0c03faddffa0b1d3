// The capture-data editor's state half: the pattern-generator data in data
// set 0 of CaptureData as the editor shows and stores it, the three editing
// operations, and the reading of its number boxes. No window is needed.
//
// Channel c is bit c mod 8 of byte group (c mod 40) div 8 of board c div 40,
// the channel the views show under that number. The group is read where
// data set 0 holds it (BoardBytePlane, core/capture.h): plane c div 8 in the
// packed layout, plane 6b + k in the per-board one. There groups 1 and 3
// (D15-D8, D31-D24) are not captured: the editor shows them as 0, like the
// views, and writes nothing into them, as the data set has nowhere to keep
// them; every other edit is made in place, so the capture keeps every
// sample. Sample s of a group is byte s of its plane. The editor works on
// samples 0..131071 of data set 0 only; a byte group is eight channels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quintar {

inline constexpr int32_t kPatternSamples = 131072;   // samples 0..131071
inline constexpr int32_t kPatternLastSample = kPatternSamples - 1;
inline constexpr int kPatternRows = 5;

// The state of "8 Channel (hex)": -1 chosen, 0 not (PatternBinaryMode,
// core/state.h, is that of "1 Channel (binary)"). Both carry the view from
// one opening of the editor to the next.
extern int32_t PatternHexMode;

// What the editor shows: the channel (binary) or the first channel of the
// byte group (hex), the first sample, and the view.
struct PatternView {
    int32_t channel = 0;
    int32_t offset = 0;
    bool binary = true;
};

// Samples a row shows (16 binary, 8 hex), the largest first sample shown
// (130992, 131032: the last row ends at 131071), the step of the channel
// bars (1, 8) and their largest value for LastRow (the last channel, or
// the first channel of the last byte group; never below 0).
int PatternRowLength(bool binary);
int32_t PatternOffsetMax(bool binary);
int32_t PatternChannelStep(bool binary);
int32_t PatternChannelMax(bool binary);

// The caption of row r's start label: the first sample it shows.
std::string PatternRowLabel(int32_t offset, int row, bool binary);

using PatternRows = std::array<std::string, kPatternRows>;

// The five rows: "1"/"0" per sample of the channel (binary), or two
// upper-case hexadecimal digits per byte of the group (hex), the earliest
// sample first. A view outside the data shows empty rows.
PatternRows PatternRowTexts(const PatternView &view);

// Writes the five rows back. Binary: a character "0" clears the channel's
// bit, any other character, and a missing one, sets it (the other seven
// channels keep theirs). Hex: each pair of characters is the whole byte
// (PatternHexValue). Characters beyond the 16th of a row are not read. A
// view outside the data, or of a group data set 0 does not hold, writes
// nothing (false).
bool StorePatternRowTexts(const PatternView &view, const PatternRows &rows);

// Whether data set 0 keeps samples of the channel's byte group, so that
// the editor may write it: false for groups 1 and 3 in the per-board
// layout and for channels outside the four boards.
bool PatternChannelHeld(int32_t channel);
// What the editor says when asked to write such a channel.
std::string PatternNotHeldText(int32_t channel);

// A hexadecimal piece: blanks ignored, reading stops at the first other
// character that is no hexadecimal digit; empty or no leading digit is 0.
uint8_t PatternHexValue(std::string_view piece);

// The operations. Each works in place on data set 0 and moves the bit of
// one channel (binary) or the whole byte of its group (hex); each refuses
// (false, nothing written) sample numbers outside 0..131071, channels
// outside the data and a channel written that is not held
// (PatternChannelHeld). A channel copied from reads as shown: 0 when not
// held.
//
// Range copy: samples to..loopTo receive start..last over and over, one
// sample at a time in increasing order (so an overlap reads what was
// already written); with last below start every one receives start.
bool CopyPatternRange(int32_t channel, bool binary, int32_t start, int32_t last, int32_t to, int32_t loopTo);
// Magnify: samples 2k and 2k + 1 take what sample k held, k = 0..65535.
bool MagnifyPattern(int32_t channel, bool binary);
// Channel copy: sample (i + offset) mod 131072 of channel `to` receives
// sample i of channel `from`, in increasing i.
bool CopyPatternChannel(int32_t from, int32_t to, bool binary, int32_t offset);

// A number box of the operations: blanks ignored, the leading number read
// (core/numtext.h Val) and rounded, halves to even. False when the result
// lies outside 0..131071.
bool ReadPatternSample(std::string_view text, int32_t *sample);
// "Loop to" reads as 131072 or more: it is written back as "131071".
bool LoopToBeyondRange(std::string_view text);
inline constexpr const char *kLoopToLimitText = "131071";

} // namespace quintar
