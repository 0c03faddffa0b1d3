// The data file: the sample planes of one data set, plane after plane, each
// `length` bytes, with no header. Each call opens and closes the file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "viewlib/quintargx.h"
#include "viewlib/samples.h"

namespace {

using namespace qgx;

// Planes a file holds for a configuration byte: the four-board models keep
// all 24, so that boards 3 and 4 survive; the others 12.
int PlanesSaved(int32_t config) {
    const auto code = static_cast<uint8_t>(config & 0xFF);
    return (code == 10 || code == 15) ? 24 : 12;
}

}  // namespace

extern "C" QUINTARGX_API int32_t vc_savedata(const uint8_t *planes, int32_t length,
                                             const char *path, int32_t config) {
    if (path == nullptr || length < 0) return -1;
    // Through a temporary file: a failed save leaves the file that was there.
    qsys::AtomicFileWriter file;
    if (!file.Open(path)) return -1;
    const int64_t n = length;
    for (int k = 0; k < PlanesSaved(config); ++k) {
        // Bytes of the block that lie inside the data set come from the
        // planes, the rest (a long block running past plane 23) are zeros.
        const int64_t from = k * kPlaneBytes;
        const int64_t inside = planes != nullptr ? std::clamp<int64_t>(kDataSetBytes - from, 0, n) : 0;
        if (inside > 0 && !file.Write(planes + from, static_cast<size_t>(inside))) return -1;
        if (!file.WriteZeros(static_cast<size_t>(n - inside))) return -1;
    }
    return file.Commit() ? 0 : -1;
}

extern "C" QUINTARGX_API int32_t vc_loaddata(uint8_t *destination, int32_t length,
                                             const char *path, int32_t plane) {
    if (path == nullptr) return -1;
    // Only a regular file: a FIFO or a device never blocks the read.
    const int fd = qsys::OpenRegularFileForReading(path, nullptr, nullptr);
    if (fd < 0) return -1;
    bool ok = true;
    const int64_t at = static_cast<int64_t>(plane) * length;
    if (at < 0 || ::lseek(fd, static_cast<off_t>(at), SEEK_SET) < 0) {
        ok = false;
    } else if (destination != nullptr) {
        // A file that ends early fills only the front of the destination.
        int64_t n = std::max<int32_t>(length, 0);
        uint8_t *p = destination;
        while (n > 0) {
            const ssize_t r = ::read(fd, p, static_cast<size_t>(std::min<int64_t>(n, 1 << 20)));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) ok = false;
            if (r <= 0) break;
            p += r;
            n -= r;
        }
    }
    const int closed = ::close(fd);
    return (ok && closed == 0) ? 0 : -1;
}
