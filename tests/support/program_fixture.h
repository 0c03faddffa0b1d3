// Tests of the whole program: each runs in a fresh temporary start folder,
// with the machine's memory fixed (8 GiB, 20 % load) and the USB-only family, with the program's
// ending recorded instead of ending the test process, and with every
// message box recorded and answered from a script.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "app/velmar.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/startup.h"
#include "platform/device.h"
#include "platform/msgbox_recorder.h"
#include "platform/sysinfo.h"
#include "toolkit/base.h"
#include "core/mdi_sdi_form.h"
#include "support/scratch_folder.h"

namespace quintar::testing_support {

template <class Base = ::testing::Test> class ProgramFixtureT : public Base {
protected:
    void SetUp() override
    {
        tk::EnsureApplication();
        folder = ScratchFolder("test");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        qsys::SetMemoryStatusOverride(8192ull << 20, 20);
        // The family that drives no parallel port: a test never touches real ports.
        qsys::SetPlatformFamilyOverride(2);
        EndHook = [this] { ++ends; };
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        qsys::ClearDeviceBackend();
        qsys::ClearMemoryStatusOverride();
        qsys::ClearPlatformFamilyOverride();
        StartDialogShownHook = nullptr;
        EndHook = nullptr;
    }

    // Starts the program without boards: the "Reset Hardware" box is
    // answered with Cancel; `dialog` fills the start-up dialog before its OK.
    Velmar &StartDemo(std::function<void(MDI_SDI &)> dialog = nullptr)
    {
        boxes.answer(qsys::IDCANCEL);
        return StartProgram(std::move(dialog));
    }

    // Starts the program with whatever boards the platform offers.
    Velmar &StartProgram(std::function<void(MDI_SDI &)> dialog = nullptr)
    {
        StartDialogShownHook = [dialog](MDI_SDI &d) {
            if (dialog)
                dialog(d);
            d.Command1->simulatePress();
        };
        Velmar &main = DefaultForm<Velmar>();
        main.MDIForm_Load();
        return main;
    }

    // Lets the event loop run until `done` holds, at most `ms` milliseconds.
    static bool PumpUntil(const std::function<bool()> &done, int ms = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    static void Pump(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::filesystem::path folder, previous;
    qsys::MessageBoxRecorder boxes;
    int ends = 0;
};

using ProgramFixture = ProgramFixtureT<>;

} // namespace quintar::testing_support
