// State of the pattern search dialog.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

extern std::string SearchWord[4];       // 40 characters '0', '1', 'X' per board
extern int32_t SearchGroup[4];
extern int32_t SearchRadix[1];
extern std::string SearchGroupValue[4];
extern int32_t SearchPattern[16];

} // namespace quintar
