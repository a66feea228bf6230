// tests/storage/open/multiuser_test.cpp: sharing a database between real processes (fork): shared
// opens side by side, a busy open lock, sharing conflicts, locking that does not work, a lost
// network drive, rows and index pages appended by another process becoming visible, and an index
// another process changes in place being seen by the next look-up.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "dblib/storage/dictionary/dictionary.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/files/locks.h"
#include "dblib/storage/pages/page_cache.h"
#include "tests/storage/rules/rules_fixture.h"

using namespace dblib;

namespace {

const char* const kCustomers = R"(
database SHARED kind 1
table CUSTOMER
  column CUSTNO integer
  column NAME   text 8
  row 1 | ALPHA
  row 2 | BETA
end
)";

// A child process running body(); it tells the parent it is ready with one byte (its body's
// verdict, 'Y' or 'N') and then waits for the parent's word to end.
class Child {
 public:
  explicit Child(const std::function<bool()>& body) {
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      char verdict = body() ? 'Y' : 'N';
      (void)!write(up[1], &verdict, 1);
      char go;
      (void)!read(down[0], &go, 1);
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    from_child_ = up[0];
    to_child_ = down[1];
  }
  // The child's verdict once it is ready.
  bool ready() {
    char verdict = 'N';
    return read(from_child_, &verdict, 1) == 1 && verdict == 'Y';
  }
  // Lets the child end and returns its exit code.
  int finish() {
    if (pid_ <= 0) return -1;
    (void)!write(to_child_, "g", 1);
    close(to_child_);
    close(from_child_);
    int wstatus = 0;
    waitpid(pid_, &wstatus, 0);
    pid_ = -1;
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  ~Child() {
    if (pid_ > 0) finish();
  }

 private:
  pid_t pid_ = -1;
  int from_child_ = -1, to_child_ = -1;
};

using MultiUserTest = RulesDirTest;

int64_t millis_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

TEST_F(MultiUserTest, TwoProcessesOpenSharedAndBothAreCounted) {
  build(kCustomers, "SHARED");
  const std::string name = base("SHARED");
  multi_user(1);
  Child child([&] { return Vqopendb(name.c_str(), 1) != nullptr; });
  ASSERT_TRUE(child.ready());
  DbHandle* db = Vqopendb(name.c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(db->locking_active, 1);
  EXPECT_EQ(db->lock_depth, 0);  // the open lock is released after the open
  EXPECT_NE(find_table(db, "RULES"), nullptr);  // made by the first open, read by the second
  EXPECT_EQ(db->table_count, 2);
  EXPECT_EQ(stored_counter("SHARED", 1), 2);
  EXPECT_EQ(child.finish(), 0);
}

TEST_F(MultiUserTest, OpenLockHeldElsewhereIsRetriedThenBusy) {
  build(kCustomers, "BUSY");
  const std::string file1 = file("BUSY", 1);
  struct Case { int retries; int held_ms; bool opens; int64_t min_ms, max_ms; };
  const Case kCases[] = {
      {3, -1, false, 900, 4000},   // refused three times, 500 ms apart: 504
      {6, 700, true, 500, 4000},   // released by the other process during the retries
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.retries);
    // The other process holds the open lock byte as it does while opening or changing File 1.
    Child child([&] {
      int handle = plat_open(file1.c_str(), 0x42);
      if (handle < 0 || plat_lock(handle, 136, 1) != 0) return false;
      if (c.held_ms < 0) return true;
      if (fork() == 0) {  // a helper that lets go of the lock later, with the parent ready
        plat_sleep_ms(c.held_ms);
        plat_unlock(handle, 136, 1);
        _exit(0);
      }
      return true;
    });
    ASSERT_TRUE(child.ready());
    DbFiles before = snapshot("BUSY");
    multi_user(1, c.retries);
    auto start = std::chrono::steady_clock::now();
    DbHandle* db = Vqopendb(base("BUSY").c_str(), 1);
    int64_t elapsed = millis_since(start);
    EXPECT_EQ(db != nullptr, c.opens) << status();
    if (!c.opens) {
      EXPECT_EQ(status(), kStatusBusy);
      expect_same(before, snapshot("BUSY"));  // nothing created, nothing counted
    } else if (db != nullptr) {
      EXPECT_EQ(db->lock_depth, 0);
      for (int32_t* h : {&db->file1, &db->file2, &db->file3}) plat_close(*h), *h = -1;
    }
    EXPECT_GE(elapsed, c.min_ms);
    EXPECT_LT(elapsed, c.max_ms);
    EXPECT_EQ(child.finish(), 0);
  }
}

TEST_F(MultiUserTest, ExclusiveAndSharedOpensConflict) {
  struct Case { int child_multi, parent_multi; };
  const Case kCases[] = {{1, 0}, {0, 1}};
  int n = 0;
  for (const Case& c : kCases) {
    std::string name = "MODE" + std::to_string(++n);
    SCOPED_TRACE(name);
    build(kCustomers, name);
    const std::string path = base(name);
    multi_user(c.child_multi);
    Child child([&] { return Vqopendb(path.c_str(), 1) != nullptr; });
    ASSERT_TRUE(child.ready());
    DbFiles before = snapshot(name);
    multi_user(c.parent_multi);
    EXPECT_EQ(Vqopendb(path.c_str(), 1), nullptr);
    EXPECT_EQ(status(), kStatusModeConflict);
    expect_same(before, snapshot(name));
    EXPECT_EQ(child.finish(), 0);
  }
}

TEST_F(MultiUserTest, LockingThatDoesNotWorkOpensForThisProcessAlone) {
  build(kCustomers, "NOLOCK");
  DbFiles before = snapshot("NOLOCK");
  multi_user(1);
  plat_test_set_lock_answer(kDosErrInvalidFunction);  // the file system has no byte-range locks
  DbHandle* db = Vqopendb(base("NOLOCK").c_str(), 1);
  plat_test_set_lock_answer(0);
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(Vqsettings()->multi_user, 0);
  EXPECT_EQ(db->locking_active, 0);
  EXPECT_EQ(find_table(db, "RULES"), nullptr);  // no multi-user open took place
  expect_same(before, snapshot("NOLOCK"));

  // Opened exclusively: another process wanting it shared is refused.
  const std::string path = base("NOLOCK");
  Child child([&] {
    multi_user(1);
    return Vqopendb(path.c_str(), 1) == nullptr && status() == kStatusModeConflict;
  });
  EXPECT_TRUE(child.ready());
  EXPECT_EQ(child.finish(), 0);
}

TEST_F(MultiUserTest, LostNetworkDriveStopsTheProgram) {
  build(kCustomers, "GONE");
  const std::string path = base("GONE");
  const std::string out = dir_ + "/stdout.txt";
  pid_t pid = fork();
  if (pid == 0) {
    if (freopen(out.c_str(), "w", stdout) == nullptr) _exit(8);
    multi_user(1);
    plat_test_set_lock_answer(kDosErrNetGone);
    Vqopendb(path.c_str(), 1);
    _exit(7);  // not reached: the lock call stops the program
  }
  int wstatus = 0;
  ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 1);
  std::vector<uint8_t> text = read_bytes(out);
  EXPECT_EQ(std::string(text.begin(), text.end()), "server communications interupted");
}

