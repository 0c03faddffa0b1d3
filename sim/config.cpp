// QUINTAR_SIM: the text that chooses a simulated machine, and the factory
// the platform calls with it. Grammar in sim/README.md.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "sim/sim.h"

namespace qsim {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for a negative value other than
// EOF, which a plain char above 0x7F can be.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Narrows the half-open range [a, b) from both ends; text that is all white space ends with a == b
// and gives an empty string.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Empty fields are kept, so "5,,full" gives three parts and an empty string gives one empty part.
// The result therefore has at least one element, which ParsePlace needs for parts[0].
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Returns false so that a parser can report and leave in one statement; a null `error` drops the
// text.
bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

// One place: [link["@"port]":"]code{","flag}
bool ParsePlace(const std::string& text, MachineSetup& m, std::string* error) {
    std::vector<std::string> parts = Split(text, ',');
    std::string head = Trim(parts[0]);
    std::string link = "usb";
    uint16_t base = 0x378;
    // Without a colon the whole head is the board code: "5" is code 5 on usb, while "epp" alone
    // fails below as a bad code.
    const std::size_t colon = head.find(':');
    if (colon != std::string::npos) {
        std::string where = Trim(head.substr(0, colon));
        head = Trim(head.substr(colon + 1));
        const std::size_t at = where.find('@');
        // With no '@', `at` is npos and substr takes all of `where`; the port then stays 0x378.
        link = Trim(where.substr(0, at));
        if (at != std::string::npos) {
            const std::string port = Trim(where.substr(at + 1));
            if (port == "378") {
                base = 0x378;
            } else if (port == "278") {
                base = 0x278;
            } else if (port == "3bc") {
                base = 0x3BC;
            } else {
                return Fail(error, "unknown port '" + port + "' (378, 278 or 3bc)");
            }
            if (link == "usb") return Fail(error, "the bridge has no port number");
        }
    }
    if (link != "usb" && link != "epp" && link != "spp") {
        return Fail(error, "unknown link '" + link + "' (usb, epp or spp)");
    }
    // One or two digits only, so std::stoi can neither throw nor see a sign. A leading zero
    // passes: "07" is code 7.
    if (head.empty() || head.size() > 2 || !std::isdigit(static_cast<unsigned char>(head[0])) ||
        (head.size() == 2 && !std::isdigit(static_cast<unsigned char>(head[1])))) {
        return Fail(error, "board code '" + head + "' is not a number from 0 to 15");
    }
    const int code = std::stoi(head);
    if (code > 15) return Fail(error, "board code " + head + " is above 15");

    // Code 0 is accepted and gives a link with no boards. Code 7 gives (7 - 1) % 5 + 1 = 2, hence
    // two boards, of generation 2. The flags below then adjust this setup.
    BoardsSetup boards = BoardsSetup::ForCode(code);
    bool full = false;
    BridgeFaults faults;
    // Flags apply from left to right, so of "full,high" the last one wins.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string flag = Trim(parts[i]);
        if (flag == "full" && link == "usb") {
            full = true;
        } else if (flag == "high" && link == "usb") {
            full = false;
        } else if (flag == "nodirect") {
            boards.directConfig = false;
        } else if (flag == "nochain") {
            boards.chainWorks = false;
        } else if (const std::size_t eq = flag.find('='); eq != std::string::npos && link == "usb") {
            // Bridge faults: name=N, N device calls or bulk transfers first.
            const std::string name = Trim(flag.substr(0, eq));
            const std::string value = Trim(flag.substr(eq + 1));
            // Nine digits at most keep the value within a 32-bit int, 999999999 being the largest.
            if (value.empty() || value.size() > 9 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                return Fail(error, "flag '" + name + "' needs a count, not '" + value + "'");
            }
            const int n = std::stoi(value);
            if (name == "hangafter") {
                faults.answerCalls = n;
            } else if (name == "bulkfailafter") {
                // Both bulk flags share this one count: when both are given, the later number
                // holds for both faults.
                faults.bulkFaultAfter = n;
                faults.failBulk = -1;
            } else if (name == "bulkshortafter") {
                faults.bulkFaultAfter = n;
                faults.shortBulk = -1;
            } else {
                return Fail(error, "unknown flag '" + name + "' for usb");
            }
        } else {
            // Also reached by an empty flag, as after a trailing comma, and by name=N on a
            // parallel link.
            return Fail(error, "unknown flag '" + flag + "' for " + link);
        }
    }

    if (link == "usb") {
        // The bridge's two device entries use fixed numbers, so a second bridge would repeat them.
        if (!m.bridges.empty()) return Fail(error, "more than one bridge");
        BridgeSetup b;
        b.fullSpeed = full;
        b.boards = boards;
        b.faults = faults;
        m.bridges.push_back(b);
        m.devices.push_back(DeviceEntry{1, 0, 0x05E3, 0x013C, 0});
        m.devices.push_back(DeviceEntry{2, 0, 0x05E3, 0x013C, 0});
        return true;
    }
    // The default port counts too: "epp:5+spp:3" fails because both places mean 0x378.
    for (const PortSetup& p : m.ports) {
        if (p.base == base) return Fail(error, "a port is named twice");
    }
    m.ports.push_back(PortSetup{base, link == "epp", boards, std::nullopt});
    return true;
}

}  // namespace

std::optional<MachineSetup> ParseSimConfig(const std::string& text, std::string* error) {
    // Lower-casing first lets the parser compare with lower-case words only; error messages quote
    // the lowered text.
    const std::string all = Lower(Trim(text));
    if (all.empty()) {
        Fail(error, "empty");
        return std::nullopt;
    }
    MachineSetup m;
    // An empty place, as in "5++epp:1", fails in ParsePlace as an empty board code. The first
    // failing place rejects the whole text, and the places already added to `m` are dropped with
    // it.
    for (const std::string& place : Split(all, '+')) {
        if (!ParsePlace(place, m, error)) return std::nullopt;
    }
    return m;
}

std::shared_ptr<qsys::DeviceBackend> MachineFromConfig(const char* config) {
    std::string why;
    // A null config is parsed as empty text, which fails, so it ends in the message and the null
    // result below.
    const std::optional<MachineSetup> setup = ParseSimConfig(config != nullptr ? config : "", &why);
    if (!setup) {
        std::fprintf(stderr, "quintar: %s=%s: %s; running without devices\n", qsys::kSimulatorEnvVar,
                     config != nullptr ? config : "", why.c_str());
        return nullptr;
    }
    // The program's machine runs for hours: its logs keep only recent events.
    auto machine = std::make_shared<Machine>(*setup);
    machine->logLimit = kProgramLogLimit;
    return machine;
}

namespace {
// The platform asks for the machine at its first device call.
[[maybe_unused]] const bool kRegistered = (qsys::RegisterBackendFactory(&MachineFromConfig), true);
}  // namespace

}  // namespace qsim
