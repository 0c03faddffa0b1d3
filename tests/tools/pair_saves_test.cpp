// "Save Data As" of a data pair over the pair that was there, in the started
// program (demo mode), ended or failed at every step the save takes on the
// file system, and past the process's file-size limit. Whatever ends or
// fails the save, the pair reads back as one save or the other, a file that
// was there is never lost, and nothing stays beside the pair after the next
// save. Ending a save takes a process of its own: the test starts this test
// program again (PairSaves.Child) and reads what it left in the folder.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/board_export.h"
#include "support/program_fixture.h"

#include "app/velmar.h"
#include "core/capture.h"
#include "core/settings.h"
#include "core/settingsfile.h"
#include "core/state.h"
#include "platform/files.h"
#include "tools/filechooser.h"
#include "views/viewstate.h"

extern char **environ;

using namespace quintar;

namespace {

// ---------------------------------------------------------------- file-system steps

// Once armed, every call that adds, removes or renames a name (rename,
// link, unlink and their *at forms) is a step; step `stepTarget` ends the
// process (Kill) or fails with EIO (Fail).
enum class AtStep { Nothing, Kill, Fail };
AtStep stepAction = AtStep::Nothing;
int stepTarget = 0, stepsTaken = 0;

void Arm(AtStep action, int step)
{
    stepAction = action;
    stepTarget = step;
    stepsTaken = 0;
}
// Disarms; the steps taken since arming.
int Disarm()
{
    stepAction = AtStep::Nothing;
    return stepsTaken;
}

bool StepFails()
{
    if (stepAction == AtStep::Nothing || ++stepsTaken != stepTarget)
        return false;
    if (stepAction == AtStep::Kill)
        ::kill(::getpid(), SIGKILL);
    errno = EIO;
    return true;
}

template <class F> F Next(const char *name) { return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" {

int rename(const char *from, const char *to) noexcept
{
    static const auto next = Next<int (*)(const char *, const char *)>("rename");
    return StepFails() ? -1 : next(from, to);
}
int renameat(int fromDir, const char *from, int toDir, const char *to) noexcept
{
    static const auto next = Next<int (*)(int, const char *, int, const char *)>("renameat");
    return StepFails() ? -1 : next(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags) noexcept
{
    static const auto next = Next<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return StepFails() ? -1 : next(fromDir, from, toDir, to, flags);
}
int link(const char *from, const char *to) noexcept
{
    static const auto next = Next<int (*)(const char *, const char *)>("link");
    return StepFails() ? -1 : next(from, to);
}
int linkat(int fromDir, const char *from, int toDir, const char *to, int flags) noexcept
{
    static const auto next = Next<int (*)(int, const char *, int, const char *, int)>("linkat");
    return StepFails() ? -1 : next(fromDir, from, toDir, to, flags);
}
int unlink(const char *path) noexcept
{
    static const auto next = Next<int (*)(const char *)>("unlink");
    return StepFails() ? -1 : next(path);
}
int unlinkat(int dir, const char *path, int flags) noexcept
{
    static const auto next = Next<int (*)(int, const char *, int)>("unlinkat");
    return StepFails() ? -1 : next(dir, path, flags);
}

} // extern "C"

namespace {

constexpr const char *kChildVariable = "QUINTAR_TEST_PAIR_SAVE";   // "<folder>\n<task>\n<number>\n<named>"

std::string Bytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void SetFileSizeLimit(rlim_t bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

class PairSaves : public testing_support::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixtureT::SetUp();
        // The child works in its parent's folder, which is its start folder too.
        if (const char *task = std::getenv(kChildVariable)) {
            std::istringstream in(task);
            std::string where;
            std::getline(in, where);
            std::getline(in, childTask);
            in >> childNumber >> childNamed;
            // Its own scratch folder goes at once: a child ended by a kill
            // leaves none behind.
            std::filesystem::remove_all(folder);
            ownFolder = folder;
            folder = where;
            std::filesystem::current_path(folder);
        }
        main = &StartDemo();
        previous = SetFileChooser(&chooser);
        boxes.clear();
    }
    void TearDown() override
    {
        Disarm();
        SetFileChooser(previous);
        if (!childTask.empty())
            folder = ownFolder;   // the parent's folder is the parent's to remove
        ProgramFixtureT::TearDown();
    }

    std::string Path(const std::string &name) const { return (folder / name).string(); }
    void SaveAs(const std::string &name)
    {
        chooser.path = Path(name);
        main->mnuFileSaveAs->simulateClick();
    }
    // What "Load Data" of the pair gives the current view's data set, after
    // it was filled with other bytes.
    struct Loaded {
        int32_t length = 0, offset = 0;
        std::vector<uint8_t> bytes;
        bool operator==(const Loaded &) const = default;
    };
    Loaded Load(const std::string &name)
    {
        const int32_t d = ViewBuffer[CurView];
        std::fill(CaptureData.DataSet(d), CaptureData.DataSet(d) + kDataSetBytes, uint8_t{0xEE});
        chooser.path = Path(name);
        main->mnuFileOpen->simulateClick();
        return {ABuflen, BufferInfo[d][0], {CaptureData.DataSet(d), CaptureData.DataSet(d) + kDataSetBytes}};
    }
    // A pair of samples and a trigger offset of its own.
    void SavePair(const std::string &name, uint8_t seed, int32_t offset)
    {
        const int32_t d = ViewBuffer[CurView];
        uint8_t *set = CaptureData.DataSet(d);
        for (std::size_t i = 0; i < kDataSetBytes; ++i)
            set[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
        BufferInfo[d][0] = offset;
        SaveAs(name);
    }
    // The boxes shown, apart from the question before a file is replaced.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < boxes.count(); ++i)
            if (boxes.at(i).text.find("Overwrite") == std::string::npos)
                texts.push_back(boxes.at(i).text);
        return texts;
    }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    // This test program again, running PairSaves.Child on `task` in this
    // folder; its wait status.
    int RunChild(const std::string &task, long long number, bool named = false)
    {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string filter = "--gtest_filter=PairSaves.Child";
        char *argv[] = {const_cast<char *>(self.c_str()), const_cast<char *>(filter.c_str()), nullptr};
        const std::string value = folder.string() + "\n" + task + "\n" + std::to_string(number) + " " +
                                  (named ? "1" : "0");
        ::setenv(kChildVariable, value.c_str(), 1);
        // The child starts with SIGXFSZ at its default, whatever this
        // process does with it: what it does then is the program's own.
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGXFSZ);
        ::posix_spawnattr_setsigdefault(&attributes, &defaults);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, self.c_str(), nullptr, &attributes, argv, environ);
        ::posix_spawnattr_destroy(&attributes);
        ::unsetenv(kChildVariable);
        if (spawned != 0)
            return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
    // x.Dso and x.cfg as old.Dso and old.cfg are.
    void PutOldPairInPlace()
    {
        const auto replace = std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy_file(folder / "old.Dso", folder / "x.Dso", replace);
        std::filesystem::copy_file(folder / "old.cfg", folder / "x.cfg", replace);
    }

    Velmar *main = nullptr;
    testing_support::OneFile chooser;
    FileChooser *previous = nullptr;
    std::string childTask;   // set in the child
    std::filesystem::path ownFolder;
    long long childNumber = 0;
    bool childNamed = false;
};

} // namespace

