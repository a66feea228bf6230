// tests/storage/rows/cursor_rows_test.cpp: reading tables row by row through cursors: chain order in
// both kinds, deleted and empty rows skipped, windows of File 2, NOTE rows of varying length,
// several cursors, and the statuses of failures and of damaged chains; each walk both a row at a
// time (no clause) and in the batches of spans a clause's plan runs over, and the batches
// themselves.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dblib/storage/open/open_db.h"
#include "dblib/storage/pages/page_cache.h"
#include "dblib/storage/rows/cursors.h"
#include "dblib/storage/rows/row_read.h"
#include "dblib/storage/rows/row_walk.h"
#include "tests/storage/rows/cursor_fixture.h"

using namespace dblib;

using Names = std::vector<std::string>;

namespace {

const char* kCustomers = R"(
table CUST
  column NAME text 8
  column N integer
  row ALPHA | 1
  row BETA | 2
  deleted GAMMA | 3
  row DELTA | 4
  deleted EPSILON | 5
  row ZETA | 6
  placement 4 2 6 1 3 5
end
table EMPTY
  column NAME text 8
end
)";

// Clauses that select every row with a NAME (a TEXT step settled by the first letter, or not)
// and none, walked in batches as a scan with a clause walks.
const char* const kEveryName = "WHERE NAME NE zzzz";
const char* const kEveryNameSlow = "WHERE NAME NE q*";
const char* const kNoName = "WHERE NAME EQ zzzz";

// One-based File 2 positions of a kind-1 table's rows, following the chain in the file's bytes.
std::vector<int32_t> chain_positions(const std::vector<uint8_t>& file2, int32_t first_row) {
  std::vector<int32_t> out;
  for (int32_t pos = first_row; pos != 0 && out.size() < 10000; pos = get_le32(&file2[pos - 1]))
    out.push_back(pos);
  return out;
}

}  // namespace

class CursorRows : public CursorTest {};

TEST_F(CursorRows, EveryLiveRowInChainOrderInBothKinds) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    std::string name = "SHOP" + std::to_string(kind);
    DbHandle* db = open_built(std::string("database X kind ") + std::to_string(kind) + kCustomers,
                              name.c_str(), kind);
    ASSERT_NE(db, nullptr);
    for (const char* clause : {static_cast<const char*>(nullptr), kEveryName, kEveryNameSlow}) {
      SCOPED_TRACE(clause != nullptr ? clause : "no clause");
      int16_t end = 0;
      EXPECT_EQ(names(db, "CUST", "NAME", &end, clause), (Names{"ALPHA", "BETA", "DELTA", "ZETA"}));
      EXPECT_EQ(end, kStatusEndOfData);
      EXPECT_EQ(names(db, "empty", "NAME", &end, clause), Names{});
      EXPECT_EQ(end, kStatusEndOfData);
    }
    int16_t end = 0;
    EXPECT_EQ(names(db, "CUST", "NAME", &end, kNoName), Names{});
    EXPECT_EQ(end, kStatusEndOfData);

    // After the end the cursor keeps answering end of data. Without a WHERE clause every live
    // row counts as matched.
    TableCursor* cursor = Vqopentable(db, "CUST");
    ASSERT_NE(cursor, nullptr);
    while (Vqnextrow(cursor) != nullptr) {
    }
    EXPECT_EQ(cursor->matched, 4);
    EXPECT_EQ(Vqnextrow(cursor), nullptr);
    EXPECT_EQ(status(), kStatusEndOfData);
    EXPECT_EQ(Vqclosetable(cursor), 1);
  }
}

