// Hardware detection and demo mode.
//
// DetectHardware (core/mirrors.h) asks the board access library for boards until one answers
// (a "Reset Hardware" box with OK) or the user cancels the Retry/Cancel box,
// which leaves ModelCode 0: demo mode, in which the start-up dialog offers
// the models to simulate.
#pragma once

#include <cstdint>
#include <string>

namespace quintar {

extern int32_t WindowsPlatform;   // 1 may drive parallel ports, 2 USB only, 0 other
extern uint8_t BoardFound[2];     // element 0: the result of the last attempt

// Texts of the "Reset Hardware" box.
std::string PlatformFamilyText(uint32_t platformId);
std::string PlatformInterfaceText(uint32_t platformId);
std::string PortCodeText(uint8_t portCode);
std::string LinkKindText(uint8_t linkKind);
// The whole report: family, CR LF, interfaces, CR LF LF, port and link.
std::string DetectionMessage(uint32_t platformId, uint8_t portCode, uint8_t linkKind);

// The platform id of the system's version record.
uint32_t ReadWindowsVersion();
// WindowsPlatform for a platform id.
int32_t WindowsPlatformName(uint32_t platformId);
// Sets WindowsPlatform from the system's version record.
void DetectWindowsVersion();

// The model code of a detection result: 11 is taken as 6 and 12 as 7.
uint8_t ModelFromBoardCode(uint8_t boardCode);

// One attempt: WindowsPlatform, then the board library's search, whose
// result sets BoardFound(0), ModelCode and BoardReturnCode. The windows and
// the "Reset Hardware" box follow in DetectHardware (core/mirrors.h).
uint8_t FindBoards();

} // namespace quintar
