// The File menu's commands in the started program (demo mode), with the
// file dialog answered by a script and the overwrite question by the
// message-box recorder.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/program_fixture.h"

#include "app/velmar.h"
#include "core/acquisition.h"
#include "core/capture.h"
#include "core/datafile.h"
#include "core/settings.h"
#include "tools/filechooser.h"
#include "tools/filecommands.h"
#include "views/viewstate.h"

using namespace quintar;

namespace {

// Answers each dialog with the next scripted name ("" = cancel) and keeps
// the requests.
class ScriptedChooser : public FileChooser {
public:
    std::deque<std::string> answers;
    // Nothing clears this list, so an index counts the dialogs since the test began.
    std::vector<FileDialogRequest> requests;
    std::string Choose(const FileDialogRequest &r) override
    {
        requests.push_back(r);
        // A dialog beyond the script counts as cancelled; front() on an empty deque would be
        // undefined.
        if (answers.empty())
            return {};
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};

std::string Bytes(const std::string &path)
{
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as "",
    // the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileCommands : public testing_support::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixtureT::SetUp();
        main = &StartDemo();
        // The returned chooser is kept so that TearDown can put it back.
        previous = SetFileChooser(&chooser);
        // Cleared after the start, so the tests count only boxes that their own commands raise.
        boxes.clear();
    }
    void TearDown() override
    {
        // Done first, while the scripted chooser, a member of this fixture, is still alive.
        SetFileChooser(previous);
        ProgramFixtureT::TearDown();
    }
    std::string Path(const std::string &name) const { return (folder / name).string(); }

