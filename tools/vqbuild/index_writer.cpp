// tools/vqbuild/index_writer.cpp: lays out one column index (tree pages, duplicate chains, root
// bookkeeping) and appends it to File 3. The page layout is described in index_writer.h.
// The keys come sorted from IndexKeys and are read three times: the first pass counts the keys'
// groups (distinct keys) and chain slots and keeps the last key of every leaf page, from which
// the pages above the leaves are made; the second writes the leaves, the third the chain pages.
// Everything that can refuse the index is decided after the first pass, before a byte is written.
#include "tools/vqbuild/index_writer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "tools/vqbuild/interruption.h"

using namespace dblib;

namespace {

constexpr int kColumnLengthMax = 32767;
constexpr size_t kInterruptEvery = 65536;  // keys between looks for a deferred signal

bool fail(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
  return false;
}

bool check_key_column(const IndexedColumn& key_column, std::string* error) {
  if (key_column.kind != 1 && key_column.kind != 2) return fail(error, "index: database kind must be 1 or 2");
  int type = std::abs(key_column.type);
  if (type < 1 || type > 8) return fail(error, "index: column type must be 1 to 8");
  int per_page = key_column.options.entries_per_page;
  if (per_page < 3 || per_page > kIndexEntriesPerPage)
    return fail(error, "index: entries per page must be 3 to 42");
  if (key_column.column_length < 0 || key_column.column_length > kColumnLengthMax)
    return fail(error, "index: column length must be 0 to 32767");
  return true;
}

// The highest page number whose chain slots all have a representable chain position.
int32_t last_addressable_page(int kind) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  return kind == 2 ? (kMax - (4 * (kChainSlotsPerPage - 1) + 1)) / 65536
                   : (kMax - kChainSlotsPerPage) / 256;
}

// One distinct key: its entries are consecutive in the sorted keys.
struct KeyGroup {
  uint32_t key = 0;          // the key of the group's first entry
  size_t count = 0;
  int32_t first_live_row = 0;  // 0 when every row of the group is a deleted slot
  bool single_live = false;    // exactly one row, live: no chain
};

// Reads the sorted keys group by group.
class GroupReader {
 public:
  explicit GroupReader(IndexKeys* keys) : keys_(keys) {
    keys_->rewind();
    have_ = keys_->next(&ahead_);
  }
  // The next group; false at the end.
  bool next(KeyGroup* g) {
    if (!have_) return false;
    *g = KeyGroup();
    g->key = ahead_.key;
    const uint64_t order = sort_order(ahead_.key, keys_->type());
    int live = 0;
    while (have_ && sort_order(ahead_.key, keys_->type()) == order) {
      if (ahead_.row_address > 0 && live++ == 0) g->first_live_row = ahead_.row_address;
      ++g->count;
      if (++read_ % kInterruptEvery == 0) fail_if_interrupted();
      have_ = keys_->next(&ahead_);
    }
    g->single_live = live == 1 && g->count == 1;
    return true;
  }

 private:
  IndexKeys* keys_;
  KeyEntry ahead_{};
  bool have_ = false;
  size_t read_ = 0;
};

// Pages appended one after the other, each written when the next one starts.
class PageOut {
 public:
  explicit PageOut(OutputFile* file) : file_(file), page_(kIndexPageBytes, 0) {}
  uint8_t* page() { return page_.data(); }
  void emit() {
    file_->append(page_.data(), page_.size());
    std::fill(page_.begin(), page_.end(), 0);
  }

 private:
  OutputFile* file_;
  std::vector<uint8_t> page_;
};

}  // namespace

uint32_t row_index_key(const IndexedColumn& key_column, const uint8_t* value, int32_t value_len) {
  if (value_len > 0) return make_index_key(key_column.kind, value, value_len, key_column.type, key_column.column_length);
  // The key functions take a length of 0 to mean a full stored value: an empty one is padded.
  const int abs_type = std::abs(key_column.type);
  std::vector<uint8_t> empty(static_cast<size_t>(std::max(8, key_column.column_length)),
                             (abs_type == 3 || abs_type == 8) ? ' ' : 0);
  return make_index_key(key_column.kind, empty.data(), static_cast<int>(empty.size()), key_column.type, key_column.column_length);
}

