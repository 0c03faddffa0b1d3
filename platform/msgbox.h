// Message boxes asked for by the program or a library.
//
// MessageBox() has the meaning of the Windows call of that name: a modal box
// with a text, a caption and the buttons and icon chosen by `type`; it
// returns the id of the button pressed. The platform shows nothing itself:
// the program installs a hook that shows a real box (a Qt dialog), tests
// install MessageBoxRecorder (msgbox_recorder.h). Without a hook the box is
// written to stderr and answered with its default button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/export.h"

namespace qsys {

// Buttons (type & MB_TYPEMASK).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;
// Icons (type & MB_ICONMASK).
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONERROR = MB_ICONHAND;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr unsigned MB_ICONMASK = 0xF0;
// Default button (type & MB_DEFMASK); the first button when none is given.
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFMASK = 0xF00;
// Modality and placement; the hook may ignore them.
inline constexpr unsigned MB_APPLMODAL = 0x0000;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr unsigned MB_TASKMODAL = 0x2000;
inline constexpr unsigned MB_SETFOREGROUND = 0x10000;
inline constexpr unsigned MB_TOPMOST = 0x40000;

// Results: the button pressed.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a box through the installed hook and returns its answer. A null
// text or caption is taken as "".
QSYS_API int MessageBox(const char* text, const char* caption, unsigned type);

// The hook receives the text and caption (never null) and the full type, and
// returns the id of the button pressed (the hook of a box that was closed
// without a button answers IDCANCEL where there is a Cancel button, else the
// default button, as Windows does). It may run an event loop.
using MessageBoxHook = std::function<int(const char* text, const char* caption, unsigned type)>;

// Installs `hook` (an empty function removes it) and returns the hook that was
// installed before, so that a caller can put it back.
QSYS_API MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The buttons of a box type, left to right, as result ids:
// MB_OK {IDOK}, MB_OKCANCEL {IDOK, IDCANCEL}, MB_ABORTRETRYIGNORE {IDABORT,
// IDRETRY, IDIGNORE}, MB_YESNOCANCEL {IDYES, IDNO, IDCANCEL}, MB_YESNO
// {IDYES, IDNO}, MB_RETRYCANCEL {IDRETRY, IDCANCEL}; an unknown type is {IDOK}.
QSYS_API std::vector<int> MessageBoxButtons(unsigned type);

// The default button: the one MB_DEFBUTTON2/3 names when the box has it, else
// the first button.
QSYS_API int MessageBoxDefaultAnswer(unsigned type);

// Name of a result id ("OK", "Cancel", "Abort", "Retry", "Ignore", "Yes",
// "No"), "?" for any other value.
QSYS_API const char* MessageBoxAnswerName(int id);

}  // namespace qsys
