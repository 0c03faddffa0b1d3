/*
 * Answers version and memory queries from the running kernel, with test overrides taking
 * precedence. Both overrides share one mutex, and an empty optional means the real value is
 * reported. Memory is read from /proc/meminfo first and from sysinfo() if that fails; both readers
 * deliver bytes with available no larger than total, which the load calculation depends on.
 */
#include "platform/sysinfo.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/device.h"

namespace qsys {
namespace {

struct Overrides {
    std::mutex mutex;
    std::optional<uint32_t> platformId;
    std::optional<MemoryStatus> memory;
};

Overrides& State() {
    static Overrides state;
    return state;
}

// MemTotal and MemAvailable of /proc/meminfo, in bytes; false when unreadable.
bool ReadMeminfo(uint64_t* total, uint64_t* avail) {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (f == nullptr) return false;
    uint64_t memTotal = 0, memAvailable = 0, memFree = 0, buffers = 0, cached = 0;
    bool haveTotal = false, haveAvailable = false;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        unsigned long long kb = 0;
        // The literal must match from the start of the line, so "SwapCached:" is not mistaken for
        // "Cached:". The blank in the format matches any run of padding.
        if (std::sscanf(line, "MemTotal: %llu kB", &kb) == 1) {
            memTotal = kb;
            haveTotal = true;
        } else if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
            memAvailable = kb;
            haveAvailable = true;
        } else if (std::sscanf(line, "MemFree: %llu kB", &kb) == 1) {
            memFree = kb;
        } else if (std::sscanf(line, "Buffers: %llu kB", &kb) == 1) {
            buffers = kb;
        } else if (std::sscanf(line, "Cached: %llu kB", &kb) == 1) {
            cached = kb;
        }
    }
    std::fclose(f);
    // Without a usable total the outputs stay untouched, and GlobalMemoryStatus() goes on to
    // ReadSysinfo().
    if (!haveTotal || memTotal == 0) return false;
    if (!haveAvailable) memAvailable = memFree + buffers + cached;  // kernels before 3.14
    // Keeps the unsigned total - avail in LoadPercent() from wrapping.
    if (memAvailable > memTotal) memAvailable = memTotal;
    *total = memTotal * 1024;
    *avail = memAvailable * 1024;
    return true;
}

// Fallback reader. The structure has no page cache field, so available memory counts just free and
// buffer memory and tends to be lower than MemAvailable.
bool ReadSysinfo(uint64_t* total, uint64_t* avail) {
    struct sysinfo info {};
    if (sysinfo(&info) != 0 || info.totalram == 0) return false;
    // ram counts are in multiples of mem_unit; a unit of 0 is taken as single bytes.
    const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    *total = static_cast<uint64_t>(info.totalram) * unit;
    *avail = (static_cast<uint64_t>(info.freeram) + info.bufferram) * unit;
    if (*avail > *total) *avail = *total;
    return true;
}

// Percent in use, rounded to the nearest.
uint32_t LoadPercent(uint64_t total, uint64_t avail) {
    if (total == 0) return 0;
    const long double used = static_cast<long double>(total - avail) * 100.0L / static_cast<long double>(total);
    // The cast truncates, so adding a half rounds: total 1000 with 335 available is 66.5, reported
    // as 67.
    return static_cast<uint32_t>(used + 0.5L);
}

}  // namespace

bool GetVersionEx(OsVersionInfo* info) {
    if (info == nullptr || info->osVersionInfoSize != sizeof(OsVersionInfo)) return false;

    OsVersionInfo v;
    struct utsname names {};
    if (uname(&names) == 0) {
        unsigned major = 0, minor = 0, build = 0;
        // Parsing stops at the first mismatch, and parts not reached stay 0: "6.1.0-18-amd64"
        // gives 6, 1, 0, while "6.1-rc2" gives build 0.
        std::sscanf(names.release, "%u.%u.%u", &major, &minor, &build);
        v.majorVersion = major;
        v.minorVersion = minor;
        v.buildNumber = build;
        // At most 60 + 1 + 60 characters and the NUL, 122 bytes, so the text fits the 128-byte
        // field.
        std::snprintf(v.csdVersion, sizeof v.csdVersion, "%.60s %.60s", names.sysname, names.release);
    }

    std::optional<uint32_t> forced;
    {
        Overrides& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        forced = s.platformId;
    }
    // Evaluated after the lock is released, and PortsAvailable() is asked only when no id is
    // forced.
    v.platformId = forced ? *forced : (PortsAvailable() ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT);

    *info = v;
    return true;
}

void SetPlatformFamilyOverride(uint32_t platformId) {
    Overrides& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.platformId = platformId;
}

void ClearPlatformFamilyOverride() {
    Overrides& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.platformId.reset();
}

void GlobalMemoryStatus(MemoryStatus* status) {
    if (status == nullptr) return;
    {
        Overrides& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.memory) {
            *status = *s.memory;
            return;
        }
    }
    // If both readers fail, the caller gets this record with zero load and sizes.
    MemoryStatus m;
    uint64_t total = 0, avail = 0;
    if (ReadMeminfo(&total, &avail) || ReadSysinfo(&total, &avail)) {
        m.totalPhys = total;
        m.availPhys = avail;
        m.memoryLoad = LoadPercent(total, avail);
    }
    *status = m;
}

void SetMemoryStatusOverride(uint64_t totalPhys, uint32_t memoryLoad, std::optional<uint64_t> availPhys) {
    MemoryStatus m;
    m.memoryLoad = memoryLoad > 100 ? 100 : memoryLoad;
    m.totalPhys = totalPhys;
    // Dividing first avoids overflow for huge totals but drops the remainder: 1050 bytes at load
    // 40 give 10 * 60 = 600. A given availPhys is stored as it is.
    m.availPhys = availPhys ? *availPhys : totalPhys / 100 * (100 - m.memoryLoad);
    Overrides& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.memory = m;
}

void ClearMemoryStatusOverride() {
    Overrides& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.memory.reset();
}

}  // namespace qsys
