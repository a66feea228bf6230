// dblib/storage/rules/rules_table.cpp: making sure a shared database has a rules table, and counting
// the opens of that table in section 1 of File 1.
// Runs at a multi-user open with the open lock held, so no other process reads or changes
// File 1 meanwhile.
// Invariants:
//   1. File 1 is written only to add the rules table (header, extension arrays and both
//      directories) and to store the section 1 counter; nothing else is ever written.
//   2. A refused creation writes nothing: the dictionary in memory is read back from File 1.
//   3. A write that fails part-way puts the bytes of File 1 back as they were before.
//   4. Before the table is added, the dictionary is read again under the open lock.
//   5. The table is only added when the counters and the settings lie where the section writer
//      keeps them (138 and 960 bytes, 1098 and at least 120 bytes): the writer never moves them.
//   6. A read-only handle is refused with status 512 before anything is read or written.
#include "dblib/storage/rules/rules_table.h"

#include <cstring>
#include <vector>

#include "dblib/base/byte_order.h"
#include "dblib/base/types.h"
#include "dblib/base/frame.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/dictionary/dictionary.h"
#include "dblib/storage/dictionary/dictionary_add.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/files/locks.h"
#include "dblib/storage/rules/rules.h"
#include "platform/platform.h"

namespace dblib {

namespace {

constexpr const char* kRulesNames[] = DBLIB_RULES_TABLE_NAMES;
constexpr RulesColumnLayout kRulesColumns[kRulesColumnCount] = DBLIB_RULES_COLUMNS;

constexpr int64_t kMostFile1Bytes = 1 << 20;  // far more than 80 tables and 800 columns need
constexpr int kSectionsWritten[] = {4, 5, 6, 7, 0};  // the header last
constexpr int kSectionsReread[] = {0, 4, 5, 6, 7};

// The bytes of File 1 that a rewrite of the dictionary can touch, kept to put back on failure.
bool snapshot_file1(const DbHandle* db, std::vector<uint8_t>* bytes) {
  int64_t size = plat_handle_size(db->file1);
  if (size < 0 || size > kMostFile1Bytes) return false;
  bytes->resize(static_cast<size_t>(size));
  return size == 0 || read_at(db->file1, 0, bytes->data(), static_cast<int32_t>(size));
}

bool write_dictionary(DbHandle* db, uint8_t* buffer, int buffer_size) {
  for (int section : kSectionsWritten)
    if (store_header(db, section, buffer, buffer_size) != kLoadOk) return false;
  return true;
}

// Reads the dictionary in memory back from File 1 after a refused or failed change.
bool reread_dictionary(DbHandle* db, uint8_t* buffer, int buffer_size) {
  for (int section : kSectionsReread)
    if (load_header(db, section, buffer, buffer_size) != kLoadOk) return false;
  return true;
}

// Adds "RULES   " and writes the new dictionary. 0, or the status of the failure with the
// dictionary in memory and File 1 as they were.
int16_t add_rules_table(DbHandle* db, uint8_t* buffer, int buffer_size) {
  if (db->section_offset[1] != kSection1Offset || db->section_length[1] != kLockImageBytes ||
      db->section_offset[2] != kSection2Offset || db->section_length[2] < kSettingsBytes)
    return kStatusWriteFile1;
  std::vector<uint8_t> before;
  if (!snapshot_file1(db, &before)) return kStatusReadFile1;

  int16_t saved_locking = db->locking_active;
  db->locking_active = 0;  // the dictionary operations refuse a database with locking active
  int16_t status = kStatusOk;
  if (!create_rules_table(db, kRulesNames[1])) {
    status = kStatusTooManyForRules;
  } else if (!write_dictionary(db, buffer, buffer_size)) {
    status = kStatusWriteFile1;
    write_at(db->file1, 0, before.data(), static_cast<int32_t>(before.size()));
  }
  if (status != kStatusOk && !reread_dictionary(db, buffer, buffer_size))
    status = kStatusWriteFile1;
  db->locking_active = saved_locking;
  return status;
}

// Adds one to the rules table's counter and stores section 1 where the file keeps it.
int16_t count_open(DbHandle* db, const TableDef* rules) {
  if (load_header(db, 1, nullptr, 0) != kLoadOk) return kStatusReadFile1;
  int position = static_cast<int>(rules - db->tables);
  const LockParams& lp = db->locks->params;
  if (lock_region(db, lp.lock_base + position, 1, 0) != 0) return kStatusLockFailed;
  lock_region(db, lp.lock_base + position, 1, 1);

  uint8_t* counter = db->locks->table_counters + 2 * position;
  int length = db->section_length[1] < kLockImageBytes ? db->section_length[1] : kLockImageBytes;
  if (2 * position + 2 > length) return kStatusWriteFile1;
  put_le16(counter, static_cast<int16_t>(get_le16(counter) + 1));
  if (!write_at(db->file1, db->section_offset[1] - 1, db->locks->table_counters, length))
    return kStatusWriteFile1;
  return kStatusOk;
}

}  // namespace

TableDef* find_rules_table(DbHandle* db) {
  for (const char* name : kRulesNames) {
    TableDef* table = find_table(db, name);
    if (table != nullptr) return table;
  }
  return nullptr;
}

int create_rules_table(DbHandle* db, const char* name) {
  if (db == nullptr) {
    set_status(kStatusInvalidDbPointer);
    return 0;
  }
  if (name == nullptr || find_table(db, name) != nullptr) {
    set_status(kStatusTableExists);
    return 0;
  }
  // The pending columns serve this table only; they are dropped again whatever happens.
  int pending_before = db->pending_count;
  const char* names[kRulesColumnCount];
  int ok = 1;
  for (int i = 0; i < kRulesColumnCount && ok; ++i) {
    names[i] = kRulesColumns[i].name;
    ok = add_column(db, kRulesColumns[i].name, type_name(kRulesColumns[i].type), kRulesColumns[i].length, 0);
  }
  if (ok) ok = add_table(db, name, names, kRulesColumnCount);
  int16_t status = lib_status;
  drop_pending_columns(db, pending_before);
  set_status(status);
  return ok;
}

void ensure_rules_table(DbHandle* db, uint8_t* buffer, int buffer_size) {
  if (db == nullptr || !db->locking_active || db->kind != kDbKindVqf) return;
  if (db->read_only) {  // both the new table and the counter are writes
    set_status(kStatusReadOnly);
    return;
  }
  TableDef* rules = find_rules_table(db);
  if (rules == nullptr) {
    // The dictionary was read before the open lock was taken: another process may have added
    // the rules table since. Read it again under the lock, so that the table is never added
    // twice and no other process's dictionary changes are written over.
    if (!reread_dictionary(db, buffer, buffer_size)) {
      set_status(kStatusReadFile1);
      return;
    }
    rules = find_rules_table(db);
  }
  if (rules == nullptr) {
    int16_t status = add_rules_table(db, buffer, buffer_size);
    if (status != kStatusOk) {
      set_status(status);
      return;
    }
    rules = find_rules_table(db);
    if (rules == nullptr) {
      set_status(kStatusTooManyForRules);
      return;
    }
  }
  int16_t status = count_open(db, rules);
  set_status(status);
}

}  // namespace dblib
