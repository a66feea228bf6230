// fuzz/corrupt_where_fuzz.cpp: arbitrary WHERE clauses on every table of a database made of
// arbitrary bytes, so that damaged dictionaries, index pages, row chains and NOTE blocks meet
// index searches, IN lists, sub-selects, COUNT and LIMIT.
// Input: the clause text up to the first NUL, then a packed database (layout and control bits in
// fuzz_databases.h: the control byte picks the kind, the open mode, multi-user and rule
// checking). fuzz_seeds pairs the seed databases with clauses over their tables to start from.
// Each table of an opened database gets a cursor, the clause, and its selection read to the end
// with Vqnextrow and Vqfetch in turn; the cursor is closed and, at the end, the handle discarded.
// Checked: a refused open leaves a nonzero status; nothing crashes, hangs or reads out of bounds.
#include <cstdint>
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  work_dir = make_temp_dir("corrupt-where-fuzz");
  if (work_dir.empty()) std::abort();
  std::atexit(remove_work_dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  if (nul == nullptr) return 0;
  // The clause in a heap block of exactly its bytes and the NUL, so an over-read is seen.
  const size_t clause_bytes = static_cast<size_t>(nul - data);
  char* clause = static_cast<char*>(std::malloc(clause_bytes + 1));
  std::memcpy(clause, data, clause_bytes + 1);

  DbHandle* db = open_packed_database(unpack_files(nul + 1, size - clause_bytes - 1), work_dir);
  if (db != nullptr) {
    auto* tables = static_cast<TableListEntry*>(Vqtablelist(db, nullptr));
    if (tables != nullptr) {
      for (int i = 0; i < db->table_count && tables[i].name[0] != '\0'; ++i) {
        char name[10];
        std::memcpy(name, tables[i].name, 9);
        name[9] = '\0';
        TableCursor* cur = Vqopentable(db, name);
        if (cur == nullptr) continue;
        Vqwhere(cur, clause);
        read_selection(cur);
        Vqclosetable(cur);
      }
      Vqfree(tables);
    }
    discard_database(db);
  }
  std::free(clause);
  return 0;
}
