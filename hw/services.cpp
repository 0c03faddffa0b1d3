// Small services at the library's boundary: version and plane lengths.
#include <cstdio>
#include <cstring>

#include "hw/quintarhw.h"

namespace {
constexpr double kVersion = 0.1;
constexpr int32_t kDisplayReserve = 128;
}  // namespace

// The caller's buffers must hold the texts ("Quintar" and "DLL ver 0.100000").
extern "C" QUINTARHW_API double GetDLLVersion(char *name, char *version) {
    if (name != nullptr) std::strcpy(name, "Quintar");
    if (version != nullptr) std::sprintf(version, "DLL ver %f", kVersion);
    return kVersion;
}

extern "C" QUINTARHW_API int32_t GetBufLenFull(int32_t *lengths, uint8_t plane) {
    return lengths[plane];
}

extern "C" QUINTARHW_API void SetBufLenFull(int32_t *lengths, uint8_t plane, int32_t value) {
    lengths[plane] = value;
}

extern "C" QUINTARHW_API int32_t GetBufLenDisp(uint8_t plane, int32_t *lengths, int32_t offset) {
    const int32_t reserve = offset < kDisplayReserve ? offset : kDisplayReserve;
    const int32_t n = lengths[plane] - reserve;
    return n > 0 ? n : 0;
}
