// The settings file as a plain record: its text form line by line, the round
// trip, the reader's refusals and the file operations.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/settingsfile.h"
#include "support/scratch_folder.h"

using namespace quintar;

namespace {

// Splits at CR LF pairs. Text that ends in CR LF gives no extra empty line, and a tail without one
// is still kept: "a\r\nb" gives two lines, "" gives none. A lone CR or LF stays inside its line,
// so the tests can look for strays.
std::vector<std::string> Lines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(pos));
            break;
        }
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// Puts `end` after each line, the last one included, so joining the lines of a well-formed file
// gives back its bytes. An empty list gives an empty string.
std::string Join(const std::vector<std::string> &lines, const char *end = "\r\n")
{
    std::string bytes;
    for (const std::string &l : lines)
        bytes += l + end;
    return bytes;
}

// Every field away from its default and from its neighbours, inside its
// range; texts with commas, quotes, leading and trailing blanks and
// characters above 127.
std::unique_ptr<SettingsRecord> FullRecord()
{
    // Many values sit on the edge of what the reader takes: Rate is 26 here, and the damaged-file
    // cases refuse 27. A field added to the record needs a value here that differs from its
    // default, or the round trip cannot show that it was lost.
    auto r = std::make_unique<SettingsRecord>();
    r->AutoSaveSetting = 1;
    r->AutoLoadSetting = 200;
    r->VelmarLeft = -60;
    r->VelmarTop = 1234.5f;
    r->VelmarWidth = 14000;
    r->VelmarHeight = 0.5f;
    r->Form2Left = 7500;
    r->Form2Top = 450;
    r->ClockSource = 6;
    r->TrigCh = 3;
    r->TrigSlop = 1;
    for (int i = 0; i < 8; ++i)
        r->TrigWd[i] = static_cast<uint8_t>(100 + i);
    // The largest level is 40 + 17 * 11 = 227, so the cast to a byte loses nothing and the twelve
    // levels stay distinct.
    for (int i = 0; i < 12; ++i)
        r->ThresholdPos[i] = static_cast<uint8_t>(40 + 17 * i);
    r->CaptureMode = 1;
    r->Depth = 3;
    r->Rate = 26;
    r->Rate0 = -1;
    r->Rate1 = 17;
    r->DepthPos = 2;
    for (int v = 0; v < kSettingsViews; ++v) {
        SettingsView &view = r->Views[v];
        view.ZoomAnchor = static_cast<uint8_t>(v + 1);
        // View 0 gets zoom 12, the last one accepted, since 13 is among the refused values.
        view.ViewZoom = static_cast<uint8_t>(12 - v);
        view.Adjaddr = 62 + v;
        view.MAdjaddr = -1000000 * (v + 1);
        // Slot 0 of view 0 gets 524287, one below the refused 524288. Slot 4 is then overwritten
        // with a negative number. Slot 6 lies outside the loop and has a limit of its own: 167 in
        // view 0, where 168 is refused.
        for (int k = 0; k < 6; ++k)
            view.ViewPos[k] = 524287 - 1000 * k - v;
        view.ViewPos[4] = -7;
        view.ViewPos[6] = 167 - v;
        for (int row = 0; row < kSettingsRows; ++row)
            view.TrackName[row] = "V" + std::to_string(v) + " Zähler, \"" + std::to_string(row) + "\" ";
    }
    r->Views[1].TrackName[5] = " leading blank";
    r->Views[2].TrackName[6] = "";
    for (int i = 0; i < 48; ++i)
        r->UserColor[i] = 0x010203 * (i + 1);
    // Sets the high bit, which makes the int32_t negative. The reader takes this although plain
    // colours end at 0xFFFFFF; it refuses 16777216, one above that, and also -2147483392, which is
    // 0x80000100.
    r->UserColor[2] = static_cast<int32_t>(0x8000000F);
    for (int i = 0; i < kSavedColorCount; ++i)
        r->Scolor[i] = 0xFFFFFF - 3 * i;
    for (int i = 0; i < kSavedTransCount; ++i)
        r->Trans[i] = static_cast<uint8_t>(255 - i);
    // Words 0, 3, 6 and so on hold a comma and a euro sign, the others eight pattern characters
    // such as "10X01X11" for word 1. The first kind shows that the settings reader takes a trigger
    // word as free text and does not check it as a pattern.
    for (int i = 0; i < 320; ++i)
        r->TriggerWords[i] = i % 3 ? "10X01X1" + std::to_string(i % 10) : "a,b €";
    r->ToolBar = true;
    r->StatusBar = false;
    r->DisplayTime = true;
    r->DisplaySample = false;
    r->DisplayFrequency = true;
    r->Internal = true;
    r->Rising[0] = false;
    r->Rising[1] = true;
    r->Data2Timing = true;
    r->Data2TimingByAuto = false;
    r->ViewShown[0] = "True";
    r->ViewShown[1] = "False";
    r->ViewShown[2] = "";
    r->ViewShown[3] = "True";
    r->TimingPersistence = true;
    r->RefreshScreen = false;
    for (int i = 0; i < 20; ++i)
        r->PodMode[i] = static_cast<uint8_t>(i % 2);
    for (int i = 0; i < 16; ++i)
        r->TriggerSequence[i] = static_cast<uint8_t>(16 - i);
    r->TriggerCount = 255;
    r->TriggerQualifier = 2;
    for (int g = 0; g < 30; ++g) {
        SettingsGroup &group = r->Groups[g];
        group.Name = "Grp " + std::to_string(g) + ",x";
        // Base runs over 0 to 7 and TopBit from 23 down to 0, so both ranges are used to their
        // ends. Channels count on from group to group and wrap at 160: group 5, bit 0 is 5 * 32 %
        // 160 = 0.
        group.Base = g % 8;
        group.TopBit = 23 - g % 24;
        for (int b = 0; b < 32; ++b)
            group.Channel[b] = (g * 32 + b) % 160;
    }
    for (int v = 0; v < kSettingsViews; ++v)
        for (int c = 0; c < 16; ++c) {
            r->StateColumnHidden[v][c] = (v + c) % 2;
            r->StateColumnGroup[v][c] = 29 - c - v;
        }
    r->CurrentGroup = 29;
    r->CurrentMnemonicEntry = 255;
    r->StateView = true;
    for (int e = 0; e < 256; ++e)
        for (int t = 0; t < 4; ++t) {
            SettingsMnemonic &m = r->Mnemonics[e][t];
            m.Condition = std::string(23, 'X') + (e % 2 ? "1" : "0");
            m.Text = e % 5 ? "M" + std::to_string(e) : "/RD,WR";
            for (int b = 0; b < 24; ++b)
                m.ConditionBits[b] = static_cast<uint8_t>((e + t + b) % 256);
        }
    // The cast wraps, so index 37 gives 259 and is stored as 3. The 8192 characters are eight for
    // each of the 256 * 4 mnemonics, and the file keeps them at the end of their mnemonic's lines.
    for (int i = 0; i < 8192; ++i)
        r->MnemonicChars[i] = static_cast<uint8_t>(i * 7);
    r->PatternOutputMode = 2;
    r->GroupEditWord = 15;
    for (int s = 0; s < 4; ++s)
        for (int w = 0; w < 16; ++w) {
            r->WordGroupSlot[s][w] = static_cast<uint8_t>(29 - s - w);
            r->WordGroupValue[s][w] = "F" + std::to_string(s * 16 + w);
        }
    for (int w = 0; w < 16; ++w)
        r->WordGroupRadix[w] = static_cast<uint8_t>(w % 2);
    for (int k = 0; k < 4; ++k) {
        r->SearchWord[k] = std::string(39, 'X') + std::to_string(k);
        r->SearchGroup[k] = static_cast<uint8_t>(20 + k);
        r->SearchGroupValue[k] = "1,2";
    }
    r->SearchRadix = 1;
    // The literals are split before "clk" because a hex escape takes in all hex digits that follow
    // it, and 'c' is one. The accents and curly quotes are UTF-8 here and single bytes in the
    // file.
    for (int n = 0; n < kSettingsRows; ++n)
        r->ChannelName[n] = n == 3 ? "\xC3\xA9t\xC3\xA9 \xE2\x80\x9C" "clk\xE2\x80\x9D" : "Ch " + std::to_string(n);
    r->CurrentViewEdit = 9;
    for (int v = 0; v < kSettingsTrackViews; ++v)
        for (int row = 0; row < kSettingsRows; ++row) {
            r->TrackSource[v][row] = static_cast<uint8_t>((row + v) % 190);
            r->TrackHidden[v][row] = static_cast<uint8_t>((row * v) % 2);
            r->TrackHeight[v][row] = static_cast<uint8_t>((row + 2 * v) % 6);
        }
    return r;
}

