/*
 * Converts the 32-bit start colour for Qt's dialog and the pick back; on Cancel, an invalid
 * QColor, chosen stays unchanged.
 */
#include "dialogs/qtcolorchooser.h"

#include <QApplication>
#include <QColorDialog>

#include "toolkit/base.h"

namespace quintar {

bool QtColorChooser::Choose(uint32_t initial, uint32_t &chosen)
{
    const QColor colour = QColorDialog::getColor(tk::ToQColor(initial), QApplication::activeWindow());
    if (!colour.isValid())
        return false;
    chosen = tk::FromQColor(colour);
    return true;
}

} // namespace quintar
