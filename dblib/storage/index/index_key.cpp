// dblib/storage/index/index_key.cpp: index keys, key order, and the encoding of index entries, chain
// slots and chain positions. The rules and the byte layout are in index_key.h; every read and
// write of index pages is here.
#include "dblib/storage/index/index_key.h"

#include <cmath>
#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/types.h"

namespace dblib {

namespace {

constexpr int kValueBytesMax = 8;  // widest fixed-width stored value (DOLLAR, DOUBLE)

// Copies the value's fixed-width bytes into out[8], zero-padding a value shorter than its width.
void load_fixed(const void* value, int value_len, int width, uint8_t* out) {
  std::memset(out, 0, kValueBytesMax);
  int n = (value_len > 0 && value_len < width) ? value_len : width;
  if (value != nullptr) std::memcpy(out, value, static_cast<size_t>(n));
}

// Characters a text key covers: the column length, or the value length when it is shorter and
// known; trailing blanks are not counted.
int text_key_length(const uint8_t* text, int value_len, int column_len) {
  int n = column_len;
  if (value_len >= 1 && value_len < n) n = value_len;
  if (n < 0 || text == nullptr) n = 0;
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

uint8_t fold_upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

// Lowers a key that would read as the end marker of its kind.
uint32_t avoid_end_marker(uint32_t key, uint32_t end_marker) {
  return key == end_marker ? key - 1 : key;
}

uint32_t byte_sum_hash(const uint8_t* bytes, int n) {
  uint8_t acc[4] = {0, 0, 0, 0};
  for (int i = 0; i < n; ++i) acc[i % 4] = static_cast<uint8_t>(acc[i % 4] + fold_upper(bytes[i]));
  return get_le_u32(acc);
}

float key_float(uint32_t key) {
  float f;
  std::memcpy(&f, &key, sizeof f);
  return f;
}

// Float keys in numeric order; NaN patterns (which no comparison of floats can order) after all
// numbers, among themselves by their bits, so that sorting is safe and only a NaN key with the
// very same bits compares equal to one (the kind-1 end marker is such a pattern).
int compare_float_keys(uint32_t a, uint32_t b) {
  float x = key_float(a), y = key_float(b);
  bool x_nan = std::isnan(x), y_nan = std::isnan(y);
  if (x_nan && y_nan) return a < b ? -1 : (a > b ? 1 : 0);
  if (x_nan || y_nan) return x_nan ? 1 : -1;
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

uint32_t hash_text_key(const void* value, int value_len, int column_len) {
  const uint8_t* text = static_cast<const uint8_t*>(value);
  int n = text_key_length(text, value_len, column_len);
  uint8_t acc[4] = {0, 0, 0, 0};
  for (int i = 0; i < n; ++i) {
    int k = i < 4 ? i : 2 + (i % 2);
    acc[k] = static_cast<uint8_t>(acc[k] + fold_upper(text[i]));
  }
  return avoid_end_marker(get_le_u32(acc), kIndexEndKind1);
}

uint32_t make_key(const void* value, int value_len, int type, int column_len) {
  type = abs_type(type);
  if (type < 1 || type > 8) return 0;
  uint8_t bytes[kValueBytesMax];
  load_fixed(value, value_len, 4, bytes);  // the null test looks at the first 4 bytes only
  if (get_le_u32(bytes) == kIndexEndKind1) return kIndexNullKey;
  switch (type) {
    case 1: case 2: case 4: case 5:
      return get_le_u32(bytes);
    case 3:
      return hash_text_key(value, value_len, column_len);
    case 6: {
      load_fixed(value, value_len, 8, bytes);
      double amount = 0;
      for (int w = 3; w >= 0; --w) {
        int16_t group = static_cast<int16_t>(bytes[2 * w] | bytes[2 * w + 1] << 8);
        amount = amount * 10000.0 + group;
      }
      float f = static_cast<float>(amount);
      uint32_t key;
      std::memcpy(&key, &f, sizeof key);
      return avoid_end_marker(key, kIndexEndKind1);
    }
    case 7:
      load_fixed(value, value_len, 8, bytes);
      return avoid_end_marker(get_le_u32(bytes + 4), kIndexEndKind1);
    default:
      return 0;
  }
}

uint32_t make_key_kind2(const void* value, int value_len, int type, int column_len) {
  type = abs_type(type);
  uint8_t fixed[kValueBytesMax];
  load_fixed(value, value_len, 4, fixed);  // the null test looks at the first 4 bytes only
  if (get_le_u32(fixed) == kIndexEndKind1) return kIndexEndKind1;
  const uint8_t* bytes = static_cast<const uint8_t*>(value);
  int n;
  if (type == 3) {
    n = text_key_length(bytes, value_len, column_len);
  } else if (type == 8) {
    n = text_key_length(bytes, value_len, 4);
  } else {
    load_fixed(value, value_len, value_bytes(type), fixed);
    bytes = fixed;
    n = value_bytes(type);  // zero padding adds nothing to the sums
  }
  return avoid_end_marker(byte_sum_hash(bytes, n), kIndexEndKind2);
}

uint32_t make_index_key(int kind, const void* value, int value_len, int type, int column_len) {
  return kind == 2 ? make_key_kind2(value, value_len, type, column_len)
                   : make_key(value, value_len, type, column_len);
}

int compare_keys(uint32_t a, uint32_t b, int type) {
  switch (abs_type(type)) {
    case 1: case 4: case 5: case 7: {
      int32_t x = static_cast<int32_t>(a), y = static_cast<int32_t>(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: case 6:
      return compare_float_keys(a, b);
    case 3: case 8:
      for (int i = 0; i < 4; ++i) {
        int8_t x = static_cast<int8_t>(a >> (8 * i)), y = static_cast<int8_t>(b >> (8 * i));
        if (x != y) return x < y ? -1 : 1;
      }
      return 0;
    default:
      return -1;
  }
}

uint32_t index_end_marker(int kind) { return kind == 2 ? kIndexEndKind2 : kIndexEndKind1; }

IndexEntry read_index_entry(const uint8_t* page, int entry_no) {
  const uint8_t* p = page + entry_no * kIndexEntryBytes;
  return IndexEntry{get_le_u32(p), static_cast<int32_t>(get_le_u32(p + 4)),
                    static_cast<int32_t>(get_le_u32(p + 8))};
}

void write_index_entry(uint8_t* page, int entry_no, const IndexEntry& entry) {
  uint8_t* p = page + entry_no * kIndexEntryBytes;
  put_le32(p, entry.key);
  put_le32(p + 4, static_cast<uint32_t>(entry.pointer));
  put_le32(p + 8, static_cast<uint32_t>(entry.chain));
}

int find_end_entry(const uint8_t* page, int kind) {
  uint32_t end = index_end_marker(kind);
  for (int i = 0; i < kIndexEntriesPerPage; ++i)
    if (get_le_u32(page + i * kIndexEntryBytes) == end) return i;
  return -1;
}

ChainSlot read_chain_slot(const uint8_t* page, int slot_index) {
  const uint8_t* p = page + slot_index * kChainSlotBytes;
  return ChainSlot{static_cast<int32_t>(get_le_u32(p)), static_cast<int32_t>(get_le_u32(p + 4))};
}

void write_chain_slot(uint8_t* page, int slot_index, const ChainSlot& slot) {
  uint8_t* p = page + slot_index * kChainSlotBytes;
  put_le32(p, static_cast<uint32_t>(slot.next));
  put_le32(p + 4, static_cast<uint32_t>(slot.row_address));
}

int32_t chain_position(int kind, int32_t page_no, int slot_index) {
  if (kind == 2) return page_no * 65536 + (4 * slot_index + 1);
  return page_no * 256 + (slot_index + 1);
}

bool split_chain_position(int kind, int32_t position, int32_t* page_no, int* slot_index) {
  if (position <= 0) return false;
  int32_t page;
  int slot;
  if (kind == 2) {
    page = position >> 16;
    int word_offset = position & 0xFFFF;
    if (word_offset < 1) return false;
    slot = (word_offset - 1) / 4;
  } else {
    page = position >> 8;
    slot = (position & 0xFF) - 1;
  }
  if (page < 1 || slot < 0 || slot >= kChainSlotsPerPage) return false;
  *page_no = page;
  *slot_index = slot;
  return true;
}

}  // namespace dblib
