// dblib/storage/file1/file1.h: the sections of a kind-1 File 1 and the three blocks of a kind-2 File 1.
// Owns: File 1, the dictionary file. file1_format.h: its bytes, as encode and decode pairs that
// the library reads with and the builder writes with; this header: load_header() and
// store_header(), which move one section between the file and the handle (the section writer lays
// the sections out afresh from the current counts before writing), and the header's reread;
// file1_kind2.h: the three blocks of a kind-2 File 1; scramble.h: scrambled names;
// read_stored_option().
// Guarantees: every count, offset and length taken from the file is checked against the file's
// size, the record sizes and the directory limits before it is used; a File 1 that fails a check
// is unreadable, never read out of bounds.
#ifndef VESPRA_DBLIB_STORAGE_FILE1_FILE1_H
#define VESPRA_DBLIB_STORAGE_FILE1_FILE1_H

#include <cstdint>

#include "dblib/dblib.h"
#include "dblib/storage/file1/file1_format.h"

namespace dblib {

enum { kLoadOk = 0, kLoadReadFailed = 1, kLoadBadSignature = 2, kLoadBadRequest = 3 };

// Section 0 header, 1 lock counters, 2 settings, 4 and 5 extension arrays, 6 table directory,
// 7 column directory. buf is the caller's work buffer for sections 6 and 7.
int load_header(DbHandle* db, int section, uint8_t* buf, int buf_size);
// Writes a section (section -1 only computes the layout and the lock parameters).
int store_header(DbHandle* db, int section, uint8_t* buf, int buf_size);
// Directory entries between their file form (file1_format.h, both kinds) and memory form: the
// name trimmed to a NUL-terminated text (blank-padded again when encoded), the passwords plain
// both ways; decoding leaves open_cursors alone.
void table_def_from_entry(const TableEntry& entry, TableDef* out);
TableEntry entry_of_table(const TableDef* table);
void column_def_from_entry(const ColumnEntry& entry, ColumnDef* out);
ColumnEntry entry_of_column(const ColumnDef* column);
// Sizes the table and column directories for the counts in the handle: a handle opened in mode 0
// already has room for 80 tables and 800 columns; otherwise an array too small for its count
// grows to the exact count (at least one entry), keeping its entries and zero-filling the rest.
void size_directories(DbHandle* db);
// Rereads the header of a database open with locking, so that rows and pages appended by other
// processes become visible. 1 on success, 0 on failure.
int reread_header(DbHandle* db);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_FILE1_FILE1_H
