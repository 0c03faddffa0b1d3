/*
 * Owns the channel group and mnemonic tables, fills them with built-in contents and keeps the text
 * and byte forms of a mnemonic in step when an entry is edited. InitGroupTables reads ModelCode,
 * so the model must be known before the call, and it ends with NameGroupRows, which needs the
 * finished groups and track sources. For an edit, ConditionFromBoxes joins the boxes into the
 * condition form that SetMnemonicCondition splits into bits.
 */
#include "dialogs/grouptables.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/capture.h"
#include "core/numtext.h"
#include "views/viewstate.h"

namespace quintar {

std::string ChannelName[168];
int32_t StateColumnGroup[10][16] = {};
int32_t StateColumnHidden[10][30] = {};
std::string GroupName[kGroups];
int32_t GroupBase[kGroups] = {};
int32_t GroupTopBit[kGroups] = {};
int32_t GroupChannel[kGroups][32] = {};
int32_t CurrentGroup[1] = {};
int32_t CurrentMnemonicEntry = 0;
std::string MnemonicCondition[4][256];
uint8_t MnemonicConditionBits[4][256][24] = {};
std::string MnemonicText[4][256];
// Four tables of 256 entries with 8 bytes each use 8192 bytes; the last element is not written
// here and keeps its zero.
uint8_t MnemonicChars[8193] = {};

namespace {

// Members are consecutive channels, lowest first: 16 bits from channel 24 give top bit 15 and
// channels 24 to 39. At most 32 bits fit, and members past the count keep their old value.
void SetGroup(int g, const std::string &name, int base, int bits, int firstChannel)
{
    GroupName[g] = name;
    GroupBase[g] = base;
    GroupTopBit[g] = bits - 1;
    for (int b = 0; b < bits; ++b)
        GroupChannel[g][b] = firstChannel + b;
}

// Writes table 0 only. The condition text runs from D23 down, while bit counts from D0, so a '0'
// as the last character belongs to bit 0. Characters after a short text are not written, so the
// entry must have been blanked before.
void SetMnemonic(int entry, const char *condition, const char *text, int bit, uint8_t level)
{
    MnemonicCondition[0][entry] = condition;
    MnemonicText[0][entry] = text;
    std::memset(MnemonicConditionBits[0][entry], 0, 24);
    MnemonicConditionBits[0][entry][bit] = level;
    for (int i = 0; text[i] != '\0' && i < 8; ++i)
        MnemonicChars[8 * entry + i] = static_cast<uint8_t>(text[i]);
}

} // namespace

void InitGroupTables()
{
    static const char *const kBlock[4] = {"B1 Ch", "B2 Ch", "B3 Ch", "B4 Ch"};
    // Rows from 8 up are channels in blocks of 40 per board: row 50 gives 42, thus block 1, "B2
    // Ch", and channel 2.
    for (int v = 0; v < kViews; ++v)
        for (int r = 8; r < kRows; ++r)
            TrackName[v][r] = kBlock[(r - 8) / 40] + Str((r - 8) % 40);
    for (int c = 0; c < 160; ++c)
        ChannelName[c] = TrackName[0][c + 8];
    CurrentGroup[0] = 0;
    for (int v = 0; v < kViews; ++v) {
        for (int r = 0; r < kRows; ++r) {
            // Values below 30 name a group and values from 30 up a channel: row 3 shows group 3,
            // row 8 shows channel 0 as 30.
            TrackSource[v][r] = static_cast<uint8_t>(r < 8 ? r : 30 + (r - 8));
            TrackHeight[v][r] = r < 8 ? 2 : 0;
            TrackHidden[v][r] = 0;
        }
        for (int c = 0; c < 16; ++c)
            StateColumnGroup[v][c] = c;
        // Columns 0 to 9 start shown, 10 to 29 hidden.
        for (int c = 0; c < 30; ++c)
            StateColumnHidden[v][c] = c >= 10 ? 1 : 0;
    }

    SetGroup(0, "Hex 23-0", 0, 24, 0);
    SetGroup(1, "Hex39-24", 0, 16, 24);
    SetGroup(2, "Dec 23-0", 1, 24, 0);
    SetGroup(3, "Dec39-24", 1, 16, 24);
    SetGroup(4, "ASC 23-0", 2, 24, 0);
    SetGroup(5, "ASC39-24", 2, 16, 24);
    SetGroup(6, "Bin 23-0", 3, 24, 0);
    SetGroup(7, "Bin39-24", 3, 16, 24);
    SetGroup(8, "Example", 4, 8, 0);
    SetGroup(9, "USER1", 5, 8, 8);
    SetGroup(10, "USER2", 6, 8, 16);
    SetGroup(11, "USER3", 7, 16, 24);
    SetGroup(12, "Data0", 0, 24, 0);
    SetGroup(13, "Data1", 0, 24, 0);
    SetGroup(14, "Address0", 0, 24, 0);
    SetGroup(15, "Address1", 0, 24, 0);
    for (int g = 16; g < kGroups; ++g)
        SetGroup(g, "Group" + Str(g), 0, 24, 0);

    // Must follow the general loop, whose "Group16" to "Group19" it replaces. The first eight rows
    // then show hex groups for channels 0 to 79, followed by the binary groups for the same
    // channels.
    if (ModelCode == 14 || ModelCode == 15) {
        SetGroup(16, "Hex40-63", 0, 24, 40);
        SetGroup(17, "Hex64-79", 0, 16, 64);
        SetGroup(18, "Bin40-63", 3, 24, 40);
        SetGroup(19, "Bin64-79", 3, 16, 64);
        static const uint8_t kRows0[8] = {0, 1, 16, 17, 6, 7, 18, 19};
        for (int v = 0; v < kViews; ++v)
            for (int r = 0; r < 8; ++r)
                TrackSource[v][r] = kRows0[r];
    }

    for (int t = 0; t < 4; ++t)
        for (int e = 0; e < 256; ++e) {
            MnemonicCondition[t][e] = std::string(24, 'X');
            // 255 differs from the 0, 48 and 49 that the setters write, so an untouched entry can
            // be told from one that is all don't care.
            std::memset(MnemonicConditionBits[t][e], 255, 24);
            MnemonicText[t][e].clear();
        }
    // Blanks go in before the three sample entries, which write only their own characters.
    std::memset(MnemonicChars, 32, 8192);
    SetMnemonic(0, "XXXXXXXXXXXXXXXXXXXXXXX0", "/READ", 0, 48);
    SetMnemonic(1, "XXXXXXXXXXXXXXXXXXXXXX0X", "/WRITE", 1, 48);
    SetMnemonic(2, "XXXXXXXXXXXXXXXXXXXXX1XX", "RESET", 2, 49);

    NameGroupRows();
}

void NameGroupRows()
{
    for (int v = 0; v < kViews; ++v)
        for (int r = 0; r < 30; ++r)
            if (TrackSource[v][r] < kGroups)
                TrackName[v][r] = GroupName[TrackSource[v][r]];
}

namespace {

// The characters of a UTF-8 text as code points (a broken sequence counts
// as one character per byte).
std::vector<uint32_t> CodePoints(const std::string &text)
{
    std::vector<uint32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        // n is the number of bytes that must follow the lead byte; 9 marks a byte that cannot
        // start a sequence.
        const std::size_t n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 9;
        uint32_t cp = n == 0 ? b : n == 1 ? (b & 0x1Fu) : n == 2 ? (b & 0x0Fu) : (b & 0x07u);
        // The whole sequence must lie inside the text before any following byte is read.
        bool ok = n < 9 && i + n < text.size();
        for (std::size_t k = 1; ok && k <= n; ++k) {
            const auto c = static_cast<uint8_t>(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            // Each following byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (c & 0x3Fu);
        }
        out.push_back(ok ? cp : b);
        // After a broken sequence only one byte is skipped, so the next byte gets its own chance
        // to start a character.
        i += ok ? n + 1 : 1;
    }
    return out;
}

bool ValidEntry(int e, int t) { return e >= 0 && e < 256 && t >= 0 && t < 4; }

} // namespace

// Goes by characters, not bytes, so a two-byte letter turns into one 'X' and the places after it
// do not shift.
std::string SanitizeConditionText(const std::string &box)
{
    std::string out;
    for (uint32_t c : CodePoints(box))
        out += c == '0' || c == '1' || c == 'x' || c == 'X' ? static_cast<char>(c) : 'X';
    return out;
}

std::string ConditionFromBoxes(const std::string &box0, const std::string &box1, const std::string &box2)
{
    std::string condition;
    for (const std::string *box : {&box2, &box1, &box0}) {
        std::string part = box->substr(0, std::min<std::size_t>(box->size(), 8));
        part.resize(8, 'X');
        condition += part;
    }
    return condition;
}

void SetMnemonicCondition(int e, int t, const std::string &condition)
{
    if (!ValidEntry(e, t))
        return;
    MnemonicCondition[t][e] = condition;
    for (int b = 0; b < 24; ++b) {
        const char c = b < static_cast<int>(condition.size()) ? condition[static_cast<std::size_t>(b)] : '\0';
        // The text starts at D23 but the bytes start at D0, hence the reversal: character 0 goes
        // to element 23, character 23 to element 0.
        MnemonicConditionBits[t][e][23 - b] = c == '0' ? 48 : c == '1' ? 49 : 0;
    }
}

void SetMnemonicText(int e, int t, const std::string &text)
{
    if (!ValidEntry(e, t))
        return;
    MnemonicText[t][e] = text;
    const std::vector<uint32_t> chars = CodePoints(text);
    // Entry 2 of table 1 starts at 2048 + 16 = 2064.
    uint8_t *bytes = MnemonicChars + 2048 * t + 8 * e;
    for (std::size_t i = 0; i < 8; ++i)
        bytes[i] = i < chars.size() ? static_cast<uint8_t>(chars[i] <= 0xFF ? chars[i] : '?') : 32;
}

// LastRow 47 has 40 channels but still gives 80, 127 gives 120, and 160 is the upper limit.
int ChannelListCount() { return std::max(80, std::min(LastRow - 7, 160)); }

} // namespace quintar
