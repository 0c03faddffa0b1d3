// The trigger word table: the 16 trigger words and the pattern text handed
// to the board access library, and the panel's edge text.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

// String 20w + 5b + k: channels 8k+7 down to 8k of board b in word w.
extern std::string TriggerWords[320];
inline constexpr int kTriggerPatternBytes = 2944;
extern char TriggerPatternText[kTriggerPatternBytes];
extern uint8_t TriggerSequence[16];   // 0 no word, n word n - 1
extern uint8_t TriggerQualifier;      // 0 >=, 1 <=, 2 occurrences, 3 off
extern uint8_t TriggerCount;          // 1..255
extern uint8_t TrigSlop[4];           // element 0: 0 true to false, 1 false to true
extern uint8_t TriggerLogic;          // 0 AND, 1 OR
extern std::string TriggerEdgeText;

void BuildTriggerWordTable();
// TriggerEdgeText from TrigSlop(0): "True" or "False". The panel follows in
// ShowTriggerEdge (core/mirrors.h).
void SetTriggerEdgeText();

} // namespace quintar
