// Printing a captured picture fitted to the page, under its title.
#pragma once

#include <QImage>

#include <string>

#include "toolkit/printer.h"

namespace quintar {

// Sets the orientation from the picture, prints the title in 18 point at
// (10, 200) twips and the picture at (0, 800) scaled into the printable
// area below it. An empty picture prints nothing. The document is not ended.
void PrintPictureToFitPage(tk::Printer &printer, const QImage &picture, const std::string &title);

} // namespace quintar