// The walk a clause's plan drives: batches of spans along the chain, each span the row's File 2
// position, its length as its header gives it (negative for a deleted row) and its bytes where
// they lie in the window; the caller takes one row or passes the batch, and the walk stands there.
TEST_F(CursorRows, BatchesHandOutTheChainAsSpans) {
  DbHandle* db = open_built(std::string("database X kind 1") + kCustomers, "SPANS");
  ASSERT_NE(db, nullptr);
  std::vector<uint8_t> file2 = read_bytes(file("SPANS", 2, 1));
  TableCursor* cursor = Vqopentable(db, "CUST");
  ASSERT_NE(cursor, nullptr);
  std::vector<int32_t> chain = chain_positions(file2, cursor->table->first_row);
  ASSERT_EQ(chain.size(), 6u);   // ALPHA BETA GAMMA- DELTA EPSILON- ZETA, placed 4 2 6 1 3 5
  auto stored_length = [&](int32_t pos) { return get_le16(&file2[static_cast<size_t>(pos - 1 + 8)]); };
  auto expect_span = [&](const RowSpan& span, int32_t pos) {
    EXPECT_EQ(span.position, pos);
    EXPECT_EQ(span.length, stored_length(pos));
    EXPECT_EQ(span.live(), stored_length(pos) > 0);
    const int length = span.length < 0 ? -span.length : span.length;
    EXPECT_EQ(std::memcmp(span.bytes, &file2[static_cast<size_t>(pos - 1 + kRowHeaderBytes)],
                          static_cast<size_t>(length)), 0);
  };
  auto expect_at = [&](int i) {   // the cursor set to row i of the chain, as read_row() sets it
    EXPECT_EQ(cursor->current, chain[i]);
    EXPECT_EQ(cursor->next, get_le32(&file2[static_cast<size_t>(chain[i] - 1)]));
    EXPECT_EQ(cursor->previous, get_le32(&file2[static_cast<size_t>(chain[i] - 1 + 4)]));
    EXPECT_EQ(cursor->row_bytes, std::abs(stored_length(chain[i])));
  };

  // The first row is read: a batch of one live row, the cursor already set to it.
  RowBatch batch;
  ASSERT_EQ(next_rows(cursor, &batch), 1);
  EXPECT_FALSE(batch.in_window);
  take_row(cursor, &batch, 0);
  expect_at(0);
  // The window read for it holds the rest: where the file places them, the chain jumps, and each
  // batch ends where the next row does not follow in the window.
  std::vector<int32_t> handed;
  for (int guard = 0; guard < 10; ++guard) {
    int32_t n = next_rows(cursor, &batch);
    if (n == 0) break;
    ASSERT_TRUE(batch.in_window || n == 1);
    if (batch.in_window) {   // handed out again while the walk stands still
      RowBatch again;
      ASSERT_EQ(next_rows(cursor, &again), n);
      EXPECT_EQ(again.spans, batch.spans);
    }
    for (int32_t i = 0; i < n; ++i) {
      handed.push_back(batch.spans[i].position);
      expect_span(batch.spans[i], batch.spans[i].position);
    }
    pass_rows(cursor, &batch);
    EXPECT_EQ(cursor->current, handed.back());
  }
  EXPECT_EQ(status(), kStatusEndOfData);
  // Every row after the first, deleted ones too, exactly once, in chain order (batches of rows
  // read by read_row() are live rows alone).
  std::vector<int32_t> live_after;
  for (size_t i = 1; i < chain.size(); ++i)
    if (stored_length(chain[i]) > 0) live_after.push_back(chain[i]);
  std::vector<int32_t> handed_live;
  for (int32_t pos : handed)
    if (stored_length(pos) > 0) handed_live.push_back(pos);
  EXPECT_EQ(handed_live, live_after);

  // Put back at BETA, the walk hands out the chain from there; taking a later row of a batch
  // sets the cursor to it, and the next batch starts behind it.
  cursor->next = chain[1];
  ASSERT_GE(next_rows(cursor, &batch), 1);
  EXPECT_EQ(batch.spans[0].position, chain[1]);
  ASSERT_TRUE(batch.in_window);
  ASSERT_GE(batch.count, 3);
  take_row(cursor, &batch, 2);
  expect_at(3);
  ASSERT_GE(next_rows(cursor, &batch), 1);
  EXPECT_EQ(batch.spans[0].position, chain[4]);
  EXPECT_EQ(Vqclosetable(cursor), 1);
}

