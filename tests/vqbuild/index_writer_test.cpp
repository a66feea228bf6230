// tests/vqbuild/index_writer_test.cpp: indexes written into a File 3 image are read back by a
// small reader of its own (the library's search: descend through negative pointers, stop at the
// end entry or the first key >= the search key, give up at depth 5) at depths 1 to 3, for both
// kinds and every indexable type; duplicate chains with deleted slots; the root's bookkeeping;
// the self-pointing fault; refused requests.
#include "tools/vqbuild/index_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace dblib;

namespace {

// ---- The reader: plain byte decoding, independent of the writer ----

uint32_t u32_at(const std::vector<uint8_t>& img, size_t pos) {
  // Each byte is widened to 32 unsigned bits before the shift; a plain byte would become a signed
  // int, and shifting it by 24 could reach the sign bit. The caller must make sure that four bytes
  // are there.
  return static_cast<uint32_t>(img[pos]) | static_cast<uint32_t>(img[pos + 1]) << 8 |
         static_cast<uint32_t>(img[pos + 2]) << 16 | static_cast<uint32_t>(img[pos + 3]) << 24;
}

// One 12-byte index entry. A negative pointer leads to a child page and a positive one is a row
// address; chain is the position of the first duplicate slot, or 0 when the key has no chain.
struct Entry { uint32_t key; int32_t pointer; int32_t chain; };

// Pages count from 1, and the whole page must lie inside the image: 1024 bytes hold pages 1 and 2,
// and page 3 is refused. The two decoders below rely on this check and make none themselves.
bool page_exists(const std::vector<uint8_t>& img, int32_t page) {
  return page >= 1 && static_cast<size_t>(page) * 512 <= img.size();
}

Entry entry_at(const std::vector<uint8_t>& img, int32_t page, int i) {
  // Entry 3 of page 2 is at 512 + 36 = 548. A page has room for 42 entries, 504 bytes, which is
  // why the loops stop at 42.
  size_t pos = static_cast<size_t>(page - 1) * 512 + static_cast<size_t>(i) * 12;
  return {u32_at(img, pos), static_cast<int32_t>(u32_at(img, pos + 4)),
          static_cast<int32_t>(u32_at(img, pos + 8))};
}

struct Search {
  bool reached = false;  // an entry was reached
  Entry entry{};
  // Starts at -1 because the search raises it on arriving at a page, which makes the root depth 0.
  int depth = -1;
  int32_t root_end_pointer = 0, root_end_chain = 0;
};

// Walks from the root to an entry that is not a child pointer. A missing page, a page without a
// stopping entry or too many levels leave reached false. Reaching an entry does not mean the key
// was found: it may be a larger key or the end entry, so lookup() compares again.
Search index_search(const std::vector<uint8_t>& img, int kind, int type, int32_t root,
                    uint32_t key) {
  const uint32_t end = kind == 2 ? 0x444E452Au : 0x7FFFFFFFu;
  Search s;
  int32_t page = root;
  for (;;) {
    // Pages at depths 0 to 4 are read, five in all. This limit is also what ends the search when a
    // page points to itself.
    if (++s.depth == 5 || !page_exists(img, page)) return s;
    int i = 0;
    // The root's end entry carries the index's bookkeeping, so it is picked up on the way even
    // when the search stops at an earlier entry.
    if (s.depth == 0) {
      while (i < 42 && entry_at(img, page, i).key != end) ++i;
      if (i == 42) return s;
      s.root_end_pointer = entry_at(img, page, i).pointer;
      s.root_end_chain = entry_at(img, page, i).chain;
    }
    for (i = 0; i < 42; ++i) {
      Entry e = entry_at(img, page, i);
      // The end marker is tested by equality first, since under the ordering of the column's type
      // it need not be larger than every key.
      if (e.key == end || compare_keys(e.key, key, type) >= 0) break;
    }
    if (i == 42) return s;
    Entry e = entry_at(img, page, i);
    if (e.pointer < 0) {
      // A separator is the largest key below its child, so the first one not less than the search
      // key leads to the right page. A pointer of -7 means page 7.
      page = -e.pointer;
      continue;
    }
    s.reached = true;
    s.entry = e;
    return s;
  }
}

// Live rows of the chain from position pos (deleted slots skipped); stops after 100000 slots.
std::vector<int32_t> walk_chain(const std::vector<uint8_t>& img, int kind, int32_t pos) {
  std::vector<int32_t> rows;
  // The guard ends the walk if links form a loop; a regular chain ends at position 0.
  for (int guard = 0; pos != 0 && guard < 100000; ++guard) {
    // A chain position packs page and slot. In kind 1, 6 * 256 + 14 is page 6, slot 13 counted
    // from 0; in kind 2 the same slot is 6 * 65536 + 53, as (53 - 1) / 4 = 13.
    int32_t page = kind == 2 ? pos >> 16 : pos >> 8;
    int slot = kind == 2 ? ((pos & 0xFFFF) - 1) / 4 : (pos & 0xFF) - 1;
    // A chain page holds 64 slots of 8 bytes, link first and row address second. A position
    // outside that range ends the walk with the rows found so far.
    if (!page_exists(img, page) || slot < 0 || slot > 63) break;
    size_t at = static_cast<size_t>(page - 1) * 512 + static_cast<size_t>(slot) * 8;
    pos = static_cast<int32_t>(u32_at(img, at));
    int32_t row = static_cast<int32_t>(u32_at(img, at + 4));
    if (row > 0) rows.push_back(row);
  }
  return rows;
}

// The rows the index gives for a key: none when the entry reached has another key.
std::vector<int32_t> lookup(const std::vector<uint8_t>& img, int kind, int type, int32_t root,
                            uint32_t key) {
  Search s = index_search(img, kind, type, root, key);
  if (!s.reached || compare_keys(s.entry.key, key, type) != 0) return {};
  // The chain goes first because, for a key with duplicates, the pointer field names just one of
  // the rows.
  if (s.entry.chain > 0) return walk_chain(img, kind, s.entry.chain);
  if (s.entry.pointer > 0) return {s.entry.pointer};
  return {};
}

// ---- Fixtures ----

// Rows with their value bytes kept alive beside the references handed to the writer.
struct RowSet {
  std::vector<std::vector<uint8_t>> values;
  std::vector<int32_t> addresses;
  void add(std::vector<uint8_t> value, int32_t address) {
    values.push_back(std::move(value));
    addresses.push_back(address);
  }
  // The references point into this set's value bytes, so the set must outlive the request and its
  // values must not change meanwhile. An empty value may give a null pointer with length 0.
  std::vector<IndexRowRef> refs() const {
    std::vector<IndexRowRef> r;
    for (size_t i = 0; i < values.size(); ++i)
      r.push_back({values[i].data(), static_cast<int32_t>(values[i].size()), addresses[i]});
    return r;
  }
};

std::vector<uint8_t> le32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// Copies the value in the host's own byte order, unlike le32(), which fixes the order itself.
template <typename T>
std::vector<uint8_t> raw(T v) {
  std::vector<uint8_t> b(sizeof v);
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}

std::vector<uint8_t> text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The i-th value of a column type: distinct keys for distinct i, negative numbers included so
// that float order and integer order differ, texts with bytes above 0x7F.
std::vector<uint8_t> nth_value(int type, int i) {
  // Signs alternate and sizes grow: 5, -42, 79, -116 for i = 0 to 3. No two values of i give the
  // same number.
  int v = (i % 2 == 0 ? 1 : -1) * (i * 37 + 5);
  switch (type) {
    case 2: return raw(static_cast<float>(v) / 4.0f);
    case 3: {
      // 7919 shares no factor with 1000, so the number part does not repeat for i below 1000: i =
      // 0 gives N0 with the accented ending and i = 1 gives N919x. Different texts can still end
      // up with the same key.
      std::string s = "N" + std::to_string(i * 7919 % 1000) + (i % 3 == 0 ? "\xE9t\xE9" : "x");
      return text(s);
    }
    case 6: {
      // The second group takes the sign of the first and cycles through 0, 1 and 2, so i = 1 gives
      // the groups -42, -1, 0, 0. The first group fits 16 bits up to i = 885.
      int16_t w1 = static_cast<int16_t>(v < 0 ? -(i % 3) : i % 3);
      std::vector<uint8_t> groups = raw(static_cast<int16_t>(v));
      for (int16_t w : {w1, int16_t{0}, int16_t{0}}) {
        std::vector<uint8_t> b = raw(w);
        groups.insert(groups.end(), b.begin(), b.end());
      }
      return groups;
    }
    case 7: return raw(static_cast<double>(v) * 1.0e10);
    default: return le32(static_cast<uint32_t>(v));
  }
}

// The request is a copy, so the rows put into it do not reach the caller's request, which can be
// used again. A failure is recorded with the writer's own error text and 0 is returned.
int32_t build(std::vector<uint8_t>* img, IndexRequest request, const RowSet& rows,
              IndexLayout* layout = nullptr) {
  request.rows = rows.refs();
  std::string error;
  int32_t root = write_index(img, request, &error, layout);
  EXPECT_NE(root, 0) << error;
  return root;
}

// Every key of the row set gives exactly its live rows in input order; keys near them that no
// row has give nothing.
void expect_index_answers(const std::vector<uint8_t>& img, const IndexRequest& request, int32_t root,
                          const RowSet& rows) {
  std::vector<uint32_t> keys;
  for (const auto& v : rows.values)
    keys.push_back(make_index_key(request.kind, v.data(), static_cast<int>(v.size()), request.type,
                                  request.column_length));
  std::set<uint32_t> probed;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!probed.insert(keys[i]).second) continue;
    std::vector<int32_t> expected;
    // The expected rows are gathered by comparing every pair of keys, without the index. Rows of
    // different values that share a key belong together, and rows with address 0 or below are left
    // out.
    for (size_t j = 0; j < keys.size(); ++j)
      if (compare_keys(keys[j], keys[i], request.type) == 0 && rows.addresses[j] > 0)
        expected.push_back(rows.addresses[j]);
    SCOPED_TRACE("key " + std::to_string(keys[i]));
    EXPECT_EQ(lookup(img, request.kind, request.type, root, keys[i]), expected);
  }
  std::vector<uint32_t> absent = {0x80000000u, 0x7FFFFFFEu, 0u};
  for (uint32_t k : keys) {
    // The neighbours of each key are the likeliest to be taken for it. The arithmetic is unsigned,
    // so 0 - 1 simply wraps to 0xFFFFFFFF.
    absent.push_back(k + 1);
    absent.push_back(k - 1);
  }
  for (uint32_t a : absent) {
    // The end marker is no usable absent key: it can match the root's end entry, whose bookkeeping
    // would then be read as rows.
    bool present = a == index_end_marker(request.kind);
    for (uint32_t k : keys) present = present || compare_keys(a, k, request.type) == 0;
    if (present) continue;
    SCOPED_TRACE("absent key " + std::to_string(a));
    EXPECT_TRUE(lookup(img, request.kind, request.type, root, a).empty());
  }
}

