// fuzz/deep_rows_fuzz.cpp: a sound File 1 from one of the seed databases with a damaged File 2
// and File 3, so that nearly every run opens and the row chains, NOTE blocks, index pages and
// rules behind a good dictionary meet arbitrary WHERE clauses.
// Input: one control byte, the clause text up to the first NUL, then the damage.
//   control bits 0-1  the seed database (fuzz_databases() order)
//           bits 2-3  how File 2 and File 3 are made from the damage bytes:
//                     0  taken whole: a 32-bit little-endian length of File 2, File 2, File 3 the rest
//                     1  the seed's files with patches XORed in
//                     2  the seed's files with patches written over them
//                     3  the seed's files with patches inserted
//           bit 4     rule checking on
//           bits 5-6  open mode (as kPackModeMask >> 1)
//           bit 7     multi-user setting on (kind 1 only; kind 2 refuses it)
//   A patch is: one byte (bit 0 picks File 3 over File 2), a 24-bit little-endian offset (taken
//   modulo the file's size, plus one for an insert), a length byte n and n data bytes; a patch cut
//   short by the end of the input uses what is there.
// Each table gets a cursor, the clause, and its selection read to the end with Vqnextrow and
// Vqfetch in turn; its column list is asked for as well. Everything the open made is discarded.
// Checked: nothing crashes, hangs, leaks or reads out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "dblib/base/frame.h"
#include "fuzz/fuzz_databases.h"

using namespace dblib;

namespace {

std::string work_dir;

struct SeedFiles {
  bool kind2 = false;
  std::vector<uint8_t> file[3];
};
std::vector<SeedFiles> seeds;

void remove_work_dir() { std::filesystem::remove_all(work_dir); }

uint32_t get_le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

// Applies the patches in data[0, size) to files 2 and 3 (indexes 1 and 2) in the given way.
void apply_patches(int how, const uint8_t* data, size_t size, PackedFiles* files) {
  size_t at = 0;
  while (at + 5 <= size) {
    std::vector<uint8_t>& f = files->file[(data[at] & 1) ? 2 : 1];
    const uint32_t offset = get_le(data + at + 1, 3);
    size_t n = data[at + 4];
    at += 5;
    if (n > size - at) n = size - at;
    const uint8_t* bytes = data + at;
    at += n;
    if (how == 3) {
      const size_t pos = offset % (f.size() + 1);
      f.insert(f.begin() + static_cast<std::ptrdiff_t>(pos), bytes, bytes + n);
      continue;
    }
    if (f.empty()) continue;
    for (size_t i = 0; i < n; ++i) {
      uint8_t& b = f[(offset + i) % f.size()];
      b = how == 1 ? static_cast<uint8_t>(b ^ bytes[i]) : bytes[i];
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  work_dir = make_temp_dir("deep-rows-fuzz");
  if (work_dir.empty()) std::abort();
  std::atexit(remove_work_dir);
  const std::string build_dir = work_dir + "/seeds";
  std::filesystem::create_directories(build_dir);
  for (const FuzzDatabase& d : fuzz_databases()) {
    const std::string base = build_dir + "/" + d.label;
    if (!build_fuzz_database(d, base)) std::abort();
    SeedFiles s;
    s.kind2 = d.kind == 2;
    const char* extension = s.kind2 ? ".vqs" : ".vqf";
    for (int i = 0; i < 3; ++i) s.file[i] = read_host_file(base + std::to_string(i + 1) + extension);
    if (s.file[0].empty()) std::abort();
    seeds.push_back(std::move(s));
  }
  // open_packed_database empties its directory, so the seeds move out of the way.
  std::filesystem::remove_all(build_dir);
  std::filesystem::create_directories(work_dir + "/db");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data + 1, 0, size - 1));
  if (nul == nullptr) return 0;
  const SeedFiles& seed = seeds[(control & 3) % seeds.size()];
  const int how = (control >> 2) & 3;

  PackedFiles files;
  files.control = static_cast<uint8_t>((seed.kind2 ? kPackKind2 : 0) |
                                       (((control >> 5) & 3) << 1) |
                                       ((control & 0x10) ? kPackRuleChecking : 0) |
                                       ((control & 0x80) && !seed.kind2 ? kPackMultiUser : 0));
  files.file[0] = seed.file[0];
  const uint8_t* damage = nul + 1;
  const size_t damage_size = size - static_cast<size_t>(damage - data);
  if (how == 0) {
    size_t n2 = damage_size >= 4 ? get_le(damage, 4) : 0;
    const uint8_t* rest = damage + (damage_size >= 4 ? 4 : damage_size);
    const size_t rest_size = damage_size >= 4 ? damage_size - 4 : 0;
    if (n2 > rest_size) n2 = rest_size;
    files.file[1].assign(rest, rest + n2);
    files.file[2].assign(rest + n2, rest + rest_size);
  } else {
    files.file[1] = seed.file[1];
    files.file[2] = seed.file[2];
    apply_patches(how, damage, damage_size, &files);
  }

  // The clause in a heap block of exactly its bytes and the NUL, so an over-read is seen.
  const size_t clause_bytes = static_cast<size_t>(nul - (data + 1));
  char* clause = static_cast<char*>(std::malloc(clause_bytes + 1));
  std::memcpy(clause, data + 1, clause_bytes + 1);

  DbHandle* db = open_packed_database(files, work_dir + "/db");
  if (db != nullptr) {
    auto* tables = static_cast<TableListEntry*>(Vqtablelist(db, nullptr));
    if (tables != nullptr) {
      for (int i = 0; i < db->table_count && tables[i].name[0] != '\0'; ++i) {
        char name[10];
        std::memcpy(name, tables[i].name, 9);
        name[9] = '\0';
        if (void* columns = Vqcolumnlist(db, name, nullptr)) Vqfree(columns);
        TableCursor* cur = Vqopentable(db, name);
        if (cur == nullptr) continue;
        Vqwhere(cur, clause);
        read_selection(cur);
        Vqclosetable(cur);
      }
      Vqfree(tables);
    }
    discard_database(db);
  }
  std::free(clause);
  return 0;
}
