// dblib/base/frame.h: the library frame in one include: the status word, allocation, the
// settings, the system variables and the shared text routines (each declared in its own header).
#ifndef VESPRA_DBLIB_BASE_FRAME_H
#define VESPRA_DBLIB_BASE_FRAME_H

#include "dblib/base/memory.h"
#include "dblib/base/settings.h"
#include "dblib/base/status.h"
#include "dblib/base/sysvars.h"
#include "dblib/base/text.h"

#endif  // VESPRA_DBLIB_BASE_FRAME_H
