// dblib/storage/index/index_key.h: column index keys and the byte layout of index and chain pages.
// One definition shared by the library's index reader and the database builder's index writer.
//
// Keys are 4 bytes, held here as the little-endian 32-bit value of those bytes (so the key
// "Null" is the bytes 'N' 'u' 'l' 'l', value 0x6C6C754E).
//
// Kind-1 keys (make_key):
//   null value (first 32 bits 0x7FFFFFFF)   the four characters "Null"
//   INTEGER, REAL, DATE, TIME               the value's 4 bytes unchanged
//   TEXT                                    hash_text_key()
//   DOLLAR                                  the 32-bit float ((w3*10000 + w2)*10000 + w1)*10000 + w0
//                                           of the four signed 16-bit groups (w0 first)
//   DOUBLE                                  bytes 4-7 of the value (its high half)
//   NOTE and any other type                 0
// Kind-2 keys (make_key_kind2): a null value is used as is; any other value is a byte-sum hash:
// byte i (a-z folded to A-Z) is added modulo 256 to accumulator i mod 4. TEXT hashes its
// characters without trailing blanks (length rule of hash_text_key); NOTE hashes at most its first
// 4 characters the same way; other types hash their stored width.
// Guarantees:
//   1. No key function reads more than value_len bytes of the value when value_len > 0 (a shorter
//      fixed-width value reads as if padded with zero bytes); value_len <= 0 means the value holds
//      its full stored width (TEXT: column_len characters, and never fewer than 4 bytes).
//   2. No key made by make_key / make_key_kind2 equals the end marker of its kind: a key that would
//      is lowered by 1 (the text hash 0x7FFFFFFF becomes 0x7FFFFFFE; so does a DOUBLE whose high
//      half is 0x7FFFFFFF; a kind-2 hash equal to "*END" becomes ")END").
//   3. compare_keys() is a total order for every type 1-8, so keys can be sorted safely: REAL and
//      DOLLAR keys that are NaN patterns sort after every number, among themselves by their bits
//      (so no key but 0x7FFFFFFF itself compares equal to the kind-1 end marker).
//
// IndexPage: 512 bytes, 42 IndexEntry records of 12 bytes from byte 0 (bytes 504-511 unused).
// Entries in use are in ascending key order; the last one is the end entry (key = end marker).
// IndexEntry, little-endian:
//   0  4 bytes  key
//   4  int32    pointer: negative = minus the child page holding keys up to this key;
//                        positive = address of the row with this key
//   8  int32    chain: 0 = no duplicate chain, else the chain position of the first chain slot
// The root's end entry holds the bookkeeping: pointer 1, chain = the next free chain position.
// Chain page: 64 chain slots of 8 bytes: int32 next chain position (0 = end), int32 row address
// (0 or negative = deleted slot, skipped).
// Chain position: kind 1 page * 256 + slot (slot 1-64); kind 2 page * 65536 + word offset, where
// word offset = 4 * slot_index + 1 (one-based 16-bit words) and slot_index = (offset - 1) / 4.
#ifndef VESPRA_DBLIB_STORAGE_INDEX_INDEX_KEY_H
#define VESPRA_DBLIB_STORAGE_INDEX_INDEX_KEY_H

#include <cstdint>

namespace dblib {

constexpr int kIndexPageBytes = 512;
constexpr int kIndexEntryBytes = 12;
constexpr int kIndexEntriesPerPage = 42;
constexpr int kChainSlotBytes = 8;
constexpr int kChainSlotsPerPage = 64;
constexpr int kIndexMaxDepth = 5;  // levels a search descends, the root included
static_assert(kIndexEntriesPerPage * kIndexEntryBytes <= kIndexPageBytes);
static_assert(kChainSlotsPerPage * kChainSlotBytes == kIndexPageBytes);

constexpr uint32_t kIndexEndKind1 = 0x7FFFFFFF;  // end marker of kind-1 pages
constexpr uint32_t kIndexEndKind2 = 0x444E452A;  // "*END": 2A 45 4E 44
constexpr uint32_t kIndexNullKey = 0x6C6C754E;   // "Null": kind-1 key of a null value
constexpr int32_t kIndexRootEndPointer = 1;      // pointer field of the root's end entry

// Different texts that share a key (a key only narrows the rows; the WHERE test decides).
constexpr const char* kKind1KeyTwinA = "STONE";  // 3rd and 5th characters share an accumulator
constexpr const char* kKind1KeyTwinB = "STENO";
constexpr const char* kKind2KeyTwinA = "TONES";  // 1st and 5th characters share an accumulator
constexpr const char* kKind2KeyTwinB = "SONET";

struct IndexEntry {
  uint32_t key;
  int32_t pointer;  // < 0: -child page; > 0: row address
  int32_t chain;    // 0 or the chain position of the first slot
};

struct ChainSlot {
  int32_t next;         // next chain position, 0 = end
  int32_t row_address;  // <= 0: deleted slot
};

// Kind-1 key of a value of the given type (a negative type code means the same type).
uint32_t make_key(const void* value, int value_len, int type, int column_len);
// Kind-1 text key: n = column_len, or value_len when 1 <= value_len < n; trailing blanks dropped;
// empty gives 0; accumulators 0,1,2,3,2,3,2,3,... get the upper-cased characters; 0x7FFFFFFF
// becomes 0x7FFFFFFE.
uint32_t hash_text_key(const void* value, int value_len, int column_len);
// Kind-2 key of a value.
uint32_t make_key_kind2(const void* value, int value_len, int type, int column_len);
// make_key for kind 1, make_key_kind2 for kind 2 (any other kind: kind 1).
uint32_t make_index_key(int kind, const void* value, int value_len, int type, int column_len);
// -1, 0, 1. Types 1, 4, 5, 7: signed 32-bit; 2, 6: 32-bit float; 3, 8: the 4 bytes in order as
// signed characters; a type outside 1-8 (after the absolute value) gives -1.
int compare_keys(uint32_t a, uint32_t b, int type);
// kIndexEndKind2 for kind 2, else kIndexEndKind1.
uint32_t index_end_marker(int kind);

// Entry entry_no (0-41) of a 512-byte index page.
IndexEntry read_index_entry(const uint8_t* page, int entry_no);
void write_index_entry(uint8_t* page, int entry_no, const IndexEntry& entry);
// The number of the first entry whose key is the end marker of the kind, or -1 when none of the 42.
int find_end_entry(const uint8_t* page, int kind);
// Slot slot_index (0-63) of a 512-byte chain page.
ChainSlot read_chain_slot(const uint8_t* page, int slot_index);
void write_chain_slot(uint8_t* page, int slot_index, const ChainSlot& slot);

// The chain position of slot slot_index (0-63) of page page_no.
int32_t chain_position(int kind, int32_t page_no, int slot_index);
// Splits a chain position. Returns false (outputs untouched) when the position is not positive,
// names page 0, or names no slot 0-63 of its page.
bool split_chain_position(int kind, int32_t position, int32_t* page_no, int* slot_index);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_INDEX_INDEX_KEY_H
