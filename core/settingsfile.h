// The settings file as a plain record: its text form, the reader that
// checks every line, and the file operations. Nothing here touches a window
// or a shared variable; core/settings.cpp collects the record from the
// program and applies it back.
//
// The file is 44,112 lines of Windows-1252 text ending in CR LF, one value a
// line, most values on the line after a label line. The reader accepts a
// bare LF as well, takes every text value as its whole line (commas, quotes
// and leading blanks included), checks every label, empty line and number
// range, and stops at the first line that does not fit. The 101 "spare"
// pairs at the end are written but never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quintar {

inline constexpr int kSettingsFileLines = 44112;
inline constexpr int kSettingsReadLines = 43910;   // all but the spare block
inline constexpr std::size_t kSettingsMaxBytes = 16u << 20;

inline constexpr int kSettingsViews = 4;           // views with saved positions and row names
inline constexpr int kSettingsTrackViews = 10;     // views with saved row tables
inline constexpr int kSettingsRows = 168;
inline constexpr int kSavedColorCount = 72;        // "Scolor" entries
inline constexpr int kSavedTransCount = 21;        // "Trans" entries
inline constexpr int kLastSamplePosition = 524287; // last sample of the longest capture

// ColorTable index of saved colour i: 0..53, 423..430, 525..532, 541, 542.
int SavedColorIndex(int i);
// Trans index of saved entry i: 32, 36..39, 0..7, 16..23.
int SavedTransIndex(int i);

// Position and row names of one of views 0 to 3.
struct SettingsView {
    uint8_t ZoomAnchor = 0;        // 0..4
    uint8_t ViewZoom = 0;          // 0..12
    int32_t Adjaddr = 0;           // BufferInfo(0, v): 0..kLastSamplePosition
    int32_t MAdjaddr = 0;          // BufferInfoM(v)
    int32_t ViewPos[7] = {};       // cursors A, B, T, screen, V1, V2, first row
    std::string TrackName[kSettingsRows];
    bool operator==(const SettingsView &) const = default;
};

struct SettingsGroup {
    std::string Name;
    int32_t Base = 0;              // 0..7
    int32_t TopBit = 0;            // 0..23
    int32_t Channel[32] = {};      // 0..159
    bool operator==(const SettingsGroup &) const = default;
};

struct SettingsMnemonic {
    std::string Condition;
    std::string Text;
    uint8_t ConditionBits[24] = {};
    bool operator==(const SettingsMnemonic &) const = default;
};

