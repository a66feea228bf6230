// tools/vqbuild/index_writer.cpp: lays out one column index (tree pages, duplicate chains, root
// bookkeeping) and appends it to a File 3 image. The page layout is described in index_writer.h.
// Everything is computed and checked before the image is touched, so a failure changes nothing.
#include "tools/vqbuild/index_writer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace dblib;

namespace {

// One distinct key of the index: rows sorted[first .. first + count - 1] share it.
struct KeyGroup {
  uint32_t key;
  size_t first;
  size_t count;
  int32_t first_live_row;  // 0 when every row of the group is a deleted slot
  bool chained;
  int32_t chain_start;     // global chain slot index of the group's first slot
};

constexpr int kColumnLengthMax = 32767;

bool fail(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
  return false;
}

bool check_request(const IndexRequest& request, std::string* error) {
  if (request.kind != 1 && request.kind != 2) return fail(error, "index: database kind must be 1 or 2");
  int type = std::abs(request.type);
  if (type < 1 || type > 8) return fail(error, "index: column type must be 1 to 8");
  int per_page = request.options.entries_per_page;
  if (per_page < 3 || per_page > kIndexEntriesPerPage)
    return fail(error, "index: entries per page must be 3 to 42");
  if (request.column_length < 0 || request.column_length > kColumnLengthMax)
    return fail(error, "index: column length must be 0 to 32767");
  for (const IndexRowRef& row : request.rows) {
    if (row.value_len < 0) return fail(error, "index: a row has a negative value length");
    if (row.value == nullptr && row.value_len != 0)
      return fail(error, "index: a row has no value bytes");
  }
  return true;
}

// The highest page number whose chain slots all have a representable chain position.
int32_t last_addressable_page(int kind) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  return kind == 2 ? (kMax - (4 * (kChainSlotsPerPage - 1) + 1)) / 65536
                   : (kMax - kChainSlotsPerPage) / 256;
}

}  // namespace

