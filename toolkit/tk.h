// The window toolkit in one include.
#pragma once

#include "toolkit/base.h"
#include "toolkit/controlarray.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/lineshape.h"
#include "toolkit/lists.h"
#include "toolkit/menu.h"
#include "toolkit/msgbox.h"
#include "toolkit/picturebox.h"
#include "toolkit/scrollbar.h"
#include "toolkit/statusbar.h"
#include "toolkit/timer.h"
#include "toolkit/toolbar.h"
