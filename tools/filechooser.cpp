/*
 * Forwards file requests to the chooser held in Installed<FileChooser>, which SetFileChooser
 * replaces. The two text helpers keep no state: one splits a filter into pairs, the other rewrites
 * a pattern so that letter case no longer matters.
 */
#include "tools/filechooser.h"

#include <cctype>

#include "core/installed.h"

namespace quintar {

FileChooser *SetFileChooser(FileChooser *chooser) { return Installed<FileChooser>::Set(chooser); }

std::string ChooseFile(const FileDialogRequest &request)
{
    FileChooser *chooser = Installed<FileChooser>::Get();
    return chooser ? chooser->Choose(request) : std::string();
}

std::vector<std::pair<std::string, std::string>> ParseDialogFilter(const std::string &filter)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> out;
    // The bound leaves out an unpaired last part: "A|*.a|B" gives three parts but one pair, and an
    // empty filter gives one part and no pair.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        out.emplace_back(parts[i], parts[i + 1]);
    return out;
}

std::string CaseInsensitivePattern(const std::string &pattern)
{
    std::string out;
    for (char c : pattern) {
        // The character functions are undefined for negative values other than EOF, which a plain
        // char can hold.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            out += '[';
            out += static_cast<char>(std::tolower(u));
            out += static_cast<char>(std::toupper(u));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace quintar
