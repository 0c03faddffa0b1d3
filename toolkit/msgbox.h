// Message boxes in the design's terms. MsgBox goes through the platform's
// message-box hook, so tests answer it with qsys::MessageBoxRecorder;
// InstallQtMessageBoxHook makes the hook show real Qt dialogs.
#pragma once

#include <string>

namespace tk {

// Buttons (add an icon value).
inline constexpr int vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
                     vbRetryCancel = 5;
inline constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512;
// Results.
inline constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7;

// Shows `prompt` with the buttons and icon of `buttons`; title "" takes the
// application's name. Returns the button pressed (vbOK ... vbNo).
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = std::string());

// Installs the hook that shows Qt message boxes (the program calls it once
// at start-up).
void InstallQtMessageBoxHook();

}  // namespace tk
