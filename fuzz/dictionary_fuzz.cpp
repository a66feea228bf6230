// fuzz/dictionary_fuzz.cpp: the dictionary model read from a database made of arbitrary bytes.
// The input is a packed database as in fuzz/fuzz_databases.h (the seeds are open_db_fuzz's), opened
// in the mode its control byte asks for; bit 6 of the control byte reads it as the library's
// default user instead of the owner, so that a password table refuses the system tables.
// Checked, for every database the library opens: read_dictionary() succeeds; the model holds
// every table of the directory with the column count it states (or names the table in a gap);
// every position a table's lists hold, and every column's computed column, lies inside the list
// it points into; no cursor is left open. Nothing crashes, hangs, leaks or reads out of bounds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "fuzz/fuzz_databases.h"

namespace {

constexpr uint8_t kAsDefaultUser = 0x40;

std::string work_dir;

void fail(const char* what, const std::string& name) {
  std::fprintf(stderr, "dictionary model: %s (%s)\n", what, name.c_str());
  std::abort();
}

void check_positions(const std::vector<int>& positions, size_t size, const Table& t) {
  for (int p : positions)
    if (p < 0 || static_cast<size_t>(p) >= size) fail("a link outside its list", t.name);
}

void check(const DbHandle* db, const Dictionary& dict) {
  if (dict.tables.size() != static_cast<size_t>(std::max<int>(db->table_count, 0)))
    fail("not every table of the directory", "");
  for (size_t i = 0; i < dict.tables.size(); ++i) {
    const Table& t = dict.tables[i];
    const size_t stated = static_cast<size_t>(std::max<int>(db->tables[i].column_count, 0));
    if (t.columns.size() != stated && find_gap(dict, t.name) == nullptr)
      fail("a table without the columns the directory states", t.name);
    check_positions(t.rules, dict.rules.size(), t);
    check_positions(t.views, dict.views.size(), t);
    check_positions(t.forms, dict.forms.size(), t);
    check_positions(t.reports, dict.reports.size(), t);
    check_positions(t.computed, dict.computed.size(), t);
    for (const Column& c : t.columns)
      if (c.computed < -1 || c.computed >= static_cast<int>(dict.computed.size()))
        fail("a column's computed column outside the list", t.name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  work_dir = make_temp_dir("dictionary-fuzz");
  if (work_dir.empty()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PackedFiles files = unpack_files(data, size);
  DbHandle* db = open_packed_database(files, work_dir);
  if (db == nullptr) return 0;
  if ((files.control & kAsDefaultUser) == 0) Vquser(db, std::string(db->owner, 8).c_str());
  Dictionary dict;
  if (!read_dictionary(db, &dict)) fail("an open database gives no dictionary", "");
  check(db, dict);
  discard_database(db);
  return 0;
}
