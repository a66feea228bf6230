// tests/storage/open/read_only_open_test.cpp: databases whose files the process may read but not
// write. The open falls back to reading, exclusively and shared (multi-user), and everything reads
// as for a writer: the dictionary, rows, a WHERE clause with its index, the password table. A
// shared open writes nothing (no rules table is made, no open counted) and the files keep their
// bytes and times. The writes a read-only handle would make answer status 512.
// The reader is a child process that truly cannot write the files (reader_process.h).
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dblib/base/frame.h"
#include "dblib/dblib.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/pages/page_cache.h"
#include "dblib/storage/rules/rules_table.h"
#include "tests/support/db_dir_test.h"
#include "tests/support/reader_process.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

using reader_process::ReaderResult;

class ReadOnlyOpenTest : public DbDirTest {
 protected:
  void SetUp() override {
    DbDirTest::SetUp();
    ASSERT_TRUE(reader_process::reachable_dir(dir_));
    std::string error;
    ASSERT_TRUE(vqbuild_from_file(std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd", base("SHOP"), &error))
        << error;
    ASSERT_TRUE(vqbuild_from_text("owner BOSS\ntable T\n  column A integer index\n  row 1\n  row 2\nend\n",
                                  base("NORULES"), &error))
        << error;
    ASSERT_TRUE(vqbuild_from_text("database K2 kind 2\ntable T\n  column A integer\n  row 1\n  row 2\nend\n",
                                  base("K2"), &error))
        << error;
    for (const char* name : {"SHOP", "NORULES"})
      for (int digit = 1; digit <= 3; ++digit) files_.push_back(file(name, digit));
    for (int digit = 1; digit <= 3; ++digit) files_.push_back(file("K2", digit, kDbKindVqs));
  }
  void TearDown() override {
    reader_process::make_files_writable(files_);
    DbDirTest::TearDown();
  }

  // The bytes and the time of last change of every file.
  std::vector<std::string> snapshot() const {
    std::vector<std::string> state;
    for (const std::string& f : files_) {
      struct stat st;
      stat(f.c_str(), &st);
      std::vector<uint8_t> bytes = read_bytes(f);
      state.push_back(std::string(bytes.begin(), bytes.end()) + "@" + std::to_string(st.st_mtim.tv_sec) +
                      "." + std::to_string(st.st_mtim.tv_nsec));
    }
    return state;
  }

  // Runs body as the reader over the read-only files; skips the test when no reader can be had.
  ReaderResult as_reader(const std::function<std::string()>& body) {
    EXPECT_TRUE(reader_process::make_files_read_only(files_));
    return reader_process::run_as_reader(file("SHOP", 1), body);
  }

  std::vector<std::string> files_;
};

// What a program sees of the sample database: the open's outcome, the dictionary, rows read in
// order and through an index, the password table applied for a user.
std::string what_is_read(const std::string& base, int16_t multi_user) {
  Vqsettings()->multi_user = multi_user;
  std::string seen;
  auto note = [&seen](const std::string& what, long value) { seen += what + "=" + std::to_string(value) + "\n"; };
  int16_t code = 0;
  DbHandle* db = Vqopendb(base.c_str(), kDbKindVqf);
  Vqstatus(&code);
  note("open status", code);
  if (db == nullptr) return seen;
  note("read only", db->read_only);
  note("tables", db->table_count);
  Vquser(db, "BOSS");
  Vqstatus(&code);
  note("user status", code);
  TableCursor* orders = Vqopentable(db, "ORDERS");
  int rows = 0;
  while (orders != nullptr && Vqnextrow(orders) != nullptr) ++rows;
  Vqstatus(&code);
  note("orders", rows);
  note("orders end", code);
  Vqclosetable(orders);
  TableCursor* customer = Vqopentable(db, "CUSTOMER");
  note("where", customer != nullptr ? Vqwhere(customer, "WHERE CUSTNO EQ 102") : -1);
  note("by index", customer != nullptr ? customer->index_scan_active : -1);
  const char* row = customer != nullptr ? Vqnextrow(customer) : nullptr;
  note("found", row != nullptr && std::memcmp(row + 4, "Brown Hardware", 14) == 0);
  note("then", customer != nullptr && Vqnextrow(customer) == nullptr);
  Vqclosetable(customer);
  note("stored option", read_stored_option(db));
  TableCursor* rules = Vqopentable(db, "RULES");
  note("rules table", rules != nullptr);
  Vqclosetable(rules);
  note("close", Vqclosedb(db));
  return seen;
}

// Exclusively and shared, a reader sees what a writer sees; only read_only tells them apart, and
// nothing is written.
TEST_F(ReadOnlyOpenTest, ReadersSeeWhatWritersSee) {
  for (int16_t multi_user : {0, 1}) {
    SCOPED_TRACE(multi_user ? "shared" : "exclusive");
    std::string as_writer = what_is_read(base("SHOP"), multi_user);
    const std::vector<std::string> before = snapshot();
    ReaderResult reader = as_reader([&] { return what_is_read(base("SHOP"), multi_user); });
    if (!reader.skip.empty()) GTEST_SKIP() << reader.skip;
    ASSERT_EQ(reader.exit_code, 0);
    const std::string flag = "read only=0\n";
    ASSERT_NE(as_writer.find(flag), std::string::npos) << as_writer;
    as_writer.replace(as_writer.find(flag), flag.size(), "read only=1\n");
    EXPECT_EQ(reader.out, as_writer);
    EXPECT_NE(reader.out.find("by index=1\n"), std::string::npos) << reader.out;
    EXPECT_TRUE(snapshot() == before) << "a file was written";
    reader_process::make_files_writable(files_);
  }
}

// A shared open by a writer creates a missing rules table; a reader's makes none and opens all
// the same. Two readers may hold the database at once, exclusively too: neither writes. A kind-2
// database opens for reading as well.
TEST_F(ReadOnlyOpenTest, SharedReaderMakesNoRulesTableAndReadersShare) {
  const std::vector<std::string> before = snapshot();
  ReaderResult reader = as_reader([&] {
    std::string seen;
    Vqsettings()->multi_user = 1;
    DbHandle* db = Vqopendb(base("NORULES").c_str(), kDbKindVqf);
    int16_t code = 0;
    Vqstatus(&code);
    seen += "shared " + std::to_string(db != nullptr) + " " + std::to_string(code);
    if (db != nullptr) {
      seen += " rules " + std::to_string(Vqtablelist(db, "RULES") != nullptr);
      Vqclosedb(db);
    }
    Vqsettings()->multi_user = 0;
    DbHandle* first = Vqopendb(base("NORULES").c_str(), kDbKindVqf);
    DbHandle* second = Vqopendb(base("NORULES").c_str(), kDbKindVqf);
    seen += " two " + std::to_string(first != nullptr) + std::to_string(second != nullptr);
    if (first != nullptr) Vqclosedb(first);
    if (second != nullptr) Vqclosedb(second);
    DbHandle* k2 = Vqopendb(base("K2").c_str(), kDbKindVqs);
    TableCursor* rows = k2 != nullptr ? Vqopentable(k2, "T") : nullptr;
    int count = 0;
    while (rows != nullptr && Vqnextrow(rows) != nullptr) ++count;
    seen += " kind2 " + std::to_string(k2 != nullptr ? k2->read_only : -1) + " " + std::to_string(count);
    Vqclosetable(rows);
    if (k2 != nullptr) Vqclosedb(k2);
    return seen;
  });
  if (!reader.skip.empty()) GTEST_SKIP() << reader.skip;
  EXPECT_EQ(reader.out, "shared 1 0 rules 0 two 11 kind2 1 2");
  EXPECT_TRUE(snapshot() == before) << "a file was written";

  reader_process::make_files_writable(files_);
  Vqsettings()->multi_user = 1;
  DbHandle* db = Vqopendb(base("NORULES").c_str(), kDbKindVqf);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->read_only, 0);
  void* rules = Vqtablelist(db, "RULES");
  EXPECT_NE(rules, nullptr) << "a writer's shared open makes the rules table";
  if (rules != nullptr) Vqfree(rules);
  EXPECT_EQ(Vqclosedb(db), 1);
  Vqsettings()->multi_user = 0;
}

// The writes a read-only handle would make are refused with 512 before anything is written: the
// rules table's creation and counting, and growing File 3 by the page just past its end.
TEST_F(ReadOnlyOpenTest, WritesOfAReadOnlyHandleAnswer512) {
  DbHandle* db = Vqopendb(base("NORULES").c_str(), kDbKindVqf);
  ASSERT_NE(db, nullptr);
  const std::vector<std::string> before = snapshot();
  db->read_only = 1;
  db->locking_active = 1;
  std::vector<uint8_t> work(3200);
  dblib::set_status(kStatusOk);
  dblib::ensure_rules_table(db, work.data(), static_cast<int>(work.size()));
  EXPECT_EQ(status(), kStatusReadOnly);
  db->locking_active = 0;
  const int32_t size_before = db->file3_size_raw;
  const int32_t past_end = static_cast<int32_t>(dblib::file3_bytes(db) / dblib::kPageBytes) + 1;
  EXPECT_EQ(dblib::get_page(db, past_end), nullptr);
  EXPECT_EQ(status(), kStatusReadOnly);
  EXPECT_EQ(db->file3_size_raw, size_before);
  EXPECT_TRUE(snapshot() == before) << "a file was written";
  EXPECT_EQ(Vqtablelist(db, "RULES"), nullptr);
  db->read_only = 0;
  EXPECT_EQ(Vqclosedb(db), 1);
}

}  // namespace
