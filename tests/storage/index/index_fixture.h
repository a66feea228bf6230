// tests/storage/index/index_fixture.h: databases with column indexes, built in a fresh temporary
// directory per test, and the rows a clause selects.
// A database can be built twice from one description (the builder gives the same bytes), one copy
// opened normally (the index is followed) and one read-only (the row chain is walked), so that
// the answers of both can be compared row address by row address.
#ifndef VESPRA_TESTS_INDEX_INDEX_FIXTURE_H
#define VESPRA_TESTS_INDEX_INDEX_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dblib/base/frame.h"
#include "dblib/dblib.h"
#include "dblib/storage/open/open_db.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

using namespace dblib;

class IndexTest : public DbDirTest {
 public:

  bool build(const std::string& description, const std::string& name) {
    std::string error;
    bool ok = vqbuild_from_text(description, base(name), &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  // Opens a built database in a mode (0 exclusive, 2 read-only); null with a failure otherwise.
  DbHandle* open(const std::string& name, int kind, int mode = 0) {
    DbHandle* db = open_database(base(name).c_str(), kind, mode);
    EXPECT_NE(db, nullptr) << "open status " << status();
    return db;
  }
  DbHandle* build_and_open(const std::string& description, const std::string& name, int kind,
                           int mode = 0) {
    return build(description, name) ? open(name, kind, mode) : nullptr;
  }
  // Two copies of one description: `indexed` opened normally (the index is followed) and `chain`
  // opened read-only (the row chain is walked); null members when a build or an open failed.
  struct DbPair {
    DbHandle* indexed = nullptr;
    DbHandle* chain = nullptr;
  };
  DbPair build_pair(const std::string& description, const std::string& name, int kind) {
    DbPair pair;
    if (!build(description, name) || !build(description, name + "RO")) return pair;
    pair.indexed = open(name, kind);
    pair.chain = open(name + "RO", kind, 2);
    return pair;
  }

  // A row address in one form: kind-2 addresses reached through a deleted row carry the block
  // number negated, which names the same row.
  static int32_t row_id(const DbHandle* db, int32_t address) {
    if (db->kind != kDbKindVqs) return address;
    int16_t block = static_cast<int16_t>(static_cast<uint32_t>(address) & 0xFFFF);
    uint32_t positive = static_cast<uint16_t>(block < 0 ? -block : block);
    return static_cast<int32_t>((static_cast<uint32_t>(address) & 0xFFFF0000u) | positive);
  }

  // What a clause selects: the row addresses in the order handed out, the status Vqwhere left,
  // the status at the end, and whether the cursor followed an index.
  struct Answer {
    std::vector<int32_t> rows;
    int16_t where_status = 0;
    int16_t end_status = 0;
    bool used_index = false;
  };
  static Answer select(DbHandle* db, const char* table, const std::string& clause) {
    Answer a;
    TableCursor* cursor = Vqopentable(db, table);
    if (cursor == nullptr) {
      a.where_status = status();
      return a;
    }
    Vqwhere(cursor, clause.c_str());
    a.where_status = status();
    a.used_index = cursor->index_scan_active != 0 && db->open_mode != 2;
    for (int guard = 0; guard < 100000; ++guard) {
      if (Vqnextrow(cursor) == nullptr) break;
      a.rows.push_back(row_id(db, cursor->current));
    }
    a.end_status = status();
    Vqclosetable(cursor);
    return a;
  }


};

#endif  // VESPRA_TESTS_INDEX_INDEX_FIXTURE_H
