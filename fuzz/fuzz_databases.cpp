// fuzz/fuzz_databases.cpp: the fuzz targets' seed databases, the packing of three files into
// one input (layout in fuzz_databases.h), and opening and discarding a packed database.
#include "fuzz/fuzz_databases.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dblib/base/frame.h"
#include "dblib/storage/open/open_db.h"
#include "platform/platform.h"
#include "tools/vqbuild/vqbuild.h"

using namespace dblib;

namespace {

// Has no "database" line of its own, because build_fuzz_database puts one in front. The rows hold
// edge cases for searches: ID 2 occurs twice, row 3 is deleted, row 4 leaves most columns empty,
// and SUB has an ID 9 that ALLTYPES lacks.
const char kRichKind1[] = R"(
owner NONE
set compare_tolerance 0.001
table ALLTYPES
  column ID      integer index
  column NAME    text 12 index
  column RATE    real
  column SINCE   date index
  column AT      time
  column CREDIT  dollar
  column WEIGHT  double
  column REMARKS note
  row 1 | Smith & Co | 1.5  | 1/2/88   | 10:30PM  | $1,234.56 | 2.25 | "likes tea"
  row 2 | Jones      | -3   | 12/25/90 | 9:15:00  | 250       | 0    | ""
  deleted 3 | Gone   | 0    | 6/1/87   | 0:00:00  | 10        | 1e10 |
  row 4 | "Brown  "  |      |          |          |           |      | a longer remark here
  row 2 | Jones      | 7.25 | 2/29/92  | 23:59:59 | $0.01     | -1.5 | x
end
table SUB
  column ID    integer index 3
  column LABEL text 8
  row 1 | one
  row 2 | two
  row 4 | four
  row 9 | nine
end
view BIGONES
  column ID from ALLTYPES SUB
  column NAME from ALLTYPES
  where ID GT 1 AND NAME NE "Jones"
end
computed ALLTYPES TOTAL = .RATE * 'CREDIT'
rule 10 ALLTYPES "Rate must be positive"
  when RATE GT 0
  or not ID in ALLTYPES EXISTS ID in SUB
end
form AFORM
  table ALLTYPES fields 3
end
report AREPORT ALLTYPES
password_table
  grant public ALLTYPES 1
  grant public SUB 2 columns LABEL
end
)";

// Keys are stored out of order, with 5 twice and 7 deleted, so K order differs from row order.
// Both rows of U have a match in T: 5 finds two rows there, 6 finds one.
const char kDeepKind1[] = R"(
extension tables 4
extension columns 2
row_layout interleaved
table T
  column K    integer index 3
  column W    text 6 index 3
  column D    date
  column N    note
  row 1  | a | 1/1/90 | n1
  row 5  | b | 1/2/90 |
  row 3  | c | 1/3/90 | n3
  row 5  | b | 1/4/90 | dup
  deleted 7 | d | 1/5/90 | gone
  row 2  | e | 1/6/90 | n2
  row 9  | f | 1/7/90 |
  row 11 | g | 1/8/90 | n11
  row 4  | h | 1/9/90 |
  row 6  | i |        | n6
  row 8  | j | 2/1/90 |
  row 10 | k | 2/2/90 | n10
end
table U
  column K integer
  row 5
  row 6
end
)";

// The date_format line has to come before the rows: 25/12/1990 is day first and would have no
// valid month if read the other way round.
const char kRichKind2[] = R"(
set date_format DD/MM/YYYY
table ALLTYPES
  column ID      integer index
  column NAME    text 12 index
  column RATE    real
  column SINCE   date
  column AT      time
  column CREDIT  dollar
  row 1 | Smith & Co | 1.5  | 2/1/1988   | 22:30:00 | $1,234.56
  row 2 | Jones      | -3   | 25/12/1990 | 9:15:00  | 250
  deleted 3 | Gone   | 0    | 1/6/1987   | 0:00:00  | 10
  row 4 | "Brown  "  |      |            |          |
end
table SUB
  column ID    integer index 3
  column LABEL text 8
  row 1 | one
  row 2 | two
  row 4 | four
end
rule 10 ALLTYPES "Rate must be positive"
  when RATE GT 0
end
)";

// The deleted row 12 comes last and has the highest K, so both the end of the rows and the top of
// the key range meet a deleted row.
const char kDeepKind2[] = R"(
table T
  column K integer index 3
  column W text 6 index 3
  row 1  | a
  row 5  | b
  row 3  | c
  row 5  | b
  deleted 7 | d
  row 2  | e
  row 9  | f
  row 11 | g
  row 4  | h
  row 6  | i
  row 8  | j
  row 10 | k
  deleted 12 | l