// ---- Tests ----

TEST(IndexWriter, FindsEveryKeyAtDepthsOneToThree) {
  // One entry on each page is the end entry, so a page takes per_page - 1 keys. With 3 per page, 8
  // keys need 4 leaves, 2 pages above them and a root, which is depth 3; with 42 per page, 100
  // keys need 3 leaves and a root, depth 2.
  struct TreeCase { int kind; int type; int column_length; int keys; int per_page; int depth; };
  const TreeCase cases[] = {
      {1, 1, 4, 30, 42, 1},  {1, 1, 4, 100, 42, 2}, {1, 1, 4, 4, 3, 2},   {1, 1, 4, 8, 3, 3},
      {1, 3, 8, 8, 3, 3},    {1, 2, 4, 7, 3, 3},    {1, 4, 4, 9, 4, 2},   {1, 5, 4, 4, 3, 2},
      {1, 6, 8, 8, 3, 3},    {1, 7, 8, 8, 3, 3},    {2, 1, 4, 8, 3, 3},   {2, 3, 8, 8, 3, 3},
      {2, 2, 4, 30, 42, 1},  {2, 7, 8, 60, 42, 2},  {2, 6, 8, 4, 3, 2},   {1, 3, 8, 900, 42, 2},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " type " + std::to_string(c.type) + " keys " +
                 std::to_string(c.keys) + " per page " + std::to_string(c.per_page));
    RowSet rows;
    int32_t address = 1000;
    for (int i = 0; i < c.keys; ++i) {
      rows.add(nth_value(c.type, i), address++);
      // The two conditions overlap, so keys get different mixtures: i = 1 has a live row and a
      // deleted slot, i = 3 two live rows, and i = 9 two live rows and a deleted slot.
      if (i % 3 == 0) rows.add(nth_value(c.type, i), address++);  // a duplicate
      if (i % 4 == 1) rows.add(nth_value(c.type, i), 0);           // a deleted slot
    }
    IndexRequest request;
    request.kind = c.kind;
    request.type = c.type;
    request.column_length = c.column_length;
    request.options.entries_per_page = c.per_page;
    std::vector<uint8_t> img(512, 0xEE);  // one page of something else first
    IndexLayout layout;
    int32_t root = build(&img, request, rows, &layout);
    // Page 1 was already there, so the root is the first page added. Pointers numbered from the
    // start of the index instead of the image would fail here.
    EXPECT_EQ(root, 2);
    if (c.keys <= 30 || c.type != 3) {
      EXPECT_EQ(layout.depth, c.depth);  // (many texts: some share keys)
    }
    EXPECT_EQ(img.size(), static_cast<size_t>(layout.last_page) * 512);
    expect_index_answers(img, request, root, rows);
  }
}

