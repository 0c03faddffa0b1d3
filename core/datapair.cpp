// The replacement of a data pair (PairReplacement, core/datafile.h): the
// file steps that make a pair read back as one save or the other.
//
// Beside each file F of the pair, in F's folder:
//   .F.saving-new   the new file, written whole, until it is renamed over F
//                   (its writer's named temporary file, where the file
//                   system has no unnamed ones, is this name, "." and six
//                   characters);
//   .F.saving-old   the file that was there, kept aside while the pair is
//                   replaced: a second link of it, or the file itself moved
//                   there where the file system has no links.
// Beside the data file D:
//   .D.saving       the record that the pair is being replaced: two
//                   characters, "1" or "0" for "D was there" and "its
//                   companion was there", and a line end.
//
// While the record exists, the pair may hold one new file and one old one:
// undoing puts each file kept aside back in place of the one there (a
// second link of the file in place is only removed), removes a new file
// where there was none, and removes the record last. Every step leaves a
// state from which the same undoing ends in the old pair, so a save or an
// undoing cut short at any step is undone by the next one. Without the
// record the pair is whole (the old one, or the new one whose record went
// last); whatever else is beside it is removed.
#include "core/datafile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/acquisition.h"

namespace quintar {

namespace {

constexpr const char *kFresh = ".saving-new";
constexpr const char *kKept = ".saving-old";
constexpr const char *kRecord = ".saving";

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The hidden name beside `path`: its folder, ".", its name and `suffix`.
std::string Beside(const std::string &path, const char *suffix)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, name) + "." + path.substr(name) + suffix;
}

std::string SystemText(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

// One file of the pair and the names beside it. `label` names the file in a
// reason ("" for the data file, which the box names already).
struct Side {
    std::string file, fresh, kept, label;
};

struct Pair {
    Side data, companion;
    std::string record;
    std::vector<std::string> folders;   // the data file's, and the companion's when it differs
};

Pair PairOf(const std::string &path)
{
    Pair p;
    const std::string companion = CompanionSettingsPath(path);
    p.data = {path, Beside(path, kFresh), Beside(path, kKept), ""};
    p.companion = {companion, Beside(companion, kFresh), Beside(companion, kKept), companion + ": "};
    p.record = Beside(path, kRecord);
    p.folders.push_back(FolderOf(path));
    if (FolderOf(companion) != p.folders[0])
        p.folders.push_back(FolderOf(companion));
    return p;
}

// The name itself, not what a symbolic link points to: a link of the pair
// is kept aside and replaced as it is.
bool Exists(const std::string &path, struct stat *st = nullptr)
{
    struct stat s {};
    if (::lstat(path.c_str(), &s) != 0)
        return false;
    if (st)
        *st = s;
    return true;
}

// A step on a file of `side`; false with the reason when it fails.
bool Step(int result, const std::string &label, std::string &error)
{
    if (result == 0)
        return true;
    error = label + SystemText(errno);
    return false;
}

bool SyncFolders(const Pair &p, std::string &error)
{
    for (const std::string &folder : p.folders) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            continue;   // a folder that cannot be opened cannot be flushed either
        const int synced = ::fsync(dir);
        const int reason = errno;
        ::close(dir);
        // EINVAL: the file system does not flush folders.
        if (synced != 0 && reason != EINVAL) {
            error = SystemText(reason);
            return false;
        }
    }
    return true;
}

std::string NameOf(const std::string &path) { return path.substr(path.rfind('/') + 1); }

// A writer's named temporary file of `fresh` (where the file system has no
// unnamed ones): its name, "." and six letters or digits.
bool IsWriterTemporary(const std::string &name, const std::string &fresh)
{
    const std::string prefix = NameOf(fresh) + ".";
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// Removes the new files written for the pair and whatever their writers
// left; the first failure in `error`.
void RemoveFresh(const Pair &p, std::string &error)
{
    std::vector<std::pair<std::string, const Side *>> found;
    for (const Side *side : {&p.data, &p.companion})
        if (Exists(side->fresh))
            found.emplace_back(side->fresh, side);
    for (const std::string &folder : p.folders) {
        DIR *dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        while (const dirent *entry = ::readdir(dir))
            for (const Side *side : {&p.data, &p.companion})
                if (FolderOf(side->fresh) == folder && IsWriterTemporary(entry->d_name, side->fresh))
                    found.emplace_back(folder + "/" + entry->d_name, side);
        ::closedir(dir);
    }
    for (const auto &[path, side] : found)
        if (::unlink(path.c_str()) != 0 && error.empty())
            error = side->label + SystemText(errno);
}

// Puts `side` back as it was before the replacement: `had` tells whether
// the file was there.
bool PutBack(const Side &side, bool had, std::string &error)
{
    struct stat kept {}, now {};
    if (!had)
        return !Exists(side.file) || Step(::unlink(side.file.c_str()), side.label, error);
    if (!Exists(side.kept, &kept))
        return true;   // never moved: the file in place is the one that was there
    if (Exists(side.file, &now) && now.st_dev == kept.st_dev && now.st_ino == kept.st_ino)
        return Step(::unlink(side.kept.c_str()), side.label, error);
    return Step(::rename(side.kept.c_str(), side.file.c_str()), side.label, error);
}

// Undoes a replacement recorded with `hadData`, `hadCompanion`: the record
// goes last, once the old pair is back in place and on disk.
bool Undo(const Pair &p, bool hadData, bool hadCompanion, std::string &error)
{
    if (!PutBack(p.companion, hadCompanion, error) || !PutBack(p.data, hadData, error))
        return false;
    std::string ignored;
    RemoveFresh(p, ignored);
    return SyncFolders(p, error) && Step(::unlink(p.record.c_str()), "", error) && SyncFolders(p, error);
}

// Reads the record: false when there is none or it was never completed
// (cut short while being written, before anything moved).
bool ReadRecord(const std::string &path, bool &hadData, bool &hadCompanion)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[4] = {};
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    const auto flag = [](char c) { return c == '0' || c == '1'; };
    if (n != 3 || !flag(text[0]) || !flag(text[1]) || text[2] != '\n')
        return false;
    hadData = text[0] == '1';
    hadCompanion = text[1] == '1';
    return true;
}