TEST_F(CursorRows, ZeroLengthRowIsSkipped) {
  DbHandle* db = open_built(std::string("database X kind 1") + kCustomers, "ZERO");
  ASSERT_NE(db, nullptr);
  std::vector<uint8_t> file2 = read_bytes(file("ZERO", 2, 1));
  std::vector<int32_t> rows = chain_positions(file2, find_table(db, "CUST")->first_row);
  ASSERT_EQ(rows.size(), 6u);
  put_le16(&file2[rows[1] - 1 + 8], 0);  // BETA's length becomes 0
  write_bytes(file("ZERO", 2, 1), file2);
  EXPECT_EQ(names(db, "CUST", "NAME"), (Names{"ALPHA", "DELTA", "ZETA"}));
  EXPECT_EQ(names(db, "CUST", "NAME", nullptr, kEveryName), (Names{"ALPHA", "DELTA", "ZETA"}));
}

TEST_F(CursorRows, RowsAcrossWindowsAndBlocks) {
  // Kind 1: 1000-byte rows, so the fifth row starts inside the first 4106-byte window and ends
  // beyond it, and the last window is short because File 2 ends inside it. Kind 2: one such row
  // per 1536-byte block, and many small rows over several blocks.
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    std::string text = "database X kind " + std::to_string(kind) +
                       "\ntable BIG\n  column NAME text 8\n  column PAD text 992\n";
    Names big_expected, small_expected;
    for (int i = 1; i <= 9; ++i) {
      text += "  row R" + std::to_string(i) + " | pad\n";
      big_expected.push_back("R" + std::to_string(i));
    }
    text += "end\ntable SMALL\n  column NAME text 8\n";
    for (int i = 1; i <= 700; ++i) {
      std::string n = "S" + std::to_string(i);
      text += (i % 7 == 0 ? "  deleted " : "  row ") + n + "\n";
      if (i % 7 != 0) small_expected.push_back(n);
    }
    text += "end\n";
    std::string name = "WIN" + std::to_string(kind);
    DbHandle* db = open_built(text, name.c_str(), kind);
    ASSERT_NE(db, nullptr);
    for (const char* clause : {static_cast<const char*>(nullptr), kEveryName}) {
      int16_t end = 0;
      EXPECT_EQ(names(db, "BIG", "NAME", &end, clause), big_expected);
      EXPECT_EQ(end, kStatusEndOfData);
      EXPECT_EQ(names(db, "SMALL", "NAME", &end, clause), small_expected);
      EXPECT_EQ(end, kStatusEndOfData);
    }

    // A cursor put back to the first row walks the whole table again, as often as asked.
    TableCursor* cursor = Vqopentable(db, "SMALL");
    ASSERT_NE(cursor, nullptr);
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE(pass);
      size_t count = 0;
      while (Vqnextrow(cursor) != nullptr) ++count;
      EXPECT_EQ(status(), kStatusEndOfData);
      EXPECT_EQ(count, small_expected.size());
      cursor->next = cursor->table->first_row;
    }
    Vqclosetable(cursor);
  }
}

