// dblib/storage/files/db_files.cpp: database file names, opening with a sharing code, and the physical
// access to File 3 pages and kind-2 File 2 blocks.
// Guarantees:
//   1. The handle's name buffer is always NUL-terminated: a base name that would not fit with its
//      digit and extension is refused, never cut.
//   2. Page and block transfers are exact: a failed seek or a short read or write is a failure,
//      and no position before the start of a file is ever addressed.
//   3. A file opened for reading in place of writing keeps the sharing its database asked for:
//      shared stays shared; exclusive lets others read but nobody write.
#include "dblib/storage/files/db_files.h"

#include <cstring>

#include "platform/platform.h"

namespace dblib {

namespace {

// The extensions are copied into one shared buffer and appended from there.
char extension_buffer[5];

}  // namespace

const char* db_extension(int kind) {
  switch (kind) {
    case kDbKindVqf: return ".vqf";
    case kDbKindVqs: return ".vqs";
    case kDbKindDbf: return ".dbf";
    default: return nullptr;
  }
}

bool build_db_name(DbHandle* db, const char* base_name) {
  const char* ext = db_extension(db->kind);
  if (ext == nullptr || base_name == nullptr) return false;
  size_t len = std::strlen(base_name);
  if (len > static_cast<size_t>(kMaxBaseName)) return false;
  std::memset(db->name, 0, sizeof db->name);
  std::memcpy(db->name, base_name, len);
  db->digit_pos = static_cast<int16_t>(len);
  std::memcpy(extension_buffer, ext, sizeof extension_buffer);
  if (db->kind == kDbKindDbf) {
    // A dBASE file is one file: the base name and the extension, no digit.
    std::memcpy(db->name + len, extension_buffer, 4);
  } else {
    db->name[len] = '1';
    std::memcpy(db->name + len + 1, extension_buffer, 4);
  }
  return true;
}

void set_db_digit(DbHandle* db, char digit) {
  if (db->digit_pos >= 0 && db->digit_pos < static_cast<int16_t>(sizeof db->name) - 1)
    db->name[db->digit_pos] = digit;
}

int open_db_file(const char* name, int code) {
  // Sharing modes need DOS 3; before that only the access bits are kept.
  if (plat_dos_version() < 300) code &= 0x03;
  return plat_open(name, code);
}

int open_db_file_readable(const char* name, int code, bool* read_only) {
  int handle = open_db_file(name, code);
  const int access = code & 0x0F;
  if (handle >= 0 || (access != 1 && access != 2) || plat_last_error() != kDosErrAccessDenied)
    return handle;
  const bool shared = (code & 0x70) == (kOpenShared & 0x70);
  const int read_code = shared ? kOpenSharedRead : kOpenReadOnly;
  handle = open_db_file(name, read_code);
  if (handle >= 0) *read_only = true;
  return handle;
}

bool read_at(int handle, int64_t byte_pos, void* buf, int32_t count) {
  if (handle < 0 || byte_pos < 0 || count < 0) return false;
  if (plat_seek(handle, byte_pos) != byte_pos) return false;
  uint8_t* p = static_cast<uint8_t*>(buf);
  int32_t done = 0;
  while (done < count) {
    int32_t got = plat_read(handle, p + done, count - done);
    if (got <= 0) return false;
    done += got;
  }
  return true;
}

bool write_at(int handle, int64_t byte_pos, const void* buf, int32_t count) {
  if (handle < 0 || byte_pos < 0 || count < 0) return false;
  if (plat_seek(handle, byte_pos) != byte_pos) return false;
  const uint8_t* p = static_cast<const uint8_t*>(buf);
  int32_t done = 0;
  while (done < count) {
    int32_t put = plat_write(handle, p + done, count - done);
    if (put <= 0) return false;
    done += put;
  }
  return true;
}

int64_t file3_bytes(const DbHandle* db) {
  if (db->kind == kDbKindVqs) return (static_cast<int64_t>(db->file3_size_raw) - 1) * kPageBytes;
  return db->file3_size_raw;
}

int read_page(int handle, int32_t page_no, uint8_t* buf) {
  if (page_no < 1) return 0;
  return read_at(handle, static_cast<int64_t>(page_no - 1) * kPageBytes, buf, kPageBytes) ? 1 : 0;
}

int write_page(int handle, int32_t page_no, const uint8_t* buf) {
  if (page_no < 1) return 0;
  return write_at(handle, static_cast<int64_t>(page_no - 1) * kPageBytes, buf, kPageBytes) ? 1
                                                                                           : 0;
}

int read_block(DbHandle* db, int32_t block_no, uint8_t* buf) {
  if (db == nullptr || block_no < 1) return 0;
  return read_at(db->file2, static_cast<int64_t>(block_no - 1) * kBlockBytes, buf, kBlockBytes)
             ? 1
             : 0;
}

int write_block(DbHandle* db, int32_t block_no, const uint8_t* buf) {
  if (db == nullptr || block_no < 1) return 0;
  return write_at(db->file2, static_cast<int64_t>(block_no - 1) * kBlockBytes, buf, kBlockBytes)
             ? 1
             : 0;
}

}  // namespace dblib
