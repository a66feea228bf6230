// tools/vqbuild/faults.cpp: the corruptions of the "fault" lines.
// Faults run in the order written, so an earlier truncation can leave a later fault's bytes
// outside its file: every write checks that its bytes still lie in the image first.
#include "tools/vqbuild/faults.h"

#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/le_bytes.h"

namespace {

// Looks the name up in a linear scan and returns a reference into db.tables itself, valid only
// while that vector is not resized. There is no return after fail_at, so an unknown name must end
// there, on the fault's own line.
const TableSpec& table_of(const DatabaseSpec& db, const FaultSpec& f) {
  for (const TableSpec& t : db.tables)
    if (t.name == f.table) return t;
  fail_at(f.line, "no table " + f.table);
}

// Rows count from 1 in a fault line, so row 1 is addresses[0]. The row < 1 test comes first and
// keeps a negative number out of the cast to size_t.
int32_t row_address(const TableSpec& t, int row, int line) {
  if (row < 1 || static_cast<size_t>(row) > t.addresses.size())
    fail_at(line, "table " + t.name + " has no row " + std::to_string(row));
  return t.addresses[row - 1];
}

// A row target is resolved within the fault's own table. A plain number passes through unchecked,
// so a fault can point to an address where no row lies.
int32_t target(const TableSpec& t, const FaultSpec& f) {
  return f.target_is_row ? row_address(t, f.target_row, f.line) : f.value;
}

std::vector<uint8_t>& file_of(FileImages* images, int file) {
  return file == 1 ? images->file1 : file == 2 ? images->file2.bytes() : images->file3.bytes();
}

// Fails unless bytes at .. at + n - 1 lie in file (number 1-3).
void need_bytes(const std::vector<uint8_t>& file, int64_t at, int64_t n, int number, int line) {
  // With a file of 100 bytes, at 98 and n 2 pass because 98 + 2 equals the size; at 99 fails and
  // is reported as bytes 99-100.
  if (at < 0 || at + n > static_cast<int64_t>(file.size()))
    fail_at(line, "bytes " + std::to_string(at) + "-" + std::to_string(at + n - 1) + " lie outside file " +
                      std::to_string(number) + " of " + std::to_string(file.size()) + " bytes");
}

}  // namespace

void apply_layout_faults(DatabaseSpec* db) {
  for (const FaultSpec& f : db->faults) {
    if (f.kind == FaultSpec::kFirstRow) {
      // table_of returns a const reference, but db is not const here, so the cast only restores
      // write access to the caller's own table.
      TableSpec& t = const_cast<TableSpec&>(table_of(*db, f));
      t.first_row = target(t, f);
    } else if (f.kind == FaultSpec::kIndexLoop) {
      TableSpec& t = const_cast<TableSpec&>(table_of(*db, f));
      bool found = false;
      for (ColumnSpec& c : t.columns)
        if (c.name == f.column) {
          if (!c.indexed) fail_at(f.line, "column " + f.column + " of table " + t.name + " has no index");
          // Only marks the column; no image byte changes in this pass.
          c.index_self_pointer = true;
          found = true;
        }
      if (!found) fail_at(f.line, "table " + t.name + " has no column " + f.column);
    }
  }
}

void apply_byte_faults(const DatabaseSpec& db, FileImages* images) {
  for (const FaultSpec& f : db.faults) {
    switch (f.kind) {
      case FaultSpec::kSignature:
        if (db.kind != 1) fail_at(f.line, "only a kind-1 File 1 has a signature");
        need_bytes(images->file1, 0, 2, 1, f.line);
        put_le16(images->file1.data(), f.value);
        break;
      case FaultSpec::kTruncate: {
        std::vector<uint8_t>& file = file_of(images, f.file);
        if (static_cast<size_t>(f.value) > file.size())
          fail_at(f.line, "file " + std::to_string(f.file) + " has only " + std::to_string(file.size()) + " bytes");
        file.resize(static_cast<size_t>(f.value));
        break;
      }
      case FaultSpec::kSection:
        if (db.kind != 1) fail_at(f.line, "only a kind-1 File 1 has a section table");
        need_bytes(images->file1, 18 + 2 * f.section, 2, 1, f.line);
        if (f.set_offset) put_le16(images->file1.data() + 2 + 2 * f.section, f.offset);
        if (f.set_length) put_le16(images->file1.data() + 18 + 2 * f.section, f.length);
        break;
      case FaultSpec::kNext: {
        const TableSpec& t = table_of(db, f);
        int64_t at = row_file_offset(db.kind, row_address(t, f.row, f.line), images->file2.bytes());
        if (at < 0) fail_at(f.line, "row " + std::to_string(f.row) + " of table " + t.name + " is no longer in File 2");
        put_le32(images->file2.bytes().data() + at, target(t, f));
        break;
      }
      case FaultSpec::kNote: {
        const TableSpec& t = table_of(db, f);
        const ColumnSpec* column = nullptr;
        for (const ColumnSpec& c : t.columns)
          if (c.name == f.column) column = &c;
        if (column == nullptr || column->type != 8) fail_at(f.line, "table " + t.name + " has no NOTE column " + f.column);
        int64_t at = row_file_offset(db.kind, row_address(t, f.row, f.line), images->file2.bytes());
        if (at < 0) fail_at(f.line, "row " + std::to_string(f.row) + " of table " + t.name + " is no longer in File 2");
        const int64_t value_at = at + 10 + 2 * column->position - 2;
        need_bytes(images->file2.bytes(), value_at, 4, 2, f.line);
        uint8_t* value = images->file2.bytes().data() + value_at;
        put_le16(value, f.value);
        if (f.value2 >= 0) put_le16(value + 2, f.value2);
        break;
      }
      case FaultSpec::kPoke: {
        std::vector<uint8_t>& file = file_of(images, f.file);
        need_bytes(file, f.value, static_cast<int64_t>(f.bytes.size()), f.file, f.line);
        for (size_t i = 0; i < f.bytes.size(); ++i) file[f.value + i] = f.bytes[i];
        break;
      }
      case FaultSpec::kFirstRow:
      case FaultSpec::kIndexLoop:
        break;
    }
  }
}
