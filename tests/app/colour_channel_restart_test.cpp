// The colour setup and the channel dialog across a restart: the first run,
// a child process of this test program, edits the palette, a row colour,
// the timing background, a channel name and a track name with
// "&Auto Save Setting" checked and ends with File > "E&xit"; the second run
// starts the program in the same folder and finds them again.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/settings.h"
#include "core/state.h"
#include "dialogs/channel_form.h"
#include "dialogs/color_form.h"
#include "dialogs/colorchooser.h"
#include "dialogs/grouptables.h"
#include "support/program_fixture.h"
#include "views/form1.h"
#include "views/viewstate.h"

extern char **environ;

using namespace quintar;

namespace {

constexpr const char *kFolderVariable = "QUINTAR_TEST_FIRST_RUN_FOLDER";
constexpr uint32_t kEdited = tk::RGB(9, 8, 7);

class AnswerWith : public ColorChooser {
public:
    explicit AnswerWith(uint32_t colour) : colour_(colour) { previous_ = SetColorChooser(this); }
    ~AnswerWith() override { SetColorChooser(previous_); }
    bool Choose(uint32_t, uint32_t &chosen) override
    {
        chosen = colour_;
        return true;
    }

private:
    uint32_t colour_;
    ColorChooser *previous_ = nullptr;
};

using AcrossStarts = testing_support::ProgramFixture;

// Runs this test program's first-run test in `folder`; its exit status.
int RunFirstHalf(const std::filesystem::path &folder)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=AcrossStarts.FirstRunEditsAndExits";
    char *argv[] = {const_cast<char *>(self.c_str()), const_cast<char *>(filter.c_str()), nullptr};
    ::setenv(kFolderVariable, folder.c_str(), 1);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ);
    ::unsetenv(kFolderVariable);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// The first half; it runs only as the child of the test below.
TEST_F(AcrossStarts, FirstRunEditsAndExits)
{
    const char *where = std::getenv(kFolderVariable);
    if (!where)
        GTEST_SKIP() << "runs as the first half of PaletteRowsAndNamesSurvive";
    std::filesystem::current_path(where);
    Velmar &main = StartDemo();
    main.mnuAutoSaveSetting->simulateClick();
    ASSERT_EQ(AutoSaveSetting, 1);

    main.mnuColors->simulateClick();
    Color &colours = *LoadedForm<Color>();
    AnswerWith answer(kEdited);
    colours.Check[8].simulateClick();
    colours.CommandColor[7].simulatePress();
    colours.Check[8].simulateClick();
    colours.RowElement(3).simulateClick();
    colours.CommandColor[20].simulatePress();
    colours.ColorSys[542].simulateClick();
    colours.CommandColor[38].simulatePress();
    colours.ColorOk->simulatePress();

    main.munsTATETIMING->simulateClick();
    channel &rows = *LoadedForm<channel>();
    rows.VScroll5->setValue(3);
    rows.Text5->simulateTyping("X");
    rows.VScroll4->setValue(10);
    rows.Text4->simulateTyping("Y");

    main.fileexit->simulateClick();
    EXPECT_EQ(ends, 1);
}

TEST_F(AcrossStarts, PaletteRowsAndNamesSurvive)
{
    ASSERT_EQ(RunFirstHalf(folder), 0);
    ASSERT_TRUE(std::filesystem::exists(folder / "Quintar.ini"));

    Velmar &main = StartDemo();
    EXPECT_EQ(AutoSaveSetting, 1);
    EXPECT_EQ(UserColor[7], static_cast<int32_t>(kEdited));
    EXPECT_EQ(ColorTable[6 + 3], UserColor[20]);
    EXPECT_EQ(ColorTable[542], UserColor[38]);
    EXPECT_EQ(TimingViews[0]->Picture1->BackColor(), static_cast<uint32_t>(UserColor[38]));
    EXPECT_EQ(TimingViews[0]->Text1[3].ForeColor(), static_cast<uint32_t>(UserColor[20]));
    EXPECT_EQ(ChannelName[3].back(), 'X');
    EXPECT_EQ(TrackName[0][10].back(), 'Y');

    // The dialog shows the palette that was kept.
    main.mnuColors->simulateClick();
    EXPECT_EQ(LoadedForm<Color>()->CommandColor[7].BackColor(), kEdited);
}
