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
inline lib::LateBound<decltype(::vc_savedata)> vc_savedata{lib::kGxLibrary, "vc_savedata"};
inline lib::LateBound<decltype(::vc_loaddata)> vc_loaddata{lib::kGxLibrary, "vc_loaddata"};

} // namespace quintar::gx
