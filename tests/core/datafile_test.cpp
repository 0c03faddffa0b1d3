// The data file commands against files in a scratch folder, through the real
// view library: which file blocks reach which planes of which data set, and
// what a data set keeps.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/datafile.h"
#include "core/forms.h"
#include "core/rate.h"
#include "core/settingsfile.h"
#include "core/state.h"
#include "platform/msgbox_recorder.h"
#include "toolkit/base.h"
#include "views/viewstate.h"
#include "core/datafile_forms.h"
#include "support/scratch_folder.h"

using namespace quintar;

namespace {

constexpr uint8_t kUntouched = 0xEE;

// Byte n of block b of the files written here.
uint8_t BlockByte(int b, int n) { return static_cast<uint8_t>(b * 10 + n % 7 + 1); }

class DataFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        tk::EnsureApplication();
        main = &DefaultForm<Velmar>();
        folder = testing_support::ScratchFolder("datafile");
        LastBuffer = 1;
        CaptureData.Create(LastBuffer);
        ABuflen = 8192;
        RateCode = 4;
        ModelCode = 6;
        BoardReturnCode = 0;
        ClockSource = 0;
        ByteGroupCount = 5;
        std::fill(std::begin(PodMode), std::end(PodMode), uint8_t{1});
        CurView = 0;
        ViewBuffer[0] = 0;
        ViewBuffer[1] = 1;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Path(const std::string &name) const { return (folder / name).string(); }

    // A file of `bytes` bytes cut from blocks of ABuflen made of BlockByte.
    std::string WriteBlocks(const std::string &name, std::size_t bytes)
    {
        std::vector<char> data(bytes);
        for (std::size_t i = 0; i < bytes; ++i)
            data[i] = static_cast<char>(BlockByte(static_cast<int>(i / ABuflen), static_cast<int>(i % ABuflen)));
        std::ofstream(Path(name), std::ios::binary).write(data.data(), static_cast<std::streamsize>(bytes));
        return Path(name);
    }
    void FillSet(int d, uint8_t value)
    {
        std::fill(CaptureData.DataSet(d), CaptureData.DataSet(d) + kDataSetBytes, value);
    }
    // Plane p of data set d holds block b over the first `length` samples.
    bool HoldsBlock(int d, int p, int b, int length)
    {
        for (int n = 0; n < length; ++n)
            if (CaptureData.Sample(p, n, d) != BlockByte(b, n))
                return false;
        return true;
    }
    // Plane p of data set d reads 0 over [from, to): samples no byte group
    // holds (past what a file filled, planes no group owns).
    bool Cleared(int d, int p, int from = 0, int to = kPlaneBytes)
    {
        for (int n = from; n < to; ++n)
            if (CaptureData.Sample(p, n, d) != 0)
                return false;
        return true;
    }
    bool Untouched(int d, int p, int from = 0, int to = kPlaneBytes)
    {
        for (int n = from; n < to; ++n)
            if (CaptureData.Sample(p, n, d) != kUntouched)
                return false;
        return true;
    }

    Velmar *main = nullptr;
    std::filesystem::path folder;
};

