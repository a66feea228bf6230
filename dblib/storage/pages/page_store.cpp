// dblib/storage/pages/page_store.cpp: the File 3 pages an open database keeps between look-ups.
// Each attached handle has a record on a short list (one per open database): a directory of
// chunks of 64 pages, made as pages arrive, each with a bit per page that says whether the page is
// kept. Memory comes from malloc, not lib_alloc(): a store that cannot grow keeps fewer pages,
// which is no failure of the library, and lib_alloc() would reset the status word in the middle
// of a page read.
// Invariants: see page_store.h; besides, a chunk exists only for an index below
// kMaxChunkIndex, and at most kStoreMaxPages / kChunkPages chunks are made per database.
#include "dblib/storage/pages/page_store.h"

#include <cstdlib>
#include <cstring>

#include "dblib/storage/files/db_files.h"

namespace dblib {

File3PageCounts file3_counts = {};

namespace {

constexpr int kChunkPages = 64;
constexpr int32_t kMaxChunks = kStoreMaxPages / kChunkPages;
constexpr int64_t kMaxChunkIndex = int64_t{1} << 16;  // pages of a File 3 up to 2 GB

struct Chunk {
  uint64_t present;  // bit i: the chunk's page i is kept
  uint8_t pages[kChunkPages][kPageBytes];
};

struct PageStore {
  const DbHandle* db;
  PageStore* next;
  Chunk** chunks;        // by (page number - 1) / kChunkPages; null where none was made
  int64_t chunk_slots;   // entries of chunks
  int32_t chunks_made;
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

// Pages are kept only while no other process may change File 3.
PageStore* keeping_store(const DbHandle* db) {
  return db->locking_active == 0 ? store_of(db) : nullptr;
}

// The chunk of page page_no (from 1); with make, one is made when none exists and room is left.
// Null when there is none.
Chunk* chunk_of(PageStore* s, int32_t page_no, bool make) {
  if (page_no < 1) return nullptr;
  int64_t index = (static_cast<int64_t>(page_no) - 1) / kChunkPages;
  if (index < s->chunk_slots && s->chunks[index] != nullptr) return s->chunks[index];
  if (!make || index >= kMaxChunkIndex || s->chunks_made >= kMaxChunks) return nullptr;
  if (index >= s->chunk_slots) {
    int64_t slots = s->chunk_slots < 16 ? 16 : s->chunk_slots * 2;
    if (slots <= index) slots = index + 1;
    void* grown = std::realloc(s->chunks, static_cast<size_t>(slots) * sizeof(Chunk*));
    if (grown == nullptr) return nullptr;
    s->chunks = static_cast<Chunk**>(grown);
    std::memset(s->chunks + s->chunk_slots, 0,
                static_cast<size_t>(slots - s->chunk_slots) * sizeof(Chunk*));
    s->chunk_slots = slots;
  }
  Chunk* chunk = static_cast<Chunk*>(std::malloc(sizeof(Chunk)));
  if (chunk == nullptr) return nullptr;
  chunk->present = 0;
  s->chunks[index] = chunk;
  ++s->chunks_made;
  return chunk;
}

uint64_t page_bit(int32_t page_no) { return uint64_t{1} << ((page_no - 1) % kChunkPages); }
int page_in_chunk(int32_t page_no) { return (page_no - 1) % kChunkPages; }

void keep_page(PageStore* s, int32_t page_no, const uint8_t* buf) {
  Chunk* chunk = chunk_of(s, page_no, true);
  if (chunk == nullptr) return;
  std::memcpy(chunk->pages[page_in_chunk(page_no)], buf, kPageBytes);
  chunk->present |= page_bit(page_no);
}

void drop_page(PageStore* s, int32_t page_no) {
  Chunk* chunk = chunk_of(s, page_no, false);
  if (chunk != nullptr) chunk->present &= ~page_bit(page_no);
}

}  // namespace

void store_attach(const DbHandle* db) {
  if (db == nullptr || store_of(db) != nullptr) return;
  PageStore* s = static_cast<PageStore*>(std::calloc(1, sizeof(PageStore)));
  if (s == nullptr) return;  // this database keeps no pages
  s->db = db;
  s->next = stores;
  stores = s;
}

void store_detach(const DbHandle* db) {
  for (PageStore** at = &stores; *at != nullptr; at = &(*at)->next) {
    PageStore* s = *at;
    if (s->db != db) continue;
    *at = s->next;
    if (last_used == s) last_used = nullptr;
    for (int64_t i = 0; i < s->chunk_slots; ++i) std::free(s->chunks[i]);
    std::free(s->chunks);
    std::free(s);
    return;
  }
}

int store_read_page(DbHandle* db, int32_t page_no, uint8_t* buf) {
  PageStore* s = keeping_store(db);
  if (s != nullptr) {
    const Chunk* chunk = chunk_of(s, page_no, false);
    if (chunk != nullptr && (chunk->present & page_bit(page_no)) != 0) {
      std::memcpy(buf, chunk->pages[page_in_chunk(page_no)], kPageBytes);
      ++file3_counts.kept_hits;
      return 1;
    }
  }
  ++file3_counts.file_reads;
  if (!read_page(db->file3, page_no, buf)) return 0;
  if (s != nullptr) keep_page(s, page_no, buf);
  return 1;
}

int store_write_page(DbHandle* db, int32_t page_no, const uint8_t* buf) {
  ++file3_counts.file_writes;
  if (!write_page(db->file3, page_no, buf)) {
    // The file may hold part of the page now: what was kept of it is no longer sure.
    if (PageStore* s = store_of(db)) drop_page(s, page_no);
    return 0;
  }
  if (PageStore* s = keeping_store(db)) keep_page(s, page_no, buf);
  return 1;
}

void forget_stored_pages(const DbHandle* db) {
  PageStore* s = store_of(db);
  if (s == nullptr) return;
  for (int64_t i = 0; i < s->chunk_slots; ++i)
    if (s->chunks[i] != nullptr) s->chunks[i]->present = 0;
}

}  // namespace dblib
