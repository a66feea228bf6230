// fuzz/fuzz_databases.h: the small databases the fuzz targets start from, the packing of a
// database's three files into one fuzz input, and opening and discarding such a packed database.
// The descriptions cover every column type, indexed columns (some with tiny index pages, so the
// trees have several levels), deleted rows, NOTE values, a view, a computed column, rules, forms
// and a password table. build_fuzz_database() writes one of them with the database builder.
// A packed input is: one control byte, File 1's length and File 2's length as 32-bit little-endian
// words, then File 1, File 2 and File 3 back to back (File 3 is the rest). Lengths that run past
// the end are cut to what is there, so every byte string unpacks to three files.
#ifndef VESPRA_FUZZ_FUZZ_DATABASES_H
#define VESPRA_FUZZ_FUZZ_DATABASES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dblib/dblib.h"

struct FuzzDatabase {
  const char* label;
  int kind;
  const char* description;  // the "database" line is added by build_fuzz_database()
};

// The seed databases, kind 1 first.
const std::vector<FuzzDatabase>& fuzz_databases();

// Builds database d under base_path (host path without digit and extension). False on failure
// (the builder's message then goes to standard error).
bool build_fuzz_database(const FuzzDatabase& d, const std::string& base_path);

// Bits of the control byte.
enum : uint8_t {
  kPackKind2 = 0x01,        // the files are those of a kind-2 database
  kPackModeMask = 0x06,     // >> 1: 0 exclusive, 1 shared, 2 read-only, 3 through Vqopendb
  kPackMultiUser = 0x08,    // multi-user setting on before the open
  kPackRuleChecking = 0x10, // rule checking on: cursors load their table's rules
  kPackNoFile3 = 0x20,      // File 3 is not written at all
};

struct PackedFiles {
  uint8_t control = 0;
  std::vector<uint8_t> file[3];
};

std::vector<uint8_t> pack_files(const PackedFiles& files);
PackedFiles unpack_files(const uint8_t* data, size_t size);

// Writes the files to base_path + "1" .. "3" + the kind's extension (File 3 left out when the
// control byte says so). False when a file cannot be written.
bool write_packed_files(const PackedFiles& files, const std::string& base_path);

// Aborts (a finding) unless the files under base_path are byte for byte those written by
// write_packed_files(files, base_path), and File 3 is still missing when it was left out.
void abort_if_files_changed(const PackedFiles& files, const std::string& base_path);

// Writes the files to dir/DB1 .. DB3 (write_packed_files), after emptying dir, and opens them
// with fresh library settings in the mode and with the multi-user and rule-checking settings the
// control byte asks for. Aborts when a file cannot be
// written or when a refused open leaves status 0; otherwise returns the handle or null.
DbHandle* open_packed_database(const PackedFiles& files, const std::string& dir);

// Closes a database with Vqclosedb() (the target has closed its cursors), so memory stays flat
// over millions of runs; a refusal stops the run, since it means a cursor was left open.
void discard_database(DbHandle* db);

// Reads a cursor's selection to its end (or stop_after rows), touching every byte of each row;
// with use_fetch every second row comes through Vqfetch. A status other than end of data ends it.
void read_selection(TableCursor* cursor, bool use_fetch = true, int stop_after = -1);

// Reads a whole host file; empty when it cannot be read.
std::vector<uint8_t> read_host_file(const std::string& path);
// Writes bytes to a host file, replacing it. False on failure.
bool write_host_file(const std::string& path, const uint8_t* data, size_t size);
// A fresh directory (the prefix names it) in memory under /dev/shm when there is one, else under
// /tmp; empty on failure.
std::string make_temp_dir(const char* prefix);

#endif  // VESPRA_FUZZ_FUZZ_DATABASES_H
