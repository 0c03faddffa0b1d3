#include "core/trigword.h"

#include <algorithm>
#include <cstring>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/forms.h"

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
    std::string text;
    text.reserve(kTriggerPatternBytes);
    for (int w = 0; w < 16; ++w)
        for (int b = 0; b < 4; ++b) {
            for (int k = 4; k >= 0; --k) {
                text += ChannelAvailable[40 * b + 8 * k] == 1 ? TriggerWords[20 * w + 5 * b + k] : "XXXXXXXX";
                text += 'x';
            }
            text += 'x';
        }
    for (char &c : text)
        if (c != '1' && c != '0')
            c = 'x';
    // Strings of other than eight characters shift what follows; the table
    // itself keeps its size.
    std::memset(TriggerPatternText, 'x', sizeof TriggerPatternText);
    std::memcpy(TriggerPatternText, text.data(), std::min<std::size_t>(text.size(), kTriggerPatternBytes));
}

void ShowTriggerEdge()
{
    TriggerEdgeText = TrigSlop[0] == 1 ? "True" : "False";
    DefaultForm<Velmar>().Text2->setText(TriggerEdgeText);
}

} // namespace quintar
