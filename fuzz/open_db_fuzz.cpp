// fuzz/open_db_fuzz.cpp: opening databases made of arbitrary bytes, and reading all of them.
// The input is unpacked into a database's File 1, File 2 and File 3 (layout and control bits in
// fuzz_databases.h; fuzz_seeds writes valid databases in that form to start from), which are
// written to a temporary directory and opened in the mode the control byte asks for. An opened
// database has every table and its columns listed, every table read to its end with a cursor
// (rows in turn through Vqnextrow and Vqfetch), and every indexed column searched with an
// equality so that the index path runs; then the password table is applied for two users.
// Checked: a refused open leaves a nonzero status; nothing crashes, hangs or reads out of bounds.
// Each run ends with discard_database(), which frees what the open made.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "dblib/base/frame.h"
#include "fuzz/fuzz_databases.h"

using namespace dblib;

namespace {

std::string work_dir;

void remove_work_dir() { std::filesystem::remove_all(work_dir); }

// A value of the type that the seed databases hold in their indexed columns.
const char* probe_value(int type) {
  switch (type < 0 ? -type : type) {
    case kTypeText: return "Jones";
    case kTypeDate: return "1/2/88";
    case kTypeTime: return "10:30PM";
    case kTypeDollar: return "250";
    case kTypeReal: case kTypeDouble: return "1.5";
    default: return "5";
  }
}

void read_table(DbHandle* db, const char* table) {
  if (void* one = Vqtablelist(db, table)) Vqfree(one);
  auto* columns = static_cast<ColumnListEntry*>(Vqcolumnlist(db, table, nullptr));
  TableCursor* cur = Vqopentable(db, table);
  if (cur != nullptr) {
    read_selection(cur);
    Vqclosetable(cur);
  }
  if (columns == nullptr) return;
  for (ColumnListEntry* c = columns; c->name[0] != '\0'; ++c) {
    if (c->index_flag == 0) continue;
    char name[11];
    std::memcpy(name, c->name, 10);
    name[10] = '\0';
    std::string clause = std::string("WHERE ") + name + " EQ " + probe_value(c->type);
    cur = Vqopentable(db, table);
    if (cur == nullptr) break;
    Vqwhere(cur, clause.c_str());
    read_selection(cur);
    Vqclosetable(cur);
  }
  Vqfree(columns);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  work_dir = make_temp_dir("open-db-fuzz");
  if (work_dir.empty()) std::abort();
  std::atexit(remove_work_dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DbHandle* db = open_packed_database(unpack_files(data, size), work_dir);
  if (db == nullptr) return 0;

  read_stored_option(db);
  auto* tables = static_cast<TableListEntry*>(Vqtablelist(db, nullptr));
  if (void* all_columns = Vqcolumnlist(db, nullptr, nullptr)) Vqfree(all_columns);
  if (tables != nullptr) {
    for (int i = 0; i < db->table_count && tables[i].name[0] != '\0'; ++i) {
      char name[10];
      std::memcpy(name, tables[i].name, 9);
      name[9] = '\0';
      read_table(db, name);
    }
    Vqfree(tables);
  }
  // Every place of the directory, and one on each side of it, by position.
  for (int i = -1; i <= db->table_count; ++i) {
    if (void* columns = Vqcolumnlistat(db, static_cast<int16_t>(i))) Vqfree(columns);
    if (TableCursor* cur = Vqopentableat(db, static_cast<int16_t>(i))) {
      read_selection(cur);
      Vqclosetable(cur);
    }
  }
  char owner[9];
  std::memcpy(owner, db->owner, 8);
  owner[8] = '\0';
  Vquser(db, owner);
  Vquser(db, "PUBLIC");
  discard_database(db);
  return 0;
}
