// srclist/listing_line.cpp: width, tabs and line ends of a listing line; see listing_line.h.
#include "srclist/listing_line.h"

namespace {
constexpr int kTabStop = 8;
}

void build_listing_line(const char* piece, int piece_length, int width, ListingLine* line) {
  // One byte stays free for the line feed added after the loop: at width 256 it lands in
  // text[256], the last byte.
  if (width > kLineBufferBytes - 1) width = kLineBufferBytes - 1;
  char* out = line->text;
  int column = 0;
  int i = 0;
  bool line_feed = false;
  bool piece_ended = false;
  while (column < width) {
    if (i == piece_length) {
      piece_ended = true;
      break;
    }
    char c = piece[i++];
    if (c == '\t') {
      // The test comes after the write, so a tab at column 8 still gives eight blanks, up to
      // column 16.
      do {
        out[column++] = ' ';
      } while (column % kTabStop != 0 && column < width);
      continue;
    }
    out[column++] = c;
    if (c == '\n') {
      line_feed = true;
      break;
    }
  }
  // A piece that fills the width exactly is also given a line feed, since the loop ends before it
  // can see that the piece is used up.
  if (!line_feed && !piece_ended) out[column++] = '\n';
  line->length = column;
}
