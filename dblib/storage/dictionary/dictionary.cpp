// dblib/storage/dictionary/dictionary.cpp: look-ups in the table and column directories, and the two list
// entry points Vqtablelist() and Vqcolumnlist().
// Names compare over 8 characters as compare_padded() compares them (equal_padded()): case-blind,
// trailing blanks and the NUL not counting. The lists are arrays of 18-byte entries with room for one entry more than they
// fill; the entry after the last starts with a zero byte. The caller frees them with lib_free().
// Invariants:
//   1. No look-up reads outside the directories: a table's column range is checked against the
//      column count before it is searched.
//   2. last_found_table and last_found_column change only when something is found.
#include "dblib/storage/dictionary/dictionary.h"

#include <cstring>

#include "dblib/base/frame.h"
#include "dblib/storage/files/db_list.h"

namespace dblib {

int16_t last_found_table = 0;
int16_t last_found_column = 0;

namespace {

constexpr int kEntryBytes = 18;

// The first 8 characters of a name, NUL-terminated.
void name8(char* out, const char* name) {
  std::memset(out, 0, 9);
  for (int i = 0; i < 8 && name[i] != '\0'; ++i) out[i] = name[i];
}

// Whether a directory name (10 bytes) equals a name made by name8() (9 bytes) as
// compare_padded() compares 8 characters: at once when their 8 bytes are the same, as they are
// for a name looked up by the name the directory gave it.
bool same_name8(const char* entry, const char* want) {
  return std::memcmp(entry, want, 8) == 0 || equal_padded(entry, want, 8);
}

// The columns of a table as a range of the column directory; false when it does not lie inside.
bool table_range(const DbHandle* db, const TableDef* t, int* first, int* count) {
  if (t->column_count <= 0) {
    *first = 0;
    *count = 0;
    return true;
  }
  if (t->first_column < 1 || t->first_column - 1 + t->column_count > db->column_count)
    return false;
  *first = t->first_column - 1;
  *count = t->column_count;
  return true;
}

// Searches count columns starting at cols; a null name gives the first. Records the one-based
// position of the match as the last found column.
ColumnDef* search_columns(ColumnDef* cols, int count, const char* column, int base) {
  if (count <= 0 || cols == nullptr) return nullptr;
  if (column == nullptr) {
    last_found_column = static_cast<int16_t>(base + 1);
    return &cols[0];
  }
  char want[9];
  name8(want, column);
  for (int i = 0; i < count; ++i) {
    if (same_name8(cols[i].name, want)) {
      last_found_column = static_cast<int16_t>(base + i + 1);
      return &cols[i];
    }
  }
  return nullptr;
}

void fill_column_entry(uint8_t* p, const ColumnDef* c) {
  ColumnListEntry e;
  std::memset(&e, 0, sizeof e);
  std::memcpy(e.name, c->name, 9);
  e.name[9] = '\0';
  e.offset = static_cast<int16_t>(2 * c->position - 2);
  e.type = c->type;
  e.length = c->length;
  e.index_flag = c->index_root == -1 ? -1 : (c->index_root != 0 ? 1 : 0);
  std::memcpy(p, &e, kEntryBytes);
}

uint8_t* alloc_list(int count) {
  size_t bytes = static_cast<size_t>(kEntryBytes) * (count + 1);
  uint8_t* list = static_cast<uint8_t*>(lib_alloc(bytes));
  std::memset(list, 0, bytes);
  return list;
}

// The list of count columns from cols, with status 0.
void* column_list(const ColumnDef* cols, int count) {
  uint8_t* list = alloc_list(count);
  for (int i = 0; i < count; ++i) fill_column_entry(list + i * kEntryBytes, &cols[i]);
  set_status(kStatusOk);
  return list;
}

}  // namespace

static_assert(sizeof(TableListEntry) == kEntryBytes && sizeof(ColumnListEntry) == kEntryBytes);

TableDef* find_table(DbHandle* db, const char* name) {
  if (db == nullptr || name == nullptr || db->tables == nullptr) return nullptr;
  char want[9];
  name8(want, name);
  for (int i = 0; i < db->table_count; ++i) {
    if (same_name8(db->tables[i].name, want)) {
      last_found_table = static_cast<int16_t>(i + 1);
      return &db->tables[i];
    }
  }
  return nullptr;
}

ColumnDef* find_table_column(DbHandle* db, const TableDef* table, const char* column) {
  int first = 0, count = 0;
  if (db == nullptr || table == nullptr || !table_range(db, table, &first, &count)) return nullptr;
  return search_columns(db->columns + first, count, column, 0);
}

ColumnDef* find_column(DbHandle* db, const char* column, const char* table) {
  if (db == nullptr) return nullptr;
  if (table != nullptr) return find_table_column(db, find_table(db, table), column);
  ColumnDef* found = search_columns(db->columns, db->column_count, column, 0);
  if (found != nullptr) return found;
  return search_columns(db->pending_columns, db->pending_count, column, db->column_count);
}

}  // namespace dblib

using namespace dblib;

void* Vqtablelist(DbHandle* db, const char* table) {
  if (refuse_before_start()) return nullptr;
  if (!db_is_open(db)) {
    set_status(kStatusInvalidDbPointer);
    return nullptr;
  }
  TableDef* only = nullptr;
  int count = db->table_count;
  if (table != nullptr) {
    only = find_table(db, table);
    if (only == nullptr) {
      set_status(kStatusTableNotFound);
      return nullptr;
    }
    count = 1;
  }
  uint8_t* list = alloc_list(count);
  for (int i = 0; i < count; ++i) {
    const TableDef* t = only != nullptr ? only : &db->tables[i];
    TableListEntry e;
    std::memset(&e, 0, sizeof e);
    std::memcpy(e.name, t->name, 9);
    e.row_bytes = static_cast<int16_t>(2 * t->row_words);
    e.column_count = t->column_count;
    e.row_count = t->row_count;
    std::memcpy(list + i * kEntryBytes, &e, kEntryBytes);
  }
  set_status(kStatusOk);
  return list;
}

void* Vqcolumnlistat(DbHandle* db, int16_t position) {
  if (refuse_before_start()) return nullptr;
  if (!db_is_open(db)) {
    set_status(kStatusInvalidDbPointer);
    return nullptr;
  }
  int first = 0, count = 0;
  if (position < 0 || position >= db->table_count || db->tables == nullptr ||
      !table_range(db, &db->tables[position], &first, &count)) {
    set_status(kStatusTableNotFound);
    return nullptr;
  }
  return column_list(db->columns + first, count);
}

void* Vqcolumnlist(DbHandle* db, const char* table, const char* column) {
  if (refuse_before_start()) return nullptr;
  if (!db_is_open(db)) {
    set_status(kStatusInvalidDbPointer);
    return nullptr;
  }
  const ColumnDef* cols = db->columns;
  int count = db->column_count;
  if (table != nullptr) {
    TableDef* t = find_table(db, table);
    int first = 0;
    if (t == nullptr || !table_range(db, t, &first, &count)) {
      set_status(kStatusTableNotFound);
      return nullptr;
    }
    cols = db->columns + first;
    if (column != nullptr) {
      cols = search_columns(db->columns + first, count, column, 0);
      count = 1;
    }
  } else if (column != nullptr) {
    cols = find_column(db, column, nullptr);
    count = 1;
  }
  if (cols == nullptr && count > 0) {
    set_status(kStatusColumnNotInTable);
    return nullptr;
  }
  return column_list(cols, count);
}