// A kind-1 table of rows of varying length (NOTE texts) over several 64 KB windows: rows straddle
// the windows' ends and the last window is short. Every live row comes out once, in chain order,
// with the bytes File 2 holds for it and its columns inside the buffer, also after the walk jumps
// back (a small window) and goes on (large ones again), and when the file places the rows in
// reverse so that every step jumps.
TEST_F(CursorRows, RowsOverLargeWindows) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reverse" : "in order");
    std::string text = "database X kind 1\ntable LOG\n  column NAME text 8\n  column BODY note\n";
    Names expected;
    for (int i = 1; i <= 1500; ++i) {
      std::string name = "L" + std::to_string(i);
      text += (i % 9 == 0 ? "  deleted " : "  row ") + name + " | \"" +
              std::string(static_cast<size_t>(i * 37 % 301), 'a' + i % 26) + "\"\n";
      if (i % 9 != 0) expected.push_back(name);
    }
    if (reverse) text += "  placement reverse\n";
    text += "end\n";
    std::string name = reverse ? "BIGR" : "BIG";
    DbHandle* db = open_built(text, name.c_str());
    ASSERT_NE(db, nullptr);
    std::vector<uint8_t> file2 = read_bytes(file(name.c_str(), 2, 1));
    ASSERT_GT(file2.size(), 3u * 65536u);

    for (const char* clause : {static_cast<const char*>(nullptr), kEveryName}) {
    SCOPED_TRACE(clause != nullptr ? clause : "no clause");
    TableCursor* cursor = Vqopentable(db, "LOG");
    ASSERT_NE(cursor, nullptr);
    if (clause != nullptr) {
      ASSERT_EQ(Vqwhere(cursor, clause), 1);
    }
    const char* buffer = reinterpret_cast<const char*>(cursor->buffer);
    Names seen;
    std::vector<int32_t> positions;
    int32_t jump_back = 0;
    for (int guard = 0; guard < 5000; ++guard) {
      const char* row = Vqnextrow(cursor);
      if (row == nullptr) break;
      const int32_t pos = cursor->current;
      positions.push_back(pos);
      seen.push_back(text_of(db, "LOG", "NAME", row, cursor->row_bytes));
      ASSERT_GT(pos, 0);
      ASSERT_LE(static_cast<size_t>(pos - 1 + kRowHeaderBytes + cursor->row_bytes), file2.size());
      EXPECT_EQ(get_le16(&file2[static_cast<size_t>(pos - 1 + 8)]), cursor->row_bytes);
      EXPECT_EQ(std::memcmp(row, &file2[static_cast<size_t>(pos - 1 + kRowHeaderBytes)],
                            static_cast<size_t>(cursor->row_bytes)), 0) << seen.back();
      EXPECT_GE(row, buffer);
      EXPECT_LE(row + cursor->row_bytes, buffer + cursor->buffer_size);
      if (seen.size() == 1000 && jump_back == 0) {
        jump_back = positions[100];   // back to the 101st row, then on to the end again
        cursor->next = jump_back;
      }
    }
    EXPECT_EQ(status(), kStatusEndOfData);
    Names wanted(expected.begin(), expected.begin() + 1000);
    wanted.insert(wanted.end(), expected.begin() + 100, expected.end());
    EXPECT_EQ(seen, wanted);
    EXPECT_EQ(Vqclosetable(cursor), 1);
    }
  }
}

// In multi-user mode a reader holding a large window is at a distance from the end of File 2;
// rows another process appends meanwhile are seen when the walk gets there, because a window
// that reaches the recorded end makes the header be read again.
TEST_F(CursorRows, MultiUserReaderSeesRowsAppendedWhileItReads) {
  lib_settings.multi_user = 1;
  std::string text = "database X kind 1\ntable CUST\n  column NAME text 8\n  column PAD text 92\n";
  Names expected;
  for (int i = 1; i <= 2000; ++i) {
    text += "  row C" + std::to_string(i) + " | pad\n";
    expected.push_back("C" + std::to_string(i));
  }
  text += "end\n";
  DbHandle* db = open_built(text, "GROW");
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->locking_active, 1);
  TableCursor* cursor = Vqopentable(db, "CUST");
  ASSERT_NE(cursor, nullptr);
  Names seen;
  for (int i = 0; i < 100; ++i) {
    const char* row = Vqnextrow(cursor);
    ASSERT_NE(row, nullptr);
    seen.push_back(text_of(db, "CUST", "NAME", row, cursor->row_bytes));
  }

  // Another process appends a row after the last one and records the new end in File 1.
  std::vector<uint8_t> file2 = read_bytes(file("GROW", 2, 1));
  std::vector<int32_t> rows = chain_positions(file2, find_table(db, "CUST")->first_row);
  ASSERT_EQ(rows.size(), 2000u);
  int32_t at = static_cast<int32_t>(file2.size()) + 1;
  std::vector<uint8_t> appended(10 + 100, ' ');
  put_le32(appended.data(), 0);
  put_le32(appended.data() + 4, rows.back());
  put_le16(appended.data() + 8, 100);
  std::memcpy(appended.data() + 10, "NEWROW  ", 8);
  put_le32(&file2[static_cast<size_t>(rows.back() - 1)], at);
  file2.insert(file2.end(), appended.begin(), appended.end());
  write_bytes(file("GROW", 2, 1), file2);
  std::vector<uint8_t> file1 = read_bytes(file("GROW", 1, 1));
  put_le32(&file1[42], static_cast<int32_t>(file2.size()));
  write_bytes(file("GROW", 1, 1), file1);

  while (const char* row = Vqnextrow(cursor)) seen.push_back(text_of(db, "CUST", "NAME", row, cursor->row_bytes));
  EXPECT_EQ(status(), kStatusEndOfData);
  expected.push_back("NEWROW");
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(db->file2_end, static_cast<int32_t>(file2.size()));
  EXPECT_EQ(Vqclosetable(cursor), 1);
}

