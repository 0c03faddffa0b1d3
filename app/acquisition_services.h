// The acquisition controller as the program runs it: the real board
// library and the services that reach the main window, its timers and the
// views.
#pragma once

#include <memory>
#include <string>

#include "core/acquisition.h"

class QTimer;

namespace quintar {

// The program's services: the platform tick, the main window's Timer3,
// status and count boxes, "go" button and "Save Data after capture" marks,
// a zero-interval single-shot timer for the steps, the view refresh and the
// settings and data files.
class ProgramAcquisitionServices : public AcquisitionServices {
public:
    ProgramAcquisitionServices();
    ~ProgramAcquisitionServices() override;

    uint32_t TickCount() override;
    void SetAutoTriggerInterval(int32_t ms) override;
    void PostStep(std::function<void()> step) override;
    void ShowStatus(const std::string &text) override;
    void ShowCount(const std::string &text) override;
    void ShowGoPressed(bool pressed) override;
    void ShowSaveChoice() override;
    void RedrawAllTimingViews() override;
    void AssignDataSetsAuto() override;
    bool SaveDataPair(const std::string &path, int32_t dataSet) override;
    void ReportNoAnswer() override;

private:
    std::unique_ptr<QTimer> stepTimer_;
    std::function<void()> step_;
};

// The program's controller (the real library and services), created at its
// first use.
AcquisitionController &Acquisition();

// The command of a toolbar button by its key: "go", "stop", "Forcetrig";
// "Autoset" runs the automatic set-up path only while AutosetEnabled is set
// (nothing sets it), else does nothing.
void ToolbarCommand(const std::string &key);

} // namespace quintar
