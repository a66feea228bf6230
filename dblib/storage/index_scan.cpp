// dblib/storage/index_scan.cpp: placeholder until index selection lands: no index is used.
#include "dblib/storage/index_scan.h"

int choose_index(TableCursor* cursor) {
  cursor->index_scan_active = 0;
  return 1;
}

int32_t index_scan_next(TableCursor*) { return 0; }