TEST_F(CursorRows, MultiUserReaderSeesRowsAppendedByAnotherProcess) {
  lib_settings.multi_user = 1;
  DbHandle* db = open_built(std::string("database X kind 1") + kCustomers, "SHARED");
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->locking_active, 1);
  std::vector<uint8_t> file2 = read_bytes(file("SHARED", 2, 1));
  std::vector<int32_t> rows = chain_positions(file2, find_table(db, "CUST")->first_row);
  ASSERT_EQ(rows.size(), 6u);
  ASSERT_EQ(db->file2_end, static_cast<int32_t>(file2.size()));

  // Another process appends a row after ZETA and records the new end in File 1's header.
  int32_t at = static_cast<int32_t>(file2.size()) + 1;
  uint8_t appended[22] = {};
  put_le32(appended, 0);
  put_le32(appended + 4, rows[5]);
  put_le16(appended + 8, 12);
  std::memcpy(appended + 10, "ETA     ", 8);
  put_le32(&file2[rows[5] - 1], at);
  file2.insert(file2.end(), appended, appended + sizeof appended);
  write_bytes(file("SHARED", 2, 1), file2);
  std::vector<uint8_t> file1 = read_bytes(file("SHARED", 1, 1));
  put_le32(&file1[42], static_cast<int32_t>(file2.size()));
  write_bytes(file("SHARED", 1, 1), file1);

  int16_t end = 0;
  EXPECT_EQ(names(db, "CUST", "NAME", &end), (Names{"ALPHA", "BETA", "DELTA", "ZETA", "ETA"}));
  EXPECT_EQ(end, kStatusEndOfData);
  EXPECT_EQ(db->file2_end, static_cast<int32_t>(file2.size()));
}

TEST_F(CursorRows, FetchCopiesNoteRowsOfTheirOwnLength) {
  const std::string notes[] = {"", "x", "hello", std::string(300, 'n'), "odd-length note"};
  std::string text = "database X kind 1\ntable MEMO\n  column NAME text 8\n  column BODY note\n";
  for (size_t i = 0; i < std::size(notes); ++i)
    text += "  row M" + std::to_string(i) + " | \"" + notes[i] + "\"\n";
  text += "end\n";
  DbHandle* db = open_built(text, "NOTE");
  ASSERT_NE(db, nullptr);
  TableCursor* cursor = Vqopentable(db, "MEMO");
  ASSERT_NE(cursor, nullptr);
  const ColumnDef* body = find_column(db, "BODY", "MEMO");
  ASSERT_NE(body, nullptr);
  for (const std::string& note : notes) {
    SCOPED_TRACE(note.size());
    std::vector<char> dest(5000, '\x7e');
    ASSERT_EQ(Vqfetch(cursor, dest.data()), 1);
    int row_bytes = cursor->row_bytes;
    EXPECT_GE(row_bytes, 12 + static_cast<int>(note.size()));
    EXPECT_EQ(dest[row_bytes], '\x7e');  // nothing copied past the row
    int length = -1;
    const uint8_t* at = locate_value(reinterpret_cast<const uint8_t*>(dest.data()), row_bytes,
                                     body, &length);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), static_cast<size_t>(length)), note);
  }
  char dest[8];
  EXPECT_EQ(Vqfetch(cursor, dest), 0);
  EXPECT_EQ(status(), kStatusEndOfData);
  Vqclosetable(cursor);
}

