// dblib/storage/file1/stored_option.cpp: read_stored_option(), the one setting read anew from File 1.
// The stored option's word of the stored settings (file1_format.h) is read from the file on every
// call, so a change made by another program is seen; nothing in memory changes. The library gives
// the word no meaning: it is handed out as stored.
// Statuses: 3 for a handle that is not open, 506 when the read fails, otherwise 0 (also when the
// database stores no such word).
#include <cstdint>

#include "dblib/base/byte_order.h"
#include "dblib/base/status.h"
#include "dblib/dblib.h"
#include "dblib/storage/file1/file1_format.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/files/db_list.h"

using namespace dblib;

int16_t read_stored_option(DbHandle* db) {
  if (refuse_before_start()) return -1;
  if (!db_is_open(db)) {
    set_status(kStatusInvalidDbPointer);
    return -1;
  }
  set_status(kStatusOk);
  if (db->kind != kDbKindVqf || db->file1 < 0) return -1;
  int16_t offset = db->section_offset[2];
  int16_t length = db->section_length[2];
  // A section that stops short of the word holds no option.
  if (length < kStoredOptionOffset + 2 || offset < 1) return -1;
  uint8_t word[2];
  if (!read_at(db->file1, static_cast<int64_t>(offset) - 1 + kStoredOptionOffset, word, 2)) {
    set_status(kStatusReadFile1);
    return -1;
  }
  return get_le16(word);
}
