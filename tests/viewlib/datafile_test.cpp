// vc_savedata / vc_loaddata: the data file, plane after plane, no header.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "viewlib/viewlib_test_support.h"
#include "support/scratch_folder.h"

namespace {

using namespace viewlib_test;
namespace fs = std::filesystem;

// Gives the tests a scratch folder of their own and a capture with a known byte pattern. They save
// parts of the capture with vc_savedata, then check the file byte by byte or load a block back
// with vc_loaddata. GoogleTest builds a new fixture for each test, so no file or changed capture
// carries over.
class GxDataFile : public testing::Test {
protected:
    void SetUp() override {
        dir_ = quintar::testing_support::ScratchFolder("gx-datafile");
        // Every byte of the data set tells its plane and sample apart.
        uint8_t *b = cap_.planes();
        for (int64_t i = 0; i < kPlane * kPlanes; ++i) {
            // i * 7 alone repeats every 256 bytes, so blocks taken from the wrong multiple of 256
            // would still match. The i >> 8 term shifts the pattern by one for each such stretch,
            // and the 37 per plane sets the planes apart.
            b[i] = uint8_t(i / kPlane * 37 + i * 7 + (i >> 8));
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char *name) const { return (dir_ / name).string(); }

    // A file that cannot be opened gives an empty vector, so callers compare the size before they
    // index into the bytes.
    static std::vector<uint8_t> Read(const std::string &p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    Capture cap_;
};

TEST_F(GxDataFile, SavesTwentyFourPlanesForFourBoardModelsElseTwelve) {
    const int32_t length = 8192;
    // 0x10F has 15 in its low byte and is expected to save as many planes as 15. Only the first
    // pair spells out its type; the others take theirs from it.
    for (auto [config, planes] : {std::pair{15, 24}, {10, 24}, {0x10F, 24}, {6, 12}, {7, 12},
                                  {13, 12}, {14, 12}, {0, 12}}) {
        SCOPED_TRACE(config);
        // The same name serves each round, so the step from 24 planes to 12 also needs the longer
        // file to be cut, from 196608 bytes to 98304.
        const std::string file = path("a.dso");
        ASSERT_EQ(vc_savedata(cap_.planes(), length, file.c_str(), config), 0);
        const std::vector<uint8_t> bytes = Read(file);
        ASSERT_EQ(bytes.size(), size_t(planes) * length);
        for (int k = 0; k < planes; ++k) {
            // Blocks lie length bytes apart in the file, while the planes in memory lie kPlane
            // apart: block 2 starts at byte 16384 but comes from the start of plane 2.
            ASSERT_TRUE(std::equal(bytes.begin() + k * length, bytes.begin() + (k + 1) * length,
                                   cap_.plane(k)))
                << "block " << k;
        }
    }
}

TEST_F(GxDataFile, SavingCutsAnExistingFile) {
    const std::string file = path("a.dso");
    ASSERT_EQ(vc_savedata(cap_.planes(), 8192, file.c_str(), 15), 0);
    ASSERT_EQ(vc_savedata(cap_.planes(), 100, file.c_str(), 6), 0);
    // 12 planes of 100 bytes; leftovers of the first save would keep the size at 196608.
    EXPECT_EQ(fs::file_size(file), 1200u);
}

TEST_F(GxDataFile, LoadsOneBlock) {
    const std::string file = path("a.dso");
    ASSERT_EQ(vc_savedata(cap_.planes(), 8192, file.c_str(), 15), 0);
    const std::vector<uint8_t> bytes = Read(file);
    // The 16 extra bytes are a guard: they must still hold 0xEE after the load, which shows that
    // nothing is written past the requested length.
    std::vector<uint8_t> dest(8192 + 16, 0xEE);
    EXPECT_EQ(vc_loaddata(dest.data(), 8192, file.c_str(), 3), 0);
    EXPECT_TRUE(std::equal(dest.begin(), dest.begin() + 8192, bytes.begin() + 24576));
    EXPECT_TRUE(std::equal(dest.begin(), dest.begin() + 8192, cap_.plane(3)));
    for (size_t i = 8192; i < dest.size(); ++i) ASSERT_EQ(dest[i], 0xEE);
}

TEST_F(GxDataFile, ShortFileLeavesTheTail) {
    const std::string file = path("short.dso");
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 30000; ++i) out.put(char(i * 13));
    }
    std::vector<uint8_t> dest(8192, 0xEE);
    EXPECT_EQ(vc_loaddata(dest.data(), 8192, file.c_str(), 3), 0);
    for (int i = 0; i < 8192; ++i) {
        const int at = 24576 + i;
        // Block 3 starts at 3 * 8192 = 24576, so the file supplies 30000 - 24576 = 5424 bytes. The
        // rest of the destination keeps its 0xEE, and the load still returns 0.
        ASSERT_EQ(dest[i], at < 30000 ? uint8_t(at * 13) : 0xEE) << i;
    }
    std::vector<uint8_t> past(100, 0xEE);  // a block entirely past the end
    // Block 400 would start at byte 40000, beyond the 30000 in the file.
    EXPECT_EQ(vc_loaddata(past.data(), 100, file.c_str(), 400), 0);
    EXPECT_EQ(past, std::vector<uint8_t>(100, 0xEE));
}

TEST_F(GxDataFile, LoadingOpensTheFileReadOnly) {
    const std::string file = path("ro.dso");
    ASSERT_EQ(vc_savedata(cap_.planes(), 4096, file.c_str(), 6), 0);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<uint8_t> dest(4096, 0xEE);
    EXPECT_EQ(vc_loaddata(dest.data(), 4096, file.c_str(), 2), 0);
    EXPECT_TRUE(std::equal(dest.begin(), dest.end(), cap_.plane(2)));
}

TEST_F(GxDataFile, FailuresReportNonZeroAndLeaveTheDestination) {
    std::vector<uint8_t> dest(4096, 0xEE);
    const std::vector<uint8_t> untouched = dest;
    EXPECT_NE(vc_loaddata(dest.data(), 4096, path("missing.dso").c_str(), 0), 0);
    EXPECT_NE(vc_loaddata(dest.data(), 4096, dir_.string().c_str(), 0), 0);  // a folder
    EXPECT_EQ(dest, untouched);

    EXPECT_NE(vc_savedata(cap_.planes(), 4096, path("no/such/folder.dso").c_str(), 15), 0);
    EXPECT_NE(vc_savedata(cap_.planes(), 4096, dir_.string().c_str(), 15), 0);  // a folder
    if (geteuid() != 0) {  // permissions do not stop the superuser
        const std::string file = path("ro.dso");
        ASSERT_EQ(vc_savedata(cap_.planes(), 16, file.c_str(), 6), 0);
        fs::permissions(file, fs::perms::owner_read);
        // Replacing a file by renaming another over it needs write permission on the folder only,
        // so a save must respect the target's own permissions to fail here.
        EXPECT_NE(vc_savedata(cap_.planes(), 4096, file.c_str(), 15), 0);
        EXPECT_EQ(fs::file_size(file), 16u * 12);
    }
    EXPECT_NE(vc_savedata(cap_.planes(), -1, path("negative.dso").c_str(), 15), 0);
    EXPECT_FALSE(fs::exists(path("negative.dso")));
}

// A FIFO is refused at once instead of blocking the open, and a save never
// replaces one.
TEST_F(GxDataFile, AFifoIsNeitherReadNorReplaced) {
    const std::string fifo = path("pipe.dso");
    // Nothing opens the other end of the pipe, so a plain blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<uint8_t> dest(64, 0xEE);
    EXPECT_NE(vc_loaddata(dest.data(), 64, fifo.c_str(), 0), 0);
    EXPECT_EQ(dest, std::vector<uint8_t>(64, 0xEE));
    EXPECT_NE(vc_savedata(cap_.planes(), 64, fifo.c_str(), 6), 0);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A save that runs out of room (a file size limit stands in for a full
// disk) reports failure and leaves the file that was there, whole, with no
// temporary file beside it.
TEST_F(GxDataFile, AFailedSaveKeepsThePreviousFile) {
    const std::string file = path("keep.dso");
    ASSERT_EQ(vc_savedata(cap_.planes(), 1000, file.c_str(), 6), 0);
    const std::vector<uint8_t> before = Read(file);

    struct sigaction ignore {}, old {};
    // By default SIGXFSZ ends the process; while it is ignored, a write beyond the limit fails
    // with an error that the save can report.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old), 0);
    rlimit limit{}, saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    limit = saved;
    // The first save took 12000 bytes and fits; the next needs 24 * 8192 = 196608 and does not.
    // Only the soft limit drops, so the process may raise it again afterwards.
    limit.rlim_cur = 50000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The result is kept and checked after the limit and the signal action are restored, so that a
    // failing check cannot leave either changed for later tests.
    const int32_t result = vc_savedata(cap_.planes(), 8192, file.c_str(), 15);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_NE(result, 0);
    EXPECT_EQ(Read(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// 512k samples: each block holds two planes, and the blocks of the last
// planes run past plane 23, which reads as zeros.
TEST_F(GxDataFile, LargestCaptureStaysInsideTheDataSet) {
    const int32_t length = 524288;
    const std::string file = path("big.dso");
    ASSERT_EQ(vc_savedata(cap_.planes(), length, file.c_str(), 15), 0);
    const std::vector<uint8_t> bytes = Read(file);
    ASSERT_EQ(bytes.size(), size_t(24) * length);
    for (int k = 0; k < 24; ++k) {
        const auto block = bytes.begin() + int64_t(k) * length;
        ASSERT_TRUE(std::equal(block, block + kPlane, cap_.plane(k))) << k;
        if (k < 23) {
            // Neighbouring blocks overlap: plane 1 is both the second half of block 0 and the
            // first half of block 1.
            ASSERT_TRUE(std::equal(block + kPlane, block + length, cap_.plane(k + 1))) << k;
        } else {
            ASSERT_TRUE(std::all_of(block + kPlane, block + length, [](uint8_t b) { return b == 0; }));
        }
    }
    // Reading back block 21 fills planes 21 and 22 of a data set.
    Capture target;
    // The two planes loaded here end where plane 23 begins, so the load stays inside the target.
    EXPECT_EQ(vc_loaddata(target.plane(21), length, file.c_str(), 21), 0);
    EXPECT_TRUE(std::equal(target.plane(21), target.plane(21) + length, cap_.plane(21)));
}

}  // namespace