// The 1-based number of the `occurrence`-th line that reads `label`.
int LineOf(const std::vector<std::string> &lines, const std::string &label, int occurrence = 0)
{
    // `occurrence` counts from 0 and goes down on a match only, since && skips the decrement for
    // other lines. A missing label is recorded as a failure and gives 0; ASSERT macros cannot be
    // used in a function that returns a value.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == label && occurrence-- == 0)
            return static_cast<int>(i) + 1;
    ADD_FAILURE() << "no line " << label;
    return 0;
}

} // namespace

TEST(SettingsFile, EveryFieldComesBackAndTheFileHasItsLines)
{
    const auto record = FullRecord();
    const std::string bytes = FormatSettings(*record);
    const std::vector<std::string> lines = Lines(bytes);
    // Fatal on a wrong count, because the checks below index into `lines`.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSettingsFileLines));
    // The last CR LF must be the last two bytes. Lines() gives the same list with or without it,
    // so the count above cannot show this.
    EXPECT_EQ(bytes.size() - bytes.rfind("\r\n"), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << "line " << i + 1;

    // Texts are Windows-1252 bytes in the file.
    EXPECT_EQ(lines[LineOf(lines, "Ch_D0") ], "V0 Z\xE4hler, \"0\" ");
    // LineOf counts from 1 and `lines` from 0, so lines[LineOf(x)] is the line after the label.
    // Adding 16 gives the label plus 17; the channel names start at plus 14, so this is
    // ChannelName[3].
    EXPECT_EQ(lines[LineOf(lines, "searchgroup") + 16], "\xE9t\xE9 \x93" "clk\x94");

    auto back = std::make_unique<SettingsRecord>();
    SettingsError error;
    ASSERT_EQ(ParseSettings(bytes, *back, error), SettingsParseResult::Ok) << error.line << " " << error.reason;
    // Compares whole records. A reader that swapped two neighbouring fields would still return Ok,
    // but it would fail here because neighbours hold different values.
    EXPECT_TRUE(*back == *record);

    // A file with bare LF line ends reads the same.
    auto bare = std::make_unique<SettingsRecord>();
    ASSERT_EQ(ParseSettings(Join(lines, "\n"), *bare, error), SettingsParseResult::Ok) << error.line;
    EXPECT_TRUE(*bare == *record);
}

TEST(SettingsFile, LinesByNumber)
{
    auto record = FullRecord();
    // 12345678 is exact in a float but has eight digits. The file keeps seven significant ones,
    // hence the expected 1.234568E+07.
    record->VelmarWidth = 12345678;
    record->Views[0].ViewPos[0] = 80;
    const std::vector<std::string> lines = Lines(FormatSettings(*record));
    // A number that is not negative has a blank where the minus sign would be, and each number
    // ends in a blank: " 6 " but "-1 ". The positions follow from block sizes. A view takes 11
    // label and value pairs and 168 rows of two lines, 358 in all, so four views from 76 on end at
    // 1507 and the empty line comes at 1508.
    const struct {
        int line;
        const char *text;
    } kGolden[] = {
        {1, "Model=Quintar"},
        {2, "AutoSavesetting= 1 "},
        {3, "AutoLoadsetting= 200 "},
        {4, ""},
        {5, "velmarleft"},
        {6, "-60 "},
        {8, " 1234.5 "},
        {10, " 1.234568E+07 "},
        {12, " .5 "},
        {17, "clock source"},
        {18, " 6 "},
        {19, "TrigCh"},
        {21, "TrigSlop(chlogic)"},
        {23, "TrigWd1A"},
        {37, "TrigWd4B"},
        {39, "v_tshd"},
        {63, ""},
        {64, "Capture"},
        {70, "Rate0"},
        {71, "-1 "},
        {74, "ABuflen"},
        {76, "object"},
        {82, "MAdjaddr"},
        {83, "-1000000 "},
        {84, "CursorA position"},
        {85, " 80 "},
        {90, "Screen  position"},
        {94, "V2  position"},
        {96, "Chname  position"},
        {98, "Ch_D0"},
        {432, "Ch_D167"},
        {1508, ""},
        {1509, "User color 0"},
        {1604, " 3170448 "},   // 48 x 0x010203
        {1605, "Scolor 0"},
        {1713, "Scolor 423"},
        {1745, "Scolor(541)"},
        {1747, "Scolor(542)"},
        {1750, "Trans32"},
        {1752, "Trans 36"},
        {1793, "Trigger word0"},
        {1794, "a,b \x80"},
        {2433, "tool bar"},
        {2434, "True"},
        {2436, "False"},
        {2453, "munTiming"},
        {2458, ""},
        {2541, "state"},
        {2542, "Grp 0,x"},
        {3722, "statedis"},
        {38540, "pPatternMode"},
        {38542, "triggroup"},
        {38688, "searchgroup"},
        {43911, "spare"},
        {43912, " 0 "},
        {44112, " 0 "},
    };
    // `at` throws when the list is too short, so a file with lines missing fails the test and is
    // not read past its end.
    for (const auto &g : kGolden)
        EXPECT_EQ(lines.at(static_cast<std::size_t>(g.line - 1)), g.text) << "line " << g.line;
}

TEST(SettingsFile, ALineBreakInsideATextIsWrittenAsABlank)
{
    auto record = FullRecord();
    // CR and LF each become one blank, hence the two blanks expected below. Written as they are,
    // they would break the name in two and shift the labels after it.
    record->Views[0].TrackName[0] = "two\r\nlines";
    const std::string bytes = FormatSettings(*record);
    EXPECT_EQ(Lines(bytes).size(), static_cast<std::size_t>(kSettingsFileLines));
    auto back = std::make_unique<SettingsRecord>();
    SettingsError error;
    ASSERT_EQ(ParseSettings(bytes, *back, error), SettingsParseResult::Ok);
    EXPECT_EQ(back->Views[0].TrackName[0], "two  lines");
}

// Each case replaces one line of a good file (found by its label and an
// offset from it) and expects that line to be named as the first bad one.
TEST(SettingsFile, DamagedFilesAreRefusedAtTheirFirstBadLine)
{
    // Some refusals are not plain upper limits. The clock source takes 6 but neither 4 nor 7;
    // 1E+99 is a number but too large for a float; "true" fails because a switch is spelled "True"
    // or "False"; "munTiming" also takes an empty text, though not "maybe".
    const auto record = FullRecord();
    const std::vector<std::string> good = Lines(FormatSettings(*record));
    // Offsets past the first label count through unlabelled blocks. After "state", a group takes
    // 35 lines (name, base, top bit, 32 channels), so 30 groups take 1050, followed by 4 * 16
    // columns of two lines, 128. After "statedis" and its switch, a mnemonic takes 34: condition,
    // text, 24 bits and 8 characters. After "searchgroup", 168 channel names start at 14, then the
    // edited view, then source, hidden and height for 10 views in each of 168 rows. A change of
    // layout moves these sums.
    const struct {
        const char *label;
        int occurrence;
        int offset;
        const char *text;
    } kCases[] = {
        {"AutoSavesetting= 1 ", 0, 0, "AutoSavesetting= 2 "},
        {"AutoSavesetting= 1 ", 0, 0, "AutoSave= 1 "},
        {"velmarleft", 0, 0, "velmarLeft"},
        {"velmarwidth", 0, 1, " -1 "},
        {"velmarwidth", 0, 1, " 1E+99 "},
        {"velmartop", 0, 1, " nan "},
        {"velmartop", 0, 1, " 1.2.3 "},
        {"clock source", 0, 1, " 4 "},
        {"clock source", 0, 1, " 7 "},
        {"TrigSlop(chlogic)", 0, 1, " 2 "},
        {"v_tshd", 11, 1, " 256 "},
        {"Capture", 0, 1, " 3 "},
        {"Depth", 0, 1, "-1 "},
        {"Rate", 0, 1, " 27 "},
        {"Rate0", 0, 1, " 26 "},
        {"Rate1", 0, 1, "-2 "},
        {"ABuflen", 0, 1, " 3 "},
        {"object", 3, 1, " 5 "},
        {"Zoom", 2, 1, " 13 "},
        {"Adjaddr", 0, 1, "-1 "},
        {"CursorA position", 1, 1, " 524288 "},
        {"Screen  position", 0, 1, "-1 "},
        {"Chname  position", 0, 1, " 168 "},
        {"MAdjaddr", 0, 1, " 2147483648 "},
        {"Ch_D7", 2, 0, "Ch_D8"},
        {"Ch_D7", 2, 1, "one\rtwo"},
        {"User color 5", 0, 1, " 16777216 "},
        {"Scolor(542)", 0, 1, "-2147483392 "},
        {"Trans 23", 0, 1, " 300 "},
        {"tool bar", 0, 1, "Yes"},
        {"mnurising", 1, 1, "true"},
        {"munTiming", 2, 1, "maybe"},
        {"podmode", 19, 1, " 2 "},
        {"trigseq", 4, 1, " 17 "},
        {"tricount", 0, 1, " 0 "},
        {"ptrigcountermode", 0, 1, " 4 "},
        {"state", 0, 2, " 8 "},                       // group 0 base
        {"state", 0, 3, " 24 "},                      // group 0 top bit
        {"state", 0, 35 + 4, " 160 "},                // group 1, channel of bit 0
        {"state", 0, 1050 + 1, " 2 "},                // view 0, column 0 hidden
        {"state", 0, 1050 + 31 * 2 + 2, " 30 "},      // view 1, column 15 group
        {"state", 0, 1050 + 128 + 1, " 30 "},         // current group
        {"state", 0, 1050 + 128 + 2, " 256 "},        // current mnemonic entry
        {"statedis", 0, 1, "1"},
        {"statedis", 0, 2 + 34 * 1023 + 33, " 256 "}, // last mnemonic character
        {"statedis", 0, 2 + 2, "-1 "},                // first condition byte
        {"pPatternMode", 0, 1, " 3 "},
        {"triggroup", 0, 1, " 16 "},
        {"triggroup", 0, 2, " 30 "},                  // slot 0, word 0
        {"triggroup", 0, 2 + 128 + 15, " 2 "},        // radix of word 15
        {"searchgroup", 0, 2, " 30 "},                // search group 0
        {"searchgroup", 0, 13, " 2 "},                // search radix
        {"searchgroup", 0, 14 + 168, " 10 "},         // current edited view
        {"searchgroup", 0, 15 + 168, " 190 "},        // row 0, view 0 source
        {"searchgroup", 0, 15 + 168 + 1, " 2 "},      // row 0, view 0 hidden
        {"searchgroup", 0, 15 + 168 + 5039, " 6 "},   // row 167, view 9 height
        {"trigseq", 0, 1, " 1,2 "},
        {"trigseq", 0, 1, ""},
        {"trigseq", 0, 1, " &H10 "},
        {"trigseq", 0, 1, " 99999999999999999999999 "},
        {"Capture", 0, -1, "x"},                      // the empty line before it
    };
    for (const auto &c : kCases) {
        // A fresh copy for each case, so a file holds one damaged line and the line reported can
        // be held against it.
        std::vector<std::string> lines = good;
        // The offset may be negative: the last case steps back from "Capture" to the empty line
        // before it. The result counts from 1, as error.line does, hence the `line - 1` when
        // indexing.
        const int line = LineOf(lines, c.label, c.occurrence) + c.offset;
        ASSERT_GT(line, 0);
        lines[static_cast<std::size_t>(line - 1)] = c.text;
        auto back = std::make_unique<SettingsRecord>();
        SettingsError error;
        EXPECT_EQ(ParseSettings(Join(lines), *back, error), SettingsParseResult::Damaged)
            << c.label << " +" << c.offset << " " << c.text;
        EXPECT_EQ(error.line, line) << c.label << " +" << c.offset << " " << c.text;
        EXPECT_FALSE(error.reason.empty());
    }
}

TEST(SettingsFile, TruncatedFilesNameTheFirstMissingLine)
{
    const std::string bytes = FormatSettings(*FullRecord());
    const std::vector<std::string> good = Lines(bytes);
    // Most cuts fall between blocks: 75 lines end just before "object", 2540 before "state", 3721
    // before "statedis" and 38539 before "pPatternMode". The first line missing is thus the label
    // of the next block.
    for (int kept : {0, 1, 3, 75, 1000, 2540, 3721, 38539, 43909}) {
        const std::vector<std::string> head(good.begin(), good.begin() + kept);
        auto back = std::make_unique<SettingsRecord>();
        SettingsError error;
        const SettingsParseResult result = ParseSettings(Join(head), *back, error);
        // With no lines at all there is no model line to check, so the answer is a foreign file
        // and not a damaged one.
        if (kept == 0) {
            EXPECT_EQ(result, SettingsParseResult::ForeignModel);
            continue;
        }
        EXPECT_EQ(result, SettingsParseResult::Damaged) << kept;
        EXPECT_EQ(error.line, kept + 1);
    }
    // A file cut inside a line, and one without the spare block.
    auto back = std::make_unique<SettingsRecord>();
    SettingsError error;
    // The line is not checked here, as the place of the cut depends on the length of the texts.
    EXPECT_EQ(ParseSettings(bytes.substr(0, bytes.size() / 2), *back, error), SettingsParseResult::Damaged);
    // The reader needs kSettingsReadLines lines. The spare block that the writer adds after them
    // may be absent.
    const std::vector<std::string> withoutSpare(good.begin(), good.begin() + kSettingsReadLines);
    EXPECT_EQ(ParseSettings(Join(withoutSpare), *back, error), SettingsParseResult::Ok);
}

TEST(SettingsFile, TheHeaderNamesTheProductAndTheAutoSaveChoice)
{
    SettingsRecord record;
    SettingsError error;
    // The model line must match as a whole: another name, a missing "=" and a blank after the name
    // all make the file foreign, before the two settings are looked at.
    EXPECT_EQ(ParseSettingsHeader("Model=Other\r\n", record, error), SettingsParseResult::ForeignModel);
    EXPECT_EQ(ParseSettingsHeader("Model\r\n", record, error), SettingsParseResult::ForeignModel);
    EXPECT_EQ(ParseSettingsHeader("Model=Quintar \r\n", record, error), SettingsParseResult::ForeignModel);
    // Three lines are enough for the header reader, so the choice can be read without the rest of
    // the record. With the third one missing, as below, the file is damaged at 3.
    ASSERT_EQ(ParseSettingsHeader("Model=Quintar\nAutoSavesetting= 0 \nAutoLoadsetting= 9 \n", record, error),
              SettingsParseResult::Ok);
    EXPECT_EQ(record.AutoSaveSetting, 0);
    EXPECT_EQ(record.AutoLoadSetting, 9);
    EXPECT_EQ(ParseSettingsHeader("Model=Quintar\r\nAutoSavesetting= 1 \r\n", record, error),
              SettingsParseResult::Damaged);
    EXPECT_EQ(error.line, 3);
}

// A character without a byte gives one '?', whatever its length in UTF-8. U+0085 is among them
// because byte 0x85 stands for another character, while U+0081 keeps its number as that byte is
// free. The overlong E0 80 80 is no character at all, so each of its three bytes gives a '?' of
// its own.
TEST(SettingsFile, Windows1252)
{
    const struct {
        const char *utf8;
        const char *bytes;
    } kPairs[] = {
        {"abc", "abc"},
        {"\xE2\x82\xAC", "\x80"},          // euro sign
        {"\xC3\xA9", "\xE9"},              // e acute
        {"\xC2\xA0", "\xA0"},              // no-break space
        {"\xC5\xB8", "\x9F"},              // Y diaeresis
        {"\xC2\x81", "\x81"},              // a byte Windows-1252 leaves free
    };
    for (const auto &p : kPairs) {
        EXPECT_EQ(Utf8ToWindows1252(p.utf8), p.bytes) << p.utf8;
        EXPECT_EQ(Windows1252ToUtf8(p.bytes), p.utf8) << p.utf8;
    }
    // Characters without a byte and broken sequences become '?'.
    EXPECT_EQ(Utf8ToWindows1252("\xE4\xB8\xAD|\xC3|\xC2\x85|\xF0\x9F\x98\x80|\xE0\x80\x80"), "?|?|?|?|???");

    // All 256 bytes, zero included, must survive the way to UTF-8 and back, so reading a file and
    // writing it again cannot change a text. The string carries its length, so the zero byte does
    // not cut it short.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

// Gives each test a scratch folder and removes it with its contents afterwards. The entry count is
// how the tests notice a temporary file left beside the target.
class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testing_support::ScratchFolder("settingsfile");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::size_t FilesInFolder() const
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
    }

    std::filesystem::path folder;
};