bool WriteRecord(const std::string &path, bool hadData, bool hadCompanion, std::string &error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return Step(-1, "", error);
    const char text[3] = {hadData ? '1' : '0', hadCompanion ? '1' : '0', '\n'};
    const ssize_t n = ::write(fd, text, sizeof text);
    bool ok = n == static_cast<ssize_t>(sizeof text);
    if (!ok)
        error = SystemText(n < 0 ? errno : ENOSPC);
    ok = ok && Step(::fsync(fd), "", error);
    if (::close(fd) != 0 && ok)
        ok = Step(-1, "", error);
    if (!ok)
        ::unlink(path.c_str());   // nothing has moved yet
    return ok;
}

// Keeps the file of `side` aside: a second link, or the file itself where
// the file system has no links.
bool KeepAside(const Side &side, std::string &error)
{
    if (::link(side.file.c_str(), side.kept.c_str()) == 0)
        return true;
    if (errno == EEXIST)
        return Step(-1, side.label, error);
    return Step(::rename(side.file.c_str(), side.kept.c_str()), side.label, error);
}

// Settles the pair: an unfinished replacement undone, what is left beside
// the pair removed. False when the replacement cannot be undone (the pair
// may be mixed); a leftover that cannot be removed goes to `leftover`.
bool Settle(const Pair &p, std::string &error, std::string &leftover)
{
    bool hadData = false, hadCompanion = false;
    std::string reason;
    if (ReadRecord(p.record, hadData, hadCompanion) && !Undo(p, hadData, hadCompanion, reason)) {
        error = "a save of it that was cut short cannot be undone: " + reason;
        return false;
    }
    // No replacement under way: the pair in place is whole. A file kept
    // aside is the old one, or the only one should its place be empty.
    for (const Side *side : {&p.companion, &p.data}) {
        if (!Exists(side->kept))
            continue;
        const int result = Exists(side->file) ? ::unlink(side->kept.c_str())
                                              : ::rename(side->kept.c_str(), side->file.c_str());
        if (result != 0 && leftover.empty())
            leftover = side->label + SystemText(errno);
    }
    RemoveFresh(p, leftover);
    // A record cut short while being written, before anything moved.
    if (Exists(p.record) && ::unlink(p.record.c_str()) != 0 && leftover.empty())
        leftover = SystemText(errno);
    return true;
}

} // namespace

bool RecoverDataPair(const std::string &path, std::string &error)
{
    std::string leftover;
    return Settle(PairOf(path), error, leftover);
}

PairReplacement::~PairReplacement()
{
    if (committed_ || path_.empty())
        return;
    std::string ignored;
    RemoveFresh(PairOf(path_), ignored);
}

bool PairReplacement::Begin(const std::string &path, std::string &error)
{
    path_ = path;
    companion_ = CompanionSettingsPath(path);
    const Pair p = PairOf(path);
    // Only regular files are replaced: never a FIFO, a device or a folder.
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        return false;
    }
    if (::stat(companion_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "Its settings file " + companion_ + " cannot be written: it is not a regular file";
        return false;
    }
    std::string leftover;
    if (!Settle(p, error, leftover))
        return false;
    if (!leftover.empty()) {
        error = leftover;
        return false;
    }
    dataTemp_ = p.data.fresh;
    companionTemp_ = p.companion.fresh;
    return true;
}

bool PairReplacement::Commit(std::string &error)
{
    const Pair p = PairOf(path_);
    const bool hadData = Exists(p.data.file), hadCompanion = Exists(p.companion.file);
    if (!WriteRecord(p.record, hadData, hadCompanion, error))
        return false;
    // The record and the new files reach the disk before anything moves;
    // the renames before the record goes.
    const bool replaced = SyncFolders(p, error) && (!hadCompanion || KeepAside(p.companion, error)) &&
                          (!hadData || KeepAside(p.data, error)) &&
                          Step(::rename(p.companion.fresh.c_str(), p.companion.file.c_str()), p.companion.label,
                               error) &&
                          Step(::rename(p.data.fresh.c_str(), p.data.file.c_str()), p.data.label, error) &&
                          SyncFolders(p, error) && Step(::unlink(p.record.c_str()), "", error) &&
                          SyncFolders(p, error);
    if (!replaced) {
        std::string ignored;
        Undo(p, hadData, hadCompanion, ignored);
        return false;
    }
    committed_ = true;
    // The new pair is the saved one. A file kept aside that stays (its
    // removal failed, the process ended) goes at the next save or load.
    for (const Side *side : {&p.companion, &p.data})
        if (Exists(side->kept))
            ::unlink(side->kept.c_str());
    return true;
}

} // namespace quintar