// Every value of the file, in file order. Texts are UTF-8 here and
// Windows-1252 in the file.
struct SettingsRecord {
    uint8_t AutoSaveSetting = 0;   // 0..1
    uint8_t AutoLoadSetting = 0;
    float VelmarLeft = 0, VelmarTop = 0, VelmarWidth = 0, VelmarHeight = 0;   // twips
    float Form2Left = 0, Form2Top = 0;
    uint8_t ClockSource = 0;       // 0, 1, 2, 3, 5, 6
    uint8_t TrigCh = 0;
    uint8_t TrigSlop = 0;          // TrigSlop(0): 0..1
    uint8_t TrigWd[8] = {};        // TrigWd1A, 1B, 2A, 2B, 3A, 3B, 4A, 4B
    uint8_t ThresholdPos[12] = {};
    uint8_t CaptureMode = 0;       // 0..2
    uint8_t Depth = 0;             // 0..3
    int16_t Rate = 0;              // VScroll5: 0..26
    int16_t Rate0 = 0;             // Form2.Combo1(0).ListIndex: -1..25
    int16_t Rate1 = 0;             // Form2.Combo1(1).ListIndex: -1..26
    int16_t DepthPos = 0;          // VScroll4 ("ABuflen"): 0..2
    SettingsView Views[kSettingsViews];
    int32_t UserColor[48] = {};
    int32_t Scolor[kSavedColorCount] = {};   // ColorTable(SavedColorIndex(i))
    uint8_t Trans[kSavedTransCount] = {};    // Trans(SavedTransIndex(i))
    std::string TriggerWords[320];
    bool ToolBar = false, StatusBar = false; // both the status-bar item's check mark
    bool DisplayTime = false, DisplaySample = false, DisplayFrequency = false, Internal = false;
    bool Rising[2] = {};
    bool Data2Timing = false, Data2TimingByAuto = false;
    std::string ViewShown[kSettingsViews];   // "True", "False" or ""
    bool TimingPersistence = false, RefreshScreen = false;
    uint8_t PodMode[20] = {};                // 0..1
    uint8_t TriggerSequence[16] = {};        // 0..16
    int32_t TriggerCount = 1;                // 1..255
    int32_t TriggerQualifier = 0;            // 0..3
    SettingsGroup Groups[30];
    int32_t StateColumnHidden[kSettingsViews][16] = {};   // 0..1
    int32_t StateColumnGroup[kSettingsViews][16] = {};    // 0..29
    int32_t CurrentGroup = 0;                // 0..29
    int32_t CurrentMnemonicEntry = 0;        // 0..255
    bool StateView = false;                  // munsTATEview
    SettingsMnemonic Mnemonics[256][4];      // [entry][table]
    uint8_t MnemonicChars[8192] = {};
    int32_t PatternOutputMode = 0;           // 0..2
    uint8_t GroupEditWord = 0;               // 0..15
    uint8_t WordGroupSlot[4][16] = {};       // [slot][word]: 0..29
    std::string WordGroupValue[4][16];
    uint8_t WordGroupRadix[16] = {};         // 0..1
    std::string SearchWord[4];
    uint8_t SearchGroup[4] = {};             // 0..29
    std::string SearchGroupValue[4];
    uint8_t SearchRadix = 0;                 // 0..1
    std::string ChannelName[kSettingsRows];
    int32_t CurrentViewEdit = 0;             // 0..9
    uint8_t TrackSource[kSettingsTrackViews][kSettingsRows] = {};   // 0..189
    uint8_t TrackHidden[kSettingsTrackViews][kSettingsRows] = {};   // 0..1
    uint8_t TrackHeight[kSettingsTrackViews][kSettingsRows] = {};   // 0..5

    bool operator==(const SettingsRecord &) const = default;
};

enum class SettingsParseResult {
    Ok,
    ForeignModel,   // line 1 does not name this product
    Damaged,        // SettingsError tells the first bad line
};

struct SettingsError {
    int line = 0;            // 1-based; 0 when no line is at fault
    std::string reason;
};

// The file's bytes for `record`.
std::string FormatSettings(const SettingsRecord &record);

// Lines 1 to 3 only (model, AutoSaveSetting, AutoLoadSetting).
SettingsParseResult ParseSettingsHeader(std::string_view bytes, SettingsRecord &record, SettingsError &error);
// The whole file. `record` is filled as far as the file was read; use it
// only when the result is Ok.
SettingsParseResult ParseSettings(std::string_view bytes, SettingsRecord &record, SettingsError &error);

enum class SettingsReadResult { Ok, Missing, Failed };
// The bytes of the settings file at `path`: Missing when no regular file of
// that name exists, Failed (with `error`) when it cannot be read or is
// larger than kSettingsMaxBytes.
SettingsReadResult ReadSettingsBytes(const std::string &path, std::string &bytes, std::string &error);
// Writes `bytes` to a new file beside `path` and renames it over `path`, so
// that a failed write leaves the previous file as it was. False, with
// `error`, on any failure.
bool WriteSettingsBytes(const std::string &path, std::string_view bytes, std::string &error);

// Text conversion between the program (UTF-8) and the file (Windows-1252).
// Every byte 0..255 has one character, so file texts come back unchanged; a
// character outside Windows-1252 (or a broken UTF-8 sequence) is written as
// '?'.
std::string Windows1252ToUtf8(std::string_view bytes);
std::string Utf8ToWindows1252(std::string_view text);

} // namespace quintar
