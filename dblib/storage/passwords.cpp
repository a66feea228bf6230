// dblib/storage/passwords.cpp: placeholder until the password table lands.
#include "dblib/query/frame.h"

void recompute_access_all() {}
