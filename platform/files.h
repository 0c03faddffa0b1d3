// Files the program and the view library keep for the user (settings and
// data files): written so that a failure or a power loss leaves either the
// old file or the new one, never a partial one, and read only when they are
// regular files (a FIFO or a device never blocks a read).
//
// A write past the process's file-size limit (RLIMIT_FSIZE) fails with
// EFBIG, "File too large", like a full disk: the library sets SIGXFSZ to be
// ignored as it loads (unless the program has a handler of its own), so that
// no write ends the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/export.h"

namespace qsys {

// Writes `path` through a temporary file in the same folder: Write() any
// number of times, then Commit() flushes the data to disk, puts the file in
// place of `path` and flushes the folder. Without a successful Commit() the
// temporary file is removed and `path` is left as it was.
//
// Where the file system allows, the temporary file has no name until the
// data is on disk (O_TMPFILE): a process ended while writing leaves nothing
// behind. It is then linked as `path` when there is no such file, else under
// a new name beside it that is renamed over `path` at once. Elsewhere it is
// `path` followed by "." and six characters, created at Open().
class QSYS_API AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Creates the temporary file; false (with error()) when it cannot, or
    // when `path` exists and is not a regular file.
    bool Open(const std::string &path);
    bool Write(const void *data, std::size_t n);
    bool WriteZeros(std::size_t n);
    bool Commit();
    // Removes the temporary file; `path` is untouched.
    void Abort();

    // Why the last call failed (the system's text).
    const std::string &error() const { return error_; }

private:
    bool Fail();
    bool CommitUnnamed();
    // Closes the file and renames its temporary name over the target.
    bool RenameIntoPlace();

    std::string path_;
    std::string temp_;   // the named temporary file, or "" while it has no name
    int fd_ = -1;
    bool unnamed_ = false;
    std::string error_;
};

// Tests: with `named` true, AtomicFileWriter uses named temporary files as
// on a file system without O_TMPFILE; false restores the usual choice.
QSYS_API void SetNamedTemporaryFilesOverride(bool named);

// Opens `path` for reading without blocking on a FIFO or a device and keeps
// it open only when it is a regular file. Returns the descriptor (blocking
// reads restored) or -1; `size` receives the file's size, `error` why not.
QSYS_API int OpenRegularFileForReading(const std::string &path, int64_t *size, std::string *error);

} // namespace qsys