// One board, every item checked: the planes the items name, each from the
// block of its own number. In the per-board layout (internal clock, rate
// code 0, no output lane) board 2's items name planes 6-10; an external
// clock or an output lane at rate code 0 gives the packed layout.
TEST_F(DataFile, ItemsReadTheirPlanesFromTheBlocksOfTheSameNumber)
{
    const std::string path = WriteBlocks("one.dso", 12u * ABuflen);
    const std::set<int> packed{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, perBoard{0, 1, 2, 3, 4, 6, 7, 8, 9, 10};
    struct Case {
        const char *what;
        int rate, clock, outputLane;
        const std::set<int> &planes;
    } cases[] = {
        {"rate code 4", 4, 0, -1, packed},
        {"rate code 0", 0, 0, -1, perBoard},
        {"rate code 0, external clock", 0, 1, -1, packed},
        {"rate code 0, an output lane", 0, 0, 3, packed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RateCode = static_cast<uint8_t>(c.rate);
        ClockSource = static_cast<uint8_t>(c.clock);
        std::fill(std::begin(PodMode), std::end(PodMode), uint8_t{1});
        if (c.outputLane >= 0)
            PodMode[c.outputLane] = 0;
        // The data set is in the file's layout already: nothing moves.
        CaptureData.Create(LastBuffer);
        CaptureData.SetPerBoard(0, &c.planes == &perBoard);
        FillSet(0, kUntouched);
        LoadDataFile(path);
        EXPECT_EQ(CaptureData.PerBoard(0), &c.planes == &perBoard);
        // What a capture with these settings stores reads back: an 8k
        // capture interleaved four ways holds samples 1 to 8191 of groups
        // 0, 2 and 4, in the first of their two planes; every other byte of
        // a plane read reads 0, and so do the planes no byte group owns in
        // the layout (20 to 23 packed).
        const bool fourWay = &c.planes == &perBoard;
        for (int p = 0; p < kPlaneCount; ++p) {
            const int k = p % 6;
            const bool second = fourWay && (k == 1 || k == 3 || k == 5);
            if (c.planes.count(p) && !second) {
                const int first = fourWay ? 1 : 0;
                EXPECT_TRUE(Cleared(0, p, 0, first)) << p;
                for (int n = first; n < ABuflen; ++n)
                    ASSERT_EQ(CaptureData.Sample(p, n, 0), BlockByte(p, n)) << p << " sample " << n;
                // A lane driving a pattern keeps the pattern of data set 0
                // past the file's samples, as a capture does.
                if (p == c.outputLane)
                    EXPECT_TRUE(Untouched(0, p, ABuflen)) << p;
                else
                    EXPECT_TRUE(Cleared(0, p, ABuflen)) << p;
            } else if (second || (!fourWay && p >= 20)) {
                EXPECT_TRUE(Cleared(0, p)) << p;
            } else {
                EXPECT_TRUE(Untouched(0, p)) << p;
            }
        }
    }
}

// A data file holds the layout its companion settings give. A data set
// captured in the per-board layout and saved after the clock was switched
// to external is written in the packed layout of those settings, and reads
// back with every byte group in its place (groups 1 and 3, which the
// per-board layout does not hold, as 0: their planes carry the second half
// of groups 0 and 2); the data set itself is left as it was. Loading moves the target data set into the file's layout, so an
// unchecked item keeps the target's own samples of that byte group.
TEST_F(DataFile, AFileHoldsTheLayoutOfItsCompanionSettings)
{
    ModelCode = 15;   // four boards, 24 planes in the file
    ByteGroupCount = 20;
    RateCode = 0;
    auto tag = [](int b, int k, int n) { return static_cast<uint8_t>(40 * b + 8 * k + n % 5 + 1); };
    CaptureData.SetPerBoard(1, true);
    for (int b = 0; b < 4; ++b)
        for (int k = 0; k < 5; ++k)
            for (int n = 0; n < ABuflen; ++n)
                CaptureData.Sample(6 * b + k, n, 1) = tag(b, k, n);
    const std::vector<uint8_t> before(CaptureData.DataSet(1), CaptureData.DataSet(1) + kDataSetBytes);

    ClockSource = 1;
    const std::string path = Path("moved.dso");
    ASSERT_TRUE(SaveDataFile(path, 1));
    std::ifstream in(path, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 24u * ABuflen);
    for (int b = 0; b < 4; ++b)
        for (int k = 0; k < 5; ++k)
            for (int n : {0, 1, 4, ABuflen - 1})
                EXPECT_EQ(static_cast<uint8_t>(file[static_cast<std::size_t>(5 * b + k) * ABuflen + n]),
                          k % 2 == 1 ? 0 : tag(b, k, n))
                    << "block " << 5 * b + k << " sample " << n;
    EXPECT_TRUE(CaptureData.PerBoard(1));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), CaptureData.DataSet(1)));

    // Back into data set 0, which held a per-board capture of its own;
    // board 2's D7-D0 is not loaded.
    CaptureData.SetPerBoard(0, true);
    for (int n = 0; n < ABuflen; ++n)
        CaptureData.Sample(6, n, 0) = 0x77;
    LoadDataItem[5] = 0;
    EXPECT_TRUE(LoadDataFile(path));
    LoadDataItem[5] = 1;
    EXPECT_FALSE(CaptureData.PerBoard(0));
    for (int b = 0; b < 4; ++b)
        for (int k = 0; k < 5; ++k) {
            if (b == 1 && k == 0) {
                EXPECT_EQ(CaptureData.Sample(5, 3, 0), 0x77) << "kept, in its packed plane";
                continue;
            }
            for (int n : {0, 1, 4, ABuflen - 1})
                EXPECT_EQ(CaptureData.Sample(BoardBytePlane(0, b, k), n, 0), k % 2 == 1 ? 0 : tag(b, k, n))
                    << "board " << b + 1 << " byte " << k << " sample " << n;
        }

    // With the internal clock again the settings give the per-board layout,
    // the data set's own: the file is the data set plane for plane.
    ClockSource = 0;
    ASSERT_TRUE(SaveDataFile(path, 1));
    std::ifstream again(path, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>());
    for (int p = 0; p < kPlaneCount; ++p)
        EXPECT_EQ(static_cast<uint8_t>(file[static_cast<std::size_t>(p) * ABuflen + 4]), CaptureData.Sample(p, 4, 1))
            << p;
}

