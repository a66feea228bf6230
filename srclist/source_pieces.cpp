// srclist/source_pieces.cpp: splitting the file into pieces; see source_pieces.h.
#include "srclist/source_pieces.h"

#include "platform/platform.h"

namespace {

// Refills the work block. False at the end of the file or on a read error.
bool refill(SourceReader* reader) {
  if (reader->at_end) return false;
  int32_t n = plat_read(reader->handle, reader->block, kWorkBlockBytes);
  if (n <= 0) {
    reader->at_end = true;
    return false;
  }
  reader->filled = n;
  reader->pos = 0;
  return true;
}

}  // namespace

int read_piece(SourceReader* reader, char* piece) {
  int length = 0;
  while (length < kPieceMax) {
    if (reader->pos == reader->filled && !refill(reader)) break;
    char c = reader->block[reader->pos++];
    piece[length++] = c;
    if (c == '\n') break;
  }
  return length;
}
