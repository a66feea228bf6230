// dblib/storage/pages/page_store.cpp: the File 3 pages and File 2 blocks an open database keeps
// between look-ups.
// Each attached handle has a record on a short list (one per open database) with two sets of
// kept blocks of 512 bytes, one for File 3's pages and one for File 2: a directory of chunks of 64
// blocks, made as blocks arrive, each with a bit per block that says whether the block is kept.
// File 2's end, where it falls inside a block, is kept apart: the one short block (possibly
// empty) that a read found the file to end in. Memory comes from malloc, not lib_alloc(): a store
// that cannot grow keeps fewer blocks, which is no failure of the library, and lib_alloc() would
// reset the status word in the middle of a read.
// Invariants: see page_store.h; besides, a chunk exists only for an index below
// kMaxChunkIndex, at most a set's limit / kChunkBlocks chunks are made per set, and the short
// block of File 2 is never a block that the set keeps whole.
#include "dblib/storage/pages/page_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dblib/storage/files/db_files.h"
#include "platform/platform.h"

namespace dblib {

File3PageCounts file3_counts = {};

namespace {

static_assert(kStoreFile2Block == kPageBytes, "both sets keep blocks of one size");

constexpr int kChunkBlocks = 64;
constexpr int64_t kMaxChunkIndex = int64_t{1} << 16;  // blocks of a file up to 2 GB

struct Chunk {
  uint64_t present;  // bit i: the chunk's block i is kept
  uint8_t blocks[kChunkBlocks][kPageBytes];
};

// The kept blocks of one file, by block number from 1.
struct KeptBlocks {
  Chunk** chunks;        // by (block number - 1) / kChunkBlocks; null where none was made
  int64_t chunk_slots;   // entries of chunks
  int32_t chunks_made;
  int32_t max_chunks;
};

struct PageStore {
  const DbHandle* db;
  PageStore* next;
  KeptBlocks file3;
  KeptBlocks file2;
  // File 2's end as a read found it: block short_block (from 1; 0: none) holds its first
  // short_bytes bytes (0 to 511) and the file ends behind them.
  int64_t short_block;
  int32_t short_bytes;
  uint8_t short_data[kPageBytes];
};

PageStore* stores = nullptr;
PageStore* last_used = nullptr;

PageStore* store_of(const DbHandle* db) {
  if (last_used != nullptr && last_used->db == db) return last_used;
  for (PageStore* s = stores; s != nullptr; s = s->next) {
    if (s->db == db) {
      last_used = s;
      return s;
    }
  }
  return nullptr;
}

// Pages and blocks are kept only while no other process may change the files.
PageStore* keeping_store(const DbHandle* db) {
  return db->locking_active == 0 ? store_of(db) : nullptr;
}

// The chunk of block block_no (from 1); with make, one is made when none exists and room is left.
// Null when there is none.
Chunk* chunk_of(KeptBlocks* set, int64_t block_no, bool make) {
  if (block_no < 1) return nullptr;
  int64_t index = (block_no - 1) / kChunkBlocks;
  if (index < set->chunk_slots && set->chunks[index] != nullptr) return set->chunks[index];
  if (!make || index >= kMaxChunkIndex || set->chunks_made >= set->max_chunks) return nullptr;
  if (index >= set->chunk_slots) {
    int64_t slots = set->chunk_slots < 16 ? 16 : set->chunk_slots * 2;
    if (slots <= index) slots = index + 1;
    void* grown = std::realloc(set->chunks, static_cast<size_t>(slots) * sizeof(Chunk*));
    if (grown == nullptr) return nullptr;
    set->chunks = static_cast<Chunk**>(grown);
    std::memset(set->chunks + set->chunk_slots, 0,
                static_cast<size_t>(slots - set->chunk_slots) * sizeof(Chunk*));
    set->chunk_slots = slots;
  }
  Chunk* chunk = static_cast<Chunk*>(std::malloc(sizeof(Chunk)));
  if (chunk == nullptr) return nullptr;
  chunk->present = 0;
  set->chunks[index] = chunk;
  ++set->chunks_made;
  return chunk;
}

uint64_t block_bit(int64_t block_no) { return uint64_t{1} << ((block_no - 1) % kChunkBlocks); }
int64_t block_in_chunk(int64_t block_no) { return (block_no - 1) % kChunkBlocks; }

// The kept copy of block block_no, or null.
const uint8_t* kept_block(KeptBlocks* set, int64_t block_no) {
  const Chunk* chunk = chunk_of(set, block_no, false);
  if (chunk == nullptr || (chunk->present & block_bit(block_no)) == 0) return nullptr;
  return chunk->blocks[block_in_chunk(block_no)];
}

// The kept copy of block block_no to write into, or null.
uint8_t* kept_block_to_change(KeptBlocks* set, int64_t block_no) {
  Chunk* chunk = chunk_of(set, block_no, false);
  if (chunk == nullptr || (chunk->present & block_bit(block_no)) == 0) return nullptr;
  return chunk->blocks[block_in_chunk(block_no)];
}

void keep_block(KeptBlocks* set, int64_t block_no, const uint8_t* buf) {
  Chunk* chunk = chunk_of(set, block_no, true);
  if (chunk == nullptr) return;
  std::memcpy(chunk->blocks[block_in_chunk(block_no)], buf, kPageBytes);
  chunk->present |= block_bit(block_no);
}

void drop_block(KeptBlocks* set, int64_t block_no) {
  Chunk* chunk = chunk_of(set, block_no, false);
  if (chunk != nullptr) chunk->present &= ~block_bit(block_no);
}

void forget_blocks(KeptBlocks* set) {
  for (int64_t i = 0; i < set->chunk_slots; ++i)
    if (set->chunks[i] != nullptr) set->chunks[i]->present = 0;
}

void free_blocks(KeptBlocks* set) {
  for (int64_t i = 0; i < set->chunk_slots; ++i) std::free(set->chunks[i]);
  std::free(set->chunks);
}

// ---- File 2 ----------------------------------------------------------------------------------

int32_t read_file2(DbHandle* db, int64_t at, uint8_t* buf, int32_t count) {
  if (plat_seek(db->file2, at) != at) return -1;
  return plat_read(db->file2, buf, count);
}

// The piece [at, at + count) from the kept blocks first .. last (from 0): the bytes copied (fewer
// where the kept short block ends the file), or -1 when a block it needs is not kept.
int32_t kept_piece(PageStore* s, int64_t at, uint8_t* buf, int32_t count, int64_t first,
                   int64_t last) {
  for (int64_t b = first; b <= last; ++b) {
    if (b + 1 == s->short_block) break;  // the file ends in it: only blocks before need be whole
    if (kept_block(&s->file2, b + 1) == nullptr) return -1;
  }
  int32_t done = 0;
  for (int64_t b = first; b <= last; ++b) {
    int64_t block_start = b * kPageBytes;
    int64_t from = std::max(at, block_start);
    int64_t to = std::min(at + count, block_start + kPageBytes);
    if (b + 1 == s->short_block) {
      int64_t end = block_start + s->short_bytes;
      if (from < end) {
        int64_t until = std::min(to, end);
        std::memcpy(buf + done, s->short_data + (from - block_start),
                    static_cast<size_t>(until - from));
        done += static_cast<int32_t>(until - from);
      }
      return done;
    }
    std::memcpy(buf + done, kept_block(&s->file2, b + 1) + (from - block_start),
                static_cast<size_t>(to - from));
    done += static_cast<int32_t>(to - from);
  }
  return done;
}

// Keeps the got bytes read from File 2 at from (a block boundary), wanted bytes asked: every whole
// block, and, when the read stopped short at the end of the file, the block the file ends in.
void keep_piece(PageStore* s, int64_t from, const uint8_t* bytes, int32_t got, int32_t wanted) {
  int64_t block = from / kPageBytes + 1;
  int32_t whole = got / kPageBytes;
  for (int32_t i = 0; i < whole; ++i) {
    if (block + i == s->short_block) s->short_block = 0;
    keep_block(&s->file2, block + i, bytes + static_cast<size_t>(i) * kPageBytes);
  }
  if (got < wanted) {
    int64_t end_block = block + whole;
    drop_block(&s->file2, end_block);
    s->short_block = end_block;
    s->short_bytes = got - whole * kPageBytes;
    std::memcpy(s->short_data, bytes + static_cast<size_t>(whole) * kPageBytes,
                static_cast<size_t>(s->short_bytes));
  }
}

}  // namespace

void store_attach(const DbHandle* db) {
  if (db == nullptr || store_of(db) != nullptr) return;
  PageStore* s = static_cast<PageStore*>(std::calloc(1, sizeof(PageStore)));
  if (s == nullptr) return;  // this database keeps no pages
  s->db = db;
  s->file3.max_chunks = kStoreMaxPages / kChunkBlocks;
  s->file2.max_chunks = kStoreMaxFile2Blocks / kChunkBlocks;
  s->next = stores;
  stores = s;
}

void store_detach(const DbHandle* db) {
  for (PageStore** at = &stores; *at != nullptr; at = &(*at)->next) {
    PageStore* s = *at;
    if (s->db != db) continue;
    *at = s->next;
    if (last_used == s) last_used = nullptr;
    free_blocks(&s->file3);
    free_blocks(&s->file2);
    std::free(s);
    return;
  }
}

int store_read_page(DbHandle* db, int32_t page_no, uint8_t* buf) {
  PageStore* s = keeping_store(db);
  if (s != nullptr) {
    if (const uint8_t* kept = kept_block(&s->file3, page_no)) {
      std::memcpy(buf, kept, kPageBytes);
      ++file3_counts.kept_hits;
      return 1;
    }
  }
  ++file3_counts.file_reads;
  if (!read_page(db->file3, page_no, buf)) return 0;
  if (s != nullptr) keep_block(&s->file3, page_no, buf);
  return 1;
}

const uint8_t* store_kept_page(const DbHandle* db, int32_t page_no) {
  PageStore* s = keeping_store(db);
  return s != nullptr ? kept_block(&s->file3, page_no) : nullptr;
}

int store_write_page(DbHandle* db, int32_t page_no, const uint8_t* buf) {
  ++file3_counts.file_writes;
  if (!write_page(db->file3, page_no, buf)) {
    // The file may hold part of the page now: what was kept of it is no longer sure.
    if (PageStore* s = store_of(db)) drop_block(&s->file3, page_no);
    return 0;
  }
  if (PageStore* s = keeping_store(db)) keep_block(&s->file3, page_no, buf);
  return 1;
}

int32_t store_read_file2(DbHandle* db, int64_t at, uint8_t* buf, int32_t count) {
  PageStore* s = keeping_store(db);
  if (s == nullptr || at < 0 || count <= 0 || count > kStoreFile2ReadMax)
    return read_file2(db, at, buf, count);
  int64_t first = at / kPageBytes;
  int64_t last = (at + count - 1) / kPageBytes;
  int32_t kept = kept_piece(s, at, buf, count, first, last);
  if (kept >= 0) return kept;
  uint8_t blocks[kStoreFile2ReadMax + 2 * kPageBytes];
  int64_t from = first * kPageBytes;
  int32_t wanted = static_cast<int32_t>(last - first + 1) * kPageBytes;
  int32_t got = read_file2(db, from, blocks, wanted);
  if (got < 0) return -1;
  keep_piece(s, from, blocks, got, wanted);
  int64_t skip = at - from;
  if (got <= skip) return 0;
  int32_t piece = std::min<int32_t>(count, got - static_cast<int32_t>(skip));
  std::memcpy(buf, blocks + skip, static_cast<size_t>(piece));
  return piece;
}

void store_wrote_file2(const DbHandle* db, int64_t at, const uint8_t* buf, int32_t count,
                       bool written) {
  PageStore* s = store_of(db);
  if (s == nullptr || at < 0 || count <= 0) return;
  int64_t end = at + count;
  if (s->short_block != 0) {
    int64_t short_start = (s->short_block - 1) * kPageBytes;
    int64_t short_end = short_start + s->short_bytes;
    // A write past the end moves it; a failed one may have changed what it touched.
    if (end > short_end || (!written && end > short_start)) {
      s->short_block = 0;
    } else if (written && at < short_end && end > short_start) {
      int64_t from = std::max(at, short_start);
      std::memcpy(s->short_data + (from - short_start), buf + (from - at),
                  static_cast<size_t>(std::min(end, short_end) - from));
    }
  }
  for (int64_t b = at / kPageBytes; b <= (end - 1) / kPageBytes; ++b) {
    if (!written) {
      drop_block(&s->file2, b + 1);
      continue;
    }
    uint8_t* kept = kept_block_to_change(&s->file2, b + 1);
    if (kept == nullptr) continue;
    int64_t block_start = b * kPageBytes;
    int64_t from = std::max(at, block_start);
    int64_t to = std::min(end, block_start + kPageBytes);
    std::memcpy(kept + (from - block_start), buf + (from - at), static_cast<size_t>(to - from));
  }
}

void forget_stored_pages(const DbHandle* db) {
  PageStore* s = store_of(db);
  if (s == nullptr) return;
  forget_blocks(&s->file3);
  forget_blocks(&s->file2);
  s->short_block = 0;
}

}  // namespace dblib