end
)";

// The caller must have checked that four bytes are there. Each byte is widened before its shift,
// since a top byte of 0x80 or more would overflow a signed int. Bytes 2C 01 00 00 give 300.
uint32_t get_le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void put_le32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

// The order is part of deep_rows_fuzz's input format: its control bits 0-1 index this list, so 2
// picks rich2. Reordering the entries would change what saved inputs mean.
const std::vector<FuzzDatabase>& fuzz_databases() {
  static const std::vector<FuzzDatabase> all = {
      {"rich1", 1, kRichKind1},
      {"deep1", 1, kDeepKind1},
      {"rich2", 2, kRichKind2},
      {"deep2", 2, kDeepKind2},
  };
  return all;
}

// On failure the builder's message goes to stderr under the database's label, and the caller
// decides whether to stop.
bool build_fuzz_database(const FuzzDatabase& d, const std::string& base_path) {
  std::string text = "database FZ kind " + std::to_string(d.kind) + "\n" + d.description;
  std::string error;
  if (vqbuild_from_text(text, base_path, &error)) return true;
  std::fprintf(stderr, "fuzz database %s: %s\n", d.label, error.c_str());
  return false;
}

// Only Files 1 and 2 get a stored length; File 3 is whatever follows them. Files of 3, 2 and 4
// bytes pack into 1 + 8 + 9 = 18 bytes.
std::vector<uint8_t> pack_files(const PackedFiles& files) {
  std::vector<uint8_t> out;
  out.push_back(files.control);
  put_le32(&out, static_cast<uint32_t>(files.file[0].size()));
  put_le32(&out, static_cast<uint32_t>(files.file[1].size()));
  for (const std::vector<uint8_t>& f : files.file) out.insert(out.end(), f.begin(), f.end());
  return out;
}

// Accepts any bytes: what is missing becomes empty files, so no input is refused. Throughout, at
// stays no larger than size, which keeps size - at from wrapping round.
PackedFiles unpack_files(const uint8_t* data, size_t size) {
  PackedFiles files;
  if (size == 0) return files;
  files.control = data[0];
  size_t at = 1;
  uint32_t lengths[2] = {0, 0};
  for (uint32_t& length : lengths) {
    // A length cut short uses up the rest of the input. With 7 bytes, the first length takes bytes
    // 1-4, the two left over are dropped, and all three files come out empty.
    if (size - at >= 4) {
      length = get_le32(data + at);
      at += 4;
    } else {
      at = size;
    }
  }
  for (int i = 0; i < 2; ++i) {
    // A length beyond the input is cut to what is left, so FFFFFFFF for File 1 takes everything
    // and leaves Files 2 and 3 empty.
    size_t n = lengths[i] < size - at ? lengths[i] : size - at;
    files.file[i].assign(data + at, data + at + n);
    at += n;
  }
  files.file[2].assign(data + at, data + size);
  return files;
}

// One read of the whole file: the programs' targets read every database back after every run,
// and a read byte by byte through the sanitizers took a sixth of their time.
std::vector<uint8_t> read_host_file(const std::string& path) {
  // A missing file, a directory and an empty file all give an empty result, so a caller that must
  // tell them apart has to test for existence itself.
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);  // fails for a directory
  std::ifstream in(path, std::ios::binary);
  // This test must come before the allocation, because file_size returns the largest uintmax_t on
  // an error.
  if (error || !in || size == 0) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  // Drops the zero-filled tail if the read delivered fewer bytes than the size promised.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

bool write_host_file(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing before the test flushes the buffer, so a write that fails at that late point still
  // gives false.
  out.close();
  return static_cast<bool>(out);
}

// Prefers /dev/shm, which is held in memory, as the targets rewrite their files on every run.
// Returns an empty string on failure; otherwise the caller has to remove the directory.
std::string make_temp_dir(const char* prefix) {
  std::error_code ignored;
  const char* root = std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm/" : "/tmp/";
  std::string pattern = std::string(root) + prefix + "-XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs a writable copy ending in
  // NUL.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) return {};
  return buf.data();
}

namespace {

// Writing and checking both take their names from here, so they agree as long as the control byte
// stays the same between them.
std::string packed_file_name(const PackedFiles& files, const std::string& base_path, int digit) {
  return base_path + std::to_string(digit) + ((files.control & kPackKind2) ? ".vqs" : ".vqf");
}

}  // namespace

