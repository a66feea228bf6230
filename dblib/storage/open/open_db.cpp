// dblib/storage/open/open_db.cpp: Vqopendb() and the open operation underneath it, and Vqclosedb().
// Opening builds the handle and its three file names, chooses the open code from the mode and the
// multi-user setting, clears stale locks when nobody else has the database open, reads the
// dictionary (kind 1: header, settings, extension arrays, table and column directories; kind 2:
// the three blocks) and checks that its columns fit a row, takes the open lock to make sure the rules table exists, opens File 2 and
// File 3, loads the password table for the current user and registers the handle.
// Invariants:
//   1. A failed open leaves nothing behind: files are closed and every block is freed before the
//      status is set and null returned.
//   2. The open lock is released at the end of the open whatever happened while it was held.
//   3. File 3 may be missing only when no column has an index.
//   4. Vqclosedb() frees a handle only when no cursor on it is open, so nothing a cursor points
//      at is freed under it; the handle leaves the list of open databases before it is freed,
//      and its own block is retired (retired_handles.h) rather than freed.
//   5. Every column of an open database lies inside the largest row of its kind (a dictionary in
//      which one does not is refused with status 1), so a caller reading a listed column of a row
//      stays inside the row buffer.
//   6. A file this process may read but not write is opened for reading (read_only 1): the open
//      then writes nothing and takes no lock, and still opens.
#include "dblib/storage/open/open_db.h"

#include <cctype>
#include <cstring>

#include "dblib/base/frame.h"
#include "dblib/storage/dictionary/column_bounds.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/files/db_list.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/file1/file1_kind2.h"
#include "dblib/storage/files/locks.h"
#include "dblib/storage/pages/page_cache.h"
#include "dblib/storage/pages/page_store.h"
#include "dblib/storage/access/passwords.h"
#include "dblib/storage/open/retired_handles.h"
#include "dblib/storage/rules/rules.h"
#include "dblib/storage/rules/rules_table.h"
#include "platform/platform.h"