int32_t write_index_pages(OutputFile* file3, const IndexedColumn& key_column, IndexKeys* keys, std::string* error,
                          IndexLayout* layout) {
  if (file3 == nullptr) {
    fail(error, "index: no File 3 image");
    return 0;
  }
  if (!check_key_column(key_column, error)) return 0;
  const int kind = key_column.kind;
  const size_t per_page = static_cast<size_t>(key_column.options.entries_per_page - 1);  // end entry

  // Pass 1: groups, chain slots, and the last key of every leaf page.
  size_t groups = 0;
  int64_t slots_used = 0;
  std::vector<uint32_t> leaf_last_keys;
  {
    GroupReader reader(keys);
    KeyGroup g;
    while (reader.next(&g)) {
      if (!g.single_live) slots_used += static_cast<int64_t>(g.count);
      if (groups % per_page == 0) leaf_last_keys.push_back(g.key);
      else leaf_last_keys.back() = g.key;
      ++groups;
    }
  }

  // Tree shape: level 0 is the leaves; every level above holds one entry per page below it.
  std::vector<size_t> level_pages;
  size_t below = std::max<size_t>(1, (groups + per_page - 1) / per_page);
  level_pages.push_back(below);
  while (below > 1) {
    below = (below + per_page - 1) / per_page;
    level_pages.push_back(below);
  }
  const int depth = static_cast<int>(level_pages.size());
  if (depth > kIndexMaxDepth) {
    fail(error, "index: more than 5 levels (too many keys for the entries per page)");
    return 0;
  }
  int64_t tree_pages = 0;
  for (size_t n : level_pages) tree_pages += static_cast<int64_t>(n);
  // The slot after the last one used is the next free slot; its page is always written.
  const int64_t chain_pages = slots_used / kChainSlotsPerPage + 1;
  const int64_t old_pages = (static_cast<int64_t>(file3->size()) + kIndexPageBytes - 1) / kIndexPageBytes;
  const int64_t first_page = old_pages + 1;
  const int64_t last_page = old_pages + tree_pages + chain_pages;
  if (last_page > last_addressable_page(kind)) {
    fail(error, "index: File 3 too large for chain positions");
    return 0;
  }

  // Page numbers: root first, then each level below it, leaves last, then the chain pages.
  std::vector<int32_t> level_first(depth);
  int64_t next_page = first_page;
  for (int level = depth - 1; level >= 0; --level) {
    level_first[level] = static_cast<int32_t>(next_page);
    next_page += static_cast<int64_t>(level_pages[level]);
  }
  const int32_t chain_first = static_cast<int32_t>(next_page);
  const int32_t root = level_first[depth - 1];
  auto slot_position = [&](int64_t global_slot) {
    return chain_position(kind, chain_first + static_cast<int32_t>(global_slot / kChainSlotsPerPage),
                          static_cast<int>(global_slot % kChainSlotsPerPage));
  };
  const uint32_t end_marker = index_end_marker(kind);
  // Ends a page of n entries: the end entry (the root's carries the bookkeeping) and the fault.
  auto close_page = [&](uint8_t* page, int32_t page_no, size_t n) {
    IndexEntry end_entry{end_marker, 0, 0};
    if (page_no == root) end_entry = IndexEntry{end_marker, kIndexRootEndPointer, slot_position(slots_used)};
    write_index_entry(page, static_cast<int>(n), end_entry);
    if (page_no == root && key_column.options.fault_self_pointer) {
      IndexEntry first = read_index_entry(page, 0);
      first.pointer = -root;
      write_index_entry(page, 0, first);
    }
  };

  file3->append_zeros(static_cast<size_t>(old_pages) * kIndexPageBytes - file3->size());
  PageOut out(file3);

  // The levels above the leaves, from the leaves' last keys: entry = the child's largest key.
  std::vector<std::vector<IndexEntry>> upper(depth);
  for (size_t p = 0; p < leaf_last_keys.size(); ++p)
    upper[0].push_back(IndexEntry{leaf_last_keys[p], -(level_first[0] + static_cast<int32_t>(p)), 0});
  for (int level = 1; level + 1 < depth; ++level)
    for (size_t p = 0; p < level_pages[level]; ++p) {
      size_t last = std::min(upper[level - 1].size(), (p + 1) * per_page);
      if (last > p * per_page)
        upper[level].push_back(IndexEntry{upper[level - 1][last - 1].key, -(level_first[level] + static_cast<int32_t>(p)), 0});
    }
  for (int level = depth - 1; level >= 1; --level) {
    const std::vector<IndexEntry>& entries = upper[level - 1];
    for (size_t p = 0; p < level_pages[level]; ++p) {
      const size_t begin = p * per_page, end = std::min(entries.size(), begin + per_page);
      for (size_t e = begin; e < end; ++e) write_index_entry(out.page(), static_cast<int>(e - begin), entries[e]);
      close_page(out.page(), level_first[level] + static_cast<int32_t>(p), end > begin ? end - begin : 0);
      out.emit();
    }
  }

  // Pass 2: the leaves.
  {
    GroupReader reader(keys);
    KeyGroup g;
    int64_t chain_start = 0;
    size_t in_page = 0;
    int32_t page_no = level_first[0];
    while (reader.next(&g)) {
      IndexEntry entry{g.key, g.first_live_row, 0};
      if (!g.single_live) {
        entry.chain = slot_position(chain_start);
        chain_start += static_cast<int64_t>(g.count);
      }
      write_index_entry(out.page(), static_cast<int>(in_page++), entry);
      if (in_page == per_page) {
        close_page(out.page(), page_no++, in_page);
        out.emit();
        in_page = 0;
      }
    }
    if (in_page > 0 || groups == 0) {
      close_page(out.page(), page_no, in_page);
      out.emit();
    }
  }

  // Pass 3: the chains, each group's slots consecutive in chain order, then the pages up to the
  // one that holds the next free slot. A one-key look-ahead tells where a group ends.
  {
    keys->rewind();
    KeyEntry ahead{};
    bool have = keys->next(&ahead);
    int64_t slot = 0;
    int64_t pages_written = 0;
    size_t read = 0;
    while (have) {
      const uint64_t order = sort_order(ahead.key, key_column.type);
      KeyEntry entry = ahead;
      have = keys->next(&ahead);
      bool more = have && sort_order(ahead.key, key_column.type) == order;
      if (!more && entry.row_address > 0) continue;  // a single live row has no chain
      while (true) {
        const int32_t next_pos = more ? slot_position(slot + 1) : 0;
        write_chain_slot(out.page(), static_cast<int>(slot % kChainSlotsPerPage), ChainSlot{next_pos, entry.row_address});
        if (slot++ % kChainSlotsPerPage == kChainSlotsPerPage - 1) {
          out.emit();
          ++pages_written;
        }
        if (++read % kInterruptEvery == 0) fail_if_interrupted();
        if (!more) break;
        entry = ahead;
        have = keys->next(&ahead);
        more = have && sort_order(ahead.key, key_column.type) == order;
      }
    }
    for (; pages_written < chain_pages; ++pages_written) out.emit();
  }

  if (layout != nullptr) {
    layout->root_page = root;
    layout->depth = depth;
    layout->first_page = static_cast<int32_t>(first_page);
    layout->last_page = static_cast<int32_t>(last_page);
    layout->leaf_entries = static_cast<int32_t>(groups);
    layout->chain_slots = static_cast<int32_t>(slots_used);
    layout->next_free_chain = slot_position(slots_used);
  }
  return root;
}

int32_t write_index(std::vector<uint8_t>* file3, const IndexRequest& request, std::string* error,
                    IndexLayout* layout) {
  if (file3 == nullptr) {
    fail(error, "index: no File 3 image");
    return 0;
  }
  IndexedColumn key_column;
  key_column.kind = request.kind;
  key_column.type = request.type;
  key_column.column_length = request.column_length;
  key_column.options = request.options;
  if (!check_key_column(key_column, error)) return 0;
  for (const IndexRowRef& row : request.rows) {
    if (row.value_len < 0) return fail(error, "index: a row has a negative value length"), 0;
    if (row.value == nullptr && row.value_len != 0) return fail(error, "index: a row has no value bytes"), 0;
  }
  IndexKeys keys(request.type, request.rows.size(), "");
  for (const IndexRowRef& row : request.rows) keys.add(row_index_key(key_column, row.value, row.value_len), row.row_address);
  OutputFile image;
  image.open_memory("File 3");
  image.bytes().swap(*file3);
  const int32_t root = write_index_pages(&image, key_column, &keys, error, layout);
  image.bytes().swap(*file3);
  return root;
}
