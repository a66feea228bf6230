// tests/storage/rows/cursor_fixture.h: a fresh temporary directory per test, databases built there
// from vqbuild descriptions, and small helpers to patch their files and read a table whole.
#ifndef VESPRA_TESTS_STORAGE_ROWS_CURSOR_FIXTURE_H
#define VESPRA_TESTS_STORAGE_ROWS_CURSOR_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/base/row_values.h"
#include "dblib/dblib.h"
#include "dblib/storage/dictionary/dictionary.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

using namespace dblib;

class CursorTest : public DbDirTest {
 public:
  // Builds the description as database `name` and opens it; null (with a failure) when either fails.
  DbHandle* open_built(const std::string& description, const char* name, int kind = 1) {
    std::string error;
    if (!vqbuild_from_text(description, base(name), &error)) {
      ADD_FAILURE() << "vqbuild: " << error;
      return nullptr;
    }
    DbHandle* db = Vqopendb(base(name).c_str(), static_cast<int16_t>(kind));
    int16_t code = 0;
    Vqstatus(&code);
    EXPECT_NE(db, nullptr) << "open status " << code;
    return db;
  }
  bool build(const std::string& description, const char* name) {
    std::string error;
    bool ok = vqbuild_from_text(description, base(name), &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }


  // The TEXT value of a column in a row, trailing blanks removed.
  static std::string text_of(DbHandle* db, const char* table, const char* column, const char* row,
                             int row_bytes) {
    const ColumnDef* col = find_column(db, column, table);
    if (col == nullptr) return "<no column>";
    int length = 0;
    const uint8_t* at = locate_value(reinterpret_cast<const uint8_t*>(row), row_bytes, col, &length);
    if (at == nullptr) return "<outside>";
    std::string s(reinterpret_cast<const char*>(at), static_cast<size_t>(length));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
  }

  // Every row Vqnextrow hands out, as the value of one TEXT column; the final status in *end.
  // With a clause the rows are selected by it (the plan's walk over batches of rows; without one
  // the walk goes on a row at a time).
  static std::vector<std::string> names(DbHandle* db, const char* table, const char* column,
                                        int16_t* end = nullptr, const char* clause = nullptr) {
    std::vector<std::string> out;
    TableCursor* cursor = Vqopentable(db, table);
    if (cursor == nullptr) {
      out.push_back("<open failed " + std::to_string(status()) + ">");
      return out;
    }
    if (clause != nullptr && Vqwhere(cursor, clause) != 1) {
      out.push_back("<clause refused " + std::to_string(status()) + ">");
      Vqclosetable(cursor);
      return out;
    }
    for (int guard = 0; guard < 100000; ++guard) {
      const char* row = Vqnextrow(cursor);
      if (row == nullptr) break;
      out.push_back(text_of(db, table, column, row, cursor->row_bytes));
    }
    if (end != nullptr) *end = status();
    Vqclosetable(cursor);
    return out;
  }
};

#endif  // VESPRA_TESTS_STORAGE_ROWS_CURSOR_FIXTURE_H
