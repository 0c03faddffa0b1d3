// Screen and window capture: the screen object's size, the screen's depth
// (a test may set its own), and pictures of the whole screen or of one of
// the program's windows.
//
// Pictures come from the platform's screen grab (what is on the screen,
// other programs' windows included). Where the platform refuses a grab
// (Wayland, for one; a test can make it refuse), the program's own visible
// windows are rendered at their places instead. A window's own contents are
// always rendered from the window itself, so a menu just closed or a window
// lying over it never spoils them; only the frame the window manager draws
// comes from the screen.
#pragma once

#include <QImage>
#include <QList>

class QWidget;

namespace tk {

// The primary screen in pixels and in twips (the design's Screen.Width and
// Screen.Height).
int ScreenPixelWidth();
int ScreenPixelHeight();
int ScreenWidth();
int ScreenHeight();

// Bits per pixel of the screen. SetScreenDepthForTest(bits) makes it answer
// `bits`; 0 puts the real depth back.
int ScreenDepth();
void SetScreenDepthForTest(int bits);

// A palette display shows 256 colours through a colour table (8 bits per
// pixel); pictures captured on it carry a colour table of 256 entries.
bool IsPaletteDisplay(int depthBits);
// The 256 colours of a palette display: the 6 x 6 x 6 colour cube, then 40
// greys from black to white.
QList<QRgb> SystemPalette();

// true: the screen grab answers nothing, as on a platform that refuses
// grabs. For tests; false puts the platform's grab back.
void SetScreenGrabRefusedForTest(bool refused);

// The whole primary screen at its pixel size. The program's windows are
// first painted onto the screen as they are now, so a menu that just closed
// is not in the picture, however late the window system asks for the
// repaint under it.
QImage GrabScreen();

// One window: `window` is a top-level window or an MDI child frame.
// withFrame: with its frame and caption (outer size), else its client area
// alone. Null when the window is not shown.
QImage GrabWindow(QWidget *window, bool withFrame);

}  // namespace tk
