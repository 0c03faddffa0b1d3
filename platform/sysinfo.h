// Version and memory facts of the machine.
//
// GetVersionEx() answers like the Windows call with a 148-byte version
// record; its platform id is the family the program and the board library
// act on:
//   1 (VER_PLATFORM_WIN32_WINDOWS): the family that may drive the parallel
//     ports directly; reported when PortsAvailable() (device.h) is true, that
//     is when a device back end provides ports or, without a back end, when
//     the process obtained port permission (ioperm) for 0x378, 0x278 or 0x3BC;
//   2 (VER_PLATFORM_WIN32_NT): USB only; reported otherwise.
// Tests can force any id with SetPlatformFamilyOverride().
//
// GlobalMemoryStatus() gives the total and available physical memory and the
// memory load, read from /proc/meminfo (MemTotal, MemAvailable) or sysinfo();
// tests can fix the values with SetMemoryStatusOverride().
#pragma once

#include <cstdint>
#include <optional>

#include "platform/export.h"

namespace qsys {

inline constexpr uint32_t VER_PLATFORM_WIN32s = 0;
inline constexpr uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr uint32_t VER_PLATFORM_WIN32_NT = 2;

// The Windows version record, field for field (148 bytes).
struct OsVersionInfo {
    uint32_t osVersionInfoSize = 148;  // must be 148, as the caller sets it
    uint32_t majorVersion = 0;         // kernel release, e.g. 6 of "6.1.0-18-amd64"
    uint32_t minorVersion = 0;         // 1 of it
    uint32_t buildNumber = 0;          // 0 of it
    uint32_t platformId = 0;           // the family, above
    char csdVersion[128] = {};         // "Linux <release>", NUL-terminated
};
static_assert(sizeof(OsVersionInfo) == 148, "the version record is 148 bytes");

// Fills `info` and returns true; returns false and changes nothing when
// `info` is null or its size field is not 148.
QSYS_API bool GetVersionEx(OsVersionInfo* info);

// Forces the platform id GetVersionEx() reports (any value, so that tests can
// also see the ids the program does not know); the rest of the record stays
// the machine's.
QSYS_API void SetPlatformFamilyOverride(uint32_t platformId);
QSYS_API void ClearPlatformFamilyOverride();

// The memory record. Counts are in bytes and full 64-bit: they are not capped
// at 4 GiB as a 32-bit Windows program would see them.
struct MemoryStatus {
    uint32_t length = sizeof(MemoryStatus);
    uint32_t memoryLoad = 0;  // percent of physical memory in use, 0 to 100
    uint64_t totalPhys = 0;   // total physical memory
    uint64_t availPhys = 0;   // physical memory available to programs
};

// Fills `status` (ignored when null). Never fails.
QSYS_API void GlobalMemoryStatus(MemoryStatus* status);

// Fixes the values GlobalMemoryStatus() reports. Without `availPhys` the
// available memory is totalPhys / 100 * (100 - memoryLoad); a load above 100
// is taken as 100.
QSYS_API void SetMemoryStatusOverride(uint64_t totalPhys, uint32_t memoryLoad,
                                      std::optional<uint64_t> availPhys = std::nullopt);
QSYS_API void ClearMemoryStatusOverride();

}  // namespace qsys