// Eight keys at two per page make 4 leaves, 2 middle pages and a root, so pages 1 to 7 are tree
// pages and page 8 is the chain page.
TEST(IndexWriter, PagesAreOrderedAndEndWithTheEndEntry) {
  RowSet rows;
  for (int i = 0; i < 8; ++i) rows.add(nth_value(2, i), 10 + i);
  IndexRequest request;
  request.type = 2;
  request.options.entries_per_page = 3;
  std::vector<uint8_t> img;
  IndexLayout layout;
  int32_t root = build(&img, request, rows, &layout);
  ASSERT_EQ(layout.depth, 3);
  int32_t first_chain_page = layout.last_page;  // no duplicates: only the spare chain page
  for (int32_t page = root; page < first_chain_page; ++page) {
    SCOPED_TRACE(page);
    int n = 0;
    while (n < 42 && entry_at(img, page, n).key != kIndexEndKind1) ++n;
    ASSERT_LT(n, 3);  // at most two entries before the end entry
    // Strictly rising order also means that a key has no second entry on the same page.
    for (int i = 1; i < n; ++i)
      EXPECT_LT(compare_keys(entry_at(img, page, i - 1).key, entry_at(img, page, i).key, 2), 0);
    Entry end = entry_at(img, page, n);
    if (page == root) {
      EXPECT_EQ(end.pointer, 1);
      // The end entry of the root records the next free chain slot. Nothing is chained here, so it
      // is the first slot of page 8: 8 * 256 + 1 = 2049.
      EXPECT_EQ(end.chain, first_chain_page * 256 + 1);
    } else {
      EXPECT_EQ(end.pointer, 0);
      EXPECT_EQ(end.chain, 0);
    }
  }
  // The root's last separator covers the largest key.
  float largest = -1e30f;
  for (const auto& v : rows.values) {
    float f;
    std::memcpy(&f, v.data(), 4);
    largest = std::max(largest, f);
  }
  // The root has two children, so entry 1 is its last separator. If it were below the largest key,
  // 227 / 4 = 56.75, a search for that key would stop at the end entry and miss its row.
  Entry last = entry_at(img, root, 1);
  float separator;
  std::memcpy(&separator, &last.key, 4);
  EXPECT_EQ(separator, largest);
}