// The child's half of the tests below; it runs only when one of them starts
// it. "kill" ends the process at file-system step `childNumber` of the save
// of new.Dso's samples over x.Dso; "limit" lets the save run into a file-size
// limit of `childNumber` bytes with SIGXFSZ at its default (ending the
// process while it writes); "writers" runs every writer into the limit.
TEST_F(PairSaves, Child)
{
    if (childTask.empty())
        GTEST_SKIP() << "runs as the child of the tests below";
    qsys::SetNamedTemporaryFilesOverride(childNamed);
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (childTask == "kill") {
        Load("new.Dso");
        Arm(AtStep::Kill, static_cast<int>(childNumber));
        SaveAs("x.Dso");
        Disarm();
        EXPECT_TRUE(Texts().empty());
    } else if (childTask == "limit") {
        Load("new.Dso");
        std::signal(SIGXFSZ, SIG_DFL);
        SetFileSizeLimit(static_cast<rlim_t>(childNumber));
        SaveAs("x.Dso");
        ADD_FAILURE() << "the save was not ended by the limit";
    } else if (childTask == "writers") {
        Load("x.Dso");
        const std::string tooLarge = std::strerror(EFBIG);
        const auto expectOneBox = [this](const std::string &text) {
            EXPECT_EQ(Texts(), std::vector<std::string>{text});
            boxes.clear();
        };
        // The companion fits, the data file does not.
        SetFileSizeLimit(static_cast<rlim_t>(childNumber));
        SaveAs("x.Dso");
        expectOneBox("Data file not saved: " + Path("x.Dso") + "\n" + tooLarge);
        // Neither fits, nor does any other file.
        SetFileSizeLimit(4096);
        SaveAs("x.Dso");
        expectOneBox("Data file not saved: " + Path("x.Dso") + "\nIts settings file " + Path("x.cfg") +
                     " cannot be written: " + tooLarge);
        chooser.path = Path("s.ini");
        main->mnuSaveSetting->simulateClick();
        expectOneBox("Settings file not saved: " + Path("s.ini") + "\n" + tooLarge);
        chooser.path = Path("t.txt");
        main->mnuSaveTxtCh[0].simulateClick();
        expectOneBox("Text file not saved: " + Path("t.txt") + "\n" + tooLarge);
        // The program goes on.
        SetFileSizeLimit(RLIM_INFINITY);
        SaveAs("y.Dso");
        EXPECT_TRUE(Texts().empty());
        boxes.clear();
        SetFileSizeLimit(4096);
        main->fileexit->simulateClick();
        EXPECT_EQ(ends, 1);
        expectOneBox("Settings file not saved: " + Path("Quintar.ini") + "\n" + tooLarge);
    }
}

