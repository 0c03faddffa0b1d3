/*
 * Keeps the external clock settings, packs the terms into 9-byte records and maps list entries to
 * clock sources and back.
 */
#include "dialogs/extclock.h"

namespace quintar {

std::string ExtClockTerms[16];
uint8_t ExtClockTermBytes[kExtClockTermBytes] = {};
uint8_t ExtClockPolarity = 0;

void PackExtClockTerms(const std::string (&terms)[16], uint8_t (&bytes)[kExtClockTermBytes])
{
    for (int i = 0; i < 16; ++i) {
        const std::string &t = terms[i];
        for (int c = 0; c < 8; ++c) {
            const char ch = c < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(c)] : 'X';
            // Term 1 typed as "10X" fills bytes 9 to 16 with 49, 48 and six times 120.
            bytes[9 * i + c] = ch == '1' ? 49 : ch == '0' ? 48 : 120;
        }
        bytes[9 * i + 8] = 120;
    }
}

uint8_t ClockSourceOfMode(int entry, uint8_t current)
{
    switch (entry) {
    case 0:
        return 3;
    case 1:
        return 5;
    case 2:
        return 6;
    default:
        return current;
    }
}

int ExtClockModeOf(uint8_t clockSource)
{
    if (clockSource == 5)
        return 1;
    if (clockSource == 6)
        return 2;
    // Any other source, not just 3, shows as entry 0.
    return 0;
}

} // namespace quintar
