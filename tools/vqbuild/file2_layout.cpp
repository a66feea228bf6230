// tools/vqbuild/file2_layout.cpp: rows into File 2 and the chains that link them.
// The chain order of a table is always the order its rows were written; only their places in the
// file follow the table's placement (as written, reversed, or an explicit permutation) and the
// database's row layout (table by table, or round-robin over the tables). A deleted kind-2 row
// has the block part of its next link negated; the last row of a chain has no next row, so when
// it is deleted its link gets block part -1 and word offset 0, which still names no row.
#include <algorithm>
#include <cstring>

#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/file_images.h"
#include "tools/vqbuild/le_bytes.h"

namespace {

std::vector<size_t> placement_order(const TableSpec& t) {
  size_t n = t.rows.count();
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  if (t.placement_reverse) {
    std::reverse(order.begin(), order.end());
  } else if (!t.placement.empty()) {
    if (t.placement.size() != n)
      fail_at(t.placement_line, "placement of table " + t.name + " names " + std::to_string(t.placement.size()) +
                          " rows but the table has " + std::to_string(n));
    std::vector<bool> seen(n, false);
    for (size_t i = 0; i < n; ++i) {
      int r = t.placement[i];
      if (r < 1 || static_cast<size_t>(r) > n || seen[r - 1])
        fail_at(t.placement_line, "placement of table " + t.name + " is not an order of its rows 1-" + std::to_string(n));
      seen[r - 1] = true;
      order[i] = static_cast<size_t>(r - 1);
    }
  }
  return order;
}

}  // namespace

int64_t row_file_offset(int kind, int32_t address, const std::vector<uint8_t>& file2) {
  if (kind == 2) {
    int32_t block = static_cast<int16_t>(address & 0xFFFF);
    if (block < 0) block = -block;
    int32_t word = static_cast<int32_t>((static_cast<uint32_t>(address) >> 16) & 0xFFFF);
    if (block < 1 || word < 1) return -1;
    int64_t off = static_cast<int64_t>(block - 1) * kRowBlockBytes + 2 * word - 2;
    return off + 6 <= static_cast<int64_t>(file2.size()) ? off : -1;
  }
  if (address < 1 || static_cast<int64_t>(address) - 1 + kRowHeaderBytes > static_cast<int64_t>(file2.size())) return -1;
  return address - 1;
}

void lay_out_rows(DatabaseSpec* db, FileImages* images) {
  const int kind = db->kind;
  std::vector<std::vector<size_t>> orders;
  size_t total_bytes = 0;
  for (TableSpec& t : db->tables) {
    orders.push_back(placement_order(t));
    t.addresses.assign(t.rows.count(), 0);
    total_bytes += t.rows.bytes.size() + t.rows.count() * kRowHeaderBytes;
  }
  // The file order: (table, row) pairs.
  std::vector<std::pair<size_t, size_t>> sequence;
  if (db->interleaved) {
    bool more = true;
    for (size_t k = 0; more; ++k) {
      more = false;
      for (size_t ti = 0; ti < orders.size(); ++ti)
        if (k < orders[ti].size()) sequence.emplace_back(ti, orders[ti][k]), more = true;
    }
  } else {
    for (size_t ti = 0; ti < orders.size(); ++ti)
      for (size_t r : orders[ti]) sequence.emplace_back(ti, r);
  }

  std::vector<uint8_t>& f2 = images->file2.bytes();
  f2.clear();
  if (kind == 1) {
    if (total_bytes > 0x7FFFFFF0u) fail_at(0, "File 2 would pass the 32-bit byte positions");
    f2.reserve(total_bytes);
    for (auto [ti, r] : sequence) {
      TableSpec& t = db->tables[ti];
      t.addresses[r] = static_cast<int32_t>(f2.size() + 1);
      f2.resize(f2.size() + kRowHeaderBytes);
      const uint8_t* data = t.rows.bytes.data() + t.rows.start[r];
      f2.insert(f2.end(), data, data + t.rows.length[r]);
    }
    images->file2_end = static_cast<int32_t>(f2.size());
  } else {
    int32_t block = 0, word = 0;  // word: next free one-based word offset in the block
    for (auto [ti, r] : sequence) {
      TableSpec& t = db->tables[ti];
      int bytes = 6 + t.rows.length[r];
      if (block == 0 || (word - 1) * 2 + bytes > kRowBlockBytes) {
        ++block;
        if (block > 32767) fail_at(0, "File 2 would pass 32767 row blocks");
        word = 1;
        f2.resize(static_cast<size_t>(block) * kRowBlockBytes, 0);
      }
      t.addresses[r] = static_cast<int32_t>((static_cast<uint32_t>(word) << 16) | static_cast<uint32_t>(block));
      uint8_t* p = f2.data() + static_cast<size_t>(block - 1) * kRowBlockBytes + 2 * word - 2;
      put_le16(p + 4, t.rows.length[r] / 2);
      std::memcpy(p + 6, t.rows.bytes.data() + t.rows.start[r], t.rows.length[r]);
      word += bytes / 2;
    }
    images->file2_end = block;
  }

  // Chains in the order written.
  for (TableSpec& t : db->tables) {
    size_t n = t.rows.count();
    t.first_row = n > 0 ? t.addresses[0] : 0;
    t.last_row = n > 0 ? t.addresses[n - 1] : 0;
    for (size_t r = 0; r < n; ++r) {
      int32_t next = r + 1 < n ? t.addresses[r + 1] : 0;
      bool deleted = t.rows.deleted[r] != 0;
      uint8_t* p = f2.data() + row_file_offset(kind, t.addresses[r], f2);
      if (kind == 1) {
        put_le32(p, next);
        put_le32(p + 4, r > 0 ? t.addresses[r - 1] : 0);
        int len = t.rows.length[r];
        put_le16(p + 8, deleted ? -len : len);
      } else {
        if (deleted) {
          int32_t blk = next & 0xFFFF;
          uint32_t high = static_cast<uint32_t>(next) & 0xFFFF0000u;
          next = static_cast<int32_t>(high | static_cast<uint16_t>(blk == 0 ? -1 : -blk));
        }
        put_le32(p, next);
      }
    }
  }
}
