/*
 * Reads the system's platform id, passes it to the board library's search and turns ids and result
 * codes into report text. FindBoards refreshes WindowsPlatform before the search, which takes it
 * as an argument, and then spreads the result over BoardFound, ModelCode and BoardReturnCode. The
 * text functions only map codes to strings and touch no shared state.
 */
#include "core/detect.h"

#include "core/capture.h"
#include "core/hwcalls.h"
#include "core/state.h"
#include "platform/sysinfo.h"

namespace quintar {

int32_t WindowsPlatform = 0;
uint8_t BoardFound[2] = {};

std::string PlatformFamilyText(uint32_t platformId)
{
    switch (platformId) {
    case 0: return "Unidentified";
    case 1: return "Windows 95/98/Me. ";
    case 2: return "Windows 2000/XP. ";
    default: return "";
    }
}

std::string PlatformInterfaceText(uint32_t platformId)
{
    switch (platformId) {
    case 1: return "Interface: BPP/EPP/Usb1.1/Usb2.0 support";
    case 2: return "Interface: Usb2.0 support";
    default: return "";
    }
}

std::string PortCodeText(uint8_t portCode)
{
    switch (portCode) {
    case 0: return "No ";
    case 1: return "378 ";
    case 2: return "278 ";
    case 3: return "3BC ";
    case 4: return "Usb";
    default: return "";
    }
}

std::string LinkKindText(uint8_t linkKind)
{
    switch (linkKind) {
    case 0: return "Any Port be connected\r\n\n";
    case 1: return "Epp Port be connected";
    case 2: return "Bpp Port be connected";
    case 3: return "1.1 Port be connected";
    case 4: return "2.0 Port be connected";
    default: return "";
    }
}

std::string DetectionMessage(uint32_t platformId, uint8_t portCode, uint8_t linkKind)
{
    // Ids 2, 4 and 4 give "Windows 2000/XP. ", then "Interface: Usb2.0 support", then "Usb2.0 Port
    // be connected": the port text runs straight into the link text.
    return PlatformFamilyText(platformId) + "\r\n" + PlatformInterfaceText(platformId) + "\r\n\n" +
           PortCodeText(portCode) + LinkKindText(linkKind);
}

uint32_t ReadWindowsVersion()
{
    qsys::OsVersionInfo info;
    info.osVersionInfoSize = 148;
    qsys::GetVersionEx(&info);
    return info.platformId;
}

int32_t WindowsPlatformName(uint32_t platformId)
{
    return platformId == 1 || platformId == 2 ? static_cast<int32_t>(platformId) : 0;
}

uint8_t ModelFromBoardCode(uint8_t boardCode)
{
    // Other codes pass unchanged, so 0 stays 0 and AcceptStartDialog later fills in the demo
    // model.
    return boardCode == 11 ? 6 : boardCode == 12 ? 7 : boardCode;
}

void DetectWindowsVersion() { WindowsPlatform = WindowsPlatformName(ReadWindowsVersion()); }

uint8_t FindBoards()
{
    DetectWindowsVersion();
    const uint8_t r = hw::FindBoard1(&HwPort[0], &HwRegAddr[0], &HwShadow[0], 0, &HwFoundFlag[0], 0,
                                     WindowsPlatform, StateBlock.data());
    BoardFound[0] = r;
    // Only ModelCode is translated: a result of 11 makes it 6, while BoardFound[0] and
    // BoardReturnCode keep 11.
    ModelCode = ModelFromBoardCode(r);
    BoardReturnCode = r;
    TrigDelayOffset = 28;
    return r;
}

} // namespace quintar
