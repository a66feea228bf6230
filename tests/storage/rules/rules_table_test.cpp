// tests/storage/rules/rules_table_test.cpp: the rules table's creation at a multi-user open, the open
// counter in section 1, and the dictionary operations add_column() and add_table().
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "dblib/storage/dictionary/dictionary.h"
#include "dblib/storage/dictionary/dictionary_add.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/files/locks.h"
#include "dblib/storage/open/open_db.h"
#include "dblib/storage/rules/rules.h"
#include "dblib/storage/rules/rules_table.h"
#include "tests/storage/rules/rules_fixture.h"

using namespace dblib;

namespace {

// One table of two columns and two rows, with no rules table of its own, so a multi-user open has
// to create one. The settings are there to show that rewriting the dictionary keeps them; the
// blank at the end of "nul " is gone when the value is read back as "nul".
const char* const kPlainDb = R"(
database PLAIN kind 1
set null_text "nul "
set date_format DD/MM/YY
table CUSTOMER
  column CUSTNO integer
  column NAME   text 20
  row 1 | Smith
  row 2 | Jones
end
)";

using RulesTableTest = RulesDirTest;

// The open is expected to add RULES to the dictionary, write it to File 1 and count the open, all
// in one call. The test checks the handle first, then the files, then a second handle that knows
// nothing of the first.
TEST_F(RulesTableTest, SharedOpenCreatesRulesWithTheFixedLayout) {
  build(kPlainDb, "PLAIN");
  DbFiles before = snapshot("PLAIN");
  multi_user(1);
  DbHandle* db = Vqopendb(base("PLAIN").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(db->locking_active, 1);

  TableDef* rules = find_table(db, "RULES");
  ASSERT_NE(rules, nullptr);
  // 42 words are 84 bytes, which is where the last column ends: RULVALUE starts at byte 44 and is
  // 40 bytes long.
  EXPECT_EQ(rules->row_words, 42);
  EXPECT_EQ(rules->column_count, 8);
  EXPECT_EQ(rules->row_count, 0);
  EXPECT_EQ(rules->first_row, 0);
  EXPECT_EQ(std::memcmp(rules->read_password, "NONE    ", 8), 0);
  struct Expected { const char* name; int type, length, offset; };
  const Expected kColumns[] = {{"NUMRULE", 1, 1, 0},   {"AND/OR", 1, 1, 4},
                               {"COLNAME1", 3, 8, 8},  {"TABLE1", 3, 8, 16},
                               {"BOOLEAN", 1, 1, 24},  {"COLNAME2", 3, 8, 28},
                               {"TABLE2", 3, 8, 36},   {"RULVALUE", 3, 40, 44}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(kColumns[i].name);
    // Column numbers in a table definition count from 1 while the array counts from 0, hence the
    // minus 1.
    const ColumnDef& c = db->columns[rules->first_column - 1 + i];
    EXPECT_STREQ(c.name, kColumns[i].name);
    EXPECT_EQ(c.type, kColumns[i].type);
    EXPECT_EQ(c.length, kColumns[i].length);
    // A position is a word number counted from 1. TABLE1 at byte 16 therefore has position 9: 2 *
    // 9 - 2 = 16.
    EXPECT_EQ(2 * c.position - 2, kColumns[i].offset);
    EXPECT_EQ(c.index_root, 0);
  }
  EXPECT_EQ(db->pending_count, 0);  // the creation's pending columns are not left behind
  EXPECT_EQ(stored_counter("PLAIN", 1), 1);

  // Only File 1 changed; another process opening it alone reads the new dictionary, the old
  // table and the settings as they were.
  DbFiles after = snapshot("PLAIN");
  EXPECT_EQ(before.file[1], after.file[1]);
  EXPECT_EQ(before.file[2], after.file[2]);
  // The first handle's files are closed before the same files are opened again in another mode;
  // setting each to -1 marks it closed.
  for (int32_t* h : {&db->file1, &db->file2, &db->file3}) plat_close(*h), *h = -1;
  multi_user(0);
  DbHandle* again = Vqopendb(base("PLAIN").c_str(), 1);
  ASSERT_NE(again, nullptr) << status();
  EXPECT_EQ(again->table_count, 2);
  EXPECT_NE(find_table(again, "RULES"), nullptr);
  EXPECT_STREQ(again->settings.null_text, "nul");
  EXPECT_STREQ(again->settings.date_format, "DD/MM/YY");
  TableCursor* cursor = Vqopentable(again, "CUSTOMER");
  ASSERT_NE(cursor, nullptr);
  int rows = 0;
  while (Vqnextrow(cursor) != nullptr) ++rows;
  EXPECT_EQ(rows, 2);
  Vqclosetable(cursor);
}

// Both names must be recognised as a rules table. If either were missed, the open would add a
// second one and the table count would be 3.
TEST_F(RulesTableTest, ExistingRulesTableIsUsedAndOnlyItsCounterIsWritten) {
  for (const char* name : {"VQSRULES", "RULES"}) {
    SCOPED_TRACE(name);
    std::string d = std::string(kPlainDb) + "rules_table " + name +
                    "\nrule 1 CUSTOMER \"Number needed\"\n  when CUSTNO EXISTS\nend\n";
    std::string db_name = std::string("HAS") + name;
    // HASVQSRULES is cut to HASVQSRU, while HASRULES already has 8 characters. The min keeps
    // resize() from padding a shorter name with zero bytes.
    db_name.resize(std::min<size_t>(db_name.size(), 8));
    build(d, db_name);
    DbFiles before = snapshot(db_name);
    multi_user(1);
    // The first handle stays open during the second pass, so the counter has to go from 1 to 2.
    for (int opens = 1; opens <= 2; ++opens) {
      DbHandle* db = Vqopendb(base(db_name).c_str(), 1);
      ASSERT_NE(db, nullptr) << status();
      EXPECT_EQ(db->table_count, 2);  // nothing created beside it
      EXPECT_EQ(stored_counter(db_name, 1), opens);
    }
    // The two counter bytes are the only change to any file.
    DbFiles after = snapshot(db_name);
    std::vector<size_t> diff = differences(before.file[0], after.file[0]);
    // The counter is a 16-bit word that ends at 2, so its high byte stays zero and one differing
    // byte is expected, not two.
    ASSERT_EQ(diff.size(), 1u);
    EXPECT_EQ(diff[0], 137u + 2);  // section 1 at byte 137, the rules table at position 1
    EXPECT_EQ(before.file[1], after.file[1]);
    EXPECT_EQ(before.file[2], after.file[2]);
  }
}

// The check for the table has to be made against the file under the open lock, not against the
// handle's own copy of the dictionary. Trusting the copy would add RULES twice when two processes
// open the database at about the same time.
TEST_F(RulesTableTest, RulesTableAddedElsewhereSinceTheDictionaryWasReadIsNotAddedAgain) {
  build(kPlainDb, "PLAIN");
  multi_user(1);
  DbHandle* db = Vqopendb(base("PLAIN").c_str(), 1);  // adds RULES and counts the open
  ASSERT_NE(db, nullptr) << status();
  ASSERT_EQ(db->table_count, 2);
  ASSERT_EQ(stored_counter("PLAIN", 1), 1);

  // A dictionary read before another process added the rules table: the handle does not know
  // the table, the file has it. Under the open lock the table is found, not added again.
  db->table_count = 1;
  // The lock is taken here because ensure_rules_table() is called directly, without the open
  // around it; 0 means the lock was obtained.
  ASSERT_EQ(take_open_lock(db, false), 0);
  uint8_t buffer[3200];
  ensure_rules_table(db, buffer, sizeof buffer);
  release_open_lock(db);
  EXPECT_EQ(status(), kStatusOk);
  EXPECT_EQ(db->table_count, 2);
  std::vector<uint8_t> f1 = read_bytes(file("PLAIN", 1));
  EXPECT_EQ(get_le16(f1.data() + 50), 2);  // tables in the header
  // Finding the table counts as an open too: the first open left 1, this call makes it 2.
  EXPECT_EQ(stored_counter("PLAIN", 1), 2);
}

// A refused creation must fail the whole open, and it must do so before any of the three files
// differs from its snapshot.
TEST_F(RulesTableTest, RefusedCreationLeavesFilesAndDictionaryAsTheyWere) {
  struct Case { std::string description; int16_t status; };
  const Case kCases[] = {
      {many_tables(80), kStatusTooManyForRules},
      // The section writer keeps the settings at a fixed place; a database stored without
      // settings cannot take the new table without having its settings misread afterwards.
      {std::string(kPlainDb) + "settings absent\n", kStatusWriteFile1},
  };
  int n = 0;
  for (const Case& c : kCases) {
    // Each case gets its own database, REFUSE1 and REFUSE2, because both are built in the same
    // directory.
    std::string name = "REFUSE" + std::to_string(++n);
    SCOPED_TRACE(name);
    build(c.description, name);
    DbFiles before = snapshot(name);
    multi_user(1);
    EXPECT_EQ(Vqopendb(base(name).c_str(), 1), nullptr);
    EXPECT_EQ(status(), c.status);
    expect_same(before, snapshot(name));
  }
}

// This calls the creation directly, so the limit is reported as kStatusTooManyTables; the
// multi-user open in the test before reports its own status for a full dictionary.
TEST_F(RulesTableTest, EightyFirstTableIsRefusedWithTheDictionaryUnchanged) {
  build(many_tables(80), "MANY");
  DbHandle* db = open_database(base("MANY").c_str(), 1, kOpenModeExclusive);
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(create_rules_table(db, "RULES"), 0);
  EXPECT_EQ(status(), kStatusTooManyTables);
  EXPECT_EQ(db->table_count, 80);
  EXPECT_EQ(db->column_count, 80);
  // The rules columns are defined before the table is refused, so they have to be taken back. A
  // leftover pending NUMRULE would make a later attempt fail as a column that already exists.
  EXPECT_EQ(db->pending_count, 0);
  EXPECT_EQ(find_column(db, "NUMRULE", nullptr), nullptr);
  EXPECT_EQ(find_table(db, "RULES"), nullptr);
  EXPECT_STREQ(db->tables[79].name, "T80");
}

// Columns are first defined with add_column() and wait as pending; add_table() then gives them
// their places in the order of its name list, not in the order of definition.
TEST_F(RulesTableTest, AddTableLaysOutPositionsAndNoteRows) {
  build(kPlainDb, "LAYOUT");
  DbHandle* db = open_database(base("LAYOUT").c_str(), 1, kOpenModeShared);
  ASSERT_NE(db, nullptr) << status();
  ASSERT_EQ(add_column(db, "A", "integer", 1, 0), 1);
  ASSERT_EQ(add_column(db, "B", "tex", 5, 0), 1);   // 5 characters take 6 bytes
  ASSERT_EQ(add_column(db, "C", "DOUBLE", 8, 0), 1);
  ASSERT_EQ(add_column(db, "D", "note", 4, 0), 1);
  ASSERT_EQ(add_column(db, "E", "Tex", 2, 0), 1);   // short texts still take 4 bytes
  const char* fixed[] = {"A", "B", "C", "E", "NAME"};  // NAME copied from CUSTOMER
  ASSERT_EQ(add_table(db, "FIXED", fixed, 5), 1) << status();
  const char* noted[] = {"D", "A", "D2"};
  ASSERT_EQ(add_column(db, "D2", "NOTE", 4, 0), 1);
  ASSERT_EQ(add_table(db, "NOTED", noted, 3), 1) << status();

  TableDef* t = find_table(db, "FIXED");
  ASSERT_NE(t, nullptr);
  // Word positions follow from the byte sizes: A takes 2 words from 1, B 3 from 3, C 4 from 6, E 2
  // from 10, and NAME 10 from 12, ending at word 21.
  const int kPositions[] = {1, 3, 6, 10, 12};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(db->columns[t->first_column - 1 + i].position, kPositions[i]);
  EXPECT_EQ(t->row_words, 21);  // 42 bytes: 4 + 6 + 8 + 4 + 20
  EXPECT_EQ(t->first_column, 3);
  TableDef* n = find_table(db, "NOTED");
  ASSERT_NE(n, nullptr);
  // Two note columns do not double the 2047 words; the other 2 match the integer column A.
  EXPECT_EQ(n->row_words, 2047 + 2);
  // CUSTOMER has columns 1 and 2 and FIXED has 3 to 7, so NOTED starts at 8 and its three columns
  // bring the total to 10.
  EXPECT_EQ(n->first_column, 8);
  EXPECT_EQ(db->table_count, 3);
  EXPECT_EQ(db->column_count, 10);

  // An index request gets a new, empty index at the end of File 3; read-only gets none.
  int64_t pages = file3_bytes(db) / 512;
  ASSERT_EQ(add_column(db, "K", "INT", 1, 1), 1);
  const char* keyed[] = {"K"};
  ASSERT_EQ(add_table(db, "KEYED", keyed, 1), 1) << status();
  // Pages count from 1, so the first page added behind the existing ones is pages + 1. The size
  // must be taken before add_table() makes the file longer.
  EXPECT_EQ(db->columns[find_table(db, "KEYED")->first_column - 1].index_root, pages + 1);
  db->open_mode = kOpenModeReadOnly;
  ASSERT_EQ(add_table(db, "KEYED2", keyed, 1), 1) << status();
  EXPECT_EQ(db->columns[find_table(db, "KEYED2")->first_column - 1].index_root, 0);
}

TEST_F(RulesTableTest, DictionaryOperationsRefuseBadRequests) {
  build(kPlainDb, "REFUSALS");
  build("database KIND2 kind 2\ntable T\n  column A integer\nend\n", "KIND2");
  DbHandle* db = open_database(base("REFUSALS").c_str(), 1, kOpenModeShared);
  DbHandle* db2 = open_database(base("KIND2").c_str(), 2, kOpenModeShared);
  ASSERT_NE(db, nullptr);
  ASSERT_NE(db2, nullptr);
  ASSERT_EQ(add_column(db, "NEWCOL", "INT", 1, 0), 1);
  // The first name is good and the second is not, so a refusal that comes after the first column
  // was handled must still leave no part of the table behind.
  const char* missing[] = {"NEWCOL", "NOSUCH"};
  const char* existing[] = {"NEWCOL"};
  EXPECT_EQ(add_column(nullptr, "X", "INT", 1, 0), 0);
  EXPECT_EQ(status(), kStatusInvalidDbPointer);
  // The calls are wrapped in functions so that each runs inside the loop, just before its status
  // is read; run while the array is built, they would overwrite each other's status.
  struct Case { const char* what; std::function<int()> call; int16_t status; };
  const Case kCases[] = {
      {"column named like a column", [&] { return add_column(db, "custno", "INT", 1, 0); },
       kStatusColumnExists},
      {"column named like a pending one", [&] { return add_column(db, "NEWCOL", "INT", 1, 0); },
       kStatusColumnExists},
      {"unknown type", [&] { return add_column(db, "X", "XYZ", 1, 0); }, kStatusColumnTypeInvalid},
      {"NOTE in kind 2", [&] { return add_column(db2, "X", "NOTE", 4, 0); },
       kStatusColumnTypeInvalid},
      {"table that exists", [&] { return add_table(db, "Customer", existing, 1); },
       kStatusTableExists},
      {"undefined column", [&] { return add_table(db, "NEWTAB", missing, 2); },
       kStatusColumnNotDefined},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(status(), c.status);
  }
  // Still CUSTOMER with its two columns: neither the refused calls nor the pending NEWCOL count as
  // dictionary entries.
  EXPECT_EQ(db->table_count, 1);
  EXPECT_EQ(db->column_count, 2);

  db->locking_active = 1;  // another process may be reading this dictionary
  // The comma runs the call first, drops its result and compares the status it left.
  EXPECT_EQ((add_column(db, "Y", "INT", 1, 0), status()), kStatusNotInMultiUser);
  EXPECT_EQ((add_table(db, "NEWTAB", existing, 1), status()), kStatusNotInMultiUser);
  db->locking_active = 0;
}

}  // namespace
