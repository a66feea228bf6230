// tools/vqbuild/index_writer.h: writes one complete column index into an in-memory File 3 image.
// The image holds 512-byte pages numbered from 1 (page n at byte (n - 1) * 512). write_index()
// appends the pages of the index after the last page of the image and returns its root page.
// Keys, page and slot layouts are those of dblib/storage/index/index_key.h; keys are made by
// make_index_key() and ordered by compare_keys() of the column's type.
//
// Layout of the appended pages (p = the first appended page, depth = levels of the tree):
//   p                      the root (for depth 1 it is also the only leaf)
//   then level by level    the pages below the root, left to right, leaves last
//   then                   the chain pages, 64 slots each, filled in key order
//   then, when needed      one empty chain page, so that the next free chain slot always lies
//                          in a page that exists (as a fresh index has it)
// Leaf pages: one entry per distinct key (keys that compare equal are one key; the entry keeps
// the key of the first such row in sorted order), ascending.
//   - A key with exactly one live row and no deleted slots: pointer = the row, chain = 0.
//   - Any other key: chain = position of the first slot of its duplicate chain; pointer = the
//     first live row of the chain, or 0 when every slot is deleted. The chain holds every row of
//     the key (live and deleted) in input order, in consecutive slots; the last slot's next is 0.
//     Kind 2 uses the same meaning: chain field = chain position, pointer = first live row.
// Internal pages: one entry per child, key = the largest key of the child, pointer = -child page,
// chain = 0. So the search (first entry whose key compares >= the search key, else the end entry)
// reaches the leaf of every key, and a key larger than all of them stops at an end entry.
// Every page ends with its end entry (key = end marker of the kind) right after its last entry.
// End entries of pages other than the root are 0 / 0; the root's end entry is pointer 1, chain =
// the next free chain position (the slot after the last one used). With no rows, the root holds
// only its end entry and page p + 1 is an empty chain page whose slot 1 is the next free slot.
//
// Guarantees: the same request always gives the same bytes; on failure the image is left unchanged
// and an error text says why (kind not 1 or 2, type outside 1-8, column length outside 0-32767,
// entries_per_page outside 3-42, a row with a negative value length or with a null value pointer
// and a nonzero length, a tree of more than 5 levels, which the
// library's search does not descend, a File 3 too large for chain positions).
#ifndef VESPRA_TOOLS_VQBUILD_INDEX_WRITER_H
#define VESPRA_TOOLS_VQBUILD_INDEX_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "dblib/storage/index/index_key.h"
#include "tools/vqbuild/index_keys.h"
#include "tools/vqbuild/output_file.h"

// One row of the indexed column. The value bytes are the row's stored form of the column (TEXT:
// the characters; NOTE: the text), borrowed for the duration of the call; value_len bytes are
// read, no more (an empty value reads as blanks for TEXT and NOTE, as zero bytes otherwise).
// A value is null when its first 4 bytes are FF FF FF 7F, so pass a TEXT value with its stored
// width (at least 4 bytes, even for a column declared 1 to 3 long); its key still covers only the
// column's declared length.
// row_address > 0: a live row; 0 or negative: a deleted chain slot that carries this value
// (it lands in the chain of the value's key, at its place in input order among that key's rows).
struct IndexRowRef {
  const uint8_t* value;
  int32_t value_len;
  int32_t row_address;
};

struct IndexWriteOptions {
  // Entries a page may hold, its end entry included (3-42); smaller numbers make deep trees out of
  // a few rows for tests.
  int entries_per_page = dblib::kIndexEntriesPerPage;
  // Corruption fault: the root's first entry points to the root itself (pointer = -root).
  bool fault_self_pointer = false;
};

struct IndexRequest {
  int kind = 1;           // DbKind: 1 or 2
  int type = 0;           // column type code 1-8
  int column_length = 0;  // declared length of the column
  std::vector<IndexRowRef> rows;
  IndexWriteOptions options;
};

// What write_index() wrote, for tests and the builder's own checks.
struct IndexLayout {
  int32_t root_page = 0;
  int depth = 0;                 // 1 = the root is the only leaf
  int32_t first_page = 0;        // pages first_page..last_page were appended
  int32_t last_page = 0;
  int32_t leaf_entries = 0;      // distinct keys
  int32_t chain_slots = 0;       // slots used, deleted ones included
  int32_t next_free_chain = 0;   // chain field of the root's end entry
};

// The column an index is for and how its pages are laid out.
struct IndexedColumn {
  int kind = 1;           // DbKind: 1 or 2
  int type = 0;           // column type code 1-8
  int column_length = 0;  // declared length of the column
  IndexWriteOptions options;
};

// The key write_index() gives a row's value (see IndexRowRef; an empty value reads as blanks for
// TEXT and NOTE, as zero bytes otherwise).
uint32_t row_index_key(const IndexedColumn& key_column, const uint8_t* value, int32_t value_len);

// Appends the index of the keys (gathered in chain order; IndexKeys sorts them) to *file3, in
// the layout above, reading the keys three times: to count, for the tree pages, for the chains.
// Pages are appended in page order, so a file on disk is written straight through. Returns the
// root page, or 0 with *error set and *file3 unchanged when the request or the tree's size is
// refused. Throws BuildError when a file cannot be written or the build is interrupted.
int32_t write_index_pages(OutputFile* file3, const IndexedColumn& key_column, IndexKeys* keys, std::string* error,
                          IndexLayout* layout = nullptr);

// Appends the index described by request to *file3 (first padding it with zeros to a whole number of
// pages). Returns the root page number, or 0 on failure with *error set (when error is not null)
// and *file3 unchanged. Fills *layout when it is not null.
int32_t write_index(std::vector<uint8_t>* file3, const IndexRequest& request, std::string* error,
                    IndexLayout* layout = nullptr);

#endif  // VESPRA_TOOLS_VQBUILD_INDEX_WRITER_H