TEST_F(DataFile, AnUncheckedItemKeepsItsPlane)
{
    const std::string path = WriteBlocks("one.dso", 12u * ABuflen);
    FillSet(0, kUntouched);
    LoadDataItem[1] = 0;
    LoadDataFile(path);
    LoadDataItem[1] = 1;
    EXPECT_TRUE(Untouched(0, 1));
    EXPECT_TRUE(HoldsBlock(0, 0, 0, ABuflen));
    EXPECT_TRUE(HoldsBlock(0, 2, 2, ABuflen));
}

// A file that does not fit the model and the capture length changes
// nothing: not the data set, not its trigger offset; a box names the file
// and the reason.
TEST_F(DataFile, AFileThatDoesNotFitIsRefusedWhole)
{
    const std::string fifo = Path("pipe.dso");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char *name;
        std::string path;
        uint8_t model;
        const char *reason;
    } cases[] = {
        {"missing", Path("missing.dso"), 6, "does not exist"},
        {"a FIFO", fifo, 6, "not a regular file"},
        {"a folder", folder.string(), 6, "not a regular file"},
        {"empty", WriteBlocks("empty.dso", 0), 6, "empty"},
        {"truncated", WriteBlocks("short.dso", ABuflen + 100u), 6, "8292 bytes"},
        {"twelve planes on a four-board model", WriteBlocks("twelve.dso", 12u * ABuflen), 15, "24 planes"},
        {"another capture length", WriteBlocks("long.dso", 12u * 16384), 6, "196608 bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModelCode = c.model;
        FillSet(0, kUntouched);
        BufferInfo[0][0] = 17;
        qsys::MessageBoxRecorder boxes;
        EXPECT_FALSE(LoadDataFile(c.path));
        EXPECT_TRUE(Untouched(0, 0) && Untouched(0, 5) && Untouched(0, 23));
        EXPECT_EQ(BufferInfo[0][0], 17);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_NE(boxes.at(0).text.find(c.path), std::string::npos) << boxes.at(0).text;
        EXPECT_NE(boxes.at(0).text.find(c.reason), std::string::npos) << boxes.at(0).text;
    }
}

// A save that fails says so with a box naming the file and reports false.
TEST_F(DataFile, AFailedSaveIsReported)
{
    qsys::MessageBoxRecorder boxes;
    const std::string path = Path("no/such/folder.dso");
    EXPECT_FALSE(SaveDataFile(path, 0));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.at(0).text.find(path), std::string::npos);
    EXPECT_TRUE(SaveDataFile(Path("fine.dso"), 0));
    EXPECT_EQ(boxes.count(), 1u);
}

// The four-board models keep 24 planes in the file and get all of them
// back; the others keep 12.
TEST_F(DataFile, FourBoardModelsSaveAndLoadEveryPlane)
{
    struct Case {
        uint8_t model;
        int blocks;
    };
    for (const Case c : {Case{10, 24}, Case{15, 24}, Case{6, 12}, Case{14, 12}}) {
        SCOPED_TRACE(int(c.model));
        ModelCode = c.model;
        for (int p = 0; p < kPlaneCount; ++p)
            for (int n = 0; n < ABuflen; ++n)
                CaptureData.Sample(p, n, 1) = BlockByte(p, n);
        const std::string path = Path("four" + std::to_string(c.model) + ".dso");
        SaveDataFile(path, 1);
        EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(c.blocks) * ABuflen);

        CaptureData.Create(LastBuffer);
        FillSet(0, kUntouched);
        LoadDataFile(path);
        // Planes 20 to 23 belong to no byte group in the packed layout.
        const int read = c.blocks == 24 ? 20 : 10;
        for (int p = 0; p < kPlaneCount; ++p) {
            if (p < read) {
                EXPECT_TRUE(HoldsBlock(0, p, p, ABuflen)) << p;
            } else if (p >= 20) {
                EXPECT_TRUE(Cleared(0, p)) << p;
            } else {
                EXPECT_TRUE(Untouched(0, p)) << p;
            }
        }
    }
}

