#include "dialogs/trigedit.h"

namespace quintar {

int32_t EditedWord = 0;
int32_t GroupEditWord = 0;
int32_t WordGroupSlot[16][4] = {};
int32_t WordGroupRadix[16] = {};
std::string WordGroupValue[16][4];

} // namespace quintar
