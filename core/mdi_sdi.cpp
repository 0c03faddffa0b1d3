/*
 * Holds the start-up dialog's choices, formats its memory lines and applies the choices on OK.
 * AcceptStartDialog settles ModelCode and LastBuffer before it calls ApplyModelRow, and a model
 * set by detection takes precedence over the demo choice.
 */
#include "core/mdi_sdi.h"

#include "core/capture.h"
#include "core/numtext.h"

namespace quintar {

int32_t DemoModelChoice = 0;
bool MdiMode = false;
std::string StartDialogResult;

namespace {

// A whole number with thousands separators, nothing for 0 ("###,###,###").
std::string Grouped(uint64_t n)
{
    if (n == 0)
        return "";
    std::string digits = std::to_string(n);
    std::string out;
    const int len = static_cast<int>(digits.size());
    for (int i = 0; i < len; ++i) {
        // A comma precedes a digit when the digits left, itself included, are a multiple of three:
        // 1234567 gets commas at i = 1 and i = 4, giving 1,234,567.
        if (i > 0 && (len - i) % 3 == 0)
            out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return out;
}

} // namespace

uint8_t DemoModelCode(int32_t choice)
{
    static const uint8_t kCodes[5] = {6, 7, 13, 14, 15};
    return choice >= 0 && choice < 5 ? kCodes[choice] : 0;
}

int32_t DemoModelBox(uint8_t model)
{
    for (int32_t i = 0; i < 5; ++i)
        if (DemoModelCode(i) == model)
            return i;
    return -1;
}

std::string TotalMemoryText(uint64_t totalBytes)
{
    return "System memory size is " + Grouped(totalBytes / 1024) + "KB";
}

std::string FreeMemoryText(uint32_t loadPercent)
{
    // Capped because the subtraction below is unsigned and would wrap for a load above 100.
    const uint32_t load = loadPercent > 100 ? 100 : loadPercent;
    return "Available memory  is " + Grouped(100 - load) + "%";
}

std::string MoreDataSetsText(int32_t lastBuffer)
{
    // Buffers count from 0, so a last index of 9 announces 10 timings.
    return " Open " + Str(lastBuffer + 1) + " timings when it has enough available memory.";
}

void AcceptStartDialog(bool moreDataSets)
{
    if (ModelCode == 0)
        ModelCode = DemoModelCode(DemoModelChoice);
    if (!moreDataSets)
        LastBuffer = 1;
    ApplyModelRow();
    StartDialogResult = "OK";
}

} // namespace quintar