TEST_F(CursorRows, SeveralCursorsOnOneTableWalkIndependently) {
  DbHandle* db = open_built(std::string("database X kind 1") + kCustomers, "MULTI");
  ASSERT_NE(db, nullptr);
  TableCursor* a = Vqopentable(db, "CUST");
  TableCursor* b = Vqopentable(db, "cust");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(find_table(db, "CUST")->open_cursors, 2);
  auto next_name = [&](TableCursor* c) {
    const char* row = Vqnextrow(c);
    return row == nullptr ? std::string("<end>") : text_of(db, "CUST", "NAME", row, c->row_bytes);
  };
  EXPECT_EQ(next_name(a), "ALPHA");
  EXPECT_EQ(next_name(a), "BETA");
  EXPECT_EQ(next_name(b), "ALPHA");
  EXPECT_EQ(next_name(a), "DELTA");
  EXPECT_EQ(Vqclosetable(a), 1);
  EXPECT_EQ(next_name(b), "BETA");
  EXPECT_EQ(next_name(b), "DELTA");
  EXPECT_EQ(next_name(b), "ZETA");
  EXPECT_EQ(next_name(b), "<end>");
  EXPECT_EQ(Vqclosetable(b), 1);
  EXPECT_EQ(db->cursors, nullptr);
}

TEST_F(CursorRows, ChangesHeldByOneCursorReachAnotherAndAreWrittenAtClose) {
  DbHandle* db = open_built(std::string("database X kind 1") + kCustomers, "SYNC");
  ASSERT_NE(db, nullptr);
  TableCursor* writer = Vqopentable(db, "CUST");
  ASSERT_NE(writer, nullptr);
  char* row = const_cast<char*>(Vqnextrow(writer));  // ALPHA
  ASSERT_NE(row, nullptr);
  std::memcpy(row, "CHANGED ", 8);
  writer->changed_start = writer->current + kRowHeaderBytes;
  writer->changed_count = 8;

  EXPECT_EQ(names(db, "CUST", "NAME").front(), "CHANGED");  // another cursor sees the change
  EXPECT_EQ(Vqclosetable(writer), 1);
  EXPECT_EQ(db->changed, 1);
  EXPECT_EQ(names(db, "CUST", "NAME").front(), "CHANGED");
  std::vector<uint8_t> file2 = read_bytes(file("SYNC", 2, 1));
  EXPECT_NE(std::string(file2.begin(), file2.end()).find("CHANGED "), std::string::npos);
}

TEST_F(CursorRows, BadRowAddressKeepsTheChangesOfTheBuffer) {
  // A cursor holding unwritten changes meets an address that names no row: the scan ends with
  // a read error, but the buffer still belongs to its block or window and is written at close.
  struct Case {
    int kind;
    int32_t address;
  };
  const Case kCases[] = {{1, -5}, {2, 0x00010000 /* block 0 */}, {2, (767 << 16) | 1 /* word past the block */}};
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.address));
    std::string name = "KEEP" + std::to_string(++n);
    DbHandle* db =
        open_built("database X kind " + std::to_string(c.kind) + kCustomers, name.c_str(), c.kind);
    ASSERT_NE(db, nullptr);
    TableCursor* writer = Vqopentable(db, "CUST");
    ASSERT_NE(writer, nullptr);
    char* row = const_cast<char*>(Vqnextrow(writer));  // ALPHA
    ASSERT_NE(row, nullptr);
    std::memcpy(row, "CHANGED ", 8);
    writer->changed_start = c.kind == 1 ? writer->current + kRowHeaderBytes : 1;
    writer->changed_count = 8;
    writer->next = c.address;
    EXPECT_EQ(Vqnextrow(writer), nullptr);
    EXPECT_EQ(status(), kStatusReadError);
    EXPECT_EQ(Vqclosetable(writer), 1);
    std::vector<uint8_t> file2 = read_bytes(file(name.c_str(), 2, c.kind));
    EXPECT_NE(std::string(file2.begin(), file2.end()).find("CHANGED "), std::string::npos);
  }
}

