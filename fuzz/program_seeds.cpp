// fuzz/program_seeds.cpp: seeds of the programs' fuzz targets.
// The documenter and the name-list builder start from the kind-1 seed databases and the bundled
// sample (every system table the documenter decodes is in one of them), each behind the owner's
// name as password, with every selector and list kind; a few runs give a wrong password or leave
// File 3 out. The source lister starts from text files of the shapes it cuts and expands (tabs,
// long lines, CR LF, a last line without an end, binary bytes, an empty file); the directory
// lister from one tree of files and directories of odd sizes, times, names and modes under
// several paths and patterns.
#include "fuzz/program_seeds.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "dblib/dblib.h"
#include "fuzz/fuzz_databases.h"
#include "fuzz/program_inputs.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

bool write_seed(const std::string& dir, int n, const std::vector<uint8_t>& bytes) {
  char name[32];
  std::snprintf(name, sizeof name, "seed-%03d", n);
  const std::string path = dir + "/" + name;
  if (write_host_file(path, bytes.data(), bytes.size())) return true;
  std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
  return false;
}

struct SeedDatabase {
  PackedFiles files;
  std::string owner;  // the owner's name, trailing blanks removed: the password that opens it
};

// The owner's name of the kind-1 database at base (empty for none, or when it does not open).
std::string owner_of(const std::string& base) {
  Vqstart();
  DbHandle* db = Vqopendb(base.c_str(), kDbKindVqf);
  if (db == nullptr) return {};
  std::string owner(db->owner, 8);
  while (!owner.empty() && (owner.back() == ' ' || owner.back() == '\0')) owner.pop_back();
  discard_database(db);
  return owner;
}

