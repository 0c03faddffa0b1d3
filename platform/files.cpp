#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace qsys {

namespace {

// A write past the file-size limit returns EFBIG instead of ending the
// process with SIGXFSZ; every writer reports the failure with its reason.
// Set once, as the library loads, unless the program installed a handler.
[[maybe_unused]] const bool kFileSizeSignalIgnored = [] {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) != 0)
        return false;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL)
        return false;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    return ::sigaction(SIGXFSZ, &ignore, nullptr) == 0;
}();

bool namedOverride = false;

// The path through which an unnamed temporary file's descriptor is linked.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Six letters or digits for a temporary file's name.
std::string RandomSuffix()
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static uint64_t counter = 0;
    uint64_t v = 0;
    if (::getrandom(&v, sizeof v, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof v)) {
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        v = (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(::getpid()) ^ (++counter << 40);
    }
    std::string s;
    for (int i = 0; i < 6; ++i, v /= sizeof kChars - 1)
        s.push_back(kChars[v % (sizeof kChars - 1)]);
    return s;
}

void SyncFolder(const std::string &folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

void SetNamedTemporaryFilesOverride(bool named) { namedOverride = named; }

bool AtomicFileWriter::Fail()
{
    const int error = errno;
    error_ = std::strerror(error);
    Abort();
    errno = error;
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
    if (!namedOverride) {
        // Unnamed until it is complete, when the folder's file system
        // allows it and the descriptor can be linked by its /proc path.
        fd_ = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0 && ::access(DescriptorPath(fd_).c_str(), F_OK) == 0) {
            unnamed_ = true;
            return true;
        }
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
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
    if (unnamed_)
        return CommitUnnamed();
    return RenameIntoPlace();
}

bool AtomicFileWriter::RenameIntoPlace()
{
    const int fd = fd_;
    fd_ = -1;
    unnamed_ = false;
    if (::close(fd) != 0)
        return Fail();
    if (::rename(temp_.c_str(), path_.c_str()) != 0)
        return Fail();
    temp_.clear();
    // The rename itself reaches the disk with the folder.
    SyncFolder(FolderOf(path_));
    return true;
}

bool AtomicFileWriter::CommitUnnamed()
{
    const std::string self = DescriptorPath(fd_);
    // Where no file has the name, the complete file takes it at once.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        const int fd = fd_;
        fd_ = -1;
        unnamed_ = false;
        if (::close(fd) != 0) {
            const int error = errno;
            ::unlink(path_.c_str());
            errno = error;
            return Fail();
        }
        SyncFolder(FolderOf(path_));
        return true;
    }
    if (errno != EEXIST)
        return Fail();
    // Else under a name of its own beside it, renamed over the file.
    for (int attempt = 0; temp_.empty(); ++attempt) {
        const std::string name = path_ + "." + RandomSuffix();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            temp_ = name;
        else if (errno != EEXIST || attempt == 100)
            return Fail();
    }
    return RenameIntoPlace();
}

void AtomicFileWriter::Abort()
{
    // An unnamed file goes with its descriptor.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    unnamed_ = false;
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
