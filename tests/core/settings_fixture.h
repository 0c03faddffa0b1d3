// A started program for the settings tests: demo mode offscreen in a
// folder of its own (the start folder), the start-up dialog answered with a
// chosen demo model, the program's ending recorded instead of done.
#pragma once

#include <gtest/gtest.h>

#include "support/program_fixture.h"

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
#include "core/mdi_sdi_form.h"
#include "core/settings_forms.h"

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

class StartedProgram : public testing_support::ProgramFixture {
protected:
    // Starts in demo mode with the model of box `modelBox` and two data sets;
    // the "Reset Hardware" box is answered with Cancel and dropped.
    Velmar &Start(int modelBox = kBoxQmF)
    {
        Velmar &main = StartDemo([modelBox](MDI_SDI &d) {
            if (modelBox != kBoxQmF)
                d.Check1[modelBox].simulateClick();
        });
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

};

} // namespace quintar::testing