TEST(IndexWriter, DuplicateChainsWithDeletedSlots) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    RowSet rows;
    rows.add(le32(5), 0);     // key 5: deleted, live, deleted, live
    rows.add(le32(5), 501);
    rows.add(le32(7), 700);   // key 7: one live row and one deleted slot
    rows.add(le32(5), -3);
    rows.add(le32(9), -1);    // key 9: only deleted slots
    rows.add(le32(5), 502);
    rows.add(le32(7), 0);
    rows.add(le32(11), 1100);  // key 11: a single row, no chain
    // The slots before these take 7 places, so 57 of the 70 rows fill the first page of 64 and 13
    // go on the second. Reading all 70 back proves that links cross pages.
    for (int i = 0; i < 70; ++i) rows.add(le32(13), 2000 + i);  // a chain over two pages
    IndexRequest request;
    request.kind = kind;
    request.type = 1;
    std::vector<uint8_t> img;
    IndexLayout layout;
    int32_t root = build(&img, request, rows, &layout);
    // The indexes are places in the order of the add() calls above: 0 is key 5, 2 is key 7, 4 is
    // key 9, 7 is key 11 and 8 is the first row of key 13. Adding a row in between shifts them.
    uint32_t k5 = make_index_key(kind, rows.values[0].data(), 4, 1, 4);
    uint32_t k7 = make_index_key(kind, rows.values[2].data(), 4, 1, 4);
    uint32_t k9 = make_index_key(kind, rows.values[4].data(), 4, 1, 4);
    uint32_t k11 = make_index_key(kind, rows.values[7].data(), 4, 1, 4);
    uint32_t k13 = make_index_key(kind, rows.values[8].data(), 4, 1, 4);
    EXPECT_EQ(lookup(img, kind, 1, root, k5), (std::vector<int32_t>{501, 502}));
    EXPECT_EQ(lookup(img, kind, 1, root, k7), (std::vector<int32_t>{700}));
    EXPECT_TRUE(lookup(img, kind, 1, root, k9).empty());
    EXPECT_EQ(lookup(img, kind, 1, root, k11), (std::vector<int32_t>{1100}));
    EXPECT_EQ(lookup(img, kind, 1, root, k13).size(), 70u);
    // A key with nothing but deleted slots still has its entry, and the chain alone tells that no
    // live row is left.
    Search s9 = index_search(img, kind, 1, root, k9);
    ASSERT_TRUE(s9.reached);
    EXPECT_EQ(s9.entry.pointer, 0);  // never a negative row address in the pointer field
    EXPECT_GT(s9.entry.chain, 0);
    Search s5 = index_search(img, kind, 1, root, k5);
    // The pointer names the first live row, although the first slot of this chain is a deleted
    // one.
    EXPECT_EQ(s5.entry.pointer, 501);
    EXPECT_EQ(index_search(img, kind, 1, root, k11).entry.chain, 0);
    // 4 + 2 + 1 + 70 slots: the next free one is slot 14 of the second chain page.
    EXPECT_EQ(layout.chain_slots, 77);
    int32_t second_chain_page = layout.last_page;
    int32_t next_free = kind == 2 ? second_chain_page * 65536 + 13 * 4 + 1
                                  : second_chain_page * 256 + 14;
    EXPECT_EQ(s5.root_end_pointer, 1);
    EXPECT_EQ(s5.root_end_chain, next_free);
    EXPECT_EQ(layout.next_free_chain, next_free);
  }
}