// What another process does to append a row to CUSTOMER: with the open lock held, the row goes
// behind the end of File 2, the last row links to it, and File 1 records the new end and the
// table's new last row and count.
bool append_customer(const std::string& base_path, int32_t custno, const char* name) {
  std::string f1 = base_path + "1.vqf", f2 = base_path + "2.vqf";
  int h1 = plat_open(f1.c_str(), 0x42), h2 = plat_open(f2.c_str(), 0x42);
  if (h1 < 0 || h2 < 0 || plat_lock(h1, 136, 1) != 0) return false;
  uint8_t header[56];
  if (!read_at(h1, 0, header, 56)) return false;
  int64_t entry = get_le16(header + 2 + 2 * 6) - 1;  // section 6: CUSTOMER is the first table
  uint8_t def[42];
  if (!read_at(h1, entry, def, 42)) return false;
  int32_t end = get_le32(header + 42), last = get_le32(def + 36);
  int32_t at = end + 1;
  uint8_t row[22];
  std::memset(row, ' ', sizeof row);
  put_le32(row, 0);
  put_le32(row + 4, last);
  put_le16(row + 8, 12);
  put_le32(row + 10, custno);
  std::memcpy(row + 14, name, std::strlen(name));
  uint8_t link[4];
  put_le32(link, at);
  if (!write_at(h2, at - 1, row, sizeof row) || !write_at(h2, last - 1, link, 4)) return false;
  put_le32(header + 42, end + static_cast<int32_t>(sizeof row));
  put_le32(def + 28, get_le32(def + 28) + 1);
  put_le32(def + 36, at);
  bool ok = write_at(h1, 0, header, 56) && write_at(h1, entry, def, 42);
  plat_unlock(h1, 136, 1);
  plat_close(h2);
  plat_close(h1);
  return ok;
}

