#include "dialogs/grouptables.h"

#include <cstring>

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
uint8_t MnemonicChars[8193] = {};

namespace {

void SetGroup(int g, const std::string &name, int base, int bits, int firstChannel)
{
    GroupName[g] = name;
    GroupBase[g] = base;
    GroupTopBit[g] = bits - 1;
    for (int b = 0; b < bits; ++b)
        GroupChannel[g][b] = firstChannel + b;
}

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
    for (int v = 0; v < kViews; ++v)
        for (int r = 8; r < kRows; ++r)
            TrackName[v][r] = kBlock[(r - 8) / 40] + Str((r - 8) % 40);
    for (int c = 0; c < 160; ++c)
        ChannelName[c] = TrackName[0][c + 8];
    CurrentGroup[0] = 0;
    for (int v = 0; v < kViews; ++v) {
        for (int r = 0; r < kRows; ++r) {
            TrackSource[v][r] = static_cast<uint8_t>(r < 8 ? r : 30 + (r - 8));
            TrackHeight[v][r] = r < 8 ? 2 : 0;
            TrackHidden[v][r] = 0;
        }
        for (int c = 0; c < 16; ++c)
            StateColumnGroup[v][c] = c;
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
            std::memset(MnemonicConditionBits[t][e], 255, 24);
            MnemonicText[t][e].clear();
        }
    std::memset(MnemonicChars, 32, 8192);
    SetMnemonic(0, "XXXXXXXXXXXXXXXXXXXXXXX0", "/READ", 0, 48);
    SetMnemonic(1, "XXXXXXXXXXXXXXXXXXXXXX0X", "/WRITE", 1, 48);
    SetMnemonic(2, "XXXXXXXXXXXXXXXXXXXXX1XX", "RESET", 2, 49);

    for (int v = 0; v < kViews; ++v)
        for (int r = 0; r < 30; ++r)
            if (TrackSource[v][r] < 30)
                TrackName[v][r] = GroupName[TrackSource[v][r]];
}

} // namespace quintar
