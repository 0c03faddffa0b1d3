#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qsys {

namespace {

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

bool AtomicFileWriter::Fail()
{
    error_ = std::strerror(errno);
    Abort();
    return false;
}

bool AtomicFileWriter::Open(const std::string &path)
{
    Abort();
    error_.clear();
    if (path.empty()) {
        error_ = "no file name";
        return false;
    }
    // Only a regular file is replaced: never a device, a FIFO or a folder.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error_ = "it is not a regular file";
        return false;
    }
    path_ = path;
    temp_ = path + ".XXXXXX";
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
        temp_.clear();
        error_ = std::strerror(errno);
        return false;
    }
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    // The permissions a newly created file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    return true;
}

bool AtomicFileWriter::Write(const void *data, std::size_t n)
{
    if (fd_ < 0)
        return false;
    const auto *p = static_cast<const uint8_t *>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd_, p, std::min<std::size_t>(n, std::size_t{1} << 20));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return Fail();
        }
        if (w == 0) {
            errno = ENOSPC;
            return Fail();
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool AtomicFileWriter::WriteZeros(std::size_t n)
{
    static const uint8_t kZeros[4096] = {};
    while (n > 0) {
        const std::size_t chunk = std::min(n, sizeof kZeros);
        if (!Write(kZeros, chunk))
            return false;
        n -= chunk;
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (fd_ < 0)
        return false;
    if (::fsync(fd_) != 0)
        return Fail();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return Fail();
    if (::rename(temp_.c_str(), path_.c_str()) != 0)
        return Fail();
    temp_.clear();
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFileWriter::Abort()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

int OpenRegularFileForReading(const std::string &path, int64_t *size, std::string *error)
{
    auto fail = [&](const char *why) {
        if (error != nullptr)
            *error = why;
        return -1;
    };
    if (path.empty())
        return fail("no file name");
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno == ENOENT ? "the file does not exist" : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("it is not a regular file");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size != nullptr)
        *size = static_cast<int64_t>(st.st_size);
    return fd;
}

} // namespace qsys
