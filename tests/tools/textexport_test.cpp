// The text export of one board against files in a scratch folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/capture.h"
#include "core/rate.h"
#include "platform/msgbox_recorder.h"
#include "tools/textexport.h"
#include "views/viewstate.h"
#include "support/scratch_folder.h"

using namespace quintar;

namespace {

class TextExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testing_support::ScratchFolder("txt");
        LastBuffer = 1;
        CaptureData.Create(LastBuffer);
        ABuflen = 8192;
        RateCode = 4;
        CurView = 0;
        ViewBuffer[0] = 1;
        BufferInfo[1][0] = 62;
        // Plane p, sample n of data set 1: a byte that tells both apart.
        for (int p = 0; p < kPlaneCount; ++p)
            for (int n = 0; n < kPlaneBytes; ++n)
                CaptureData.Sample(p, n, 1) = static_cast<uint8_t>(p * 16 + n % 13);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Path(const std::string &name) const { return (folder / name).string(); }
    // The lines of a file, each without its CR LF; a last line without one
    // is marked.
    static std::vector<std::string> Lines(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        const std::string text = all.str();
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find("\r\n", at);
            if (end == std::string::npos) {
                lines.push_back(text.substr(at) + "<no CR LF>");
                break;
            }
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
    // The expected line of position i showing `sample` of the planes, in column order.
    static std::string Line(int i, const int planes[5], int sample)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%06d", i);
        std::string s = text;
        for (int c = 0; c < 5; ++c) {
            // A plane of -1: a byte group the data set does not hold, 00.
            std::snprintf(text, sizeof text, "%02X", planes[c] < 0 ? 0 : CaptureData.Sample(planes[c], sample, 1));
            s += std::string(11, ' ') + text;
        }
        return s;
    }

    std::filesystem::path folder;
};

TEST_F(TextExport, OneLinePerPositionFromTheTriggerOffsetOn)
{
    CaptureData.Sample(4, 62, 1) = 0x0A;
    CaptureData.Sample(3, 62, 1) = 0x00;
    CaptureData.Sample(2, 62, 1) = 0xFF;
    qsys::MessageBoxRecorder boxes;
    Savetxt(Path("b1.txt"), 0);
    EXPECT_EQ(boxes.count(), 0u);
    const std::vector<std::string> lines = Lines(Path("b1.txt"));
    ASSERT_EQ(lines.size(), 8193u);
    EXPECT_EQ(lines[0], "Position   D39-32     D31-24      D23-16    D15-8    D7-0");
    EXPECT_EQ(lines[1].substr(0, 45), "000000           0A           00           FF");
    const int board1[5] = {4, 3, 2, 1, 0};
    for (int i : {0, 1, 4000, 8191}) {
        ASSERT_EQ(lines[static_cast<std::size_t>(i) + 1].size(), 71u);
        EXPECT_EQ(lines[static_cast<std::size_t>(i) + 1], Line(i, board1, i + 62)) << i;
    }
}

// Board 2 reads planes 9 to 5 from a data set in the packed layout, 10, 8
// and 6 from one in the per-board layout, whatever the rate code is now;
// there D31-D24 and D15-D8 are not captured (planes 9 and 7 hold the second
// half of D39-D32 and D23-D16) and read 00.
TEST_F(TextExport, BoardsReadTheirPlanesInTheDataSetsLayout)
{
    struct Case {
        bool perBoard;
        int rate;
        int planes[5];
    } cases[] = {{false, 4, {9, 8, 7, 6, 5}},
                 {false, 0, {9, 8, 7, 6, 5}},
                 {true, 0, {10, -1, 8, -1, 6}},
                 {true, 4, {10, -1, 8, -1, 6}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "per-board " << c.perBoard << ", rate " << c.rate);
        CaptureData.SetPerBoard(1, c.perBoard);
        RateCode = static_cast<uint8_t>(c.rate);
        const TextExportResult r = WriteTextExport(Path("b2.txt"), 1, 1);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.lines, 8192);
        const std::vector<std::string> lines = Lines(Path("b2.txt"));
        EXPECT_EQ(lines[1], Line(0, c.planes, 62));
        EXPECT_EQ(lines[8192], Line(8191, c.planes, 8191 + 62));
    }
}

// At the longest capture of a plane with a trigger offset the last
// positions have no sample: every sample that exists is written, the file
// is complete and closed, and the user is told.
TEST_F(TextExport, TheFullDepthStopsAtTheEndOfTheDataAndSaysSo)
{
    ABuflen = kPlaneBytes;
    qsys::MessageBoxRecorder boxes;
    Savetxt(Path("full.txt"), 3);
    const std::vector<std::string> lines = Lines(Path("full.txt"));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kPlaneBytes - 62 + 1));
    const int board4[5] = {19, 18, 17, 16, 15};
    EXPECT_EQ(lines.back(), Line(kPlaneBytes - 63, board4, kPlaneBytes - 1));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.at(0).text.find("262082 of 262144"), std::string::npos) << boxes.at(0).text;
}

TEST_F(TextExport, AnUnwritablePathIsReported)
{
    qsys::MessageBoxRecorder boxes;
    const std::string path = Path("missing/folder.txt");
    Savetxt(path, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.at(0).text.find(path), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
