#include "core/trigword.h"

#include <cstddef>

#include "core/capture.h"

namespace quintar {

std::string TriggerWords[320];
char TriggerPatternText[kTriggerPatternBytes] = {};
uint8_t TriggerSequence[16] = {};
uint8_t TriggerQualifier = 0;
uint8_t TriggerCount = 0;
uint8_t TrigSlop[4] = {};
uint8_t TriggerLogic = 0;
std::string TriggerEdgeText;

void BuildTriggerWordTable()
{
    // Word w, board b: 46 bytes at 184w + 46b; byte group k at 36 - 9k,
    // eight channels highest first, then 'x' ("xx" after group 0).
    for (int w = 0; w < 16; ++w)
        for (int b = 0; b < 4; ++b) {
            char *board = TriggerPatternText + 184 * w + 46 * b;
            for (int k = 4; k >= 0; --k) {
                char *group = board + 36 - 9 * k;
                // A group whose lowest channel is unavailable is don't care.
                const bool available = ChannelAvailable[40 * b + 8 * k] == 1;
                // Each string counts as exactly eight characters (missing
                // ones don't care, extra ones ignored), so that a string of
                // another length cannot shift the rest of the word.
                const std::string &s = TriggerWords[20 * w + 5 * b + k];
                for (std::size_t i = 0; i < 8; ++i) {
                    const char c = available && i < s.size() ? s[i] : 'X';
                    group[i] = c == '1' ? '1' : c == '0' ? '0' : 'x';
                }
                group[8] = 'x';
            }
            board[45] = 'x';
        }
}

void SetTriggerEdgeText() { TriggerEdgeText = TrigSlop[0] == 1 ? "True" : "False"; }

} // namespace quintar
