/*
 * Checks the text of the hardware box, the mapping of board codes to models, and a detection run
 * that finds no board. The first two groups are plain calls with literal expectations. The run
 * works on globals such as ModelCode and WindowsPlatform, so the platform override and the queued
 * box answers must be in place before DetectHardware is called.
 */
#include <gtest/gtest.h>

#include "app/velmar.h"
#include "core/capture.h"
#include "core/detect.h"
#include "core/forms.h"
#include "core/mdi_sdi.h"
#include "core/state.h"
#include "platform/msgbox_recorder.h"
#include "platform/sysinfo.h"
#include "toolkit/base.h"
#include "core/mirrors.h"
#include "core/mdi_sdi_form.h"

using namespace quintar;

TEST(DetectionMessage, TextsOfTheResetHardwareBox)
{
    EXPECT_EQ(DetectionMessage(2, 4, 4),
              "Windows 2000/XP. \r\nInterface: Usb2.0 support\r\n\nUsb2.0 Port be connected");
    EXPECT_EQ(DetectionMessage(1, 1, 1),
              "Windows 95/98/Me. \r\nInterface: BPP/EPP/Usb1.1/Usb2.0 support\r\n\n378 Epp Port be connected");
    EXPECT_EQ(DetectionMessage(2, 0, 0),
              "Windows 2000/XP. \r\nInterface: Usb2.0 support\r\n\nNo Any Port be connected\r\n\n");
    EXPECT_EQ(DetectionMessage(0, 3, 2), "Unidentified\r\n\r\n\n3BC Bpp Port be connected");
    // An unlisted platform number such as 7 leaves the system line empty, whereas 0 reads
    // "Unidentified". The second argument picks the port address and the third the mode, so 2 and
    // 3 give "278 1.1".
    EXPECT_EQ(DetectionMessage(7, 2, 3), "\r\n\r\n\n278 1.1 Port be connected");
    EXPECT_EQ(WindowsPlatformName(1), 1);
    EXPECT_EQ(WindowsPlatformName(2), 2);
    EXPECT_EQ(WindowsPlatformName(0), 0);
    EXPECT_EQ(WindowsPlatformName(3), 0);
}

TEST(DetectionMessage, BoardCodesElevenAndTwelveAreTakenAsSixAndSeven)
{
    EXPECT_EQ(ModelFromBoardCode(11), 6);
    EXPECT_EQ(ModelFromBoardCode(12), 7);
    for (uint8_t code : {0, 1, 6, 7, 10, 13, 15})
        EXPECT_EQ(ModelFromBoardCode(code), code);
}

// Without simulated boards the board library answers that no board was found.
TEST(DetectHardware, RetryRepeatsAndCancelGivesDemoMode)
{
    tk::EnsureApplication();
    qsys::SetPlatformFamilyOverride(2);
    qsys::MessageBoxRecorder boxes;
    // The answers are used in order: each Retry brings up another box and the Cancel ends the
    // loop, hence three boxes.
    boxes.answer({qsys::IDRETRY, qsys::IDRETRY, qsys::IDCANCEL});
    // A value that detection does not produce here, so the 0 expected below shows that the run
    // wrote it.
    ModelCode = 99;
    DetectHardware();
    ASSERT_EQ(boxes.count(), 3u);
    for (const auto &box : boxes.boxes()) {
        EXPECT_EQ(box.caption, "Reset Hardware");
        EXPECT_EQ(box.type & qsys::MB_TYPEMASK, qsys::MB_RETRYCANCEL);
        EXPECT_EQ(box.text, "Windows 2000/XP. \r\nInterface: Usb2.0 support\r\n\nNo Any Port be connected\r\n\n");
    }
    EXPECT_EQ(ModelCode, 0);
    EXPECT_EQ(BoardReturnCode, 0);
    EXPECT_EQ(BoardFound[0], 0);
    EXPECT_EQ(WindowsPlatform, 2);
    EXPECT_EQ(TrigDelayOffset, 28);
    // Demo mode offers the five model boxes, none ticked.
    MDI_SDI &dialog = DefaultForm<MDI_SDI>();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(dialog.Check1[i].Visible());
        EXPECT_EQ(dialog.Check1[i].Value(), 0);
    }
    Velmar &main = DefaultForm<Velmar>();
    EXPECT_TRUE(main.mnuSaveTxtCh[0].Visible());
    EXPECT_FALSE(main.mnuSaveTxtCh[1].Visible());
}