bool kind1_databases(const std::string& tmp, std::vector<SeedDatabase>* out) {
  std::vector<std::string> bases;
  for (const FuzzDatabase& d : fuzz_databases()) {
    if (d.kind != 1) continue;
    bases.push_back(tmp + "/" + d.label);
    if (!build_fuzz_database(d, bases.back())) return false;
  }
  bases.push_back(tmp + "/SHOP");
  std::string error;
  if (!vqbuild_from_file(std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd", bases.back(), &error)) {
    std::fprintf(stderr, "fuzz_seeds: the sample: %s\n", error.c_str());
    return false;
  }
  for (const std::string& base : bases) {
    SeedDatabase s;
    for (int i = 0; i < 3; ++i) s.files.file[i] = read_host_file(base + std::to_string(i + 1) + ".vqf");
    s.owner = owner_of(base);
    out->push_back(std::move(s));
  }
  return true;
}

bool database_program_seeds(const std::string& root) {
  const std::string tmp = make_temp_dir("fuzz-program-seeds");
  if (tmp.empty()) return false;
  std::vector<SeedDatabase> databases;
  bool ok = kind1_databases(tmp, &databases);
  std::filesystem::remove_all(tmp);
  int dictdoc_n = 0, namelist_n = 0;
  for (size_t d = 0; ok && d < databases.size(); ++d) {
    SeedDatabase& s = databases[d];
    s.files.control = 0;
    const std::vector<uint8_t> packed = pack_files(s.files);
    for (uint8_t selector = 0; selector < 8; ++selector) {
      // SHOWPW and an earlier report on every other selector, in turn.
      const uint8_t control = static_cast<uint8_t>(selector | ((selector & 1) << 3) | ((selector & 2) << 3));
      ok = ok && write_seed(root + "/dictdoc_fuzz", dictdoc_n++, join_program_input(control, s.owner, packed));
    }
    for (uint8_t kind = 0; kind < 4; ++kind)
      ok = ok && write_seed(root + "/namelist_fuzz", namelist_n++, join_program_input(kind, s.owner, packed));
    // The name array running out of memory after its first growth.
    ok = ok && write_seed(root + "/namelist_fuzz", namelist_n++, join_program_input(2 << 2, s.owner, packed));
    // A wrong password, and no File 3.
    ok = ok && write_seed(root + "/dictdoc_fuzz", dictdoc_n++, join_program_input(0, "WRONG", packed));
    ok = ok && write_seed(root + "/namelist_fuzz", namelist_n++, join_program_input(0, "WRONG", packed));
    s.files.control = kPackNoFile3;
    const std::vector<uint8_t> no_file3 = pack_files(s.files);
    ok = ok && write_seed(root + "/dictdoc_fuzz", dictdoc_n++, join_program_input(1, s.owner, no_file3));
    ok = ok && write_seed(root + "/namelist_fuzz", namelist_n++, join_program_input(0, s.owner, no_file3));
  }
  return ok;
}

std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

bool srclist_seeds(const std::string& root) {
  const std::string dir = root + "/srclist_fuzz";
  std::string sample;
  {
    std::vector<uint8_t> bytes = read_host_file(std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd");
    sample.assign(bytes.begin(), bytes.end());
  }
  const std::string long_line(300, 'x');
  struct Text { uint8_t control; const char* name; std::string bytes; };
  const Text texts[] = {
      {1, "SHOP.VQD", sample},
      {0, "MAIN.CMD", "SET ECHO OFF\r\nRUN MENU\r\n\tIF X = 1 THEN\r\n\t\tRUN A IN PROCS.APX\r\nENDIF\r\n"},
      {1, "a name with blanks.cmd", "one\ttab\tafter\tanother\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tend\n"},
      {1, "LONG.TXT", long_line + "\n" + long_line + long_line + "\r\nlast line without an end"},
      {0, "BIN.DAT", std::string("\0\x1a\x1b\x7f\xff\r\r\n\n\x0c", 10)},
      {1, "EMPTY", ""},
      {1, "\xe4\xf6\xfc.txt", "non-ASCII name\n"},
  };
  int n = 0;
  bool ok = true;
  for (const Text& t : texts) ok = ok && write_seed(dir, n++, join_program_input(t.control, t.name, bytes_of(t.bytes)));
  return ok;
}

void put_entry(std::vector<uint8_t>* out, uint8_t flags, uint16_t size, int32_t seconds, const std::string& name) {
  out->push_back(flags);
  out->push_back(static_cast<uint8_t>(size));
  out->push_back(static_cast<uint8_t>(size >> 8));
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(static_cast<uint32_t>(seconds) >> (8 * i)));
  out->insert(out->end(), name.begin(), name.end());
  out->push_back(0);
}

bool dirlist_seeds(const std::string& root) {
  std::vector<uint8_t> tree;
  put_entry(&tree, 0, 1234, 760622400, "MAIN.CMD");              // 02/07/94
  put_entry(&tree, 0, 0, 0, "EMPTY.TXT");                         // 1970, before DOS dates
  put_entry(&tree, 0xF0, 0xFFFF, 2000000000, "HUGE.DAT");         // 2 GiB, 2033
  put_entry(&tree, 2, 17, 315532800, "READONLY.CMD");             // 01/01/80
  put_entry(&tree, 0, 5, -86400, ".hidden");
  put_entry(&tree, 0, 9, 946684799, "with blank.cmd");
  put_entry(&tree, 0, 3, 1700000000, "\xe4\xf6.cmd");
  put_entry(&tree, 0, 1, 1700000000, "a_very_long_file_name_that_dos_never_had.extension");
  put_entry(&tree, 0, 2, 1700000000, "NOEXT");
  put_entry(&tree, 1, 0, 760622400, "SUB");
  put_entry(&tree, 4, 100, 760622400, "INNER.CMD");
  put_entry(&tree, 5, 0, 760622400, "DEEPER");
  put_entry(&tree, 4, 7, 760622400, "DEEPEST.APX");
  put_entry(&tree, 3, 0, 760622400, "LOCKED");
  const char* const paths[] = {"T/*.*", "T\\*.CMD", "C:\\*.*", "C:\\SUB\\*.*", "c:\\sub\\deeper\\*.apx",
                               "T", "", "C:\\S*\\*.?", "T/NOPE/*.*", "C:*.*", "T/????.*", "D:\\*.*",
                               "T/SUB"};
  int n = 0;
  bool ok = true;
  for (const char* path : paths) ok = ok && write_seed(root + "/dirlist_fuzz", n++, join_program_input(0, path, tree));
  return ok;
}

}  // namespace

bool program_seeds(const std::string& root) {
  for (const char* target : {"dictdoc_fuzz", "namelist_fuzz", "srclist_fuzz", "dirlist_fuzz"})
    std::filesystem::create_directories(root + "/" + target);
  bool ok = database_program_seeds(root);
  ok = srclist_seeds(root) && ok;
  return dirlist_seeds(root) && ok;
}