TEST_F(CursorRows, ReadOnlyDatabaseKeepsChangesUnwritten) {
  ASSERT_TRUE(build(std::string("database X kind 1") + kCustomers, "RO"));
  DbHandle* db = open_database(base("RO").c_str(), 1, kOpenModeReadOnly);
  ASSERT_NE(db, nullptr);
  TableCursor* writer = Vqopentable(db, "CUST");
  ASSERT_NE(writer, nullptr);
  char* row = const_cast<char*>(Vqnextrow(writer));
  ASSERT_NE(row, nullptr);
  std::memcpy(row, "CHANGED ", 8);
  writer->changed_start = writer->current + kRowHeaderBytes;
  writer->changed_count = 8;
  write_refused = 0;
  EXPECT_EQ(Vqclosetable(writer), 1);
  EXPECT_EQ(write_refused, 1);
  std::vector<uint8_t> file2 = read_bytes(file("RO", 2, 1));
  EXPECT_EQ(std::string(file2.begin(), file2.end()).find("CHANGED "), std::string::npos);
}

TEST_F(CursorRows, StatusesOfFailures) {
  DbHandle* db = open_built(
      "database X kind 1\nowner BOSS\ntable OPEN\n  column NAME text 8\n  row A\nend\n"
      "table SECRET\n  read_password READER\n  modify_password WRITER\n  column NAME text 8\n"
      "  row A\nend\n",
      "FAIL");
  ASSERT_NE(db, nullptr);
  Vquser(nullptr, "NOBODY");

  EXPECT_EQ(Vqopentable(nullptr, "OPEN"), nullptr);
  EXPECT_EQ(status(), kStatusInvalidDbPointer);
  EXPECT_EQ(Vqopentable(db, "NOSUCH"), nullptr);
  EXPECT_EQ(status(), kStatusTableNotFound);
  EXPECT_EQ(Vqopentable(db, nullptr), nullptr);
  EXPECT_EQ(status(), kStatusTableNotFound);
  EXPECT_EQ(Vqopentable(db, "SECRET"), nullptr);
  EXPECT_EQ(status(), kStatusNoAccess);
  // Only the first 8 characters name the table.
  TableCursor* cursor = Vqopentable(db, "OPENXXXXX");
  EXPECT_EQ(cursor, nullptr);
  cursor = Vqopentable(db, "OPEN    and more");
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(status(), kStatusOk);
  EXPECT_EQ(cursor->access_level, 1);  // no modify password on OPEN
  EXPECT_EQ(Vqclosetable(cursor), 1);
  EXPECT_EQ(status(), kStatusOk);

  // A closed, foreign or null cursor.
  EXPECT_EQ(Vqclosetable(cursor), 0);
  EXPECT_EQ(status(), kStatusInvalidTable);
  EXPECT_EQ(Vqnextrow(cursor), nullptr);
  EXPECT_EQ(status(), kStatusInvalidTable);
  char dest[16];
  EXPECT_EQ(Vqfetch(cursor, dest), 0);
  EXPECT_EQ(status(), kStatusInvalidTable);
  EXPECT_EQ(Vqclosetable(nullptr), 0);
  EXPECT_EQ(status(), kStatusInvalidTable);
  EXPECT_EQ(Vqnextrow(nullptr), nullptr);
  EXPECT_EQ(status(), kStatusInvalidTable);
  TableCursor fake{};
  EXPECT_EQ(Vqnextrow(&fake), nullptr);
  EXPECT_EQ(status(), kStatusInvalidTable);

  Vquser(nullptr, "reader");
  cursor = Vqopentable(db, "SECRET");
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->access_level, 0);
  Vqclosetable(cursor);
}