int32_t write_index(std::vector<uint8_t>* file3, const IndexRequest& request, std::string* error,
                    IndexLayout* layout) {
  if (file3 == nullptr) {
    fail(error, "index: no File 3 image");
    return 0;
  }
  if (!check_request(request, error)) return 0;
  const int kind = request.kind;
  const int type = request.type;
  const size_t per_page = static_cast<size_t>(request.options.entries_per_page - 1);  // end entry

  // Keys, then rows in ascending key order; rows of one key keep their input order.
  const size_t n_rows = request.rows.size();
  // An empty value reads as blanks (TEXT, NOTE) or zero bytes; the key functions take a length
  // of 0 to mean a full stored value, so they get a padded one.
  const int abs_type = std::abs(type);
  std::vector<uint8_t> empty_value(static_cast<size_t>(std::max(8, request.column_length)),
                                   (abs_type == 3 || abs_type == 8) ? ' ' : 0);
  std::vector<uint32_t> keys(n_rows);
  for (size_t i = 0; i < n_rows; ++i) {
    const IndexRowRef& row = request.rows[i];
    if (row.value_len == 0)
      keys[i] = make_index_key(kind, empty_value.data(), static_cast<int>(empty_value.size()),
                               type, request.column_length);
    else
      keys[i] = make_index_key(kind, row.value, row.value_len, type, request.column_length);
  }
  std::vector<size_t> sorted(n_rows);
  for (size_t i = 0; i < n_rows; ++i) sorted[i] = i;
  std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
    return compare_keys(keys[a], keys[b], type) < 0;
  });

  std::vector<KeyGroup> groups;
  int64_t slots_used = 0;
  for (size_t i = 0; i < n_rows;) {
    KeyGroup g{keys[sorted[i]], i, 0, 0, false, 0};
    int live = 0;
    while (i + g.count < n_rows && compare_keys(keys[sorted[i + g.count]], g.key, type) == 0) {
      int32_t row = request.rows[sorted[i + g.count]].row_address;
      if (row > 0 && live++ == 0) g.first_live_row = row;
      ++g.count;
    }
    g.chained = !(live == 1 && g.count == 1);
    if (g.chained) {
      g.chain_start = static_cast<int32_t>(slots_used);
      slots_used += static_cast<int64_t>(g.count);
    }
    groups.push_back(g);
    i += g.count;
  }

  // Tree shape: level 0 is the leaves; every level above holds one entry per page below it.
  std::vector<size_t> level_pages;
  size_t below = std::max<size_t>(1, (groups.size() + per_page - 1) / per_page);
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

  const int64_t old_pages = (static_cast<int64_t>(file3->size()) + kIndexPageBytes - 1) /
                            kIndexPageBytes;
  const int64_t first_page = old_pages + 1;
  const int64_t last_page = old_pages + tree_pages + chain_pages;
  if (last_page > last_addressable_page(kind)) {
    fail(error, "index: File 3 too large for chain positions");
    return 0;
  }

  // Page numbers: root first, then each level below it, leaves last, then the chain pages.
  std::vector<int32_t> level_first(depth);
  int64_t next = first_page;
  for (int level = depth - 1; level >= 0; --level) {
    level_first[level] = static_cast<int32_t>(next);
    next += static_cast<int64_t>(level_pages[level]);
  }
  const int32_t chain_first = static_cast<int32_t>(next);
  const int32_t root = level_first[depth - 1];
  auto slot_position = [&](int64_t global_slot) {
    return chain_position(kind, chain_first + static_cast<int32_t>(global_slot / kChainSlotsPerPage),
                          static_cast<int>(global_slot % kChainSlotsPerPage));
  };

  std::vector<uint8_t> pages(static_cast<size_t>(tree_pages + chain_pages) * kIndexPageBytes, 0);
  auto page_bytes = [&](int32_t page_no) {
    return pages.data() + static_cast<size_t>(page_no - first_page) * kIndexPageBytes;
  };
  const uint32_t end_marker = index_end_marker(kind);

  // Duplicate chains: each group's slots are consecutive, in input order.
  for (const KeyGroup& g : groups) {
    if (!g.chained) continue;
    for (size_t k = 0; k < g.count; ++k) {
      int64_t slot = g.chain_start + static_cast<int64_t>(k);
      int32_t next_pos = (k + 1 < g.count) ? slot_position(slot + 1) : 0;
      write_chain_slot(page_bytes(chain_first + static_cast<int32_t>(slot / kChainSlotsPerPage)),
                       static_cast<int>(slot % kChainSlotsPerPage),
                       ChainSlot{next_pos, request.rows[sorted[g.first + k]].row_address});
    }
  }

  // Leaves, then each level above from the largest keys of the pages below.
  std::vector<IndexEntry> entries;
  entries.reserve(groups.size());
  for (const KeyGroup& g : groups) {
    if (g.chained)
      entries.push_back(IndexEntry{g.key, g.first_live_row, slot_position(g.chain_start)});
    else
      entries.push_back(IndexEntry{g.key, g.first_live_row, 0});
  }
  for (int level = 0; level < depth; ++level) {
    std::vector<IndexEntry> parents;
    for (size_t p = 0; p < level_pages[level]; ++p) {
      int32_t page_no = level_first[level] + static_cast<int32_t>(p);
      uint8_t* page = page_bytes(page_no);
      size_t begin = p * per_page;
      size_t end = std::min(entries.size(), begin + per_page);
      for (size_t e = begin; e < end; ++e)
        write_index_entry(page, static_cast<int>(e - begin), entries[e]);
      IndexEntry end_entry{end_marker, 0, 0};
      if (page_no == root) end_entry = IndexEntry{end_marker, kIndexRootEndPointer,
                                                  slot_position(slots_used)};
      write_index_entry(page, static_cast<int>(end - begin), end_entry);
      if (end > begin) parents.push_back(IndexEntry{entries[end - 1].key, -page_no, 0});
    }
    entries.swap(parents);
  }
  if (request.options.fault_self_pointer) {
    IndexEntry first = read_index_entry(page_bytes(root), 0);
    first.pointer = -root;
    write_index_entry(page_bytes(root), 0, first);
  }

  file3->resize(static_cast<size_t>(old_pages) * kIndexPageBytes, 0);
  file3->insert(file3->end(), pages.begin(), pages.end());
  if (layout != nullptr) {
    layout->root_page = root;
    layout->depth = depth;
    layout->first_page = static_cast<int32_t>(first_page);
    layout->last_page = static_cast<int32_t>(last_page);
    layout->leaf_entries = static_cast<int32_t>(groups.size());
    layout->chain_slots = static_cast<int32_t>(slots_used);
    layout->next_free_chain = slot_position(slots_used);
  }
  return root;
}
