// "Load Data" of a pair as the user runs it (the program started offscreen
// against four simulated boards of code 15, two views shown): what it costs.
// Every shown view is drawn once, after the samples are in, and the
// companion settings file is read once, for its settings and its trigger
// offset alike.
#include <gtest/gtest.h>

#include "support/boards_fixture.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/capture.h"
#include "core/state.h"
#include "views/form1.h"
#include "views/redraw.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

// Counts the openings of one file while it lives. Closings are watched too:
// inotify merges an event with the unread one before it when both are the
// same, so two openings in a row would count once.
class FileOpenings {
public:
    explicit FileOpenings(const std::string &path)
        : fd_(inotify_init1(IN_NONBLOCK)), watch_(inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE))
    {
    }
    ~FileOpenings() { ::close(fd_); }
    bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
    int Count()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0)
            for (char *p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(p)->len)
                count_ += (reinterpret_cast<inotify_event *>(p)->mask & IN_OPEN) != 0;
        return count_;
    }

private:
    int fd_;
    int watch_;
    int count_ = 0;
};

class LoadData : public testing_support::BoardsFixture {
protected:
    void SetUp() override
    {
        testing_support::BoardsFixture::SetUp();
        AnswerFileDialogs();
        PlantEveryLane(20000, [](int b, int k, int n) { return static_cast<uint8_t>(n * 7 + 13 * k + 61 * b); });
        SingleCaptures();
    }
    std::string Path(const std::string &name) const { return (folder / name).string(); }
    std::vector<uint32_t> Draws() const { return {std::begin(ViewDraws), std::end(ViewDraws)}; }
};

TEST_F(LoadData, DrawsEachShownViewOnceAfterTheSamplesAndReadsTheCompanionOnce)
{
    ASSERT_EQ(LastBuffer, 1);
    main->munTiming[1].simulateClick();
    ASSERT_TRUE(TimingViews[1] && TimingViews[1]->Visible());
    CaptureOnce();
    const int32_t d = ViewBuffer[CurView];
    // The samples the pair keeps: ABuflen of each plane.
    ASSERT_LE(ABuflen, kPlaneBytes);
    const auto samples = [d] {
        std::vector<uint8_t> s;
        for (int p = 0; p < kPlaneCount; ++p)
            s.insert(s.end(), CaptureData.Plane(p, d), CaptureData.Plane(p, d) + ABuflen);
        return s;
    };
    const std::vector<uint8_t> captured = samples();
    const int32_t offset = BufferInfo[d][0];
    const int rate = main->VScroll5->Value(), depth = main->VScroll4->Value();
    // The levels at the cursors the last draw read (view 1's): the samples
    // it drew.
    const std::vector<uint8_t> levels(std::begin(RowBitsA), std::end(RowBitsA));
    chooser.path = Path("run.dso");
    main->mnuFileSaveAs->simulateClick();
    // Other settings and other samples before the load: the companion
    // changes the settings and the data file the samples.
    Panel(rate == 10 ? 11 : 10, depth == 1 ? 2 : 1);
    std::fill(CaptureData.DataSet(d), CaptureData.DataSet(d) + kDataSetBytes, uint8_t{0xEE});
    BufferInfo[d][0] = offset + 1;
    RedrawAllTimingViews();
    ASSERT_FALSE(std::equal(levels.begin(), levels.end(), std::begin(RowBitsA)));
    Pump(100);

    // The start-up's one-shot redraw timers draw every view once when they
    // run out, whenever that is: they are not part of the load.
    main->Timer1->setEnabled(false);
    main->Timer2->setEnabled(false);
    FileOpenings companion(Path("run.cfg"));
    ASSERT_TRUE(companion.Watching());
    const std::vector<uint32_t> start = Draws();
    const std::size_t shownBoxes = boxes.count();
    chooser.path = Path("run.dso");
    main->mnuFileOpen->simulateClick();
    Pump(200);   // redraws put off until the layout settles run too
    const std::vector<uint32_t> end = Draws();

    ASSERT_EQ(boxes.count(), shownBoxes) << boxes.last().text;
    EXPECT_TRUE(samples() == captured) << "the samples are back";
    EXPECT_EQ(BufferInfo[d][0], offset);
    EXPECT_EQ(main->VScroll5->Value(), rate) << "the companion's settings are back";
    EXPECT_EQ(main->VScroll4->Value(), depth);
    EXPECT_TRUE(std::equal(levels.begin(), levels.end(), std::begin(RowBitsA))) << "the draw read the loaded samples";
    // Once each, after the samples are in; a resize the window system
    // delivers only after that draw (late on a busy machine) redraws the
    // view once more, as any resize does.
    for (int v = 0; v < kViews; ++v) {
        if (v < 2) {
            EXPECT_GE(end[v] - start[v], 1u) << "draws of view " << v;
            EXPECT_LE(end[v] - start[v], 2u) << "draws of view " << v;
        } else {
            EXPECT_EQ(end[v] - start[v], 0u) << "draws of view " << v;
        }
    }
    EXPECT_EQ(companion.Count(), 1) << "openings of the companion";
}

} // namespace
