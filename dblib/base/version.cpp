// dblib/base/version.cpp: Vqversion(), the version of the library linked.
// It is the version of the header the library was built with, and works before Vqstart().
#include "dblib/dblib.h"

const char* Vqversion(void) { return DBLIB_VERSION; }
