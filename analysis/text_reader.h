// analysis/text_reader.h: command files, and the analyser's work files read back, as text read
// through the platform layer.
// A reader hands out characters with each CR LF pair turned into one line feed (a lone CR stays a
// CR). The analyser's listings are written through common/text_file, which turns every line feed
// into CR LF.
// Guarantees:
//   1. A reader never blocks on or reads past the end of its file; at_end turns on at the first
//      read that finds no more characters and stays on, like a stream's end-of-file flag.
//   2. Names are DOS names, found case-blind through the platform layer.
#ifndef VESPRA_ANALYSIS_TEXT_READER_H
#define VESPRA_ANALYSIS_TEXT_READER_H

#include <cstdint>
#include <string>
#include <vector>

struct TextReader {
  int handle = -1;
  std::vector<char> buffer;  // bytes read ahead
  int32_t pos = 0;
  int32_t len = 0;
  bool at_end = false;       // a read found no more characters
};

// Opens an existing file for reading. False when it is missing, is a directory or cannot be opened.
bool reader_open(TextReader* reader, const std::string& dos_name);
// The next character (0-255), or -1 at the end of the file or after a read error.
int reader_get(TextReader* reader);
bool reader_is_open(const TextReader* reader);
void reader_close(TextReader* reader);

#endif  // VESPRA_ANALYSIS_TEXT_READER_H