// Every writer run into the file-size limit in a child process: one box
// names the file and the reason, the child goes on, and every file that
// was there stays byte for byte with nothing beside it.
TEST_F(PairSaves, AWritePastTheFileSizeLimitEndsNothing)
{
    main->VScroll4->setValue(main->VScroll4->Max());   // the deepest memory: a data file larger than its companion
    SavePair("x.Dso", 1, 0);
    chooser.path = Path("s.ini");
    main->mnuSaveSetting->simulateClick();
    chooser.path = Path("t.txt");
    main->mnuSaveTxtCh[0].simulateClick();
    chooser.path = Path("Quintar.ini");
    main->mnuSaveSetting->simulateClick();
    ASSERT_TRUE(Texts().empty()) << Texts()[0];
    const std::vector<std::string> kept = {"x.Dso", "x.cfg", "s.ini", "t.txt", "Quintar.ini"};
    std::vector<std::string> before;
    for (const std::string &name : kept)
        before.push_back(Bytes(folder / name));
    const std::size_t companion = before[1].size();
    ASSERT_GT(before[0].size(), companion + 8192);
    ASSERT_GT(before[3].size(), 4096u);
    std::set<std::string> names = Names();

    const int status = RunChild("writers", static_cast<long long>(companion) + 4096);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks failed";
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(Bytes(folder / kept[i]) == before[i]) << kept[i] << " changed";
    names.insert({"y.Dso", "y.cfg"});
    EXPECT_EQ(Names(), names);
}

