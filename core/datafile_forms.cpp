#include "core/datafile_forms.h"

#include "core/datafile.h"
#include "views/redraw.h"

namespace quintar {

bool LoadDataFile(const std::string &path)
{
    if (!ReadDataFile(path))
        return false;
    RedrawAllTimingViews();
    return true;
}

} // namespace quintar
