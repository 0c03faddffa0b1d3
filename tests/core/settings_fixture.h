// A started program for the settings tests: demo mode offscreen in a
// folder of its own (the start folder), the start-up dialog answered with a
// chosen demo model, the program's ending recorded instead of done.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/velmar.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/settings.h"
#include "core/settingsfile.h"
#include "core/startup.h"
#include "platform/msgbox_recorder.h"
#include "platform/sysinfo.h"
#include "toolkit/base.h"

namespace quintar::testing {

// The first line in which the files of two records differ ("" when none),
// for a readable failure.
inline std::string FirstDifference(const SettingsRecord &a, const SettingsRecord &b)
{
    std::istringstream x(FormatSettings(a)), y(FormatSettings(b));
    std::string lx, ly;
    for (int line = 1; std::getline(x, lx) && std::getline(y, ly); ++line)
        if (lx != ly)
            return "line " + std::to_string(line) + ": " + lx + " / " + ly;
    return "";
}

// Demo model boxes of the start-up dialog.
inline constexpr int kBoxQmA = 0, kBoxQmF = 2, kBoxQmH = 4;

class StartedProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        tk::EnsureApplication();
        folder = std::filesystem::temp_directory_path() /
                 ("quintar-settings-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        qsys::SetPlatformFamilyOverride(2);
        qsys::SetMemoryStatusOverride(8192ull << 20, 20);
        EndHook = [this] { ++ends; };
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        qsys::ClearMemoryStatusOverride();
        qsys::ClearPlatformFamilyOverride();
        StartDialogShownHook = nullptr;
        EndHook = nullptr;
    }

    // Starts in demo mode with the model of box `modelBox` and two data sets;
    // the "Reset Hardware" box is answered with Cancel and dropped.
    Velmar &Start(int modelBox = kBoxQmF)
    {
        boxes.answer(qsys::IDCANCEL);
        StartDialogShownHook = [modelBox](MDI_SDI &d) {
            if (modelBox != kBoxQmF)
                d.Check1[modelBox].simulateClick();
            d.Command1->simulatePress();
        };
        Velmar &main = DefaultForm<Velmar>();
        main.MDIForm_Load();
        boxes.clear();
        return main;
    }

    std::unique_ptr<SettingsRecord> Collected()
    {
        auto record = std::make_unique<SettingsRecord>();
        CollectSettings(*record);
        return record;
    }

    // Writes `record` as a settings file in the start folder.
    std::string Write(const SettingsRecord &record, const std::string &name = "Quintar.ini")
    {
        const std::string path = (folder / name).string();
        std::string error;
        EXPECT_TRUE(WriteSettingsBytes(path, FormatSettings(record), error)) << error;
        return path;
    }

    std::filesystem::path folder, previous;
    qsys::MessageBoxRecorder boxes;
    int ends = 0;
};

} // namespace quintar::testing
