// fuzz/where_fuzz.cpp: arbitrary WHERE clauses on cursors over two small built databases.
// At start the kind-1 and kind-2 seed databases (every column type, indexed columns, a deleted
// row, tables to sub-select from) are built in a temporary directory and opened once.
// Input: byte 0 picks the database and table (bits 0-1) and whether every other row is read with
// Vqfetch instead of Vqnextrow (bit 2); the rest is the clause. A NUL in the rest splits it: the
// part behind it is a second clause that replaces the first after two rows.
// Checked: Vqwhere compiles or fails with a status, every row of the selection can be read to the
// end without a crash, a hang or a bad access, and the cursor closes cleanly.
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

DbHandle* databases[2] = {nullptr, nullptr};
const char* const kTables[2] = {"ALLTYPES", "SUB"};
std::string work_dir;

DbHandle* build_and_open(const FuzzDatabase& d) {
  std::string base = work_dir + "/" + d.label;
  if (!build_fuzz_database(d, base)) std::abort();
  DbHandle* db = Vqopendb(base.c_str(), static_cast<int16_t>(d.kind));
  if (db == nullptr) {
    std::fprintf(stderr, "where_fuzz: cannot open %s (status %d)\n", d.label, lib_status);
    std::abort();
  }
  for (const char* table : kTables) {
    TableCursor* cur = Vqopentable(db, table);
    if (cur == nullptr) {
      std::fprintf(stderr, "where_fuzz: cannot open %s in %s\n", table, d.label);
      std::abort();
    }
    Vqclosetable(cur);
  }
  return db;
}

void remove_work_dir() { std::filesystem::remove_all(work_dir); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Vqstart();
  work_dir = make_temp_dir("where-fuzz");
  if (work_dir.empty()) std::abort();
  std::atexit(remove_work_dir);
  const std::vector<FuzzDatabase>& all = fuzz_databases();
  databases[0] = build_and_open(all[0]);  // rich kind 1
  databases[1] = build_and_open(all[2]);  // rich kind 2
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  DbHandle* db = databases[data[0] & 1];
  const char* table = kTables[(data[0] >> 1) & 1];
  const bool use_fetch = (data[0] & 4) != 0;
  const uint8_t* text = data + 1;
  const size_t text_bytes = size - 1;
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(text, 0, text_bytes));
  // Each clause in a heap block of exactly its bytes and the NUL, so an over-read is seen.
  size_t first_bytes = nul != nullptr ? static_cast<size_t>(nul - text) : text_bytes;
  char* first = static_cast<char*>(std::malloc(first_bytes + 1));
  std::memcpy(first, text, first_bytes);
  first[first_bytes] = '\0';
  char* second = nullptr;
  if (nul != nullptr) {
    size_t second_bytes = text_bytes - first_bytes - 1;
    second = static_cast<char*>(std::malloc(second_bytes + 1));
    std::memcpy(second, nul + 1, second_bytes);
    second[second_bytes] = '\0';
  }

  TableCursor* cur = Vqopentable(db, table);
  if (cur == nullptr) std::abort();
  Vqwhere(cur, first);
  if (second != nullptr) {
    read_selection(cur, use_fetch, 2);
    Vqwhere(cur, second);
  }
  read_selection(cur, use_fetch);
  if (Vqclosetable(cur) == 0) std::abort();
  std::free(first);
  std::free(second);
  return 0;
}
