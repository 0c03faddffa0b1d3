// The program started offscreen against simulated boards (four of code 15
// behind the bridge unless a test names another machine), for the tests that
// run acquisitions end to end through the real board and view libraries.
#pragma once

#include "support/board_export.h"
#include "support/program_fixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/acquisition_services.h"
#include "app/velmar.h"
#include "core/mdi_sdi_form.h"
#include "sim/sim.h"
#include "tools/filechooser.h"

namespace quintar::testing_support {

template <class Base = ::testing::Test> class BoardsFixtureT : public ProgramFixtureT<Base> {
protected:
    static constexpr int kSignalLength = 20000;
    static constexpr int kEdge = 5000;        // channel 0 of board 0 rises here
    static constexpr int kPretrigger = 330;   // samples a capture keeps before the trigger

    // Channels 8-15 of board 0 in the test signal: a count that tells every
    // sample apart.
    static uint8_t CountByte(int n) { return static_cast<uint8_t>(n * 3 + 1); }

    void SetUp() override
    {
        ProgramFixtureT<Base>::SetUp();
        const qsim::MachineSetup setup = MachineToStart();
        // Boards on a parallel port are searched only by the family that
        // drives ports; the simulated machine stands behind it.
        if (!setup.ports.empty())
            qsys::SetPlatformFamilyOverride(1);
        machine = qsim::InstallMachine(setup);
        machine->logBusCycles = false;
        machine->logPorts = false;
        main = &this->StartProgram([this](MDI_SDI &d) {
            ++startDialogs;
            if (MoreDataSets() && d.Check2->Value() == 0)
                d.Check2->simulateClick();
        });
        // The main window outlives a test when several run in one process.
        main->Text21->setText("");
        main->Text22->setText("Count");
    }

    // The machine the program starts against, and whether the start-up
    // dialog asks for every data set the memory allows ("more timings").
    virtual qsim::MachineSetup MachineToStart() const { return qsim::MachineSetup::Usb(15); }
    virtual bool MoreDataSets() const { return false; }

    // The bus the boards are on: behind the bridge, or on the port.
    qsim::Bus &BoardBus()
    {
        return machine->setup().ports.empty() ? machine->BridgeBus() : *machine->PortBus(machine->setup().ports[0].base);
    }
    qsim::Acquisition &Boards() { return BoardBus().acquisition(); }
    const qsim::BoardState &Board(int b) { return BoardBus().board(b); }

    // The test signal on every board: channel 0 of board 0 rises at kEdge,
    // its channels 8-15 count, everything else stays low.
    void PlantSignal()
    {
        for (int b = 0; b < 4; ++b)
            for (int k = 0; k < 5; ++k)
                Boards().samples[b][k].assign(kSignalLength, 0);
        for (int n = 0; n < kSignalLength; ++n) {
            Boards().samples[0][0][n] = n >= kEdge ? 0x01 : 0x00;
            Boards().samples[0][1][n] = CountByte(n);
        }
    }
    // Every lane of every board: `length` samples, sample n of byte group k
    // of board b being signal(b, k, n).
    template <class Signal> void PlantEveryLane(int length, Signal signal)
    {
        for (int b = 0; b < 4; ++b)
            for (int k = 0; k < 5; ++k) {
                std::vector<uint8_t> &v = Boards().samples[b][k];
                v.resize(static_cast<std::size_t>(length));
                for (int n = 0; n < length; ++n)
                    v[static_cast<std::size_t>(n)] = signal(b, k, n);
            }
    }
    // The planted signal evaluated against the trigger RAM: captures keep
    // kPretrigger samples before the trigger; "Single" capture mode.
    void TriggerOnTheSignal()
    {
        PlantSignal();
        Boards().script.signalMode = true;
        Boards().script.pretrigger = kPretrigger;
        Boards().script.doneAfter = 2;
        Mode(0);
    }
    void TearDown() override
    {
        if (answering_)
            SetFileChooser(previousChooser_);
        answering_ = false;
        ProgramFixtureT<Base>::TearDown();
    }

    // Every file dialog answered with chooser.path from now to the end of
    // the test.
    void AnswerFileDialogs()
    {
        if (!answering_)
            previousChooser_ = SetFileChooser(&chooser);
        answering_ = true;
    }

    void Mode(int mode) { main->VScroll3->setValue(mode); }
    // "Single" capture mode, the boards done at the first status read.
    void SingleCaptures()
    {
        Boards().script.doneAfter = 1;
        Mode(0);
    }
    // The panel's rate and depth bars at the positions given, each written
    // from a neighbouring position first so that its handler runs.
    void Panel(int ratePos, int depthPos)
    {
        main->VScroll5->setValue(ratePos == 0 ? 1 : 0);
        main->VScroll5->setValue(ratePos);
        main->VScroll4->setValue(depthPos == 0 ? 1 : 0);
        main->VScroll4->setValue(depthPos);
    }
    void Press(const std::string &key) { main->Toolbar1->Buttons(key).simulateClick(); }
    bool Idle()
    {
        return ProgramFixtureT<Base>::PumpUntil([] { return !Acquisition().Running(); });
    }
    // "go" and the loop's end; the capture completed.
    void CaptureOnce()
    {
        Press("go");
        ASSERT_TRUE(Idle());
        ASSERT_EQ(main->Text21->Text(), "Completed");
    }

    OneFile chooser;
    std::shared_ptr<qsim::Machine> machine;
    Velmar *main = nullptr;
    int startDialogs = 0;   // start-up (or model) dialogs shown

private:
    FileChooser *previousChooser_ = nullptr;
    bool answering_ = false;
};

using BoardsFixture = BoardsFixtureT<>;

} // namespace quintar::testing_support
