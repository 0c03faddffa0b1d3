/*
 * Ends the program on an error it cannot go on from: picks the message for the number, reports it
 * and exits with the number.
 */
#include "core/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/msgbox.h"

namespace quintar {

void RuntimeError(int number)
{
    std::string text = "Run-time error '" + std::to_string(number) + "':\n\n";
    switch (number) {
    case kErrOutOfMemory: text += "Out of memory"; break;
    case kErrSubscriptRange: text += "Subscript out of range"; break;
    default: text += "Application-defined or object-defined error"; break;
    }
    // Written before the box, so the text is out while the box still waits.
    std::fprintf(stderr, "quintar: %s\n", text.c_str());
    qsys::MessageBox(text.c_str(), "quintar", qsys::MB_OK | qsys::MB_ICONERROR);
    std::exit(number);
}

} // namespace quintar