// Different texts can give one key, through the twin pairs or through letter case and trailing
// blanks. The writer must then chain their rows under one entry, because two entries with equal
// keys would hide the second from a search.
TEST(IndexWriter, TextsSharingAKeyShareAnEntry) {
  struct TwinCase { int kind; const char* a; const char* b; };
  const TwinCase cases[] = {{1, kKind1KeyTwinA, kKind1KeyTwinB},
                            {2, kKind2KeyTwinA, kKind2KeyTwinB},
                            {1, "smith", "SMITH   "},
                            {2, "Smith ", "sMITH"}};
  for (const TwinCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    RowSet rows;
    rows.add(text(c.a), 31);
    rows.add(text("OTHER"), 40);
    rows.add(text(c.b), 32);
    rows.add(text(""), 50);  // an empty value and blanks: the empty text
    rows.add(text("  "), 51);
    IndexRequest request;
    request.kind = c.kind;
    request.type = 3;
    request.column_length = 40;
    std::vector<uint8_t> img;
    IndexLayout layout;
    int32_t root = build(&img, request, rows, &layout);
    // Five rows make three entries: the pair, OTHER, and the two blank texts together.
    EXPECT_EQ(layout.leaf_entries, 3);
    uint32_t key = make_index_key(c.kind, c.b, static_cast<int>(std::strlen(c.b)), 3, 40);
    // Asking with the second text gives the first text's row as well; the index by itself cannot
    // tell them apart.
    EXPECT_EQ(lookup(img, c.kind, 3, root, key), (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(lookup(img, c.kind, 3, root, 0), (std::vector<int32_t>{50, 51}));
  }
}

TEST(IndexWriter, EmptyIndexIsAFreshIndex) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    // Three full pages and 100 bytes of a fourth: padding completes page 4, the root becomes page
    // 5 and the chain page is 6.
    std::vector<uint8_t> img(3 * 512 + 100, 0x55);  // a partial last page is padded
    IndexRequest request;
    request.kind = kind;
    request.type = 3;
    request.column_length = 10;
    IndexLayout layout;
    int32_t root = build(&img, request, RowSet{}, &layout);
    EXPECT_EQ(root, 5);
    ASSERT_EQ(img.size(), 6u * 512);
    EXPECT_EQ(img[3 * 512 + 99], 0x55);
    EXPECT_EQ(img[3 * 512 + 100], 0);
    Entry end = entry_at(img, 5, 0);
    EXPECT_EQ(end.key, index_end_marker(kind));
    EXPECT_EQ(end.pointer, 1);
    EXPECT_EQ(end.chain, kind == 2 ? 6 * 65536 + 1 : 6 * 256 + 1);
    // Page 5 starts at byte 4 * 512. Past its 12-byte end entry, the rest of the root and the
    // whole chain page must be zero.
    for (size_t i = 12; i < 2 * 512; ++i) ASSERT_EQ(img[4 * 512 + i], 0) << i;
    EXPECT_TRUE(lookup(img, kind, 3, root, 0x00434241).empty());
  }
}

