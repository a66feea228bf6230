// fuzz/caller_columns_fuzz.cpp: a caller of the library that reads each row's columns where the
// dictionary says they are, as every program of the tool set does.
// The input is a packed database (fuzz/fuzz_databases.h), opened in the mode its control byte
// asks for. For every table, its column list is taken once; every row that Vqnextrow hands out is
// then read column by column, each at its listed offset over its width: the declared length of a
// TEXT column, the stored width of the type for the others (8 for DOLLAR and DOUBLE, 4 for the
// rest, 0 for a code outside 1-8).
// Each value is then also read by the library's value calls (Vqisnull, Vqtext), bounded by the
// row's own length.
// Checked: each such read lies inside the row buffer behind the row pointer (at least the
// cursor's buffer_size bytes from the buffer's start), so a caller never leaves the library's
// memory; Vqtext ends a text it reports in full with its NUL; nothing crashes, hangs, leaks or
// reads out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "dblib/dblib.h"
#include "fuzz/fuzz_databases.h"

namespace {

std::string work_dir;

void remove_work_dir() { std::filesystem::remove_all(work_dir); }

int value_width(const ColumnListEntry& c) {
  const int type = c.type < 0 ? -c.type : c.type;
  if (type == kTypeText) return c.length;
  if (type == kTypeDollar || type == kTypeDouble) return 8;
  return type >= kTypeInteger && type <= kTypeNote ? 4 : 0;
}

void read_columns(const TableCursor* cursor, const char* row, const ColumnListEntry* columns) {
  const char* buffer = reinterpret_cast<const char*>(cursor->buffer);
  const long available = static_cast<long>(buffer + cursor->buffer_size - row);
  for (const ColumnListEntry* c = columns; c->name[0] != '\0'; ++c) {
    const long offset = c->offset;
    const long width = value_width(*c);
    if (row < buffer || offset < 0 || width < 0 || offset + width > available) {
      std::fprintf(stderr, "column %.10s of table %.8s: %ld bytes at offset %ld, but the row has %ld\n",
                   c->name, cursor->table_name, width, offset, available);
      std::abort();
    }
    volatile uint8_t sum = 0;
    for (long i = 0; i < width; ++i) sum = sum + static_cast<uint8_t>(row[offset + i]);
    // The library's own reading of the value, bounded by the row's length.
    Vqisnull(row, cursor->row_bytes, c);
    char text[48];
    const int32_t n = Vqtext(cursor->db, row, cursor->row_bytes, c, text, sizeof text);
    if (n >= 0 && n < static_cast<int32_t>(sizeof text) && text[n] != '\0') {
      std::fprintf(stderr, "Vqtext gave %d characters without their NUL\n", n);
      std::abort();
    }
  }
}

void read_table(DbHandle* db, const char* table) {
  auto* columns = static_cast<ColumnListEntry*>(Vqcolumnlist(db, table, nullptr));
  if (columns == nullptr) return;
  if (TableCursor* cursor = Vqopentable(db, table)) {
    while (const char* row = Vqnextrow(cursor)) read_columns(cursor, row, columns);
    Vqclosetable(cursor);
  }
  Vqfree(columns);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  work_dir = make_temp_dir("caller-columns-fuzz");
  if (work_dir.empty()) std::abort();
  std::atexit(remove_work_dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DbHandle* db = open_packed_database(unpack_files(data, size), work_dir);
  if (db == nullptr) return 0;
  auto* tables = static_cast<TableListEntry*>(Vqtablelist(db, nullptr));
  if (tables != nullptr) {
    for (int i = 0; i < db->table_count && tables[i].name[0] != '\0'; ++i) {
      char name[10];
      std::memcpy(name, tables[i].name, 9);
      name[9] = '\0';
      read_table(db, name);
    }
    Vqfree(tables);
  }
  discard_database(db);
  return 0;
}
