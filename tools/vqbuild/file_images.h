// tools/vqbuild/file_images.h: the byte images of the three database files.
// lay_out_rows() places every encoded row in File 2 (held in memory) and links each table's chain;
// build_indexes() appends the index of every indexed column to File 3; build_file1() writes the
// dictionary file from the laid-out tables. The images are plain byte vectors; nothing here
// touches a file.
//
// File 2, kind 1: rows one after the other from byte position 1 (one-based), each a 10-byte header
//   (int32 next, int32 previous, int16 length, negative for a deleted row) and the row data.
// File 2, kind 2: 1536-byte blocks from block 1; a row at word offset w of a block takes its next
//   link (int32: low half block, high half word offset; block part negated for a deleted row),
//   its length in words (int16) and its data; a row never straddles two blocks.
// File 1, kind 1: header, lock bytes, sections 1-7 at the places the section writer gives them
//   (see file1_image.cpp). File 1, kind 2: blocks A, B, C of 3200 bytes.
#ifndef VESPRA_TOOLS_VQBUILD_FILE_IMAGES_H
#define VESPRA_TOOLS_VQBUILD_FILE_IMAGES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/vqbuild/model.h"
#include "tools/vqbuild/output_file.h"

constexpr int kRowHeaderBytes = 10;
constexpr int kRowBlockBytes = 1536;

// File 1 is made in memory once the other two are complete; Files 2 and 3 are held in memory
// (a description with faults, placements or interleaved rows) or streamed to disk as they are
// laid out.
struct FileImages {
  std::vector<uint8_t> file1;
  OutputFile file2, file3;
  int32_t file2_end = 0;     // kind 1: highest byte position in use; kind 2: blocks
};

// Places the rows of all tables and fills each table's addresses, first_row and last_row.
// Throws BuildError for a placement that is not a permutation or a File 2 past the address range.
void lay_out_rows(DatabaseSpec* db, FileImages* images);

// Writes every indexed column's index into File 3 and sets the columns' index roots; keys are
// gathered in runs as in TableIndexes (table_index.h).
void build_indexes(DatabaseSpec* db, FileImages* images, size_t run_entries, const std::string& run_prefix);

// Writes File 1 from the laid-out tables (kind 1 or 2). Throws BuildError when the dictionary
// does not fit (too many tables or columns, sections past the 16-bit offsets).
void build_file1(const DatabaseSpec& db, FileImages* images);

// Byte offset in File 2 of the row at address (the row's header for kind 1, its next link for
// kind 2); -1 when the address does not lie in the image.
int64_t row_file_offset(int kind, int32_t address, const std::vector<uint8_t>& file2);

#endif  // VESPRA_TOOLS_VQBUILD_FILE_IMAGES_H