bool write_packed_files(const PackedFiles& files, const std::string& base_path) {
  for (int i = 0; i < 3; ++i) {
    const std::string name = packed_file_name(files, base_path, i + 1);
    // dictdoc_fuzz reuses one base path without emptying its directory, so a File 3 from an
    // earlier input must be removed or this run would see it.
    if (i == 2 && (files.control & kPackNoFile3)) {
      std::error_code ignored;
      std::filesystem::remove(name, ignored);
      break;
    }
    const std::vector<uint8_t>& f = files.file[i];
    if (!write_host_file(name, f.data(), f.size())) return false;
  }
  return true;
}

// Takes the same PackedFiles that was written, control byte included, since that decides the names
// and whether a File 3 is expected.
void abort_if_files_changed(const PackedFiles& files, const std::string& base_path) {
  for (int i = 0; i < 3; ++i) {
    const std::string name = packed_file_name(files, base_path, i + 1);
    std::error_code ignored;
    if (i == 2 && (files.control & kPackNoFile3)) {
      if (!std::filesystem::exists(name, ignored)) break;
      std::fprintf(stderr, "fuzz: reading the database created %s\n", name.c_str());
      std::abort();
    }
    // Existence is tested separately because a deleted file reads back as empty and would equal an
    // expected empty one.
    if (!std::filesystem::exists(name, ignored) || read_host_file(name) != files.file[i]) {
      std::fprintf(stderr, "fuzz: reading the database changed %s\n", name.c_str());
      std::abort();
    }
  }
}

// Everything in dir is deleted first, so it must hold nothing the caller still needs. Returns null
// when the library refuses the database, which is a normal outcome for damaged input.
DbHandle* open_packed_database(const PackedFiles& files, const std::string& dir) {
  const int kind = (files.control & kPackKind2) ? kDbKindVqs : kDbKindVqf;
  const int mode = (files.control & kPackModeMask) >> 1;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  const std::string base = dir + "/DB";
  if (!write_packed_files(files, base)) std::abort();

  Vqstart();
  // The settings are global to the library, so they are set from the control byte on each run and
  // one input's choice does not carry over to the next.
  lib_settings.multi_user = (files.control & kPackMultiUser) ? 1 : 0;
  lib_settings.rule_checking = (files.control & kPackRuleChecking) ? 1 : 0;
  lib_settings.lock_retries = 0;
  // Mode 3 goes through the public Vqopendb, which takes no mode; 0 to 2 are handed to
  // open_database as they are.
  DbHandle* db = mode == 3 ? Vqopendb(base.c_str(), static_cast<int16_t>(kind))
                           : open_database(base.c_str(), kind, mode);
  // A caller of the library learns of a failure through lib_status, so a null handle with an OK
  // status counts as a defect and stops the run.
  if (db == nullptr && lib_status == kStatusOk) {
    std::fprintf(stderr, "fuzz: refused open with status 0\n");
    std::abort();
  }
  return db;
}

// A close that returns 0 is accepted only with a write error as its status; any other status
// aborts.
void discard_database(DbHandle* db) {
  // The targets close their cursors first, so the library's own close frees everything.
  if (Vqclosedb(db) == 0 && lib_status != kStatusWriteError) {
    std::fprintf(stderr, "fuzz: Vqclosedb refused with status %d\n", lib_status);
    std::abort();
  }
}

// A negative stop_after reads to the end of the selection. With use_fetch, even steps use
// Vqnextrow and odd ones Vqfetch, so both must carry on from the same cursor position.
void read_selection(TableCursor* cursor, bool use_fetch, int stop_after) {
  std::vector<uint8_t> copy;
  for (int n = 0; stop_after < 0 || n < stop_after; ++n) {
    if (use_fetch && (n & 1)) {
      // The block is sized from the cursor's buffer_size before each fetch, and is at least one
      // byte so that data() points to real storage.
      copy.assign(static_cast<size_t>(cursor->buffer_size > 0 ? cursor->buffer_size : 1), 0);
      if (Vqfetch(cursor, copy.data()) == 0) return;
    } else {
      const char* row = Vqnextrow(cursor);
      if (row == nullptr) return;
      // Touch every byte the cursor claims for the row.
      volatile uint8_t sum = 0;
      // The volatile sum keeps the compiler from dropping these reads, so a row_bytes larger than
      // the memory behind row shows up under the sanitizers.
      for (int i = 0; i < cursor->row_bytes; ++i) sum = sum + static_cast<uint8_t>(row[i]);
    }
  }
}
