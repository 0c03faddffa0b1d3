// The operating-system services of libquintarsys.so in one include: tick,
// message boxes, version and memory facts, devices. The drawing context is in
// dc.h (C), the line rasteriser in line.h, the test surface in raster.h and
// the message-box recorder for tests in msgbox_recorder.h.
#pragma once

#include "platform/device.h"
#include "platform/msgbox.h"
#include "platform/sysinfo.h"
#include "platform/tick.h"