namespace dblib {

namespace {

constexpr int kWorkBytes = kFile1BlockBytes;
constexpr int16_t kFormatNumber = 201;

void free_block(void* block) {
  if (block != nullptr) lib_free(block);
}

void close_file(int32_t* handle) {
  if (*handle >= 0) plat_close(*handle);
  *handle = -1;
}

// Closes the handle's files and frees every block it owns, all but its own.
void release_handle(DbHandle* db) {
  close_file(&db->file1);
  close_file(&db->file2);
  close_file(&db->file3);
  free_block(db->tables);
  free_block(db->columns);
  free_block(db->pending_columns);
  free_block(db->table_ext);
  free_block(db->column_ext);
  store_detach(db);
  free_block(db->cache);
  free_block(db->locks);
}

}  // namespace

void free_handle(DbHandle* db) {
  if (db == nullptr) return;
  release_handle(db);
  lib_free(db);
}

namespace {

DbHandle* fail_open(DbHandle* db, uint8_t* work, int16_t status) {
  free_block(work);
  free_handle(db);
  set_status(status);
  return nullptr;
}

// A fresh handle: no file open, nothing read, settings at the factory defaults.
DbHandle* create_handle(const char* base_name, int kind, int mode) {
  DbHandle* db = static_cast<DbHandle*>(lib_alloc(sizeof(DbHandle)));
  std::memset(db, 0, sizeof *db);
  db->kind = static_cast<int16_t>(kind);
  db->open_mode = static_cast<int16_t>(mode);
  if (mode == kOpenModeExclusive) {
    // Room for a whole directory, so that tables and columns can be appended.
    db->tables = static_cast<TableDef*>(lib_alloc(sizeof(TableDef) * kMaxTables));
    std::memset(db->tables, 0, sizeof(TableDef) * kMaxTables);
    db->table_capacity = kMaxTables;
    db->columns = static_cast<ColumnDef*>(lib_alloc(sizeof(ColumnDef) * kMaxColumns));
    std::memset(db->columns, 0, sizeof(ColumnDef) * kMaxColumns);
    db->column_capacity = kMaxColumns;
  }
  db->cache = static_cast<PageCache*>(lib_alloc(sizeof(PageCache)));
  std::memset(db->cache, 0, sizeof *db->cache);
  store_attach(db);
  db->locks = static_cast<LockBlock*>(lib_alloc(sizeof(LockBlock)));
  std::memset(db->locks, 0, sizeof *db->locks);
  build_db_name(db, base_name);
  db->file1 = db->file2 = db->file3 = -1;
  std::memcpy(db->user_name, "NONE    ", 8);
  std::memcpy(db->owner, "NONE    ", 8);
  db->format_number = kFormatNumber;
  db->file3_size_raw = 1;
  default_db_settings(&db->settings);
  return db;
}

// Locking does not work here: the database is used by this process alone.
void switch_to_single_user(DbHandle* db, int* code) {
  lib_settings.multi_user = 0;
  db->locking_active = 0;
  *code = kOpenExclusive;
}

// Nobody else has the database open when File 1 opens exclusively: locks left behind by a
// process that ended without releasing them are cleared. Returns 0 or a status.
int16_t clear_stale_locks(DbHandle* db, int* code) {
  set_db_digit(db, '1');
  int handle = open_db_file(db->name, kOpenExclusive);
  if (handle < 0) return kStatusOk;  // in use elsewhere (or missing: the real open will tell)
  db->file1 = handle;
  // The lock bytes lie behind the header that this file declares. A header that cannot be read
  // is 506; one that reads but is no database header (signature, counts, sections) is "not
  // found", as it is when the database is opened alone.
  if (load_header(db, 0, nullptr, 0) != kLoadOk) {
    uint8_t probe[kHeaderBytes];
    bool readable = read_at(db->file1, 0, probe, kHeaderBytes);
    close_file(&db->file1);
    return readable ? kStatusDbNotFound : kStatusReadFile1;
  }
  db->locking_active = 1;
  const LockParams& lp = db->locks->params;
  int result = lock_region(db, lp.open_lock_offset, lp.open_lock_length, 1);
  if (result == 0 || result == kDosErrLock) {
    for (int i = 0; i < lp.table_lock_count; ++i) lock_region(db, lp.lock_base + i, 1, 1);
  } else {
    switch_to_single_user(db, code);
  }
  close_file(&db->file1);
  return kStatusOk;
}

// Opens file `digit` of the database into *handle; a file this process may only read is opened
// for reading and makes the whole handle read-only.
void open_data_file(DbHandle* db, char digit, int code, int32_t* handle) {
  set_db_digit(db, digit);
  bool read_only = false;
  *handle = open_db_file_readable(db->name, code, &read_only);
  if (read_only) db->read_only = 1;
}

int16_t open_file1(DbHandle* db, int code) {
  open_data_file(db, '1', code, &db->file1);
  if (db->file1 >= 0) return kStatusOk;
  return plat_last_error() == kDosErrSharing ? kStatusModeConflict : kStatusDbNotFound;
}

// Kind 1: header, settings, then the directories sized for the header's counts, then the
// extension arrays and the directories themselves.
int16_t read_kind1_dictionary(DbHandle* db, uint8_t* work) {
  if (load_header(db, 0, work, kWorkBytes) != kLoadOk) return kStatusDbNotFound;
  if (load_header(db, 2, work, kWorkBytes) != kLoadOk) return kStatusDbNotFound;
  size_directories(db);
  const int sections[] = {4, 5, 6, 7};
  for (int section : sections)
    if (load_header(db, section, work, kWorkBytes) != kLoadOk) return kStatusDbNotFound;
  return kStatusOk;
}

// With the open lock held, makes sure the rules table exists and counts this open. A database
// open for reading gets neither (both are writes, and a File 1 open for reading holds no exclusive
// lock): it is read as it stands, its pages always from the file as others may change them.
int16_t coordinate_open(DbHandle* db, uint8_t* work, int* code) {
  db->locking_active = 1;
  if (db->read_only) return kStatusOk;
  int result = take_open_lock(db, false);
  if (result == kDosErrLock) return kStatusBusy;
  if (result != 0) {
    switch_to_single_user(db, code);
    return kStatusOk;
  }
  set_status(kStatusOk);
  ensure_rules_table(db, work, kWorkBytes);
  int16_t status = lib_status;
  release_open_lock(db);
  return status;
}

bool any_column_indexed(const DbHandle* db) {
  for (int i = 0; i < db->column_count; ++i)
    if (db->columns[i].index_root != 0) return true;
  return false;
}

}  // namespace

DbHandle* open_database(const char* name, int kind, int mode) {
  // The name ends at its first blank: "ACCOUNTS DEMO" opens ACCOUNTS.
  size_t length = 0;
  if (name != nullptr)
    while (name[length] != '\0' && !std::isspace(static_cast<unsigned char>(name[length])))
      ++length;
  if (kind != kDbKindVqf && kind != kDbKindVqs) {
    set_status(kStatusInvalidDbType);
    return nullptr;
  }
  if (name == nullptr || length > static_cast<size_t>(kMaxBaseName)) {
    set_status(kStatusDbNotFound);
    return nullptr;
  }
  char base_name[kMaxBaseName + 1];
  std::memcpy(base_name, name, length);
  base_name[length] = '\0';

  DbHandle* db = create_handle(base_name, kind, mode);
  uint8_t* work = static_cast<uint8_t*>(lib_alloc(kWorkBytes));
  if (kind == kDbKindVqf) store_header(db, -1, nullptr, 0);

  int code;
  switch (mode) {
    case kOpenModeExclusive: code = kOpenExclusive; break;
    case kOpenModeShared:
      code = (plat_dos_version() >= 300 && lib_settings.multi_user && kind == kDbKindVqf)
                 ? kOpenShared
                 : kOpenExclusive;
      break;
    case kOpenModeReadOnly: code = kOpenReadOnly; break;
    default: return fail_open(db, work, kStatusBadOpenMode);
  }
  if (lib_settings.multi_user && kind != kDbKindVqf)
    return fail_open(db, work, kStatusBadOpenMode);

  int16_t status = kStatusOk;
  if (code == kOpenShared) status = clear_stale_locks(db, &code);
  if (status != kStatusOk) return fail_open(db, work, status);

  status = open_file1(db, code);
  if (status != kStatusOk) return fail_open(db, work, status);
  if (kind == kDbKindVqf) {
    status = read_kind1_dictionary(db, work);
  } else if (!load_kind2_blocks(db, work, kWorkBytes)) {
    status = lib_status != kStatusOk ? lib_status : static_cast<int16_t>(kStatusDbNotFound);
  }
  if (status == kStatusOk && !columns_fit_rows(db)) status = kStatusDbNotFound;
  if (status != kStatusOk) return fail_open(db, work, status);

  if (code == kOpenShared) status = coordinate_open(db, work, &code);
  if (status != kStatusOk) return fail_open(db, work, status);

  free_block(work);
  work = nullptr;

  open_data_file(db, '2', code, &db->file2);
  if (db->file2 < 0) return fail_open(db, work, kStatusDbNotFound);
  open_data_file(db, '3', code, &db->file3);
  set_db_digit(db, '1');
  if (db->file3 < 0 && any_column_indexed(db)) return fail_open(db, work, kStatusDbNotFound);

  load_passwords(db);
  db_list_append(db);
  set_status(kStatusOk);
  return db;
}

}  // namespace dblib

using namespace dblib;

DbHandle* Vqopendb(const char* name, int16_t kind) {
  if (refuse_before_start()) return nullptr;
  return open_database(name, kind, kOpenModeShared);
}

int16_t Vqclosedb(DbHandle* db) {
  if (refuse_before_start()) return 0;
  if (!db_is_open(db)) {
    set_status(kStatusInvalidDbPointer);
    return 0;
  }
  if (db->cursors != nullptr) {
    set_status(kStatusTablesOpen);
    return 0;
  }
  set_status(kStatusOk);
  bool written = flush_pages(db) != 0;
  db_list_remove(db);
  release_handle(db);
  retire_handle(db);  // kept a while, so that a later open does not get its address
  set_status(written ? kStatusOk : kStatusWriteError);
  return written ? 1 : 0;
}
