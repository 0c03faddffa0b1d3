// The File menu's file dialogs answered with one path, and a board's text
// export read back as lines, for the tests that run the started program.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/velmar.h"
#include "tools/filechooser.h"

namespace quintar::testing_support {

// Answers every file dialog with `path`.
class OneFile : public FileChooser {
public:
    std::string path;
    std::string Choose(const FileDialogRequest &) override { return path; }
};

// The text export of board b (0 to 3) through the File menu, written as
// "board<b + 1>.txt" in `folder`, as lines.
inline std::vector<std::string> ExportLines(Velmar &main, OneFile &chooser, const std::filesystem::path &folder, int b)
{
    chooser.path = (folder / ("board" + std::to_string(b + 1) + ".txt")).string();
    std::filesystem::remove(chooser.path);
    main.mnuSaveTxtCh[b].simulateClick();
    std::ifstream in(chooser.path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace quintar::testing_support
