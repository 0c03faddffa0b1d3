#include "tools/search.h"

namespace quintar {

std::string SearchWord[4];
int32_t SearchGroup[4] = {};
int32_t SearchRadix[1] = {};
std::string SearchGroupValue[4];
int32_t SearchPattern[16] = {};

} // namespace quintar