TEST_F(CursorRows, DamagedChainsEndWithReadError) {
  struct Damage {
    const char* what;
    const char* fault;
    Names before;  // rows handed out before the error (a loop: at least these, in this order)
    bool kind2;    // the damage means the same in a kind-2 database
  };
  const Damage kDamage[] = {
      {"live rows loop", "fault next CUST 6 row 1", {"ALPHA", "BETA", "DELTA", "ZETA", "ALPHA"}, true},
      {"deleted row points at itself", "fault next CUST 5 row 5", {"ALPHA", "BETA", "DELTA"}, true},
      {"first row outside File 2", "fault first_row CUST 99999", {}, true},
      {"first row negative", "fault first_row CUST -5", {}, false},
      {"next link far outside File 2", "fault next CUST 2 999999", {"ALPHA", "BETA"}, true},
  };
  int n = 0;
  for (int kind : {1, 2}) {
  for (const Damage& d : kDamage) {
    if (kind == 2 && !d.kind2) continue;
    SCOPED_TRACE(std::string(d.what) + " kind " + std::to_string(kind));
    std::string name = "DMG" + std::to_string(++n);
    DbHandle* db = open_built("database X kind " + std::to_string(kind) + kCustomers + d.fault +
                                  "\n", name.c_str(), kind);
    ASSERT_NE(db, nullptr);
    for (const char* clause : {static_cast<const char*>(nullptr), kEveryName, kNoName}) {
      SCOPED_TRACE(clause != nullptr ? clause : "no clause");
      int16_t end = 0;
      Names got = names(db, "CUST", "NAME", &end, clause);
      EXPECT_EQ(end, kStatusReadError);
      EXPECT_LT(got.size(), 1000u);
      if (clause == kNoName) {
        EXPECT_EQ(got, Names{});
        continue;
      }
      ASSERT_GE(got.size(), d.before.size());
      EXPECT_EQ(Names(got.begin(), got.begin() + static_cast<long>(d.before.size())), d.before);
    }
  }
  }
}

TEST_F(CursorRows, TruncatedRowFileEndsTheScanAtTheCutRow) {
  DbHandle* db = open_built(std::string("database X kind 1") + kCustomers, "CUT");
  ASSERT_NE(db, nullptr);
  std::vector<int32_t> rows =
      chain_positions(read_bytes(file("CUT", 2, 1)), find_table(db, "CUST")->first_row);
  ASSERT_EQ(rows.size(), 6u);
  // EPSILON (deleted, fifth in the chain) lies last in the file: cut inside its data. The
  // header still records the old end of File 2.
  std::filesystem::resize_file(file("CUT", 2, 1), static_cast<uintmax_t>(rows[4] - 1 + 12));
  for (const char* clause : {static_cast<const char*>(nullptr), kEveryName}) {
    int16_t end = 0;
    EXPECT_EQ(names(db, "CUST", "NAME", &end, clause), (Names{"ALPHA", "BETA", "DELTA"}));
    EXPECT_EQ(end, kStatusReadError);
  }
}

TEST_F(CursorRows, NoteOffsetOutsideTheRowIsNotHandedOut) {
  DbHandle* db = open_built(
      "database X kind 1\ntable MEMO\n  column NAME text 8\n  column BODY note\n"
      "  row A | first\n  row B | second\nend\nfault note MEMO 2 BODY 900 4\n",
      "BADNOTE");
  ASSERT_NE(db, nullptr);
  TableCursor* cursor = Vqopentable(db, "MEMO");
  ASSERT_NE(cursor, nullptr);
  const ColumnDef* body = find_column(db, "BODY", "MEMO");
  const char* row = Vqnextrow(cursor);
  ASSERT_NE(row, nullptr);
  int length = 0;
  EXPECT_NE(locate_value(reinterpret_cast<const uint8_t*>(row), cursor->row_bytes, body, &length),
            nullptr);
  row = Vqnextrow(cursor);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(locate_value(reinterpret_cast<const uint8_t*>(row), cursor->row_bytes, body, &length),
            nullptr);
  EXPECT_EQ(length, 0);
  Vqclosetable(cursor);
}
