// Addresses the Help menu opens: the help page in the start folder as a
// file URL, and the test that lets only web addresses reach the browser.
// Both are handed to the URL opener, never to a shell.
#pragma once

#include <string>

namespace quintar {

inline constexpr const char *kHelpPageName = "manual.htm";

// "file://" + the start folder + "/manual.htm". Every byte of the folder
// other than letters, digits, "-._~" and "/" is written as %XX, so that a
// blank, '#', '?' or '%' in a folder name stays part of the path. Empty
// when the folder is not an absolute path.
std::string HelpPageUrl(const std::string &startDir);

// True for an http or https address (either case) with a host name of
// letters, digits, '-' and '.', an optional port, and nothing but printable
// ASCII without blanks or backslashes.
bool IsWebAddress(const std::string &address);

} // namespace quintar
