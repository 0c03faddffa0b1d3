/*
 * Two independent, stateless helpers build and vet the addresses that are opened. One turns an
 * absolute folder into an escaped file URL, yielding an empty string for a relative folder; the
 * other takes an address apart from left to right, rejecting it at the first part that does not
 * fit.
 */
#include "tools/weburl.h"

#include <cctype>

namespace quintar {

namespace {

bool Unreserved(unsigned char c)
{
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

// Only s is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(const std::string &s, const char *prefix)
{
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::string HelpPageUrl(const std::string &startDir)
{
    if (startDir.empty() || startDir[0] != '/')
        return {};
    std::string folder = startDir;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder == "/")
        folder.clear();
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : folder) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c) || c == '/') {
            url += ch;
        } else {
            // High nibble first: a blank, 0x20, becomes "%20".
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        }
    }
    url += '/';
    url += kHelpPageName;
    return url;
}

bool IsWebAddress(const std::string &address)
{
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F || c == '\\')
            return false;
    }
    std::size_t at;
    if (StartsWithNoCase(address, "https://"))
        at = 8;
    else if (StartsWithNoCase(address, "http://"))
        at = 7;
    else
        return false;
    // The authority ends at the first '/', '?' or '#', or at the end of the text.
    std::size_t end = address.find_first_of("/?#", at);
    if (end == std::string::npos)
        end = address.size();
    const std::string authority = address.substr(at, end - at);
    const std::size_t colon = authority.find(':');
    // Without a colon, npos takes the whole authority. An '@' or '[' in the host fails the
    // character test below.
    const std::string host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-')
        return false;
    for (const char ch : host) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) == 0 && c != '-' && c != '.')
            return false;
    }
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5)
            return false;
        for (const char ch : port) {
            if (std::isdigit(static_cast<unsigned char>(ch)) == 0)
                return false;
        }
    }
    return true;
}

} // namespace quintar
