// tests/storage/rows/cursor_attached_test.cpp: what a cursor does with state attached to it: a sorted
// row order (a file of row addresses, read in its order and deleted at its end or at close) and
// table locks (released at close, with the table's directory entry written back to File 1).
#include <string>
#include <vector>

#include "dblib/storage/files/locks.h"
#include "dblib/storage/rows/cursors.h"
#include "platform/platform.h"
#include "tests/storage/rows/cursor_fixture.h"

using namespace dblib;

using Names = std::vector<std::string>;

namespace {

const char* kCustomers = R"(database X kind 1
table CUST
  column NAME text 8
  row ALPHA
  row BETA
  deleted GAMMA
  row DELTA
end
)";

std::vector<int32_t> chain_positions(const std::vector<uint8_t>& file2, int32_t first_row) {
  std::vector<int32_t> out;
  for (int32_t pos = first_row; pos != 0 && out.size() < 100; pos = get_le32(&file2[pos - 1]))
    out.push_back(pos);
  return out;
}

// Attaches a sorted order of the given row addresses to a cursor.
void attach_sorted(TableCursor* cursor, const std::string& path, const std::vector<int32_t>& rows) {
  SortedFile* sorted = static_cast<SortedFile*>(lib_alloc(sizeof(SortedFile)));
  std::snprintf(sorted->name, sizeof sorted->name, "%s", path.c_str());
  sorted->handle = plat_create(sorted->name);
  ASSERT_GE(sorted->handle, 0);
  for (int32_t row : rows) {
    uint8_t bytes[4];
    put_le32(bytes, row);
    ASSERT_EQ(plat_write(sorted->handle, bytes, 4), 4);
  }
  plat_write(sorted->handle, "xy", 2);  // a partial address ends the order too
  plat_seek(sorted->handle, 0);
  cursor->sorted = sorted;
}

bool exists(const std::string& path) {
  PlatFileStatus st;
  return plat_file_status(path.c_str(), &st);
}

}  // namespace

class CursorAttached : public CursorTest {};

TEST_F(CursorAttached, SortedOrderIsFollowedAndItsFileDeleted) {
  DbHandle* db = open_built(kCustomers, "SORT");
  ASSERT_NE(db, nullptr);
  std::vector<int32_t> rows =
      chain_positions(read_bytes(file("SORT", 2, 1)), find_table(db, "CUST")->first_row);
  ASSERT_EQ(rows.size(), 4u);

  TableCursor* cursor = Vqopentable(db, "CUST");
  ASSERT_NE(cursor, nullptr);
  std::string order = dir_ + "/order.tmp";
  attach_sorted(cursor, order, {rows[3], rows[0], rows[2], rows[1]});
  Names got;
  while (const char* row = Vqnextrow(cursor)) got.push_back(text_of(db, "CUST", "NAME", row, 8));
  EXPECT_EQ(got, (Names{"DELTA", "ALPHA", "BETA"}));  // the deleted GAMMA is still skipped
  EXPECT_EQ(cursor->matched, 0);  // rows of a sorted order are not put to the selection again
  EXPECT_EQ(status(), kStatusEndOfData);
  EXPECT_EQ(cursor->sorted, nullptr);
  EXPECT_FALSE(exists(order));
  EXPECT_EQ(Vqnextrow(cursor), nullptr);
  EXPECT_EQ(status(), kStatusEndOfData);
  EXPECT_EQ(Vqclosetable(cursor), 1);

  cursor = Vqopentable(db, "CUST");
  ASSERT_NE(cursor, nullptr);
  attach_sorted(cursor, order, {rows[1]});
  EXPECT_EQ(Vqclosetable(cursor), 1);
  EXPECT_FALSE(exists(order));
}

TEST_F(CursorAttached, ClosingReleasesTableLocksAndWritesTheEntryBack) {
  lib_settings.multi_user = 1;
  DbHandle* db = open_built(kCustomers, "LOCK");
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->locking_active, 1);
  TableDef* table = find_table(db, "CUST");
  int position = static_cast<int>(table - db->tables);
  int32_t lock_byte = db->locks->params.lock_base + position;

  TableCursor* cursor = Vqopentable(db, "CUST");
  ASSERT_NE(cursor, nullptr);
  ASSERT_EQ(lock_region(db, lock_byte, 1, 0), 0);
  db->locks->local_lock_counts[position] = 1;
  cursor->locks_held = 1;
  table->row_count = 42;  // what this process knows after its changes

  int other = plat_open(file("LOCK", 1, 1).c_str(), 0x40);
  ASSERT_GE(other, 0);
  EXPECT_EQ(plat_lock(other, static_cast<uint32_t>(lock_byte), 1), kDosErrLock);

  EXPECT_EQ(Vqclosetable(cursor), 1);
  EXPECT_EQ(db->locks->local_lock_counts[position], 0);
  EXPECT_EQ(db->lock_depth, 0);
  EXPECT_EQ(plat_lock(other, static_cast<uint32_t>(lock_byte), 1), 0);
  plat_unlock(other, static_cast<uint32_t>(lock_byte), 1);
  plat_close(other);

  std::vector<uint8_t> file1 = read_bytes(file("LOCK", 1, 1));
  size_t entry = static_cast<size_t>(db->section_offset[6] - 1 + 42 * position);
  ASSERT_LE(entry + 42, file1.size());
  EXPECT_EQ(get_le32(&file1[entry + 28]), 42);
  EXPECT_EQ(get_le32(&file1[entry + 32]), table->first_row);
}
