/*
 * Picks the About box's caption by model code, "Quintar" when FindModelRow returns null.
 */
#include "tools/abouttexts.h"

#include "core/capture.h"

namespace quintar {

std::string AboutCaption(int modelCode)
{
    const ModelRow *row = FindModelRow(modelCode);
    return row ? std::string(row->name) : std::string("Quintar");
}

} // namespace quintar