// A FIFO or a folder in place of either file of the pair: the save is
// refused with a box naming the reason, and nothing is replaced.
TEST_F(PairSaves, OnlyRegularFilesAreReplaced)
{
    struct Case {
        const char *what;
        const char *name;   // x.Dso or x.cfg
        bool fifo;
        std::string reason;
    } cases[] = {
        {"a FIFO at the data file's name", "x.Dso", true, "it is not a regular file"},
        {"a folder at the data file's name", "x.Dso", false, "it is not a regular file"},
        {"a FIFO at the companion's name", "x.cfg", true,
         "Its settings file " + Path("x.cfg") + " cannot be written: it is not a regular file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder / "x.Dso");
        std::filesystem::remove_all(folder / "x.cfg");
        SavePair("x.Dso", 1, 14);
        std::filesystem::remove(folder / c.name);
        if (c.fifo)
            ASSERT_EQ(::mkfifo(Path(c.name).c_str(), 0600), 0);
        else
            std::filesystem::create_directory(folder / c.name);
        const std::string other = c.name == std::string("x.Dso") ? "x.cfg" : "x.Dso";
        const std::string otherBytes = Bytes(folder / other);
        const std::set<std::string> names = Names();

        boxes.clear();
        SavePair("x.Dso", 2, 28);
        EXPECT_EQ(Texts(), std::vector<std::string>{"Data file not saved: " + Path("x.Dso") + "\n" + c.reason});
        EXPECT_EQ(c.fifo ? std::filesystem::is_fifo(folder / c.name) : std::filesystem::is_directory(folder / c.name),
                  true);
        EXPECT_TRUE(Bytes(folder / other) == otherBytes);
        EXPECT_EQ(Names(), names);
    }
}

// Each file-system step of the save fails in turn: a box says why and the
// pair that was there stays as it was, the same files (here a companion too
// large for a settings file, which cannot be read back, only kept); or the
// step was one after the save was done, and the new pair is in place. The
// next save leaves nothing beside the pair.
TEST_F(PairSaves, AFailedStepKeepsTheFilesThatWereThere)
{
    // The new pair: the samples of new.Dso as a save of them after their
    // load writes them.
    SavePair("new.Dso", 2, 28);
    Load("new.Dso");
    SaveAs("ref.Dso");
    const std::string newData = Bytes(folder / "ref.Dso");
    const std::set<std::string> clean = {"new.Dso", "new.cfg", "ref.Dso", "ref.cfg", "x.Dso", "x.cfg"};
    // What the folder holds while the box shows.
    std::set<std::string> atBox;
    boxes.setResponder([&](const qsys::MessageBoxRecorder::Box &box) {
        if (box.text.find("Overwrite") == std::string::npos)
            atBox = Names();
        return (box.type & 0xF) == qsys::MB_YESNO ? qsys::IDYES : qsys::IDOK;
    });
    int failures = 0;
    for (int step = 1; step < 40; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        SavePair("x.Dso", 1, 14);
        const std::string oldData = Bytes(folder / "x.Dso");
        {
            std::ofstream(folder / "x.cfg", std::ios::binary | std::ios::trunc) << "kept as it is";
        }
        std::filesystem::resize_file(folder / "x.cfg", kSettingsMaxBytes + 1);
        const std::string oldCompanion = Bytes(folder / "x.cfg");
        struct stat was {};
        ASSERT_EQ(::stat(Path("x.cfg").c_str(), &was), 0);
        ASSERT_EQ(Names(), clean);

        Load("new.Dso");
        boxes.clear();
        Arm(AtStep::Fail, step);
        SaveAs("x.Dso");
        const int steps = Disarm();
        if (Texts().empty()) {
            // Done before the step failed, or the step came after it was done.
            EXPECT_TRUE(Bytes(folder / "x.Dso") == newData);
            if (steps < step)
                break;
        } else {
            ++failures;
            EXPECT_EQ(Texts().size(), 1u);
            EXPECT_EQ(Texts()[0].rfind("Data file not saved: " + Path("x.Dso") + "\n", 0), 0u) << Texts()[0];
            EXPECT_TRUE(Bytes(folder / "x.Dso") == oldData);
            struct stat is {};
            ASSERT_EQ(::stat(Path("x.cfg").c_str(), &is), 0) << "the companion that was there is gone";
            EXPECT_EQ(is.st_ino, was.st_ino);
            EXPECT_EQ(is.st_mode, was.st_mode);
            EXPECT_TRUE(Bytes(folder / "x.cfg") == oldCompanion);
            EXPECT_EQ(atBox, clean) << "while the box shows";
        }
        boxes.clear();
        SaveAs("x.Dso");
        EXPECT_TRUE(Texts().empty());
        EXPECT_EQ(Names(), clean);
    }
    EXPECT_GT(failures, 2);
}

// The process ended at each file-system step of the save, then while it
// writes each file: "Load Data" of the pair shows the old save or the new
// one, whole, without a box, and the next save leaves nothing beside the
// pair.
TEST_F(PairSaves, ASaveEndedAtAnyStepLoadsAsOneSaveOrTheOther)
{
    main->VScroll4->setValue(main->VScroll4->Max());   // the deepest memory: a data file larger than its companion
    SavePair("old.Dso", 1, 14);
    SavePair("new.Dso", 2, 28);
    const Loaded before = Load("old.Dso"), after = Load("new.Dso");
    ASSERT_NE(before.offset, after.offset);
    ASSERT_FALSE(before.bytes == after.bytes);
    const std::set<std::string> clean = {"old.Dso", "old.cfg", "new.Dso", "new.cfg", "x.Dso", "x.cfg"};
    // Reads x.Dso, then saves it again: nothing may stay beside it. The
    // first load fails its first file-system step: where the pair has to be
    // put right first, it is not loaded and says so.
    int refused = 0;
    const auto check = [&](bool mayBeNew) {
        boxes.clear();
        Arm(AtStep::Fail, 1);
        const Loaded failed = Load("x.Dso");
        Disarm();
        if (!Texts().empty()) {
            ++refused;
            EXPECT_EQ(Texts().size(), 1u);
            EXPECT_EQ(Texts()[0].rfind("Data file not loaded: " + Path("x.Dso") + "\n", 0), 0u) << Texts()[0];
            EXPECT_TRUE(std::all_of(failed.bytes.begin(), failed.bytes.end(), [](uint8_t b) { return b == 0xEE; }))
                << "read although refused";
        }
        boxes.clear();
        const Loaded now = Load("x.Dso");
        EXPECT_TRUE(Texts().empty()) << Texts()[0];
        EXPECT_TRUE(now == before || (mayBeNew && now == after)) << "a mixed pair: offset " << now.offset;
        SaveAs("x.Dso");
        EXPECT_TRUE(Texts().empty());
        EXPECT_EQ(Names(), clean);
        return now == after;
    };

    int kills = 0;
    for (int step = 1; step < 40; ++step) {
        SCOPED_TRACE("ended at step " + std::to_string(step));
        PutOldPairInPlace();
        const int status = RunChild("kill", step);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_TRUE(check(true)) << "the save that ran to its end";
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++kills;
        check(true);
    }
    EXPECT_GT(kills, 2);
    EXPECT_GT(refused, 0);

    // While it writes the companion (4096 bytes), then the data file (the
    // companion and 4096 bytes), with unnamed and with named temporary files.
    const long long companion = static_cast<long long>(std::filesystem::file_size(folder / "old.cfg"));
    ASSERT_GT(std::filesystem::file_size(folder / "old.Dso"), static_cast<std::uintmax_t>(companion) + 8192);
    for (bool named : {false, true})
        for (long long limit : {4096LL, companion + 4096}) {
            SCOPED_TRACE(std::string(named ? "named" : "unnamed") + " temporary files, limit " +
                         std::to_string(limit));
            PutOldPairInPlace();
            const int status = RunChild("limit", limit, named);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
            EXPECT_FALSE(check(false));
        }
}
