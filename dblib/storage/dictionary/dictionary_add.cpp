// dblib/storage/dictionary/dictionary_add.cpp: add_column() and add_table(), the dictionary operations the
// rules table's creation uses.
// Pending columns are ColumnDefs with position 0 whose index_root holds the index request; they
// are found by find_column() after the real columns and become real when a table names them.
// Invariants:
//   1. Schema changes are refused while locking is active (another process could be reading
//      the same dictionary) and for kind 3.
//   2. add_table() checks every name before it changes anything: a refused table leaves the
//      counts, the directories in use and File 3 as they were.
//   3. The directories and extension arrays always have room for the counts in the handle.
#include "dblib/storage/dictionary/dictionary_add.h"

#include <cstring>

#include "dblib/base/frame.h"
#include "dblib/base/values.h"
#include "dblib/storage/dictionary/dictionary.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/index/new_index.h"

namespace dblib {

namespace {

constexpr int kPendingGrowth = 10;
constexpr int16_t kNoteRowBase = 2048;

// Refusals shared by both operations; 0 when the database may be changed.
int16_t schema_refusal(const DbHandle* db) {
  if (db == nullptr) return kStatusInvalidDbPointer;
  if (db->locking_active) return kStatusNotInMultiUser;
  if (db->kind == kDbKindDbf) return kStatusDbaseSchema;
  return kStatusOk;
}

int fail(int16_t status) {
  set_status(status);
  return 0;
}

// The name as a NUL-terminated 8-character field with its trailing blanks removed.
void name8(char out[10], const char* name) {
  std::memset(out, 0, 10);
  for (int i = 0; i < 8 && name[i] != '\0'; ++i) out[i] = name[i];
  trim_fixed(out, 8);
}

// Grows a directory block (entries of size bytes) to hold at least need entries, zero-filling
// the new part. Capacities are 16-bit like the counts they bound.
void* grow_entries(void* block, int16_t* capacity, int need, size_t size) {
  if (block != nullptr && *capacity >= need) return block;
  int kept = block != nullptr ? *capacity : 0;
  uint8_t* grown = static_cast<uint8_t*>(lib_realloc(block, size * need));
  std::memset(grown + size * kept, 0, size * (need - kept));
  *capacity = static_cast<int16_t>(need);
  return grown;
}

// Extension arrays are allocated with room for a whole directory; this only checks and zeroes.
void clear_extension(uint8_t* array, int16_t element_size, int first, int count) {
  if (array == nullptr || element_size <= 0 || count <= 0) return;
  std::memset(array + static_cast<size_t>(first) * element_size, 0,
              static_cast<size_t>(count) * element_size);
}

}  // namespace

int add_column(DbHandle* db, const char* name, const char* type_text, int length,
               int index_request) {
  int16_t refusal = schema_refusal(db);
  if (refusal != kStatusOk) return fail(refusal);
  if (name == nullptr || type_text == nullptr) return fail(kStatusColumnTypeInvalid);
  char field[10];
  name8(field, name);
  if (find_column(db, field, nullptr) != nullptr) return fail(kStatusColumnExists);
  int type = type_from_name(type_text);
  int highest = db->kind == kDbKindVqs ? kTypeDollar : kTypeNote;
  if (type < kTypeInteger || type > highest) return fail(kStatusColumnTypeInvalid);

  if (db->pending_free <= 0) {
    size_t entries = static_cast<size_t>(db->pending_count) + kPendingGrowth;
    db->pending_columns =
        static_cast<ColumnDef*>(lib_realloc(db->pending_columns, sizeof(ColumnDef) * entries));
    db->pending_free = kPendingGrowth;
  }
  ColumnDef* column = &db->pending_columns[db->pending_count];
  std::memset(column, 0, sizeof *column);
  std::memcpy(column->name, field, sizeof column->name);
  column->position = 0;
  column->type = static_cast<int16_t>(type);
  column->length = static_cast<int16_t>(length);
  column->index_root = index_request != 0 ? 1 : 0;
  ++db->pending_count;
  --db->pending_free;
  set_status(kStatusOk);
  return 1;
}

void drop_pending_columns(DbHandle* db, int keep) {
  if (db == nullptr || keep < 0 || keep >= db->pending_count) return;
  db->pending_free = static_cast<int16_t>(db->pending_free + db->pending_count - keep);
  db->pending_count = static_cast<int16_t>(keep);
}

int add_table(DbHandle* db, const char* name, const char* const* column_names, int count) {
  int16_t refusal = schema_refusal(db);
  if (refusal != kStatusOk) return fail(refusal);
  if (name == nullptr || count < 0 || (count > 0 && column_names == nullptr))
    return fail(kStatusColumnNotDefined);
  char field[10];
  name8(field, name);
  if (find_table(db, field) != nullptr) return fail(kStatusTableExists);
  int max_tables = db->kind == kDbKindVqs ? kMaxTablesKind2 : kMaxTables;
  int max_columns = db->kind == kDbKindVqs ? kMaxColumnsKind2 : kMaxColumns;
  if (db->table_count >= max_tables) return fail(kStatusTooManyTables);

  // Every name is checked, and its definition taken, before anything changes.
  const int first = db->column_count;
  ColumnDef* found[kMaxColumns];
  for (int i = 0; i < count; ++i) {
    if (first + i + 1 > max_columns) return fail(kStatusTooManyColumns);
    found[i] = column_names[i] != nullptr ? find_column(db, column_names[i], nullptr) : nullptr;
    if (found[i] == nullptr) return fail(kStatusColumnNotDefined);
  }

  // Copies first: growing the column directory may move the columns found in it.
  ColumnDef added[kMaxColumns];
  for (int i = 0; i < count; ++i) added[i] = *found[i];
  int16_t position = 1;
  int notes = 0;
  for (int i = 0; i < count; ++i) {
    added[i].position = position;
    position = static_cast<int16_t>(position + stored_width(added[i].type, added[i].length) / 2);
    if (added[i].type == kTypeNote) ++notes;
  }
  if (notes > 0) position = static_cast<int16_t>(kNoteRowBase + notes);

  // A new table's index starts empty, whether its column was pending or copied.
  for (int i = 0; i < count; ++i) {
    if (added[i].index_root == 0) continue;
    added[i].index_root = 0;
    if (db->open_mode == kOpenModeReadOnly) continue;
    int32_t root = new_index(db);
    if (root <= 0) return 0;  // status left by the page cache
    added[i].index_root = root;
  }

  db->columns = static_cast<ColumnDef*>(
      grow_entries(db->columns, &db->column_capacity, first + count > 0 ? first + count : 1,
                   sizeof(ColumnDef)));
  std::memcpy(db->columns + first, added, sizeof(ColumnDef) * count);
  clear_extension(db->column_ext, db->column_ext_size, first, count);

  db->tables = static_cast<TableDef*>(
      grow_entries(db->tables, &db->table_capacity, db->table_count + 1, sizeof(TableDef)));
  TableDef* table = &db->tables[db->table_count];
  std::memset(table, 0, sizeof *table);
  std::memcpy(table->name, field, sizeof table->name);
  std::memcpy(table->read_password, "NONE    ", 8);
  std::memcpy(table->modify_password, "NONE    ", 8);
  table->row_words = static_cast<int16_t>(position - 1);
  table->column_count = static_cast<int16_t>(count);
  table->first_column = static_cast<int16_t>(first + 1);
  clear_extension(db->table_ext, db->table_ext_size, db->table_count, 1);

  db->column_count = static_cast<int16_t>(first + count);
  ++db->table_count;
  db->changed = 1;
  set_status(kStatusOk);
  return 1;
}

}  // namespace dblib
