// AtomicFileWriter in a child process that the limits and the end of a
// process reach, against a file that was there: the file survives byte for
// byte, nothing is left beside it, and a write past the file-size limit
// fails with its reason instead of ending the process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

class AtomicFiles : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("quintar-files-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "keep.dat", std::ios::binary) << "the file that was there";
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Keep() const { return (folder / "keep.dat").string(); }
    std::string Bytes() const
    {
        std::ifstream in(folder / "keep.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Runs `child` in a forked process, whose exit code is its result; the
    // wait status.
    static int InChild(const std::function<int()> &child)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(child());
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    fs::path folder;
};

// The process goes on with the reason: no SIGXFSZ ends it.
TEST_F(AtomicFiles, AWritePastTheFileSizeLimitFailsWithItsReason)
{
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary file" : "unnamed temporary file");
        const int status = InChild([this, named] {
            qsys::SetNamedTemporaryFilesOverride(named);
            rlimit limit{65536, RLIM_INFINITY};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 65536;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            const std::vector<char> data(1 << 20, 'x');
            qsys::AtomicFileWriter file;
            if (!file.Open(Keep()))
                return 3;
            if (file.Write(data.data(), data.size()) || file.Commit())
                return 4;
            return file.error() == std::strerror(EFBIG) ? 0 : 5;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(Bytes(), "the file that was there");
        EXPECT_EQ(Names(), std::vector<std::string>{"keep.dat"});
    }
}

// A process ended while it writes leaves no temporary file: it has no name
// until it is complete.
TEST_F(AtomicFiles, AWriterEndedWhileWritingLeavesNothing)
{
    const int status = InChild([this] {
        const std::vector<char> data(1 << 20, 'x');
        qsys::AtomicFileWriter file;
        if (!file.Open(Keep()) || !file.Write(data.data(), data.size()))
            return 2;
        ::kill(::getpid(), SIGKILL);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Bytes(), "the file that was there");
    EXPECT_EQ(Names(), std::vector<std::string>{"keep.dat"});
}

} // namespace