// The fault makes the root's first entry lead back to the root. It is tried with a root that holds
// all the keys and with one above other pages.
TEST(IndexWriter, SelfPointingRootStopsTheSearch) {
  RowSet rows;
  for (int i = 0; i < 8; ++i) rows.add(le32(static_cast<uint32_t>(i * 10)), 100 + i);
  for (int per_page : {42, 3}) {
    SCOPED_TRACE(per_page);
    IndexRequest request;
    request.type = 1;
    request.options.entries_per_page = per_page;
    request.options.fault_self_pointer = true;
    std::vector<uint8_t> img;
    int32_t root = build(&img, request, rows);
    EXPECT_EQ(entry_at(img, root, 0).pointer, -root);
    // Key 0 is the smallest in the set, so the search stops at entry 0, the faulty one, on every
    // visit and runs into the depth limit.
    Search s = index_search(img, 1, 1, root, 0);
    EXPECT_FALSE(s.reached);
    EXPECT_EQ(s.depth, 5);
  }
}

TEST(IndexWriter, SameRequestSameBytes) {
  RowSet rows;
  // Fifty rows over 20 values give each value two or three rows, so the comparison covers chains
  // as well as pages.
  for (int i = 0; i < 50; ++i) rows.add(nth_value(3, i % 20), 7 + i);
  IndexRequest request;
  request.type = 3;
  request.column_length = 8;
  request.options.entries_per_page = 5;
  std::vector<uint8_t> a, b;
  build(&a, request, rows);
  build(&b, request, rows);
  EXPECT_EQ(a, b);
}

// Each case spoils one setting of an otherwise acceptable request. A refusal must come before
// anything is added to the image, and it must leave an error text.
TEST(IndexWriter, RefusedRequestsLeaveTheImageAlone) {
  uint8_t value[4] = {1, 0, 0, 0};
  struct BadCase {
    const char* what; int kind; int type; int column_length; int per_page; const uint8_t* v; int len;
  };
  const BadCase cases[] = {
      {"kind 3", 3, 1, 4, 42, value, 4},
      {"kind 0", 0, 1, 4, 42, value, 4},
      {"type 0", 1, 0, 4, 42, value, 4},
      {"type 9", 1, 9, 4, 42, value, 4},
      {"column length -1", 1, 3, -1, 42, value, 4},
      {"column length 32768", 1, 3, 32768, 42, value, 4},
      {"2 entries per page", 1, 1, 4, 2, value, 4},
      {"43 entries per page", 1, 1, 4, 43, value, 4},
      {"no value bytes", 1, 1, 4, 42, nullptr, 4},
      {"negative value length", 1, 3, 4, 42, value, -1},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    IndexRequest request;
    request.kind = c.kind;
    request.type = c.type;
    request.column_length = c.column_length;
    request.options.entries_per_page = c.per_page;
    request.rows = {{c.v, c.len, 1}};
    std::vector<uint8_t> img(512, 9);
    std::string error;
    EXPECT_EQ(write_index(&img, request, &error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(img, std::vector<uint8_t>(512, 9));
  }
  IndexRequest request;
  request.type = 1;
  // Neither a missing image nor a missing place for the error text may be written through.
  EXPECT_EQ(write_index(nullptr, request, nullptr), 0);

  // Two keys per page: 32 keys make 5 levels, the most a search descends; 33 make 6.
  for (int keys : {32, 33}) {
    SCOPED_TRACE(keys);
    RowSet rows;
    for (int i = 0; i < keys; ++i) rows.add(le32(static_cast<uint32_t>(i)), i + 1);
    request.options.entries_per_page = 3;
    request.rows = rows.refs();
    std::vector<uint8_t> img;
    IndexLayout layout;
    std::string error;
    int32_t root = write_index(&img, request, &error, &layout);
    if (keys == 32) {
      EXPECT_EQ(layout.depth, 5);
      // The largest key sits at the far end of the deepest tree allowed, so this lookup uses all
      // five levels.
      EXPECT_EQ(lookup(img, 1, 1, root, 31), (std::vector<int32_t>{32}));
    } else {
      EXPECT_EQ(root, 0);
      // The depth must be known before the first page is appended; otherwise a refused index would
      // leave pages behind.
      EXPECT_TRUE(img.empty());
    }
  }
}

}  // namespace
