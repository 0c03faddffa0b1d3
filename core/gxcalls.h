// The view library's exports as the program calls them: bound by name at
// their first call (core/libcalls.h). Every call of libquintargx.so goes
// through one of these.
#pragma once

#include "core/libcalls.h"
#include "viewlib/quintargx.h"

namespace quintar::gx {

inline lib::LateBound<decltype(::DrawLa)> DrawLa{lib::kGxLibrary, "DrawLa"};
inline lib::LateBound<decltype(::statedraw)> statedraw{lib::kGxLibrary, "statedraw"};
inline lib::LateBound<decltype(::GetVbarData)> GetVbarData{lib::kGxLibrary, "GetVbarData"};
inline lib::LateBound<decltype(::SearchVdata)> SearchVdata{lib::kGxLibrary, "SearchVdata"};
inline lib::LateBound<decltype(::vc_savedata)> vc_savedata{lib::kGxLibrary, "vc_savedata"};
inline lib::LateBound<decltype(::vc_loaddata)> vc_loaddata{lib::kGxLibrary, "vc_loaddata"};
// The oscilloscope engine, reached only by the automatic set-up path.
inline lib::LateBound<decltype(::capture)> capture{lib::kGxLibrary, "capture"};
inline lib::LateBound<decltype(::GetTrigStat)> GetTrigStat{lib::kGxLibrary, "GetTrigStat"};
inline lib::LateBound<decltype(::EndCapture)> EndCapture{lib::kGxLibrary, "EndCapture"};
inline lib::LateBound<decltype(::ForceTrigger)> ForceTrigger{lib::kGxLibrary, "ForceTrigger"};
inline lib::LateBound<decltype(::TestAd)> TestAd{lib::kGxLibrary, "TestAd"};

} // namespace quintar::gx