// Model code 10 files written with twelve planes (boards 1 and 2) still
// load: the items' planes from the file, boards 3 and 4 as they were. Its
// own saves keep all 24 planes and load whole.
TEST_F(DataFile, TwelvePlaneFilesOfModelTenStillLoad)
{
    ModelCode = 10;
    const std::string path = WriteBlocks("ten.dso", 12u * ABuflen);
    FillSet(0, kUntouched);
    qsys::MessageBoxRecorder boxes;
    EXPECT_TRUE(LoadDataFile(path));
    EXPECT_EQ(boxes.count(), 0u);
    for (int p = 0; p < kPlaneCount; ++p) {
        if (p < 10) {
            EXPECT_TRUE(HoldsBlock(0, p, p, ABuflen)) << p;
        } else if (p >= 20) {
            EXPECT_TRUE(Cleared(0, p)) << p;   // no byte group's, packed
        } else {
            EXPECT_TRUE(Untouched(0, p)) << p;
        }
    }
    // Neither twelve nor twenty-four planes: refused.
    EXPECT_FALSE(LoadDataFile(WriteBlocks("eleven.dso", 11u * ABuflen)));
    EXPECT_EQ(boxes.count(), 1u);
}

// Saving without a data set named writes the current view's data set, and
// loading fills it; the other data set stays as it was.
TEST_F(DataFile, TheCurrentViewsDataSetIsSavedAndFilled)
{
    FillSet(0, 3);
    FillSet(1, 9);
    CurView = 1;
    const std::string path = Path("view.dso");
    SaveDataFile(path);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(in.get(), 9);

    FillSet(1, kUntouched);
    LoadDataFile(path);
    EXPECT_EQ(CaptureData.Sample(0, 0, 1), 9);
    EXPECT_EQ(CaptureData.Sample(0, 0, 0), 3);
}

// The loaded data set takes the trigger offset of the saved samples, which
// the companion keeps in the first view's slot, whichever data set it
// fills; no other data set's offset changes. Without a companion it has none.
TEST_F(DataFile, TheLoadedDataSetTakesTheCompanionsTriggerOffset)
{
    const std::string path = WriteBlocks("run.dso", 12u * ABuflen);
    auto record = std::make_unique<SettingsRecord>();
    record->Views[1].Adjaddr = 37;
    record->Views[0].Adjaddr = 5;
    std::string why;
    const std::string text = FormatSettings(*record);
    SettingsRecord check;
    SettingsError error;
    ASSERT_EQ(ParseSettings(text, check, error), SettingsParseResult::Ok) << error.line << " " << error.reason;
    ASSERT_TRUE(WriteSettingsBytes(Path("run.cfg"), text, why)) << why;

    CurView = 1;
    BufferInfo[1][0] = 99;
    BufferInfo[0][0] = 98;
    LoadDataFile(path);
    EXPECT_EQ(BufferInfo[1][0], 5);
    EXPECT_EQ(BufferInfo[0][0], 98);

    // Data set 5 (view 6 under "by point"), whose slot no settings file has.
    LastBuffer = 9;
    CaptureData.Create(LastBuffer);
    CurView = 5;
    ViewBuffer[5] = 5;
    LoadDataFile(path);
    EXPECT_EQ(BufferInfo[5][0], 5);
    // A data set's companion carries that data set's offset in the slot.
    BufferInfo[5][0] = 40;
    auto described = std::make_unique<SettingsRecord>();
    DescribeDataSet(*described, 5);
    EXPECT_EQ(described->Views[0].Adjaddr, 40);

    std::filesystem::remove(Path("run.cfg"));
    CurView = 1;
    LoadDataFile(path);
    EXPECT_EQ(BufferInfo[1][0], 0);
    EXPECT_EQ(BufferInfo[0][0], 98);
}

// At the 512k length a block is two planes long: the last plane of the last
// data set is read without running past the capture data.
TEST_F(DataFile, TheLongestBlocksStayInsideTheDataSet)
{
    ModelCode = 15;
    RateCode = 0;
    ABuflen = 524288;
    const std::string path = WriteBlocks("long.dso", 24u * static_cast<std::size_t>(ABuflen));
    FillSet(1, kUntouched);
    CurView = 1;
    LoadDataFile(path);
    EXPECT_TRUE(HoldsBlock(1, 23, 23, kPlaneBytes));
    // Interleaved four ways, a capture never holds sample 0.
    EXPECT_EQ(CaptureData.Sample(0, 0, 1), 0);
    for (int n = 1; n < kPlaneBytes; ++n)
        ASSERT_EQ(CaptureData.Sample(0, n, 1), BlockByte(0, n)) << n;
}

} // namespace