    Velmar *main = nullptr;
    ScriptedChooser chooser;
    FileChooser *previous = nullptr;
};

TEST(CompanionPath, TheLastThreeCharactersBecomeCfg)
{
    // The cut goes by length, not by the dot: "/d/abc" loses "abc" and becomes "/d/cfg", and "ab",
    // shorter than three, is replaced whole. For "/d/run.cfg" the cut would return the same name,
    // so ".cfg" is appended instead and the settings cannot land on the data file.
    struct Case {
        const char *data, *companion;
    } cases[] = {
        {"/d/x.Dso", "/d/x.cfg"},
        {"savedata 0.dso", "savedata 0.cfg"},
        {"/d/abc", "/d/cfg"},
        {"/d/run.cfg", "/d/run.cfg.cfg"},   // never its own companion
        {"ab", "cfg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CompanionSettingsPath(c.data), c.companion) << c.data;
}

// A cancelled dialog changes nothing.
TEST_F(FileCommands, CancelChangesNothing)
{
    FilePath = "before";
    // Counts the folder's entries; comparing before and after makes files left there by the start
    // harmless.
    auto files = [this] {
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    };
    const auto filesBefore = files();
    // The order of this list fixes the indices below: request 0 is the first command's dialog,
    // request 4 the last one's.
    for (auto command : {&LoadDataCommand, &SaveDataAsCommand, &LoadSettingCommand, &LoadDefaultSettingCommand,
                         &SaveSettingAsCommand}) {
        chooser.answers = {""};
        command();
    }
    EXPECT_EQ(FilePath, "before");
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(files(), filesBefore);
    // An ASSERT, because the lines below index up to 4.
    ASSERT_EQ(chooser.requests.size(), 5u);
    EXPECT_EQ(chooser.requests[0].title, "Open");
    EXPECT_EQ(chooser.requests[0].filter, "Dso Files (*.Dso)|*.Dso");
    EXPECT_FALSE(chooser.requests[0].save);
    EXPECT_EQ(chooser.requests[1].title, "Save Data As");
    EXPECT_EQ(chooser.requests[1].filter, "Dso File (*.Dso)|*.Dso");
    EXPECT_TRUE(chooser.requests[1].save);
    EXPECT_EQ(chooser.requests[2].title, "Load Setting");
    EXPECT_EQ(chooser.requests[2].filter, "Cfg File (*.ini)|*.ini");
    EXPECT_EQ(chooser.requests[3].title, "Load Setting");
    EXPECT_EQ(chooser.requests[3].filter, "Cfg File (*.INI)|*.INI");
    EXPECT_EQ(chooser.requests[3].fileName, "Default");
    EXPECT_EQ(chooser.requests[4].title, "Save Setting As");
    for (const FileDialogRequest &r : chooser.requests)
        EXPECT_EQ(r.initDir, StartDir);
}

// A new name writes the settings and the data; the data loads back into the
// current view's data set.
TEST_F(FileCommands, SaveDataAsThenLoadData)
{
    const std::string data = Path("run.Dso");
    // A marker in plane 2, sample 100, of the data set that the current view shows.
    CaptureData.Sample(2, 100, ViewBuffer[CurView]) = 0x5A;
    chooser.answers = {data};
    main->mnuFileSaveAs->simulateClick();
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_TRUE(std::filesystem::exists(Path("run.cfg")));
    ASSERT_TRUE(std::filesystem::exists(data));
    EXPECT_EQ(CfgPath, Path("run.cfg"));

    // Wiped in memory, so that 0x5A can come back only from the file.
    CaptureData.Sample(2, 100, ViewBuffer[CurView]) = 0;
    chooser.answers = {data};
    main->mnuFileOpen->simulateClick();
    EXPECT_EQ(CaptureData.Sample(2, 100, ViewBuffer[CurView]), 0x5A);
}

// Replacing asks once for the pair; "No" leaves both files byte for byte,
// also when only the data file exists (its companion was deleted).
TEST_F(FileCommands, ReplacingAsksAndNoKeepsTheFiles)
{
    const std::string data = Path("keep.Dso");
    chooser.answers = {data};
    SaveDataAsCommand();
    const std::string dataBefore = Bytes(data);
    const std::string cfgBefore = Bytes(Path("keep.cfg"));
    // Flipping all eight bits always changes the sample, so a save that went through despite "No"
    // would show in the bytes.
    CaptureData.Sample(0, 0, ViewBuffer[CurView]) ^= 0xFF;

    // The order matters: the second pass deletes the companion and it stays gone, so there the
    // question can come only from the data file.
    for (bool companionPresent : {true, false}) {
        SCOPED_TRACE(companionPresent);
        if (!companionPresent)
            std::filesystem::remove(Path("keep.cfg"));
        boxes.clear();
        boxes.answer(qsys::IDNO);
        chooser.answers = {data};
        SaveDataAsCommand();
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.at(0).text, "This file already exists. Overwrite File?");
        EXPECT_EQ(Bytes(data), dataBefore);
        // In the second pass this also shows that "No" does not create the companion anew.
        EXPECT_EQ(std::filesystem::exists(Path("keep.cfg")), companionPresent);
    }

    boxes.clear();
    boxes.answer(qsys::IDYES);
    chooser.answers = {data};
    SaveDataAsCommand();
    EXPECT_NE(Bytes(data), dataBefore);
    // The loop left no companion, so equal bytes mean that this save wrote it again, with the same
    // settings as the first time.
    EXPECT_EQ(Bytes(Path("keep.cfg")), cfgBefore);

    // Save Setting As asks too; Yes replaces.
    boxes.clear();
    boxes.answer(qsys::IDYES);
    chooser.answers = {Path("keep.cfg")};
    // The temporary stream closes at the end of this statement, so "old" is on disk before the
    // command runs.
    std::ofstream(Path("keep.cfg")) << "old";
    SaveSettingAsCommand();
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_NE(Bytes(Path("keep.cfg")), "old");
}

// Without its companion the data still loads; an unchecked load item keeps
// its plane.
TEST_F(FileCommands, LoadDataWithoutCompanionAndUncheckedItems)
{
    const std::string data = Path("plain.Dso");
    const int d = ViewBuffer[CurView];
    CaptureData.Sample(0, 7, d) = 0x11;
    CaptureData.Sample(1, 7, d) = 0x22;
    chooser.answers = {data};
    SaveDataAsCommand();
    std::filesystem::remove(Path("plain.cfg"));

    // The click toggles the item off; the checks below rely on it having started checked.
    main->mnuLoaddata[1].simulateClick();
    EXPECT_FALSE(main->mnuLoaddata[1].Checked());
    EXPECT_EQ(LoadDataItem[1], 0);
    // Both planes are zeroed, so plane 0 must get 0x11 from the file while plane 1 stays 0,
    // although the file was saved with 0x22 in memory.
    CaptureData.Sample(0, 7, d) = 0;
    CaptureData.Sample(1, 7, d) = 0;
    chooser.answers = {data};
    LoadDataCommand();
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(CaptureData.Sample(0, 7, d), 0x11);
    EXPECT_EQ(CaptureData.Sample(1, 7, d), 0);
    main->mnuLoaddata[1].simulateClick();
    EXPECT_EQ(LoadDataItem[1], 1);
}

// "&Auto Save Setting" sets its own mark and the value saved with the settings.
TEST_F(FileCommands, AutoSaveSettingFollowsItsMark)
{
    // The clicks toggle, so the expected values hold only from an unchecked start.
    ASSERT_FALSE(main->mnuAutoSaveSetting->Checked());
    main->mnuAutoSaveSetting->simulateClick();
    EXPECT_TRUE(main->mnuAutoSaveSetting->Checked());
    EXPECT_EQ(AutoSaveSetting, 1);
    main->mnuAutoSaveSetting->simulateClick();
    EXPECT_FALSE(main->mnuAutoSaveSetting->Checked());
    EXPECT_EQ(AutoSaveSetting, 0);
}

// The text export from the menu: its own dialog, the overwrite question.
TEST_F(FileCommands, TheTextExportAsksBeforeReplacing)
{
    const std::string text = Path("board1.txt");
    chooser.answers = {text};
    main->mnuSaveTxtCh[0].simulateClick();
    ASSERT_EQ(chooser.requests.back().title, "Save Ch Data(text format) As");
    EXPECT_EQ(chooser.requests.back().filter, "txt File (*.txt)|*.txt");
    ASSERT_TRUE(std::filesystem::exists(text));
    const auto size = std::filesystem::file_size(text);
    // The size is 59 bytes plus 73 for each of the ABuflen samples: a length of 8192 would give 59
    // + 598,016 = 598,075. The cast widens the product before it is formed.
    EXPECT_EQ(size, 59u + static_cast<std::uintmax_t>(ABuflen) * 73u);

    // Replaces the export with four bytes, so that any rewrite after "No" would be seen.
    std::ofstream(text) << "mine";
    boxes.answer(qsys::IDNO);
    chooser.answers = {text};
    main->mnuSaveTxtCh[0].simulateClick();
    EXPECT_EQ(Bytes(text), "mine");
}

} // namespace