TEST_F(SettingsFiles, WritingReplacesTheFileAndReadingGivesItsBytes)
{
    const std::string path = (folder / "Quintar.ini").string();
    std::string error, bytes;
    // A path with nothing there and a path that names a folder both read as Missing, which is kept
    // apart from Failed.
    EXPECT_EQ(ReadSettingsBytes(path, bytes, error), SettingsReadResult::Missing);
    EXPECT_EQ(ReadSettingsBytes(folder.string(), bytes, error), SettingsReadResult::Missing);
    ASSERT_TRUE(WriteSettingsBytes(path, "first", error)) << error;
    ASSERT_TRUE(WriteSettingsBytes(path, "second\r\n", error)) << error;
    ASSERT_EQ(ReadSettingsBytes(path, bytes, error), SettingsReadResult::Ok);
    EXPECT_EQ(bytes, "second\r\n");
    EXPECT_EQ(FilesInFolder(), 1u);   // no temporary file left behind

    EXPECT_FALSE(WriteSettingsBytes((folder / "missing" / "x.ini").string(), "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WriteSettingsBytes(folder.string(), "x", error));   // a folder is not replaced
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(SettingsFiles, AFailedWriteKeepsThePreviousFile)
{
    const std::string path = (folder / "Quintar.ini").string();
    std::string error;
    // The file must exist before the limit is set, since the test is about what a failed
    // replacement leaves behind.
    ASSERT_TRUE(WriteSettingsBytes(path, "previous", error));
    // A file size limit makes the write fail as a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Lowers the soft limit only. The hard limit stays, so the process may raise the soft one
    // again. SIGXFSZ is ignored because by default it would end the process, where now the write
    // returns an error.
    rlimit limit{4096, previous.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The text has more than 44,000 lines, far above 4096 bytes, so the write must fail. The
    // result is kept in a variable so that the limit is lifted before the checks run.
    const bool written = WriteSettingsBytes(path, FormatSettings(*FullRecord()), error);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    std::string bytes;
    ASSERT_EQ(ReadSettingsBytes(path, bytes, error), SettingsReadResult::Ok);
    EXPECT_EQ(bytes, "previous");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(SettingsFiles, AnOversizedFileIsNotRead)
{
    const std::string path = (folder / "big.ini").string();
    // The temporary stream creates an empty file and closes it at once; resize_file then stretches
    // it to one byte over the limit without writing the content.
    std::ofstream{path};
    std::filesystem::resize_file(path, kSettingsMaxBytes + 1);
    std::string bytes, error;
    EXPECT_EQ(ReadSettingsBytes(path, bytes, error), SettingsReadResult::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(bytes.empty());
}
