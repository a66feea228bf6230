// tools/vqbuild/row_stream.h: rows into File 2 as they are made, table after table.
// The rows of a table arrive in chain order and lie in File 2 in that order, the tables one after
// the other (the grouped row layout with every row where it was written), so each row's address
// is known when it arrives and its chain links follow from its neighbours:
//   kind 1: a row's next link is the address right behind it, except the table's last row's,
//           which end_table() sets to 0; its previous link is the row before it.
//   kind 2: rows are packed into 1536-byte blocks (a row never straddles two); a row's next link
//           is set when the next row has its place, with the block part negated for a deleted
//           row, and the last row's is 0 (block part -1 when it is deleted).
// The bytes are the ones lay_out_rows() makes for the same tables; only the current block (kind
// 2) and the output file's buffer are held.
#ifndef VESPRA_TOOLS_VQBUILD_ROW_STREAM_H
#define VESPRA_TOOLS_VQBUILD_ROW_STREAM_H

#include <cstdint>
#include <vector>

#include "tools/vqbuild/model.h"
#include "tools/vqbuild/output_file.h"

class RowStream {
 public:
  RowStream(int kind, OutputFile* file2);
  void begin_table(TableSpec* table);
  // Places one row of the current table; returns its address. Throws BuildError when File 2
  // would pass its address range.
  int32_t add_row(const std::vector<uint8_t>& data, bool deleted);
  // Ends the chain of the current table and sets its first and last row and its live row count.
  void end_table();
  // After the last table: writes the last block (kind 2) and returns the File 2 end for File 1
  // (kind 1: the size in bytes; kind 2: the blocks).
  int32_t finish();

 private:
  void link_previous(int32_t next);

  int kind_;
  OutputFile* file_;
  TableSpec* table_ = nullptr;
  int64_t rows_ = 0, live_ = 0;
  int32_t previous_ = 0;           // address of the table's previous row, 0 = none
  bool previous_deleted_ = false;
  size_t previous_link_ = 0;       // kind 1: file offset of its header; kind 2: of its link
  // Kind 2: the block being filled (1-based number, 0 = none) and its next free word.
  int32_t block_ = 0, word_ = 0;
  std::vector<uint8_t> block_bytes_;
};

#endif  // VESPRA_TOOLS_VQBUILD_ROW_STREAM_H
