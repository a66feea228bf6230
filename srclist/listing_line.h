// srclist/listing_line.h: one piece of the file made into one listing line.
// Columns count from 0 while they are below the width: a line feed is copied and ends the line;
// a tab becomes blanks up to the next multiple of 8 (or the width); every other byte, carriage
// return included, is copied and counts one column. Bytes beyond the width are dropped.
// Guarantees:
//   1. A line cut at the width gets a line feed appended (a bare LF, whatever the file's own
//      line ends are).
//   2. A piece that ends before the width without a line feed (the file's last line) stays
//      without a line end.
//   3. The line is at most width + 1 bytes.
#ifndef VESPRA_SRCLIST_LISTING_LINE_H
#define VESPRA_SRCLIST_LISTING_LINE_H

constexpr int kScreenWidth = 80;
constexpr int kPrintWidth = 132;   // printer and file
constexpr int kLineBufferBytes = 257;

struct ListingLine {
  char text[kLineBufferBytes];
  int length;
};

// Builds the listing line of piece (piece_length bytes) at width columns (at most
// kLineBufferBytes - 1).
void build_listing_line(const char* piece, int piece_length, int width, ListingLine* line);

#endif  // VESPRA_SRCLIST_LISTING_LINE_H