std::vector<std::string> customer_names(DbHandle* db) {
  std::vector<std::string> out;
  TableCursor* cursor = Vqopentable(db, "CUSTOMER");
  if (cursor == nullptr) return {"<no cursor>"};
  const ColumnDef* col = find_column(db, "NAME", "CUSTOMER");
  while (const char* row = Vqnextrow(cursor)) {
    std::string s(row + 2 * col->position - 2, 8);
    out.push_back(s.substr(0, s.find(' ')));
  }
  Vqclosetable(cursor);
  return out;
}

TEST_F(MultiUserTest, RowsAndPagesAppendedByAnotherProcessBecomeVisible) {
  build(kCustomers, "GROW");
  multi_user(1);
  DbHandle* db = Vqopendb(base("GROW").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(customer_names(db), (std::vector<std::string>{"ALPHA", "BETA"}));
  int32_t end_before = db->file2_end;

  const std::string path = base("GROW");
  Child writer([&] { return append_customer(path, 3, "GAMMA") && append_customer(path, 4, "DELTA"); });
  ASSERT_TRUE(writer.ready());
  EXPECT_EQ(customer_names(db), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA", "DELTA"}));
  EXPECT_EQ(db->file2_end, end_before + 44);
  EXPECT_EQ(writer.finish(), 0);

  // File 3: a page past the end that nobody appended is refused without growing the file; one
  // that another process appended (and recorded in File 1) is read, not appended again.
  int32_t pages = static_cast<int32_t>(file3_bytes(db) / kPageBytes);
  std::vector<uint8_t> file3 = read_bytes(file("GROW", 3));
  EXPECT_EQ(get_page(db, pages + 1), nullptr);
  EXPECT_EQ(status(), kStatusReadFile1);
  EXPECT_EQ(read_bytes(file("GROW", 3)), file3);

  const std::string f1 = file("GROW", 1), f3 = file("GROW", 3);
  Child pager([&] {
    int h1 = plat_open(f1.c_str(), 0x42), h3 = plat_open(f3.c_str(), 0x42);
    if (h1 < 0 || h3 < 0 || plat_lock(h1, 136, 1) != 0) return false;
    uint8_t page[kPageBytes];
    std::memset(page, 0xA5, sizeof page);
    uint8_t size[4];
    if (!read_at(h1, 46, size, 4) || !write_page(h3, pages + 1, page)) return false;
    put_le32(size, get_le32(size) + kPageBytes);
    bool ok = write_at(h1, 46, size, 4);
    plat_unlock(h1, 136, 1);
    return ok;
  });
  ASSERT_TRUE(pager.ready());
  const uint8_t* page = get_page(db, pages + 1);
  ASSERT_NE(page, nullptr) << status();
  EXPECT_EQ(page[0], 0xA5);
  EXPECT_EQ(page[511], 0xA5);
  EXPECT_EQ(pager.finish(), 0);
}

// The rows of CUSTOMER that a clause selects, by CUSTNO.
std::vector<int32_t> selected_custnos(DbHandle* db, const char* clause) {
  std::vector<int32_t> out;
  TableCursor* cursor = Vqopentable(db, "CUSTOMER");
  if (cursor == nullptr) return {-1};
  Vqwhere(cursor, clause);
  while (const char* row = Vqnextrow(cursor)) out.push_back(get_le32(row));
  Vqclosetable(cursor);
  return out;
}

// A page of the index that a look-up used stays in memory, but another process may change it in
// File 3: the next look-up reads it again.
TEST_F(MultiUserTest, IndexChangedByAnotherProcessIsSeenByTheNextLookup) {
  build(R"(
database SHARED kind 1
table CUSTOMER
  column CUSTNO integer index
  column NAME   text 8
  row 1 | ALPHA
  row 2 | BETA
  row 3 | GAMMA
end
)", "IDX");
  multi_user(1);
  DbHandle* db = Vqopendb(base("IDX").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  ASSERT_EQ(db->locking_active, 1);
  ASSERT_EQ(selected_custnos(db, "WHERE CUSTNO = 2"), std::vector<int32_t>{2});
  // Where the look-up found key 2: the page and the entry.
  const int32_t page_no = db->cache->search.path[db->cache->search.depth];
  const int entry = db->cache->search.entry_index;
  ASSERT_GE(page_no, 1);
  ASSERT_GE(entry, 0);
  EXPECT_EQ(selected_custnos(db, "WHERE CUSTNO = 2"), std::vector<int32_t>{2});

  // Another process makes the entry of key 2 name no row.
  const std::string f3 = file("IDX", 3);
  Child indexer([&] {
    int h3 = plat_open(f3.c_str(), 0x42);
    uint8_t page[kPageBytes];
    if (h3 < 0 || !read_page(h3, page_no, page)) return false;
    put_le32(page + 12 * entry + 4, 0);
    bool ok = write_page(h3, page_no, page) == 1;
    plat_close(h3);
    return ok;
  });
  ASSERT_TRUE(indexer.ready());
  EXPECT_EQ(selected_custnos(db, "WHERE CUSTNO = 2"), std::vector<int32_t>{});
  EXPECT_EQ(selected_custnos(db, "WHERE CUSTNO = 3"), std::vector<int32_t>{3});
  EXPECT_EQ(indexer.finish(), 0);
  EXPECT_EQ(Vqclosedb(db), 1);
}

TEST_F(MultiUserTest, ReleasingTableLocksWritesTheTableEntryAndUnlocksOnTheLastCount) {
  struct Case { int16_t count; bool still_locked; };
  const Case kCases[] = {{1, false}, {2, true}};
  int n = 0;
  for (const Case& c : kCases) {
    std::string name = "TLOCK" + std::to_string(++n);
    SCOPED_TRACE(name);
    build(kCustomers, name);
    multi_user(1);
    DbHandle* db = Vqopendb(base(name).c_str(), 1);
    ASSERT_NE(db, nullptr) << status();
    TableCursor* cursor = Vqopentable(db, "CUSTOMER");
    ASSERT_NE(cursor, nullptr);
    // The cursor holds CUSTOMER's lock byte (table position 0) and knows of a third row.
    const int32_t table_byte = db->locks->params.lock_base;
    ASSERT_EQ(lock_region(db, table_byte, 1, 0), 0);
    db->locks->local_lock_counts[0] = c.count;
    cursor->locks_held = 1;
    cursor->table->row_count = 3;
    cursor->table->last_row = 777;
    std::vector<uint8_t> before = read_bytes(file(name, 1));

    EXPECT_EQ(Vqclosetable(cursor), 1) << status();
    EXPECT_EQ(db->locks->local_lock_counts[0], c.count - 1);
    EXPECT_EQ(db->lock_depth, 0);
    std::vector<uint8_t> after = read_bytes(file(name, 1));
    size_t entry = static_cast<size_t>(db->section_offset[6] - 1);
    EXPECT_EQ(get_le32(after.data() + entry + 28), 3);
    EXPECT_EQ(get_le32(after.data() + entry + 32), get_le32(before.data() + entry + 32));
    EXPECT_EQ(get_le32(after.data() + entry + 36), 777);
    for (size_t at : differences(before, after)) {  // nothing else in File 1 changed
      EXPECT_GE(at, entry + 28);
      EXPECT_LT(at, entry + 40);
    }

    // Another open of File 1 finds the open lock free, and the table byte free on the last count.
    int other = plat_open(file(name, 1).c_str(), 0x42);
    ASSERT_GE(other, 0);
    EXPECT_EQ(plat_lock(other, static_cast<uint32_t>(db->locks->params.open_lock_offset), 1), 0);
    EXPECT_EQ(plat_lock(other, static_cast<uint32_t>(table_byte), 1) != 0, c.still_locked);
    plat_close(other);
  }
}

}  // namespace
