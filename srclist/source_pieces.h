// srclist/source_pieces.h: the file to list, read in pieces through the 512-byte work block.
// A piece is the bytes of the file up to and including the next line feed, at most 255 of them:
// a longer line arrives as several pieces, and the file's last line may end without a line feed.
// Bytes are taken as they stand (binary), so a CR LF line end arrives as both bytes.
// Guarantees:
//   1. The pieces, joined, are exactly the bytes of the file up to its end or a read error.
//   2. A piece is never empty and never longer than kPieceMax bytes.
#ifndef VESPRA_SRCLIST_SOURCE_PIECES_H
#define VESPRA_SRCLIST_SOURCE_PIECES_H

constexpr int kWorkBlockBytes = 512;
constexpr int kPieceMax = 255;

struct SourceReader {
  int handle = -1;         // open platform handle of the file
  char* block = nullptr;   // the work block, kWorkBlockBytes bytes
  int filled = 0;          // bytes of the block read from the file
  int pos = 0;             // next unused byte of the block
  bool at_end = false;     // the file's end (or a read error) was reached
};

// Reads the next piece into piece (room for kPieceMax bytes). Returns its length, or 0 at the
// end of the file or after a read error.
int read_piece(SourceReader* reader, char* piece);

#endif  // VESPRA_SRCLIST_SOURCE_PIECES_H
