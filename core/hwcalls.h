// The board access library's exports as the program calls them: bound by
// name at their first call (core/libcalls.h). Every call of libquintarhw.so
// goes through one of these.
#pragma once

#include "core/libcalls.h"
#include "hw/quintarhw.h"

namespace quintar::hw {

inline lib::LateBound<decltype(::FindBoard1)> FindBoard1{lib::kHwLibrary, "FindBoard1"};
inline lib::LateBound<decltype(::StartCapture1)> StartCapture1{lib::kHwLibrary, "StartCapture1"};
inline lib::LateBound<decltype(::GetTrigStat1)> GetTrigStat1{lib::kHwLibrary, "GetTrigStat1"};
inline lib::LateBound<decltype(::ForceTrigger1)> ForceTrigger1{lib::kHwLibrary, "ForceTrigger1"};
inline lib::LateBound<decltype(::EndCapture1)> EndCapture1{lib::kHwLibrary, "EndCapture1"};

} // namespace quintar::hw
