// The program's file chooser: the Qt file dialog, with the design's filter
// texts, matching extensions whatever their letter case, and without asking
// questions of its own (the commands ask before overwriting).
#pragma once

#include "tools/filechooser.h"

namespace quintar {

class QtFileChooser : public FileChooser {
public:
    std::string Choose(const FileDialogRequest &request) override;
};

} // namespace quintar
