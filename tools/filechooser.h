// The common file dialog as the file commands use it: a request (open or
// save, title, filter, initial folder, preset name) answered with the chosen
// path, or "" when the user cancelled. The program installs a chooser that
// shows the real dialog; tests install a scripted one.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quintar {

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string filter;     // "Description|pattern" pairs joined by '|', e.g. "Dso Files (*.Dso)|*.Dso"
    std::string initDir;
    std::string fileName;   // preset name, "" for none
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::string Choose(const FileDialogRequest &request) = 0;
};

// The installed chooser (none: every dialog is cancelled). The previous one
// is returned.
FileChooser *SetFileChooser(FileChooser *chooser);
std::string ChooseFile(const FileDialogRequest &request);

// The filter's (description, pattern) pairs, in order; a trailing
// description without a pattern is dropped.
std::vector<std::pair<std::string, std::string>> ParseDialogFilter(const std::string &filter);
// A pattern that matches the same names whatever their letter case:
// "*.Dso" -> "*.[dD][sS][oO]".
std::string CaseInsensitivePattern(const std::string &pattern);

} // namespace quintar
