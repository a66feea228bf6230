// dblib/storage/file1/file1.h: the sections of a kind-1 File 1 and the three blocks of a kind-2 File 1.
// Owns: File 1, the dictionary file. This header: load_header() and store_header(), which move one
// section between the file and the handle (the section writer lays the sections out afresh from
// the current counts before writing), and the header's reread; file1_kind2.h: the three blocks of
// a kind-2 File 1; scramble.h: scrambled names; read_stored_option().
// Guarantees: every count, offset and length taken from the file is checked against the file's
// size, the record sizes and the directory limits before it is used; a File 1 that fails a check
// is unreadable, never read out of bounds.
#ifndef VESPRA_DBLIB_STORAGE_FILE1_FILE1_H
#define VESPRA_DBLIB_STORAGE_FILE1_FILE1_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

enum { kLoadOk = 0, kLoadReadFailed = 1, kLoadBadSignature = 2, kLoadBadRequest = 3 };
constexpr int16_t kHeaderSignature = -201;
constexpr int kFile1BlockBytes = 3200;

// Fixed limits of the directories: kind 1, kind 2.
constexpr int kMaxTables = 80;
constexpr int kMaxColumns = 800;
constexpr int kMaxTablesKind2 = 40;
constexpr int kMaxColumnsKind2 = 400;
constexpr int kHeaderBytes = 56;
constexpr int kTableRecordBytes = 42;
constexpr int kColumnRecordBytes = 18;
constexpr int kSettingsBytes = 120;
constexpr int kLockImageBytes = 960;

// Section 0 header, 1 lock counters, 2 settings, 4 and 5 extension arrays, 6 table directory,
// 7 column directory. buf is the caller's work buffer for sections 6 and 7.
int load_header(DbHandle* db, int section, uint8_t* buf, int buf_size);
// Writes a section (section -1 only computes the layout and the lock parameters).
int store_header(DbHandle* db, int section, uint8_t* buf, int buf_size);
// Directory records between file form and memory form. Decoding unscrambles the passwords and
// leaves open_cursors alone; encoding blank-pads the name and scrambles the passwords.
void decode_table_record(const uint8_t* rec, TableDef* out);
void encode_table_record(const TableDef* table, uint8_t* rec);
void decode_column_record(const uint8_t* rec, ColumnDef* out);
void encode_column_record(const ColumnDef* column, uint8_t* rec);
// Sizes the table and column directories for the counts in the handle: a handle opened in mode 0
// already has room for 80 tables and 800 columns; otherwise an array too small for its count
// grows to the exact count (at least one entry), keeping its entries and zero-filling the rest.
void size_directories(DbHandle* db);
// Rereads the header of a database open with locking, so that rows and pages appended by other
// processes become visible. 1 on success, 0 on failure.
int reread_header(DbHandle* db);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_FILE1_FILE1_H
